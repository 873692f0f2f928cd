/*
 * Asks the authority to void a range of document numbers and keeps the answer joined to the
 * request. The public fields and the configuration fill a message that is signed and left in
 * DadosMsg, and its ID later names the files. The reply goes through a local holder into the
 * public fields, and for two of its statuses request and reply are wrapped in one ProcInutNFe
 * document. DefinirDadosMsg has to run first, because both the saving and the wrapping read the
 * DadosMsg and ID it leaves.
 */
#include "nfe/document/ws/nfeinutilizacao.h"

#include "nfe/document/ws/nfewebservicecomum.h"

namespace vd::nfe {
using namespace servicos;

TNFeInutilizacao::TNFeInutilizacao(TOrbeNFe& owner) : TNFeWebService(owner) {
  status_ = stInutilizacao;
  Layout = loNfeInutilizacao;
  PrefixoEnvio = QStringLiteral("ped-inu");
  PrefixoResposta = QStringLiteral("inu");
}

QString TNFeInutilizacao::NomeServico() const {
  return UsaNomesBahia() ? QStringLiteral("NfeInutilizacao") : QStringLiteral("NfeInutilizacao2");
}
// DefinirServicoEAction appends this to the service name, so outside the Bahia case the SOAP
// action is exactly the service name.
QString TNFeInutilizacao::SufixoAction() const {
  return UsaNomesBahia() ? QStringLiteral("/NfeInutilizacao") : QString();
}

// The length is counted after trimming, so outer spaces do not help to reach 15 characters. Only
// the last branch stores, so a refused text leaves the earlier justification in place.
void TNFeInutilizacao::SetJustificativa(const QString& v) {
  const QString t = v.trimmed();
  if (t.isEmpty())
    LevantarErro(QStringLiteral("Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica"));
  else if (t.size() < 15)
    LevantarErro(QStringLiteral(
        "A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no minimo 15 caracteres"));
  else
    justificativa_ = t;
}

void TNFeInutilizacao::DefinirDadosMsg() {
  TConfiguracoesNFe& c = nfe_.Configuracoes();
  tpAmb = c.WebServices().Ambiente();
  TinutNFe m;
  m.tpAmb = tpAmb;
  m.cUF = c.WebServices().UFCodigo();
  m.ano = Ano;
  m.CNPJ = SomenteDigitos(CNPJ);
  m.modelo = Modelo;
  m.serie = Serie;
  m.nNFIni = NumeroInicial;
  m.nNFFin = NumeroFinal;
  m.xJust = justificativa_;
  // The address of this call was chosen with the model configured before it.
  c.Geral().SetModeloDF(Modelo == 65 ? moNFCe : moNFe);
  AssinarDadosMsg(mensagemGerada(m, VersaoDados), QStringLiteral("inutNFe"), QStringLiteral("infInut"),
                  QStringLiteral("Falha ao assinar Inutilização Nota Fiscal Eletrônica "));
  // The signed text is placed inside the SOAP body, where XML allows no second declaration, so it
  // is cut off after signing.
  DadosMsg = corpoDaMensagem(DadosMsg);
  ID = m.ID();
}

QString TNFeInutilizacao::PrefixoArquivo() {
  return SomenteDigitos(ID).trimmed();
}

// The base class does its own saving first; this adds a copy in the voiding folder of the CNPJ,
// under the digits of the ID.
void TNFeInutilizacao::GravarRequisicao() {
  TDFeWebService::GravarRequisicao();
  TConfiguracoesNFe& c = nfe_.Configuracoes();
  if (c.Geral().Salvar)
    owner_.GravarArquivo(PrefixoArquivo() + QStringLiteral("-ped-inu.xml"), DadosMsg,
                         c.Arquivos().PastaInutilizacao(CNPJ));
}

void TNFeInutilizacao::GravarResposta() {
  TDFeWebService::GravarResposta();
  TConfiguracoesNFe& c = nfe_.Configuracoes();
  if (c.Geral().Salvar)
    owner_.GravarArquivo(PrefixoArquivo() + QStringLiteral("-inu.xml"), RetornoDados,
                         c.Arquivos().PastaInutilizacao(CNPJ));
}

bool TNFeInutilizacao::TratarResposta() {
  TConfiguracoesNFe& c = nfe_.Configuracoes();
  RetornoDados = Resultado({QStringLiteral("nfeInutilizacaoNF2Result"), QStringLiteral("nfeInutilizacaoNFResult")});
  const QString r = RetornoDados;
  TRetInutNFe ret;
  LerResposta(ret, "retInutNFe");
  LerCabecalho(*this, ret);
  dhRecbto = Momento(ret.dhRecbto);
  Protocolo = ret.nProt;
  Mensagem = xMotivo;
  // Both statuses build and save the joined document, but only 102 makes the method return true.
  if (cStat == 102 || cStat == 563) {
    QString corpo = DadosMsg;
    // A declaration may stand only at the start of an XML document, and the wrapper below writes
    // its own. The 2 skips the length of "?>".
    if (corpo.startsWith(QLatin1String("<?xml"))) corpo = corpo.mid(corpo.indexOf(QLatin1String("?>")) + 2);
    XML_ProcInutNFe =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutNFe versao=\"%1\" xmlns=\"%2\">")
            .arg(VersaoDados, ns()) +
        corpo + r + QStringLiteral("</ProcInutNFe>");
    // This file depends on the switch in Arquivos(), while the request and reply copies depend on
    // the one in Geral().
    if (c.Arquivos().Salvar)
      owner_.GravarArquivo(PrefixoArquivo() + QStringLiteral("-procInutNFe.xml"), XML_ProcInutNFe,
                           c.Arquivos().PastaInutilizacao(CNPJ));
  }
  return cStat == 102;
}

QString TNFeInutilizacao::TextoLog() {
  return LinhasStatus(versao, textoAmbiente(tpAmb), verAplic, cStat, xMotivo) +
         Linha(QStringLiteral("UF: "), CodigoUFParaSigla(cUF)) +
         Linha(QStringLiteral("Recebimento: "), DataHora(dhRecbto));
}

}  // namespace vd::nfe
