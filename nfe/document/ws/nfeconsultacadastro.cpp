/*
 * Looks up a taxpayer in a state's registry by IE, CNPJ or CPF. DefinirURL must run first, because
 * it settles the UF that the request body and the SOAP header both use; TratarResposta then keeps
 * the whole reply in RetConsCad and copies its main values out for the log.
 */
#include "nfe/document/ws/nfeconsultacadastro.h"

#include "nfe/document/ws/nfewebservicecomum.h"

namespace vd::nfe {
using namespace servicos;

TNFeConsultaCadastro::TNFeConsultaCadastro(TOrbeNFe& owner) : TNFeWebService(owner) {
  status_ = stCadastro;
  Layout = loNfeConsultaCadastro;
  PrefixoEnvio = QStringLiteral("ped-cad");
  PrefixoResposta = QStringLiteral("cad");
}

void TNFeConsultaCadastro::DefinirURL() {
  // The configured state is stored in the public field, so later calls on this object keep it
  // until the caller sets another.
  if (UF.isEmpty()) UF = nfe_.Configuracoes().WebServices().UF();
  DefinirURLServico(UF);
}

void TNFeConsultaCadastro::DefinirDadosMsg() {
  TConsCad m;
  m.UF = UF;
  m.IE = IE;
  m.CNPJ = CNPJ;
  m.CPF = CPF;
  DadosMsg = mensagemGerada(m, VersaoDados);
}

QString TNFeConsultaCadastro::MontarUFSoap() {
  return QStringLiteral("<cUF>%1</cUF>").arg(SiglaUFParaCodigo(UF));
}

bool TNFeConsultaCadastro::TratarResposta() {
  RetornoDados = Resultado({QStringLiteral("consultaCadastro2Result")});
  LerResposta(RetConsCad, "retConsCad");
  versao = RetConsCad.versao;
  verAplic = RetConsCad.verAplic;
  cStat = RetConsCad.cStat;
  xMotivo = RetConsCad.xMotivo;
  dhCons = Momento(RetConsCad.dhCons);
  cUF = RetConsCad.cUF;
  Mensagem = xMotivo;
  // 111 means one registration was found and 112 more than one; other codes count as failure.
  return cStat == 111 || cStat == 112;
}

QString TNFeConsultaCadastro::TextoLog() {
  return Linha(QStringLiteral("Versão Layout: "), versao) + Linha(QStringLiteral("Versão Aplicativo: "), verAplic) +
         Linha(QStringLiteral("Status Código: "), QString::number(cStat)) +
         Linha(QStringLiteral("Status Descrição: "), xMotivo) + Linha(QStringLiteral("UF: "), CodigoUFParaSigla(cUF)) +
         Linha(QStringLiteral("Consulta: "), DataHora(dhCons));
}

}  // namespace vd::nfe
