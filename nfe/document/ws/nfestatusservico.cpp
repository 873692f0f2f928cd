/*
 * Asks the tax authority whether its service is running and publishes the answer. The request
 * needs only the configured environment and state. The reply fills the public fields, and its mean
 * time may also set the waiting time that the receipt query reads from the same shared
 * configuration, so a status call can change how later batches behave.
 */
#include "nfe/document/ws/nfestatusservico.h"

#include "nfe/document/ws/nfewebservicecomum.h"

namespace vd::nfe {
using namespace servicos;

TNFeStatusServico::TNFeStatusServico(TOrbeNFe& owner) : TNFeWebService(owner) {
  status_ = stStatusServico;
  Layout = loNfeStatusServico;
  PrefixoEnvio = QStringLiteral("ped-sta");
  PrefixoResposta = QStringLiteral("sta");
}

QString TNFeStatusServico::NomeServico() const {
  return UsaNomesBahia() ? QStringLiteral("NfeStatusServico") : QStringLiteral("NfeStatusServico2");
}
// The suffix differs from the service name here, so the two cannot be derived from each other.
QString TNFeStatusServico::SufixoAction() const {
  return UsaNomesBahia() ? QStringLiteral("/NfeStatusServicoNF") : QString();
}

void TNFeStatusServico::DefinirDadosMsg() {
  TConfiguracoesNFe& c = nfe_.Configuracoes();
  TConsStatServ m;
  m.tpAmb = c.WebServices().Ambiente();
  m.cUF = c.WebServices().UFCodigo();
  DadosMsg = mensagemGerada(m, VersaoDados);
}

bool TNFeStatusServico::TratarResposta() {
  RetornoDados = Resultado({QStringLiteral("nfeStatusServicoNF2Result"), QStringLiteral("NfeStatusServicoNFResult")});
  TRetConsStatServ r;
  LerResposta(r, "retConsStatServ");
  LerCabecalho(*this, r);
  dhRecbto = Momento(r.dhRecbto);
  TMed = r.tMed;
  dhRetorno = Momento(r.dhRetorno);
  xObs = r.xObs;
  Mensagem = xMotivo + QStringLiteral("\r\n") + xObs;
  TWebServicesConf& ws = nfe_.Configuracoes().WebServices();
  // Seconds become milliseconds: a mean time of 5 gives 5000. A negative value is raised to 0
  // first, as it would wrap to a huge wait when made unsigned.
  if (ws.AjustaAguardaConsultaRet) ws.AguardarConsultaRet = unsigned(std::max(TMed, 0)) * 1000;
  // Only 107 counts as success; the fields are filled for other statuses too.
  return cStat == 107;
}

QString TNFeStatusServico::TextoLog() {
  return LinhasStatus(versao, textoAmbiente(tpAmb), verAplic, cStat, xMotivo) +
         Linha(QStringLiteral("UF: "), CodigoUFParaSigla(cUF)) +
         Linha(QStringLiteral("Recebimento: "), DataHora(dhRecbto)) +
         Linha(QStringLiteral("Tempo Médio: "), QString::number(TMed)) +
         Linha(QStringLiteral("Retorno: "), DataHora(dhRetorno)) + Linha(QStringLiteral("Observação: "), xObs);
}

QString TNFeStatusServico::TextoErro(const std::exception&) {
  return QStringLiteral("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.");
}

}  // namespace vd::nfe
