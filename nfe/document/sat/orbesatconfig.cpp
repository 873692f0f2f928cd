/*
 * Turns the SAT settings and a document's own data into file paths, and writes the files there.
 * The folder getters fill in a default on first use; separar then adds the CNPJ and month levels,
 * and the Arquivo methods append a name built from the checked key or the call number. Building a
 * path touches no disk: SalvarArquivoSAT creates the folder and writes.
 */
#include "nfe/document/sat/orbesatconfig.h"

#include <QDir>

#include "nfe/document/signing/dfeutil.h"
#include "platform/core/clock.h"
#include "platform/core/paths.h"

namespace vd::nfe {

void TOrbeSATConfig::SetEhUTF8(bool utf8) {
  if (utf8)
    PaginaDeCodigo = kUTF8;
  else if (PaginaDeCodigo == kUTF8)
    PaginaDeCodigo = 0;
}

namespace {

// Accepts ASCII digits only, where QChar::isDigit would also take other scripts' digits; empty
// text fails.
bool soDigitos(const QString& s) {
  return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString chaveValida(const QString& chave) {
  if (chave.size() != 44 || !soDigitos(chave))
    throw EOrbeSATErro(u"Chave de acesso inválida para o nome do arquivo: "_qs + chave);
  return chave;
}

}  // namespace

QString TOrbeSATConfigArquivos::semSeparadorFinal(const QString& pasta) {
  // A bare "/" is chopped to empty text, so the getter then falls back to its default folder.
  QString p = pasta.trimmed();
  while (p.endsWith(u'\\') || p.endsWith(u'/')) p.chop(1);
  return p;
}

QString TOrbeSATConfigArquivos::pasta(QString& guardada, const QString& nome) {
  // Written through the reference into the member, so the default holds for later calls.
  if (guardada.isEmpty()) guardada = vd::programFolder() + u'/' + nome;
  return guardada;
}

QString TOrbeSATConfigArquivos::PastaCFeVenda() {
  return pasta(venda_, u"Vendas"_qs);
}
QString TOrbeSATConfigArquivos::PastaCFeCancelamento() {
  return pasta(cancelamento_, u"Cancelamentos"_qs);
}
QString TOrbeSATConfigArquivos::PastaEnvio() {
  return pasta(envio_, u"Enviado"_qs);
}

QString TOrbeSATConfigArquivos::separar(const QString& pasta, const QString& cnpj, const QDate& emissao) const {
  QString r = vd::mapWindowsPath(pasta);
  // With both options on, "/x/Vendas" for March 2025 becomes "/x/Vendas/<cnpj>/202503/"; an empty
  // CNPJ just drops its level.
  if (SepararPorCNPJ && !cnpj.isEmpty()) {
    if (!soDigitos(cnpj)) throw EOrbeSATErro(u"CNPJ do emitente inválido para o nome da pasta: "_qs + cnpj);
    r += u'/' + cnpj;
  }
  if (SepararPorMes) r += u'/' + emissao.toString(u"yyyyMM"_qs);
  return r + u'/';
}

QString TOrbeSATConfigArquivos::ArquivoCFe(const dfeCFe::TCFe& cfe) {
  const QDate emissao = cfe.dhEmi.isEmpty() ? vd::clock().now().date() : cfe.dhEmi.toDate();
  return separar(PastaCFeVenda(), cfe.emitCNPJ, emissao) + PrefixoArqCFe + chaveValida(cfe.ID) + u".xml"_qs;
}

QString TOrbeSATConfigArquivos::ArquivoCFeCanc(const dfeCFeCanc::TCFeCanc& canc) {
  const QDate emissao = canc.dhEmi.isEmpty() ? vd::clock().now().date() : canc.dhEmi.toDate();
  return separar(PastaCFeCancelamento(), canc.emitCNPJ, emissao) + PrefixoArqCFeCanc + chaveValida(canc.ID) +
         u".xml"_qs;
}

QString TOrbeSATConfigArquivos::ArquivoEnvio(int numeroSessao, const QString& operacao, const QString& cnpj) {
  return separar(PastaEnvio(), cnpj, vd::clock().now().date()) + QString::number(numeroSessao) + u'-' + operacao +
         u".xml"_qs;
}

void SalvarArquivoSAT(const QString& arquivo, const QString& xml) {
  const QString pasta = QFileInfo(arquivo).path();
  // The folder must exist before the atomic write, and its failure has its own message.
  if (!OrbeDFeUtil::CriarPastaPrivada(pasta)) throw EOrbeSATErro(u"Não foi possível criar a pasta "_qs + pasta);
  try {
    vd::writeFileAtomic(arquivo, xml.toUtf8(), vd::FileAccess::Owner);
  } catch (const std::exception& e) {
    throw EOrbeSATErro(u"Não foi possível gravar o arquivo "_qs + arquivo + u": "_qs +
                       QString::fromLocal8Bit(e.what()));
  }
}

}  // namespace vd::nfe
