/*
 * Produces two pieces of NF-e XML, the digital signature block and the nfeProc envelope that joins
 * a document to its protocol, along with small text helpers for the version attribute and vehicle
 * fuel. TSignature::GerarXML writes the signature tag by tag through its Gerador.
 * TProcNFe::GerarXML first gathers the document and protocol texts from memory, files or its own
 * fields, then wraps them. In both, the result stays in the Gerador and the return value reports
 * on its alert list, which is kept between calls on the same object.
 */
#include "nfe/document/xml/nfe.h"

#include <QFile>

#include "nfe/document/xml/auxiliar.h"
#include "nfe/document/xml/leitor.h"
#include "nfe/document/xml/nfens.h"

namespace vd::nfe {

// Returns the whole attribute, quotes included, ready to follow a tag name. Two decimals are
// requested because the layout version is written as 4.00, not 4.
QString TInfNFe::VersaoStr() const {
  return QStringLiteral("versao=\"") + FormatarDecimal(Versao(), 2) + u'"';
}

QString TveicProd::CombDescricao() const {
  bool ok = false;
  // The code is parsed as a number, so "3", "03" and " 03 " all select the third entry, "03 -
  // DIESEL". Text that is not a number becomes 0, which lies outside the table.
  int c = tpComb.trimmed().toInt(&ok);
  if (!ok) c = 0;
  static const char* const nomes[] = {"01 - ALCOOL",
                                      "02 - GASOLINA",
                                      "03 - DIESEL",
                                      "04 - GASOGENIO",
                                      "05 - GAS METANO",
                                      "06 - ELETRICO/FONTE INTERNA",
                                      "07 - ELETRICO/FONTE EXTERNA",
                                      "08 - GASOL/GAS NATURAL COMBUSTIVEL",
                                      "09 - ALCOOL/GAS NATURAL COMBUSTIVEL",
                                      "10 - DIESEL/GAS NATURAL COMBUSTIVEL",
                                      "11 - VIDE/CAMPO/OBSERVACAO",
                                      "12 - ALCOOL/GAS NATURAL VEICULAR",
                                      "13 - GASOLINA/GAS NATURAL VEICULAR",
                                      "14 - DIESEL/GAS NATURAL VEICULAR",
                                      "15 - GAS NATURAL VEICULAR",
                                      "16 - ALCOOL/GASOLINA",
                                      "17 - GASOLINA/ALCOOL/GAS NATURAL",
                                      "18 - GASOLINA/ELETRICO"};
  // The upper bound must equal the number of entries above, so extend both together. An unknown
  // code such as "19" is returned as it was given, so the reader still sees it.
  if (c >= 1 && c <= 18) return QString::fromLatin1(nomes[c - 1]);
  return tpComb;
}

// ---- signature ----
// The three values are base64 when they come from a signature; anything else read into them is
// escaped, so that it stays text and never becomes markup of the document.
bool TSignature::GerarXML() {
  Gerador.ArquivoFormatoXML.clear();
  Gerador.Opcoes.TagVaziaNoFormatoResumido = false;
  const QString dsig = QString::fromLatin1(kNamespaceDSig);
  Gerador.TagsSemRecuo = QStringLiteral("|Reference URI|SignatureMethod|Transform Algorithm=\"") +
                         QStringLiteral("http://www.w3.org/TR/2001/REC-xml-c14n") +
                         QStringLiteral("|/Transforms|/Reference|");
  // Alerts already in the list are not cleared here, so success is judged by growth: with two
  // alerts before and two after the result is true, with three after it is false.
  const int antes = Gerador.ListaDeAlertas.size();
  // Group names follow a small convention: a trailing slash makes an empty element, a leading
  // slash closes one. Each group opened here needs its closing call further down, in reverse
  // order. The XML signature schema fixes the order of the elements, so the calls cannot be
  // rearranged.
  Gerador.GerarGrupo(QStringLiteral("Signature xmlns=\"") + dsig + u'"', QStringLiteral("XS01"));
  Gerador.GerarGrupo(QStringLiteral("SignedInfo"), QStringLiteral("XS02"));
  Gerador.GerarGrupo(
      QStringLiteral("CanonicalizationMethod Algorithm=\"") + QLatin1String(kAlgC14N) + QStringLiteral("\"/"),
      QStringLiteral("XS03"));
  // The algorithm identifier is the signature namespace with a suffix appended, so it depends on
  // the exact ending of kNamespaceDSig. The enveloped-signature and sha1 identifiers below are
  // built the same way.
  Gerador.GerarGrupo(QStringLiteral("SignatureMethod Algorithm=\"") + dsig + QStringLiteral("rsa-sha1\"/"),
                     QStringLiteral("XS05"));
  // URI holds the access key alone; the prefix added here makes the reference match the Id of the
  // signed group, which is "NFe" followed by the key. Passing the prefix in URI as well would
  // double it.
  Gerador.GerarGrupo(QStringLiteral("Reference URI=\"#NFe") + URI + u'"', QStringLiteral("XS07"));
  Gerador.GerarGrupo(QStringLiteral("Transforms"), QStringLiteral("XS10"));
  // The order of the transforms matters: the signature is first taken out of the document, then
  // the rest is canonicalised and digested. Whoever computes DigestValue must apply the same two
  // steps in the same order.
  Gerador.GerarGrupo(QStringLiteral("Transform Algorithm=\"") + dsig + QStringLiteral("enveloped-signature\"/"),
                     QStringLiteral("SX12"));
  Gerador.GerarGrupo(QStringLiteral("Transform Algorithm=\"") + QLatin1String(kAlgC14N) + QStringLiteral("\"/"),
                     QStringLiteral("SX12"));
  Gerador.GerarGrupo(QStringLiteral("/Transforms"));
  Gerador.GerarGrupo(QStringLiteral("DigestMethod Algorithm=\"") + dsig + QStringLiteral("sha1\"/"),
                     QStringLiteral("XS15"));
  // Escaping leaves a genuine digest unchanged, because the base64 alphabet has no ampersand,
  // angle bracket or quote.
  Gerador.GerarCampo(tdcTexto, QStringLiteral("XS17"), QStringLiteral("DigestValue"), 0, 999, 1,
                     EscaparAtributoXML(DigestValue, false), QStringLiteral("Digest Value"), false);
  Gerador.GerarGrupo(QStringLiteral("/Reference"));
  Gerador.GerarGrupo(QStringLiteral("/SignedInfo"));
  // A 2048-bit signature fits 999 characters; a certificate does not, so it has no upper bound here.
  Gerador.GerarCampo(tdcTexto, QStringLiteral("XS18"), QStringLiteral("SignatureValue"), 0, 999, 1,
                     EscaparAtributoXML(SignatureValue, false), QStringLiteral("Signature Value"), false);
  Gerador.GerarGrupo(QStringLiteral("KeyInfo"), QStringLiteral("XS19"));
  Gerador.GerarGrupo(QStringLiteral("X509Data"), QStringLiteral("XS20"));
  // The shift gives 1,048,576 characters, a ceiling far above the size of an ordinary certificate.
  Gerador.GerarCampo(tdcTexto, QStringLiteral("XS21"), QStringLiteral("X509Certificate"), 0, 1 << 20, 1,
                     EscaparAtributoXML(X509Certificate, false), QStringLiteral("X509 Certificate"), false);
  Gerador.GerarGrupo(QStringLiteral("/X509Data"));
  Gerador.GerarGrupo(QStringLiteral("/KeyInfo"));
  Gerador.GerarGrupo(QStringLiteral("/Signature"));
  return Gerador.ListaDeAlertas.size() == antes;
}

// ---- authorised document ----
void TProcNFe::Assign(const TProcNFe& o) {
  // Copies the data only and leaves Gerador, with its text and alerts, as it was. The fields
  // listed here are the same ones that operator== compares, so a new field belongs in both.
  PathNFe = o.PathNFe;
  PathRetConsReciNFe = o.PathRetConsReciNFe;
  PathRetConsSitNFe = o.PathRetConsSitNFe;
  tpAmb = o.tpAmb;
  verAplic = o.verAplic;
  chNFe = o.chNFe;
  dhRecbto = o.dhRecbto;
  dhRecbtoFuso = o.dhRecbtoFuso;
  nProt = o.nProt;
  digVal = o.digVal;
  cStat = o.cStat;
  xMotivo = o.xMotivo;
  Versao = o.Versao;
  XML_NFe = o.XML_NFe;
  XML_prot = o.XML_prot;
}

// Compares the paths too, so two holders with identical XML but loaded from different files are
// not equal.
bool TProcNFe::operator==(const TProcNFe& o) const {
  return PathNFe == o.PathNFe && PathRetConsReciNFe == o.PathRetConsReciNFe &&
         PathRetConsSitNFe == o.PathRetConsSitNFe && tpAmb == o.tpAmb && verAplic == o.verAplic && chNFe == o.chNFe &&
         dhRecbto == o.dhRecbto && dhRecbtoFuso == o.dhRecbtoFuso && nProt == o.nProt && digVal == o.digVal &&
         cStat == o.cStat && xMotivo == o.xMotivo && Versao == o.Versao && XML_NFe == o.XML_NFe &&
         XML_prot == o.XML_prot;
}

namespace {
// Loads through TLeitor so that these files are read by the same routine as the receipt in
// TProcNFe::GerarXML.
QString lerTextoArquivo(const QString& caminho) {
  TLeitor l;
  l.CarregarArquivo(caminho);
  return l.Arquivo();
}

// Rebuilds an element from the text between its tags. The opening tag is matched with its closing
// bracket, so a tag carrying attributes is not found. The content is copied as it stands, which
// keeps entities already escaped in the source escaped once.
QString copiarElemento(const QString& fonte, const QString& tag) {
  return u'<' + tag + u'>' + ExtrairEntre(fonte, u'<' + tag + u'>', QStringLiteral("</") + tag + u'>') +
         QStringLiteral("</") + tag + u'>';
}
}  // namespace

bool TProcNFe::GerarXML() {
  // The final write and the return value both depend on this list being empty, so alerts from an
  // earlier call must not remain.
  Gerador.ListaDeAlertas.clear();
  // Files and fields are consulted only when neither text was supplied. If just one is set, the
  // other is not looked up.
  if (XML_NFe.isEmpty() && XML_prot.isEmpty()) {
    QString textoNFe;
    if (!PathNFe.isEmpty() && QFile::exists(PathNFe)) {
      textoNFe = lerTextoArquivo(PathNFe);
      // The key is what follows the prefix inside the Id attribute. It replaces any chNFe set by
      // the caller and is later used to find the matching protocol in a receipt or to build one
      // from the fields.
      chNFe = ExtrairEntre(textoNFe, QStringLiteral("Id=\"NFe"), QStringLiteral("\""));
      if (chNFe.isEmpty())
        Gerador.AdicionarAlerta(QStringLiteral("XR01"), QStringLiteral("ID/NFE"),
                                QStringLiteral("Numero da chave da NFe"), QStringLiteral("Nenhum valor informado"));
    } else {
      Gerador.AdicionarAlerta(QStringLiteral("XR04"), QStringLiteral("NFE"), QStringLiteral("NFE"),
                              QStringLiteral("Arquivo não encontrado"));
    }
    QString protocolo;
    // Chooses the source of the protocol: this object's own fields when neither path is set,
    // otherwise the receipt, and the situation reply only when there is no receipt path.
    const bool usarCampos = PathRetConsReciNFe.isEmpty() && PathRetConsSitNFe.isEmpty();
    if (usarCampos) {
      if (!chNFe.isEmpty() || !nProt.isEmpty()) {
        // The identifier needs the letters in front because an XML Id cannot start with a digit:
        // 135 becomes ID135, while a value already containing ID is used unchanged. The nProt
        // element below still gets the original value.
        QString id = nProt.contains(QLatin1String("ID")) ? nProt : QStringLiteral("ID") + nProt;
        QString dh = DateTimeTodh(dhRecbto);
        // This is a text comparison, which orders versions correctly as long as they have one
        // digit before the point and two after: "2.00" keeps the date without offset, "3.10" and
        // "4.00" get it with the offset.
        if (Versao >= QLatin1String("3.10")) dh = DateTimeTodhFuso(dhRecbto, dhRecbtoFuso);
        auto el = [](const QString& t, const QString& v) {
          return u'<' + t + u'>' + v + QStringLiteral("</") + t + u'>';
        };
        // No namespace is declared on this element; it takes the default one from the nfeProc
        // element it is placed in. The children follow the order the protocol layout prescribes.
        protocolo = QStringLiteral("<protNFe versao=\"") + Versao + QStringLiteral("\"><infProt Id=\"") + id +
                    QStringLiteral("\">") + el(QStringLiteral("tpAmb"), TpAmbToStr(tpAmb)) +
                    el(QStringLiteral("verAplic"), verAplic) + el(QStringLiteral("chNFe"), chNFe) +
                    el(QStringLiteral("dhRecbto"), dh) + el(QStringLiteral("nProt"), nProt) +
                    el(QStringLiteral("digVal"), digVal) + el(QStringLiteral("cStat"), QString::number(cStat)) +
                    el(QStringLiteral("xMotivo"), xMotivo) + QStringLiteral("</infProt></protNFe>");
      } else {
        Gerador.AdicionarAlerta(QStringLiteral("XR06"), QStringLiteral("RECIBO/SITUAÇÃO"), QString(),
                                QStringLiteral("Arquivo não encontrado"));
      }
    } else if (!PathRetConsReciNFe.isEmpty()) {
      if (!QFile::exists(PathRetConsReciNFe)) {
        Gerador.AdicionarAlerta(QStringLiteral("XR06"), QStringLiteral("PROTOCOLO"), QString(),
                                QStringLiteral("Arquivo não encontrado"));
      } else {
        TLeitor leitor;
        leitor.CarregarArquivo(PathRetConsReciNFe);
        // Occurrences are counted from 1, and the first empty group ends the search. Extracting a
        // group also makes it the reader's current one, so the LerTexto calls below look at this
        // protocol and not at the whole receipt.
        for (int i = 1;; ++i) {
          QString grupo = leitor.ExtrairGrupo(1, QStringLiteral("protNFe"), QString(), i);
          if (grupo.isEmpty()) break;
          if (leitor.LerTexto(QStringLiteral("chNFe")) == chNFe) nProt = leitor.LerTexto(QStringLiteral("nProt"));
          if (!nProt.isEmpty()) {
            protocolo = grupo;
            Gerador.ListaDeAlertas.clear();
            break;
          }
          Gerador.AdicionarAlerta(QStringLiteral("XR01"), QStringLiteral("PROTOCOLO/NFe"),
                                  QStringLiteral("Numero do protocolo"), QStringLiteral("Nenhum valor informado"));
        }
      }
    } else {
      if (!QFile::exists(PathRetConsSitNFe)) {
        Gerador.AdicionarAlerta(QStringLiteral("XR06"), QStringLiteral("SITUAÇÃO"), QString(),
                                QStringLiteral("Arquivo não encontrado"));
      } else {
        QString r = lerTextoArquivo(PathRetConsSitNFe);
        QString cStatTxt = ExtrairEntre(r, QStringLiteral("<cStat>"), QStringLiteral("</cStat>")).trimmed();
        // These are the status codes of a cancelled document, with 151 and 155 for cancellation
        // after the deadline. For them the date and protocol number come from the cancellation
        // group instead of the authorisation.
        bool cancelada =
            cStatTxt == QLatin1String("101") || cStatTxt == QLatin1String("151") || cStatTxt == QLatin1String("155");
        // The opening markers have no closing bracket so that groups with attributes, such as an
        // Id, are matched too.
        QString parte = cancelada ? ExtrairEntre(r, QStringLiteral("<infCanc"), QStringLiteral("</infCanc>"))
                                  : ExtrairEntre(r, QStringLiteral("<infProt"), QStringLiteral("</infProt>"));
        // Two sources are mixed here: dhRecbto and nProt come from the group chosen above, while
        // the remaining elements are taken from the reply as a whole.
        protocolo = QStringLiteral("<protNFe versao=\"") + Versao + QStringLiteral("\"><infProt Id=\"ID") +
                    ExtrairEntre(parte, QStringLiteral("<nProt>"), QStringLiteral("</nProt>")) + QStringLiteral("\">") +
                    copiarElemento(r, QStringLiteral("tpAmb")) + copiarElemento(r, QStringLiteral("verAplic")) +
                    copiarElemento(r, QStringLiteral("chNFe")) + copiarElemento(parte, QStringLiteral("dhRecbto")) +
                    copiarElemento(parte, QStringLiteral("nProt")) + copiarElemento(r, QStringLiteral("digVal")) +
                    copiarElemento(r, QStringLiteral("cStat")) + copiarElemento(r, QStringLiteral("xMotivo")) +
                    QStringLiteral("</infProt></protNFe>");
      }
    }
    // The gathered texts stay in the object, so a later call reuses them and does not read the
    // files again, even if the paths have changed. Empty both members to force a new read.
    XML_NFe = textoNFe;
    XML_prot = protocolo;
  }
  // The envelope needs both parts and a clean alert list; otherwise the generator's text is left
  // untouched.
  if (Gerador.ListaDeAlertas.isEmpty() && !XML_NFe.isEmpty() && !XML_prot.isEmpty()) {
    Gerador.ArquivoFormatoXML.clear();
    Gerador.GerarGrupo(QStringLiteral("?xml version=\"1.0\" encoding=\"UTF-8\"?"), QString(), false);
    Gerador.GerarGrupo(QStringLiteral("nfeProc versao=\"") + Versao + QStringLiteral("\" xmlns=\"") +
                           QLatin1String(kNamespaceNFe) + u'"',
                       QString());
    // Cuts out just the NFe element, dropping an XML declaration or an envelope around it, so a
    // file that is already an nfeProc works as well. The text is carried over and not regenerated
    // because the signature covers its content. The search expects xmlns to be the first attribute
    // of NFe.
    Gerador.GerarTextoLivre(QStringLiteral("<NFe xmlns") +
                            ExtrairEntre(XML_NFe, QStringLiteral("<NFe xmlns"), QStringLiteral("</NFe>")) +
                            QStringLiteral("</NFe>"));
    Gerador.GerarTextoLivre(XML_prot);
    Gerador.GerarGrupo(QStringLiteral("/nfeProc"));
  }
  return Gerador.ListaDeAlertas.isEmpty();
}

}  // namespace vd::nfe
