/*
 * Plays the manager's side of the exchange inside the program's own waits. Each pause that reaches
 * sleepMs ends in atende, which takes a waiting request, acknowledges it and passes it to responde
 * for a scripted reply or to fecha for a confirmation or undo. Approvals go into transacoes_ as
 * pending, and fecha later settles them there, so a test can check how each one ended. Nothing
 * runs in the background: without a pause or a direct call to atende, a request stays where it is.
 */
#include "platform/devices/tefdiscadoemulado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/core/cp1252.h"
#include "platform/core/paths.h"
#include "platform/devices/tefdiscado.h"

namespace vd::devices {

namespace {

// Keys are the first seven characters, so 029-001 and 029-002 stay apart; a repeated key keeps its
// last value. Shorter lines are skipped.
QMap<QString, QString> campos(const QByteArray& bytes) {
  QMap<QString, QString> r;
  for (QString l : cp1252::decode(bytes).split(u'\n')) {
    if (l.endsWith(u'\r')) l.chop(1);
    if (l.size() >= 7) r.insert(l.left(7), l.mid(10));
  }
  return r;
}

}  // namespace

EmulatedTefManager::EmulatedTefManager(QString pasta, QString rede) : pasta_(std::move(pasta)), rede_(std::move(rede)) {
  QDir().mkpath(pasta_ + QStringLiteral("/req"));
  QDir().mkpath(pasta_ + QStringLiteral("/resp"));
}

QString EmulatedTefManager::arquivoResposta() const {
  return fileNoCase(pasta_ + QStringLiteral("/resp"), QStringLiteral("IntPos.001"));
}

QStringList EmulatedTefManager::comandos() const {
  QStringList r;
  for (const auto& p : requisicoes_) r << p.value(QStringLiteral("000-000"));
  return r;
}

// The request is served after the pause, so aguardaStatus finds nothing on its first look and the
// acknowledgement on its second.
void EmulatedTefManager::sleepMs(int ms) {
  esperadoMs += ms;
  if (tambem) tambem->sleepMs(ms);
  atende();
}

// Writing a held reply does not count as taking a request, so the result may be false although a
// reply has just appeared.
bool EmulatedTefManager::atende() {
  if (!rodando) return false;
  // A reply held back behind an old one is written once the program took the old one away.
  if (respostaSeguinte_ && !QFileInfo::exists(arquivoResposta())) {
    writeFileAtomic(arquivoResposta(), *respostaSeguinte_);
    respostaSeguinte_.reset();
  }
  QFile req(fileNoCase(pasta_ + QStringLiteral("/req"), QStringLiteral("IntPos.001")));
  if (!req.exists() || !req.open(QIODevice::ReadOnly)) return false;
  const auto pedido = campos(req.readAll());
  req.close();
  if (pedido.value(QStringLiteral("000-000")) == u"ADM") {
    const QString id = pedido.value(QStringLiteral("001-000"));
    // The program polls many times during one wait, so the lapse is tied to the identification and
    // counted once. With administrativosIgnorados at 1, request 5 lowers it to 0 and stays untaken
    // on later looks, while request 6 is served.
    if (id == ignorando_) return false;
    if (administrativosIgnorados > 0) {
      --administrativosIgnorados;
      ignorando_ = id;
      return false;
    }
  }
  req.remove();
  requisicoes_.push_back(pedido);
  // The acknowledgement is written before the reply. A command with no branch below, such as ATV,
  // gets this file and nothing more.
  QFile sts(pasta_ + QStringLiteral("/resp/IntPos.Sts"));
  if (sts.open(QIODevice::WriteOnly))
    sts.write(cp1252::encode(QStringLiteral("000-000 = ") + pedido.value(QStringLiteral("000-000")) +
                             QStringLiteral("\r\n999-999 = 0\r\n")));
  const QString comando = pedido.value(QStringLiteral("000-000"));
  if (comando == u"CRT" || comando == u"CHQ" || comando == u"ADM")
    responde(pedido);
  else if (comando == u"CNF" || comando == u"NCN")
    fecha(pedido, comando == u"CNF");
  return true;
}

QByteArray EmulatedTefManager::resposta(const QString& comando, int identificacao, Currency valor, const Roteiro& r,
                                        const QString& nsu, const QString& finalizacao) const {
  QStringList l{QStringLiteral("000-000 = ") + comando, QStringLiteral("001-000 = %1").arg(identificacao),
                QStringLiteral("003-000 = %1").arg(valor.raw() / 100)};
  const bool aprovada = r.resultado == Resultado::Aprova;
  l << QStringLiteral("009-000 = ") + (aprovada                           ? QStringLiteral("0")
                                       : r.resultado == Resultado::Recusa ? QStringLiteral("5")
                                                                          : QStringLiteral("FF"))
    << QStringLiteral("010-000 = ") + rede_;
  // Only an approval carries an NSU and a Finalizacao; a refusal or a withdrawal leaves the
  // program nothing to identify a transaction by.
  if (aprovada) {
    l << QStringLiteral("012-000 = ") + nsu << QStringLiteral("018-000 = %1").arg(r.parcelas, 2, 10, QChar(u'0'))
      << QStringLiteral("022-000 = ") + clock().now().date().toString(QStringLiteral("ddMMyyyy"))
      << QStringLiteral("027-000 = ") + finalizacao;
    if (!r.nsuCancelada.isEmpty()) l << QStringLiteral("025-000 = ") + r.nsuCancelada;
    l << QStringLiteral("028-000 = %1").arg(r.comprovante.size());
    // Voucher lines are numbered from 029-001.
    for (int i = 0; i < r.comprovante.size(); ++i)
      l << QStringLiteral("029-%1 = ").arg(i + 1, 3, 10, QChar(u'0')) + r.comprovante[i];
    l << QStringLiteral("030-000 = ") + (r.mensagem.isEmpty() ? QStringLiteral("TRANSACAO APROVADA") : r.mensagem);
  } else {
    l << QStringLiteral("028-000 = 0")
      << (r.resultado == Resultado::Recusa ? QStringLiteral("030-000 = TRANSACAO NEGADA")
                                           : QStringLiteral("030-000 = OPERACAO CANCELADA"));
  }
  l << QStringLiteral("999-999 = 0");
  return cp1252::encode(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void EmulatedTefManager::responde(const QMap<QString, QString>& pedido) {
  // Copied before the erase, which would leave a reference to the front element dangling. An empty
  // queue means a plain approval with the default voucher.
  const Roteiro r = roteiros_.empty() ? Roteiro() : roteiros_.front();
  if (!roteiros_.empty()) roteiros_.erase(roteiros_.begin());
  const QString comando = pedido.value(QStringLiteral("000-000"));
  const int identificacao = pedido.value(QStringLiteral("001-000")).trimmed().toInt();
  const Currency valor = Currency::fromRaw(pedido.value(QStringLiteral("003-000")).trimmed().toLongLong() * 100);
  QString nsu, finalizacao;
  if (r.resultado == Resultado::Aprova) {
    // The first approval gets NSU "000001" and Finalizacao "F000001". An approved administrative
    // request is recorded as a transaction too.
    nsu = QStringLiteral("%1").arg(proximoNsu_++, 6, 10, QChar(u'0'));
    finalizacao = QStringLiteral("F") + nsu;
    transacoes_.push_back({nsu, finalizacao, comando, valor});
  }
  const QByteArray certa = resposta(comando, identificacao, valor, r, nsu, finalizacao);
  if (r.respostaAntiga) {
    // The old reply carries an earlier identification and no transaction of ours.
    Roteiro antiga;
    antiga.resultado = Resultado::Recusa;
    writeFileAtomic(arquivoResposta(), resposta(comando, identificacao - 1, valor, antiga, {}, {}));
    // Held until the program deletes the old reply; the next atende after that writes it.
    respostaSeguinte_ = certa;
  } else {
    writeFileAtomic(arquivoResposta(), certa);
  }
}

// The NSU is compared as a number because Confirma strips its zeros on network 2: "1" must find
// "000001". The first closing decides the state and later ones just raise the counters, so a CNF
// followed by an NCN stays Confirmada with desfeitas at 1.
void EmulatedTefManager::fecha(const QMap<QString, QString>& pedido, bool confirma) {
  const QString nsu = pedido.value(QStringLiteral("012-000")).trimmed();
  const QString finalizacao = pedido.value(QStringLiteral("027-000")).trimmed();
  for (Transacao& t : transacoes_) {
    const bool mesma = (!finalizacao.isEmpty() && t.finalizacao == finalizacao) ||
                       (!nsu.isEmpty() && t.nsu.toLongLong() == nsu.toLongLong());
    if (!mesma) continue;
    if (confirma) {
      ++t.confirmacoes;
      if (t.estado == Estado::Pendente) t.estado = Estado::Confirmada;
    } else {
      ++t.desfeitas;
      if (t.estado == Estado::Pendente) t.estado = Estado::Desfeita;
    }
  }
}

// The counter proximoNsu_ does not move here, so the caller should pick an NSU that later
// approvals will not reach; otherwise fecha would settle both transactions.
void EmulatedTefManager::deixaRespostaPendente(const QString& nsu, Currency valor, int identificacao) {
  Roteiro r;
  const QString finalizacao = QStringLiteral("F") + nsu;
  transacoes_.push_back({nsu, finalizacao, QStringLiteral("CRT"), valor});
  writeFileAtomic(arquivoResposta(), resposta(QStringLiteral("CRT"), identificacao, valor, r, nsu, finalizacao));
}

}  // namespace vd::devices
