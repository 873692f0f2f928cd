/*
 * Feeds CF-e XML text to LerTextoXML and compares the TCFe it fills with values written out by
 * hand. The first half uses a minimal document assembled from fragments to check the key, item
 * numbers, dates and the values that must be refused. The second half builds a full sale out of an
 * items text, a totals text and a fixed frame, then varies one of those parts per case. Its
 * expected model is put together the same way, from a common base plus the items and totals the
 * case should yield, so a change to the XML constants needs the matching change in the expected
 * values.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "nfe/document/sat/cfe.h"
#include "nfe/document/xml/auxiliar.h"

namespace vd::nfe::dfeCFe {
namespace {

QString documento(const QString& ide, const QString& itens,
                  const QString& id = u"CFe35150811111111111111591234567890001234567897"_qs) {
  return u"<CFe><infCFe Id=\""_qs + id + u"\" versao=\"0.07\"><ide><cUF>35</cUF>"_qs + ide + u"</ide>"_qs + itens +
         u"<total><vCFe>3.00</vCFe></total><pgto><MP><cMP>01</cMP><vMP>3.00</vMP></MP></pgto></infCFe></CFe>"_qs;
}
// The same text serves as nItem and as cProd, so item("x") gives an item whose number cannot be
// converted while the rest of it stays well formed. The pricing rule "T" is what marks an item as
// fuel when it is read.
QString item(const QString& n, const QString& regra = u"A"_qs) {
  return u"<det nItem=\""_qs + n + u"\"><prod><cProd>"_qs + n +
         u"</cProd><qCom>1</qCom><vUnCom>1.00</vUnCom><indRegra>"_qs + regra + u"</indRegra></prod></det>"_qs;
}

// The key arrives with its prefix in lower case and is still stored as the bare 44 digits. The
// items are numbered 1, 2 and 5, so the third one proves that nItem comes from the attribute and
// not from the position in the list.
TEST(CFeLeitor, KeyItemsAndDatesAreReadAndBadOnesRefused) {
  TCFe c;
  LerTextoXML(c, documento(u"<dEmi>20150815</dEmi><hEmi>143010</hEmi>"_qs,
                           item(u"1"_qs) + item(u"2"_qs, u"T"_qs) + item(u"5"_qs),
                           u"cfe35150811111111111111591234567890001234567897"_qs));
  EXPECT_EQ(c.ID, u"35150811111111111111591234567890001234567897"_qs);
  // Two separate elements make one timestamp: 20150815 and 143010 become 15 August 2015, 14:30:10.
  EXPECT_EQ(c.dhEmi.toDateTime(), QDateTime(QDate(2015, 8, 15), QTime(14, 30, 10)));
  ASSERT_EQ(c.Det.size(), 3);
  EXPECT_EQ(c.Det[2].nItem, 5);
  EXPECT_TRUE(c.Det[1].Prod.EhCombustivel);
  EXPECT_FALSE(c.Det[0].Prod.EhCombustivel);
  EXPECT_EQ(c.vCFe, Currency::fromUnits(3));
  // A single bad item number refuses the whole document, even though the item before it is good.
  EXPECT_THROW(LerTextoXML(c, documento({}, item(u"1"_qs) + item(u"x"_qs))), EConvertError);
  // Month 13 does not exist, so the date is refused with the conversion error instead of being
  // read as empty.
  EXPECT_THROW(LerTextoXML(c, documento(u"<dEmi>20151315</dEmi>"_qs, item(u"1"_qs))), EConvertError);
}

}  // namespace
}  // namespace vd::nfe::dfeCFe

namespace vd::nfe::dfeCFe {
namespace {

// Builds amounts from decimal text, so expected values such as 0.0165 do not pass through a
// double. The text must be a valid amount, because the parse result is unwrapped straight away.
Currency V(const char* texto) {
  return Currency::parse(QString::fromLatin1(texto)).value();
}

// A sale whose items carry every tax group the device can write, with the tax authority's notes.
const QString kItensComImpostos =
    uR"(<det nItem="1"><prod><cProd>7891</cProd><cEAN>7891000100103</cEAN><xProd>CAFÉ &amp; LEITE</xProd><NCM>09012100</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>2.0000</qCom><vUnCom>7.50</vUnCom><vProd>15.00</vProd><indRegra>A</indRegra><vDesc>0.50</vDesc><vOutro>0.20</vOutro><vItem>14.70</vItem><vRatDesc>0.10</vRatDesc><vRatAcr>0.05</vRatAcr><obsFiscoDet xCampoDet="Cod.Produto ANP"><xTextoDet>210203001</xTextoDet></obsFiscoDet><obsFiscoDet xCampoDet="Lei 12741"><xTextoDet>Trib aprox R$ 3,21</xTextoDet></obsFiscoDet></prod><imposto><vItem12741>3.21</vItem12741><ICMS><ICMS00><Orig>1</Orig><CST>00</CST><pICMS>18.00</pICMS><vICMS>2.65</vICMS></ICMS00></ICMS><PIS><PISAliq><CST>01</CST><vBC>14.70</vBC><pPIS>0.0165</pPIS><vPIS>0.24</vPIS></PISAliq></PIS><PISST><vBC>14.70</vBC><pPIS>0.0065</pPIS><vPIS>0.10</vPIS></PISST><COFINS><COFINSAliq><CST>01</CST><vBC>14.70</vBC><pCOFINS>0.0760</pCOFINS><vCOFINS>1.12</vCOFINS></COFINSAliq></COFINS><COFINSST><vBC>14.70</vBC><pCOFINS>0.0300</pCOFINS><vCOFINS>0.44</vCOFINS></COFINSST></imposto><infAdProd>Torra média</infAdProd></det><det nItem="2"><prod><cProd>SRV</cProd><xProd>SUPORTE TV 32"</xProd><CFOP>5933</CFOP><uCom>SV</uCom><qCom>1.0000</qCom><vUnCom>40.00</vUnCom><vProd>40.00</vProd><indRegra>T</indRegra></prod><imposto><ICMS><ICMSSN102><Orig>2</Orig><CSOSN>102</CSOSN></ICMSSN102></ICMS><PIS><PISQtde><CST>03</CST><qBCProd>1.0000</qBCProd><vAliqProd>0.1500</vAliqProd><vPIS>0.15</vPIS></PISQtde></PIS><COFINS><COFINSQtde><CST>03</CST><qBCProd>1.0000</qBCProd><vAliqProd>0.7000</vAliqProd><vCOFINS>0.70</vCOFINS></COFINSQtde></COFINS><ISSQN><vDeducISSQN>5.00</vDeducISSQN><vBC>35.00</vBC><vAliq>5.00</vAliq><vISSQN>1.75</vISSQN><cMunFG>3550308</cMunFG><cListServ>14.01</cListServ><cServTribMun>ABC-1</cServTribMun><cNatOp>01</cNatOp><indIncFisc>2</indIncFisc></ISSQN></imposto></det><det nItem="3"><prod><cProd>X</cProd><qCom>1</qCom><vUnCom>1.00</vUnCom></prod><imposto><ICMS><ICMS40><Orig>0</Orig><CST>41</CST></ICMS40></ICMS><ISSQN><vAliq>2.00</vAliq></ISSQN></imposto></det>)"_qs;

// Both groups use the tags vPIS, vCOFINS, vPISST and vCOFINSST with different values, for example
// vPIS 0.39 under ICMSTot and 1.00 under ISSQNtot. A reader that looked a tag up across the whole
// total would mix them, and the comparison would show it.
const QString kTotais =
    uR"(<total><ICMSTot><vICMS>2.65</vICMS><vProd>56.00</vProd><vDesc>0.50</vDesc><vPIS>0.39</vPIS><vCOFINS>1.82</vCOFINS><vPISST>0.10</vPISST><vCOFINSST>0.44</vCOFINSST><vOutro>0.20</vOutro></ICMSTot><vCFe>50.70</vCFe><ISSQNtot><vBC>35.00</vBC><vISS>1.75</vISS><vPIS>1.00</vPIS><vCOFINS>3.00</vCOFINS><vPISST>2.00</vPISST><vCOFINSST>4.00</vCOFINSST></ISSQNtot><DescAcrEntr><vDescSubtot>5.00</vDescSubtot><vAcresSubtot>0.00</vAcresSubtot></DescAcrEntr><vCFeLei12741>9.87</vCFeLei12741></total>)"_qs;

// Wraps items and totals in the fixed frame whose values the base function of the test below
// repeats. The signature stands beside infCFe, not inside it, and versaoSB is written with a
// leading zero, which is lost when it is read as the number 10203.
QString venda(const QString& itens, const QString& total = kTotais) {
  return u"<CFe><infCFe Id=\"CFe35150811111111111111591234567890001234567897\" versao=\"0.07\" "
         u"versaoDadosEnt=\"0.07\" versaoSB=\"010203\">"_qs +
         u"<ide><cUF>35</cUF><nserieSAT>900004019</nserieSAT><tpAmb>1</tpAmb></ide><emit><CNPJ>11222333000181</CNPJ>"
         u"<xNome>LOJA</xNome><IE>111111111111</IE><cRegTrib>3</cRegTrib><cRegTribISSQN>1</cRegTribISSQN>"
         u"<indRatISSQN>N</indRatISSQN></emit><dest/><entrega><xLgr>RUA B</xLgr><nro>12</nro><xBairro>CENTRO</xBairro>"
         u"<xMun>SAO PAULO</xMun><UF>SP</UF></entrega>"_qs +
         itens + total +
         u"<pgto><MP><cMP>01</cMP><vMP>60.00</vMP></MP><vTroco>9.30</vTroco></pgto><infAdic><infCpl>Obrigado</infCpl>"
         u"<obsFisco xCampo=\"xCampo1\"><xTexto>Texto 1</xTexto></obsFisco><obsFisco xCampo=\"xCampo2\"><xTexto>Texto 2"
         u"</xTexto></obsFisco></infAdic></infCFe><Signature><SignedInfo><Reference "
         u"URI=\"\"><DigestValue>DG==</DigestValue>"
         u"</Reference></SignedInfo><SignatureValue>SV==</SignatureValue><KeyInfo><X509Data><X509Certificate>MIIC"
         u"</X509Certificate></X509Data></KeyInfo></Signature></CFe>"_qs;
}

// The same document with every attribute between apostrophes; texts keep their double quotes.
QString apostrofos(const QString& xml) {
  // The first group takes the leading space and the attribute name, the second the value, so
  // nItem="1" turns into nItem='1' and the empty URI is converted too. The quote in the text
  // SUPORTE TV 32" is left alone, because no name and equals sign come before it.
  static const QRegularExpression atributo(u"(\\s[\\w:]+)=\"([^\"<>]*)\""_qs);
  return QString(xml).replace(atributo, u"\\1='\\2'"_qs);
}

// The items of kItensComImpostos, field by field.
QList<TDetItem> itensEsperados() {
  // The tax groups are filled by position, so the order of the members in their structs matters
  // here: reordering a struct would silently shift these values. Fields not set keep their
  // defaults and state that nothing else was read; indRegra of the first item is left that way
  // although its XML says A.
  TDetItem a;
  a.nItem = 1;
  a.infAdProd = u"Torra média"_qs;
  TProd& p = a.Prod;
  p.cProd = u"7891"_qs;
  p.cEAN = u"7891000100103"_qs;
  p.xProd = u"CAFÉ & LEITE"_qs;
  p.NCM = u"09012100"_qs;
  p.CFOP = u"5102"_qs;
  p.uCom = u"UN"_qs;
  p.qCom = V("2");
  p.vUnCom = 7.5;
  p.vProd = V("15");
  p.vDesc = V("0.50");
  p.vOutro = V("0.20");
  p.vItem = V("14.70");
  p.vRatDesc = V("0.10");
  p.vRatAcr = V("0.05");
  p.obsFiscoDet = {{u"Cod.Produto ANP"_qs, u"210203001"_qs}, {u"Lei 12741"_qs, u"Trib aprox R$ 3,21"_qs}};
  TImposto& t = a.Imposto;
  t.vItem12741 = V("3.21");
  // Origin, CST, CSOSN, rate and value, in that order. An item taxed by CST leaves the CSOSN at
  // its empty value, and the second item does the reverse.
  t.ICMS = {oeEstrangeiraImportacaoDireta, cst00, csosnVazio, V("18"), V("2.65")};
  t.PIS = {pis01, V("14.70"), V("0.0165"), V("0.24"), {}, {}};
  // In the substitution groups the tax value comes last, after the two quantity fields, unlike in
  // PIS and COFINS, where it is the fourth member.
  t.PISST = {V("14.70"), V("0.0065"), {}, {}, V("0.10")};
  t.COFINS = {cof01, V("14.70"), V("0.0760"), V("1.12"), {}, {}};
  t.COFINSST = {V("14.70"), V("0.0300"), {}, {}, V("0.44")};

  TDetItem b;
  b.nItem = 2;
  b.Prod.cProd = u"SRV"_qs;
  b.Prod.xProd = u"SUPORTE TV 32\""_qs;
  b.Prod.CFOP = u"5933"_qs;
  b.Prod.uCom = u"SV"_qs;
  b.Prod.qCom = V("1");
  b.Prod.vUnCom = 40;
  b.Prod.vProd = V("40");
  b.Prod.indRegra = u"T"_qs;
  // Follows from indRegra alone: this item is a service and still counts as fuel because its rule
  // is T.
  b.Prod.EhCombustivel = true;
  b.Imposto.ICMS.orig = oeEstrangeiraAdquiridaBrasil;
  b.Imposto.ICMS.CSOSN = csosn102;
  b.Imposto.PIS = {pis03, {}, {}, V("0.15"), V("1"), V("0.15")};
  // The last two members are in the opposite order to those of PIS: here the rate per unit (0.70)
  // comes before the quantity (1), while PIS above has the quantity (1) before the rate (0.15).
  b.Imposto.COFINS = {cof03, {}, {}, V("0.70"), V("0.70"), V("1")};
  // The service code 14.01 is stored as the number 1401, without its dot, and cNatOp 01 as 1. The
  // amounts agree with each other: 5% of the base of 35.00 is 1.75.
  b.Imposto.ISSQN = {V("5"), V("35"), V("5"), V("1.75"), 3550308, 1401, u"ABC-1"_qs, 1, iiNao};

  // An ISSQN group without its incentive indicator reads as "yes"; the other ISSQN fields stay empty.
  TDetItem c;
  c.nItem = 3;
  c.Prod.cProd = u"X"_qs;
  c.Prod.qCom = V("1");
  c.Prod.vUnCom = 1;
  // The group element is ICMS40 but the CST inside it is 41, so the code has to come from the CST
  // element and not from the group's name.
  c.Imposto.ICMS.CST = cst41;
  c.Imposto.ISSQN.vAliq = V("2");
  c.Imposto.ISSQN.indIncFisc = iiSim;
  return {a, b, c};
}

// Compares group by group before the whole, so that a failure names the tax or total that differs.
// The size check is an ASSERT because the loop indexes both lists; it leaves only this function,
// and the caller goes on with its next case.
void comparar(const TCFe& lido, const TCFe& esperado) {
  ASSERT_EQ(lido.Det.size(), esperado.Det.size());
  for (qsizetype i = 0; i < lido.Det.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const TDetItem &l = lido.Det[i], &e = esperado.Det[i];
    EXPECT_EQ(l.nItem, e.nItem);
    EXPECT_EQ(l.infAdProd, e.infAdProd);
    EXPECT_TRUE(l.Prod == e.Prod);
    EXPECT_TRUE(l.Prod.obsFiscoDet == e.Prod.obsFiscoDet);
    EXPECT_TRUE(l.Imposto.vItem12741 == e.Imposto.vItem12741);
    EXPECT_TRUE(l.Imposto.ICMS == e.Imposto.ICMS);
    EXPECT_TRUE(l.Imposto.PIS == e.Imposto.PIS);
    EXPECT_TRUE(l.Imposto.PISST == e.Imposto.PISST);
    EXPECT_TRUE(l.Imposto.COFINS == e.Imposto.COFINS);
    EXPECT_TRUE(l.Imposto.COFINSST == e.Imposto.COFINSST);
    EXPECT_TRUE(l.Imposto.ISSQN == e.Imposto.ISSQN);
  }
  EXPECT_TRUE(lido.ICMSTot == esperado.ICMSTot);
  EXPECT_TRUE(lido.ISSQNtot == esperado.ISSQNtot);
  EXPECT_TRUE(lido.DescAcrEntr == esperado.DescAcrEntr);
  EXPECT_EQ(lido.vCFe, esperado.vCFe);
  EXPECT_EQ(lido.vCFeLei12741, esperado.vCFeLei12741);
  EXPECT_TRUE(lido.obsFisco == esperado.obsFisco);
  EXPECT_TRUE(lido.Entrega == esperado.Entrega);
  EXPECT_TRUE(lido.Pagto == esperado.Pagto);
  EXPECT_TRUE(lido == esperado);  // and every other member
}

TEST(CFeLeitor, ItemTaxesNotesAndTotalsReadBackFieldByField) {
  // What every case shares outside its items and totals.
  auto base = [](TCFe& e) {
    e.ID = u"35150811111111111111591234567890001234567897"_qs;
    e.versao = 0.07;
    e.versaoDadosEnt = 0.07;
    e.versaoSB = 10203;
    e.cUF = 35;
    e.nserieSAT = 900004019;
    e.tpAmb = 1;
    e.emitCNPJ = u"11222333000181"_qs;
    e.emitXNome = u"LOJA"_qs;
    e.emitIE = u"111111111111"_qs;
    e.emitCRegTrib = RTRegimeNormal;
    e.emitCRegTribISSQN = RTISSMicroempresaMunicipal;
    e.emitIndRatISSQN = irNao;
    e.Entrega = {u"RUA B"_qs, u"12"_qs, {}, u"CENTRO"_qs, u"SAO PAULO"_qs, u"SP"_qs};
    e.Pagto = {{u"01"_qs, V("60"), 0}};
    e.vTroco = V("9.30");
    e.infCpl = u"Obrigado"_qs;
    e.obsFisco = {{u"xCampo1"_qs, u"Texto 1"_qs}, {u"xCampo2"_qs, u"Texto 2"_qs}};
    e.URI = QString();
    e.DigestValue = u"DG=="_qs;
    e.SignatureValue = u"SV=="_qs;
    e.X509Certificate = u"MIIC"_qs;
  };
  // Kept apart from the base because the case without a total element must find these fields at
  // their defaults.
  auto totais = [](TCFe& e) {
    e.vCFe = V("50.70");
    e.vCFeLei12741 = V("9.87");
    e.ICMSTot = {V("2.65"), V("56"), V("0.50"), V("0.39"), V("1.82"), V("0.10"), V("0.44"), V("0.20")};
    // The ISSQN totals keep each of their six values apart.
    e.ISSQNtot = {V("35"), V("1.75"), V("1"), V("3"), V("2"), V("4")};
    e.DescAcrEntr = {V("5"), {}};
  };
  // Each case pairs a document with a function that adds to the base what the document should
  // yield beyond it. The third and fourth cases fix the reader's rule for items: they count only
  // when they stand before a total element. With the items placed after it none are read, and with
  // no total at all none are read either, while payment, notes and signature still are.
  const struct {
    const char* caso;
    QString xml;
    std::function<void(TCFe&)> esperado;
  } casos[] = {
      {"taxes, notes and totals", venda(kItensComImpostos),
       [&](TCFe& e) {
         e.Det = itensEsperados();
         totais(e);
       }},
      {"attributes between apostrophes", apostrofos(venda(kItensComImpostos)),
       [&](TCFe& e) {
         e.Det = itensEsperados();
         totais(e);
       }},
      {"items after the totals are none", venda({}, kTotais + kItensComImpostos), totais},
      {"no totals, no items", venda(kItensComImpostos, {}), [](TCFe&) {}},
      {"totals without their groups", venda(kItensComImpostos, u"<total><vCFe>1.00</vCFe></total>"_qs),
       [&](TCFe& e) {
         e.Det = itensEsperados();
         e.vCFe = V("1");
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TCFe lido;
    LerTextoXML(lido, c.xml);
    // The model keeps the text it was read from. It is checked here and then cleared, since the
    // expected model has no text and the final whole comparison would otherwise differ.
    EXPECT_EQ(lido.XML, c.xml);
    lido.XML.clear();
    TCFe esperado;
    base(esperado);
    c.esperado(esperado);
    comparar(lido, esperado);
  }
}

}  // namespace
}  // namespace vd::nfe::dfeCFe
