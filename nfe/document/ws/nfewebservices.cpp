#include "nfe/document/ws/nfewebservices.h"

#include <QFile>
#include <algorithm>

#include "nfe/document/xml/auxiliar.h"
#include "nfe/document/xml/mensagens.h"
#include "nfe/document/xml/nfens.h"
#include "platform/core/clock.h"

namespace vd::nfe {
namespace {

QString ns() {
  return QString::fromLatin1(kNamespaceNFe);
}

QString el(const QString& tag, const QString& valor) {
  return u'<' + tag + u'>' + valor + QStringLiteral("</") + tag + u'>';
}

// Every element of that name in a text this client wrote (the signed event batch), whole (start
// tag to end tag), in document order.
QStringList grupos(const QString& xml, const QString& nome) {
  QStringList r;
  const QString abre = u'<' + nome;
  const QString fecha = QStringLiteral("</") + nome + u'>';
  qsizetype p = 0;
  while ((p = xml.indexOf(abre, p)) >= 0) {
    const QChar c = p + abre.size() < xml.size() ? xml[p + abre.size()] : QChar();
    if (c != u'>' && c != u' ') {
      p += abre.size();
      continue;
    }
    const qsizetype f = xml.indexOf(fecha, p);
    if (f < 0) break;
    r << xml.mid(p, f + fecha.size() - p);
    p = f + fecha.size();
  }
  return r;
}

QString semDeclaracaoUTF8(const QString& xml) {
  QString t = xml;
  t.remove(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  return t;
}

// A request as it travels inside the SOAP body: without a declaration of its own.
QString corpoDaMensagem(const QString& xml) {
  QString t = xml.trimmed();
  if (t.startsWith(QLatin1String("<?xml"))) t = t.mid(t.indexOf(QLatin1String("?>")) + 2).trimmed();
  return t;
}

QString textoAmbiente(TdfeTipoAmbiente amb) {
  return amb == taProducao ? QStringLiteral("1") : QStringLiteral("2");
}

// Writes a request message at the given version and returns it ready for the SOAP body.
template <class Mensagem>
QString mensagemGerada(Mensagem& m, const QString& versao) {
  m.Versao = versao;
  m.GerarXML();
  return corpoDaMensagem(m.Gerador.ArquivoFormatoXML);
}

bool chaveValida(const QString& s) {
  return s.size() == 44 && std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
}

// A receipt number names the files of its batch only when it is one (digits only): it comes from
// the reply, and a file name must never be chosen by what a server sent.
bool reciboValido(const QString& s) {
  return !s.isEmpty() && s.size() <= 20 && std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
}

// The opening fields every reply carries, published by the service that read it.
template <class Servico, class Resposta>
void LerCabecalho(Servico& s, const Resposta& r) {
  s.versao = r.versao;
  s.tpAmb = r.tpAmb;
  s.verAplic = r.verAplic;
  s.cStat = r.cStat;
  s.xMotivo = r.xMotivo;
  s.cUF = r.cUF;
}

}  // namespace

// ---- frame -------------------------------------------------------------------------------------

TNFeWebService::TNFeWebService(TOrbeNFe& owner) : TDFeWebService(owner), nfe_(owner) {}

QString TNFeWebService::ExtrairModeloChave(const QString& chave) {
  const QString d = SomenteDigitos(chave);
  return ValidarChaveAcesso(d) ? d.mid(20, 2) : QString();
}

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

QString TNFeWebService::Resultado(const QStringList& nomes) const {
  for (const QString& n : nomes) {
    const QString r = ConteudoElemento(RetornoSoap, n);
    if (!r.isEmpty()) return r;
  }
  return {};
}

bool TNFeWebService::UsaNomesBahia() const {
  TConfiguracoesNFe& c = nfe_.Configuracoes();
  return c.Geral().ModeloDF() == moNFe && c.Geral().VersaoDF == ve310 && c.WebServices().UFCodigo() == 29;
}

void TNFeWebService::DefinirURLDocumento(TdfeModeloDF modelo, int cUF, double versao, TdfeTipoAmbiente amb,
                                         const QString& lugarFixo) {
  TConfiguracoesNFe& c = nfe_.Configuracoes();
  QString lugar = lugarFixo;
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

template <class R>
void TNFeWebService::LerResposta(R& resposta, const char* raiz) {
  R lida;
  if constexpr (requires { lida.LimiteDescompactado; }) lida.LimiteDescompactado = resposta.LimiteDescompactado;
  lida.Leitor.setArquivo(RetornoDados);
  bool ok = false;
  QString detalhe;
  try {
    ok = lida.LerXML();
  } catch (const std::exception& e) {
    detalhe = QString::fromUtf8(e.what());
  }
  if (!ok)
    throw EOrbeNFeException(QStringLiteral("Resposta do WebService inválida: não foi possível ler ") +
                            QLatin1String(raiz) +
                            (detalhe.isEmpty() ? QString() : QStringLiteral(" (") + detalhe + u')'));
  resposta = lida;
}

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
  p.nProt = prot.nProt;
  p.digVal = prot.digVal;
  p.cStat = prot.cStat;
  p.xMotivo = prot.xMotivo;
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
    if (!nota.NomeArquivo.isEmpty() && QFile::exists(nota.NomeArquivo))
      owner_.GravarArquivo(nota.NomeArquivo, nota.XMLDocumento());
    nota.GravarXML();
  }
}

// ---- status ------------------------------------------------------------------------------------

TNFeStatusServico::TNFeStatusServico(TOrbeNFe& owner) : TNFeWebService(owner) {
  status_ = stStatusServico;
  Layout = loNfeStatusServico;
  PrefixoEnvio = QStringLiteral("ped-sta");
  PrefixoResposta = QStringLiteral("sta");
}

QString TNFeStatusServico::NomeServico() const {
  return UsaNomesBahia() ? QStringLiteral("NfeStatusServico") : QStringLiteral("NfeStatusServico2");
}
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
  if (ws.AjustaAguardaConsultaRet) ws.AguardarConsultaRet = unsigned(std::max(TMed, 0)) * 1000;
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

// ---- batch submission --------------------------------------------------------------------------

TNFeRecepcao::TNFeRecepcao(TOrbeNFe& owner) : TNFeWebService(owner) {
  status_ = stRecepcao;
  Layout = loNfeRecepcao;
  PrefixoEnvio = QStringLiteral("env-lot");
  PrefixoResposta = QStringLiteral("rec");
}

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
    if (d.Ide.tpAmb != c.WebServices().Ambiente())
      throw EOrbeNFeException(QStringLiteral(
          "Ambiente do XML (tpAmb) é diferente do configurado no Componente (Configuracoes.WebServices.Ambiente)"));
  }
  amb = c.WebServices().Ambiente();
  bool ok = false;
  Layout = TOrbeNFe::UsaNFeAutorizacao(DblToVersaoDF(ok, versao), modelo, cUF) ? autorizacao : antigo;
  DefinirURLDocumento(modelo, cUF, versao, amb);
}

void TNFeRecepcao::DefinirURL() {
  DefinirURLLote(loNfeAutorizacao, loNfeRecepcao, tpAmb);
}

QString TNFeRecepcao::NomeServico() const {
  return Layout == loNfeAutorizacao ? QStringLiteral("NfeAutorizacao") : QStringLiteral("NfeRecepcao2");
}

void TNFeRecepcao::DefinirDadosMsg() {
  TConfiguracoesNFe& c = nfe_.Configuracoes();
  respostaSincrona_ = false;
  PrefixoResposta = QStringLiteral("rec");
  QString ind;
  if (Layout == loNfeAutorizacao || c.Geral().ModeloDF() == moNFCe || c.Geral().VersaoDF == ve310)
    ind = el(QStringLiteral("indSinc"), Sincrono ? QStringLiteral("1") : QStringLiteral("0"));
  QString docs;
  TNotasFiscais& nfs = nfe_.NotasFiscais();
  for (int i = 0; i < nfs.Count(); ++i)
    docs += QStringLiteral("<NFe") +
            ExtrairEntre(nfs[i].XMLAssinado(), QStringLiteral("<NFe"), QStringLiteral("</NFe>")) +
            QStringLiteral("</NFe>");
  DadosMsg = QStringLiteral("<enviNFe xmlns=\"%1\" versao=\"%2\">").arg(ns(), VersaoDados) +
             el(QStringLiteral("idLote"), Lote) + ind + docs + QStringLiteral("</enviNFe>");
  if (DadosMsg.size() > 512000)
    LevantarErro(QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: ") +
                 QString::number(DadosMsg.size() / 1024) + QStringLiteral(" Kbytes"));
  Recibo.clear();
}

bool TNFeRecepcao::TratarResposta() {
  TConfiguracoesNFe& c = nfe_.Configuracoes();
  RetornoDados = Layout == loNfeAutorizacao
                     ? Resultado({QStringLiteral("nfeAutorizacaoLoteResult"), QStringLiteral("nfeAutorizacaoResult")})
                     : Resultado({QStringLiteral("nfeRecepcaoLote2Result")});
  respostaSincrona_ = Sincrono && (c.Geral().ModeloDF() == moNFCe || c.Geral().VersaoDF == ve310);
  // An authority that does not process this batch at once answers a synchronous request with a
  // receipt (infRec) instead of the protocol: the batch was received and its receipt is queried as
  // for an asynchronous one, instead of reporting a received batch as a failure.
  if (respostaSincrona_ && RetornoDados.contains(QLatin1String("<infRec"), Qt::CaseInsensitive))
    respostaSincrona_ = false;
  if (!respostaSincrona_) {
    TretEnvNFe r;
    LerResposta(r, "retEnviNFe");
    LerCabecalho(*this, r);
    Recibo = r.infRec.nRec;
    dhRecbto = Momento(r.infRec.dhRecbto);
    TMed = r.infRec.tMed;
    Mensagem = xMotivo;
    return cStat == 103;
  }
  // Synchronous: the reply carries the protocol itself and is read as a situation reply.
  const QString retornoOriginal = RetornoDados;
  if (RetornoDados.contains(QLatin1String("retEnviNFe"), Qt::CaseInsensitive))
    RetornoDados.replace(QStringLiteral("retEnviNFe"), QStringLiteral("retConsSitNFe"), Qt::CaseInsensitive);
  else
    RetornoDados.replace(QStringLiteral("retConsReciNFe"), QStringLiteral("retConsSitNFe"), Qt::CaseInsensitive);
  TRetConsSitNFe r;
  try {
    LerResposta(r, "retEnviNFe");
  } catch (...) {
    RetornoDados = retornoOriginal;
    throw;
  }
  RetornoDados = retornoOriginal;  // what is saved is the reply as received
  TProtNFeCollectionItem prot;
  prot.tpAmb = r.protNFe.tpAmb;
  prot.verAplic = r.protNFe.verAplic;
  prot.chNFe = r.protNFe.chNFe;
  prot.dhRecbto = r.protNFe.dhRecbto;
  prot.nProt = r.protNFe.nProt;
  prot.digVal = r.protNFe.digVal;
  prot.cStat = r.protNFe.cStat;
  prot.xMotivo = r.protNFe.xMotivo;
  prot.XMLprotNFe = r.XMLprotNFe;
  versao = r.versao;
  tpAmb = r.tpAmb;
  verAplic = r.verAplic;
  Recibo = r.nRec;
  cUF = r.cUF;
  dhRecbto = Momento(r.dhRecbto);
  chNFe = prot.chNFe;
  cStatProtocolo = prot.cStat;
  cStat = prot.cStat > 0 ? prot.cStat : r.cStat;
  xMotivo = !prot.xMotivo.isEmpty() ? prot.xMotivo : r.xMotivo;
  Mensagem = xMotivo;
  PrefixoResposta = Recibo.trimmed().isEmpty() ? QStringLiteral("pro-lot") : QStringLiteral("pro-rec");
  const bool ok = r.cStat == 104 && TOrbeNFe::CstatProcessado(prot.cStat);
  if (ok) {
    TNotasFiscais& nfs = nfe_.NotasFiscais();
    for (int i = 0; i < nfs.Count(); ++i) {
      if (nfs[i].NumID() == SomenteDigitos(prot.chNFe)) {
        TProtNFeCollectionItem p = prot;
        p.tpAmb = tpAmb;
        p.verAplic = verAplic;
        EscreverProtocolo(nfs[i], p, true);
        break;
      }
    }
  }
  return ok;
}

QString TNFeRecepcao::PrefixoArquivo() {
  const QString recibo = Recibo.trimmed();
  if (respostaSincrona_ && !recibo.isEmpty()) return reciboValido(recibo) ? recibo : TDFeWebService::PrefixoArquivo();
  const QString lote = Lote.trimmed();
  return NomeArquivoSeguro(lote) ? lote : TDFeWebService::PrefixoArquivo();
}

QString TNFeRecepcao::TextoLog() {
  const QString amb = textoAmbiente(tpAmb);
  if (respostaSincrona_)
    return LinhasStatus(versao, amb, verAplic, cStatProtocolo, xMotivo) +
           Linha(QStringLiteral("UF: "), CodigoUFParaSigla(cUF)) +
           Linha(QStringLiteral("dhRecbto: "), DataHora(dhRecbto)) + Linha(QStringLiteral("chNFe: "), chNFe);
  return LinhasStatus(versao, amb, verAplic, cStat, xMotivo) + Linha(QStringLiteral("UF: "), CodigoUFParaSigla(cUF)) +
         Linha(QStringLiteral("Recibo: "), Recibo) + Linha(QStringLiteral("Recebimento: "), DataHora(dhRecbto)) +
         Linha(QStringLiteral("Tempo Médio: "), QString::number(TMed));
}

// ---- receipt -----------------------------------------------------------------------------------

TNFeRetRecepcao::TNFeRetRecepcao(TOrbeNFe& owner) : TNFeWebService(owner) {
  status_ = stRetRecepcao;
  Layout = loNfeRetRecepcao;
  PrefixoEnvio = QStringLiteral("ped-rec");
  PrefixoResposta = QStringLiteral("pro-rec");
}

void TNFeRetRecepcao::DefinirURL() {
  DefinirURLLote(loNfeRetAutorizacao, loNfeRetRecepcao, tpAmb);
}

QString TNFeRetRecepcao::NomeServico() const {
  return Layout == loNfeRetAutorizacao ? QStringLiteral("NfeRetAutorizacao") : QStringLiteral("NfeRetRecepcao2");
}

void TNFeRetRecepcao::DefinirDadosMsg() {
  TConsReciNFe m;
  m.tpAmb = tpAmb;
  m.nRec = Recibo.trimmed();
  DadosMsg = mensagemGerada(m, VersaoDados);
}

bool TNFeRetRecepcao::TratarResposta() {
  RetornoDados =
      Layout == loNfeRetAutorizacao
          ? Resultado({QStringLiteral("nfeRetAutorizacaoResult"), QStringLiteral("nfeRetAutorizacaoLoteResult")})
          : Resultado({QStringLiteral("nfeRetRecepcao2Result")});
  LerResposta(RetConsReciNFe, "retConsReciNFe");
  const TRetConsReciNFe& r = RetConsReciNFe;
  LerCabecalho(*this, r);
  cMsg = r.cMsg == 0 ? QString() : QString::number(r.cMsg);
  xMsg = r.xMsg;
  Mensagem = xMotivo;
  return cStat == 105;
}

bool TNFeRetRecepcao::Processar() {
  nfe_.SetStatus(stRetRecepcao);
  struct Parar {
    TOrbeNFe& n;
    ~Parar() { n.SetStatus(stParado); }
  } parar{nfe_};
  TWebServicesConf& ws = nfe_.Configuracoes().WebServices();
  Chamadas = 0;
  if (ws.AguardarConsultaRet > 0) vd::sleeper().sleepMs(int(ws.AguardarConsultaRet));
  const int intervalo = int(std::max(1000u, ws.IntervaloTentativas()));
  int tentativas = 0;
  ++Chamadas;
  bool processando = TNFeWebService::Processar();
  while (processando && tentativas < ws.Tentativas()) {
    ++tentativas;
    vd::sleeper().sleepMs(intervalo);
    ++Chamadas;
    processando = TNFeWebService::Processar();
  }
  if (cStat != 104) return false;
  return ProcessarProtocolos();
}

bool TNFeRetRecepcao::ProcessarProtocolos() {
  const TProtNFeCollection& protocolos = RetConsReciNFe.ProtNFe;
  if (protocolos.Count() > 0) Mensagem = xMotivo = protocolos[0].xMotivo;
  TNotasFiscais& nfs = nfe_.NotasFiscais();
  for (const TProtNFeCollectionItem& p : protocolos) {
    for (int i = 0; i < nfs.Count(); ++i) {
      if (nfs[i].NumID() != SomenteDigitos(p.chNFe)) continue;
      const bool constroi = p.cStat == 100 || p.cStat == 110 || p.cStat == 150 || p.cStat == 301;
      EscreverProtocolo(nfs[i], p, constroi);
      break;
    }
  }
  bool algumaConfirmada = false;
  QString naoConfirmadas;
  for (int i = 0; i < nfs.Count(); ++i) {
    if (nfs[i].Confirmada())
      algumaConfirmada = true;
    else
      naoConfirmadas += QString::number(nfs[i].NFe.Ide.nNF) + QStringLiteral("->") + nfs[i].NFe.procNFe.xMotivo +
                        QStringLiteral("\r\n");
  }
  if (!naoConfirmadas.isEmpty()) Mensagem = QStringLiteral("Nota(s) não confirmadas:\r\n") + naoConfirmadas;
  if (protocolos.Count() > 0) {
    ChaveNFe = protocolos[0].chNFe;
    Protocolo = protocolos[0].nProt;
    cStat = protocolos[0].cStat;
  }
  return algumaConfirmada;
}

QString TNFeRetRecepcao::PrefixoArquivo() {
  const QString recibo = Recibo.trimmed();
  return reciboValido(recibo) ? recibo : TDFeWebService::PrefixoArquivo();
}

QString TNFeRetRecepcao::LinhasRecibo() const {
  return Linha(QStringLiteral("Versão Layout: "), versao) + Linha(QStringLiteral("Ambiente: "), textoAmbiente(tpAmb)) +
         Linha(QStringLiteral("Versão Aplicativo: "), verAplic) + Linha(QStringLiteral("Recibo: "), Recibo) +
         Linha(QStringLiteral("Status Código: "), QString::number(cStat)) +
         Linha(QStringLiteral("Status Descrição: "), xMotivo) + Linha(QStringLiteral("UF: "), CodigoUFParaSigla(cUF));
}

QString TNFeRetRecepcao::TextoLog() {
  return LinhasRecibo() + Linha(QStringLiteral("cMsg: "), cMsg) + Linha(QStringLiteral("xMsg: "), xMsg);
}

TNFeRecibo::TNFeRecibo(TOrbeNFe& owner) : TNFeRetRecepcao(owner) {
  status_ = stRecibo;
}

bool TNFeRecibo::TratarResposta() {
  TNFeRetRecepcao::TratarResposta();
  return cStat == 104;
}

QString TNFeRecibo::TextoLog() {
  return LinhasRecibo();
}

// ---- situation query ---------------------------------------------------------------------------

TNFeConsulta::TNFeConsulta(TOrbeNFe& owner) : TNFeWebService(owner) {
  status_ = stConsulta;
  Layout = loNfeConsultaProtocolo;
  PrefixoEnvio = QStringLiteral("ped-sit");
  PrefixoResposta = QStringLiteral("sit");
}

QString TNFeConsulta::NomeServico() const {
  return UsaNomesBahia() ? QStringLiteral("NfeConsulta") : QStringLiteral("NfeConsulta2");
}

void TNFeConsulta::DefinirURL() {
  VersaoDados.clear();
  URL.clear();
  TConfiguracoesNFe& c = nfe_.Configuracoes();
  const QString mod = ExtrairModeloChave(NFeChave);
  const TdfeModeloDF modelo = mod == QLatin1String("65") ? moNFCe : moNFe;
  cUF = ExtrairUFChave(NFeChave);
  double versao = VersaoDFToDbl(c.Geral().VersaoDF);
  tpAmb = c.WebServices().Ambiente();
  if (nfe_.NotasFiscais().Count() > 0) {
    tpAmb = nfe_.NotasFiscais()[0].NFe.Ide.tpAmb;
    versao = nfe_.NotasFiscais()[0].NFe.infNFe.Versao();
  }
  DefinirURLDocumento(modelo, cUF, versao, tpAmb);
}

void TNFeConsulta::DefinirDadosMsg() {
  TConsSitNFe m;
  m.tpAmb = tpAmb;
  m.chNFe = NFeChave;
  DadosMsg = mensagemGerada(m, VersaoDados);
}

bool TNFeConsulta::TratarResposta() {
  TConfiguracoesNFe& c = nfe_.Configuracoes();
  RetornoDados = Resultado({QStringLiteral("NfeConsultaNF2Result"), QStringLiteral("NfeConsultaNFResult")});
  const QString r = RetornoDados;
  TRetConsSitNFe ret;
  LerResposta(ret, "retConsSitNFe");
  LerCabecalho(*this, ret);
  // The key names files and picks the document: an empty one in the reply keeps the one asked.
  if (!ret.chNfe.isEmpty()) NFeChave = ret.chNfe;
  Mensagem = xMotivo;
  Protocolo.clear();
  DhRecbto = QDateTime();
  bool decidido = false;

  retCancNFe = TRetCancNFe();
  if (ret.retCancNFe.cStat >= 1) {
    retCancNFe = ret.retCancNFe;
    Protocolo = retCancNFe.nProt;
    DhRecbto = Momento(retCancNFe.dhRecbto);
    decidido = true;
  }
  protNFe = ret.protNFe;
  protNFe.XML_prot = ret.XMLprotNFe;

  procEventoNFe = ret.procEventoNFe;
  for (const TRetEventoNFeCollectionItem& ev : procEventoNFe) {
    for (const TRetInfEventoCollectionItem& item : ev.RetEventoNFe.retEvento) {
      const TRetInfEvento& inf = item.RetInfEvento;
      if (inf.tpEvento != teCancelamento) continue;
      Protocolo = inf.nProt;
      DhRecbto = Momento(inf.dhRegEvento);
      Mensagem = inf.xMotivo;
      decidido = true;
    }
  }
  if (!decidido && !protNFe.nProt.isEmpty()) {
    Protocolo = protNFe.nProt;
    DhRecbto = Momento(protNFe.dhRecbto);
    Mensagem = protNFe.xMotivo;
  }
  const bool ok = cStat == 100 || cStat == 101 || cStat == 110 || cStat == 150 || cStat == 151 || cStat == 155;

  TNotasFiscais& nfs = nfe_.NotasFiscais();
  for (int i = 0; i < nfs.Count(); ++i) {
    NotaFiscal& nota = nfs[i];
    if (nota.NumID() != SomenteDigitos(NFeChave)) continue;
    const bool cancelada = cStat == 101 || cStat == 151 || cStat == 155;
    const bool atualiza = !protNFe.XML_prot.isEmpty() && (!cancelada || c.Geral().AtualizarXMLCancelado);
    if (c.Geral().ValidarDigest && !protNFe.digVal.isEmpty() && !nota.NFe.signature.DigestValue.isEmpty() &&
        protNFe.digVal.compare(nota.NFe.signature.DigestValue, Qt::CaseInsensitive) != 0)
      throw EOrbeNFeException(QStringLiteral("DigestValue do documento ") + nota.NumID() +
                              QStringLiteral(" não confere."));
    nota.NFe.procNFe.cStat = cStat;
    TProcNFe proc;
    proc.XML_NFe = semDeclaracaoUTF8(nota.XMLNFe());
    proc.XML_prot = protNFe.XML_prot;
    proc.Versao = VersaoDados;
    const bool temProc = !protNFe.XML_prot.isEmpty() && proc.GerarXML();
    if (atualiza) {
      TProcNFe& p = nota.NFe.procNFe;
      p.tpAmb = tpAmb;
      p.verAplic = verAplic;
      p.chNFe = NFeChave;
      p.dhRecbto = TDateTime::fromDateTime(DhRecbto);
      p.nProt = Protocolo;
      p.digVal = protNFe.digVal;
      p.xMotivo = xMotivo;
      nota.GerarXML();
      // The signed NFe is kept as it is and wrapped with the protocol, so its signature still holds.
      if (temProc) nota.SetXMLDocumento(proc.Gerador.ArquivoFormatoXML);
    }
    if (c.Arquivos().Salvar && (!c.Arquivos().SalvarApenasNFeProcessadas || nota.Processada())) {
      XML_NFeDFe.clear();
      const qsizetype pe = r.indexOf(QLatin1String("<procEventoNFe"));
      if (pe >= 0 && temProc) {
        const qsizetype fim = r.indexOf(QLatin1String("</retConsSitNFe"), pe);
        const QString conteudoProc = ConteudoElemento(proc.Gerador.ArquivoFormatoXML, QStringLiteral("nfeProc"));
        XML_NFeDFe =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFeDFe><procNFe versao=\"%1\">").arg(versao) +
            conteudoProc + QStringLiteral("</procNFe><procEventoNFe versao=\"%1\">").arg(versao) +
            r.mid(pe, (fim < 0 ? r.size() : fim) - pe) + QStringLiteral("</procEventoNFe></NFeDFe>");
      }
      TArquivosConfNFe& a = c.Arquivos();
      const QString pasta = a.PastaNFe(a.EmissaoPathNFe ? nota.NFe.Ide.dEmi.toDateTime() : vd::clock().now(),
                                       nota.NFe.Emit.CNPJCPF, nota.NFe.Ide.modelo);
      if (!XML_NFeDFe.isEmpty() && c.Geral().Salvar && chaveValida(NFeChave))
        owner_.GravarArquivo(NFeChave + QStringLiteral("-NFeDFe.xml"), XML_NFeDFe, pasta);
      if (!nota.NomeArquivo.isEmpty() && QFile::exists(nota.NomeArquivo))
        owner_.GravarArquivo(nota.NomeArquivo, nota.XMLDocumento());
      nota.GravarXML();
    }
    break;
  }
  return ok;
}

QString TNFeConsulta::PrefixoArquivo() {
  // The key names the saved files only when it is one: a reply cannot choose the file name.
  const QString k = NFeChave.trimmed();
  return chaveValida(k) ? k : TDFeWebService::PrefixoArquivo();
}

QString TNFeConsulta::TextoLog() {
  return Linha(QStringLiteral("Versão Layout: "), versao) + Linha(QStringLiteral("Identificador: "), NFeChave) +
         Linha(QStringLiteral("Ambiente: "), textoAmbiente(tpAmb)) +
         Linha(QStringLiteral("Versão Aplicativo: "), verAplic) +
         Linha(QStringLiteral("Status Código: "), QString::number(cStat)) +
         Linha(QStringLiteral("Status Descrição: "), xMotivo) + Linha(QStringLiteral("UF: "), CodigoUFParaSigla(cUF)) +
         Linha(QStringLiteral("Chave Acesso: "), NFeChave) +
         Linha(QStringLiteral("Recebimento: "), DataHora(DhRecbto)) + Linha(QStringLiteral("Protocolo: "), Protocolo) +
         Linha(QStringLiteral("Digest Value: "), protNFe.digVal);
}

// ---- number voiding ----------------------------------------------------------------------------

TNFeInutilizacao::TNFeInutilizacao(TOrbeNFe& owner) : TNFeWebService(owner) {
  status_ = stInutilizacao;
  Layout = loNfeInutilizacao;
  PrefixoEnvio = QStringLiteral("ped-inu");
  PrefixoResposta = QStringLiteral("inu");
}

QString TNFeInutilizacao::NomeServico() const {
  return UsaNomesBahia() ? QStringLiteral("NfeInutilizacao") : QStringLiteral("NfeInutilizacao2");
}
QString TNFeInutilizacao::SufixoAction() const {
  return UsaNomesBahia() ? QStringLiteral("/NfeInutilizacao") : QString();
}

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
  DadosMsg = corpoDaMensagem(DadosMsg);
  ID = m.ID();
}

QString TNFeInutilizacao::PrefixoArquivo() {
  return SomenteDigitos(ID).trimmed();
}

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
  if (cStat == 102 || cStat == 563) {
    QString corpo = DadosMsg;
    if (corpo.startsWith(QLatin1String("<?xml"))) corpo = corpo.mid(corpo.indexOf(QLatin1String("?>")) + 2);
    XML_ProcInutNFe =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutNFe versao=\"%1\" xmlns=\"%2\">")
            .arg(VersaoDados, ns()) +
        corpo + r + QStringLiteral("</ProcInutNFe>");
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

// ---- registry query ----------------------------------------------------------------------------

TNFeConsultaCadastro::TNFeConsultaCadastro(TOrbeNFe& owner) : TNFeWebService(owner) {
  status_ = stCadastro;
  Layout = loNfeConsultaCadastro;
  PrefixoEnvio = QStringLiteral("ped-cad");
  PrefixoResposta = QStringLiteral("cad");
}

void TNFeConsultaCadastro::DefinirURL() {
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
  return cStat == 111 || cStat == 112;
}

QString TNFeConsultaCadastro::TextoLog() {
  return Linha(QStringLiteral("Versão Layout: "), versao) + Linha(QStringLiteral("Versão Aplicativo: "), verAplic) +
         Linha(QStringLiteral("Status Código: "), QString::number(cStat)) +
         Linha(QStringLiteral("Status Descrição: "), xMotivo) + Linha(QStringLiteral("UF: "), CodigoUFParaSigla(cUF)) +
         Linha(QStringLiteral("Consulta: "), DataHora(dhCons));
}

// ---- events ------------------------------------------------------------------------------------

TNFeEnvEvento::TNFeEnvEvento(TOrbeNFe& owner) : TNFeWebService(owner) {
  status_ = stEvento;
  Layout = loRecepcaoEventoUF;
  PrefixoEnvio = QStringLiteral("ped-eve");
  PrefixoResposta = QStringLiteral("eve");
}

void TNFeEnvEvento::DefinirURL() {
  TConfiguracoesNFe& c = nfe_.Configuracoes();
  VersaoDados.clear();
  Layout = loRecepcaoEventoUF;
  double versao = VersaoDFToDbl(c.Geral().VersaoDF);
  const TInfEventoCollection& evs = nfe_.EventoNFe.Evento;
  if (evs.Count() == 0) {
    URL.clear();
    return;
  }
  const TInfEvento& primeiro = evs[0].InfEvento;
  CNPJ = primeiro.CNPJ;
  tpAmb = primeiro.tpAmb;
  const QString mod = ExtrairModeloChave(primeiro.chNFe);
  const QString prefixo = mod == QLatin1String("65") ? QStringLiteral("NFCe") : QStringLiteral("NFe");
  QString lugar = CodigoUFParaSigla(ExtrairUFChave(primeiro.chNFe));
  if (primeiro.tpEvento == teEPECNFe && c.WebServices().UFCodigo() == 35 && c.Geral().ModeloDF() == moNFCe) {
    Layout = loEventoEPEC;
  } else if (int(primeiro.tpEvento) > int(teCancelamento)) {
    Layout = loRecepcaoEventoAN;
    lugar = QStringLiteral("AN");
  }
  URL.clear();
  nfe_.ObterServicoParams(prefixo, lugar, tpAmb, LayOutToServico(Layout), versao, URL);
  VersaoDados = VersaoTexto(versao);
}

void TNFeEnvEvento::DefinirDadosMsg() {
  TEventoNFe& eventos = nfe_.EventoNFe;
  TEventoNFe lote;
  lote.idLote = idLote;
  lote.Versao = VersaoDados;
  for (const TInfEventoCollectionItem& item : eventos.Evento) {
    TInfEvento& e = lote.Evento.Add().InfEvento;
    const TInfEvento& o = item.InfEvento;
    e.tpAmb = tpAmb;
    e.CNPJ = o.CNPJ;
    e.cOrgao = o.cOrgao;
    e.chNFe = o.chNFe;
    e.dhEvento = o.dhEvento.isEmpty() ? vd::TDateTime::fromDateTime(vd::clock().now()) : o.dhEvento;
    e.tpEvento = o.tpEvento;
    e.nSeqEvento = o.nSeqEvento;
    e.verEvento = o.verEvento;
    switch (o.tpEvento) {
      case teCCe:
        e.detEvento.xCorrecao = o.detEvento.xCorrecao;
        e.detEvento.SetxCondUso(o.detEvento.xCondUso());
        break;
      case teCancelamento:
        e.detEvento.nProt = o.detEvento.nProt;
        e.detEvento.xJust = o.detEvento.xJust;
        break;
      case teManifDestOperNaoRealizada:
        e.detEvento.xJust = o.detEvento.xJust;
        break;
      case teEPECNFe: {
        const TDetEvento& d = o.detEvento;
        e.detEvento.cOrgaoAutor = d.cOrgaoAutor;
        e.detEvento.tpAutor = d.tpAutor;
        e.detEvento.verAplic = d.verAplic;
        e.detEvento.dhEmi = d.dhEmi;
        e.detEvento.tpNF = d.tpNF;
        e.detEvento.IE = d.IE;
        e.detEvento.dest = d.dest;
        e.detEvento.vNF = d.vNF;
        e.detEvento.vICMS = d.vICMS;
        e.detEvento.vST = d.vST;
        break;
      }
      case tePedProrrog1:
      case tePedProrrog2:
        e.detEvento.nProt = o.detEvento.nProt;
        e.detEvento.itemPedido = o.detEvento.itemPedido;
        break;
      case teCanPedProrrog1:
      case teCanPedProrrog2:
        e.detEvento.idPedidoCancelado = o.detEvento.idPedidoCancelado;
        e.detEvento.nProt = o.detEvento.nProt;
        break;
      default:
        break;
    }
  }
  try {
    lote.GerarXML();
  } catch (const std::exception& e) {
    LevantarErro(QStringLiteral("Falha ao gerar o Envio de Evento "), &e);
  }
  const QString texto = lote.Gerador.ArquivoFormatoXML;
  const qsizetype inicio = texto.indexOf(QLatin1String("<evento "));
  QString cabeca = inicio < 0 ? texto : texto.left(inicio);
  QString declaracao;
  if (cabeca.startsWith(QLatin1String("<?xml"))) {
    declaracao = cabeca.left(cabeca.indexOf(QLatin1String("?>")) + 2);
    cabeca = cabeca.mid(declaracao.size());
  }
  QString corpo;
  enviados_.clear();
  for (const QString& ev : grupos(texto, QStringLiteral("evento"))) {
    AssinarDadosMsg(ev, QStringLiteral("evento"), QStringLiteral("infEvento"),
                    QStringLiteral("Falha ao assinar o Envio de Evento "));
    QString assinado = DadosMsg;
    assinado.remove(QStringLiteral("<?xml version=\"1.0\"?>"));
    if (assinado.startsWith(QLatin1String("<?xml"))) assinado = assinado.mid(assinado.indexOf(QLatin1String("?>")) + 2);
    enviados_ << assinado;
    corpo += assinado;
  }
  // The message travels inside the SOAP body: no declaration of its own.
  DadosMsg = cabeca + corpo + QStringLiteral("</envEvento>");
  for (int i = 0; i < eventos.Evento.Count() && i < lote.Evento.Count(); ++i)
    eventos.Evento[i].InfEvento.Id = lote.Evento[i].InfEvento.Id;
  // A body the schema refuses is still sent: the authority's answer says what is wrong with it.
  QString msg;
  const QString schema = nfe_.ObterSchemaLayout(Layout, VersaoDados.toDouble());
  if (!owner_.SSL().Validar(DadosMsg, schema, msg)) Mensagem = msg;
}

QString TNFeEnvEvento::pastaEventos() {
  const TdfeTpEvento tipo =
      nfe_.EventoNFe.Evento.Count() == 0 ? teCancelamento : nfe_.EventoNFe.Evento[0].InfEvento.tpEvento;
  return nfe_.Configuracoes().Arquivos().PastaEvento(tipo, CNPJ, QDateTime());
}

void TNFeEnvEvento::GravarRequisicao() {
  TDFeWebService::GravarRequisicao();
  if (nfe_.Configuracoes().Geral().Salvar)
    owner_.GravarArquivo(PrefixoArquivo() + QStringLiteral("-ped-eve.xml"), DadosMsg, pastaEventos());
}

void TNFeEnvEvento::GravarResposta() {
  TDFeWebService::GravarResposta();
  if (nfe_.Configuracoes().Geral().Salvar)
    owner_.GravarArquivo(PrefixoArquivo() + QStringLiteral("-eve.xml"), RetornoDados, pastaEventos());
}

bool TNFeEnvEvento::TratarResposta() {
  TConfiguracoesNFe& c = nfe_.Configuracoes();
  TEventoNFe& lote = nfe_.EventoNFe;
  lote.idLote = idLote;
  RetornoDados = Resultado({QStringLiteral("nfeRecepcaoEventoResult")});
  LerResposta(EventoRetorno, "retEnvEvento");
  cStat = EventoRetorno.cStat;
  xMotivo = EventoRetorno.xMotivo;
  verAplic = EventoRetorno.verAplic;
  tpAmb = EventoRetorno.tpAmb;
  Mensagem = xMotivo;
  const bool ok = cStat == 128 || cStat == 135 || cStat == 136 || cStat == 155;
  if (!ok) return false;
  TRetInfEventoCollection& respostas = EventoRetorno.retEvento;
  // The answers' infEvento groups as received, before each becomes the proof of its event.
  QStringList gruposResposta;
  for (const TRetInfEventoCollectionItem& r : respostas) gruposResposta << r.RetInfEvento.XML;
  const QString versaoProc = nfe_.LerVersaoLayout(loRecepcaoEventoUF);
  for (int n = 0; n < lote.Evento.Count(); ++n) {
    TInfEventoCollectionItem& item = lote.Evento[n];
    const TInfEvento& e = item.InfEvento;
    // The answer of an event is the one for its key, type and sequence, wherever it stands; an
    // answer that leaves out the type or the sequence matches any.
    int m = -1;
    for (int k = 0; k < respostas.Count() && m < 0; ++k) {
      const TRetInfEvento& ri = respostas[k].RetInfEvento;
      TLeitor l;
      l.setGrupo(gruposResposta[k]);
      const bool semTipo = l.LerTexto(QStringLiteral("tpEvento")).isEmpty();
      if (ri.chNFe == SomenteDigitos(e.chNFe) && (semTipo || ri.tpEvento == e.tpEvento) &&
          (ri.nSeqEvento == 0 || ri.nSeqEvento == e.nSeqEvento))
        m = k;
    }
    if (m < 0) continue;
    const QString enviado = enviados_.value(n);
    const QString proof =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoNFe versao=\"%1\" xmlns=\"%2\">")
            .arg(versaoProc, ns()) +
        QStringLiteral("<evento versao=\"%1\">").arg(e.GetVersaoEvento()) +
        grupos(enviado, QStringLiteral("infEvento")).value(0) +
        QStringLiteral("<Signature xmlns=\"%1\">").arg(QLatin1String(kNamespaceDSig)) +
        grupos(enviado, QStringLiteral("SignedInfo")).value(0) +
        grupos(enviado, QStringLiteral("SignatureValue")).value(0) +
        grupos(enviado, QStringLiteral("KeyInfo")).value(0) + QStringLiteral("</Signature></evento>") +
        QStringLiteral("<retEvento versao=\"%1\">").arg(e.GetVersaoEvento()) + gruposResposta[m] +
        QStringLiteral("</retEvento></procEventoNFe>");
    respostas[m].RetInfEvento.XML = proof;
    item.RetInfEvento = respostas[m].RetInfEvento;
    const QString id = SomenteDigitos(e.Id);
    if (c.Arquivos().Salvar && NomeArquivoSeguro(id))
      owner_.GravarArquivo(id + QStringLiteral("-procEventoNFe.xml"), proof,
                           c.Arquivos().PastaEvento(lote.Evento[0].InfEvento.tpEvento, e.CNPJ, QDateTime()));
  }
  return true;
}

QString TNFeEnvEvento::TextoLog() {
  QString t = LinhasStatus(EventoRetorno.versao, textoAmbiente(tpAmb), verAplic, cStat, xMotivo);
  if (EventoRetorno.retEvento.Count() > 0)
    t += Linha(QStringLiteral("Recebimento: "), DataHora(Momento(EventoRetorno.retEvento[0].RetInfEvento.dhRegEvento)));
  return t;
}

// ---- CSC administration ------------------------------------------------------------------------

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
  m.raizCNPJ = SomenteDigitos(RaizCNPJ).left(8);
  m.idCsc = idCsc.toInt();
  m.codigoCsc = codigoCsc;
  DadosMsg = mensagemGerada(m, VersaoDados);
}

static QString semCodigosCsc(QString t) {
  qsizetype p = 0;
  while ((p = t.indexOf(QLatin1String("<codigoCsc>"), p)) >= 0) {
    const qsizetype ini = p + 11;
    const qsizetype fim = t.indexOf(QLatin1String("</codigoCsc>"), ini);
    if (fim < 0) break;
    t.replace(ini, fim - ini, QStringLiteral("********"));
    p = ini;
  }
  return t;
}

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
    ~Mascarar() {
      s.RetornoDados = semCodigosCsc(s.RetornoDados);
      s.RetornoSoap = semCodigosCsc(s.RetornoSoap);
    }
  } mascarar{*this};
  LerResposta(retAdmCSCNFCe, "retAdmCscNFCe");
  cStat = retAdmCSCNFCe.cStat;
  xMotivo = retAdmCSCNFCe.xMotivo;
  Mensagem = xMotivo;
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

// ---- distribution ------------------------------------------------------------------------------

TDistribuicaoDFe::TDistribuicaoDFe(TOrbeNFe& owner) : TNFeWebService(owner) {
  status_ = stDistDFe;
  Layout = loNFeDistribuicaoDFe;
  PrefixoEnvio = QStringLiteral("con-dist-dfe");
  PrefixoResposta = QStringLiteral("dist-dfe");
  ElementoCabecalho.clear();
  ElementoCorpo = QStringLiteral("nfeDistDFeInteresse");
}

void TDistribuicaoDFe::DefinirURL() {
  DefinirURLServico(QStringLiteral("AN"));
}

void TDistribuicaoDFe::DefinirDadosMsg() {
  TDistDFeInt m;
  m.tpAmb = nfe_.Configuracoes().WebServices().Ambiente();
  // The layout requires the author's state: the configured one unless another was given.
  m.cUFAutor = cUFAutor > 0 ? cUFAutor : nfe_.Configuracoes().WebServices().UFCodigo();
  m.CNPJCPF = SomenteDigitos(CNPJCPF);
  m.ultNSU = ultNSU;
  m.NSU = NSU;
  // The message class writes the request inside the nfeDadosMsg parameter of the operation.
  DadosMsg = mensagemGerada(m, VersaoDados);
}

bool TDistribuicaoDFe::TratarResposta() {
  TConfiguracoesNFe& c = nfe_.Configuracoes();
  RetornoDados = Resultado({QStringLiteral("nfeDistDFeInteresseResult")});
  Salvos.clear();
  LerResposta(retDistDFeInt, "retDistDFeInt");
  const TRetDistDFeInt& r = retDistDFeInt;
  cStat = r.cStat;
  xMotivo = r.xMotivo;
  verAplic = r.verAplic;
  dhResp = Momento(r.dhResp);
  ultNSURetorno = r.ultNSU;
  maxNSU = r.maxNSU;
  Mensagem = xMotivo;
  const bool ok = cStat == 137 || cStat == 138;
  for (const TdocZipCollectionItem& d : r.docZip) {
    if (d.InfZip.isEmpty()) continue;
    QString nome, cnpj, xNome;
    TDateTime data;
    if (d.schema == schresNFe || d.schema == schprocNFe) {
      if (!chaveValida(d.resNFe.chNFe)) continue;
      nome = d.resNFe.chNFe + (d.schema == schresNFe ? QStringLiteral("-resNFe.xml") : QStringLiteral("-nfe.xml"));
      cnpj = d.resNFe.CNPJCPF;
      xNome = d.resNFe.xNome;
      data = d.resNFe.dhEmi;
    } else if (d.schema == schresEvento) {
      if (!chaveValida(d.resEvento.chNFe)) continue;
      // The event code as the summary carries it: a type this layer does not know must not take the
      // name (and overwrite the file) of a known one.
      TLeitor leitor;
      leitor.setGrupo(d.InfZip);
      const QString tipo = leitor.LerTexto(QStringLiteral("tpEvento"));
      nome = SomenteDigitos((tipo.isEmpty() ? TpEventoToStr(d.resEvento.tpEvento) : tipo) + d.resEvento.chNFe +
                            QStringLiteral("%1").arg(d.resEvento.nSeqEvento, 2, 10, QChar(u'0'))) +
             QStringLiteral("-resEventoNFe.xml");
      cnpj = d.resEvento.CNPJCPF;
    } else if (d.schema == schprocEventoNFe) {
      const QString id = SomenteDigitos(d.procEvento.Id);
      if (id.isEmpty()) continue;
      nome = id + QStringLiteral("-procEventoNFe.xml");
      cnpj = d.procEvento.CNPJ;
    } else {
      continue;
    }
    if (!NomeArquivoSeguro(nome)) continue;
    if (c.Arquivos().Salvar) {
      const QString pasta =
          c.Arquivos().PastaDownload(xNome, cnpj, c.Arquivos().EmissaoPathNFe ? Momento(data) : QDateTime());
      if (owner_.GravarArquivo(nome, d.InfZip, pasta)) Salvos << pasta + u'/' + nome;
    }
  }
  return ok;
}

QString TDistribuicaoDFe::TextoLog() {
  return LinhasStatus(VersaoDados, QString::number(nfe_.Configuracoes().WebServices().AmbienteCodigo()), verAplic,
                      cStat, xMotivo) +
         Linha(QStringLiteral("Resposta: "), DataHora(dhResp)) + Linha(QStringLiteral("Último NSU: "), ultNSURetorno) +
         Linha(QStringLiteral("Máximo NSU: "), maxNSU);
}

QString TDistribuicaoDFe::TextoErro(const std::exception&) {
  return QStringLiteral("WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.");
}

// ---- documents addressed to the company and their download ------------------------------------

TNFeConsNFeDest::TNFeConsNFeDest(TOrbeNFe& owner) : TNFeWebService(owner) {
  status_ = stConsNFeDest;
  Layout = loNfeConsultaDest;
  PrefixoEnvio = QStringLiteral("con-nfe-dest");
  PrefixoResposta = QStringLiteral("nfe-dest");
}

void TNFeConsNFeDest::DefinirURL() {
  DefinirURLServico(QStringLiteral("AN"));
}

void TNFeConsNFeDest::DefinirDadosMsg() {
  TConsNFeDest m;
  m.tpAmb = nfe_.Configuracoes().WebServices().Ambiente();
  m.CNPJ = SomenteDigitos(CNPJ);
  m.indNFe = indNFe;
  m.indEmi = indEmi;
  m.ultNSU = ultNSU.isEmpty() ? QStringLiteral("0") : ultNSU;
  DadosMsg = mensagemGerada(m, VersaoDados);
}

bool TNFeConsNFeDest::TratarResposta() {
  RetornoDados = Resultado({QStringLiteral("nfeConsultaNFDestResult")});
  LerResposta(retConsNFeDest, "retConsNFeDest");
  const TRetConsNFeDest& r = retConsNFeDest;
  cStat = r.cStat;
  xMotivo = r.xMotivo;
  verAplic = r.verAplic;
  dhResp = Momento(r.dhResp);
  indCont = r.indCont == icPossuiMaisDocumentos;
  ultNSURetorno = r.ultNSU;
  Mensagem = xMotivo;
  return cStat == 137 || cStat == 138;
}

QString TNFeConsNFeDest::TextoLog() {
  return LinhasStatus(VersaoDados, QString::number(nfe_.Configuracoes().WebServices().AmbienteCodigo()), verAplic,
                      cStat, xMotivo) +
         Linha(QStringLiteral("Recebimento: "), DataHora(dhResp)) +
         Linha(QStringLiteral("Ind. Continuação: "), indCont ? QStringLiteral("1") : QStringLiteral("0")) +
         Linha(QStringLiteral("Último NSU: "), ultNSURetorno);
}

QString TNFeConsNFeDest::TextoErro(const std::exception&) {
  return QStringLiteral("WebService Consulta NF-e Destinadas:\r\n- Inativo ou Inoperante tente novamente.");
}

TNFeDownloadNFe::TNFeDownloadNFe(TOrbeNFe& owner) : TNFeWebService(owner) {
  status_ = stDownloadNFe;
  Layout = loNfeDownloadNF;
  PrefixoEnvio = QStringLiteral("ped-down-nfe");
  PrefixoResposta = QStringLiteral("down-nfe");
}

void TNFeDownloadNFe::DefinirURL() {
  DefinirURLServico(QStringLiteral("AN"));
}

void TNFeDownloadNFe::DefinirDadosMsg() {
  TDownloadNFe m;
  m.tpAmb = nfe_.Configuracoes().WebServices().Ambiente();
  m.CNPJ = SomenteDigitos(CNPJ);
  for (const QString& k : Chaves.mid(0, 10)) m.Chaves.Add().chNFe = SomenteDigitos(k);
  DadosMsg = mensagemGerada(m, VersaoDados);
}

bool TNFeDownloadNFe::TratarResposta() {
  TConfiguracoesNFe& c = nfe_.Configuracoes();
  RetornoDados = Resultado({QStringLiteral("nfeDownloadNFResult")});
  Salvos.clear();
  LerResposta(retDownloadNFe, "retDownloadNFe");
  const TRetDownloadNFe& r = retDownloadNFe;
  cStat = r.cStat;
  xMotivo = r.xMotivo;
  verAplic = r.verAplic;
  dhResp = Momento(r.dhResp);
  Mensagem = xMotivo;
  for (const TRetNFeCollectionItem& doc : r.retNFe) {
    if (doc.cStat != 140) continue;
    if (!chaveValida(doc.chNFe)) continue;  // the key names the file: nothing else may
    const QDateTime data = c.Arquivos().EmissaoPathNFe ? Momento(doc.dhEmi) : QDateTime();
    const QString pasta = c.Arquivos().PastaDownload(QString(), doc.chNFe.mid(6, 14), data);
    const QString nome = doc.chNFe + QStringLiteral("-nfe.xml");
    if (owner_.GravarArquivo(nome, doc.procNFe, pasta)) Salvos << pasta + u'/' + nome;
  }
  return cStat == 139;
}

QString TNFeDownloadNFe::TextoLog() {
  return LinhasStatus(VersaoDados, QString::number(nfe_.Configuracoes().WebServices().AmbienteCodigo()), verAplic,
                      cStat, xMotivo) +
         Linha(QStringLiteral("Recebimento: "), DataHora(dhResp));
}

QString TNFeDownloadNFe::TextoErro(const std::exception&) {
  return QStringLiteral("WebService Download de NF-e:\r\n- Inativo ou Inoperante tente novamente.");
}

// ---- any prepared message ----------------------------------------------------------------------

TNFeEnvioWebService::TNFeEnvioWebService(TOrbeNFe& owner) : TNFeWebService(owner) {
  status_ = stEnvioWebService;
}

void TNFeEnvioWebService::DefinirDadosMsg() {
  TLeitor l;
  l.setGrupo(XMLEnvio);
  versao_ = l.LerAtributo(QStringLiteral("versao"));
  DadosMsg = XMLEnvio;
}

bool TNFeEnvioWebService::TratarResposta() {
  RetornoDados = ConteudoElemento(RetornoSoap, QStringLiteral("Body"));
  // Success is a reply that is a SOAP message with something in its body; anything else (an error
  // page, an empty answer) is reported, not taken as the answer of the service.
  if (RetornoDados.trimmed().isEmpty()) {
    Mensagem = QStringLiteral("Resposta do WebService inválida: sem o elemento soap:Body");
    return false;
  }
  Mensagem.clear();
  return true;
}

QString TNFeEnvioWebService::TextoErro(const std::exception&) {
  return QStringLiteral("WebService: ") + SoapActionEnvio +
         QStringLiteral("\r\n- Inativo ou Inoperante tente novamente.");
}

// ---- the clients together ----------------------------------------------------------------------

TWebServices::TWebServices(TOrbeNFe& owner)
    : StatusServico(owner),
      Recepcao(owner),
      RetRecepcao(owner),
      Recibo(owner),
      Consulta(owner),
      Inutilizacao(owner),
      ConsultaCadastro(owner),
      EnvEvento(owner),
      ConsNFeDest(owner),
      DownloadNFe(owner),
      AdministrarCSCNFCe(owner),
      DistribuicaoDFe(owner),
      EnvioWebService(owner),
      owner_(owner) {}

bool TWebServices::Envia(const QString& lote, bool sincrono) {
  Recepcao.Lote = lote;
  Recepcao.Sincrono = sincrono;
  if (!Recepcao.Processar()) owner_.LevantarErro(Recepcao.Mensagem);
  if (sincrono && Recepcao.RespostaSincrona()) return true;
  RetRecepcao.Recibo = Recepcao.Recibo.trimmed();
  if (!RetRecepcao.Processar()) owner_.LevantarErro(RetRecepcao.Mensagem);
  return true;
}

void TWebServices::Inutiliza(const QString& cnpj, const QString& justificativa, int ano, int modelo, int serie,
                             int inicial, int final) {
  const QString d = SomenteDigitos(cnpj);
  if (!ValidarCNPJ(d)) throw EOrbeNFeException(QStringLiteral("CNPJ: ") + d + QStringLiteral(", inválido."));
  Inutilizacao.CNPJ = d;
  Inutilizacao.Modelo = modelo;
  Inutilizacao.Serie = serie;
  Inutilizacao.Ano = ano;
  Inutilizacao.NumeroInicial = inicial;
  Inutilizacao.NumeroFinal = final;
  Inutilizacao.SetJustificativa(justificativa);
  if (!Inutilizacao.Processar()) owner_.LevantarErro(Inutilizacao.Mensagem);
}

}  // namespace vd::nfe
