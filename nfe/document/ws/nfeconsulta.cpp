/*
 * Asks for the current situation of one note by its access key and brings the loaded copy of that
 * note up to date. DefinirURL derives model and state from NFeChave, so the key must be set first;
 * the environment it picks is reused by DefinirDadosMsg. TratarResposta settles which protocol,
 * date and message stand for the note, checks the digest, wraps the signed XML with the protocol
 * and saves the files. Without a matching loaded note, only the fields of this object change.
 */
#include "nfe/document/ws/nfeconsulta.h"

#include <QFile>

#include "nfe/document/ws/nfewebservicecomum.h"
#include "platform/core/clock.h"

namespace vd::nfe {
using namespace servicos;

TNFeConsulta::TNFeConsulta(TOrbeNFe& owner) : TNFeWebService(owner) {
  status_ = stConsulta;
  Layout = loNfeConsultaProtocolo;
  PrefixoEnvio = QStringLiteral("ped-sit");
  PrefixoResposta = QStringLiteral("sit");
}

QString TNFeConsulta::NomeServico() const {
  // Bahia uses the older service name; TratarResposta likewise passes the result names of both
  // variants.
  return UsaNomesBahia() ? QStringLiteral("NfeConsulta") : QStringLiteral("NfeConsulta2");
}

void TNFeConsulta::DefinirURL() {
  VersaoDados.clear();
  URL.clear();
  TConfiguracoesNFe& c = nfe_.Configuracoes();
  const QString mod = ExtrairModeloChave(NFeChave);
  // Any model other than 65 in the key is treated as an NF-e.
  const TdfeModeloDF modelo = mod == QLatin1String("65") ? moNFCe : moNFe;
  cUF = ExtrairUFChave(NFeChave);
  // This local hides the member versao, which TratarResposta and TextoLog use.
  double versao = VersaoDFToDbl(c.Geral().VersaoDF);
  tpAmb = c.WebServices().Ambiente();
  // The first loaded note overrides the configured environment and version, while model and state
  // still come from the key.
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
  // Keeps the raw reply, from which the event XML is cut further down.
  const QString r = RetornoDados;
  TRetConsSitNFe ret;
  LerResposta(ret, "retConsSitNFe");
  LerCabecalho(*this, ret);
  // The key names files and picks the document: an empty one in the reply keeps the one asked.
  if (!ret.chNfe.isEmpty()) NFeChave = ret.chNfe;
  Mensagem = xMotivo;
  // Reset so that a reply without a protocol does not show the one from an earlier query.
  Protocolo.clear();
  DhRecbto = QDateTime();
  bool decidido = false;

  retCancNFe = TRetCancNFe();
  // A status of zero means the reply had no cancellation group, and retCancNFe then stays blank.
  if (ret.retCancNFe.cStat >= 1) {
    retCancNFe = ret.retCancNFe;
    Protocolo = retCancNFe.nProt;
    DhRecbto = Momento(retCancNFe.dhRecbto);
    decidido = true;
  }
  protNFe = ret.protNFe;
  protNFe.XML_prot = ret.XMLprotNFe;

  procEventoNFe = ret.procEventoNFe;
  // A cancellation event replaces what the cancellation group gave, and with several of them the
  // last one wins. Other event types do not touch the result.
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
  // The authorisation protocol is used only when no cancellation was found, so a cancelled note
  // reports the cancellation's protocol and date.
  if (!decidido && !protNFe.nProt.isEmpty()) {
    Protocolo = protNFe.nProt;
    DhRecbto = Momento(protNFe.dhRecbto);
    Mensagem = protNFe.xMotivo;
  }
  // Covers authorised (100, 150), cancelled (101, 151, 155) and denied (110): the query succeeded
  // if the note's situation is known, even a bad one.
  const bool ok = cStat == 100 || cStat == 101 || cStat == 110 || cStat == 150 || cStat == 151 || cStat == 155;

  TNotasFiscais& nfs = nfe_.NotasFiscais();
  for (int i = 0; i < nfs.Count(); ++i) {
    NotaFiscal& nota = nfs[i];
    if (nota.NumID() != SomenteDigitos(NFeChave)) continue;
    const bool cancelada = cStat == 101 || cStat == 151 || cStat == 155;
    // Status 100 with a protocol updates the note; status 101 does so only if
    // AtualizarXMLCancelado is on; without the protocol XML nothing is updated.
    const bool atualiza = !protNFe.XML_prot.isEmpty() && (!cancelada || c.Geral().AtualizarXMLCancelado);
    // Compared only when both digests are present. A mismatch throws before the loaded note is
    // changed or any file is written here.
    if (c.Geral().ValidarDigest && !protNFe.digVal.isEmpty() && !nota.NFe.signature.DigestValue.isEmpty() &&
        protNFe.digVal.compare(nota.NFe.signature.DigestValue, Qt::CaseInsensitive) != 0)
      throw EOrbeNFeException(QStringLiteral("DigestValue do documento ") + nota.NumID() +
                              QStringLiteral(" não confere."));
    nota.NFe.procNFe.cStat = cStat;
    TProcNFe proc;
    // The signed text must be taken before GerarXML below builds the note's XML again.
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
      p.dhRecbtoFuso = protNFe.dhRecbtoFuso;
      p.nProt = Protocolo;
      p.digVal = protNFe.digVal;
      p.xMotivo = xMotivo;
      nota.GerarXML();
      // The signed NFe is kept as it is and wrapped with the protocol, so its signature still holds.
      if (temProc) nota.SetXMLDocumento(proc.Gerador.ArquivoFormatoXML);
    }
    if (c.Arquivos().Salvar && (!c.Arquivos().SalvarApenasNFeProcessadas || nota.Processada())) {
      XML_NFeDFe.clear();
      // The combined file needs both an event in the reply and a wrapped note. The events are
      // copied as received, from the first one up to the closing element of the reply, or to its
      // end if that is not there.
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
      // The folder follows the issue date or the current time, depending on EmissaoPathNFe.
      const QString pasta = a.PastaNFe(a.EmissaoPathNFe ? nota.NFe.Ide.dEmi.toDateTime() : vd::clock().now(),
                                       nota.NFe.Emit.CNPJCPF, nota.NFe.Ide.modelo);
      if (!XML_NFeDFe.isEmpty() && c.Geral().Salvar && chaveValida(NFeChave))
        owner_.GravarArquivo(NFeChave + QStringLiteral("-NFeDFe.xml"), XML_NFeDFe, pasta);
      // A file the note already came from or was saved to is rewritten with the updated document.
      if (!nota.NomeArquivo.isEmpty() && QFile::exists(nota.NomeArquivo))
        owner_.GravarArquivo(nota.NomeArquivo, nota.XMLDocumento());
      nota.GravarXML();
    }
    // At most one loaded note is handled, the first whose number matches the key.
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

}  // namespace vd::nfe
