// The item tax records of the TXT file read into the current item: ICMS by CST (N02 to N10) and by CSOSN
// (N10c to N10h), IPI (O to O11), import tax (P), PIS and COFINS with their substitution groups (Q to T),
// ISSQN (U) and the returned tax (UA).
#include "nfevendrino/leitortxt_p.h"

namespace nfevendrino::leitura {

using namespace vd::nfe;

namespace {

// The position of the code in the list is cast to the enum, so the list must keep the enumerators'
// order: field 1 "5" gives index 5 and value 5. A blank or unlisted code gives -1 and leaves
// `orig` as it was.
void origem(TICMS& icms, const Campos& r) {
  static const QStringList codigos{"0", "1", "2", "3", "4", "5", "6", "7", "8"};
  const int i = codigos.indexOf(r.t(1));
  if (i >= 0) icms.orig = static_cast<TdfeOrigemMercadoria>(i);
}

// Any code other than "0", "1" and "2", a blank one included, counts as the operation value.
TdfeDeterminacaoBaseIcms modBC(const QString& s) {
  return s == u"0" ? dbiMargemValorAgregado : s == u"1" ? dbiPauta : s == u"2" ? dbiPrecoTabelado : dbiValorOperacao;
}

// The index is the enum value here too, but a blank or unknown code is not skipped: it becomes
// dbisPauta.
TdfeDeterminacaoBaseIcmsST modBCST(const QString& s) {
  static const QStringList codigos{"0", "1", "2", "3", "4"};
  const int i = codigos.indexOf(s);
  return i >= 0 ? static_cast<TdfeDeterminacaoBaseIcmsST>(i) : dbisPauta;
}

// modBC, pRedBC (when the record has it), vBC, pICMS, vICMS from field `n` on.
void proprio(TICMS& icms, const Campos& r, int n, bool reducao, bool obrigatorio = false) {
  // `n` moves on only past fields the record has. From 3 without reduction the base is field 4,
  // the rate 5 and the amount 6; with reduction each lies one further and the amount is field 7.
  // The callers' start for the substitution fields, 7 or 8, follows from this.
  icms.modBC = modBC(r.t(n++));
  if (reducao) icms.pRedBC = r.taxa(n++, obrigatorio);
  icms.vBC = r.valor(n++, obrigatorio);
  icms.pICMS = r.taxa(n++, obrigatorio);
  icms.vICMS = r.valor(n, obrigatorio);
}

// modBCST, pMVAST, pRedBCST, vBCST, pICMSST, vICMSST from field `n` on. The simple-regime records give their
// rates to the cent like amounts.
void substituicao(TICMS& icms, const Campos& r, int n, bool simples) {
  // Only the three percentages go through this choice; the base and the tax amount are read as
  // amounts in both regimes.
  auto taxa = [&](int k) { return simples ? r.valor(k) : r.taxa(k); };
  icms.modBCST = modBCST(r.t(n));
  icms.pMVAST = taxa(n + 1);
  icms.pRedBCST = taxa(n + 2);
  icms.vBCST = r.valor(n + 3);
  icms.pICMSST = taxa(n + 4);
  icms.vICMSST = r.valor(n + 5);
}

void credito(TICMS& icms, const Campos& r, int n) {
  icms.pCredSN = r.valor(n);
  icms.vCredICMSSN = r.valor(n + 1);
}

// The record id alone settles the CST, except in N06, where field 2 chooses among three. An id
// without a branch changes nothing here.
void icmsCST(Estado& e, TICMS& icms, const Campos& r) {
  const QString& id = r.id;
  if (id == u"N02") {
    icms.CST = cst00;
    proprio(icms, r, 3, false);
  } else if (id == u"N03") {
    icms.CST = cst10;
    proprio(icms, r, 3, false);
    // The own tax took fields 3 to 6, so the substitution group runs from 7 to 12.
    substituicao(icms, r, 7, false);
  } else if (id == u"N04") {
    icms.CST = cst20;
    proprio(icms, r, 3, true, true);
  } else if (id == u"N05") {
    icms.CST = cst30;
    substituicao(icms, r, 3, false);
  } else if (id == u"N06") {
    // Only "40" and "41" are told apart; whatever else field 2 holds is stored as cst50.
    icms.CST = r.t(2) == u"40" ? cst40 : r.t(2) == u"41" ? cst41 : cst50;
    // The relieved amount is taken only together with reason "7"; with another reason both fields
    // keep their earlier values.
    if (r.t(4) == u"7") {
      icms.vICMSDeson = r.valor(3);
      icms.motDesICMS = mdiSuframa;
    }
  } else if (id == u"N07") {
    icms.CST = cst51;
    proprio(icms, r, 3, true);
  } else if (id == u"N08") {
    icms.CST = cst60;
    icms.vBCSTRet = r.valor(3, true);
    icms.vICMSSTRet = r.valor(4, true);
    // The tax already retained also goes into the running totals of the whole reading, so reading
    // one N08 record twice would count it twice.
    e.baseRetida += icms.vBCSTRet;
    e.stRetido += icms.vICMSSTRet;
  } else if (id == u"N09" || id == u"N10") {
    icms.CST = id == u"N09" ? cst70 : cst90;
    proprio(icms, r, 3, true);
    // With the reduction field the own tax ends at 7, so the substitution group runs from 8 to 13.
    substituicao(icms, r, 8, false);
  }
}

void icmsCSOSN(TICMS& icms, const Campos& r) {
  const QString& id = r.id;
  if (id == u"N10c") {
    icms.CSOSN = csosn101;
    // Without its registered situation the generation leaves the credit out: no credit, not a stop.
    icms.pCredSN = r.valor(3);
    icms.vCredICMSSN = std::max(r.valor(4), Currency());
  } else if (id == u"N10d") {
    static const QHash<QString, TdfeCSOSNIcms> codigos{
        {"102", csosn102}, {"103", csosn103}, {"300", csosn300}, {"400", csosn400}};
    // The current CSOSN is the lookup's default, so a code outside the four leaves it unchanged.
    icms.CSOSN = codigos.value(r.t(2), icms.CSOSN);
  } else if (id == u"N10e") {
    icms.CSOSN = csosn201;
    substituicao(icms, r, 3, true);
    // The substitution group fills fields 3 to 8, which puts the credit rate in 9 and its amount
    // in 10.
    credito(icms, r, 9);
  } else if (id == u"N10f") {
    icms.CSOSN = r.t(2) == u"202" ? csosn202 : r.t(2) == u"203" ? csosn203 : icms.CSOSN;
    substituicao(icms, r, 3, true);
  } else if (id == u"N10g") {
    icms.CSOSN = csosn500;
    icms.modBCST = modBCST(r.t(3));
    icms.vBCSTRet = r.valor(4);
    icms.vICMSSTRet = r.valor(5);
  } else if (id == u"N10h") {
    icms.CSOSN = csosn900;
    // This record has the base in field 4 and the reduction in 5, the reverse of what `proprio`
    // expects, and its rates are read as amounts; hence the separate reads.
    icms.modBC = modBC(r.t(3));
    icms.vBC = r.valor(4);
    icms.pRedBC = r.valor(5, true);
    icms.pICMS = r.valor(6, true);
    icms.vICMS = r.valor(7, true);
    substituicao(icms, r, 8, true);
    // Substitution takes fields 8 to 13, so the credit is in 14 and 15.
    credito(icms, r, 14);
  }
}

// One item's IPI is spread over several records: O gives the general data, O07 or O08 the
// situation, O10 the base and rate or O11 the amounts per unit. Each call fills only its own
// fields and leaves the rest as earlier records set them.
void ipi(TIPI& ipi, const Campos& r) {
  const QString& id = r.id;
  if (id == u"O") {
    ipi.clEnq = r.t(1);
    ipi.CNPJProd = r.t(2);
    ipi.cSelo = r.t(3);
    ipi.qSelo = r.inteiro(4);
    ipi.cEnq = r.t(5);
  } else if (id == u"O07") {
    const QString s = r.t(1);
    // A code outside the three named falls to ipi99.
    ipi.CST = s == u"00" ? ipi00 : s == u"49" ? ipi49 : s == u"50" ? ipi50 : ipi99;
    ipi.vIPI = r.valor(2);
  } else if (id == u"O08") {
    static const QHash<QString, TdfeCstIpi> codigos{{"01", ipi01}, {"02", ipi02}, {"03", ipi03},
                                                    {"04", ipi04}, {"05", ipi05}, {"51", ipi51},
                                                    {"52", ipi52}, {"53", ipi53}, {"54", ipi54}};
    // Any code missing from the table, "55" itself included, becomes ipi55.
    ipi.CST = codigos.value(r.t(1), ipi55);
  } else if (id == u"O10") {
    ipi.vBC = r.valor(1, true);
    ipi.pIPI = r.taxa(2, true);
  } else if (id == u"O11") {
    ipi.vUnid = r.valor(1, true);
    ipi.qUnid = r.taxa(2, true);
  }
}

// Q05/S05: the "other" situations 49 to 99 keep their number; any other code leaves the CST as it was.
template <class E>
void outrasSituacoes(E& cst, const QString& codigo, E (*conversao)(bool&, const QString&), E primeira) {
  bool ok = false;
  // The comparison relies on the enumerators standing in the order of their codes. With `primeira`
  // = pis49, "49" passes, while "01" converts but lies below it and is dropped.
  const E v = conversao(ok, codigo);
  if (ok && v >= primeira) cst = v;
}

// Q records fill the item's own PIS and R records its substitution group. Q05 brings the situation
// and the amount; the base and rate come in a later Q07, or the quantity and unit rate in a Q10.
void pis(TDetCollectionItem& item, const Campos& r) {
  TPIS& p = item.Imposto.PIS;
  TPISST& st = item.Imposto.PISST;
  const QString& id = r.id;
  if (id == u"Q02") {
    p.CST = r.t(1) == u"01" ? pis01 : pis02;
    p.vBC = r.valor(2);
    p.pPIS = r.taxa(3);
    p.vPIS = r.valor(4);
  } else if (id == u"Q03") {
    p.CST = pis03;
    // Tax by quantity: the quantity is read with `taxa` and the rate per unit with `valor`, the
    // other way round from base and percentage in Q02.
    p.qBCProd = r.taxa(2);
    p.vAliqProd = r.valor(3);
    p.vPIS = r.valor(4);
  } else if (id == u"Q04") {
    static const QHash<QString, TdfeCstPis> codigos{
        {"04", pis04}, {"05", pis05}, {"06", pis06}, {"07", pis07}, {"08", pis08}};
    p.CST = codigos.value(r.t(1), pis09);
  } else if (id == u"Q05") {
    outrasSituacoes(p.CST, r.t(1), &StrToCSTPIS, pis49);
    p.vPIS = r.valor(2);
  } else if (id == u"Q07") {
    p.vBC = r.valor(1);
    p.pPIS = r.taxa(2);
  } else if (id == u"Q10") {
    p.qBCProd = r.taxa(1);
    p.vAliqProd = r.valor(2);
  } else if (id == u"R") {
    st.vPIS = r.valor(1);
  } else if (id == u"R02") {
    st.vBc = r.valor(1);
    st.pPis = r.taxa(2);
  } else if (id == u"R04") {
    st.qBCProd = r.taxa(1);
    st.vAliqProd = r.valor(2);
  }
}

// Works as `pis` does, with S records for the item's own COFINS and T records for its substitution
// group.
void cofins(TDetCollectionItem& item, const Campos& r) {
  TCOFINS& c = item.Imposto.COFINS;
  TCOFINSST& st = item.Imposto.COFINSST;
  const QString& id = r.id;
  if (id == u"S02") {
    c.CST = r.t(1) == u"01" ? cof01 : cof02;
    c.vBC = r.valor(2);
    c.pCOFINS = r.taxa(3);
    c.vCOFINS = r.valor(4);
  } else if (id == u"S03") {
    c.CST = cof03;
    c.qBCProd = r.taxa(2);
    c.vAliqProd = r.valor(3);
    c.vCOFINS = r.valor(4);
  } else if (id == u"S04") {
    static const QHash<QString, TdfeCstCofins> codigos{
        {"04", cof04}, {"05", cof05}, {"06", cof06}, {"07", cof07}, {"08", cof08}};
    c.CST = codigos.value(r.t(1), cof09);
  } else if (id == u"S05") {
    outrasSituacoes(c.CST, r.t(1), &StrToCSTCOFINS, cof49);
    c.vCOFINS = r.valor(2);
    // Bases and rates start from nothing here and are filled again by S07 or S09, so those records
    // must come after S05: read before it, their values would be lost.
    c.vBC = c.pCOFINS = c.qBCProd = c.vAliqProd = Currency();
  } else if (id == u"S07") {
    c.vBC = r.valor(1);
    c.pCOFINS = r.taxa(2);
  } else if (id == u"S09") {
    c.qBCProd = r.taxa(1);
    c.vAliqProd = r.valor(2);
  } else if (id == u"T") {
    st.vCOFINS = r.valor(1);
  } else if (id == u"T02") {
    st.vBC = r.valor(1);
    st.pCOFINS = r.taxa(2);
  } else if (id == u"T04") {
    st.qBCProd = r.taxa(1);
    st.vAliqProd = r.valor(2);
  }
}

void issqn(TDetCollectionItem& item, const Campos& r) {
  item.Imposto.ICMS.CST = cstVazio;  // a service item carries no ICMS
  item.Imposto.ICMS.CSOSN = csosnVazio;
  TISSQN& i = item.Imposto.ISSQN;
  i.vBC = r.valor(1);
  i.vAliq = r.valor(2);
  i.vISSQN = r.valor(3);
  i.cMunFG = r.inteiro(4);
  const QString lista = r.t(5);
  // The service list code is brought to five characters with one leading zero: "7.02" becomes
  // "07.02", while "14.01" stays. A blank code is stored as "0".
  i.cListServ = lista.isEmpty() ? QStringLiteral("0") : lista.size() < 5 ? u'0' + lista : lista;
  static const QHash<QString, TdfeISSQNcSitTrib> situacoes{
      {"NORMAL", ISSQNcSitTribNORMAL}, {"RETIDA", ISSQNcSitTribRETIDA}, {"SUBSTITUTA", ISSQNcSitTribSUBSTITUTA}};
  // The words are matched exactly, in capitals; any other text, or none, means exempt.
  i.cSitTrib = situacoes.value(r.t(6), ISSQNcSitTribISENTA);
}

}  // namespace

// Entry point for one tax record: the first letter of its id picks the group and the handler
// writes into the current item. The id must not be empty, since its first character is read
// without a check.
void tributos(Estado& e, const Campos& r) {
  TDetCollectionItem& item = e.itemAtual(r);
  const QChar grupo = r.id[0];
  // The length separates the two regimes: "N10c" to "N10h" have four characters and carry a CSOSN,
  // while plain "N10" has three and belongs to the CST records.
  if (r.id.startsWith(u"N10") && r.id.size() == 4)
    icmsCSOSN(item.Imposto.ICMS, r);
  else if (grupo == u'N')
    icmsCST(e, item.Imposto.ICMS, r);
  // A new `if`, not an `else`: the origin in field 1 is read for every N record, after either
  // regime's handler.
  if (grupo == u'N') {
    origem(item.Imposto.ICMS, r);
  } else if (grupo == u'O') {
    ipi(item.Imposto.IPI, r);
  } else if (grupo == u'P') {
    TII& ii = item.Imposto.II;
    ii.vBc = r.valor(1);
    ii.vDespAdu = r.valor(2);
    ii.vII = r.valor(3);
    ii.vIOF = r.valor(4);
  } else if (grupo == u'Q' || grupo == u'R') {
    pis(item, r);
  } else if (grupo == u'S' || grupo == u'T') {
    cofins(item, r);
  } else if (r.id == u"U") {
    // "U" and "UA" share their first letter, so the whole id is compared.
    issqn(item, r);
  } else if (r.id == u"UA") {
    // The returned tax belongs to the item itself, not to its `Imposto` group.
    item.pDevol = r.valor(2, true);
    item.vIPIDevol = r.valor(3, true);
  }
}

}  // namespace nfevendrino::leitura
