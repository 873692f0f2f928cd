/*
 * Builds the XML text of an NF-e or NFC-e from a filled TNFe, walking the model group by group in
 * layout order and handing each tag to Gerador, which collects the text and the alerts. GerarXML
 * is the entry point: it works out the scaled layout version first, then the access key, and then
 * calls one gerar method per group, so the later steps rely on v100_ and on the key being settled.
 * Problems in the data are recorded as alerts and writing goes on; the result tells whether the
 * alert list is empty. The run also changes the model: key, check digit, numeric code, some tax
 * codes and the signature reference are written back into NFe.
 */
#include "nfe/document/xml/nfew.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "nfe/document/xml/auxiliar.h"
#include "nfe/document/xml/layouttxt.h"
#include "nfe/document/xml/nfens.h"

namespace vd::nfe {

namespace {
// Ids and tags are literals asked for at every field: each is converted once per thread. The text is
// checked on every hit, so a pointer that once held another text is converted again. Handed out by
// reference, without a copy: the table's entries never move when it grows.
const QString& L(const char* s) {
  // Use the returned reference at once: asking again with the same pointer holding other text
  // rewrites that very entry. Being thread_local, the table needs no lock, and a reference belongs
  // to the thread that asked for it.
  thread_local std::unordered_map<const char*, QString> convertidos;
  QString& t = convertidos[s];
  // The comparison reads s as Latin-1 and the conversion reads it as UTF-8, so the cache pays off
  // for plain ASCII. A literal with accents would differ on each call and be converted again,
  // which costs time but still gives the right text.
  if (t != QLatin1String(s)) t = QString::fromUtf8(s);
  return t;
}
// Ends in a space because the limit is appended to it: a limit of 10 gives a message closing with
// "Máximo 10".
const QString kMaior = QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo ");
const QString kInvalido = QStringLiteral("Conteúdo inválido");
// Used to decide whether an optional group has content, so a negative amount counts as not filled
// in, the same as zero.
bool positivo(Currency c) {
  return c.raw() > 0;
}
// Unlike positivo, a negative amount also counts as filled in here.
bool naoZero(Currency c) {
  return c.raw() != 0;
}
}  // namespace

// Each name in the list stands between two bars, first and last included; keep that form when
// adding one. Several entries are the opening text of tags written here with attributes, up to the
// equals sign, so changing how NFe or infNFe is opened means changing the entry too.
TNFeW::TNFeW(TNFe& nfe) : NFe(nfe) {
  Gerador.TagsForaDoCaminho = QStringLiteral("|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|");
}

// Single route from this class to the generator for fields with literal ids and tags. The callers
// pass oc as 1 for a field the layout requires and 0 for an optional one; min and max bound the
// length of the content.
void TNFeW::campo(TTipoDadoCampo tipo, const char* id, const char* tag, int min, int max, int oc, const Valor& v,
                  const QString& desc, bool parse) {
  Gerador.GerarCampo(tipo, L(id), L(tag), min, max, oc, v, desc, parse);
}

// Returns the digits and records an alert when something other than a mask was dropped. "12.345-6"
// gives "123456" silently, while "12A3" gives "123" plus an alert quoting the original. Words with
// a meaning, such as ISENTO, must be handled by the caller before coming here.
QString TNFeW::digitos(const char* id, const char* tag, const QString& v) {
  // A mask's separators go without a word; any other character dropped is a change of what was given.
  const bool outros = std::any_of(
      v.cbegin(), v.cend(), [](QChar c) { return !(c >= u'0' && c <= u'9') && !QStringView(u" .()/-").contains(c); });
  if (outros) alerta(id, tag, QString(), QStringLiteral("Caracteres não numéricos retirados [%1]").arg(v));
  return SomenteDigitos(v);
}

// An alert does not interrupt the writing, but it leaves an entry in the list that GerarXML tests
// at the end, so one alert is enough to make it return false.
void TNFeW::alerta(const char* id, const char* tag, const QString& desc, const QString& msg) {
  Gerador.AdicionarAlerta(L(id), L(tag), desc, msg);
}

// Opens and closes groups alike: a tag starting with a slash is the closing one. Attributes travel
// inside the tag text, already quoted, as in det nItem="1". Each opening call needs its closing
// call on the same path, which matters where a method returns early.
void TNFeW::grupo(const QString& tag, const char* id) {
  Gerador.GerarGrupo(tag, L(id));
}

QString TNFeW::dh(TDateTime d, const QString& fuso) const {
  return DateTimeTodhFuso(d, fuso);
}

// Reports an excess without trimming the list: with 11 entries and a maximum of 10 there is one
// alert, and the loop beside the call still writes all 11.
void TNFeW::contagem(int n, int max, const char* id, const char* tag) {
  if (n > max) alerta(id, tag, QString(), kMaior + QString::number(max));
}

// Percentages gained decimals in layout 3.10. A rate of 18 takes the form 18.0000 there, seven
// characters, and 18.00 in earlier layouts, five characters. Rates that keep two decimals in the
// newer layouts call campo directly instead.
void TNFeW::taxa(const char* id, const char* tag, int oc, Currency v) {
  if (v100_ >= 310)
    campo(tdcDecimal4, id, tag, 1, 7, oc, v);
  else
    campo(tdcDecimal2, id, tag, 1, 5, oc, v);
}

// Works through the references it is given, so callers pass local copies of the address and the
// model keeps what the user supplied. cMun, xMun and uf must be written from those copies
// afterwards.
void TNFeW::normalizarMunicipio(int& cMun, QString& xMun, QString& uf, int cPais) const {
  // Any country code other than 1058, zero included, is taken as abroad and replaces the three
  // values together, so that code, name and UF agree with one another.
  if (cPais != 1058) {
    cMun = 9999999;
    xMun = QStringLiteral("EXTERIOR");
    uf = QStringLiteral("EX");
  }
  // 9999999 stands for abroad and has no entry to look up, so it leaves here even when normalising
  // is switched on.
  if (!Opcoes.NormatizarMunicipios || cMun == 9999999) return;
  // There is one text file per state, named by the numeric state code: for SP, code 35, the name
  // is MunIBGE-UF35.txt. The path option is joined as it is, so it has to end with its separator.
  QFile f(Opcoes.PathArquivoMunicipios + QStringLiteral("MunIBGE-UF") + QString::number(SiglaUFParaCodigo(uf)) +
          QStringLiteral(".txt"));
  // A file that cannot be opened raises neither error nor alert; the name given in the model is
  // then used unchanged.
  if (!f.open(QIODevice::ReadOnly)) return;
  const QString codigo = QString::number(cMun);
  const QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n');
  for (QString l : linhas) {
    // The first line containing the code wins. The code is cut out and the rest trimmed, which
    // also drops a carriage return left by the split on line feeds: "3550308 São Paulo" becomes
    // "São Paulo". With no matching line, xMun stays as it came.
    if (l.contains(codigo)) {
      l.remove(l.indexOf(codigo), codigo.size());
      xMun = l.trimmed();
      return;
    }
  }
}

// The text is completed even when alerts turn up on the way, so a false result still leaves a full
// document in Gerador for inspection. The order of the calls below is the order of the elements in
// the document; moving one changes the XML, not just the code.
bool TNFeW::GerarXML() {
  V_ = NFe.infNFe.Versao();
  // The version as a whole number of hundredths, 3.10 becoming 310, lets the layout tests compare
  // integers. Rounding instead of truncating keeps a product that lands just under the whole
  // number from selecting the previous layout.
  v100_ = static_cast<int>(std::llround(V_ * 100));
  TIde& ide = NFe.Ide;

  QString chave;
  bool ok = false;
  if (v100_ >= 200) {
    // When a tax office issues the note on someone's behalf, the key carries that office's CNPJ
    // instead of the emitter's. The same test on Avulsa.CNPJ decides further down whether the
    // avulsa group is written, so key and group stay in step.
    QString cnpj = NFe.Avulsa.CNPJ.trimmed().isEmpty() ? NFe.Emit.CNPJCPF : NFe.Avulsa.CNPJ;
    ok = MontarChaveNFe(chave, ide.cUF, ide.cNF, cnpj, ide.dEmi.toDate(), TpEmisToStr(ide.tpEmis).toInt(), ide.nNF,
                        ide.serie, ide.modelo);
  } else {
    // Layouts before 2.00 use the other key routine, which takes no emission type. Its result
    // starts with a three-character prefix, replaced here by NFe with the rest of the key kept.
    ok = MontarChaveCTe(chave, ide.cUF, ide.cNF, NFe.Emit.CNPJCPF, ide.dEmi.toDate(), ide.nNF, ide.serie, ide.modelo);
    if (ok) chave = QStringLiteral("NFe") + chave.mid(3);
  }
  // Without a key the document is still written, with an empty Id. Clearing chave makes sure that
  // no partial result of the failed attempt is stored in the model.
  if (!ok) {
    chave.clear();
    alerta("A01", "infNFe", QString(), QStringLiteral("Erro ao gerar a chave da NFe!"));
  }
  // Must precede the groups: the infNFe tag, the signature reference and the closing of the TXT
  // form all read this ID.
  NFe.infNFe.ID = chave;
  // The check digit and the numeric code are taken back from the finished key, before gerarIde
  // writes them, so that cDV and cNF in ide match the Id attribute. After a failed key both keep
  // the values the caller set.
  if (ok) {
    ide.cDV = ExtrairDigitoChave(chave);
    ide.cNF = ExtrairCodigoNumericoChave(chave, V_);
  }

  Gerador.LayoutArquivoTXT.clear();
  if (Opcoes.GerarTXTSimultaneamente) {
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    // VersaoStr gives the attribute text, such as versao="3.10"; skipping the eight characters up
    // to and including the quote and taking four leaves 3.10, which selects the layout to load.
    Gerador.LayoutArquivoTXT = CarregarLayoutTXT(NFe.infNFe.VersaoStr().mid(8, 4)).split(quebra);
    // Splitting an empty text gives a list with one empty string, not an empty list. Clearing it
    // makes a layout that could not be loaded look the same as the option being off.
    if (Gerador.LayoutArquivoTXT.size() == 1 && Gerador.LayoutArquivoTXT[0].isEmpty()) Gerador.LayoutArquivoTXT.clear();
  }
  Gerador.ArquivoFormatoXML.clear();
  // About 700 characters an item: the text is written without growing it again and again.
  Gerador.ArquivoFormatoXML.reserve(6000 + 800 * qsizetype(NFe.Det.Count()));
  Gerador.ArquivoFormatoTXT.clear();

  // A protocol number is what tells an authorised note from one still to be sent. It adds the XML
  // declaration and the nfeProc wrapper here, and the protNFe block and the closing tag at the
  // end; both places test this same flag.
  const bool autorizado = !NFe.procNFe.nProt.isEmpty();
  const QString ns = L(kNamespaceNFe);
  if (autorizado) {
    Gerador.GerarGrupo(QStringLiteral("?xml version=\"1.0\" encoding=\"UTF-8\"?"), QString(), false);
    grupo(QStringLiteral("nfeProc ") + NFe.infNFe.VersaoStr() + QStringLiteral(" xmlns=\"") + ns + u'"');
  }
  grupo(QStringLiteral("NFe xmlns=\"") + ns + u'"');
  grupo(QStringLiteral("infNFe ") + NFe.infNFe.VersaoStr() + QStringLiteral(" Id=\"") + NFe.infNFe.ID + u'"', "A01");
  gerarIde();
  gerarEmit();
  // Must use the same condition as the choice of CNPJ for the key.
  if (!NFe.Avulsa.CNPJ.trimmed().isEmpty()) gerarAvulsa();
  // Model 55 has to carry a recipient. For other models the group appears once something
  // identifies one: a CNPJ or CPF, a foreign document, or an address with UF EX. A name alone does
  // not open it.
  if (ide.modelo == 55 || !NFe.Dest.CNPJCPF.isEmpty() || !NFe.Dest.idEstrangeiro.isEmpty() ||
      NFe.Dest.EnderDest.UF == QLatin1String("EX"))
    gerarDest();
  // The street decides whether a pickup or delivery place exists; other fields filled in without
  // xLgr are not written. The two calls share one layout and differ in the id prefix, F or G, and
  // in the normalising of the municipality.
  if (!NFe.Retirada.xLgr.trimmed().isEmpty()) gerarLocal(NFe.Retirada, "retirada", "F", true);
  if (!NFe.Entrega.xLgr.trimmed().isEmpty()) gerarLocal(NFe.Entrega, "entrega", "G", false);
  gerarAutXML();
  gerarDet();
  gerarTotal();
  gerarTransp();
  gerarCobr();
  // Payments are written from layout 3.00 on for models other than 55. In the other cases they
  // have no place in the document, so payments in the model cause an alert telling how many were
  // left out, rather than vanishing silently.
  if (v100_ >= 300 && ide.modelo != 55)
    gerarPag();
  else if (NFe.pag.Count() > 0)
    alerta("YA01", "pag", QStringLiteral("Grupo de Formas de Pagamento"),
           QStringLiteral("Grupo não gerado para o modelo %1 e a versão do leiaute [%2 pagamento(s)]")
               .arg(ide.modelo)
               .arg(NFe.pag.Count()));
  gerarInfAdic();
  gerarExporta();
  gerarCompra();
  gerarCana();
  grupo(QStringLiteral("/infNFe"));
  // The QR-Code sits after the closing of infNFe and before the signature, inside NFe but outside
  // the part identified by the Id attribute.
  if (!NFe.infNFeSupl.qrCode.isEmpty()) {
    grupo(QStringLiteral("infNFeSupl"), "ZX01");
    // The URL goes in a CDATA section. A "]]>" inside it would end the section early, so it is
    // split over two: a]]>b becomes a]]]]><![CDATA[>b between the outer marks. The final false
    // goes to parse, since this content already carries its own markup.
    campo(tdcTexto, "ZX02", "qrCode", 100, 600, 1,
          QStringLiteral("<![CDATA[") +
              QString(NFe.infNFeSupl.qrCode).replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>")) +
              QStringLiteral("]]>"),
          QStringLiteral("QR-Code"), false);
    grupo(QStringLiteral("/infNFeSupl"));
  }
  // Follows infNFe and the supplement, since the signature is a sibling of infNFe inside NFe.
  gerarSignature();
  grupo(QStringLiteral("/NFe"));
  if (autorizado) {
    gerarProtNFe();
    grupo(QStringLiteral("/nfeProc"));
  }
  // Runs after the last group so that the TXT form covers the whole document.
  Gerador.FinalizarTXT(NFe.infNFe.ID);
  // Tells whether the run ended with an empty alert list, not whether text was produced.
  return Gerador.ListaDeAlertas.isEmpty();
}

// Writes the identification group. cNF and cDV have to be settled from the key by now, and the
// position of the references and the format of the dates depend on the layout version.
void TNFeW::gerarIde() {
  TIde& ide = NFe.Ide;
  grupo(QStringLiteral("ide"), "B01");
  campo(tdcInteiro, "B02", "cUF", 2, 2, 1, ide.cUF, QStringLiteral("Código do UF (Unidade da Federação)"));
  if (!ValidarCodigoUF(ide.cUF)) alerta("B02", "cUF", QStringLiteral("Código do UF (Unidade da Federação)"), kInvalido);
  // The numeric code lost a digit in layout 2.00: a cNF of 1234 is written as 00001234 from there
  // on and as 000001234 before. The width has to fit the one used in the key.
  if (v100_ >= 200)
    campo(tdcTexto, "B03", "cNF", 8, 8, 1, IntToStrZero(ide.cNF, 8),
          QStringLiteral("Código Numérico que compõe a Chave de Acesso"));
  else
    campo(tdcTexto, "B03", "cNF", 9, 9, 1, IntToStrZero(ide.cNF, 9),
          QStringLiteral("Código Numérico que compõe a Chave de Acesso"));
  campo(tdcTexto, "B04", "natOp", 1, 60, 1, ide.natOp, QStringLiteral("Descrição da Natureza da Operação"));
  campo(tdcTexto, "B05", "indPag", 1, 1, 1, IndPagToStr(ide.indPag), QStringLiteral("Indicador da forma de pagamento"));
  campo(tdcInteiro, "B06", "mod", 2, 2, 1, ide.modelo, QStringLiteral("Código do Modelo do Documento Fiscal"));
  campo(tdcInteiro, "B07", "serie", 1, 3, 1, ide.serie, QStringLiteral("Série do Documento Fiscal"));
  campo(tdcInteiro, "B08", "nNF", 1, 9, 1, ide.nNF, QStringLiteral("Número do Documento Fiscal"));
  // From 3.00 date and time travel together with the zone offset, 25 characters as in
  // 2015-01-31T10:20:30-03:00. Earlier layouts carry a plain date, with the departure time in a
  // field of its own.
  if (v100_ >= 300) {
    campo(tdcTexto, "B09", "dhEmi", 25, 25, 1, dh(ide.dEmi, ide.dhEmiFuso), QStringLiteral("Data e Hora de emissão"));
    // Departure or entry time is limited to model 55; for other models a filled dSaiEnt is left
    // out from 3.00 on.
    if (ide.modelo == 55 && !ide.dSaiEnt.isEmpty())
      campo(tdcTexto, "B10", "dhSaiEnt", 25, 25, 0, dh(ide.dSaiEnt, ide.dhSaiEntFuso),
            QStringLiteral("Data e Hora de Saída ou Entrada"));
  } else {
    campo(tdcData, "B09", "dEmi", 10, 10, 1, ide.dEmi, QStringLiteral("Data de emissão"));
    campo(tdcData, "B10", "dSaiEnt", 10, 10, 0, ide.dSaiEnt, QStringLiteral("Data de Saída ou Entrada"));
    // The time means nothing without its date, so hSaiEnt is written just when dSaiEnt is set.
    if (!ide.dSaiEnt.isEmpty())
      campo(tdcHora, "B10a", "hSaiEnt", 8, 8, 0, ide.hSaiEnt, QStringLiteral("Hora de Saída ou Entrada"));
  }
  campo(tdcTexto, "B11", "tpNF", 1, 1, 1, TpNFToStr(ide.tpNF), QStringLiteral("Tipo do Documento Fiscal"));
  if (v100_ >= 300)
    campo(tdcTexto, "B11a", "idDest", 1, 1, 1, IdDestToStr(ide.idDest),
          QStringLiteral("Identificador de Local de destino da operação"));
  campo(tdcInteiro, "B12", "cMunFG", 7, 7, 1, ide.cMunFG,
        QStringLiteral("Código do Município de Ocorrência do Fato Gerador"));
  if (!ValidarCodigoMunicipio(ide.cMunFG))
    alerta("B12", "cMunFG", QStringLiteral("Código do Município de Ocorrência do Fato Gerador"), kInvalido);
  // References sit in the middle of ide before 3.00 and at its end from 3.00 on. This test and the
  // one before the closing tag are complementary, so the list is written once; change them
  // together.
  if (v100_ < 300) gerarNFref();
  campo(tdcTexto, "B21", "tpImp", 1, 1, 1, TpImpToStr(ide.tpImp), QStringLiteral("Formato de Impressão do DANFE"));
  campo(tdcTexto, "B22", "tpEmis", 1, 1, 1, TpEmisToStr(ide.tpEmis), QStringLiteral("Forma de Emissão da NF-e"));
  campo(tdcInteiro, "B23", "cDV", 1, 1, 1, ide.cDV, QStringLiteral("Digito Verificador da Chave de Acesso da NF-e"));
  campo(tdcTexto, "B24", "tpAmb", 1, 1, 1, TpAmbToStr(ide.tpAmb), QStringLiteral("Identificação do Ambiente"));
  campo(tdcTexto, "B25", "finNFe", 1, 1, 1, FinNFeToStr(ide.finNFe), QStringLiteral("Finalidade de emissão da NF-e"));
  if (v100_ >= 300) {
    campo(tdcTexto, "B25a", "indFinal", 1, 1, 1, IndFinalToStr(ide.indFinal),
          QStringLiteral("Indica operação com Consumidor final"));
    campo(tdcTexto, "B25b", "indPres", 1, 1, 1, IndPresToStr(ide.indPres),
          QStringLiteral("Indicador de presença do comprador"));
  }
  campo(tdcTexto, "B26", "procEmi", 1, 1, 1, ProcEmiToStr(ide.procEmi), QStringLiteral("Processo de emissão da NF-e"));
  campo(tdcTexto, "B27", "verProc", 1, 20, 1, ide.verProc, QStringLiteral("Versão do Processo de emissão da NF-e"));
  // Either the time or the reason of the contingency opens the pair, and both are then required,
  // so filling in one without the other shows up as a problem in the field left empty.
  if (!ide.dhCont.isEmpty() || !ide.xJust.isEmpty()) {
    // From 3.00 the contingency time includes the offset, 25 characters; before that it has 19, as
    // in 2015-01-31T10:20:30.
    if (v100_ >= 300)
      campo(tdcTexto, "B28", "dhCont", 25, 25, 1, dh(ide.dhCont, ide.dhContFuso),
            QStringLiteral("Data e Hora da entrada em contingência"));
    else
      campo(tdcTexto, "B28", "dhCont", 19, 19, 1, DateTimeTodh(ide.dhCont),
            QStringLiteral("Data e Hora da entrada em contingência"));
    campo(tdcTexto, "B29", "xJust", 1, 256, 1, ide.xJust, QStringLiteral("Justificativa da entrada em contingência"));
  }
  if (v100_ >= 300) gerarNFref();
  grupo(QStringLiteral("/ide"));
}

// Writes the referenced documents. The kinds in an item are tested one after the other, not as
// alternatives: an item with refNFe and refCTe both set gives two NFref groups, and one with
// nothing set gives none.
void TNFeW::gerarNFref() {
  const auto& lista = NFe.Ide.NFref;
  for (const auto& r : lista) {
    // The layout lets one NFref carry a single referenced document: each kind set in the item gets
    // a group of its own, so nothing is lost and the document stays valid.
    auto abrir = [&] { grupo(QStringLiteral("NFref"), "B12a"); };
    auto fechar = [&] { grupo(QStringLiteral("/NFref")); };
    // The key is written without its mask, but it is the text as given that goes to the
    // validation.
    if (!r.refNFe.isEmpty()) {
      abrir();
      campo(tdcDigitos, "B13", "refNFe", 44, 44, 1, digitos("B13", "refNFe", r.refNFe),
            QStringLiteral("Chave de acesso das NF-e referenciadas"));
      if (!ValidarChaveAcesso(r.refNFe))
        alerta("B13", "refNFe", QStringLiteral("Chave de acesso das NF-e referenciadas"), kInvalido);
      fechar();
    }
    // The document number shows whether this kind is in use; zero means not filled in, whatever
    // the other fields hold.
    if (r.RefNF.nNF > 0) {
      abrir();
      grupo(QStringLiteral("refNF"), "B14");
      campo(tdcInteiro, "B15", "cUF", 2, 2, 1, r.RefNF.cUF,
            QStringLiteral("Código do UF do emitente do Documento Fiscal"));
      if (!ValidarCodigoUF(r.RefNF.cUF))
        alerta("B15", "cUF", QStringLiteral("Código do UF do emitente do Documento Fiscal"), kInvalido);
      campo(tdcDigitos, "B16", "AAMM", 4, 4, 1, r.RefNF.AAMM, QStringLiteral("Ano e Mês de emissão da NF-e"));
      if (!ValidarAnoMes(r.RefNF.AAMM))
        alerta("B16", "AAMM", QStringLiteral("Ano e Mês de emissão da NF-e"), QStringLiteral("Periodo inválido"));
      Gerador.GerarCampoCNPJCPF(L("B17"), L("B17"), r.RefNF.CNPJ, 1, true);
      campo(tdcInteiro, "B18", "mod", 2, 2, 1, r.RefNF.modelo, QStringLiteral("Modelo do Documento Fiscal"));
      if (!ValidarModeloNFReferenciada(r.RefNF.modelo))
        alerta("B18", "mod", QStringLiteral("Modelo do Documento Fiscal"),
               QStringLiteral("Modelo de documento inválido"));
      campo(tdcInteiro, "B19", "serie", 1, 3, 1, r.RefNF.serie, QStringLiteral("Série do Documento Fiscal"));
      campo(tdcInteiro, "B20", "nNF", 1, 9, 1, r.RefNF.nNF, QStringLiteral("Número do Documento Fiscal"));
      grupo(QStringLiteral("/refNF"));
      fechar();
    }
    if (r.RefNFP.nNF > 0) {
      abrir();
      grupo(QStringLiteral("refNFP"), "B20a");
      campo(tdcInteiro, "B20b", "cUF", 2, 2, 1, r.RefNFP.cUF,
            QStringLiteral("Código do UF do emitente do Documento Fiscal"));
      if (!ValidarCodigoUF(r.RefNFP.cUF))
        alerta("B20b", "cUF", QStringLiteral("Código do UF do emitente do Documento Fiscal"), kInvalido);
      campo(tdcDigitos, "B20c", "AAMM", 4, 4, 1, r.RefNFP.AAMM, QStringLiteral("Ano e Mês de emissão da NF-e"));
      if (!ValidarAnoMes(r.RefNFP.AAMM))
        alerta("B20c", "AAMM", QStringLiteral("Ano e Mês de emissão da NF-e"), QStringLiteral("Periodo inválido"));
      Gerador.GerarCampoCNPJCPF(L("B20d"), L("B20e"), r.RefNFP.CNPJCPF, 1, true);
      campo(tdcTexto, "B20f", "IE", 1, 14, 1, r.RefNFP.IE, QStringLiteral("IE do emitente"));
      bool okm = false;
      // The model is kept as text but written as an integer. "04" gives 4, and a text that is not
      // a whole decimal number, such as "2D", gives 0.
      int m = r.RefNFP.modelo.trimmed().toInt(&okm);
      campo(tdcInteiro, "B20f", "mod", 2, 2, 1, okm ? m : 0, QStringLiteral("Modelo do Documento Fiscal"));
      campo(tdcInteiro, "B20g", "serie", 1, 3, 1, r.RefNFP.serie, QStringLiteral("Série do Documento Fiscal"));
      campo(tdcInteiro, "B20h", "nNF", 1, 9, 1, r.RefNFP.nNF, QStringLiteral("Número do Documento Fiscal"));
      grupo(QStringLiteral("/refNFP"));
      fechar();
    }
    if (!r.refCTe.isEmpty()) {
      abrir();
      campo(tdcDigitos, "B20i", "refCTe", 44, 44, 1, digitos("B20i", "refCTe", r.refCTe),
            QStringLiteral("Chave de acesso do CT-e referenciado"));
      if (!ValidarChaveAcesso(r.refCTe))
        alerta("B20i", "refCTe", QStringLiteral("Chave de acesso do CT-e referenciado"), kInvalido);
      fechar();
    }
    // The order counter is text here, so any non-empty nCOO opens the group, even one that will
    // not convert to a number.
    if (!r.RefECF.nCOO.isEmpty()) {
      abrir();
      grupo(QStringLiteral("refECF"), "B20j");
      campo(tdcTexto, "B20k", "mod", 2, 2, 1, ECFModRefToStr(r.RefECF.modelo),
            QStringLiteral("Modelo do Documento Fiscal"));
      bool o1 = false, o2 = false;
      // Both counters are converted after trimming, " 123 " giving 123. A text that does not parse
      // is written from 0 and does not stop the group.
      int ecf = r.RefECF.nECF.trimmed().toInt(&o1);
      int coo = r.RefECF.nCOO.trimmed().toInt(&o2);
      campo(tdcInteiro, "B20l", "nECF", 3, 3, 1, o1 ? ecf : 0, QStringLiteral("Número de ordem sequencial do ECF"));
      campo(tdcInteiro, "B20m", "nCOO", 6, 6, 1, o2 ? coo : 0,
            QStringLiteral("Número do Contador de Ordem de Operação"));
      grupo(QStringLiteral("/refECF"));
      fechar();
    }
  }
  contagem(lista.Count(), 500, "B12a", "NFref");
  // Puts the generator's level id back to that of ide, because the nested groups used ids of their
  // own. The other gerar methods do the same after a nested address or tax block when more fields
  // of the parent follow.
  Gerador.IDNivel = QStringLiteral("B01");
}

void TNFeW::gerarEmit() {
  TEmit& e = NFe.Emit;
  grupo(QStringLiteral("emit"), "C01");
  Gerador.GerarCampoCNPJCPF(L("C02"), L("C02a"), e.CNPJCPF, 1, true);
  campo(tdcTexto, "C03", "xNome", 2, 60, 1, e.xNome, QStringLiteral("Razão Social ou Nome do emitente"));
  campo(tdcTexto, "C04", "xFant", 1, 60, 0, e.xFant, QStringLiteral("Nome fantasia"));
  // The municipality is worked on in copies, so the name found in the table or the values for
  // abroad reach the XML while EnderEmit keeps its own.
  int cMun = e.EnderEmit.cMun;
  QString xMun = e.EnderEmit.xMun, uf = e.EnderEmit.UF;
  normalizarMunicipio(cMun, xMun, uf, e.EnderEmit.cPais);
  grupo(QStringLiteral("enderEmit"), "C05");
  campo(tdcTexto, "C06", "xLgr", 2, 60, 1, e.EnderEmit.xLgr, QStringLiteral("Logradouro"));
  campo(tdcTexto, "C07", "nro", 1, 60, 1, AjustarNumeroEndereco(Opcoes.AjustarTagNro, e.EnderEmit.nro),
        QStringLiteral("Número"));
  campo(tdcTexto, "C08", "xCpl", 1, 60, 0, e.EnderEmit.xCpl, QStringLiteral("Complemento"));
  campo(tdcTexto, "C09", "xBairro", 2, 60, 1, e.EnderEmit.xBairro, QStringLiteral("Bairro"));
  campo(tdcInteiro, "C10", "cMun", 1, 7, 1, cMun, QStringLiteral("Código do município"));
  if (!ValidarCodigoMunicipio(e.EnderEmit.cMun))
    alerta("C10", "cMun", QStringLiteral("Código do município"), kInvalido);
  campo(tdcTexto, "C11", "xMun", 2, 60, 1, xMun, QStringLiteral("Nome do município"));
  campo(tdcTexto, "C12", "UF", 2, 2, 1, uf, QStringLiteral("Sigla da UF"));
  if (!ValidarUF(uf)) alerta("C12", "UF", QStringLiteral("Sigla da UF"), kInvalido);
  campo(tdcInteiro, "C13", "CEP", 8, 8, 1, e.EnderEmit.CEP, QStringLiteral("Código do CEP"));
  // The emitter's country is fixed at 1058 in the output; the model's cPais is used above to
  // decide how the municipality is handled.
  campo(tdcInteiro, "C14", "cPais", 4, 4, 0, 1058, QStringLiteral("Código do País"));
  campo(tdcTexto, "C15", "xPais", 1, 60, 0, e.EnderEmit.xPais, QStringLiteral("Nome do País"));
  campo(tdcTexto, "C16", "fone", 6, 14, 0, digitos("C16", "fone", e.EnderEmit.fone), QStringLiteral("Telefone"));
  grupo(QStringLiteral("/enderEmit"));
  Gerador.IDNivel = QStringLiteral("C01");
  // ISENTO is a legitimate content of this field and would become empty if reduced to digits, so
  // it goes through as it is. Any other text loses its mask, and letters in it cause an alert.
  QString ie = e.IE.trimmed();
  campo(tdcTexto, "C17", "IE", 0, 14, 1, ie == QLatin1String("ISENTO") ? ie : digitos("C17", "IE", ie),
        QStringLiteral("Inscrição Estadual do Emitente"));
  // The registration is checked against the rules of the state in ide.cUF, not that of the
  // address. Notes issued by the tax office itself are exempt from the check, and an empty
  // registration gets a message different from an invalid one.
  if (Opcoes.ValidarInscricoes && NFe.Ide.procEmi != peAvulsaFisco) {
    if (ie.isEmpty())
      alerta("C17", "IE", QStringLiteral("Inscrição Estadual do Emitente"), QStringLiteral("Nenhum valor informado"));
    else if (!ValidarIE(ie, CodigoUFParaSigla(NFe.Ide.cUF)))
      alerta("C17", "IE", QStringLiteral("Inscrição Estadual do Emitente"), kInvalido);
  }
  campo(tdcTexto, "C18", "IEST", 2, 14, 0, e.IEST, QStringLiteral("Inscrição Estadual do Substituto Tributário"));
  campo(tdcTexto, "C19", "IM", 1, 15, 0, e.IM, QStringLiteral("Inscrição Municipal"));
  // CNAE is tied to the municipal registration: without an IM it is left out even when filled in.
  if (!e.IM.isEmpty()) campo(tdcTexto, "C20", "CNAE", 7, 7, 0, e.CNAE, QStringLiteral("CNAE fiscal"));
  if (v100_ >= 200)
    campo(tdcTexto, "C21", "CRT", 1, 1, 1, CRTToStr(e.CRT), QStringLiteral("Código de Regime Tributário"));
  grupo(QStringLiteral("/emit"));
}

// Describes the tax office that issues the note for the emitter. GerarXML calls it just when
// Avulsa.CNPJ is not blank, so the CNPJ field can be required here.
void TNFeW::gerarAvulsa() {
  const TAvulsa& a = NFe.Avulsa;
  grupo(QStringLiteral("avulsa"), "D01");
  campo(tdcTexto, "D02", "CNPJ", 14, 14, 1, a.CNPJ, QStringLiteral("CNPJ do órgão emissor"));
  campo(tdcTexto, "D03", "xOrgao", 1, 60, 1, a.xOrgao, QStringLiteral("Órgão emitente"));
  campo(tdcTexto, "D04", "matr", 1, 60, 1, a.matr, QStringLiteral("Matrícula do agente"));
  campo(tdcTexto, "D05", "xAgente", 1, 60, 1, a.xAgente, QStringLiteral("Nome do agente"));
  campo(tdcTexto, "D06", "fone", 6, 14, 0, digitos("D06", "fone", a.fone), QStringLiteral("Telefone"));
  campo(tdcTexto, "D07", "UF", 2, 2, 1, a.UF, QStringLiteral("Sigla da UF"));
  if (!ValidarUF(a.UF)) alerta("D07", "UF", QStringLiteral("Sigla da UF"), kInvalido);
  campo(tdcTexto, "D08", "nDAR", 1, 60, 0, a.nDAR, QStringLiteral("Número do DAR"));
  campo(tdcData, "D09", "dEmi", 10, 10, 0, a.dEmi, QStringLiteral("Data de emissão do DAR"));
  campo(tdcDecimal2, "D10", "vDAR", 1, 15, 0, a.vDAR, QStringLiteral("Valor total do DAR"));
  campo(tdcTexto, "D11", "repEmi", 1, 60, 1, a.repEmi, QStringLiteral("Repartição Fiscal emitente"));
  campo(tdcData, "D12", "dPag", 10, 10, 0, a.dPag, QStringLiteral("Data de pagamento do DAR"));
  grupo(QStringLiteral("/avulsa"));
}

// Writes the recipient. Model 55 requires the identification, name and address, while for other
// models they are optional. It may alter d.indIEDest in the model for older layouts.
void TNFeW::gerarDest() {
  TDest& d = NFe.Dest;
  const bool m55 = NFe.Ide.modelo == 55;
  grupo(QStringLiteral("dest"), "E01");
  // A foreign buyer, known from 3.00 on, is recognised by a foreign document or by a country that
  // is neither 0 nor 1058. Zero counts as not informed here. The foreign id may then be empty,
  // since its minimum length is 0, and it takes the place of CNPJ or CPF.
  const bool estrangeiro =
      v100_ >= 300 && (!d.idEstrangeiro.isEmpty() || (d.EnderDest.cPais != 0 && d.EnderDest.cPais != 1058));
  if (estrangeiro)
    campo(tdcTexto, "E03a", "idEstrangeiro", 0, 20, 1, d.idEstrangeiro,
          QStringLiteral("Identificação do destinatário no caso de comprador estrangeiro"));
  else
    Gerador.GerarCampoCNPJCPF(L("E02"), L("E03"), d.CNPJCPF, m55 ? 1 : 0, true);
  // In the test environment the recipient's name is replaced in the output by the fixed notice;
  // the name in the model is kept.
  QString nome = NFe.Ide.tpAmb == taHomologacao
                     ? QStringLiteral("NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL")
                     : d.xNome;
  campo(tdcTexto, "E04", "xNome", 2, 60, m55 ? 1 : 0, nome, QStringLiteral("Razão Social ou nome do destinatário"));
  // Filled in with the address below and used later to check the state registration. When no
  // address is written it stays empty, and the check receives an empty UF.
  QString ufDest;
  // Model 55 always gets the address group, so that a blank address shows up as problems in its
  // required fields. Elsewhere the street decides.
  if (m55 || !d.EnderDest.xLgr.isEmpty()) {
    int cMun = d.EnderDest.cMun;
    QString xMun = d.EnderDest.xMun, uf = d.EnderDest.UF;
    normalizarMunicipio(cMun, xMun, uf, d.EnderDest.cPais);
    ufDest = uf;
    grupo(QStringLiteral("enderDest"), "E05");
    campo(tdcTexto, "E06", "xLgr", 2, 60, 1, d.EnderDest.xLgr, QStringLiteral("Logradouro"));
    campo(tdcTexto, "E07", "nro", 1, 60, 1, AjustarNumeroEndereco(Opcoes.AjustarTagNro, d.EnderDest.nro),
          QStringLiteral("Número"));
    campo(tdcTexto, "E08", "xCpl", 1, 60, 0, d.EnderDest.xCpl, QStringLiteral("Complemento"));
    campo(tdcTexto, "E09", "xBairro", 1, 60, 1, d.EnderDest.xBairro, QStringLiteral("Bairro"));
    campo(tdcInteiro, "E10", "cMun", 1, 7, 1, cMun, QStringLiteral("Código do município"));
    if (!ValidarCodigoMunicipio(cMun)) alerta("E10", "cMun", QStringLiteral("Código do município"), kInvalido);
    campo(tdcTexto, "E11", "xMun", 2, 60, 1, xMun, QStringLiteral("Nome do município"));
    campo(tdcTexto, "E12", "UF", 2, 2, 1, uf, QStringLiteral("Sigla da UF"));
    if (!ValidarUF(uf)) alerta("E12", "UF", QStringLiteral("Sigla da UF"), kInvalido);
    campo(tdcInteiro, "E13", "CEP", 8, 8, 0, d.EnderDest.CEP, QStringLiteral("Código do CEP"));
    // Zero becomes an empty text, which leaves the optional field out. Other codes are padded to
    // four places: 132 is written as 0132.
    QString pais = d.EnderDest.cPais == 0 ? QString() : IntToStrZero(d.EnderDest.cPais, 4);
    campo(tdcTexto, "E14", "cPais", 1, 4, 0, pais, QStringLiteral("Código do País"));
    // -1 is the result tested as invalid; any other value returned is accepted. An absent country
    // is not checked.
    if (!pais.isEmpty() && ValidarCodigoPais(d.EnderDest.cPais) == -1)
      alerta("E14", "cPais", QStringLiteral("Código do País"), kInvalido);
    campo(tdcTexto, "E15", "xPais", 2, 60, 0, d.EnderDest.xPais, QStringLiteral("Nome do País"));
    campo(tdcTexto, "E16", "fone", 6, 14, 0, digitos("E16", "fone", d.EnderDest.fone), QStringLiteral("Telefone"));
    grupo(QStringLiteral("/enderDest"));
    Gerador.IDNivel = QStringLiteral("E01");
  }
  // The indicator exists from 3.10 on. For earlier layouts it is set to contributor in the model,
  // so that an exempt mark left in d cannot suppress the registration below.
  if (v100_ >= 310)
    campo(tdcTexto, "E16a", "indIEDest", 1, 1, 1, IndIEDestToStr(d.indIEDest),
          QStringLiteral("Indicador da IE do destinatário"));
  else
    d.indIEDest = inContribuinte;
  QString ie = d.IE.trimmed();
  // An exempt recipient gets no registration field. Otherwise layouts before 3.00 write it even
  // when empty, and from 3.00 on it needs content: with an empty IE, version 2.00 writes the field
  // and 3.10 omits it.
  bool considerar = d.indIEDest != inIsento && (!d.IE.isEmpty() || v100_ < 300);
  // For model 65 a registration made up of blanks is taken as no registration and the field is
  // dropped; d.IE is tested untrimmed and ie trimmed to tell that case apart.
  if (considerar && !(NFe.Ide.modelo == 65 && !d.IE.isEmpty() && ie.isEmpty())) {
    campo(tdcTexto, "E17", "IE", 0, 14, 1, ie == QLatin1String("ISENTO") ? ie : digitos("E17", "IE", ie),
          QStringLiteral("Inscrição Estadual do destinatário"));
    // The check covers real registrations; an empty one and ISENTO have no digits to verify.
    if (Opcoes.ValidarInscricoes && !ie.isEmpty() && ie != QLatin1String("ISENTO") && !ValidarIE(ie, ufDest))
      alerta("E17", "IE", QStringLiteral("Inscrição Estadual do destinatário"), kInvalido);
  }
  campo(tdcTexto, "E18", "ISUF", 8, 9, 0, d.ISUF, QStringLiteral("Inscrição na SUFRAMA"));
  if (Opcoes.ValidarInscricoes && !d.ISUF.isEmpty() && !ValidarInscricaoSuframa(d.ISUF))
    alerta("E18", "ISUF", QStringLiteral("Inscrição na SUFRAMA"), kInvalido);
  if (v100_ >= 310)
    campo(tdcTexto, "E18a", "IM", 1, 15, 0, d.IM, QStringLiteral("Inscrição Municipal do tomador do serviço"));
  campo(tdcTexto, "E19", "email", 1, 60, 0, d.Email, QStringLiteral("E-mail"));
  grupo(QStringLiteral("/dest"));
}

// Serves both pickup and delivery, which have the same fields under different ids: with p as "F"
// the street is F03, with "G" it is G03. The caller has already made sure that the street is not
// blank.
void TNFeW::gerarLocal(const TLocal& l, const char* grupoTag, const char* p, bool normalizar) {
  // These ids are put together at run time, so they are passed to Gerador directly as QString
  // instead of through campo, which expects literals.
  auto id = [p](const char* s) { return QString::fromLatin1(p) + QString::fromLatin1(s); };
  // The joined std::string lives until the end of this call, long enough for grupo to use the
  // pointer. A later temporary may reuse the same address with other text, which is the case L
  // checks for on each hit.
  grupo(QString::fromLatin1(grupoTag), (std::string(p) + "01").c_str());
  Gerador.GerarCampoCNPJCPF(id("02"), id("02a"), l.CNPJCPF, 1, false);
  int cMun = l.cMun;
  QString xMun = l.xMun, uf = l.UF;
  // Just the pickup place asks for this, and it goes by the emitter's country code. For delivery
  // the municipality, name and UF are written as given.
  if (normalizar) normalizarMunicipio(cMun, xMun, uf, NFe.Emit.EnderEmit.cPais);
  Gerador.GerarCampo(tdcTexto, id("03"), L("xLgr"), 2, 60, 1, l.xLgr, QStringLiteral("Logradouro"));
  Gerador.GerarCampo(tdcTexto, id("04"), L("nro"), 1, 60, 1, AjustarNumeroEndereco(Opcoes.AjustarTagNro, l.nro),
                     QStringLiteral("Número"));
  Gerador.GerarCampo(tdcTexto, id("05"), L("xCpl"), 1, 60, 0, l.xCpl, QStringLiteral("Complemento"));
  Gerador.GerarCampo(tdcTexto, id("06"), L("xBairro"), 1, 60, 1, l.xBairro, QStringLiteral("Bairro"));
  Gerador.GerarCampo(tdcInteiro, id("07"), L("cMun"), 1, 7, 1, cMun, QStringLiteral("Código do município"));
  if (!ValidarCodigoMunicipio(cMun))
    Gerador.AdicionarAlerta(id("07"), L("cMun"), QStringLiteral("Código do município"), kInvalido);
  Gerador.GerarCampo(tdcTexto, id("08"), L("xMun"), 2, 60, 1, xMun, QStringLiteral("Nome do município"));
  Gerador.GerarCampo(tdcTexto, id("09"), L("UF"), 2, 2, 1, uf, QStringLiteral("Sigla da UF"));
  if (!ValidarUF(uf)) Gerador.AdicionarAlerta(id("09"), L("UF"), QStringLiteral("Sigla da UF"), kInvalido);
  grupo(u'/' + QString::fromLatin1(grupoTag));
}

// One group for each person allowed to fetch the XML. More than 10 cause an alert after the loop,
// with all of them already written.
void TNFeW::gerarAutXML() {
  for (const auto& a : NFe.autXML) {
    grupo(QStringLiteral("autXML"), "G50");
    Gerador.GerarCampoCNPJCPF(L("G51"), L("G52"), a.CNPJCPF, 1, true);
    grupo(QStringLiteral("/autXML"));
  }
  contagem(NFe.autXML.Count(), 10, "G50", "autXML");
}

void TNFeW::gerarDet() {
  // The items are taken by non-const reference because the tax methods below may change them:
  // gerarICMS can replace the CST and gerarIPI fills in an empty cEnq.
  for (auto& item : NFe.Det) {
    grupo(QStringLiteral("det nItem=\"") + QString::number(item.Prod.nItem) + u'"', "H01");
    gerarProd(item);
    gerarImposto(item);
    // The returned percentage opens this group; an IPI value with a percentage of zero is not
    // written. The group has to stand between imposto and infAdProd.
    if (positivo(item.pDevol)) {
      grupo(QStringLiteral("impostoDevol"), "U50");
      campo(tdcDecimal2, "U51", "pDevol", 1, 5, 1, item.pDevol, QStringLiteral("Percentual de mercadoria devolvida"));
      grupo(QStringLiteral("IPI"), "U60");
      campo(tdcDecimal2, "U61", "vIPIDevol", 1, 15, 1, item.vIPIDevol, QStringLiteral("Valor do IPI devolvido"));
      grupo(QStringLiteral("/IPI"));
      grupo(QStringLiteral("/impostoDevol"));
    }
    // Back to the item's level after the product and tax groups, before a field that belongs
    // directly to det.
    Gerador.IDNivel = QStringLiteral("H01");
    campo(tdcTexto, "V01", "infAdProd", 1, 500, 0, item.infAdProd, QStringLiteral("Informações Adicionais do Produto"));
    grupo(QStringLiteral("/det"));
  }
  contagem(NFe.Det.Count(), 990, "H02", "nItem");
}

// Writes the product and, after the common fields, the details for imports, exports, vehicles,
// medicines, weapons and fuel. Each of these is tested by itself, by its key field or by its list
// having entries.
void TNFeW::gerarProd(TDetCollectionItem& item) {
  TProd& p = item.Prod;
  grupo(QStringLiteral("prod"), "I01");
  campo(tdcTexto, "I02", "cProd", 1, 60, 1, p.cProd, QStringLiteral("Código do produto ou serviço"));
  campo(tdcTexto, "I03", "cEAN", 0, 14, 1, p.cEAN, QStringLiteral("GTIN (Global Trade Item Number) do produto"));
  QString xProd = p.xProd;
  // Model 65 in the test environment shows the notice in place of the description of item 1. The
  // test looks at nItem, not at the position in the list, and the other items keep their own
  // description.
  if (p.nItem == 1 && NFe.Ide.modelo == 65 && NFe.Ide.tpAmb == taHomologacao)
    xProd = QStringLiteral("NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
  campo(tdcTexto, "I04", "xProd", 1, 120, 1, xProd, QStringLiteral("Descrição do produto ou serviço"));
  // The NCM became required in 2.00; before that it is optional.
  campo(tdcTexto, "I05", "NCM", 2, 8, v100_ >= 200 ? 1 : 0, p.NCM, QStringLiteral("Código NCM"));
  for (const auto& n : p.NVE) {
    campo(tdcTexto, "I05a", "NVE", 6, 6, 0, n.NVE, QStringLiteral("Nomenclatura de Valor Aduaneiro e Estatística"));
    if (!ValidaNVE(n.NVE)) alerta("I05a", "NVE", QString(), kInvalido);
  }
  contagem(p.NVE.Count(), 8, "I05a", "NVE");
  campo(tdcTexto, "I05w", "CEST", 7, 7, 0, digitos("I05w", "CEST", p.CEST),
        QStringLiteral("Código Especificador da Substituição Tributária"));
  campo(tdcTexto, "I06", "EXTIPI", 2, 3, 0, p.EXTIPI, QStringLiteral("EX_TIPI"));
  campo(tdcDigitos, "I08", "CFOP", 4, 4, 1, digitos("I08", "CFOP", p.CFOP), QStringLiteral("CFOP"));
  campo(tdcTexto, "I09", "uCom", 1, 6, 1, p.uCom, QStringLiteral("Unidade Comercial"));
  campo(tdcDecimal4, "I10", "qCom", 0, 15, 1, p.qCom, QStringLiteral("Quantidade Comercial"));
  // Unit prices have up to ten decimals from 2.00 and four before, so a price of 1.23456 keeps its
  // last digit just in the newer layouts. The tributary unit price below follows the same rule.
  if (v100_ >= 200)
    campo(tdcDecimal10, "I10a", "vUnCom", 0, 21, 1, p.vUnCom, QStringLiteral("Valor Unitário de Comercialização"));
  else
    campo(tdcDecimal4, "I10a", "vUnCom", 0, 21, 1, p.vUnCom, QStringLiteral("Valor Unitário de Comercialização"));
  campo(tdcDecimal2, "I11", "vProd", 0, 15, 1, p.vProd, QStringLiteral("Valor Total Bruto dos Produtos ou Serviços"));
  campo(tdcTexto, "I12", "cEANTrib", 0, 14, 1, p.cEANTrib, QStringLiteral("GTIN da unidade tributável"));
  campo(tdcTexto, "I13", "uTrib", 1, 6, 1, p.uTrib, QStringLiteral("Unidade Tributável"));
  campo(tdcDecimal4, "I14", "qTrib", 0, 15, 1, p.qTrib, QStringLiteral("Quantidade Tributável"));
  if (v100_ >= 200)
    campo(tdcDecimal10, "I14a", "vUnTrib", 0, 21, 1, p.vUnTrib, QStringLiteral("Valor Unitário de tributação"));
  else
    campo(tdcDecimal4, "I14a", "vUnTrib", 0, 21, 1, p.vUnTrib, QStringLiteral("Valor Unitário de tributação"));
  campo(tdcDecimal2, "I15", "vFrete", 0, 15, 0, p.vFrete, QStringLiteral("Valor Total do Frete"));
  campo(tdcDecimal2, "I16", "vSeg", 0, 15, 0, p.vSeg, QStringLiteral("Valor Total do Seguro"));
  campo(tdcDecimal2, "I17", "vDesc", 0, 15, 0, p.vDesc, QStringLiteral("Valor do Desconto"));
  campo(tdcDecimal2, "I17a", "vOutro", 0, 15, 0, p.vOutro, QStringLiteral("Outras despesas acessórias"));
  if (v100_ >= 200)
    campo(tdcTexto, "I17b", "indTot", 1, 1, 1, IndTotToStr(p.IndTot), QStringLiteral("Indicador de Totalização"));

  // Each import declaration holds its list of additions, and each list has its own limit of 100:
  // additions are counted per declaration, declarations per item.
  for (const auto& di : p.DI) {
    grupo(QStringLiteral("DI"), "I18");
    campo(tdcTexto, "I19", "nDI", 1, 12, 1, di.nDi, QStringLiteral("Número do Documento de Importação"));
    if (!ValidaNumeroDI(di.nDi)) alerta("I19", "nDI", QStringLiteral("Número do Documento de Importação"), kInvalido);
    campo(tdcData, "I20", "dDI", 10, 10, 1, di.dDi, QStringLiteral("Data de registro da DI"));
    campo(tdcTexto, "I21", "xLocDesemb", 1, 60, 1, di.xLocDesemb, QStringLiteral("Local de desembaraço"));
    campo(tdcTexto, "I22", "UFDesemb", 2, 2, 1, di.UFDesemb, QStringLiteral("Sigla da UF onde ocorreu o desembaraço"));
    if (!ValidarUF(di.UFDesemb))
      alerta("I22", "UFDesemb", QStringLiteral("Sigla da UF onde ocorreu o desembaraço"), kInvalido);
    campo(tdcData, "I23", "dDesemb", 10, 10, 1, di.dDesemb, QStringLiteral("Data do desembaraço aduaneiro"));
    // Transport route, AFRMM, form of import and the acquirer's data entered the declaration in
    // 3.00; for earlier layouts they are left out.
    if (v100_ >= 300) {
      campo(tdcTexto, "I23a", "tpViaTransp", 2, 2, 1, TpViaTranspToStr(di.tpViaTransp),
            QStringLiteral("Via de transporte internacional"));
      // AFRMM is required for transport by sea, where even a zero has to be stated, and optional
      // for the other routes.
      campo(tdcDecimal2, "I23b", "vAFRMM", 0, 15, di.tpViaTransp == tvMaritima ? 1 : 0, di.vAFRMM,
            QStringLiteral("Valor do AFRMM"));
      campo(tdcTexto, "I23c", "tpIntermedio", 1, 1, 1, TpIntermedioToStr(di.tpIntermedio),
            QStringLiteral("Forma de importação"));
      campo(tdcTexto, "I23d", "CNPJ", 14, 14, 0, di.CNPJ, QStringLiteral("CNPJ do adquirente ou encomendante"));
      campo(tdcTexto, "I23e", "UFTerceiro", 2, 2, 0, di.UFTerceiro, QStringLiteral("Sigla da UF do adquirente"));
      if (!di.UFTerceiro.isEmpty() && !ValidarUF(di.UFTerceiro))
        alerta("I23e", "UFTerceiro", QStringLiteral("Sigla da UF do adquirente"), kInvalido);
    }
    campo(tdcTexto, "I24", "cExportador", 1, 60, 1, di.cExportador, QStringLiteral("Código do exportador"));
    for (const auto& a : di.adi) {
      grupo(QStringLiteral("adi"), "I25");
      campo(tdcInteiro, "I26", "nAdicao", 1, 3, 1, a.nAdicao, QStringLiteral("Número da Adição"));
      campo(tdcInteiro, "I27", "nSeqAdic", 1, 3, 1, a.nSeqAdi,
            QStringLiteral("Número sequencial do item dentro da adição"));
      campo(tdcTexto, "I28", "cFabricante", 1, 60, 1, a.cFabricante,
            QStringLiteral("Código do fabricante estrangeiro"));
      campo(tdcDecimal2, "I29", "vDescDI", 0, 15, 0, a.vDescDI, QStringLiteral("Valor do desconto do item da DI"));
      campo(tdcTexto, "I29a", "nDraw", 9, 11, 0, a.nDraw, QStringLiteral("Número do ato concessório de Drawback"));
      // An empty drawback number is acceptable, as the field is optional; the format is checked
      // when something was given.
      if (!a.nDraw.trimmed().isEmpty() && !ValidaNumeroDrawback(a.nDraw))
        alerta("I29a", "nDraw", QStringLiteral("Número do ato concessório de Drawback"), kInvalido);
      grupo(QStringLiteral("/adi"));
    }
    contagem(di.adi.Count(), 100, "I25", "adi");
    grupo(QStringLiteral("/DI"));
  }
  contagem(p.DI.Count(), 100, "I18", "DI");

  for (const auto& ex : p.detExport) {
    grupo(QStringLiteral("detExport"), "I50");
    campo(tdcTexto, "I51", "nDraw", 9, 11, 0, ex.nDraw, QStringLiteral("Número do ato concessório de Drawback"));
    if (!ex.nDraw.trimmed().isEmpty() && !ValidaNumeroDrawback(ex.nDraw))
      alerta("I51", "nDraw", QStringLiteral("Número do ato concessório de Drawback"), kInvalido);
    // Either the registration number or the key shows an indirect export. From there all three
    // fields are required and both validations run, so half-filled data leads to alerts instead of
    // being dropped.
    if (!ex.nRE.isEmpty() || !ex.chNFe.isEmpty()) {
      grupo(QStringLiteral("exportInd"), "I52");
      campo(tdcTexto, "I53", "nRE", 12, 12, 1, ex.nRE, QStringLiteral("Registro de exportação"));
      if (!ValidaNumeroRE(ex.nRE)) alerta("I53", "nRE", QStringLiteral("Registro de exportação"), kInvalido);
      campo(tdcDigitos, "I54", "chNFe", 44, 44, 1, digitos("I54", "chNFe", ex.chNFe),
            QStringLiteral("Chave de acesso da NF-e de exportação"));
      if (!ValidarChaveAcesso(ex.chNFe))
        alerta("I54", "chNFe", QStringLiteral("Chave de acesso da NF-e de exportação"), kInvalido);
      campo(tdcDecimal4, "I55", "qExport", 0, 15, 1, ex.qExport, QStringLiteral("Quantidade do item exportado"));
      grupo(QStringLiteral("/exportInd"));
    }
    grupo(QStringLiteral("/detExport"));
  }
  contagem(p.detExport.Count(), 500, "I50", "detExport");

  campo(tdcTexto, "I30", "xPed", 1, 15, 0, p.xPed, QStringLiteral("Número do Pedido de Compra"));
  campo(tdcTexto, "I31", "nItemPed", 6, 6, 0, digitos("I31", "nItemPed", p.nItemPed),
        QStringLiteral("Item do Pedido de Compra"));
  campo(tdcTexto, "I70", "nFCI", 36, 36, 0, p.nFCI, QStringLiteral("Número de controle da FCI"));

  // The chassis number opens the vehicle group. Nearly all its fields are required, so a vehicle
  // without chassis is left out as a whole instead of producing a row of empty fields.
  if (!p.veicProd.chassi.trimmed().isEmpty()) {
    const TveicProd& v = p.veicProd;
    grupo(QStringLiteral("veicProd"), "J01");
    campo(tdcTexto, "J02", "tpOp", 1, 1, 1, TpOpToStr(v.tpOP), QStringLiteral("Tipo da Operação"));
    campo(tdcTexto, "J03", "chassi", 17, 17, 1, v.chassi, QStringLiteral("Chassi do veículo"));
    campo(tdcTexto, "J04", "cCor", 4, 4, 1, v.cCor, QStringLiteral("Cor"));
    campo(tdcTexto, "J05", "xCor", 1, 40, 1, v.xCor, QStringLiteral("Descrição da Cor"));
    campo(tdcTexto, "J06", "pot", 4, 4, 1, v.pot, QStringLiteral("Potência Motor"));
    // Two tags were renamed in 2.00: cilin was CM3, and CMT further down was CMKG. The ids and the
    // source fields are the same for both names.
    campo(tdcTexto, "J07", v100_ >= 200 ? "cilin" : "CM3", 4, 4, 1, v.Cilin, QStringLiteral("Cilindradas"));
    campo(tdcTexto, "J08", "pesoL", 0, 9, 1, v.pesoL, QStringLiteral("Peso Líquido"));
    campo(tdcTexto, "J09", "pesoB", 0, 9, 1, v.pesoB, QStringLiteral("Peso Bruto"));
    campo(tdcTexto, "J10", "nSerie", 0, 9, 1, v.nSerie, QStringLiteral("Serial (série)"));
    campo(tdcTexto, "J11", "tpComb", 2, 2, 1, v.tpComb, QStringLiteral("Tipo de combustível"));
    campo(tdcTexto, "J12", "nMotor", 0, 21, 1, v.nMotor, QStringLiteral("Número de Motor"));
    campo(tdcTexto, "J13", v100_ >= 200 ? "CMT" : "CMKG", 9, 9, 1, v.CMT,
          QStringLiteral("Capacidade Máxima de Tração"));
    campo(tdcTexto, "J14", "dist", 0, 4, 1, v.dist, QStringLiteral("Distância entre eixos"));
    campo(tdcInteiro, "J16", "anoMod", 0, 4, 1, v.anoMod, QStringLiteral("Ano Modelo de Fabricação"));
    campo(tdcInteiro, "J17", "anoFab", 0, 4, 1, v.anoFab, QStringLiteral("Ano de Fabricação"));
    campo(tdcTexto, "J18", "tpPint", 0, 1, 1, v.tpPint, QStringLiteral("Tipo de Pintura"));
    campo(tdcInteiro, "J19", "tpVeic", 0, 2, 1, v.tpVeic, QStringLiteral("Tipo de Veículo"));
    campo(tdcInteiro, "J20", "espVeic", 0, 1, 1, v.espVeic, QStringLiteral("Espécie de Veículo"));
    campo(tdcTexto, "J21", "VIN", 0, 1, 1, v.VIN, QStringLiteral("Condição do VIN"));
    campo(tdcTexto, "J22", "condVeic", 0, 1, 1, CondVeicToStr(v.condVeic), QStringLiteral("Condição do Veículo"));
    campo(tdcTexto, "J23", "cMod", 0, 6, 1, v.cMod, QStringLiteral("Código Marca Modelo"));
    if (v100_ >= 200) {
      campo(tdcTexto, "J24", "cCorDENATRAN", 0, 2, 1, v.cCorDENATRAN, QStringLiteral("Código da Cor"));
      campo(tdcInteiro, "J25", "lota", 1, 3, 1, v.lota, QStringLiteral("Capacidade máxima de lotação"));
      campo(tdcInteiro, "J26", "tpRest", 1, 1, 1, v.tpRest, QStringLiteral("Restrição"));
    }
    grupo(QStringLiteral("/veicProd"));
  }
  for (const auto& m : p.med) {
    grupo(QStringLiteral("med"), "K01");
    campo(tdcTexto, "K02", "nLote", 1, 20, 1, m.nLote, QStringLiteral("Número do Lote"));
    campo(tdcDecimal3, "K03", "qLote", 0, 11, 1, m.qLote, QStringLiteral("Quantidade de produto no Lote"));
    campo(tdcData, "K04", "dFab", 10, 10, 1, m.dFab, QStringLiteral("Data de fabricação"));
    campo(tdcData, "K05", "dVal", 10, 10, 1, m.dVal, QStringLiteral("Data de validade"));
    campo(tdcDecimal2, "K06", "vPMC", 0, 15, 1, m.vPMC, QStringLiteral("Preço máximo consumidor"));
    grupo(QStringLiteral("/med"));
  }
  contagem(p.med.Count(), 500, "K01", "med");
  for (const auto& a : p.arma) {
    grupo(QStringLiteral("arma"), "L01");
    campo(tdcTexto, "L02", "tpArma", 1, 1, 1, TpArmaToStr(a.tpArma),
          QStringLiteral("Indicador do tipo de arma de fogo"));
    campo(tdcTexto, "L03", "nSerie", 1, 15, 1, a.nSerie, QStringLiteral("Número de série da arma"));
    campo(tdcTexto, "L04", "nCano", 1, 15, 1, a.nCano, QStringLiteral("Número de série do cano"));
    campo(tdcTexto, "L05", "descr", 1, 256, 1, a.descr, QStringLiteral("Descrição completa da arma"));
    grupo(QStringLiteral("/arma"));
  }
  contagem(p.arma.Count(), 500, "L01", "arma");
  // The ANP code decides whether this item is fuel; without it nothing in comb is looked at.
  if (p.comb.cProdANP > 0) {
    const TComb& c = p.comb;
    // Any one of these eight amounts above zero shows that the caller filled in the ICMS of the
    // fuel in the old way.
    const bool icmsComb = positivo(c.ICMS.vBCICMS) || positivo(c.ICMS.vICMS) || positivo(c.ICMS.vBCICMSST) ||
                          positivo(c.ICMS.vICMSST) || positivo(c.ICMSInter.vBCICMSSTDest) ||
                          positivo(c.ICMSInter.vICMSSTDest) || positivo(c.ICMSCons.vBCICMSSTCons) ||
                          positivo(c.ICMSCons.vICMSSTCons);
    // Selects the older form of the group: a layout before 2.00 together with ICMS amounts.
    // Version 1.10 with a vBCICMS of 100.00 takes it, while the same version without amounts, or
    // version 2.00 with them, takes the newer form.
    const bool antigo = v100_ < 200 && icmsComb;
    grupo(QStringLiteral("comb"), "L01");
    campo(tdcInteiro, "L102", "cProdANP", 9, 9, 1, c.cProdANP, QStringLiteral("Código de produto da ANP"));
    campo(tdcDecimal4, "L102a", "pMixGN", 0, 6, 0, c.pMixGN, QStringLiteral("Percentual de Gás Natural"));
    if (!c.CODIF.trimmed().isEmpty())
      campo(tdcDigitos, "L103", "CODIF", 0, 21, 1, c.CODIF,
            QStringLiteral("Código de autorização / registro do CODIF"));
    // Tested against zero rather than above it, so a negative quantity is written too.
    if (naoZero(c.qTemp))
      campo(tdcDecimal4, "L104", "qTemp", 1, 16, 1, c.qTemp,
            QStringLiteral("Quantidade de combustível faturada à temperatura ambiente"));
    // In the newer form the UF of consumption belongs directly to comb. In the older one it comes
    // from ICMSCons and is written inside that group, so the two places exclude each other.
    if (!antigo) {
      campo(tdcTexto, "L120", "UFCons", 2, 2, 1, c.UFcons, QStringLiteral("Sigla da UF de consumo"));
      if (!ValidarUF(c.UFcons)) alerta("L120", "UFCons", QStringLiteral("Sigla da UF de consumo"), kInvalido);
    }
    if (positivo(c.CIDE.qBCProd) || positivo(c.CIDE.vAliqProd) || positivo(c.CIDE.vCIDE)) {
      grupo(QStringLiteral("CIDE"), "L105");
      campo(tdcDecimal4, "L106", "qBCProd", 1, 16, 1, c.CIDE.qBCProd, QStringLiteral("BC da CIDE"));
      campo(tdcDecimal4, "L107", "vAliqProd", 1, 15, 1, c.CIDE.vAliqProd, QStringLiteral("Valor da alíquota da CIDE"));
      campo(tdcDecimal2, "L108", "vCIDE", 1, 15, 1, c.CIDE.vCIDE, QStringLiteral("Valor da CIDE"));
      grupo(QStringLiteral("/CIDE"));
    }
    // A nozzle number above zero opens the pump readings, which also belong to the newer form.
    if (!antigo && c.encerrante.nBico > 0) {
      grupo(QStringLiteral("encerrante"), "LA11");
      campo(tdcInteiro, "LA12", "nBico", 1, 3, 1, c.encerrante.nBico, QStringLiteral("Número do bico"));
      campo(tdcInteiro, "LA13", "nBomba", 1, 3, 0, c.encerrante.nBomba, QStringLiteral("Número da bomba"));
      campo(tdcInteiro, "LA14", "nTanque", 1, 3, 1, c.encerrante.nTanque, QStringLiteral("Número do tanque"));
      campo(tdcDecimal3, "LA15", "vEncIni", 1, 15, 1, c.encerrante.vEncIni,
            QStringLiteral("Valor do encerrante no início"));
      campo(tdcDecimal3, "LA16", "vEncFin", 1, 15, 1, c.encerrante.vEncFin,
            QStringLiteral("Valor do encerrante no final"));
      grupo(QStringLiteral("/encerrante"));
    }
    // ICMSComb is required in the older form and written even if some of its four amounts are
    // zero. The interstate and consumer groups after it depend on their own amounts, and the
    // consumer group also on its UF.
    if (antigo) {
      grupo(QStringLiteral("ICMSComb"), "L109");
      campo(tdcDecimal2, "L110", "vBCICMS", 1, 15, 1, c.ICMS.vBCICMS);
      campo(tdcDecimal2, "L111", "vICMS", 1, 15, 1, c.ICMS.vICMS);
      campo(tdcDecimal2, "L112", "vBCICMSST", 1, 15, 1, c.ICMS.vBCICMSST);
      campo(tdcDecimal2, "L113", "vICMSST", 1, 15, 1, c.ICMS.vICMSST);
      grupo(QStringLiteral("/ICMSComb"));
      if (positivo(c.ICMSInter.vBCICMSSTDest) || positivo(c.ICMSInter.vICMSSTDest)) {
        grupo(QStringLiteral("ICMSInter"), "L114");
        campo(tdcDecimal2, "L115", "vBCICMSSTDest", 1, 15, 1, c.ICMSInter.vBCICMSSTDest);
        campo(tdcDecimal2, "L116", "vICMSSTDest", 1, 15, 1, c.ICMSInter.vICMSSTDest);
        grupo(QStringLiteral("/ICMSInter"));
      }
      if (positivo(c.ICMSCons.vBCICMSSTCons) || positivo(c.ICMSCons.vICMSSTCons) ||
          !c.ICMSCons.UFcons.trimmed().isEmpty()) {
        grupo(QStringLiteral("ICMSCons"), "L117");
        campo(tdcDecimal2, "L118", "vBCICMSSTCons", 1, 15, 1, c.ICMSCons.vBCICMSSTCons);
        campo(tdcDecimal2, "L119", "vICMSSTCons", 1, 15, 1, c.ICMSCons.vICMSSTCons);
        campo(tdcTexto, "L120", "UFCons", 2, 2, 1, c.ICMSCons.UFcons, QStringLiteral("Sigla da UF de consumo"));
        if (!ValidarUF(c.ICMSCons.UFcons))
          alerta("L120", "UFCons", QStringLiteral("Sigla da UF de consumo"), kInvalido);
        grupo(QStringLiteral("/ICMSCons"));
      }
    }
    grupo(QStringLiteral("/comb"));
  }
  // Written after all the specific groups since that is its place at the end of prod. The
  // validation runs just for a number that was filled in.
  campo(tdcTexto, "L109", "nRECOPI", 20, 20, 0, p.nRECOPI, QStringLiteral("Número do RECOPI"));
  if (!p.nRECOPI.trimmed().isEmpty() && !ValidaRECOPI(p.nRECOPI))
    alerta("L109", "nRECOPI", QStringLiteral("Número do RECOPI"), kInvalido);
  grupo(QStringLiteral("/prod"));
}

// Chooses between the taxes on goods and the tax on services for an item and then writes the
// contributions that apply to both. The order of the calls is the order of the groups inside
// imposto.
void TNFeW::gerarImposto(TDetCollectionItem& item) {
  TImposto& imp = item.Imposto;
  grupo(QStringLiteral("imposto"), "M01");
  campo(tdcDecimal2, "M02", "vTotTrib", 1, 15, 0, imp.vTotTrib, QStringLiteral("Valor aproximado total de tributos"));
  // An item is a service when it has an ISSQN taxation code or, in layouts above 3.00, a service
  // list code. With 3.10 and a cListServ of "14.01" the item gets ISSQN and no ICMS, even if ICMS
  // values are in the model.
  const bool servico = imp.ISSQN.cSitTrib != ISSQNcSitTribVazio || (v100_ > 300 && !imp.ISSQN.cListServ.isEmpty());
  if (servico) {
    // Services may carry IPI from 3.00 on, and it comes before ISSQN. gerarIPI still decides for
    // itself whether there is anything to write.
    if (v100_ >= 300) gerarIPI(imp.IPI);
    gerarISSQN(imp.ISSQN);
  } else {
    gerarICMS(imp.ICMS);
    gerarIPI(imp.IPI);
    gerarII(imp.II, item.Prod.CFOP);
  }
  gerarPIS(imp.PIS);
  gerarPISST(imp.PISST);
  gerarCOFINS(imp.COFINS);
  gerarCOFINSST(imp.COFINSST);
  // The share owed to the destination state depends on its calculation base; with a base of zero
  // the rates and values of the group are not written.
  if (positivo(imp.ICMSUFDest.vBCUFDest)) {
    const TICMSUFDest& u = imp.ICMSUFDest;
    grupo(QStringLiteral("ICMSUFDest"), "NA01");
    campo(tdcDecimal2, "NA03", "vBCUFDest", 1, 15, 1, u.vBCUFDest,
          QStringLiteral("Valor da BC do ICMS na UF de destino"));
    taxa("NA05", "pFCPUFDest", 1, u.pFCPUFDest);
    taxa("NA07", "pICMSUFDest", 1, u.pICMSUFDest);
    // The interstate rate keeps two decimals in this group, which is why it does not go through
    // taxa like its neighbours.
    campo(tdcDecimal2, "NA09", "pICMSInter", 1, 5, 1, u.pICMSInter, QStringLiteral("Alíquota interestadual"));
    taxa("NA11", "pICMSInterPart", 1, u.pICMSInterPart);
    campo(tdcDecimal2, "NA13", "vFCPUFDest", 1, 15, 1, u.vFCPUFDest);
    campo(tdcDecimal2, "NA15", "vICMSUFDest", 1, 15, 1, u.vICMSUFDest);
    campo(tdcDecimal2, "NA17", "vICMSUFRemet", 1, 15, 1, u.vICMSUFRemet);
    grupo(QStringLiteral("/ICMSUFDest"));
  }
  grupo(QStringLiteral("/imposto"));
}

// Writes the ICMS of an item. The emitter's tax regime picks between the CSOSN and CST families,
// and the code then picks the group name and fields. The lambdas at the top hold the runs of
// fields shared by several codes and read icms at the moment of the call.
void TNFeW::gerarICMS(TICMS& icms) {
  auto amount = [&](const char* id, const char* tag, int oc, Currency v) { campo(tdcDecimal2, id, tag, 1, 15, oc, v); };
  // Substitution fields in their fixed order. pMVA2 keeps the added-value margin at two decimals
  // whatever the layout; CST 90 and its shared form ask for it, the other codes let the version
  // decide.
  auto blocoST = [&](bool pMVA2 = false) {
    campo(tdcTexto, "N18", "modBCST", 1, 1, 1, ModBCSTToStr(icms.modBCST),
          QStringLiteral("Modalidade de determinação da BC do ICMS ST"));
    if (pMVA2)
      campo(tdcDecimal2, "N19", "pMVAST", 1, 5, 0, icms.pMVAST);
    else
      taxa("N19", "pMVAST", 0, icms.pMVAST);
    taxa("N20", "pRedBCST", 0, icms.pRedBCST);
    amount("N21", "vBCST", 1, icms.vBCST);
    taxa("N22", "pICMSST", 1, icms.pICMSST);
    amount("N23", "vICMSST", 1, icms.vICMSST);
  };
  // For codes without a base reduction. Where pRedBC takes part, its place before or after vBC
  // varies by code, so those cases write the fields one by one.
  auto baseNormal = [&] {
    campo(tdcTexto, "N13", "modBC", 1, 1, 1, ModBCToStr(icms.modBC),
          QStringLiteral("Modalidade de determinação da BC do ICMS"));
    amount("N15", "vBC", 1, icms.vBC);
    taxa("N16", "pICMS", 1, icms.pICMS);
    amount("N17", "vICMS", 1, icms.vICMS);
  };
  // The relieved amount has the same tags but different ids depending on the group, hence the two
  // parameters. Callers test the amount first, because both fields are required once written.
  auto deson = [&](const char* idV, const char* idM) {
    amount(idV, "vICMSDeson", 1, icms.vICMSDeson);
    campo(tdcTexto, idM, "motDesICMS", 1, 2, 1, MotDesICMSToStr(icms.motDesICMS),
          QStringLiteral("Motivo da desoneração do ICMS"));
  };

  grupo(QStringLiteral("ICMS"), "N01");
  // The regime prevails over the code: with a CRT other than Simples Nacional the item is written
  // by its CST and the CSOSN is dropped, which this alert makes visible.
  if (NFe.Emit.CRT != crtSimplesNacional && icms.CSOSN != csosnVazio)
    alerta("N12a", "CSOSN", QStringLiteral("Código de Situação da Operação – Simples Nacional"),
           QStringLiteral("CSOSN não gerado: o regime do emitente (CRT) não é o Simples Nacional [%1]")
               .arg(CSOSNToStr(icms.CSOSN)));
  if (NFe.Emit.CRT == crtSimplesNacional) {
    // Kept in a variable because the closing tag has to repeat exactly the suffix of the opening
    // one.
    const QString sufixo = CSOSNToStrGrupo(icms.CSOSN);
    grupo(QStringLiteral("ICMSSN") + sufixo, ("N" + CSOSNToStrTagPos(icms.CSOSN).toStdString()).c_str());
    campo(tdcTexto, "N11", "orig", 1, 1, 1, OrigToStr(icms.orig), QStringLiteral("Origem da mercadoria"));
    campo(tdcTexto, "N12a", "CSOSN", 3, 3, 1, CSOSNToStr(icms.CSOSN),
          QStringLiteral("Código de Situação da Operação – Simples Nacional"));
    auto credito = [&] {
      taxa("N29", "pCredSN", 1, icms.pCredSN);
      amount("N30", "vCredICMSSN", 1, icms.vCredICMSSN);
    };
    switch (icms.CSOSN) {
      case csosn101:
        credito();
        break;
      case csosn201:
        blocoST();
        credito();
        break;
      case csosn202:
      case csosn203:
        blocoST();
        break;
      // The amounts withheld earlier are optional as a pair: one of them above zero writes both,
      // and with neither the group ends after the CSOSN.
      case csosn500:
        if (positivo(icms.vBCSTRet) || positivo(icms.vICMSSTRet)) {
          amount("N26", "vBCSTRet", 1, icms.vBCSTRet);
          amount("N27", "vICMSSTRet", 1, icms.vICMSSTRet);
        }
        break;
      // This code is the open case: own ICMS, substitution and credit are each written if they
      // have values, so the group may hold any combination of the three.
      case csosn900:
        if (positivo(icms.vBC) || positivo(icms.vICMS)) {
          campo(tdcTexto, "N13", "modBC", 1, 1, 1, ModBCToStr(icms.modBC));
          amount("N15", "vBC", 1, icms.vBC);
          taxa("N14", "pRedBC", 0, icms.pRedBC);
          taxa("N16", "pICMS", 1, icms.pICMS);
          amount("N17", "vICMS", 1, icms.vICMS);
        }
        if (positivo(icms.vBCST) || positivo(icms.vICMSST)) blocoST();
        // The rate decides here; a credit value with a rate of zero is not written.
        if (positivo(icms.pCredSN)) credito();
        break;
      // The remaining codes have no values of their own, so origin and CSOSN make up the whole
      // group.
      default:
        break;
    }
    grupo(QStringLiteral("/ICMSSN") + sufixo);
  } else {
    // Signs that CST 41 is really a transfer of ICMS withheld earlier, and so needs the group with
    // the withheld and destination amounts.
    const bool temRetido =
        naoZero(icms.vBCSTRet) || naoZero(icms.vICMSSTRet) || naoZero(icms.vBCSTDest) || naoZero(icms.vICMSSTDest);
    // Signs that the operation is shared between states: a UF to which the substitution tax is
    // owed, or a percentage of the own operation.
    const bool partilha = !icms.UFST.isEmpty() || naoZero(icms.pBCOp);
    // Codes 41, 10 and 90 each cover two groups of the layout, and the amounts tell which. CST 10
    // with UFST "SP" becomes cstPart10 and goes to ICMSPart. The new code is stored in the model,
    // so it is still there in a later run, and it must be settled before the suffix and the field
    // switch below.
    if (icms.CST == cst41 && temRetido) icms.CST = cstRep41;
    if (icms.CST == cst10 && partilha) icms.CST = cstPart10;
    if (icms.CST == cst90 && partilha) icms.CST = cstPart90;
    // The group name does not follow the code one to one: 40, 41 and 50 share ICMS40, both shared
    // forms use ICMSPart, and the transfer uses ICMSST. Codes not listed, such as 00 or 60, give
    // their own two digits.
    QString sufixo;
    switch (icms.CST) {
      case cst40:
      case cst41:
      case cst50:
        sufixo = QStringLiteral("40");
        break;
      case cstPart10:
      case cstPart90:
        sufixo = QStringLiteral("Part");
        break;
      case cstRep41:
        sufixo = QStringLiteral("ST");
        break;
      case cst45:
      case cstVazio:
      case cstICMSOutraUF:
      case cstICMSSN:
        break;
      default:
        sufixo = CSTICMSToStr(icms.CST);
    }
    grupo(QStringLiteral("ICMS") + sufixo, ("N" + CSTICMSToStrTagPos(icms.CST).toStdString()).c_str());
    campo(tdcTexto, "N11", "orig", 1, 1, 1, OrigToStr(icms.orig), QStringLiteral("Origem da mercadoria"));
    campo(tdcTexto, "N12", "CST", 2, 2, 1, CSTICMSToStr(icms.CST), QStringLiteral("Tributação do ICMS"));
    switch (icms.CST) {
      case cst00:
        baseNormal();
        break;
      case cst10:
        baseNormal();
        blocoST();
        break;
      // Same fields as the reduced base plus substitution, followed by the percentage of the own
      // operation and the UF that receives the tax, both required in this group.
      case cstPart10:
        campo(tdcTexto, "N13", "modBC", 1, 1, 1, ModBCToStr(icms.modBC));
        amount("N15", "vBC", 1, icms.vBC);
        campo(tdcDecimal2, "N14", "pRedBC", 1, 5, 0, icms.pRedBC);
        taxa("N16", "pICMS", 1, icms.pICMS);
        amount("N17", "vICMS", 1, icms.vICMS);
        blocoST();
        taxa("N25", "pBCOp", 1, icms.pBCOp);
        campo(tdcTexto, "N24", "UFST", 2, 2, 1, icms.UFST, QStringLiteral("UF para qual é devido o ICMS ST"));
        break;
      // The base reduction is what defines this code, so pRedBC is required here and precedes vBC.
      case cst20:
        campo(tdcTexto, "N13", "modBC", 1, 1, 1, ModBCToStr(icms.modBC));
        taxa("N14", "pRedBC", 1, icms.pRedBC);
        amount("N15", "vBC", 1, icms.vBC);
        taxa("N16", "pICMS", 1, icms.pICMS);
        amount("N17", "vICMS", 1, icms.vICMS);
        if (v100_ >= 310 && positivo(icms.vICMSDeson)) deson("N17a", "N17b");
        break;
      case cst30:
        blocoST();
        if (v100_ >= 310 && positivo(icms.vICMSDeson)) deson("N23a", "N23b");
        break;
      case cst40:
      case cst41:
      case cst50:
        // With neither amount above zero the group holds just origin and CST, the plain case of an
        // exempt or untaxed item.
        if (v100_ >= 310) {
          // The 3.10 group carries only the relieved ICMS; an amount kept in vICMS (the older
          // form of the same relief) goes there so that the document stays valid.
          if (positivo(icms.vICMSDeson)) {
            deson("N13a", "N13b");
          } else if (positivo(icms.vICMS)) {
            amount("N13a", "vICMSDeson", 1, icms.vICMS);
            campo(tdcTexto, "N13b", "motDesICMS", 1, 2, 1, MotDesICMSToStr(icms.motDesICMS));
          }
        } else {
          // Before 3.10 the relieved amount is kept in vICMS itself, and the reason is given just
          // when there is such an amount.
          amount("N17", "vICMS", 0, icms.vICMS);
          if (positivo(icms.vICMS)) campo(tdcTexto, "N28", "motDesICMS", 1, 1, 0, MotDesICMSToStr(icms.motDesICMS));
        }
        break;
      // With deferral every field may be absent, as how much must be stated depends on the case;
      // all but vICMS are therefore optional without conditions.
      case cst51:
        campo(tdcTexto, "N13", "modBC", 1, 1, 0, ModBCToStr(icms.modBC));
        taxa("N14", "pRedBC", 0, icms.pRedBC);
        amount("N15", "vBC", 0, icms.vBC);
        taxa("N16", "pICMS", 0, icms.pICMS);
        amount("N16a", "vICMSOp", 0, icms.vICMSOp);
        taxa("N16b", "pDif", 0, icms.pDif);
        amount("N16c", "vICMSDif", 0, icms.vICMSDif);
        // Once a rate or a deferral percentage is given, the resulting tax must be stated even if
        // it is zero. With pICMS 18 and pDif 100 the whole tax is deferred, and vICMS is still a
        // required field with value 0.
        amount("N17", "vICMS", naoZero(icms.pICMS) || naoZero(icms.pDif) ? 1 : 0, icms.vICMS);
        break;
      case cst60:
        // From 2.00 the amounts are those withheld earlier and may both be absent. The older
        // layouts use the ordinary substitution tags and require them, reading vBCST and vICMSST
        // instead of the Ret fields.
        if (v100_ >= 200) {
          if (positivo(icms.vBCSTRet) || positivo(icms.vICMSSTRet)) {
            amount("N26", "vBCSTRet", 1, icms.vBCSTRet);
            amount("N27", "vICMSSTRet", 1, icms.vICMSSTRet);
          }
        } else {
          amount("N21", "vBCST", 1, icms.vBCST);
          amount("N23", "vICMSST", 1, icms.vICMSST);
        }
        break;
      case cst70:
        campo(tdcTexto, "N13", "modBC", 1, 1, 1, ModBCToStr(icms.modBC));
        taxa("N14", "pRedBC", 1, icms.pRedBC);
        amount("N15", "vBC", 1, icms.vBC);
        taxa("N16", "pICMS", 1, icms.pICMS);
        amount("N17", "vICMS", 1, icms.vICMS);
        blocoST();
        if (v100_ >= 300 && positivo(icms.vICMSDeson)) deson("N23a", "N23b");
        break;
      case cst90:
      case cstPart90:
        // As with CSOSN 900, own ICMS and substitution appear independently, each when its base or
        // its value is above zero.
        if (positivo(icms.vBC) || positivo(icms.vICMS)) {
          campo(tdcTexto, "N13", "modBC", 1, 1, 1, ModBCToStr(icms.modBC));
          amount("N15", "vBC", 1, icms.vBC);
          taxa("N14", "pRedBC", 0, icms.pRedBC);
          taxa("N16", "pICMS", 1, icms.pICMS);
          amount("N17", "vICMS", 1, icms.vICMS);
        }
        if (positivo(icms.vBCST) || positivo(icms.vICMSST)) blocoST(true);
        if (icms.CST == cst90 && v100_ >= 310 && positivo(icms.vICMSDeson)) deson("N23a", "N23b");
        // The shared form of 90 uses the same fields and adds these two, which is why both codes
        // enter the same case.
        if (icms.CST == cstPart90) {
          taxa("N25", "pBCOp", 1, icms.pBCOp);
          campo(tdcTexto, "N24", "UFST", 2, 2, 1, icms.UFST, QStringLiteral("UF para qual é devido o ICMS ST"));
        }
        break;
      // All four amounts are required, zeros included, though a single one different from zero was
      // enough to bring a CST 41 here.
      case cstRep41:
        amount("N26", "vBCSTRet", 1, icms.vBCSTRet);
        amount("N27", "vICMSSTRet", 1, icms.vICMSSTRet);
        amount("N31", "vBCSTDest", 1, icms.vBCSTDest);
        amount("N32", "vICMSSTDest", 1, icms.vICMSSTDest);
        break;
      default:
        break;
    }
    // Uses the suffix worked out after the reclassification, the same one as in the opening tag.
    grupo(QStringLiteral("/ICMS") + sufixo);
  }
  grupo(QStringLiteral("/ICMS"));
}

// IPI is optional, and three tests in a row decide whether to write it: the model of the document,
// the taxed or untaxed code, and whether anything was filled in.
void TNFeW::gerarIPI(TIPI& ipi) {
  if (NFe.Ide.modelo != 55) return;
  // These four codes use the group with values; every other code goes to IPINT, which carries
  // nothing but the code.
  const bool tributado = ipi.CST == ipi00 || ipi.CST == ipi49 || ipi.CST == ipi50 || ipi.CST == ipi99;
  if (!Opcoes.GerarTagIPIparaNaoTributado && !tributado) return;
  // Code 00 with no legal framework code and all amounts at zero is taken as an IPI nobody filled
  // in, so the group is left out. One amount or a cEnq is enough to have it written.
  if (ipi.cEnq.isEmpty() && ipi.CST == ipi00 && !naoZero(ipi.vBC) && !naoZero(ipi.qUnid) && !naoZero(ipi.vUnid) &&
      !naoZero(ipi.pIPI) && !naoZero(ipi.vIPI))
    return;
  grupo(QStringLiteral("IPI"), "O01");
  campo(tdcTexto, "O02", "clEnq", 1, 5, 0, ipi.clEnq, QStringLiteral("Classe de enquadramento do IPI"));
  campo(tdcTexto, "O03", "CNPJProd", 14, 14, 0, ipi.CNPJProd, QStringLiteral("CNPJ do produtor da mercadoria"));
  campo(tdcTexto, "O04", "cSelo", 1, 60, 0, ipi.cSelo, QStringLiteral("Código do selo de controle IPI"));
  campo(tdcInteiro, "O05", "qSelo", 1, 12, 0, ipi.qSelo, QStringLiteral("Quantidade de selo de controle"));
  // The field is required, so an empty framework code gets 999. The default is stored in the model
  // and is seen there after the run. It has to come after the test for an unfilled IPI, which
  // looks for an empty cEnq.
  if (ipi.cEnq.isEmpty()) ipi.cEnq = QStringLiteral("999");
  campo(tdcTexto, "O06", "cEnq", 3, 3, 1, ipi.cEnq, QStringLiteral("Código de Enquadramento Legal do IPI"));
  if (!tributado) {
    grupo(QStringLiteral("IPINT"), "O08");
    campo(tdcTexto, "O09", "CST", 2, 2, 1, CSTIPIToStr(ipi.CST),
          QStringLiteral("Código da situação tributária do IPI"));
    grupo(QStringLiteral("/IPINT"));
  } else {
    // The tax is computed either by rate on a base or by quantity, and the sums show which data
    // are present: vBC 100 with pIPI 0 still counts as by value.
    const bool porValor = (ipi.pIPI + ipi.vBC).raw() > 0;
    const bool porQtde = (ipi.vUnid + ipi.qUnid).raw() > 0;
    if (porValor && porQtde)
      alerta("O07", "IPITrib", QString(),
             QStringLiteral("As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e <vUnid>"));
    grupo(QStringLiteral("IPITrib"), "O07");
    campo(tdcTexto, "O09", "CST", 2, 2, 1, CSTIPIToStr(ipi.CST),
          QStringLiteral("Código da situação tributária do IPI"));
    // Quantity wins when both kinds are filled in: vBC 100 and pIPI 5 together with qUnid 2 and
    // vUnid 1 give the alert and then the quantity fields. With neither, the value form is written
    // with its zeros.
    if (porQtde) {
      campo(tdcDecimal4, "O11", "qUnid", 1, 16, 1, ipi.qUnid);
      campo(tdcDecimal4, "O12", "vUnid", 1, 15, 1, ipi.vUnid);
      campo(tdcDecimal2, "O14", "vIPI", 1, 15, 1, ipi.vIPI);
    } else {
      campo(tdcDecimal2, "O10", "vBC", 1, 15, 1, ipi.vBC);
      taxa("O13", "pIPI", 1, ipi.pIPI);
      campo(tdcDecimal2, "O14", "vIPI", 1, 15, 1, ipi.vIPI);
    }
    grupo(QStringLiteral("/IPITrib"));
  }
  grupo(QStringLiteral("/IPI"));
}

void TNFeW::gerarII(const TII& ii, const QString& cfop) {
  // A CFOP starting with 3 is an entry from abroad and needs the group even with nothing to pay:
  // 3102 with all amounts at zero writes four zeros. For other operations one amount above zero is
  // needed.
  if (!(positivo(ii.vBc) || positivo(ii.vDespAdu) || positivo(ii.vII) || positivo(ii.vIOF) || cfop.startsWith(u'3')))
    return;
  grupo(QStringLiteral("II"), "P01");
  campo(tdcDecimal2, "P02", "vBC", 1, 15, 1, ii.vBc, QStringLiteral("Valor BC do Imposto de Importação"));
  campo(tdcDecimal2, "P03", "vDespAdu", 1, 15, 1, ii.vDespAdu, QStringLiteral("Valor despesas aduaneiras"));
  campo(tdcDecimal2, "P04", "vII", 1, 15, 1, ii.vII, QStringLiteral("Valor Imposto de Importação"));
  campo(tdcDecimal2, "P04", "vIOF", 1, 15, 1, ii.vIOF, QStringLiteral("Valor Imposto sobre Operações Financeiras"));
  grupo(QStringLiteral("/II"));
}

namespace {
// Tags, ids and alert text that differ between PIS and COFINS, so that one routine can write both.
// The tables are filled by position: a field added or moved here has to be moved in kPis and
// kCofins too, since all of them are of the same type and the compiler would not notice a swap.
struct PisCofins {
  const char* grupo;
  const char* gAliq;
  const char* gQtde;
  const char* gNT;
  const char* gOutr;
  const char* idGrupo;
  const char* idAliq;
  const char* idQtde;
  const char* idNT;
  const char* idOutr;
  const char* idCST;
  const char* idVBC;
  const char* tagTaxa;
  const char* idTaxa;
  const char* idQBC;
  const char* idVAliq;
  const char* tagValor;
  const char* idValor;
  // Holds accented text and is read as UTF-8, while the tag names are plain ASCII and are read as
  // Latin-1.
  const char* alerta;
};
const PisCofins kPis{"PIS",
                     "PISAliq",
                     "PISQtde",
                     "PISNT",
                     "PISOutr",
                     "Q01",
                     "Q02",
                     "Q03",
                     "Q04",
                     "Q05",
                     "Q06",
                     "Q07",
                     "pPIS",
                     "Q08",
                     "Q10",
                     "Q11",
                     "vPIS",
                     "Q09",
                     "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"};
const PisCofins kCofins{
    "COFINS",
    "COFINSAliq",
    "COFINSQtde",
    "COFINSNT",
    "COFINSOutr",
    "S01",
    "S02",
    "S03",
    "S04",
    "S05",
    "S06",
    "S07",
    "pCOFINS",
    "S08",
    "S09",
    "S10",
    "vCOFINS",
    "S11",
    "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"};
}  // namespace

// Shared by PIS and COFINS: cst is the two-digit code.
static void gerarPisCofins(
    TNFeW& w, const PisCofins& d, const QString& cst, Currency vBC, Currency taxa, Currency valor, Currency qBCProd,
    Currency vAliqProd, double v100,
    const std::function<void(TTipoDadoCampo, const char*, const char*, int, int, int, const Valor&)>& campo,
    const std::function<void(const char*, const char*, int, Currency)>& taxaFn,
    const std::function<void(const QString&, const char*)>& grupo,
    const std::function<void(const char*, const char*, const QString&)>& alerta) {
  // "01" becomes 1. An empty code or one that is not a number gives 0 and so falls in the last
  // branch below, together with 49 and the higher codes.
  const int c = cst.toInt();
  // For models other than 55 the group is optional and is dropped when all five amounts are zero,
  // unless the code itself says why nothing is due. CST 01 with zeros disappears from an NFC-e,
  // CST 06 stays. Model 55 gets the group in every case.
  if (w.NFe.Ide.modelo != 55 && !naoZero(vBC) && !naoZero(taxa) && !naoZero(valor) && !naoZero(qBCProd) &&
      !naoZero(vAliqProd) && !((c >= 4 && c <= 9) || c == 49))
    return;
  grupo(QString::fromLatin1(d.grupo), d.idGrupo);
  // The code is the first field of each of the four inner groups, so it is written after the group
  // has been opened.
  auto cstCampo = [&] { campo(tdcTexto, d.idCST, "CST", 2, 2, 1, cst); };
  auto porValor = [&] {
    campo(tdcDecimal2, d.idVBC, "vBC", 1, 15, 1, vBC);
    taxaFn(d.idTaxa, d.tagTaxa, 1, taxa);
    campo(tdcDecimal2, d.idValor, d.tagValor, 1, 15, 1, valor);
  };
  // Calculation by quantity; the final value has the same tag and id as in the calculation by
  // rate.
  auto porQtde = [&] {
    campo(tdcDecimal4, d.idQBC, "qBCProd", 1, 16, 1, qBCProd);
    campo(tdcDecimal4, d.idVAliq, "vAliqProd", 1, 15, 1, vAliqProd);
    campo(tdcDecimal2, d.idValor, d.tagValor, 1, 15, 1, valor);
  };
  // The code chooses the inner group: 1 and 2 go by rate, 3 by quantity, 4 to 9 have no values,
  // and everything else goes to the group for other operations, where the amounts decide.
  if (c == 1 || c == 2) {
    grupo(QString::fromLatin1(d.gAliq), d.idAliq);
    cstCampo();
    porValor();
    grupo(u'/' + QString::fromLatin1(d.gAliq), "");
  } else if (c == 3) {
    grupo(QString::fromLatin1(d.gQtde), d.idQtde);
    cstCampo();
    porQtde();
    grupo(u'/' + QString::fromLatin1(d.gQtde), "");
  } else if (c >= 4 && c <= 9) {
    grupo(QString::fromLatin1(d.gNT), d.idNT);
    cstCampo();
    grupo(u'/' + QString::fromLatin1(d.gNT), "");
  } else {
    // In this group the code does not tell how the tax was calculated, so the filled-in amounts
    // do. If both kinds are present there is an alert and the quantity is used; if neither, the
    // rate form is written with zeros.
    const bool v = (taxa + vBC).raw() > 0;
    const bool q = (vAliqProd + qBCProd).raw() > 0;
    if (v && q) alerta(d.idOutr, d.gOutr, QString::fromUtf8(d.alerta));
    grupo(QString::fromLatin1(d.gOutr), d.idOutr);
    cstCampo();
    if (q)
      porQtde();
    else
      porValor();
    grupo(u'/' + QString::fromLatin1(d.gOutr), "");
  }
  grupo(u'/' + QString::fromLatin1(d.grupo), "");
  (void)v100;
}

// Hands the shared routine the PIS table and lambdas around this object's own methods, through
// which the free function writes fields, rates, groups and alerts. The fields go out without a
// description.
void TNFeW::gerarPIS(const TPIS& pis) {
  gerarPisCofins(
      *this, kPis, CSTPISToStr(pis.CST), pis.vBC, pis.pPIS, pis.vPIS, pis.qBCProd, pis.vAliqProd, v100_,
      [this](TTipoDadoCampo t, const char* id, const char* tag, int mi, int ma, int oc, const Valor& v) {
        campo(t, id, tag, mi, ma, oc, v);
      },
      [this](const char* id, const char* tag, int oc, Currency v) { taxa(id, tag, oc, v); },
      [this](const QString& tag, const char* id) { grupo(tag, id); },
      [this](const char* id, const char* tag, const QString& m) { alerta(id, tag, QString(), m); });
}

void TNFeW::gerarCOFINS(const TCOFINS& c) {
  gerarPisCofins(
      *this, kCofins, CSTCOFINSToStr(c.CST), c.vBC, c.pCOFINS, c.vCOFINS, c.qBCProd, c.vAliqProd, v100_,
      [this](TTipoDadoCampo t, const char* id, const char* tag, int mi, int ma, int oc, const Valor& v) {
        campo(t, id, tag, mi, ma, oc, v);
      },
      [this](const char* id, const char* tag, int oc, Currency v) { taxa(id, tag, oc, v); },
      [this](const QString& tag, const char* id) { grupo(tag, id); },
      [this](const char* id, const char* tag, const QString& m) { alerta(id, tag, QString(), m); });
}

// The substitution counterpart of PisCofins, with a single group and therefore fewer names. The
// closing tag is stored ready in fim, and the values are filled in by position as well.
struct TNFeW::PisCofinsST {
  const char* grupo;
  const char* fim;
  const char* idGrupo;
  const char* idVBC;
  const char* tagTaxa;
  const char* idTaxa;
  const char* idQBC;
  const char* idVAliq;
  const char* tagValor;
  const char* idValor;
  const char* alerta;
};

// Works for PIS and COFINS withheld by substitution. Nothing is written unless one of the amounts
// is above zero, as the group is optional in every model.
void TNFeW::gerarPisCofinsST(const PisCofinsST& d, Currency vBC, Currency pAliq, Currency qBCProd, Currency vAliqProd,
                             Currency valor) {
  const bool v = (pAliq + vBC).raw() > 0;
  const bool q = (vAliqProd + qBCProd).raw() > 0;
  if (!(positivo(vBC) || positivo(pAliq) || positivo(qBCProd) || positivo(vAliqProd) || positivo(valor))) return;
  // Unlike gerarPisCofins, having both kinds of data does not make one prevail: after the alert a
  // group is written for each, first by rate and then by quantity.
  if (v && q) alerta(d.idGrupo, d.grupo, QString(), QString::fromUtf8(d.alerta));
  if (v) {
    grupo(QString::fromLatin1(d.grupo), d.idGrupo);
    campo(tdcDecimal2, d.idVBC, "vBC", 1, 15, 1, vBC);
    taxa(d.idTaxa, d.tagTaxa, 1, pAliq);
    campo(tdcDecimal2, d.idValor, d.tagValor, 1, 15, 1, valor);
    grupo(QString::fromLatin1(d.fim));
  }
  if (q) {
    grupo(QString::fromLatin1(d.grupo), d.idGrupo);
    campo(tdcDecimal4, d.idQBC, "qBCProd", 1, 16, 1, qBCProd);
    campo(tdcDecimal4, d.idVAliq, "vAliqProd", 1, 15, 1, vAliqProd);
    campo(tdcDecimal2, d.idValor, d.tagValor, 1, 15, 1, valor);
    grupo(QString::fromLatin1(d.fim));
  }
}

void TNFeW::gerarPISST(const TPISST& p) {
  // Built at the first call and kept. The alert text is the one already used for plain PIS, shared
  // through its pointer to a literal.
  static const PisCofinsST d{"PISST", "/PISST", "R01", "R02", "pPIS", "R03", "R04", "R05", "vPIS", "R06", kPis.alerta};
  gerarPisCofinsST(d, p.vBc, p.pPis, p.qBCProd, p.vAliqProd, p.vPIS);
}

void TNFeW::gerarCOFINSST(const TCOFINSST& c) {
  static const PisCofinsST d{"COFINSST", "/COFINSST", "T01",     "T02", "pCOFINS",     "T03",
                             "T04",      "T05",       "vCOFINS", "T06", kCofins.alerta};
  gerarPisCofinsST(d, c.vBC, c.pCOFINS, c.qBCProd, c.vAliqProd, c.vCOFINS);
}

void TNFeW::gerarISSQN(const TISSQN& i) {
  // Called for any item treated as a service, yet an ISSQN with no amount, municipality or service
  // code is not written, even if its taxation code brought the item here.
  if (!(positivo(i.vBC) || positivo(i.vAliq) || positivo(i.vISSQN) || i.cMunFG >= 1 || !i.cListServ.isEmpty())) return;
  grupo(QStringLiteral("ISSQN"), "U01");
  campo(tdcDecimal2, "U02", "vBC", 1, 15, 1, i.vBC, QStringLiteral("Valor da BC do ISSQN"));
  taxa("U03", "vAliq", 1, i.vAliq);
  campo(tdcDecimal2, "U04", "vISSQN", 1, 15, 1, i.vISSQN, QStringLiteral("Valor do ISSQN"));
  campo(tdcInteiro, "U05", "cMunFG", 7, 7, 1, i.cMunFG,
        QStringLiteral("Código do município de ocorrência do fato gerador do ISSQN"));
  if (!ValidarCodigoMunicipio(i.cMunFG))
    alerta("U05", "cMunFG", QStringLiteral("Código do município de ocorrência do fato gerador do ISSQN"), kInvalido);
  // The code of the service list has a dot from 3.10 on, as in 14.01, five characters. Before that
  // it is three or four digits, as in 1401.
  if (v100_ >= 310)
    campo(tdcTexto, "U06", "cListServ", 5, 5, 1, i.cListServ, QStringLiteral("Item da Lista de Serviços"));
  else
    campo(tdcTexto, "U06", "cListServ", 3, 4, 1, i.cListServ, QStringLiteral("Item da Lista de Serviços"));
  if (Opcoes.ValidarListaServicos && !i.cListServ.isEmpty()) {
    // The list is looked up by number, so the dotted form is put together without the dot: 14.01
    // gives "14" and "01", then 1401. A code that does not convert is looked up as 0.
    QString cod = v100_ >= 310 ? i.cListServ.left(2) + i.cListServ.mid(3, 2) : i.cListServ;
    bool okc = false;
    int n = cod.toInt(&okc);
    if (!ValidarItemListaServico(okc ? n : 0))
      alerta("U06", "cListServ", QStringLiteral("Item da Lista de Serviços"), kInvalido);
  }
  // The taxation code belongs to the 2.x layouts alone; the 3.10 fields below take over its id U07
  // for the deductions.
  if (v100_ >= 200 && v100_ < 300)
    campo(tdcTexto, "U07", "cSitTrib", 1, 1, 1, ISSQNcSitTribToStr(i.cSitTrib),
          QStringLiteral("Código de Tributação do ISSQN"));
  if (v100_ >= 310) {
    campo(tdcDecimal2, "U07", "vDeducao", 1, 15, 0, i.vDeducao);
    campo(tdcDecimal2, "U08", "vOutro", 1, 15, 0, i.vOutro);
    campo(tdcDecimal2, "U09", "vDescIncond", 1, 15, 0, i.vDescIncond);
    campo(tdcDecimal2, "U10", "vDescCond", 1, 15, 0, i.vDescCond);
    campo(tdcDecimal2, "U12", "vISSRet", 1, 15, 0, i.vISSRet);
    campo(tdcTexto, "U13", "indISS", 1, 1, 1, IndISSToStr(i.indISS),
          QStringLiteral("Indicador da exigibilidade do ISS"));
    campo(tdcTexto, "U14", "cServico", 1, 20, 0, i.cServico,
          QStringLiteral("Código do serviço prestado dentro do município"));
    campo(tdcInteiro, "U15", "cMun", 1, 7, 0, i.cMun, QStringLiteral("Código do Município de incidência do imposto"));
    campo(tdcInteiro, "U16", "cPais", 1, 4, 0, i.cPais, QStringLiteral("Código do País onde o serviço foi prestado"));
    campo(tdcTexto, "U17", "nProcesso", 1, 30, 0, i.nProcesso,
          QStringLiteral("Número do processo judicial ou administrativo"));
    campo(tdcTexto, "U18", "indIncentivo", 1, 1, 1, IndIncentivoToStr(i.indIncentivo),
          QStringLiteral("Indicador de incentivo Fiscal"));
  }
  grupo(QStringLiteral("/ISSQN"));
}

// Copies the totals from the model and neither sums the items nor compares the two, so Total must
// be filled in before GerarXML is called.
void TNFeW::gerarTotal() {
  const TICMSTot& t = NFe.Total.ICMSTot;
  auto amount = [&](const char* id, const char* tag, int oc, Currency v) { campo(tdcDecimal2, id, tag, 1, 15, oc, v); };
  grupo(QStringLiteral("total"), "W01");
  grupo(QStringLiteral("ICMSTot"), "W02");
  amount("W03", "vBC", 1, t.vBC);
  amount("W04", "vICMS", 1, t.vICMS);
  // The relieved total is required from 3.10 on, even at zero, while the three totals shared with
  // the destination state are optional.
  if (v100_ >= 310) {
    amount("W04a", "vICMSDeson", 1, t.vICMSDeson);
    amount("W04c", "vFCPUFDest", 0, t.vFCPUFDest);
    amount("W04e", "vICMSUFDest", 0, t.vICMSUFDest);
    amount("W04g", "vICMSUFRemet", 0, t.vICMSUFRemet);
  }
  amount("W05", "vBCST", 1, t.vBCST);
  amount("W06", "vST", 1, t.vST);
  amount("W07", "vProd", 1, t.vProd);
  amount("W08", "vFrete", 1, t.vFrete);
  amount("W09", "vSeg", 1, t.vSeg);
  amount("W10", "vDesc", 1, t.vDesc);
  amount("W11", "vII", 1, t.vII);
  amount("W12", "vIPI", 1, t.vIPI);
  amount("W13", "vPIS", 1, t.vPIS);
  amount("W14", "vCOFINS", 1, t.vCOFINS);
  amount("W15", "vOutro", 1, t.vOutro);
  amount("W16", "vNF", 1, t.vNF);
  amount("W16a", "vTotTrib", 0, t.vTotTrib);
  grupo(QStringLiteral("/ICMSTot"));
  const TISSQNtot& s = NFe.Total.ISSQNtot;
  // Any of these five totals above zero opens the group. The amounts that came with 3.10, such as
  // deductions and withheld ISS, do not open it by themselves.
  if (positivo(s.vServ) || positivo(s.vBC) || positivo(s.vISS) || positivo(s.vPIS) || positivo(s.vCOFINS)) {
    grupo(QStringLiteral("ISSQNtot"), "W17");
    amount("W18", "vServ", 0, s.vServ);
    amount("W19", "vBC", 0, s.vBC);
    amount("W20", "vISS", 0, s.vISS);
    amount("W21", "vPIS", 0, s.vPIS);
    amount("W22", "vCOFINS", 0, s.vCOFINS);
    if (v100_ >= 310) {
      // The date of the service is required once the group exists, though the amounts around it
      // are optional.
      campo(tdcData, "W22a", "dCompet", 10, 10, 1, s.dCompet, QStringLiteral("Data da prestação do serviço"));
      amount("W22b", "vDeducao", 0, s.vDeducao);
      amount("W22c", "vOutro", 0, s.vOutro);
      amount("W22d", "vDescIncond", 0, s.vDescIncond);
      amount("W22e", "vDescCond", 0, s.vDescCond);
      amount("W22f", "vISSRet", 0, s.vISSRet);
      campo(tdcTexto, "W22g", "cRegTrib", 1, 1, 0, RegTribISSQNToStr(s.cRegTrib),
            QStringLiteral("Código do Regime Especial de Tributação"));
    }
    grupo(QStringLiteral("/ISSQNtot"));
  }
  const TretTrib& r = NFe.Total.retTrib;
  // Any withheld amount or base above zero opens the group, and the fields in it are optional one
  // by one.
  if (positivo(r.vRetPIS) || positivo(r.vRetCOFINS) || positivo(r.vRetCSLL) || positivo(r.vBCIRRF) ||
      positivo(r.vIRRF) || positivo(r.vBCRetPrev) || positivo(r.vRetPrev)) {
    grupo(QStringLiteral("retTrib"), "W23");
    amount("W24", "vRetPIS", 0, r.vRetPIS);
    amount("W25", "vRetCOFINS", 0, r.vRetCOFINS);
    amount("W26", "vRetCSLL", 0, r.vRetCSLL);
    amount("W27", "vBCIRRF", 0, r.vBCIRRF);
    amount("W28", "vIRRF", 0, r.vIRRF);
    amount("W29", "vBCRetPrev", 0, r.vBCRetPrev);
    amount("W30", "vRetPrev", 0, r.vRetPrev);
    grupo(QStringLiteral("/retTrib"));
  }
  grupo(QStringLiteral("/total"));
}

// The transport group and its freight mode are part of every document; everything after modFrete
// depends on what was filled in.
void TNFeW::gerarTransp() {
  const TTransp& t = NFe.Transp;
  grupo(QStringLiteral("transp"), "X01");
  campo(tdcTexto, "X02", "modFrete", 1, 1, 1, ModFreteToStr(t.modFrete), QStringLiteral("Modalidade do frete"));
  const TTransporta& tr = t.Transporta;
  // Any one field with content opens the carrier's group, and the CNPJ or CPF inside it is written
  // just if present, so a carrier known by name alone is accepted.
  if (!tr.CNPJCPF.trimmed().isEmpty() || !tr.xNome.trimmed().isEmpty() || !tr.IE.trimmed().isEmpty() ||
      !tr.xEnder.trimmed().isEmpty() || !tr.xMun.trimmed().isEmpty() || !tr.UF.trimmed().isEmpty()) {
    grupo(QStringLiteral("transporta"), "X03");
    if (!tr.CNPJCPF.trimmed().isEmpty()) Gerador.GerarCampoCNPJCPF(L("X04"), L("X05"), tr.CNPJCPF, 1, true);
    campo(tdcTexto, "X06", "xNome", 1, 60, 0, tr.xNome, QStringLiteral("Razão Social ou nome"));
    QString ie = tr.IE.trimmed();
    // Same treatment as the other registrations: ISENTO passes untouched, other texts are reduced
    // to digits. The check below uses the carrier's own UF.
    campo(tdcTexto, "X07", "IE", 2, 14, 0, ie == QLatin1String("ISENTO") ? ie : digitos("X07", "IE", ie),
          QStringLiteral("Inscrição Estadual do Transportador"));
    if (Opcoes.ValidarInscricoes && !ie.isEmpty() && ie != QLatin1String("ISENTO") && !ValidarIE(ie, tr.UF))
      alerta("X07", "IE", QStringLiteral("Inscrição Estadual do Transportador"), kInvalido);
    campo(tdcTexto, "X08", "xEnder", 1, 60, 0, tr.xEnder, QStringLiteral("Endereço Completo"));
    campo(tdcTexto, "X09", "xMun", 1, 60, 0, tr.xMun, QStringLiteral("Nome do município"));
    if (!tr.UF.trimmed().isEmpty()) {
      campo(tdcTexto, "X10", "UF", 1, 2, 0, tr.UF, QStringLiteral("Sigla da UF"));
      if (!ValidarUF(tr.UF)) alerta("X10", "UF", QStringLiteral("Sigla da UF"), kInvalido);
    }
    grupo(QStringLiteral("/transporta"));
  }
  const TretTransp& rt = t.retTransp;
  // Once one of these is filled in, the whole withholding is required, CFOP and municipality
  // included, so a partial one leads to alerts.
  if (positivo(rt.vServ) || positivo(rt.vBCRet) || positivo(rt.pICMSRet) || positivo(rt.vICMSRet) ||
      !rt.CFOP.trimmed().isEmpty() || rt.cMunFG > 0) {
    grupo(QStringLiteral("retTransp"), "X11");
    campo(tdcDecimal2, "X12", "vServ", 1, 15, 1, rt.vServ, QStringLiteral("Valor do Serviço"));
    campo(tdcDecimal2, "X13", "vBCRet", 1, 15, 1, rt.vBCRet, QStringLiteral("BC da Retenção do ICMS"));
    campo(tdcDecimal2, "X14", "pICMSRet", 1, 5, 1, rt.pICMSRet, QStringLiteral("Alíquota da Retenção"));
    campo(tdcDecimal2, "X15", "vICMSRet", 1, 15, 1, rt.vICMSRet, QStringLiteral("Valor do ICMS Retido"));
    campo(tdcDigitos, "X16", "CFOP", 4, 4, 1, digitos("X16", "CFOP", rt.CFOP), QStringLiteral("CFOP"));
    campo(tdcTexto, "X17", "cMunFG", 7, 7, 1, QString::number(rt.cMunFG),
          QStringLiteral("Código do município de ocorrência do fato gerador"));
    if (!ValidarCodigoMunicipio(rt.cMunFG))
      alerta("X17", "cMunFG", QStringLiteral("Código do município de ocorrência do fato gerador"), kInvalido);
    grupo(QStringLiteral("/retTransp"));
  }
  const TveicTransp& vt = t.veicTransp;
  // A state or RNTC without a plate also opens the group; the plate is then a required field left
  // empty.
  if (!vt.placa.trimmed().isEmpty() || !vt.UF.trimmed().isEmpty() || !vt.RNTC.trimmed().isEmpty()) {
    grupo(QStringLiteral("veicTransp"), "X18");
    campo(tdcTexto, "X19", "placa", 6, 7, 1, vt.placa, QStringLiteral("Placa do Veículo"));
    campo(tdcTexto, "X20", "UF", 2, 2, 1, vt.UF, QStringLiteral("Sigla da UF"));
    if (!ValidarUF(vt.UF)) alerta("X20", "UF", QStringLiteral("Sigla da UF"), kInvalido);
    campo(tdcTexto, "X21", "RNTC", 1, 20, 0, vt.RNTC,
          QStringLiteral("Registro Nacional de Transportador de Carga (ANTT)"));
    grupo(QStringLiteral("/veicTransp"));
  }
  // Counted before the loop here, after it in other methods; the position affects the order of the
  // alerts and not what is written.
  contagem(t.Reboque.Count(), 5, "X22", "reboque");
  for (const auto& r : t.Reboque) {
    grupo(QStringLiteral("reboque"), "X22");
    campo(tdcTexto, "X23", "placa", 6, 7, 1, r.placa, QStringLiteral("Placa do Veículo"));
    campo(tdcTexto, "X24", "UF", 2, 2, 1, r.UF, QStringLiteral("Sigla da UF"));
    if (!ValidarUF(r.UF)) alerta("X24", "UF", QStringLiteral("Sigla da UF"), kInvalido);
    campo(tdcTexto, "X25", "RNTC", 1, 20, 0, r.RNTC,
          QStringLiteral("Registro Nacional de Transportador de Carga (ANTT)"));
    grupo(QStringLiteral("/reboque"));
  }
  campo(tdcTexto, "X25a", "vagao", 1, 20, 0, t.vagao, QStringLiteral("Identificação do vagão"));
  campo(tdcTexto, "X25b", "balsa", 1, 20, 0, t.balsa, QStringLiteral("Identificação da balsa"));
  // Volumes have no limit checked here, and each seal of a volume gets a lacres group of its own
  // inside it.
  for (const auto& v : t.Vol) {
    grupo(QStringLiteral("vol"), "X26");
    campo(tdcInteiro, "X27", "qVol", 1, 15, 1, v.qVol, QStringLiteral("Quantidade de volumes transportados"));
    campo(tdcTexto, "X28", "esp", 1, 60, 0, v.esp, QStringLiteral("Espécie dos volumes transportados"));
    campo(tdcTexto, "X29", "marca", 1, 60, 0, v.marca, QStringLiteral("Marca dos volumes transportados"));
    campo(tdcTexto, "X30", "nVol", 1, 60, 0, v.nVol, QStringLiteral("Numeração dos volumes transportados"));
    campo(tdcDecimal3, "X31", "pesoL", 1, 15, 0, v.pesoL, QStringLiteral("Peso Líquido (em kg)"));
    campo(tdcDecimal3, "X32", "pesoB", 1, 15, 0, v.pesoB, QStringLiteral("Peso Bruto (em kg)"));
    for (const auto& l : v.Lacres) {
      grupo(QStringLiteral("lacres"), "X33");
      campo(tdcTexto, "X34", "nLacre", 1, 60, 1, l.nLacre, QStringLiteral("Número dos Lacres"));
      grupo(QStringLiteral("/lacres"));
    }
    grupo(QStringLiteral("/vol"));
  }
  grupo(QStringLiteral("/transp"));
}

void TNFeW::gerarCobr() {
  const TCobr& c = NFe.Cobr;
  // An invoice exists if it has a number or any amount above zero. It is independent of the
  // instalments: either of them is enough to open cobr, and each is written if present.
  const bool fat =
      !c.Fat.nFat.trimmed().isEmpty() || positivo(c.Fat.vOrig) || positivo(c.Fat.vDesc) || positivo(c.Fat.vLiq);
  if (!fat && c.Dup.Count() == 0) return;
  grupo(QStringLiteral("cobr"), "Y01");
  if (fat) {
    grupo(QStringLiteral("fat"), "Y02");
    campo(tdcTexto, "Y03", "nFat", 1, 60, 0, c.Fat.nFat, QStringLiteral("Número da fatura"));
    campo(tdcDecimal2, "Y04", "vOrig", 1, 15, 0, c.Fat.vOrig, QStringLiteral("Valor original da fatura"));
    campo(tdcDecimal2, "Y05", "vDesc", 1, 15, 0, c.Fat.vDesc, QStringLiteral("Valor do desconto da fatura"));
    campo(tdcDecimal2, "Y06", "vLiq", 1, 15, 0, c.Fat.vLiq, QStringLiteral("Valor líquido da fatura"));
    grupo(QStringLiteral("/fat"));
  }
  for (const auto& d : c.Dup) {
    grupo(QStringLiteral("dup"), "Y07");
    campo(tdcTexto, "Y08", "nDup", 1, 60, 0, d.nDup, QStringLiteral("Número da duplicata"));
    campo(tdcData, "Y09", "dVenc", 10, 10, 0, d.dVenc, QStringLiteral("Data de vencimento"));
    campo(tdcDecimal2, "Y10", "vDup", 1, 15, 1, d.vDup, QStringLiteral("Valor da duplicata"));
    grupo(QStringLiteral("/dup"));
  }
  contagem(c.Dup.Count(), 120, "Y07", "dup");
  grupo(QStringLiteral("/cobr"));
}

// Each payment is a pag group of its own. The version and the model have been tested by the
// caller, which reports payments that do not fit instead of coming here.
void TNFeW::gerarPag() {
  for (const auto& p : NFe.pag) {
    grupo(QStringLiteral("pag"), "YA01");
    campo(tdcTexto, "YA02", "tPag", 2, 2, 1, TPagToStr(p.tPag), QStringLiteral("Forma de Pagamento"));
    campo(tdcDecimal2, "YA03", "vPag", 1, 15, 1, p.vPag, QStringLiteral("Valor do Pagamento"));
    // Card data are limited to credit and debit cards, and need the acquirer's CNPJ or a stated
    // type of integration; for other forms of payment they are ignored even if filled in.
    if ((p.tPag == fpCartaoCredito || p.tPag == fpCartaoDebito) &&
        (!p.CNPJ.isEmpty() || p.tpIntegra != tiNaoInformado)) {
      grupo(QStringLiteral("card"), "YA04");
      campo(tdcTexto, "YA04a", "tpIntegra", 1, 1, 0, TpIntegraToStr(p.tpIntegra), QStringLiteral("Tipo de Integração"));
      // Brand and authorisation number go along with the CNPJ. With just the integration type
      // informed, the card group holds that one field.
      if (!p.CNPJ.isEmpty()) {
        campo(tdcTexto, "YA05", "CNPJ", 14, 14, 0, p.CNPJ, QStringLiteral("CNPJ da credenciadora de cartão"));
        campo(tdcTexto, "YA06", "tBand", 2, 2, 0, TBandToStr(p.tBand),
              QStringLiteral("Bandeira da operadora de cartão"));
        campo(tdcTexto, "YA07", "cAut", 1, 20, 0, p.cAut, QStringLiteral("Número de autorização da operação"));
      }
      grupo(QStringLiteral("/card"));
    }
    grupo(QStringLiteral("/pag"));
  }
  contagem(NFe.pag.Count(), 100, "YA01", "pag");
}

void TNFeW::gerarInfAdic() {
  const TInfAdic& i = NFe.InfAdic;
  // Texts made up of blanks count as empty, while a list counts as soon as it has an entry,
  // whatever the entry contains.
  if (i.infAdFisco.trimmed().isEmpty() && i.infCpl.trimmed().isEmpty() && i.obsCont.Count() == 0 &&
      i.obsFisco.Count() == 0 && i.procRef.Count() == 0)
    return;
  grupo(QStringLiteral("infAdic"), "Z01");
  campo(tdcTexto, "Z02", "infAdFisco", 1, 2000, 0, i.infAdFisco,
        QStringLiteral("Informações adicionais de interesse do Fisco"));
  campo(tdcTexto, "Z03", "infCpl", 1, 5000, 0, i.infCpl,
        QStringLiteral("Informações Complementares de interesse do Contribuinte"));
  // Writes one list of free notes. The contributor's and the tax office's lists differ in tag and
  // ids and in aparar, which trims the field name before it goes into the attribute.
  auto obs = [&](const TobsContCollection& lista, const char* tag, const char* id, const char* idCampo,
                 const char* idTexto, bool aparar) {
    contagem(lista.Count(), 10, id, tag);
    for (const auto& o : lista) {
      // Attribute values are escaped like element text.
      QString xc = aparar ? o.xCampo.trimmed() : o.xCampo;
      // The name is part of the tag text and not a field, so campo's length check does not reach
      // it. That is why it is escaped here and measured by hand below.
      grupo(QString::fromLatin1(tag) + QStringLiteral(" xCampo=\"") +
                EscaparAtributoXML(xc, Gerador.Opcoes.RetirarAcentos) + u'"',
            id);
      // The size is that of the trimmed name for both lists: a name of 21 characters gives an
      // alert and one of blanks counts as empty. The group is written in either case.
      const int tam = o.xCampo.trimmed().size();
      if (tam > 20)
        alerta(idCampo, "xCampo", QStringLiteral("Identificação do campo"),
               QStringLiteral("Tamanho maior que o máximo permitido"));
      else if (tam == 0)
        alerta(idCampo, "xCampo", QStringLiteral("Identificação do campo"), QStringLiteral("Nenhum valor informado"));
      campo(tdcTexto, idTexto, "xTexto", 1, 60, 1, o.xTexto, QStringLiteral("Conteúdo do campo"));
      grupo(u'/' + QString::fromLatin1(tag));
    }
  };
  obs(i.obsCont, "obsCont", "Z04", "ZO5", "Z06", false);
  obs(i.obsFisco, "obsFisco", "Z07", "ZO8", "Z09", true);
  for (const auto& p : i.procRef) {
    grupo(QStringLiteral("procRef"), "Z10");
    campo(tdcTexto, "Z11", "nProc", 1, 60, 1, p.nProc, QStringLiteral("Identificador do processo ou ato concessório"));
    campo(tdcTexto, "Z12", "indProc", 1, 1, 1, IndProcToStr(p.indProc), QStringLiteral("Origem do processo"));
    grupo(QStringLiteral("/procRef"));
  }
  grupo(QStringLiteral("/infAdic"));
}

void TNFeW::gerarExporta() {
  const TExporta& e = NFe.exporta;
  // The two layouts have different fields in the model as well as different tags: before 3.10
  // UFembarq and xLocEmbarq are read, from 3.10 on UFSaidaPais and xLocExporta. Values in the pair
  // that does not belong to the version are not written.
  if (v100_ < 310) {
    if (e.UFembarq.trimmed().isEmpty() && e.xLocEmbarq.trimmed().isEmpty()) return;
    grupo(QStringLiteral("exporta"), "ZA01");
    campo(tdcTexto, "ZA02", "UFEmbarq", 2, 2, 1, e.UFembarq, QStringLiteral("Sigla da UF de Embarque"));
    if (!ValidarUF(e.UFembarq)) alerta("ZA02", "UFEmbarq", QStringLiteral("Sigla da UF de Embarque"), kInvalido);
    campo(tdcTexto, "ZA03", "xLocEmbarq", 1, 60, 1, e.xLocEmbarq, QStringLiteral("Local onde ocorrerá o Embarque"));
  } else {
    if (e.UFSaidaPais.trimmed().isEmpty() && e.xLocExporta.trimmed().isEmpty()) return;
    grupo(QStringLiteral("exporta"), "ZA01");
    campo(tdcTexto, "ZA02", "UFSaidaPais", 2, 2, 1, e.UFSaidaPais, QStringLiteral("Sigla da UF de Embarque"));
    if (!ValidarUF(e.UFSaidaPais)) alerta("ZA02", "UFSaidaPais", QStringLiteral("Sigla da UF de Embarque"), kInvalido);
    campo(tdcTexto, "ZA03", "xLocExporta", 1, 60, 1, e.xLocExporta, QStringLiteral("Local de Embarque"));
    campo(tdcTexto, "ZA04", "xLocDespacho", 1, 60, 0, e.xLocDespacho, QStringLiteral("Local de despacho"));
  }
  grupo(QStringLiteral("/exporta"));
}

void TNFeW::gerarCompra() {
  const TCompra& c = NFe.compra;
  // One text with content is enough to open the group; its three fields are optional, so the
  // others can stay empty.
  if (c.xNEmp.trimmed().isEmpty() && c.xPed.trimmed().isEmpty() && c.xCont.trimmed().isEmpty()) return;
  grupo(QStringLiteral("compra"), "ZB01");
  campo(tdcTexto, "ZB02", "xNEmp", 1, 22, 0, c.xNEmp, QStringLiteral("Identificação da Nota de Empenho"));
  campo(tdcTexto, "ZB03", "xPed", 1, 60, 0, c.xPed, QStringLiteral("Pedido"));
  campo(tdcTexto, "ZB04", "xCont", 1, 60, 0, c.xCont, QStringLiteral("Contrato"));
  grupo(QStringLiteral("/compra"));
}

// Supply of sugar cane: daily deliveries, deductions and totals. Season, reference month or an
// entry in one of the lists opens the group; totals alone do not.
void TNFeW::gerarCana() {
  const TCana& c = NFe.cana;
  if (c.safra.trimmed().isEmpty() && c.ref.trimmed().isEmpty() && c.fordia.Count() == 0 && c.deduc.Count() == 0) return;
  grupo(QStringLiteral("cana"), "ZC01");
  campo(tdcTexto, "ZC02", "safra", 4, 9, 0, c.safra, QStringLiteral("Identificação da safra"));
  campo(tdcTexto, "ZC03", "ref", 4, 9, 0, c.ref, QStringLiteral("Mês e ano de referência"));
  // One entry for each day of a month, so at most 31; an excess causes the alert and is written
  // all the same.
  if (c.fordia.Count() >= 32) alerta("ZC04", "forDia", QString(), kMaior + QStringLiteral("31"));
  for (const auto& f : c.fordia) {
    grupo(QStringLiteral("forDia dia=\"") + QString::number(f.dia) + u'"', "ZC04");
    campo(tdcDecimal10, "ZC06", "qtde", 11, 21, 1, f.qtde, QStringLiteral("Quantidade em quilogramas"));
    grupo(QStringLiteral("/forDia"));
  }
  // The totals are required and come from the model, without being compared with the daily
  // quantities written above.
  campo(tdcDecimal10, "ZC07", "qTotMes", 1, 21, 1, c.qTotMes, QStringLiteral("Quantidade Total do Mês"));
  campo(tdcDecimal10, "ZC08", "qTotAnt", 1, 21, 1, c.qTotAnt, QStringLiteral("Quantidade Total Anterior"));
  campo(tdcDecimal10, "ZC09", "qTotGer", 1, 21, 1, c.qTotGer, QStringLiteral("Quantidade Total Geral"));
  contagem(c.deduc.Count(), 10, "ZC10", "deduc");
  for (const auto& d : c.deduc) {
    grupo(QStringLiteral("deduc"), "ZC10");
    campo(tdcTexto, "ZC11", "xDed", 1, 60, 1, d.xDed, QStringLiteral("Descrição da Dedução"));
    campo(tdcDecimal2, "ZC12", "vDed", 1, 15, 1, d.vDed, QStringLiteral("Valor da Dedução"));
    grupo(QStringLiteral("/deduc"));
  }
  campo(tdcDecimal2, "ZC13", "vFor", 1, 15, 1, c.vFor, QStringLiteral("Valor dos fornecimentos"));
  campo(tdcDecimal2, "ZC14", "vTotDed", 1, 15, 1, c.vTotDed, QStringLiteral("Valor Total da Dedução"));
  campo(tdcDecimal2, "ZC15", "vLiqFor", 1, 15, 1, c.vLiqFor, QStringLiteral("Valor Líquido dos fornecimentos"));
  grupo(QStringLiteral("/cana"));
}

// Writes the signature block through the signature's own generator and inserts the finished text.
// The option decides between leaving it out, writing it always, or letting the present contents
// decide.
void TNFeW::gerarSignature() {
  TSignature& s = NFe.signature;
  // Signed means that all three values are present and empty means that none is. A half-filled
  // signature is neither, so both conditional options leave it out and only taSempre writes it.
  const bool assinada = !s.DigestValue.isEmpty() && !s.SignatureValue.isEmpty() && !s.X509Certificate.isEmpty();
  const bool vazia = s.DigestValue.isEmpty() && s.SignatureValue.isEmpty() && s.X509Certificate.isEmpty();
  bool gerar = false;
  switch (Opcoes.GerarTagAssinatura) {
    case taNunca:
      gerar = false;
      break;
    case taSempre:
      gerar = true;
      break;
    case taSomenteSeAssinada:
      gerar = assinada;
      break;
    case taSomenteParaNaoAssinada:
      gerar = vazia;
      break;
  }
  if (!gerar) return;
  // The reference points to the Id of infNFe, of which just the digits are stored, without the NFe
  // prefix. It depends on the key worked out at the start of GerarXML and stays empty if that
  // failed.
  s.URI = SomenteDigitos(NFe.infNFe.ID);
  // The signature has a generator of its own, so the indentation settings are carried over to make
  // its text match the rest. They must be set before GerarXML is called on it.
  s.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
  s.Gerador.Opcoes.NivelRecuo = Gerador.Opcoes.NivelRecuo;
  s.GerarXML();
  Gerador.GerarTextoLivre(s.Gerador.ArquivoFormatoXML);
}

// Adds the authorisation to a note that has a protocol number. It goes after the closing of NFe,
// because protNFe is its sibling inside nfeProc.
void TNFeW::gerarProtNFe() {
  const TProcNFe& p = NFe.procNFe;
  // The receipt time has the zone offset from 3.10 on; earlier layouts give it without one.
  const QString dhRec = v100_ >= 310 ? DateTimeTodhFuso(p.dhRecbto, p.dhRecbtoFuso) : DateTimeTodh(p.dhRecbto);
  // Puts a value between its tags as it stands, with neither the length checks nor the alerts of
  // campo; el("cStat", "100") gives <cStat>100</cStat>.
  auto el = [](const char* t, const QString& v) {
    QString tag = QString::fromLatin1(t);
    return u'<' + tag + u'>' + v + QStringLiteral("</") + tag + u'>';
  };
  // The block goes in as one piece of text instead of through grupo and campo, so a new protocol
  // field has to be added at its place in this chain.
  Gerador.GerarTextoLivre(QStringLiteral("<protNFe ") + NFe.infNFe.VersaoStr() + QStringLiteral("><infProt>") +
                          el("tpAmb", TpAmbToStr(p.tpAmb)) + el("verAplic", p.verAplic) + el("chNFe", p.chNFe) +
                          el("dhRecbto", dhRec) + el("nProt", p.nProt) + el("digVal", p.digVal) +
                          el("cStat", QString::number(p.cStat)) + el("xMotivo", p.xMotivo) +
                          QStringLiteral("</infProt></protNFe>"));
}

}  // namespace vd::nfe
