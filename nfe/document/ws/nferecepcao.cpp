/*
 * Submits the loaded documents as one batch and collects the protocols that answer it.
 * TNFeRecepcao joins the signed documents into one message, and its reply brings either a
 * protocol, written to the document at once, or a receipt number. TNFeRetRecepcao queries such a
 * receipt repeatedly while the batch is being processed, then matches each protocol to its
 * document by access key. TNFeRecibo reuses that query for a single call that leaves the documents
 * alone. In these clients DefinirURL must run before the service name, message and reply are
 * handled, since it sets the Layout and environment they read.
 */
#include "nfe/document/ws/nferecepcao.h"

#include "nfe/document/ws/nfewebservicecomum.h"
#include "platform/core/clock.h"

namespace vd::nfe {
using namespace servicos;

TNFeRecepcao::TNFeRecepcao(TOrbeNFe& owner) : TNFeWebService(owner) {
  status_ = stRecepcao;
  Layout = loNfeRecepcao;
  PrefixoEnvio = QStringLiteral("env-lot");
  PrefixoResposta = QStringLiteral("rec");
}

void TNFeRecepcao::DefinirURL() {
  DefinirURLLote(loNfeAutorizacao, loNfeRecepcao, tpAmb);
}

QString TNFeRecepcao::NomeServico() const {
  return Layout == loNfeAutorizacao ? QStringLiteral("NfeAutorizacao") : QStringLiteral("NfeRecepcao2");
}

// Clears what an earlier synchronous reply may have changed, so that the same object can send
// again, and then builds the batch.
void TNFeRecepcao::DefinirDadosMsg() {
  TConfiguracoesNFe& c = nfe_.Configuracoes();
  respostaSincrona_ = false;
  PrefixoResposta = QStringLiteral("rec");
  QString ind;
  // The indSinc element is written only for these layouts; in other cases ind stays empty and the
  // element is absent from the message.
  if (Layout == loNfeAutorizacao || c.Geral().ModeloDF() == moNFCe || c.Geral().VersaoDF == ve310)
    ind = el(QStringLiteral("indSinc"), Sincrono ? QStringLiteral("1") : QStringLiteral("0"));
  QString docs;
  TNotasFiscais& nfs = nfe_.NotasFiscais();
  // Only the part from the NFe start tag to its end tag is taken from each signed text, so a
  // declaration or anything else around it does not end up inside the batch.
  for (int i = 0; i < nfs.Count(); ++i)
    docs += QStringLiteral("<NFe") +
            ExtrairEntre(nfs[i].XMLAssinado(), QStringLiteral("<NFe"), QStringLiteral("</NFe>")) +
            QStringLiteral("</NFe>");
  DadosMsg = QStringLiteral("<enviNFe xmlns=\"%1\" versao=\"%2\">").arg(ns(), VersaoDados) +
             el(QStringLiteral("idLote"), Lote) + ind + docs + QStringLiteral("</enviNFe>");
  // 512000 is 500 times 1024. A message of 614400 characters would be reported as 600 Kbytes.
  if (DadosMsg.size() > 512000)
    LevantarErro(QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: ") +
                 QString::number(DadosMsg.size() / 1024) + QStringLiteral(" Kbytes"));
  // A receipt left from the previous batch must not be taken for the receipt of this one.
  Recibo.clear();
}

// Returns true for a batch received with a receipt (103) or for a synchronous batch whose protocol
// was processed; RespostaSincrona() tells the two apart afterwards.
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
  // The holder used below reads a retConsSitNFe, so the root element is renamed in RetornoDados,
  // the text LerResposta reads from.
  if (RetornoDados.contains(QLatin1String("retEnviNFe"), Qt::CaseInsensitive))
    RetornoDados.replace(QStringLiteral("retEnviNFe"), QStringLiteral("retConsSitNFe"), Qt::CaseInsensitive);
  else
    RetornoDados.replace(QStringLiteral("retConsReciNFe"), QStringLiteral("retConsSitNFe"), Qt::CaseInsensitive);
  TRetConsSitNFe r;
  // The received text is put back on failure too, so the renamed one never outlives this method.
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
  prot.dhRecbtoFuso = r.protNFe.dhRecbtoFuso;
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
  // The status of the protocol takes precedence over that of the batch: batch 104 with protocol
  // 100 publishes 100, while a protocol without a status leaves the 104 visible.
  cStat = prot.cStat > 0 ? prot.cStat : r.cStat;
  xMotivo = !prot.xMotivo.isEmpty() ? prot.xMotivo : r.xMotivo;
  Mensagem = xMotivo;
  // The reply file is named after the receipt if the reply brought one, otherwise as the result of
  // a batch.
  PrefixoResposta = Recibo.trimmed().isEmpty() ? QStringLiteral("pro-lot") : QStringLiteral("pro-rec");
  // The batch status is read from r, because the cStat field may already hold the status of the
  // protocol.
  const bool ok = r.cStat == 104 && TOrbeNFe::CstatProcessado(prot.cStat);
  if (ok) {
    TNotasFiscais& nfs = nfe_.NotasFiscais();
    for (int i = 0; i < nfs.Count(); ++i) {
      // The protocol is for one document, so the search stops at the first with the same key. If
      // none matches, nothing is written but the result is still true.
      if (nfs[i].NumID() == SomenteDigitos(prot.chNFe)) {
        TProtNFeCollectionItem p = prot;
        // The document gets the environment and application version from the reply header, not
        // those inside the protocol.
        p.tpAmb = tpAmb;
        p.verAplic = verAplic;
        EscreverProtocolo(nfs[i], p, true);
        break;
      }
    }
  }
  return ok;
}

// The receipt names the files only after a synchronous reply that carried one; otherwise the batch
// number does. A value that fails its check falls back to the name from the base class.
QString TNFeRecepcao::PrefixoArquivo() {
  const QString recibo = Recibo.trimmed();
  if (respostaSincrona_ && !recibo.isEmpty()) return reciboValido(recibo) ? recibo : TDFeWebService::PrefixoArquivo();
  const QString lote = Lote.trimmed();
  return NomeArquivoSeguro(lote) ? lote : TDFeWebService::PrefixoArquivo();
}

QString TNFeRecepcao::TextoLog() {
  const QString amb = textoAmbiente(tpAmb);
  // The synchronous log shows the status of the protocol itself, without the fallback to the batch
  // status that cStat has.
  if (respostaSincrona_)
    return LinhasStatus(versao, amb, verAplic, cStatProtocolo, xMotivo) +
           Linha(QStringLiteral("UF: "), CodigoUFParaSigla(cUF)) +
           Linha(QStringLiteral("dhRecbto: "), DataHora(dhRecbto)) + Linha(QStringLiteral("chNFe: "), chNFe);
  return LinhasStatus(versao, amb, verAplic, cStat, xMotivo) + Linha(QStringLiteral("UF: "), CodigoUFParaSigla(cUF)) +
         Linha(QStringLiteral("Recibo: "), Recibo) + Linha(QStringLiteral("Recebimento: "), DataHora(dhRecbto)) +
         Linha(QStringLiteral("Tempo Médio: "), QString::number(TMed));
}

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

// tpAmb was set by DefinirURL, so the query goes out with the same environment as the address.
void TNFeRetRecepcao::DefinirDadosMsg() {
  TConsReciNFe m;
  m.tpAmb = tpAmb;
  m.nRec = Recibo.trimmed();
  DadosMsg = mensagemGerada(m, VersaoDados);
}

// True means that the batch is still being processed (105), not that the query succeeded.
// Processar uses it as the condition to ask again.
bool TNFeRetRecepcao::TratarResposta() {
  RetornoDados =
      Layout == loNfeRetAutorizacao
          ? Resultado({QStringLiteral("nfeRetAutorizacaoResult"), QStringLiteral("nfeRetAutorizacaoLoteResult")})
          : Resultado({QStringLiteral("nfeRetRecepcao2Result")});
  LerResposta(RetConsReciNFe, "retConsReciNFe");
  const TRetConsReciNFe& r = RetConsReciNFe;
  LerCabecalho(*this, r);
  // A zero code means no message, so it is published as empty text and not as "0".
  cMsg = r.cMsg == 0 ? QString() : QString::number(r.cMsg);
  xMsg = r.xMsg;
  Mensagem = xMotivo;
  return cStat == 105;
}

// Waits, asks once, and asks again while the reply is 105. With Tentativas() at 5 there are at
// most 6 calls, the first one not counting as a retry. Only a final 104 goes on to the protocols.
bool TNFeRetRecepcao::Processar() {
  nfe_.SetStatus(stRetRecepcao);
  // The destructor sets the idle status on every way out, exceptions included. EncerrarServico
  // does nothing in this class, so the status does not flicker to idle between the calls.
  struct Parar {
    TOrbeNFe& n;
    ~Parar() { n.SetStatus(stParado); }
  } parar{nfe_};
  TWebServicesConf& ws = nfe_.Configuracoes().WebServices();
  Chamadas = 0;
  if (ws.AguardarConsultaRet > 0) vd::sleeper().sleepMs(int(ws.AguardarConsultaRet));
  // The pause is at least one second: a setting of 0 or 200 gives 1000 ms, and 3000 stays 3000.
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

// Writes each protocol into the document with the same key, then judges the whole set of loaded
// documents. The result is true when at least one is confirmed, even if others are listed in
// Mensagem as not confirmed.
bool TNFeRetRecepcao::ProcessarProtocolos() {
  const TProtNFeCollection& protocolos = RetConsReciNFe.ProtNFe;
  if (protocolos.Count() > 0) Mensagem = xMotivo = protocolos[0].xMotivo;
  TNotasFiscais& nfs = nfe_.NotasFiscais();
  for (const TProtNFeCollectionItem& p : protocolos) {
    for (int i = 0; i < nfs.Count(); ++i) {
      if (nfs[i].NumID() != SomenteDigitos(p.chNFe)) continue;
      // Only these four statuses build the joined document; with others the protocol data is still
      // written to the note.
      const bool constroi = p.cStat == 100 || p.cStat == 110 || p.cStat == 150 || p.cStat == 301;
      EscreverProtocolo(nfs[i], p, constroi);
      break;
    }
  }
  bool algumaConfirmada = false;
  QString naoConfirmadas;
  // This runs over the loaded documents and not the protocols, so a document that got no protocol
  // is judged as well. A line looks like "12->reason".
  for (int i = 0; i < nfs.Count(); ++i) {
    if (nfs[i].Confirmada())
      algumaConfirmada = true;
    else
      naoConfirmadas += QString::number(nfs[i].NFe.Ide.nNF) + QStringLiteral("->") + nfs[i].NFe.procNFe.xMotivo +
                        QStringLiteral("\r\n");
  }
  if (!naoConfirmadas.isEmpty()) Mensagem = QStringLiteral("Nota(s) não confirmadas:\r\n") + naoConfirmadas;
  // From here cStat holds the status of the first protocol, for example 100 in place of the
  // batch's 104, so the check for 104 in Processar has to come earlier.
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

// The base method is called for the fields it fills and its result is dropped: for a single query,
// success is a finished batch (104), not one still in progress.
bool TNFeRecibo::TratarResposta() {
  TNFeRetRecepcao::TratarResposta();
  return cStat == 104;
}

QString TNFeRecibo::TextoLog() {
  return LinhasRecibo();
}

}  // namespace vd::nfe
