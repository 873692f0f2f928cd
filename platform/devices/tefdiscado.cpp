/*
 * Talks to a card manager by leaving request files in one folder and polling another. A command
 * method numbers its request and hands the lines to enviaRequisicao; most then block in
 * aguardaStatus until the acknowledgement shows up or the wait runs out, while Confirma and
 * NaoConfirma return once the file is written. LeResposta turns the reply into the public fields,
 * and those two closing methods build their requests from the same fields, so the reply has to be
 * read first. Rede picks the folder and alters some formats, so it must stay the same throughout
 * an exchange.
 */
#include "platform/devices/tefdiscado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <optional>

#include "platform/core/clock.h"
#include "platform/core/cp1252.h"
#include "platform/core/paths.h"
#include "platform/core/process.h"

namespace vd::devices {

namespace {

const QString kIntPos = QStringLiteral("IntPos.001");
const QString kSts = QStringLiteral("IntPos.Sts");

// The lines of an exchange file; nullopt when it cannot be read (the file is closed in every case).
std::optional<QStringList> linhasDe(const QString& arquivo) {
  // A file that ends in a line break gives one empty last element; LeResposta drops it through its
  // length check.
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  QStringList r;
  for (QString l : cp1252::decode(f.readAll()).split(u'\n')) {
    if (l.endsWith(u'\r')) l.chop(1);
    r << l;
  }
  return r;
}

// DDMMYYYY.
QDate data(const QString& v) {
  return QDate::fromString(v.trimmed().left(8), QStringLiteral("ddMMyyyy"));
}

}  // namespace

// The exact spelling wins when several exist. A miss gives the exact path, which is then the name
// a new request is written under.
QString fileNoCase(const QString& folder, const QString& name) {
  QDir dir(folder);
  const QString exact = dir.filePath(name);
  if (QFileInfo::exists(exact) || !dir.exists()) return exact;
  for (const QString& e : dir.entryList(QDir::Files | QDir::Hidden))
    if (e.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(e);
  return exact;
}

TTEF::TTEF(QString raiz) : raiz_(std::move(raiz)) {
  if (raiz_.isEmpty()) raiz_ = mapWindowsPath(QStringLiteral("C:\\"));
  pastas_[0] = raiz_ + QStringLiteral("/tef_dial");
  pastas_[1] = raiz_ + QStringLiteral("/tef_disc");
  pastas_[2] = raiz_ + QStringLiteral("/webpos");
}

void TTEF::definePastaRede(int rede, const QString& pasta) {
  // A blank folder keeps the default. Numbers other than 0 and 1 share the third slot, the same
  // mapping pastaRede uses, so the two must change together.
  if (!pasta.trimmed().isEmpty()) pastas_[rede == 0 ? 0 : rede == 1 ? 1 : 2] = pasta;
}

QString TTEF::pastaRede() const {
  return pastas_[Rede == 0 ? 0 : Rede == 1 ? 1 : 2];
}

QString TTEF::arquivoRequisicao() const {
  return fileNoCase(pastaRede() + QStringLiteral("/req"), kIntPos);
}

QString TTEF::arquivoResposta() const {
  return fileNoCase(pastaRede() + QStringLiteral("/resp"), kIntPos);
}

QString TTEF::arquivoStatus() const {
  return fileNoCase(pastaRede() + QStringLiteral("/resp"), kSts);
}

QString TTEF::arquivoRascunho() const {
  // Sits directly under the root, so the networks share one copy and each request overwrites the
  // last.
  return raiz_ + u'/' + kIntPos;
}

// Empties, among others, the fields Confirma and NaoConfirma send: NomeRede, NSU and Finalizacao.
// TipoTransacao, the two dates, Linhas and NomeAdministradora are not touched and keep an earlier
// reply's values until a new one brings them.
void TTEF::limpaCampos() {
  Cabecalho.clear();
  Identificacao.clear();
  ValorTotal = 0;
  Moeda.clear();
  Status.clear();
  NomeRede.clear();
  NSU.clear();
  TipoParcelamento.clear();
  QuantidadeParcelas = 0;
  NSUCancelada.clear();
  Finalizacao.clear();
  QtdLinhas = 0;
  Mensagem.clear();
}

bool TTEF::enviaRequisicao(const QStringList& linhas) {
  const QString destino = arquivoRequisicao();
  if (QFileInfo::exists(destino)) {
    // A confirmation or undo the manager has not taken yet must reach it; any other request left there is
    // a question nobody waits for any more (the run that asked ended) and would only block this one.
    const QString comando = linhasDe(destino).value_or(QStringList()).value(0).mid(10).trimmed();
    // The value starts at position 10, so "000-000 = CNF" gives "CNF". A file that cannot be read
    // gives an empty command and is removed like a stale request.
    if (comando == u"CNF" || comando == u"NCN") return false;
    QFile::remove(destino);
  }
  const QByteArray bytes = cp1252::encode(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
  QDir().mkpath(raiz_);
  QDir().mkpath(QFileInfo(destino).absolutePath());
  // The scratch copy first, then the request whole: the manager never sees half a file.
  writeFileAtomic(arquivoRascunho(), bytes);
  writeFileAtomic(destino, bytes);
  return true;
}

// Looks before it sleeps and once more at the limit: with 7000 ms that is 71 looks and 70 pauses,
// and with 0 a single look without a pause.
bool TTEF::aguardaStatus() {
  for (int esperado = 0;; esperado += 100) {
    const QString status = arquivoStatus();
    if (QFileInfo::exists(status)) {
      // Consumed at once, or the next request would take this file for its own acknowledgement.
      QFile::remove(status);
      return true;
    }
    if (esperado >= esperaStatusMs) break;
    sleeper().sleepMs(100);
  }
  // Nobody took the request: it must not wait there for the next request's place.
  QFile::remove(arquivoRequisicao());
  return false;
}

bool TTEF::VerificaGerenciador(const QString& programa) {
  // False both when nobody answers and when enviaRequisicao refuses because a confirmation or undo
  // is still waiting; with AutoGP either case leads on to starting the manager.
  auto pergunta = [&] {
    if (Rede != 2) ++Sequencia;
    // An acknowledgement left from earlier would make a silent manager look active.
    QFile::remove(arquivoStatus());
    if (!enviaRequisicao({QStringLiteral("000-000 = ATV"), QStringLiteral("001-000 = %1").arg(Sequencia),
                          QStringLiteral("999-999 = 0")}))
      return false;
    return aguardaStatus();
  };
  if (pergunta()) return true;
  if (!AutoGP) return false;
  // Other networks have no program to start here; they are simply asked a second time.
  if (Rede == 0 || Rede == 1) {
    if (programa.trimmed().isEmpty()) return false;
    const QString executavel = mapWindowsPath(programa.trimmed());
    // A manager not installed here cannot be started: the operator is not told it will be.
    if (!QFileInfo::exists(executavel)) return false;
    Mensagem.clear();
    if (OnMensagem) OnMensagem();
    const bool iniciado = iniciaGerenciador ? iniciaGerenciador(executavel)
                                            : startDetached(executavel, {}, QFileInfo(executavel).absolutePath());
    if (!iniciado) return false;
  }
  return pergunta();
}

bool TTEF::Transacao(int operacao, double valor) {
  ++Sequencia;
  // The amount in cents as the two-decimal text without its separator (0.50 gives "050").
  QString centavos = QString::number(std::round(valor * 100) / 100, 'f', 2);
  centavos.remove(u'.');
  QStringList l{operacao == 0 ? QStringLiteral("000-000 = CRT") : QStringLiteral("000-000 = CHQ"),
                QStringLiteral("001-000 = %1").arg(Sequencia), QStringLiteral("003-000 = ") + centavos};
  if (Rede == 2) l << QStringLiteral("004-000 = 0");
  l << QStringLiteral("999-999 = 0");
  // A refused request skips the wait. True says nothing about approval, which comes later in the
  // reply's Status.
  return enviaRequisicao(l) && aguardaStatus();
}

bool TTEF::Administrativo() {
  ++Sequencia;
  return enviaRequisicao({QStringLiteral("000-000 = ADM"), QStringLiteral("001-000 = %1").arg(Sequencia),
                          QStringLiteral("999-999 = 0")}) &&
         aguardaStatus();
}

// Calling this between LeResposta and Confirma or NaoConfirma would empty the fields those two
// send.
bool TTEF::ExisteResposta() {
  sleeper().sleepMs(400);
  limpaCampos();
  return QFileInfo::exists(arquivoResposta());
}

bool TTEF::LeResposta(QString& status) {
  limpaCampos();
  const auto linhas = linhasDe(arquivoResposta());
  if (!linhas) {
    status.clear();
    return false;
  }
  QStringList voucher;
  for (const QString& linha : *linhas) {
    if (linha.size() < 3) continue;
    // The three digits after the dash are ignored, so 029-001 and 029-002 both arrive as code 29
    // and keep their file order.
    const int codigo = linha.left(3).toInt();
    const QString valor = linha.mid(10, 60);
    switch (codigo) {
      case 0:
        Cabecalho = valor;
        break;
      case 1:
        Identificacao = valor.trimmed();
        break;
      case 3:
        // The amount comes in cents without a separator: "1050" becomes 10.50.
        ValorTotal = valor.trimmed().isEmpty() ? 0 : valor.trimmed().toLongLong() / 100.0;
        break;
      case 4:
        Moeda = valor;
        break;
      case 9:
        // Network 2 approves with "00"; turning it into "0" lets callers test one value for all
        // networks.
        Status = Rede == 2 && valor == u"00" ? QStringLiteral("0") : valor;
        break;
      case 10:
        NomeRede = Rede == 2 ? QString(valor).remove(u' ') : valor;
        break;
      case 11:
        TipoTransacao = valor;
        break;
      case 12:
        NSU = valor;
        break;
      case 17:
        TipoParcelamento = valor;
        break;
      case 18:
        QuantidadeParcelas = valor.trimmed().toInt();
        break;  // not a number reads as 0
      case 22:
        // Eight zeros stand for no date given, and the current time is used. A real date gets
        // midnight as its time.
        DataComprovante = valor.startsWith(QStringLiteral("00000000")) ? clock().now() : QDateTime(data(valor), {});
        break;
      case 24:
        DataPreDatado = data(valor);
        break;
      case 25:
        NSUCancelada = valor;
        break;
      case 27:
        Finalizacao = valor;
        break;
      case 28:
        QtdLinhas = valor.trimmed().toInt();
        break;
      case 29: {
        QString l = valor;
        // A pair of quotes at the start means a blank line, kept as one space. Otherwise the
        // enclosing quotes go and the spaces inside them stay, which preserves the voucher's
        // alignment.
        if (l.startsWith(QStringLiteral("\"\"")))
          l = QStringLiteral(" ");
        else if (l.startsWith(u'"'))
          l = l.mid(1, l.size() - 2);
        // Lines past the limit are dropped without an error, while QtdLinhas still holds the count
        // the manager declared.
        if (voucher.size() < kMaxLinhas) voucher << l;
        break;
      }
      case 30:
        Mensagem = valor;
        break;
      case 40:
        NomeAdministradora = valor;
        break;
      default:
        break;
    }
  }
  if (!voucher.isEmpty()) Linhas = voucher;
  status = Status;
  return true;
}

bool TTEF::Confirma() {
  // Network 2 closes under the number already in use; the others get a fresh one.
  if (Rede != 2) ++Sequencia;
  QStringList l{QStringLiteral("000-000 = CNF"), QStringLiteral("001-000 = %1").arg(Sequencia),
                QStringLiteral("010-000 = ") + NomeRede};
  if (Rede == 2) {
    // Leading zeros go, so "000123" is sent as "123", and the field itself keeps the shortened
    // form.
    NSU = QString::number(NSU.trimmed().toLongLong());
    l << QStringLiteral("012-000 = ") + NSU;
  } else {
    l << QStringLiteral("027-000 = ") + Finalizacao;
  }
  l << QStringLiteral("999-999 = 0");
  return enviaRequisicao(l);
}

bool TTEF::NaoConfirma() {
  if (Rede != 2) ++Sequencia;
  QStringList l{QStringLiteral("000-000 = NCN"), QStringLiteral("001-000 = %1").arg(Sequencia),
                QStringLiteral("010-000 = ") + NomeRede};
  // Unlike Confirma, this sends whichever identifiers the reply brought, whatever the network.
  if (!NSU.isEmpty()) l << QStringLiteral("012-000 = ") + NSU;
  if (!Finalizacao.isEmpty()) l << QStringLiteral("027-000 = ") + Finalizacao;
  l << QStringLiteral("999-999 = 0");
  return enviaRequisicao(l);
}

// Confirma and NaoConfirma do not wait, so their acknowledgement may turn up during these pauses.
// It is removed last, or aguardaStatus would take it as the answer to the next request.
void TTEF::ApagaResposta() {
  sleeper().sleepMs(500);
  QFile::remove(arquivoResposta());
  sleeper().sleepMs(1000);
  QFile::remove(arquivoStatus());
}

}  // namespace vd::devices
