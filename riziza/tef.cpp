#include "riziza/tef.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/core/clock.h"
#include "platform/core/cp1252.h"
#include "platform/core/paths.h"
#include "platform/core/process.h"

namespace riziza {

QString arquivoSemCaixa(const QString& pasta, const QString& nome) {
  QDir dir(pasta);
  const QString exato = dir.filePath(nome);
  if (QFileInfo::exists(exato)) return exato;
  if (!dir.exists()) return exato;
  for (const QString& e : dir.entryList(QDir::Files | QDir::Hidden)) {
    if (e.compare(nome, Qt::CaseInsensitive) == 0) return dir.filePath(e);
  }
  return exato;
}

TTEF::TTEF(QString pastaRede0, QString pastaRede1) : pasta0_(std::move(pastaRede0)), pasta1_(std::move(pastaRede1)) {
  if (pasta0_.isEmpty()) pasta0_ = vd::mapWindowsPath(QStringLiteral("c:\\tef_dial"));
  if (pasta1_.isEmpty()) pasta1_ = vd::mapWindowsPath(QStringLiteral("c:\\tef_disc"));
}

QString TTEF::pastaRede() const {
  return Rede == 1 ? pasta1_ : pasta0_;
}

QString TTEF::arquivoResposta() const {
  return arquivoSemCaixa(pastaRede() + QStringLiteral("/resp"), QStringLiteral("IntPos.001"));
}

QString TTEF::arquivoRequisicao() const {
  return pastaRede() + QStringLiteral("/req/IntPos.001");
}

void TTEF::limpaCampos() {
  Status.clear();
  Identificacao.clear();
  NomeRede.clear();
  NSU.clear();
  Finalizacao.clear();
  Mensagem.clear();
  Valor = 0;
  QtdLinhas = 0;
  Linhas.clear();
}

bool TTEF::ExisteResposta() {
  vd::sleeper().sleepMs(400);
  limpaCampos();
  return QFileInfo::exists(arquivoResposta());
}

bool TTEF::LeResposta(QString& status) {
  limpaCampos();
  QFile f(arquivoResposta());
  if (!f.open(QIODevice::ReadOnly)) return false;
  for (QString line : vd::cp1252::decode(f.readAll()).split(u'\n')) {
    if (line.endsWith(u'\r')) line.chop(1);
    if (line.size() < 3) continue;
    const QString codigo = line.left(3);
    const QString valor = line.mid(10, 60);
    if (codigo == u"000")
      Status = valor;
    else if (codigo == u"001")
      Identificacao = valor;
    else if (codigo == u"003")
      Valor = valor.trimmed().toLongLong() / 100.0;
    else if (codigo == u"010")
      NomeRede = Rede == 2 ? QString(valor).remove(u' ') : valor;
    else if (codigo == u"012")
      NSU = valor;
    else if (codigo == u"027")
      Finalizacao = valor;
    else if (codigo == u"028")
      QtdLinhas = valor.trimmed().toInt();
    else if (codigo == u"029")
      Linhas << valor;
    else if (codigo == u"030")
      Mensagem = valor;
  }
  status = Status;
  return true;
}

bool TTEF::enviaRequisicao(const QStringList& linhas) {
  const QString destino = arquivoRequisicao();
  QDir().mkpath(QFileInfo(destino).absolutePath());
  if (QFileInfo::exists(destino)) return false;  // the manager has not taken the previous one
  vd::writeFileAtomic(destino, vd::cp1252::encode(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
  return true;
}

bool TTEF::NaoConfirma() {
  if (Rede != 2) ++Sequencia;
  QStringList l{QStringLiteral("000-000 = NCN"), QStringLiteral("001-000 = %1").arg(Sequencia),
                QStringLiteral("010-000 = ") + NomeRede};
  if (!NSU.isEmpty()) l << QStringLiteral("012-000 = ") + NSU;
  if (!Finalizacao.isEmpty()) l << QStringLiteral("027-000 = ") + Finalizacao;
  l << QStringLiteral("999-999 = 0");
  return enviaRequisicao(l);
}

bool TTEF::VerificaGerenciador(const QString& programa) {
  const QString pastaResposta = pastaRede() + QStringLiteral("/resp");
  auto pergunta = [&] {
    if (Rede != 2) ++Sequencia;
    QFile::remove(arquivoSemCaixa(pastaResposta, QStringLiteral("IntPos.sts")));
    const bool enviada =
        enviaRequisicao({QStringLiteral("000-000 = ATV"), QStringLiteral("001-000 = %1").arg(Sequencia),
                         QStringLiteral("999-999 = 0")});
    for (int esperado = 0;; esperado += 100) {
      const QString status = arquivoSemCaixa(pastaResposta, QStringLiteral("IntPos.sts"));
      if (QFileInfo::exists(status)) {
        QFile::remove(status);
        return true;
      }
      if (esperado >= 7000) break;
      vd::sleeper().sleepMs(100);
    }
    // Nobody took the question: it must not wait there for the next real request's place.
    if (enviada) QFile::remove(arquivoRequisicao());
    return false;
  };
  if (pergunta()) return true;
  if (!AutoGP || programa.trimmed().isEmpty()) return false;
  const QString executavel = vd::mapWindowsPath(programa.trimmed());
  const bool iniciado = iniciaGerenciador ? iniciaGerenciador(executavel)
                                          : vd::startDetached(executavel, {}, QFileInfo(executavel).absolutePath());
  return iniciado && pergunta();
}

void TTEF::ApagaResposta() {
  vd::sleeper().sleepMs(500);
  QFile::remove(arquivoResposta());
  vd::sleeper().sleepMs(1000);
  QFile::remove(arquivoSemCaixa(pastaRede() + QStringLiteral("/resp"), QStringLiteral("IntPos.sts")));
}

}  // namespace riziza
