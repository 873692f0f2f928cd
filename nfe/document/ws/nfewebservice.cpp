/*
 * Gives the authority clients their common steps: finding the address and version for a layout,
 * naming the service, picking the result out of the SOAP reply and storing a protocol in a
 * document. A derived client sets Layout and status_, and the functions here turn them into URL,
 * VersaoDados, Servico and SoapAction. Layout must be final before an address is looked up,
 * because the lookup is made with it. Configuration and documents belong to the shared owner, so
 * what one client changes there is seen by the others.
 */
#include "nfe/document/ws/nfewebservice.h"

#include <QFile>

#include "nfe/document/ws/nfewebservicecomum.h"

namespace vd::nfe {
using namespace servicos;

TNFeWebService::TNFeWebService(TOrbeNFe& owner) : TDFeWebService(owner), nfe_(owner) {}

// The key is checked as a whole first, so a malformed one gives an empty text. The model is the
// two digits after the first 20, such as "55".
QString TNFeWebService::ExtrairModeloChave(const QString& chave) {
  const QString d = SomenteDigitos(chave);
  return ValidarChaveAcesso(d) ? d.mid(20, 2) : QString();
}

// Reads just the first two characters, without checking the key: "35..." gives 35, and text that
// is not a number gives 0.
int TNFeWebService::ExtrairUFChave(const QString& chave) {
  bool ok = false;
  const int v = chave.left(2).toInt(&ok);
  return ok ? v : 0;
}

void TNFeWebService::PrepararServico() {
  TDFeWebService::PrepararServico();
  nfe_.SetStatus(status_);
}

void TNFeWebService::DefinirURL() {
  VersaoDados.clear();
  URL.clear();
  double v = 0;
  // The lookup fills both URL and v, so the version text can be made only after it.
  nfe_.LerServicoLayout(Layout, URL, v);
  VersaoDados = VersaoTexto(v);
}

void TNFeWebService::EncerrarServico() {
  nfe_.SetStatus(stParado);
}

QString TNFeWebService::GerarVersaoDadosSoap() {
  if (VersaoDados.isEmpty()) VersaoDados = nfe_.LerVersaoLayout(Layout);
  return QStringLiteral("<versaoDados>") + VersaoDados + QStringLiteral("</versaoDados>");
}

void TNFeWebService::DefinirServicoEAction() {
  Servico = NamespaceWsdl() + NomeServico();
  SoapAction = Servico + SufixoAction();
}

// Services name their result element differently, so the candidates are tried in order. An empty
// text means that none of them had content.
QString TNFeWebService::Resultado(const QStringList& nomes) const {
  for (const QString& n : nomes) {
    const QString r = ConteudoElemento(RetornoSoap, n);
    if (!r.isEmpty()) return r;
  }
  return {};
}

// All three conditions are needed: the NF-e model, version 3.10 and state code 29. Any other
// combination uses the usual service names.
bool TNFeWebService::UsaNomesBahia() const {
  TConfiguracoesNFe& c = nfe_.Configuracoes();
  return c.Geral().ModeloDF() == moNFe && c.Geral().VersaoDF == ve310 && c.WebServices().UFCodigo() == 29;
}

void TNFeWebService::DefinirURLDocumento(TdfeModeloDF modelo, int cUF, double versao, TdfeTipoAmbiente amb,
                                         const QString& lugarFixo) {
  TConfiguracoesNFe& c = nfe_.Configuracoes();
  QString lugar = lugarFixo;
  // The contingency environments replace the state only when the caller did not fix a place.
  if (lugar.isEmpty()) {
    lugar = CodigoUFParaSigla(cUF);
    if (c.Geral().FormaEmissao() == teSVCAN) lugar = QStringLiteral("SVC-AN");
    if (c.Geral().FormaEmissao() == teSVCRS) lugar = QStringLiteral("SVC-RS");
  }
  URL.clear();
  nfe_.ObterServicoParams(ModeloDFToPrefixo(modelo), lugar, amb, LayOutToServico(Layout), versao, URL);
  VersaoDados = VersaoTexto(versao);
}

void TNFeWebService::DefinirURLServico(const QString& lugar) {
  TConfiguracoesNFe& c = nfe_.Configuracoes();
  VersaoDados.clear();
  URL.clear();
  double versao = VersaoDFToDbl(c.Geral().VersaoDF);
  nfe_.ObterServicoParams(nfe_.NomeModelo(), lugar, c.WebServices().Ambiente(), LayOutToServico(Layout), versao, URL);
  VersaoDados = VersaoTexto(versao);
}

QString TNFeWebService::LinhasStatus(const QString& versao, const QString& ambiente, const QString& verAplic, int cStat,
                                     const QString& xMotivo) {
  return Linha(QStringLiteral("Versão Layout: "), versao) + Linha(QStringLiteral("Ambiente: "), ambiente) +
         Linha(QStringLiteral("Versão Aplicativo: "), verAplic) +
         Linha(QStringLiteral("Status Código: "), QString::number(cStat)) +
         Linha(QStringLiteral("Status Descrição: "), xMotivo);
}

// The digest check comes before the first assignment, so a protocol made for different content
// raises and leaves the document unchanged.
void TNFeWebService::EscreverProtocolo(NotaFiscal& nota, const TProtNFeCollectionItem& prot, bool construirProc) {
  TConfiguracoesNFe& c = nfe_.Configuracoes();
  if (c.Geral().ValidarDigest && !prot.digVal.isEmpty() && prot.digVal != nota.NFe.signature.DigestValue)
    throw EOrbeNFeException(QStringLiteral("DigestValue do documento ") + nota.NumID() +
                            QStringLiteral(" não confere."));
  TProcNFe& p = nota.NFe.procNFe;
  p.tpAmb = prot.tpAmb;
  p.verAplic = prot.verAplic;
  p.chNFe = prot.chNFe;
  p.dhRecbto = prot.dhRecbto;
  p.dhRecbtoFuso = prot.dhRecbtoFuso;
  p.nProt = prot.nProt;
  p.digVal = prot.digVal;
  p.cStat = prot.cStat;
  p.xMotivo = prot.xMotivo;
  // The stored XML becomes the signed document joined with its protocol. The declaration of the
  // signed text is removed because it is nested inside another document.
  if (construirProc) {
    TProcNFe proc;
    proc.XML_NFe = semDeclaracaoUTF8(nota.XMLAssinado());
    proc.XML_prot = prot.XMLprotNFe;
    proc.Versao = VersaoDados;
    proc.GerarXML();
    nota.SetXMLDocumento(proc.Gerador.ArquivoFormatoXML);
  }
  // A processed document is saved also when its authorised form was not built (status 302).
  if (c.Arquivos().Salvar && (!c.Arquivos().SalvarApenasNFeProcessadas || nota.Processada())) {
    // A document already on disk is also rewritten at its own path, so that file does not stay
    // without the protocol.
    if (!nota.NomeArquivo.isEmpty() && QFile::exists(nota.NomeArquivo))
      owner_.GravarArquivo(nota.NomeArquivo, nota.XMLDocumento());
    nota.GravarXML();
  }
}

// The first document decides model, state and version for the whole batch; with none loaded, the
// configuration does.
void TNFeWebService::DefinirURLLote(TLayOutNFe autorizacao, TLayOutNFe antigo, TdfeTipoAmbiente& amb) {
  TConfiguracoesNFe& c = nfe_.Configuracoes();
  TNotasFiscais& nfs = nfe_.NotasFiscais();
  TdfeModeloDF modelo;
  int cUF;
  double versao;
  if (nfs.Count() == 0) {
    modelo = c.Geral().ModeloDF();
    cUF = c.WebServices().UFCodigo();
    versao = VersaoDFToDbl(c.Geral().VersaoDF);
  } else {
    bool ok = false;
    const TNFe& d = nfs[0].NFe;
    modelo = StrToModeloDF(ok, QString::number(d.Ide.modelo));
    cUF = d.Ide.cUF;
    versao = d.infNFe.Versao();
    // Stops a batch whose first document was made for one environment from being sent to the
    // other.
    if (d.Ide.tpAmb != c.WebServices().Ambiente())
      throw EOrbeNFeException(QStringLiteral(
          "Ambiente do XML (tpAmb) é diferente do configurado no Componente (Configuracoes.WebServices.Ambiente)"));
  }
  amb = c.WebServices().Ambiente();
  bool ok = false;
  // Layout is chosen before the next call because that call derives the service to look up from
  // it.
  Layout = TOrbeNFe::UsaNFeAutorizacao(DblToVersaoDF(ok, versao), modelo, cUF) ? autorizacao : antigo;
  DefinirURLDocumento(modelo, cUF, versao, amb);
}

}  // namespace vd::nfe
