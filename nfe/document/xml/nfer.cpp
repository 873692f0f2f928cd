/*
 * Fills a TNFe from the XML text held in Leitor. LerXML rejects a text that is not a whole
 * document, LerXMLVerificado reads into a copy and stores it back at the end, and ler does the
 * walking, passing each item to lerItem. The text is first cut into four slices, which are loaded
 * into Leitor one after another. Leitor is shared state: opening a group makes it the place where
 * the next fields are looked up, so a group's own fields have to be read before any group nested
 * in it is opened.
 */
#include "nfe/document/xml/nfer.h"

#include "nfe/document/xml/auxiliar.h"
#include "nfe/document/xml/entradadocumento.h"
#include "nfe/document/xml/mensagens.h"

namespace vd::nfe {

namespace {
// Turns the literal tag names into the QString that TLeitor expects. Tags here are plain ASCII,
// for which Latin-1 is an exact conversion.
QString S(const char* s) {
  return QString::fromLatin1(s);
}

// A thin typed front for TLeitor that keeps only a reference, so copies of it work on the same
// position. Apart from grupo, the methods read a field from the group opened last, and the same
// call gives another value once a different group is open.
struct Ler {
  TLeitor& l;
  QString texto(const char* tag) const { return l.LerCampo(tdcTexto, S(tag)).toString(); }
  // Also supplies the date texts from which FusoDeDataHora takes the offset, so the result has to
  // keep the sign and colon of a value such as "-04:00".
  QString bruto(const char* tag) const { return l.LerCampo(tdcDigitos, S(tag)).toString(); }
  int inteiro(const char* tag) const { return static_cast<int>(l.LerCampo(tdcInteiro, S(tag)).toInt()); }
  Currency dec(const char* tag) const { return l.LerCampo(tdcDecimal4, S(tag)).toCurrency(); }
  double dbl(const char* tag) const { return l.LerCampo(tdcDecimal10, S(tag)).toDouble(); }
  TDateTime data(const char* tag) const { return l.LerCampo(tdcData, S(tag)).toDateTime(); }
  TDateTime dh(const char* tag) const { return l.LerCampo(tdcDataHora, S(tag)).toDateTime(); }
  TDateTime hora(const char* tag) const { return l.LerCampo(tdcHora, S(tag)).toDateTime(); }
  QString cnpjcpf() const { return l.LerCampoCNPJCPF(); }
  template <class E>
  E code(E (*conv)(bool&, const QString&), const char* tag) const {
    // The converter reports through ok whether it knew the code, and that flag is not passed on.
    // An unknown or missing code therefore raises nothing here; the field takes whatever value the
    // converter returned for it. The same holds for codeInt and codeDec.
    bool ok = false;
    return conv(ok, texto(tag));
  }
  template <class E>
  E codeInt(E (*conv)(bool&, const QString&), const char* tag) const {
    // Going through an integer drops leading zeros before the lookup: "01" is looked up as "1". A
    // field that reads as zero is looked up as "0" and not as an empty text.
    bool ok = false;
    return conv(ok, QString::number(inteiro(tag)));
  }
  template <class E>
  E codeDec(E (*conv)(bool&, const QString&), const char* tag) const {
    // Accepts a code written with decimals: "1.00" becomes the number 1, and the 'g' format prints
    // it as "1", which is what the converter receives.
    bool ok = false;
    return conv(ok, QString::number(l.LerCampo(tdcDecimal10, S(tag)).toDouble(), 'g', 15));
  }
  // Opens the item-th group of that name at the given level and says whether it was found. Items
  // count from 1, which gives the loops in ler and lerItem their form: with two dup groups, i = 1
  // and 2 succeed, 3 fails and the loop ends.
  bool grupo(int nivel, const char* tag, int item = 1) const {
    return !l.ExtrairGrupo(nivel, S(tag), QString(), item).isEmpty();
  }
};

// Expects enderEmit or enderDest to be the open group. A country code of zero and an empty country
// name each go back to the default on their own, so one can come from the XML and the other from
// the default.
void lerEndereco(const Ler& r, TEndereco& e) {
  e.xLgr = r.texto("xLgr");
  e.nro = r.texto("nro");
  e.xCpl = r.texto("xCpl");
  e.xBairro = r.texto("xBairro");
  e.cMun = r.inteiro("cMun");
  e.xMun = r.texto("xMun");
  e.UF = r.texto("UF");
  e.CEP = r.inteiro("CEP");
  e.cPais = r.inteiro("cPais");
  if (e.cPais == 0) e.cPais = 1058;
  e.xPais = r.texto("xPais");
  if (e.xPais.isEmpty()) e.xPais = QStringLiteral("BRASIL");
  e.fone = r.texto("fone");
}

// Here the place's own CNPJ or CPF is part of the group, and no default is put in for an empty
// number.
void lerLocal(const Ler& r, TLocal& l) {
  l.CNPJCPF = r.cnpjcpf();
  l.xLgr = r.texto("xLgr");
  l.nro = r.texto("nro");
  l.xCpl = r.texto("xCpl");
  l.xBairro = r.texto("xBairro");
  l.cMun = r.inteiro("cMun");
  l.xMun = r.texto("xMun");
  l.UF = r.texto("UF");
}
// The towing vehicle and each trailer carry the same three fields.
template <class V>
void lerVeiculo(const Ler& r, V& v) {
  v.placa = r.texto("placa");
  v.UF = r.texto("UF");
  v.RNTC = r.texto("RNTC");
}
}  // namespace

namespace {
// The four slices of one document. Keeping them apart matters because names repeat between them; a
// field looked up in one slice cannot be answered by another.
struct Trechos {
  QString infNFe;     // the infNFe element
  QString supl;       // between infNFe and the signature (infNFeSupl)
  QString signature;  // the Signature element
  QString protocolo;  // after the NFe element (protNFe of nfeProc)
};

// Cuts by searching for literal tags, without parsing. If infNFe has no start or no end, the whole
// text is returned as infNFe and the other slices stay empty.
Trechos cortar(const QString& doc) {
  Trechos t;
  const qsizetype ini = doc.indexOf(QStringLiteral("<infNFe"));
  qsizetype fim = ini >= 0 ? doc.indexOf(QStringLiteral("</infNFe>"), ini) : -1;
  if (ini < 0 || fim < 0) {
    t.infNFe = doc;
    return t;
  }
  // 9 is the length of "</infNFe>", so the slice includes its closing tag. For
  // "<NFe><infNFe>A</infNFe>" ini is 5 and the closing tag starts at 14; fim becomes 23 and the
  // slice is the 18 characters from 5.
  fim += 9;
  t.infNFe = doc.mid(ini, fim - ini);
  // Without "</NFe>" the length passed to mid is -1, which takes the text up to the end, and the
  // protocol slice stays empty.
  const qsizetype fimNFe = doc.indexOf(QStringLiteral("</NFe>"), fim);
  const QString resto = doc.mid(fim, fimNFe >= 0 ? fimNFe - fim : -1);
  qsizetype sig = resto.indexOf(QStringLiteral("<Signature"));
  t.supl = sig >= 0 ? resto.left(sig) : resto;
  if (sig >= 0) {
    // The search begins at the signature's own start. 12 is the length of "</Signature>"; if that
    // tag is missing, the rest of the text is taken.
    const qsizetype sigFim = resto.indexOf(QStringLiteral("</Signature>"), sig);
    t.signature = resto.mid(sig, sigFim >= 0 ? sigFim + 12 - sig : -1);
  }
  if (fimNFe >= 0) t.protocolo = doc.mid(fimNFe + 6);
  return t;
}
}  // namespace

// Returns true or throws; there is no false result. ProblemaDocumentoNFe answers with a
// description of what is wrong, and an empty text means the document can be read.
bool TNFeR::LerXML() {
  // A text that is no whole NF-e of a layout read here fills nothing: a truncated file must not
  // read as a document without items.
  const QString problema = ProblemaDocumentoNFe(Leitor.Arquivo());
  if (!problema.isEmpty()) throw ELeituraDocumento(problema);
  return LerXMLVerificado();
}

// Skips the completeness check, so the caller must already have made it. The copy starts with what
// NFe holds now, not empty: a group missing from the text, such as avulsa, keeps its earlier
// values, and the lists that are refilled have to be cleared first.
bool TNFeR::LerXMLVerificado() {
  // Read into a copy: a text that fails half-way leaves the caller's model untouched.
  TNFe copia = NFe;
  ler(copia);
  NFe = copia;
  return true;
}

void TNFeR::ler(TNFe& nfe) {
  TLeitor& L = Leitor;
  Ler r{L};
  // Each group is looked for only inside its parent: the document's groups inside infNFe, the
  // signature's fields inside Signature, the protocol after the document. A text inside another
  // element (a signature value, an additional note) can never pass for a group.
  const QString documento = L.Arquivo();
  const Trechos t = cortar(documento);
  const QString& arquivo = t.infNFe;
  L.setArquivo(arquivo);
  // The attributes of infNFe are read before any group has been opened, so the current group has
  // to be set by hand.
  L.setGrupo(arquivo);
  // The quote character around the version is taken as the one the document uses for attributes,
  // and is used below to find each item's number.
  const QChar aspas = arquivo.contains(QStringLiteral("versao=\"")) ? u'"' : u'\'';

  // The digits serve only as a test: an Id without any digit is refused, but the value stored is
  // the attribute as it was read, with its letters.
  QString id = L.LerAtributo(QStringLiteral("Id="));
  if (SomenteDigitos(id).isEmpty()) throw ELeituraDocumento(QStringLiteral("Não encontrei o atributo: Id"));
  nfe.infNFe.ID = id;
  auto versao = LerDouble(L.LerAtributo(QStringLiteral("versao=")));
  if (!versao) throw ELeituraDocumento(QStringLiteral("Não encontrei o atributo: versao"));
  nfe.infNFe.setVersao(*versao);
  // Chooses between the two generations of field names for the rest of the read: 3.10 gives true,
  // 2.00 gives false.
  const bool v310 = *versao >= 3;

  if (r.grupo(1, "ide")) {
    TIde& ide = nfe.Ide;
    ide.cUF = r.inteiro("cUF");
    ide.cNF = r.inteiro("cNF");
    // A cNF that is missing or zero is stored as -2, so 0 does not come out of a read of this
    // group.
    if (ide.cNF == 0) ide.cNF = -2;
    ide.natOp = r.texto("natOp");
    ide.indPag = r.code(StrToIndPag, "indPag");
    ide.modelo = r.inteiro("mod");
    ide.serie = r.inteiro("serie");
    ide.nNF = r.inteiro("nNF");
    if (v310) {
      // Each of these elements is read twice, once as a date and time and once as raw text for its
      // offset, because the TDateTime field is stored apart from the offset.
      ide.dEmi = r.dh("dhEmi");
      ide.dSaiEnt = r.dh("dhSaiEnt");
      ide.dhEmiFuso = FusoDeDataHora(r.bruto("dhEmi"));
      ide.dhSaiEntFuso = FusoDeDataHora(r.bruto("dhSaiEnt"));
    } else {
      ide.dEmi = r.data("dEmi");
      ide.dSaiEnt = r.data("dSaiEnt");
      ide.hSaiEnt = r.hora("hSaiEnt");
    }
    ide.tpNF = r.code(StrToTpNF, "tpNF");
    if (v310) ide.idDest = r.code(StrToIdDest, "idDest");
    ide.cMunFG = r.inteiro("cMunFG");
    ide.tpImp = r.code(StrToTpImp, "tpImp");
    ide.tpEmis = r.code(StrToTpEmis, "tpEmis");
    ide.cDV = r.inteiro("cDV");
    ide.tpAmb = r.code(StrToTpAmb, "tpAmb");
    ide.finNFe = r.code(StrToFinNFe, "finNFe");
    if (v310) {
      ide.indFinal = r.code(StrToIndFinal, "indFinal");
      ide.indPres = r.code(StrToIndPres, "indPres");
    }
    ide.procEmi = r.code(StrToProcEmi, "procEmi");
    ide.verProc = r.texto("verProc");
    ide.dhCont = r.dh("dhCont");
    ide.dhContFuso = FusoDeDataHora(r.bruto("dhCont"));
    ide.xJust = r.texto("xJust");
    ide.NFref.Clear();
    // This loop has to stay after the other ide fields: opening a NFref moves the current group,
    // and cUF, mod, serie and nNF exist in both places. Read later, they would come from a
    // referenced document.
    for (int i = 1; r.grupo(2, "NFref", i); ++i) {
      auto& ref = ide.NFref.Add();
      ref.refNFe = r.bruto("refNFe");
      // refNF and refNFP use the same child names, which are read from the whole NFref group.
      // Testing for the wrapper element first decides which of the two structs they belong to.
      if (!r.bruto("refNF").isEmpty()) {
        ref.RefNF.cUF = r.inteiro("cUF");
        ref.RefNF.AAMM = r.bruto("AAMM");
        ref.RefNF.CNPJ = r.bruto("CNPJ");
        ref.RefNF.modelo = r.inteiro("mod");
        ref.RefNF.serie = r.inteiro("serie");
        ref.RefNF.nNF = r.inteiro("nNF");
      }
      if (!r.bruto("refNFP").isEmpty()) {
        ref.RefNFP.cUF = r.inteiro("cUF");
        ref.RefNFP.AAMM = r.bruto("AAMM");
        ref.RefNFP.CNPJCPF = r.cnpjcpf();
        ref.RefNFP.IE = r.bruto("IE");
        ref.RefNFP.modelo = QString::number(r.inteiro("mod"));
        ref.RefNFP.serie = r.inteiro("serie");
        ref.RefNFP.nNF = r.inteiro("nNF");
      }
      ref.refCTe = r.bruto("refCTe");
      ref.RefECF.modelo = r.code(StrToECFModRef, "mod");
      ref.RefECF.nECF = r.texto("nECF");
      ref.RefECF.nCOO = r.texto("nCOO");
    }
  }

  if (r.grupo(1, "emit")) {
    TEmit& e = nfe.Emit;
    e.CNPJCPF = r.cnpjcpf();
    e.xNome = r.texto("xNome");
    e.xFant = r.texto("xFant");
    e.IE = r.texto("IE");
    e.IEST = r.texto("IEST");
    e.IM = r.texto("IM");
    e.CNAE = r.texto("CNAE");
    e.CRT = r.code(StrToCRT, "CRT");
    // Opened last, because the address becomes the current group and the issuer's own fields would
    // no longer be found from there.
    if (r.grupo(2, "enderEmit")) lerEndereco(r, e.EnderEmit);
  }

  if (r.grupo(1, "avulsa")) {
    TAvulsa& a = nfe.Avulsa;
    a.CNPJ = r.texto("CNPJ");
    a.xOrgao = r.texto("xOrgao");
    a.matr = r.texto("matr");
    a.xAgente = r.texto("xAgente");
    a.fone = r.texto("fone");
    a.UF = r.texto("UF");
    a.nDAR = r.texto("nDAR");
    a.dEmi = r.data("dEmi");
    a.vDAR = r.dec("vDAR");
    a.repEmi = r.texto("repEmi");
    a.dPag = r.data("dPag");
  }

  if (r.grupo(1, "dest")) {
    TDest& d = nfe.Dest;
    d.CNPJCPF = r.cnpjcpf();
    if (v310) d.idEstrangeiro = r.texto("idEstrangeiro");
    d.xNome = r.texto("xNome");
    if (v310) d.indIEDest = r.code(StrToIndIEDest, "indIEDest");
    d.IE = r.texto("IE");
    d.ISUF = r.texto("ISUF");
    if (v310) d.IM = r.texto("IM");
    d.Email = r.texto("email");
    if (r.grupo(2, "enderDest")) lerEndereco(r, d.EnderDest);
  } else {
    // Overrides the model's default of inContribuinte when the document names no recipient,
    // whatever its version.
    nfe.Dest.indIEDest = inNaoContribuinte;
  }

  if (r.grupo(1, "retirada")) lerLocal(r, nfe.Retirada);
  if (r.grupo(1, "entrega")) lerLocal(r, nfe.Entrega);

  nfe.autXML.Clear();
  for (int i = 1; r.grupo(1, "autXML", i); ++i) nfe.autXML.Add().CNPJCPF = r.cnpjcpf();

  // Items: each one is cut out and read from a text of its own, so that a search never reaches
  // into the next item.
  nfe.Det.Clear();
  {
    // The items lie between the first det and total. If either is missing, or total comes first,
    // the region is empty and Det stays cleared.
    int ini = arquivo.indexOf(QStringLiteral("<det nItem="));
    int fim = arquivo.indexOf(QStringLiteral("<total"));
    QString regiao = (ini >= 0 && fim > ini) ? arquivo.mid(ini, fim - ini) : QString();
    regiao.remove(QStringLiteral("\r\n"));
    int pos = 0;
    while (true) {
      int a = regiao.indexOf(QStringLiteral("<det nItem="), pos);
      if (a < 0) break;
      // The closing angle bracket in the search text keeps "</detExport>" from ending the item
      // early. An item without its closing tag ends the loop, so only whole items reach lerItem.
      int b = regiao.indexOf(QStringLiteral("</det>"), a);
      if (b < 0) break;
      const QString atual = regiao.mid(a, b + 6 - a);
      pos = b + 6;
      L.setArquivo(QStringLiteral("Item ") + atual);
      // The number is the text between the first two quotes. In <det nItem="3"> the quotes are at
      // 11 and 13, so mid(12, 1) gives "3".
      int q1 = atual.indexOf(aspas);
      int q2 = q1 >= 0 ? atual.indexOf(aspas, q1 + 1) : -1;
      QString num = q1 >= 0 && q2 > q1 ? atual.mid(q1 + 1, q2 - q1 - 1) : QString();
      // An item without a usable number stops the whole read. The exception leaves before the copy
      // is stored, so the items already read do not reach the caller's model.
      if (num.isEmpty() || !EhNumerico(num))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(num));
      // The opening tag is matched together with its attribute, in the document's own quote style,
      // while the closing tag is plain det; that is why the two names are passed separately.
      L.ExtrairGrupo(1, QStringLiteral("det nItem=") + aspas + num + aspas, QStringLiteral("det"));
      auto& item = nfe.Det.Add();
      // The position in the list counts, not the number in the XML: a first item written as 5 is
      // stored as 1.
      item.Prod.nItem = nfe.Det.Count();
      // The ide group must have been read by now, because lerItem looks at nfe.Ide.tpNF to choose
      // the IPI code for an item that states none.
      lerItem(nfe, item);
    }
    // Leitor still holds the last item, so the groups after the items need the infNFe slice back.
    L.setArquivo(arquivo);
  }

  if (r.grupo(1, "total")) {
    if (r.grupo(2, "ICMSTot")) {
      TICMSTot& t = nfe.Total.ICMSTot;
      t.vBC = r.dec("vBC");
      t.vICMS = r.dec("vICMS");
      t.vICMSDeson = r.dec("vICMSDeson");
      t.vFCPUFDest = r.dec("vFCPUFDest");
      t.vICMSUFDest = r.dec("vICMSUFDest");
      t.vICMSUFRemet = r.dec("vICMSUFRemet");
      t.vBCST = r.dec("vBCST");
      t.vST = r.dec("vST");
      t.vProd = r.dec("vProd");
      t.vFrete = r.dec("vFrete");
      t.vSeg = r.dec("vSeg");
      t.vDesc = r.dec("vDesc");
      t.vII = r.dec("vII");
      t.vIPI = r.dec("vIPI");
      t.vPIS = r.dec("vPIS");
      t.vCOFINS = r.dec("vCOFINS");
      t.vOutro = r.dec("vOutro");
      t.vNF = r.dec("vNF");
      t.vTotTrib = r.dec("vTotTrib");
    }
    // Returns the current group from ICMSTot to total. Both ICMSTot and ISSQNtot have vBC, vPIS,
    // vCOFINS and vOutro, so it matters which group a field is read from.
    L.setGrupo(L.Nivel(1));
    if (r.grupo(2, "ISSQNtot")) {
      TISSQNtot& s = nfe.Total.ISSQNtot;
      s.vServ = r.dec("vServ");
      s.vBC = r.dec("vBC");
      s.vISS = r.dec("vISS");
      s.vPIS = r.dec("vPIS");
      s.vCOFINS = r.dec("vCOFINS");
      if (v310) {
        s.dCompet = r.data("dCompet");
        s.vDeducao = r.dec("vDeducao");
        s.vOutro = r.dec("vOutro");
        s.vDescIncond = r.dec("vDescIncond");
        s.vDescCond = r.dec("vDescCond");
        s.vISSRet = r.dec("vISSRet");
        s.cRegTrib = r.code(StrToRegTribISSQN, "cRegTrib");
      }
    }
    if (r.grupo(2, "retTrib")) {
      TretTrib& t = nfe.Total.retTrib;
      t.vRetPIS = r.dec("vRetPIS");
      t.vRetCOFINS = r.dec("vRetCOFINS");
      t.vRetCSLL = r.dec("vRetCSLL");
      t.vBCIRRF = r.dec("vBCIRRF");
      t.vIRRF = r.dec("vIRRF");
      t.vBCRetPrev = r.dec("vBCRetPrev");
      t.vRetPrev = r.dec("vRetPrev");
    }
  }

  if (r.grupo(1, "transp")) {
    TTransp& t = nfe.Transp;
    // These three belong to transp itself and are read before transporta and the other nested
    // groups take over as current group.
    t.modFrete = r.code(StrToModFrete, "modFrete");
    t.vagao = r.texto("vagao");
    t.balsa = r.texto("balsa");
    if (r.grupo(2, "transporta")) {
      t.Transporta.CNPJCPF = r.cnpjcpf();
      t.Transporta.xNome = r.texto("xNome");
      t.Transporta.IE = r.texto("IE");
      t.Transporta.xEnder = r.texto("xEnder");
      t.Transporta.xMun = r.texto("xMun");
      t.Transporta.UF = r.texto("UF");
    }
    if (r.grupo(2, "retTransp")) {
      t.retTransp.vServ = r.dec("vServ");
      t.retTransp.vBCRet = r.dec("vBCRet");
      t.retTransp.pICMSRet = r.dec("pICMSRet");
      t.retTransp.vICMSRet = r.dec("vICMSRet");
      t.retTransp.CFOP = r.bruto("CFOP");
      // Read as text and converted by Qt, whose toInt gives 0 for an empty or non-numeric value
      // and does not throw.
      t.retTransp.cMunFG = r.texto("cMunFG").toInt();
    }
    if (r.grupo(2, "veicTransp")) lerVeiculo(r, t.veicTransp);
    t.Reboque.Clear();
    for (int i = 1; r.grupo(2, "reboque", i); ++i) lerVeiculo(r, t.Reboque.Add());
    t.Vol.Clear();
    for (int i = 1; r.grupo(2, "vol", i); ++i) {
      auto& v = t.Vol.Add();
      v.qVol = r.inteiro("qVol");
      v.esp = r.texto("esp");
      v.marca = r.texto("marca");
      v.nVol = r.texto("nVol");
      v.pesoL = r.dec("pesoL");
      v.pesoB = r.dec("pesoB");
      // The volume's own fields come first, since each lacres opened becomes the current group.
      // Each one adds a single seal. The reference v stays valid, as the seals go into a different
      // collection from the volumes.
      for (int j = 1; r.grupo(3, "lacres", j); ++j) v.Lacres.Add().nLacre = r.texto("nLacre");
    }
  }

  if (r.grupo(1, "cobr")) {
    if (r.grupo(2, "fat")) {
      nfe.Cobr.Fat.nFat = r.texto("nFat");
      nfe.Cobr.Fat.vOrig = r.dec("vOrig");
      nfe.Cobr.Fat.vDesc = r.dec("vDesc");
      nfe.Cobr.Fat.vLiq = r.dec("vLiq");
    }
    nfe.Cobr.Dup.Clear();
    for (int i = 1; r.grupo(2, "dup", i); ++i) {
      auto& d = nfe.Cobr.Dup.Add();
      d.nDup = r.texto("nDup");
      d.dVenc = r.data("dVenc");
      d.vDup = r.dec("vDup");
    }
  }

  // Older layouts skip this block completely, including the Clear, so the payments already in the
  // model stay as they were.
  if (v310) {
    nfe.pag.Clear();
    for (int i = 1; r.grupo(1, "pag", i); ++i) {
      auto& p = nfe.pag.Add();
      p.tPag = r.code(StrToTPag, "tPag");
      p.vPag = r.dec("vPag");
      // tPag and vPag sit outside the card group and are read before it is opened; without a card
      // the new payment keeps the defaults of its card fields.
      if (r.grupo(2, "card")) {
        p.tpIntegra = r.code(StrToTpIntegra, "tpIntegra");
        p.CNPJ = r.texto("CNPJ");
        p.tBand = r.code(StrToTBand, "tBand");
        p.cAut = r.texto("cAut");
      }
    }
  }

  if (r.grupo(1, "infAdic")) {
    TInfAdic& i = nfe.InfAdic;
    i.infAdFisco = r.texto("infAdFisco");
    i.infCpl = r.texto("infCpl");
    // One reader for both kinds of note, possible because the two list types are the same. The
    // field name is an attribute of the group's own tag and the text is a child element, so they
    // are fetched in different ways.
    auto obs = [&](TobsContCollection& lista, const char* tag) {
      lista.Clear();
      for (int k = 1; r.grupo(2, tag, k); ++k) {
        auto& o = lista.Add();
        o.xCampo = L.LerAtributo(QStringLiteral("xCampo"));
        o.xTexto = r.texto("xTexto");
      }
    };
    obs(i.obsCont, "obsCont");
    obs(i.obsFisco, "obsFisco");
    i.procRef.Clear();
    for (int k = 1; r.grupo(2, "procRef", k); ++k) {
      auto& p = i.procRef.Add();
      p.nProc = r.texto("nProc");
      p.indProc = r.code(StrToIndProc, "indProc");
    }
  }

  if (r.grupo(1, "exporta")) {
    TExporta& e = nfe.exporta;
    e.UFembarq = r.texto("UFEmbarq");
    e.xLocEmbarq = r.texto("xLocEmbarq");
    e.UFSaidaPais = r.texto("UFSaidaPais");
    e.xLocExporta = r.texto("xLocExporta");
    e.xLocDespacho = r.texto("xLocDespacho");
  }

  if (r.grupo(1, "compra")) {
    nfe.compra.xNEmp = r.texto("xNEmp");
    nfe.compra.xPed = r.texto("xPed");
    nfe.compra.xCont = r.texto("xCont");
  }

  if (r.grupo(1, "cana")) {
    TCana& c = nfe.cana;
    c.safra = r.texto("safra");
    c.ref = r.texto("ref");
    c.qTotMes = r.dbl("qTotMes");
    c.qTotAnt = r.dbl("qTotAnt");
    c.qTotGer = r.dbl("qTotGer");
    c.vFor = r.dec("vFor");
    c.vTotDed = r.dec("vTotDed");
    c.vLiqFor = r.dec("vLiqFor");
    c.fordia.Clear();
    for (int k = 1; r.grupo(2, "forDia", k); ++k) {
      auto& f = c.fordia.Add();
      // The day is an attribute of forDia. A value that is not a number becomes 0.
      f.dia = L.LerAtributo(QStringLiteral("dia=")).toInt();
      f.qtde = r.dec("qtde");
    }
    // The loop left the level below pointing at the daily quantities, so cana is opened again and
    // the deductions are searched from the whole group.
    L.ExtrairGrupo(1, QStringLiteral("cana"));
    c.deduc.Clear();
    for (int k = 1; r.grupo(2, "deduc", k); ++k) {
      auto& d = c.deduc.Add();
      d.xDed = r.texto("xDed");
      d.vDed = r.dec("vDed");
    }
  }

  // Signature, from its own element.
  L.setArquivo(t.signature);
  L.setGrupo(t.signature);
  QString uri = L.LerAtributo(QStringLiteral("Reference URI="));
  // The model keeps the key digits; the reference's "#NFe" is written back by the signature block.
  if (uri.startsWith(QLatin1String("#NFe")))
    uri = uri.mid(4);
  else if (uri.startsWith(u'#'))
    uri = uri.mid(1);
  // "#NFe3512" is stored as "3512" and "#abc" as "abc"; a text without "#" is kept as it is. The
  // longer prefix has to be tested first, or "NFe" would stay in front of the digits.
  nfe.signature.URI = uri;
  nfe.signature.DigestValue = r.texto("DigestValue");
  nfe.signature.SignatureValue = r.texto("SignatureValue");
  nfe.signature.X509Certificate = r.texto("X509Certificate");

  L.setArquivo(t.supl);
  if (r.grupo(1, "infNFeSupl")) {
    QString q = L.LerCampo(tdcTexto, QStringLiteral("qrCode")).toString();
    // Removes the CDATA wrapper and keeps its content: "<![CDATA[abc]]>" loses 9 characters at the
    // front and 3 at the end and becomes "abc". Each half is removed only if found, so a plain
    // value passes unchanged.
    int a = q.indexOf(QStringLiteral("<![CDATA["));
    if (a >= 0) q.remove(a, 9);
    int b = q.indexOf(QStringLiteral("]]>"));
    if (b >= 0) q.remove(b, 3);
    nfe.infNFeSupl.qrCode = q;
  }

  L.setArquivo(t.protocolo);
  // A document that is not wrapped in nfeProc has an empty slice here, so LerInfProt is not called
  // and procNFe keeps what it held.
  if (r.grupo(1, "protNFe")) LerInfProt(L, nfe.procNFe);
  // Gives Leitor the whole document again, so another LerXML on the same object checks and reads
  // the full text and not the protocol slice.
  L.setArquivo(documento);
}

// Expects Leitor to hold this one item with det open at level 1, and item to be newly added.
// Groups the XML lacks then simply leave the defaults. infAdProd is read first because it belongs
// to det itself.
void TNFeR::lerItem(TNFe& nfe, TDetCollectionItem& item) {
  TLeitor& L = Leitor;
  Ler r{L};
  item.infAdProd = r.texto("infAdProd");
  TProd& p = item.Prod;
  if (r.grupo(2, "prod")) {
    p.cProd = r.texto("cProd");
    p.cEAN = r.texto("cEAN");
    p.xProd = r.texto("xProd");
    p.NCM = r.texto("NCM");
    p.CEST = r.texto("CEST");
    p.EXTIPI = r.texto("EXTIPI");
    p.CFOP = r.bruto("CFOP");
    p.uCom = r.texto("uCom");
    p.qCom = r.dec("qCom");
    p.vUnCom = r.dbl("vUnCom");
    p.vProd = r.dec("vProd");
    p.cEANTrib = r.texto("cEANTrib");
    p.uTrib = r.texto("uTrib");
    p.qTrib = r.dec("qTrib");
    p.vUnTrib = r.dbl("vUnTrib");
    p.vFrete = r.dec("vFrete");
    p.vSeg = r.dec("vSeg");
    p.vDesc = r.dec("vDesc");
    p.vOutro = r.dec("vOutro");
    // The product's own fields, up to nFCI, are read before the nested lists, some of which reuse
    // names such as nDraw and CNPJ among themselves.
    p.IndTot = r.codeDec(StrToIndTot, "indTot");
    p.xPed = r.texto("xPed");
    p.nItemPed = r.texto("nItemPed");
    p.nRECOPI = r.texto("nRECOPI");
    p.nFCI = r.texto("nFCI");
    p.NVE.Clear();
    for (int i = 1; r.grupo(3, "NVE", i); ++i) p.NVE.Add().NVE = r.texto("NVE");
    p.DI.Clear();
    for (int i = 1; r.grupo(3, "DI", i); ++i) {
      auto& di = p.DI.Add();
      di.nDi = r.texto("nDI");
      di.dDi = r.data("dDI");
      di.xLocDesemb = r.texto("xLocDesemb");
      di.UFDesemb = r.texto("UFDesemb");
      di.dDesemb = r.data("dDesemb");
      di.tpViaTransp = r.codeInt(StrToTpViaTransp, "tpViaTransp");
      di.vAFRMM = r.dec("vAFRMM");
      di.tpIntermedio = r.codeInt(StrToTpIntermedio, "tpIntermedio");
      di.CNPJ = r.cnpjcpf();
      di.UFTerceiro = r.texto("UFTerceiro");
      di.cExportador = r.texto("cExportador");
      // The additions are the fourth level: det, prod, DI, adi. They are read after the
      // declaration's own fields, and i goes on with the next DI once they are done.
      for (int j = 1; r.grupo(4, "adi", j); ++j) {
        auto& a = di.adi.Add();
        a.nAdicao = r.inteiro("nAdicao");
        a.nSeqAdi = r.inteiro("nSeqAdic");
        a.cFabricante = r.texto("cFabricante");
        a.vDescDI = r.dec("vDescDI");
        a.nDraw = r.texto("nDraw");
      }
    }
    p.detExport.Clear();
    for (int i = 1; r.grupo(3, "detExport", i); ++i) {
      auto& e = p.detExport.Add();
      // nDraw lies directly in detExport, while the other three fields are in exportInd; opening
      // that group first would move the search past nDraw.
      e.nDraw = r.texto("nDraw");
      if (r.grupo(4, "exportInd")) {
        e.nRE = r.texto("nRE");
        e.chNFe = r.texto("chNFe");
        e.qExport = r.dec("qExport");
      }
    }
    if (r.grupo(3, "veicProd")) {
      TveicProd& v = p.veicProd;
      v.tpOP = r.code(StrToTpOp, "tpOp");
      v.chassi = r.texto("chassi");
      v.cCor = r.texto("cCor");
      v.xCor = r.texto("xCor");
      v.pot = r.texto("pot");
      v.Cilin = r.texto("cilin");
      v.pesoL = r.texto("pesoL");
      v.pesoB = r.texto("pesoB");
      v.nSerie = r.texto("nSerie");
      v.tpComb = r.texto("tpComb");
      v.nMotor = r.texto("nMotor");
      v.CMT = r.texto("CMT");
      v.dist = r.texto("dist");
      v.anoMod = r.inteiro("anoMod");
      v.anoFab = r.inteiro("anoFab");
      v.tpPint = r.texto("tpPint");
      v.tpVeic = r.inteiro("tpVeic");
      v.espVeic = r.inteiro("espVeic");
      v.VIN = r.texto("VIN");
      v.condVeic = r.code(StrToCondVeic, "condVeic");
      v.cMod = r.texto("cMod");
      v.cCorDENATRAN = r.texto("cCorDENATRAN");
      v.lota = r.inteiro("lota");
      v.tpRest = r.inteiro("tpRest");
    }
    // Makes prod the current group again after a vehicle may have been opened, before the
    // remaining product groups are searched.
    L.setGrupo(L.Nivel(2));
    p.med.Clear();
    for (int i = 1; r.grupo(3, "med", i); ++i) {
      auto& m = p.med.Add();
      m.nLote = r.texto("nLote");
      m.qLote = r.dec("qLote");
      m.dFab = r.data("dFab");
      m.dVal = r.data("dVal");
      m.vPMC = r.dec("vPMC");
    }
    p.arma.Clear();
    for (int i = 1; r.grupo(3, "arma", i); ++i) {
      auto& a = p.arma.Add();
      a.tpArma = r.code(StrToTpArma, "tpArma");
      a.nSerie = r.texto("nSerie");
      a.nCano = r.texto("nCano");
      a.descr = r.texto("descr");
    }
    if (r.grupo(3, "comb")) {
      TComb& c = p.comb;
      c.cProdANP = r.inteiro("cProdANP");
      // The same value can stand under either of two element names. qMixGN is tried first, and
      // pMixGN is read only when that gives zero; both end up in pMixGN.
      c.pMixGN = r.dec("qMixGN");
      if (c.pMixGN.raw() == 0) c.pMixGN = r.dec("pMixGN");
      c.CODIF = r.bruto("CODIF");
      c.qTemp = r.dec("qTemp");
      c.UFcons = r.texto("UFCons");
      // Gives ICMSCons the state of the fuel group as a starting value. If the XML has a separate
      // ICMSCons group, its own UFCons replaces this one further down.
      c.ICMSCons.UFcons = c.UFcons;
      if (r.grupo(4, "CIDE")) {
        c.CIDE.qBCProd = r.dec("qBCProd");
        c.CIDE.vAliqProd = r.dec("vAliqProd");
        c.CIDE.vCIDE = r.dec("vCIDE");
      }
      if (r.grupo(4, "encerrante")) {
        c.encerrante.nBico = r.inteiro("nBico");
        c.encerrante.nBomba = r.inteiro("nBomba");
        c.encerrante.nTanque = r.inteiro("nTanque");
        c.encerrante.vEncIni = r.dec("vEncIni");
        c.encerrante.vEncFin = r.dec("vEncFin");
      }
      if (r.grupo(4, "ICMSComb")) {
        c.ICMS.vBCICMS = r.dec("vBCICMS");
        c.ICMS.vICMS = r.dec("vICMS");
        c.ICMS.vBCICMSST = r.dec("vBCICMSST");
        c.ICMS.vICMSST = r.dec("vICMSST");
      }
      if (r.grupo(4, "ICMSInter")) {
        c.ICMSInter.vBCICMSSTDest = r.dec("vBCICMSSTDest");
        c.ICMSInter.vICMSSTDest = r.dec("vICMSSTDest");
      }
      if (r.grupo(4, "ICMSCons")) {
        c.ICMSCons.vBCICMSSTCons = r.dec("vBCICMSSTCons");
        c.ICMSCons.vICMSSTCons = r.dec("vICMSSTCons");
        c.ICMSCons.UFcons = r.texto("UFCons");
      }
    }
  }

  TImposto& imp = item.Imposto;
  if (r.grupo(2, "imposto")) {
    imp.vTotTrib = r.dec("vTotTrib");
    // The child that tells the ICMS variants apart is not opened. One list of fields is read from
    // the whole group and serves all variants; those a variant lacks come back empty or zero.
    if (r.grupo(3, "ICMS")) {
      TICMS& i = imp.ICMS;
      i.orig = r.code(StrToOrig, "orig");
      i.CST = r.code(StrToCSTICMS, "CST");
      i.CSOSN = r.codeInt(StrToCSOSN, "CSOSN");
      i.modBC = r.code(StrToModBC, "modBC");
      i.pRedBC = r.dec("pRedBC");
      i.vBC = r.dec("vBC");
      i.pICMS = r.dec("pICMS");
      i.vICMSOp = r.dec("vICMSOp");
      i.pDif = r.dec("pDif");
      i.vICMSDif = r.dec("vICMSDif");
      i.vICMS = r.dec("vICMS");
      i.modBCST = r.code(StrToModBCST, "modBCST");
      i.pMVAST = r.dec("pMVAST");
      i.pRedBCST = r.dec("pRedBCST");
      i.vBCST = r.dec("vBCST");
      i.pICMSST = r.dec("pICMSST");
      i.vICMSST = r.dec("vICMSST");
      i.UFST = r.texto("UFST");
      i.pBCOp = r.dec("pBCOp");
      i.vBCSTRet = r.dec("vBCSTRet");
      i.vICMSSTRet = r.dec("vICMSSTRet");
      i.vICMSDeson = r.dec("vICMSDeson");
      i.motDesICMS = r.code(StrToMotDesICMS, "motDesICMS");
      i.pCredSN = r.dec("pCredSN");
      i.vCredICMSSN = r.dec("vCredICMSSN");
      i.vBCSTDest = r.dec("vBCSTDest");
      i.vICMSSTDest = r.dec("vICMSSTDest");
      // These checks need UFST and the ST amounts, so they have to follow the reads above. CST 10
      // with a UFST becomes cstPart10. CST 41 with a vBCSTRet of 100.00 becomes cstRep41, but
      // stays cst41 when all four amounts are zero.
      if (i.CST == cst10 && !i.UFST.isEmpty()) i.CST = cstPart10;
      if (i.CST == cst90 && !i.UFST.isEmpty()) i.CST = cstPart90;
      if (i.CST == cst41 &&
          (i.vBCSTRet.raw() > 0 || i.vICMSSTRet.raw() > 0 || i.vBCSTDest.raw() > 0 || i.vICMSSTDest.raw() > 0))
        i.CST = cstRep41;
    }
    // Back to the whole imposto group, from which the other taxes are looked up.
    L.setGrupo(L.Nivel(2));
    if (r.grupo(3, "ICMSUFDest")) {
      TICMSUFDest& u = imp.ICMSUFDest;
      u.vBCUFDest = r.dec("vBCUFDest");
      u.pFCPUFDest = r.dec("pFCPUFDest");
      u.pICMSUFDest = r.dec("pICMSUFDest");
      u.pICMSInter = r.dec("pICMSInter");
      u.pICMSInterPart = r.dec("pICMSInterPart");
      u.vFCPUFDest = r.dec("vFCPUFDest");
      u.vICMSUFDest = r.dec("vICMSUFDest");
      u.vICMSUFRemet = r.dec("vICMSUFRemet");
    }
    if (r.grupo(3, "IPI")) {
      TIPI& i = imp.IPI;
      i.clEnq = r.texto("clEnq");
      i.CNPJProd = r.texto("CNPJProd");
      i.cSelo = r.texto("cSelo");
      i.qSelo = r.inteiro("qSelo");
      i.cEnq = r.texto("cEnq");
      // A fallback for an IPI group with neither IPITrib nor IPINT, chosen by the direction of the
      // document: ipi53 for an entry, ipi03 otherwise. Either of the two groups below overrides it
      // with the stated code.
      i.CST = nfe.Ide.tpNF == tnEntrada ? ipi53 : ipi03;
      // IPITrib and IPINT are opened at level 3, the level IPI itself was opened at, so they take
      // its place. Fields of IPI such as cEnq have to be read before this point.
      if (r.grupo(3, "IPITrib")) {
        i.CST = r.code(StrToCSTIPI, "CST");
        i.vBC = r.dec("vBC");
        i.qUnid = r.dec("qUnid");
        i.vUnid = r.dec("vUnid");
        i.pIPI = r.dec("pIPI");
        i.vIPI = r.dec("vIPI");
      }
      if (r.grupo(3, "IPINT")) i.CST = r.code(StrToCSTIPI, "CST");
    }
    if (r.grupo(3, "II")) {
      imp.II.vBc = r.dec("vBC");
      imp.II.vDespAdu = r.dec("vDespAdu");
      imp.II.vII = r.dec("vII");
      imp.II.vIOF = r.dec("vIOF");
    }
    // CST, vBC and the rates also occur in the neighbouring tax groups, so each tax is opened by
    // itself and its fields are read at once, before the next one.
    if (r.grupo(3, "PIS")) {
      imp.PIS.CST = r.code(StrToCSTPIS, "CST");
      imp.PIS.vBC = r.dec("vBC");
      imp.PIS.pPIS = r.dec("pPIS");
      imp.PIS.vPIS = r.dec("vPIS");
      imp.PIS.qBCProd = r.dec("qBCProd");
      imp.PIS.vAliqProd = r.dec("vAliqProd");
    }
    if (r.grupo(3, "PISST")) {
      imp.PISST.vBc = r.dec("vBC");
      imp.PISST.pPis = r.dec("pPIS");
      imp.PISST.qBCProd = r.dec("qBCProd");
      imp.PISST.vAliqProd = r.dec("vAliqProd");
      imp.PISST.vPIS = r.dec("vPIS");
    }
    if (r.grupo(3, "COFINS")) {
      imp.COFINS.CST = r.code(StrToCSTCOFINS, "CST");
      imp.COFINS.vBC = r.dec("vBC");
      imp.COFINS.pCOFINS = r.dec("pCOFINS");
      imp.COFINS.qBCProd = r.dec("qBCProd");
      imp.COFINS.vAliqProd = r.dec("vAliqProd");
      imp.COFINS.vCOFINS = r.dec("vCOFINS");
    }
    if (r.grupo(3, "COFINSST")) {
      imp.COFINSST.vBC = r.dec("vBC");
      imp.COFINSST.pCOFINS = r.dec("pCOFINS");
      imp.COFINSST.qBCProd = r.dec("qBCProd");
      imp.COFINSST.vAliqProd = r.dec("vAliqProd");
      imp.COFINSST.vCOFINS = r.dec("vCOFINS");
    }
    if (r.grupo(3, "ISSQN")) {
      TISSQN& i = imp.ISSQN;
      i.vBC = r.dec("vBC");
      i.vAliq = r.dec("vAliq");
      i.vISSQN = r.dec("vISSQN");
      i.cMunFG = r.inteiro("cMunFG");
      i.cListServ = r.texto("cListServ");
      i.cSitTrib = r.code(StrToISSQNcSitTrib, "cSitTrib");
      i.vDeducao = r.dec("vDeducao");
      i.vOutro = r.dec("vOutro");
      i.vDescIncond = r.dec("vDescIncond");
      i.vDescCond = r.dec("vDescCond");
      i.vISSRet = r.dec("vISSRet");
      i.indISS = r.code(StrToIndISS, "indISS");
      i.cServico = r.texto("cServico");
      i.cMun = r.inteiro("cMun");
      i.cPais = r.inteiro("cPais");
      i.nProcesso = r.texto("nProcesso");
      i.indIncentivo = r.code(StrToIndIncentivo, "indIncentivo");
    }
  }
  // impostoDevol stands beside imposto, not inside it, so the search returns to det. It has an IPI
  // group of its own, and only that one supplies vIPIDevol.
  L.setGrupo(L.Nivel(1));
  if (r.grupo(2, "impostoDevol")) {
    item.pDevol = r.dec("pDevol");
    if (r.grupo(3, "IPI")) item.vIPIDevol = r.dec("vIPIDevol");
  }
}

}  // namespace vd::nfe
