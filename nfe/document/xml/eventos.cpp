/*
 * Writes NF-e event batches as envEvento XML and reads the replies back into objects. On the way
 * out, TEventoNFe::GerarXML takes each TInfEvento, asks it for its authority code, type and
 * description, builds its Id and sends the fields through the shared Gerador; bad field content
 * becomes an alert, while an event that can't be identified throws. On the way in,
 * TRetEventoNFe::LerXML extracts nested groups with Leitor into a temporary object and copies it
 * over the holder only on success. The text must be in Leitor before LerXML is called.
 */
#include "nfe/document/xml/eventos.h"

#include "nfe/document/xml/auxiliar.h"
#include "nfe/document/xml/nfens.h"

namespace vd::nfe {

// Plain ASCII on purpose of the conversion: SetxCondUso decodes it with fromLatin1, which would
// turn an accented letter stored as two UTF-8 bytes into two wrong characters.
const char* const kCondicaoUsoCCe =
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de 1970 "
    "e pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o erro nao "
    "esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: base de calculo, "
    "aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao de dados "
    "cadastrais que implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.";

// The standard text comes in only through this setter. A newly built TDetEvento holds an empty
// xCondUso until it is called, so a correction letter needs the call, even with an empty argument,
// before GerarXML.
void TDetEvento::SetxCondUso(const QString& v) {
  xCondUso_ = v.isEmpty() ? QString::fromLatin1(kCondicaoUsoCCe) : v;
}

// An explicit cOrgao wins; zero means not set, and the code is then taken from the first two
// characters of the access key, which hold the issuing state's code. A key starting with 35 gives
// 35. The key is used as stored, so an empty one, or one with letters in front of the digits,
// throws.
int TInfEvento::GetcOrgao() const {
  if (cOrgao != 0) return cOrgao;
  bool ok = false;
  int c = chNFe.left(2).toInt(&ok);
  if (!ok || c == 0) throw EventoException(QStringLiteral("Campo cOrgao não informado"));
  return c;
}

// The code returned here goes into both tpEvento and the event's Id, so a type without a code has
// to stop the batch instead of giving an empty text.
QString TInfEvento::GetTipoEvento() const {
  QString c = TpEventoToStr(tpEvento);
  if (c.isEmpty()) throw EventoException(QStringLiteral("Tipo do Evento não Implementado!"));
  return c;
}

namespace {
// Indexed by the numeric value of TdfeTpEvento, so the order must follow that enumeration and
// repeated texts must keep their places. A new event type needs an entry at the same position here
// and in kImpressos, in step with kNumTiposEvento, or the lookups return the wrong text or read
// past the end. These texts go into descEvento and are decoded as Latin-1, so they must stay
// ASCII.
const char* const kDescricoes[] = {"Carta de Correcao",
                                   "Cancelamento",
                                   "Confirmacao da Operacao",
                                   "Ciencia da Operacao",
                                   "Desconhecimento da Operacao",
                                   "Operacao nao Realizada",
                                   "Encerramento",
                                   "EPEC",
                                   "Inclusao Condutor",
                                   "Registro Multimodal",
                                   "Registro de Passagem",
                                   "Registro de Passagem BRId",
                                   "EPEC",
                                   "CT-e Autorizado para NF-e",
                                   "Registro de Passagem para NF-e Cancelado",
                                   "Registro de Passagem para NF-e RFID",
                                   "CT-e Cancelado",
                                   "MDF-e Cancelado",
                                   "Vistoria SUFRAMA",
                                   "Pedido de Prorrogacao",
                                   "Pedido de Prorrogacao",
                                   "Cancelamento de Pedido de Prorrogacao",
                                   "Cancelamento de Pedido de Prorrogacao",
                                   "Evento Fisco",
                                   "Evento Fisco",
                                   "Evento Fisco",
                                   "Evento Fisco",
                                   "Registro de Passagem NF-e",
                                   "Confirmacao de Internalizacao da Mercadoria na SUFRAMA"};
// Display texts under the same index rule as kDescricoes. These carry accents and are decoded with
// fromUtf8, so the two tables can't swap their decoding calls.
const char* const kImpressos[] = {"CARTA DE CORREÇÃO ELETRÔNICA",
                                  "CANCELAMENTO DE NF-e",
                                  "CONFIRMAÇÃO DA OPERAÇÃO",
                                  "CIÊNCIA DA OPERAÇÃO",
                                  "DESCONHECIMENTO DA OPERAÇÃO",
                                  "OPERAÇÃO NÃO REALIZADA",
                                  "ENCERRAMENTO",
                                  "EPEC",
                                  "INCLUSAO CONDUTOR",
                                  "REGISTRO MULTIMODAL",
                                  "REGISTRO DE PASSAGEM",
                                  "REGISTRO DE PASSAGEM BRId",
                                  "EPEC",
                                  "CT-e Autorizado para NF-e",
                                  "Registro de Passagem para NF-e Cancelado",
                                  "Registro de Passagem para NF-e RFID",
                                  "CT-e Cancelado",
                                  "MDF-e Cancelado",
                                  "Vistoria SUFRAMA",
                                  "Pedido de Prorrogacao",
                                  "Pedido de Prorrogacao",
                                  "Cancelamento de Pedido de Prorrogacao",
                                  "Cancelamento de Pedido de Prorrogacao",
                                  "Evento Fisco",
                                  "Evento Fisco",
                                  "Evento Fisco",
                                  "Evento Fisco",
                                  "REGISTRO DE PASSAGEM NF-e",
                                  "Confirmacao de Internalizacao da Mercadoria na SUFRAMA"};
}  // namespace

// Throws on a type outside the table, because the result is written into the request; the display
// variant below answers with a placeholder text instead.
QString TInfEvento::GetDescEvento() const {
  int i = static_cast<int>(tpEvento);
  if (i < 0 || i >= kNumTiposEvento) throw EventoException(QStringLiteral("Descrição do Evento não Implementado!"));
  return QString::fromLatin1(kDescricoes[i]);
}

// Static and non-throwing, so a screen or report can show a type without having an event object or
// handling an exception.
QString TInfEvento::DescricaoTipoEvento(TdfeTpEvento tipo) {
  int i = static_cast<int>(tipo);
  if (i < 0 || i >= kNumTiposEvento) return QStringLiteral("Não Definido");
  return QString::fromUtf8(kImpressos[i]);
}

// Fills Gerador.ArquivoFormatoXML in document order, since the writer only appends: each group
// opened must be closed by its slash form at the matching point. Alerts don't stop the writing, so
// a false result still leaves the full XML in place, with the reasons in ListaDeAlertas. An
// exception, by contrast, empties the text and passes on to the caller.
bool TEventoNFe::GerarXML() {
  TGerador& g = Gerador;
  g.ArquivoFormatoXML.clear();
  const QString ns = QString::fromLatin1(kNamespaceNFe);
  const QString CPF = QStringLiteral("CPF"), CNPJ = QStringLiteral("CNPJ");
  // Prepared once because it is joined by hand into the attributes of envEvento, evento and
  // detEvento; verEvento doesn't use it and comes from GetVersaoEvento.
  const QString versao = PrepararTextoXML(false, Versao, false, false);
  const QString invalido = QStringLiteral("Conteúdo inválido");
  try {
    g.GerarGrupo(QStringLiteral("envEvento xmlns=\"") + ns + QStringLiteral("\" versao=\"") + versao + u'"');
    g.GerarCampo(tdcInteiro, QStringLiteral("HP03"), QStringLiteral("idLote"), 1, 15, 1, idLote,
                 QStringLiteral("Numero do Lote"));
    for (auto& item : Evento) {
      TInfEvento& ev = item.InfEvento;
      const QString digitosChave = SomenteDigitos(ev.chNFe);
      const QString tipo = ev.GetTipoEvento();
      // The Id is "ID", the 6-digit type, the 44-digit key and the sequence number, so 2 + 6 + 44
      // + 2 = 54 characters. Sequence 1 becomes 01, and 120 asks for three places, giving 55. It
      // is stored in the caller's event, and stays there even if a later event in the batch
      // throws.
      ev.Id = QStringLiteral("ID") + tipo + digitosChave +
              IntToStrZero(ev.nSeqEvento, qMax(2, int(QString::number(ev.nSeqEvento).size())));
      // Both lookups can throw, so they run before this event's group is opened; envEvento is open
      // by then, which is why the handler at the end is still needed.
      const int cOrgao = ev.GetcOrgao();
      const QString desc = ev.GetDescEvento();
      g.GerarGrupo(QStringLiteral("evento xmlns=\"") + ns + QStringLiteral("\" versao=\"") + versao + u'"');
      g.GerarGrupo(QStringLiteral("infEvento Id=\"") + ev.Id + u'"');
      // With a 6-character type and at least two sequence digits, a shorter Id means that the key
      // had fewer than 44 digits.
      if (ev.Id.size() < 54)
        g.AdicionarAlerta(QStringLiteral("HP07"), QStringLiteral("ID"), QString(),
                          QStringLiteral("ID de Evento inválido"));
      g.GerarCampo(tdcInteiro, QStringLiteral("HP08"), QStringLiteral("cOrgao"), 1, 2, 1, cOrgao);
      g.GerarCampo(tdcTexto, QStringLiteral("HP09"), QStringLiteral("tpAmb"), 1, 1, 1, TpAmbToStr(ev.tpAmb),
                   QStringLiteral("Identificação do Ambiente"));
      // Punctuation is removed before the length picks the element: 12.345.678/0001-95 counts as
      // 14 digits and goes out as CNPJ, 11 digits go out as CPF, and any other length writes
      // neither element.
      const QString autor = SomenteDigitos(ev.CNPJ);
      if (autor.size() == 14) {
        g.GerarCampo(tdcTexto, QStringLiteral("HP10"), CNPJ, 14, 14, 1, autor, QStringLiteral("CNPJ(MF)"));
        if (!ValidarCNPJ(autor)) g.AdicionarAlerta(QStringLiteral("HP10"), CNPJ, QStringLiteral("CNPJ(MF)"), invalido);
      } else if (autor.size() == 11) {
        g.GerarCampo(tdcTexto, QStringLiteral("HP11"), CPF, 11, 11, 1, autor, CPF);
        if (!ValidarCPF(autor)) g.AdicionarAlerta(QStringLiteral("HP11"), CPF, CPF, invalido);
      }
      // Written and checked as stored, unlike the Id, which uses only the key's digits. A key with
      // separators can therefore give a full-length Id and still raise an alert here.
      g.GerarCampo(tdcTexto, QStringLiteral("HP12"), QStringLiteral("chNFe"), 44, 44, 1, ev.chNFe,
                   QStringLiteral("Chave da NFe"));
      if (!ValidarChaveAcesso(ev.chNFe))
        g.AdicionarAlerta(QStringLiteral("HP12"), QStringLiteral("chNFe"), QString(),
                          QStringLiteral("Chave de NFe inválida"));
      g.GerarCampo(tdcTexto, QStringLiteral("HP13"), QStringLiteral("dhEvento"), 1, 50, 1,
                   DateTimeTodhUTC(ev.dhEvento));
      g.GerarCampo(tdcInteiro, QStringLiteral("HP14"), QStringLiteral("tpEvento"), 6, 6, 1, tipo);
      g.GerarCampo(tdcInteiro, QStringLiteral("HP15"), QStringLiteral("nSeqEvento"), 1, 2, 1, ev.nSeqEvento);
      g.GerarCampo(tdcTexto, QStringLiteral("HP16"), QStringLiteral("verEvento"), 1, 4, 1, ev.GetVersaoEvento());
      g.GerarGrupo(QStringLiteral("detEvento versao=\"") + versao + u'"');
      g.GerarCampo(tdcTexto, QStringLiteral("HP19"), QStringLiteral("descEvento"), 5, 60, 1, desc);
      const TDetEvento& d = ev.detEvento;
      // Only types with content beyond descEvento have a case. The others, such as a recipient's
      // confirmation, take the default and finish with the description alone; a new type with its
      // own fields needs a case here.
      switch (ev.tpEvento) {
        case teCCe:
          g.GerarCampo(tdcTexto, QStringLiteral("HP20"), QStringLiteral("xCorrecao"), 15, 1000, 1, d.xCorrecao);
          g.GerarCampo(tdcTexto, QStringLiteral("HP20a"), QStringLiteral("xCondUso"), 1, 5000, 1, d.xCondUso());
          break;
        case teCancelamento:
          g.GerarCampo(tdcTexto, QStringLiteral("HP20"), QStringLiteral("nProt"), 15, 15, 1, d.nProt);
          g.GerarCampo(tdcTexto, QStringLiteral("HP21"), QStringLiteral("xJust"), 15, 255, 1, d.xJust);
          break;
        case teManifDestOperNaoRealizada:
          g.GerarCampo(tdcTexto, QStringLiteral("HP21"), QStringLiteral("xJust"), 15, 255, 1, d.xJust);
          break;
        case teEPECNFe: {
          g.GerarCampo(tdcInteiro, QStringLiteral("P20"), QStringLiteral("cOrgaoAutor"), 1, 2, 1, d.cOrgaoAutor);
          g.GerarCampo(tdcTexto, QStringLiteral("P21"), QStringLiteral("tpAutor"), 1, 1, 1, TpAutorToStr(d.tpAutor));
          g.GerarCampo(tdcTexto, QStringLiteral("P22"), QStringLiteral("verAplic"), 1, 20, 1, d.verAplic);
          g.GerarCampo(tdcTexto, QStringLiteral("P23"), QStringLiteral("dhEmi"), 1, 50, 1, DateTimeTodhUTC(d.dhEmi));
          g.GerarCampo(tdcTexto, QStringLiteral("P24"), QStringLiteral("tpNF"), 1, 1, 1, TpNFToStr(d.tpNF));
          g.GerarCampo(tdcTexto, QStringLiteral("P25"), QStringLiteral("IE"), 2, 14, 1, d.IE);
          // In the access key, state (2), year and month (4) and CNPJ (14) fill the first 20
          // digits, so the model is at offset 20. Model 55 takes the full recipient layout, and
          // any other value takes the shorter one below.
          const bool m55 = digitosChave.mid(20, 2) == QLatin1String("55");
          auto documento = [&] {
            g.GerarCampo(tdcTexto, QStringLiteral("P27"), QStringLiteral("UF"), 2, 2, 1, d.dest.UF);
            // Either a foreign id or the state EX selects idEstrangeiro, so a recipient in EX with
            // an empty id still goes this way and its CNPJCPF is ignored.
            if (!d.dest.idEstrangeiro.isEmpty() || d.dest.UF == QLatin1String("EX")) {
              g.GerarCampo(tdcTexto, QStringLiteral("P30"), QStringLiteral("idEstrangeiro"), 5, 20, 1,
                           d.dest.idEstrangeiro);
            } else {
              const QString doc = SomenteDigitos(d.dest.CNPJCPF);
              if (doc.size() == 11) {
                g.GerarCampo(tdcTexto, QStringLiteral("P29"), CPF, 11, 11, 1, doc, CPF);
                if (!ValidarCPF(doc)) g.AdicionarAlerta(QStringLiteral("P29"), CPF, CPF, invalido);
              } else if (doc.size() == 14) {
                g.GerarCampo(tdcTexto, QStringLiteral("P28"), CNPJ, 14, 14, 1, doc, QStringLiteral("CNPJ(MF)"));
                if (!ValidarCNPJ(doc))
                  g.AdicionarAlerta(QStringLiteral("P28"), CNPJ, QStringLiteral("CNPJ(MF)"), invalido);
              }
            }
          };
          // Shared by both layouts, which differ in where the totals stand and in whether vST is
          // among them.
          auto totais = [&](bool comST) {
            g.GerarCampo(tdcDecimal2, QStringLiteral("P32"), QStringLiteral("vNF"), 1, 15, 1, d.vNF,
                         QStringLiteral("Valor Total da NF-e"));
            g.GerarCampo(tdcDecimal2, QStringLiteral("P33"), QStringLiteral("vICMS"), 1, 15, 1, d.vICMS,
                         QStringLiteral("Valor do ICMS"));
            if (comST)
              g.GerarCampo(tdcDecimal2, QStringLiteral("P34"), QStringLiteral("vST"), 1, 15, 1, d.vST,
                           QStringLiteral("Valor TOTAL Icms substituição Tributária"));
          };
          // For model 55 the group is always written and the totals are nested inside it, after
          // the optional IE, so totais must run before the closing tag.
          if (m55) {
            g.GerarGrupo(QStringLiteral("dest"));
            documento();
            if (!d.dest.IE.isEmpty())
              g.GerarCampo(tdcTexto, QStringLiteral("P31"), QStringLiteral("IE"), 2, 14, 1, d.dest.IE);
            totais(true);
            g.GerarGrupo(QStringLiteral("/dest"));
          } else {
            // Here the recipient is optional: the group is written only with a state and some
            // identification, since a partial one would leave an incomplete group. The totals
            // follow outside dest, whether or not it was written.
            if (!d.dest.UF.isEmpty() && (!d.dest.CNPJCPF.isEmpty() || !d.dest.idEstrangeiro.isEmpty())) {
              g.GerarGrupo(QStringLiteral("dest"));
              documento();
              g.GerarGrupo(QStringLiteral("/dest"));
            }
            totais(false);
          }
          break;
        }
        case tePedProrrog1:
        case tePedProrrog2:
          g.GerarCampo(tdcTexto, QStringLiteral("P19"), QStringLiteral("nProt"), 15, 15, 1, d.nProt);
          // One group per requested item, with the item number as an attribute; an empty
          // collection writes nothing after nProt.
          for (const auto& it : d.itemPedido) {
            g.GerarGrupo(QStringLiteral("itemPedido numItem=\"") + QString::number(it.numItem) + u'"');
            g.GerarCampo(tdcDecimal2, QStringLiteral("P22"), QStringLiteral("qtdeItem"), 1, 15, 1, it.qtdeItem,
                         QStringLiteral("***"));
            g.GerarGrupo(QStringLiteral("/itemPedido"));
          }
          break;
        case teCanPedProrrog1:
        case teCanPedProrrog2:
          // Refers to the request being cancelled by its event Id, hence the fixed 54 characters,
          // the same length as the Id built above with a two-digit sequence.
          g.GerarCampo(tdcTexto, QStringLiteral("P19"), QStringLiteral("idPedidoCancelado"), 54, 54, 1,
                       d.idPedidoCancelado);
          g.GerarCampo(tdcTexto, QStringLiteral("P20"), QStringLiteral("nProt"), 15, 15, 1, d.nProt);
          break;
        default:
          break;
      }
      g.GerarGrupo(QStringLiteral("/detEvento"));
      g.GerarGrupo(QStringLiteral("/infEvento"));
      g.GerarGrupo(QStringLiteral("/evento"));
    }
    g.GerarGrupo(QStringLiteral("/envEvento"));
  } catch (...) {
    // A half-written batch must never be sent: drop it and restore the writer's level and path.
    g.ArquivoFormatoXML.clear();
    g.CaminhoGrupos.clear();
    g.Opcoes.NivelRecuo = 0;
    throw;
  }
  return g.ListaDeAlertas.isEmpty();
}

// Lists the fields by hand, and both the copy constructor and the commit at the end of LerXML go
// through it. A field added to the class but not here would be lost without an error in every copy
// and after every reading.
TRetEventoNFe& TRetEventoNFe::operator=(const TRetEventoNFe& o) {
  idLote = o.idLote;
  Leitor = o.Leitor;
  versao = o.versao;
  tpAmb = o.tpAmb;
  verAplic = o.verAplic;
  cOrgao = o.cOrgao;
  cStat = o.cStat;
  xMotivo = o.xMotivo;
  InfEvento = o.InfEvento;
  retEvento = o.retEvento;
  XML = o.XML;
  return *this;
}

// Leaves Leitor and XML alone, so a text already loaded can still be read by LerXML after the
// results are reset.
void TRetEventoNFe::Limpar() {
  idLote = 0;
  versao.clear();
  tpAmb = taProducao;
  verAplic.clear();
  cOrgao = 0;
  cStat = 0;
  xMotivo.clear();
  InfEvento = TInfEvento();
  retEvento.Clear();
}

bool TRetEventoNFe::LerXML() {
  // Each reading starts clean and commits only when the whole text was read.
  TRetEventoNFe r;
  // Only the source text and XML are carried over; every other field of r starts at its default,
  // so nothing from an earlier reply can mix with the new one.
  r.Leitor.setArquivo(Leitor.Arquivo());
  r.XML = XML;
  TLeitor& L = r.Leitor;
  // These helpers read from whichever group the reader has current, so the ExtrairGrupo call
  // before them decides which element a tag is looked up in. Moving a read across an extraction
  // changes its meaning.
  auto texto = [&](const char* t) { return L.LerCampo(tdcTexto, QString::fromLatin1(t)).toString(); };
  auto inteiro = [&](const char* t) {
    return static_cast<int>(L.LerCampo(tdcInteiro, QString::fromLatin1(t)).toInt());
  };
  auto dh = [&](const char* t) { return L.LerCampo(tdcDataHora, QString::fromLatin1(t)).toDateTime(); };
  auto dec = [&](const char* t) { return L.LerCampo(tdcDecimal2, QString::fromLatin1(t)).toCurrency(); };
  bool ok = false;
  try {
    // A processed event carries the original request next to the reply; when present, it fills
    // InfEvento. Its absence is not an error, as a plain batch reply has none.
    if (!L.ExtrairGrupo(1, QStringLiteral("evento")).isEmpty() &&
        !L.ExtrairGrupo(2, QStringLiteral("infEvento")).isEmpty()) {
      TInfEvento& e = r.InfEvento;
      e.Id = L.LerAtributo(QStringLiteral("Id"));
      e.cOrgao = inteiro("cOrgao");
      bool o = false;
      // The conversion flag is filled but not tested anywhere in this method, so an unknown code
      // doesn't by itself make the reading fail.
      e.tpAmb = StrToTpAmb(o, texto("tpAmb"));
      e.CNPJ = texto("CNPJ");
      e.chNFe = texto("chNFe");
      e.dhEvento = dh("dhEvento");
      e.tpEvento = StrToTpEvento(o, texto("tpEvento"));
      e.nSeqEvento = inteiro("nSeqEvento");
      // Passing through a number drops trailing zeros: 1.00 is stored as 1, so this text isn't
      // equal to what GetVersaoEvento returns.
      e.verEvento = QString::number(L.LerCampo(tdcDecimal2, QStringLiteral("verEvento")).toDouble());
      if (!L.ExtrairGrupo(3, QStringLiteral("detEvento")).isEmpty()) {
        TDetEvento& d = e.detEvento;
        d.xCorrecao = texto("xCorrecao");
        // An empty text makes the setter store the standard conditions, whatever the event type,
        // so a filled xCondUso doesn't prove that the event is a correction letter.
        d.SetxCondUso(texto("xCondUso"));
        d.nProt = texto("nProt");
        d.xJust = texto("xJust");
        d.cOrgaoAutor = inteiro("cOrgaoAutor");
        d.tpAutor = StrToTpAutor(o, texto("tpAutor"));
        d.verAplic = texto("verAplic");
        d.dhEmi = dh("dhEmi");
        d.tpNF = StrToTpNF(o, texto("tpNF"));
        d.IE = texto("IE");
        if (!L.ExtrairGrupo(4, QStringLiteral("dest")).isEmpty()) {
          d.dest.UF = texto("UF");
          d.dest.CNPJCPF = L.LerCampoCNPJCPF();
          d.dest.idEstrangeiro = texto("idEstrangeiro");
          d.dest.IE = texto("IE");
          d.vNF = dec("vNF");
          d.vICMS = dec("vICMS");
          d.vST = dec("vST");
        }
      }
    }
    // The second root is tried only if the first isn't there, and the one found becomes the level
    // 1 group for the reads below. Without either, the result is false and an evento part already
    // read is discarded with r.
    if (L.ExtrairGrupo(1, QStringLiteral("retEnvEvento")).isEmpty() &&
        L.ExtrairGrupo(1, QStringLiteral("retEvento")).isEmpty()) {
      ok = false;
    } else {
      bool o = false;
      r.versao = L.LerAtributo(QStringLiteral("versao"));
      r.idLote = inteiro("idLote");
      r.tpAmb = StrToTpAmb(o, texto("tpAmb"));
      r.verAplic = texto("verAplic");
      r.cOrgao = inteiro("cOrgao");
      r.cStat = inteiro("cStat");
      r.xMotivo = texto("xMotivo");
      // Occurrences are counted from 1 and the first empty extraction ends the loop, giving one
      // retEvento item per infEvento. With none, as when a batch is refused as a whole, the
      // reading still succeeds and cStat and xMotivo tell the outcome.
      for (int n = 1; !L.ExtrairGrupo(2, QStringLiteral("infEvento"), QString(), n).isEmpty(); ++n) {
        TRetInfEvento& ri = r.retEvento.Add().RetInfEvento;
        // Taken while infEvento is the current group; the chNFePend search further down moves the
        // reader to a deeper level.
        ri.XML = L.Grupo();
        ri.Id = L.LerAtributo(QStringLiteral("Id"));
        ri.tpAmb = StrToTpAmb(o, texto("tpAmb"));
        ri.verAplic = texto("verAplic");
        ri.cOrgao = inteiro("cOrgao");
        ri.cStat = inteiro("cStat");
        ri.xMotivo = texto("xMotivo");
        ri.chNFe = texto("chNFe");
        ri.tpEvento = StrToTpEvento(o, texto("tpEvento"));
        ri.xEvento = texto("xEvento");
        ri.nSeqEvento = inteiro("nSeqEvento");
        ri.CNPJDest = texto("CNPJDest");
        // A recipient identified by CPF shares this field, so its length, not its name, tells
        // which document it holds.
        if (ri.CNPJDest.isEmpty()) ri.CNPJDest = texto("CPFDest");
        ri.emailDest = texto("emailDest");
        ri.cOrgaoAutor = inteiro("cOrgaoAutor");
        ri.dhRegEvento = dh("dhRegEvento");
        ri.nProt = texto("nProt");
        for (int m = 1; !L.ExtrairGrupo(3, QStringLiteral("chNFePend"), QString(), m).isEmpty(); ++m)
          ri.chNFePend.Add().ChavePend = texto("chNFePend");
        // Makes the infEvento text current again after the level 3 searches, so the reader isn't
        // left on a pending key.
        L.setGrupo(L.Nivel(2));
      }
      ok = true;
    }
  } catch (const std::exception&) {
    // Errors derived from std::exception become a plain false; since only r was being filled,
    // there is nothing to undo.
    ok = false;
  }
  // A text that cannot be read leaves the holder as it was before the call.
  if (ok) {
    // The assignment also replaces Leitor with r's copy, which has moved through the groups, so
    // the source text is saved first and set again afterwards.
    const QString arquivo = Leitor.Arquivo();
    *this = r;
    Leitor.setArquivo(arquivo);
  }
  return ok;
}

}  // namespace vd::nfe
