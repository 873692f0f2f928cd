/*
 * Sends the request that manages a taxpayer's CSC codes and reads the reply. DefinirDadosMsg
 * builds the message from the public fields, and TratarResposta reads the result and decides on
 * success. Since both directions can carry the codes, the texts meant for files pass through
 * semCodigosCsc first.
 */
#include "nfe/document/ws/administrarcscnfce.h"

#include "nfe/document/ws/nfewebservicecomum.h"

namespace vd::nfe {
using namespace servicos;

TAdministrarCSCNFCe::TAdministrarCSCNFCe(TOrbeNFe& owner) : TNFeWebService(owner) {
  status_ = stAdmCSC;
  Layout = loAdministrarCSCNFCe;
  PrefixoEnvio = QStringLiteral("ped-csc");
  PrefixoResposta = QStringLiteral("csc");
}

void TAdministrarCSCNFCe::DefinirDadosMsg() {
  TAdmCSCNFCe m;
  m.tpAmb = nfe_.Configuracoes().WebServices().Ambiente();
  m.indOP = indOP;
  // Keeps the digits and then the first eight, so 12.345.678/0001-95 gives 12345678.
  m.raizCNPJ = SomenteDigitos(RaizCNPJ).left(8);
  m.idCsc = idCsc.toInt();
  m.codigoCsc = codigoCsc;
  DadosMsg = mensagemGerada(m, VersaoDados);
}

// Works on its own copy of the text and replaces the content of each codigoCsc element with eight
// asterisks, whatever its length, so the size of the code is not shown either.
static QString semCodigosCsc(QString t) {
  qsizetype p = 0;
  while ((p = t.indexOf(QLatin1String("<codigoCsc>"), p)) >= 0) {
    // 11 is the length of the opening tag, so ini is the first character of the code.
    const qsizetype ini = p + 11;
    const qsizetype fim = t.indexOf(QLatin1String("</codigoCsc>"), ini);
    if (fim < 0) break;
    t.replace(ini, fim - ini, QStringLiteral("********"));
    p = ini;
  }
  return t;
}

// DadosMsg itself keeps the real code, because that is what has to be sent.
QString TAdministrarCSCNFCe::DadosMsgParaArquivo() const {
  return semCodigosCsc(DadosMsg);
}
QString TAdministrarCSCNFCe::EnvelopeParaArquivo() const {
  return semCodigosCsc(EnvelopeSoap);
}

bool TAdministrarCSCNFCe::TratarResposta() {
  RetornoDados = Resultado({QStringLiteral("admCscNFCeResult")});
  // What SEFAZ returns is the secret itself: the saved reply keeps only the identifiers, also when
  // the reply cannot be read.
  struct Mascarar {
    TAdministrarCSCNFCe& s;
    // Runs on return and also when LerResposta throws. Masking any earlier would hand the
    // asterisks to the reader instead of the codes.
    ~Mascarar() {
      s.RetornoDados = semCodigosCsc(s.RetornoDados);
      s.RetornoSoap = semCodigosCsc(s.RetornoSoap);
    }
  } mascarar{*this};
  LerResposta(retAdmCSCNFCe, "retAdmCscNFCe");
  cStat = retAdmCSCNFCe.cStat;
  xMotivo = retAdmCSCNFCe.xMotivo;
  Mensagem = xMotivo;
  // Only the status codes 150 to 153 count as success.
  return cStat >= 150 && cStat <= 153;
}

QString TAdministrarCSCNFCe::TextoLog() {
  return Linha(QStringLiteral("Versão Layout: "), VersaoDados) +
         Linha(QStringLiteral("Ambiente: "), QString::number(nfe_.Configuracoes().WebServices().AmbienteCodigo())) +
         Linha(QStringLiteral("Status Código: "), QString::number(cStat)) +
         Linha(QStringLiteral("Status Descrição: "), xMotivo);
}

QString TAdministrarCSCNFCe::TextoErro(const std::exception&) {
  return QStringLiteral("WebService Administrar CSC da NFC-e:\r\n- Inativo ou Inoperante tente novamente.");
}

}  // namespace vd::nfe
