/*
 * Signs and sends the batch of events held by the component, then joins each event with its answer
 * into a proof document. DefinirURL takes address, environment and layout from the first event,
 * and DefinirDadosMsg copies the events into a fresh batch, signs them one by one and keeps the
 * signed texts in enviados_. TratarResposta needs those texts, in the same order, to build the
 * proofs, so the component's batch must not be reordered or changed between sending and reading
 * the reply.
 */
#include "nfe/document/ws/nfeenvevento.h"

#include "nfe/document/ws/nfewebservicecomum.h"
#include "platform/core/clock.h"

namespace vd::nfe {
using namespace servicos;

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
  // Without events there is nothing to derive an address from; URL is left empty and the first
  // element is never touched.
  if (evs.Count() == 0) {
    URL.clear();
    return;
  }
  // The first event speaks for the whole batch, so events for different states or environments
  // should not be mixed.
  const TInfEvento& primeiro = evs[0].InfEvento;
  CNPJ = primeiro.CNPJ;
  tpAmb = primeiro.tpAmb;
  const QString mod = ExtrairModeloChave(primeiro.chNFe);
  const QString prefixo = mod == QLatin1String("65") ? QStringLiteral("NFCe") : QStringLiteral("NFe");
  QString lugar = CodigoUFParaSigla(ExtrairUFChave(primeiro.chNFe));
  // EPEC for an NFC-e with São Paulo (35) configured has its own layout and stays with the state.
  // Otherwise every type placed after teCancelamento in the enumeration goes to the national
  // service, so the order of that enumeration matters here.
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
  // Works on a copy that receives only the details its event type uses; values left over in other
  // detail fields do not reach the message.
  TEventoNFe lote;
  lote.idLote = idLote;
  lote.Versao = VersaoDados;
  for (const TInfEventoCollectionItem& item : eventos.Evento) {
    TInfEvento& e = lote.Evento.Add().InfEvento;
    const TInfEvento& o = item.InfEvento;
    // Every event gets the environment chosen in DefinirURL, not its own.
    e.tpAmb = tpAmb;
    e.CNPJ = o.CNPJ;
    e.cOrgao = o.cOrgao;
    e.chNFe = o.chNFe;
    // An event without a date is stamped with the current time, in the copy only.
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
      // The remaining types are sent with just the common fields above.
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
  // Everything before the first event is the opening of the batch. It is set aside here and put
  // back in front of the signed events.
  const qsizetype inicio = texto.indexOf(QLatin1String("<evento "));
  QString cabeca = inicio < 0 ? texto : texto.left(inicio);
  QString declaracao;
  if (cabeca.startsWith(QLatin1String("<?xml"))) {
    declaracao = cabeca.left(cabeca.indexOf(QLatin1String("?>")) + 2);
    cabeca = cabeca.mid(declaracao.size());
  }
  QString corpo;
  enviados_.clear();
  // Each event carries its own signature, so each is signed separately. AssinarDadosMsg leaves its
  // result in DadosMsg, which serves as a work area until the full message is put together below.
  for (const QString& ev : grupos(texto, QStringLiteral("evento"))) {
    AssinarDadosMsg(ev, QStringLiteral("evento"), QStringLiteral("infEvento"),
                    QStringLiteral("Falha ao assinar o Envio de Evento "));
    QString assinado = DadosMsg;
    // Signing may put an XML declaration in front, and a declaration is not allowed in the middle
    // of a document.
    assinado.remove(QStringLiteral("<?xml version=\"1.0\"?>"));
    if (assinado.startsWith(QLatin1String("<?xml"))) assinado = assinado.mid(assinado.indexOf(QLatin1String("?>")) + 2);
    // Position n here must stay the position of event n in the batch, because TratarResposta looks
    // it up by that index.
    enviados_ << assinado;
    corpo += assinado;
  }
  // The message travels inside the SOAP body: no declaration of its own.
  DadosMsg = cabeca + corpo + QStringLiteral("</envEvento>");
  // The generated Ids go back to the component's events, as TratarResposta names the proof files
  // by them.
  for (int i = 0; i < eventos.Evento.Count() && i < lote.Evento.Count(); ++i)
    eventos.Evento[i].InfEvento.Id = lote.Evento[i].InfEvento.Id;
  // A body the schema refuses is still sent: the authority's answer says what is wrong with it.
  QString msg;
  const QString schema = nfe_.ObterSchemaLayout(Layout, VersaoDados.toDouble());
  // A refusal only leaves its text in Mensagem, which TratarResposta later replaces with the
  // authority's reason.
  if (!owner_.SSL().Validar(DadosMsg, schema, msg)) Mensagem = msg;
}

QString TNFeEnvEvento::pastaEventos() {
  // An empty batch has no first event to ask, so the cancellation folder is used.
  const TdfeTpEvento tipo =
      nfe_.EventoNFe.Evento.Count() == 0 ? teCancelamento : nfe_.EventoNFe.Evento[0].InfEvento.tpEvento;
  return nfe_.Configuracoes().Arquivos().PastaEvento(tipo, CNPJ, QDateTime());
}

void TNFeEnvEvento::GravarRequisicao() {
  // The base class saves first; this adds a copy in the events folder named by the batch, such as
  // 7-ped-eve.xml for idLote 7.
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
  // 128 is a processed batch; 135, 136 and 155 are registered events. With any other status the
  // events keep the answers they had.
  const bool ok = cStat == 128 || cStat == 135 || cStat == 136 || cStat == 155;
  if (!ok) return false;
  TRetInfEventoCollection& respostas = EventoRetorno.retEvento;
  // The answers' infEvento groups as received, before each becomes the proof of its event.
  QStringList gruposResposta;
  // Copied now because the loop below overwrites the XML of each answer it matches.
  for (const TRetInfEventoCollectionItem& r : respostas) gruposResposta << r.RetInfEvento.XML;
  const QString versaoProc = nfe_.LerVersaoLayout(loRecepcaoEventoUF);
  for (int n = 0; n < lote.Evento.Count(); ++n) {
    TInfEventoCollectionItem& item = lote.Evento[n];
    const TInfEvento& e = item.InfEvento;
    // The answer of an event is the one for its key, type and sequence, wherever it stands; an
    // answer that leaves out the type or the sequence matches any.
    int m = -1;
    // Stops at the first match. If the answers for sequences 1 and 2 arrive in reverse, event 1
    // still gets the second answer.
    for (int k = 0; k < respostas.Count() && m < 0; ++k) {
      const TRetInfEvento& ri = respostas[k].RetInfEvento;
      TLeitor l;
      l.setGrupo(gruposResposta[k]);
      // The parsed type is an enumeration and cannot show that the element was absent, so the raw
      // text is checked.
      const bool semTipo = l.LerTexto(QStringLiteral("tpEvento")).isEmpty();
      if (ri.chNFe == SomenteDigitos(e.chNFe) && (semTipo || ri.tpEvento == e.tpEvento) &&
          (ri.nSeqEvento == 0 || ri.nSeqEvento == e.nSeqEvento))
        m = k;
    }
    // An unanswered event gets no proof and no file, and the batch goes on.
    if (m < 0) continue;
    const QString enviado = enviados_.value(n);
    // The signed parts are cut from the text that was sent, not generated again: any change in
    // infEvento or SignedInfo would break the signature.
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
    // Copied after the proof is stored, so the event's answer carries the full proof and not just
    // the answer's own XML.
    item.RetInfEvento = respostas[m].RetInfEvento;
    // The Id without its letters: event type, key and sequence.
    const QString id = SomenteDigitos(e.Id);
    if (c.Arquivos().Salvar && NomeArquivoSeguro(id))
      owner_.GravarArquivo(id + QStringLiteral("-procEventoNFe.xml"), proof,
                           c.Arquivos().PastaEvento(lote.Evento[0].InfEvento.tpEvento, e.CNPJ, QDateTime()));
  }
  // True means the batch was accepted; the outcome of each event is in its own RetInfEvento.
  return true;
}

QString TNFeEnvEvento::TextoLog() {
  QString t = LinhasStatus(EventoRetorno.versao, textoAmbiente(tpAmb), verAplic, cStat, xMotivo);
  // A refused batch may bring no answers, and then the log has no receipt date.
  if (EventoRetorno.retEvento.Count() > 0)
    t += Linha(QStringLiteral("Recebimento: "), DataHora(Momento(EventoRetorno.retEvento[0].RetInfEvento.dhRegEvento)));
  return t;
}

}  // namespace vd::nfe
