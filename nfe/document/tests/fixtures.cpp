/*
 * Assembles invoice objects in memory from constant data, so that tests know a document's contents
 * in advance. A typical builder starts from nfeBase, appends lines through item, overrides what
 * its case needs, sums the lines with totais and finishes with assinar. The order matters at two
 * points: totais must follow the last item, and chaveDe must follow the header and issuer fields
 * that make up the key. corpus lists the builders as callables, and comItens stretches the first
 * of them to a chosen length. fixarRelogio stands apart from this path and replaces the clock and
 * zone that the process shares.
 */
#include "nfe/document/tests/fixtures.h"

#include <QTimeZone>
#include <memory>

#include "nfe/document/xml/auxiliar.h"
#include "platform/core/clock.h"

namespace vd::nfe::teste {

// Both settings outlive the call, so a test that changes the zone afterwards has to call this
// again before it ends, or later tests inherit the change.
void fixarRelogio() {
  vd::setClock(std::make_shared<vd::FixedClock>(QDateTime(QDate(2016, 12, 10), QTime(10, 20, 30))));
  // The offset is given in seconds, -3 * 3600 = -10800. A plain offset has no summer time, so
  // dates in any month come out with -03:00.
  setFusoHorario(QTimeZone(-3 * 3600));
}

// The parts are taken as wall-clock values and no zone is stored with them here; the offset
// travels in separate text fields such as dhEmiFuso. Callers must pass a real date and time, since
// an impossible one gives an invalid QDateTime instead of an error.
TDateTime dataHora(int a, int m, int d, int h, int mi, int s) {
  return TDateTime::fromDateTime(QDateTime(QDate(a, m, d), QTime(h, mi, s)));
}

// Fills the header, issuer and recipient that the builders share, leaving out items, totals,
// payment and signature. Model 55 gets an exit date and a fully identified recipient; any other
// value takes the short consumer form. Builders change fields on the returned copy, so a new
// default here reaches every document that does not override it.
TNFe nfeBase(int modelo) {
  TNFe n;
  n.infNFe.setVersao(3.10);
  TIde& i = n.Ide;
  i.cUF = 35;
  // A positive code goes into the access key as it is. With 0 the key builder would draw a random
  // code, and two calls of chaveDe on the same document would then disagree.
  i.cNF = 12345678;
  i.natOp = QStringLiteral("VENDA DE MERCADORIA");
  i.indPag = ipVista;
  i.modelo = modelo;
  i.serie = 1;
  i.nNF = 1234;
  i.dEmi = dataHora(2016, 12, 10, 9, 15, 0);
  i.dhEmiFuso = QStringLiteral("-03:00");
  if (modelo == 55) {
    i.dSaiEnt = dataHora(2016, 12, 10, 9, 30, 0);
    i.dhSaiEntFuso = QStringLiteral("-03:00");
  }
  i.tpNF = tnSaida;
  i.idDest = doInterna;
  i.cMunFG = 3550308;
  i.tpImp = modelo == 55 ? tiRetrato : tiNFCeA4;  // "4" reads back as the later pair
  i.tpEmis = teNormal;
  i.tpAmb = taProducao;
  i.finNFe = fnNormal;
  i.indFinal = cfConsumidorFinal;
  i.indPres = pcPresencial;
  i.procEmi = peAplicativoContribuinte;
  i.verProc = QStringLiteral("Vendrino 1.0");

  TEmit& e = n.Emit;
  e.CNPJCPF = QStringLiteral("11222333000181");
  e.xNome = QStringLiteral("LOJA EXEMPLO LTDA");
  e.xFant = QStringLiteral("LOJA EXEMPLO");
  e.EnderEmit.xLgr = QStringLiteral("RUA DAS FLORES");
  e.EnderEmit.nro = QStringLiteral("100");
  e.EnderEmit.xBairro = QStringLiteral("CENTRO");
  e.EnderEmit.cMun = 3550308;
  e.EnderEmit.xMun = QStringLiteral("SAO PAULO");
  e.EnderEmit.UF = QStringLiteral("SP");
  // The field is numeric, so the postal code 01001000 loses its leading zero and is held as
  // 1001000. Writing the zero in the literal would turn it into an octal number.
  e.EnderEmit.CEP = 1001000;
  e.EnderEmit.fone = QStringLiteral("1133334444");
  e.IE = QStringLiteral("123456789012");
  e.CRT = crtRegimeNormal;

  if (modelo == 55) {
    TDest& d = n.Dest;
    d.CNPJCPF = QStringLiteral("11444777000161");
    // The ampersand is deliberate content: it has to be escaped when the name is written as XML
    // and restored when it is read.
    d.xNome = QStringLiteral("CLIENTE EXEMPLO S/A & FILHOS");
    d.EnderDest.xLgr = QStringLiteral("AVENIDA BRASIL");
    d.EnderDest.nro = QStringLiteral("2000");
    d.EnderDest.xBairro = QStringLiteral("JARDIM AMERICA");
    d.EnderDest.cMun = 3550308;
    d.EnderDest.xMun = QStringLiteral("SAO PAULO");
    d.EnderDest.UF = QStringLiteral("SP");
    d.EnderDest.CEP = 1415000;
    d.indIEDest = inContribuinte;
    d.IE = QStringLiteral("987654321098");
    d.Email = QStringLiteral("compras@cliente.com.br");
  } else {
    // Without an identified recipient the indicator is still set, because the default of the field
    // would otherwise decide it.
    n.Dest.indIEDest = inNaoContribuinte;
  }
  n.Transp.modFrete = mfSemFrete;
  return n;
}

namespace {
// Appends one line with its product data and with PIS and COFINS at 1.65% and 7.6%; ICMS is left
// to the caller. The returned reference points into n.Det, and the builders finish with one line
// before adding the next, so none is used after a later Add. The total comes as text and is not
// checked against quantity times price.
TDetCollectionItem& item(TNFe& n, const char* cod, const char* desc, const char* cfop, const char* qtd, double unit,
                         const char* total) {
  auto& it = n.Det.Add();
  TProd& p = it.Prod;
  // Count is read after Add, so it already includes this line and numbering starts at 1.
  p.nItem = n.Det.Count();
  p.cProd = QString::fromLatin1(cod);
  p.xProd = QString::fromLatin1(desc);
  p.NCM = QStringLiteral("61091000");
  p.CFOP = QString::fromLatin1(cfop);
  p.uCom = QStringLiteral("UN");
  // The parse result is dereferenced without a test, so qtd and total must be well-formed amounts
  // with a decimal point.
  p.qCom = *Currency::parse(QString::fromLatin1(qtd));
  p.vUnCom = unit;
  p.vProd = *Currency::parse(QString::fromLatin1(total));
  p.uTrib = QStringLiteral("UN");
  p.qTrib = p.qCom;
  p.vUnTrib = unit;
  it.Imposto.PIS.CST = pis01;
  it.Imposto.PIS.vBC = p.vProd;
  it.Imposto.PIS.pPIS = *Currency::parse(u"1.65");
  // The rate is applied as a fraction and the product rounded to cents: 79.80 * 0.0165 = 1.3167,
  // stored as 1.32. COFINS works alike: 79.80 * 0.076 = 6.0648, stored as 6.06.
  it.Imposto.PIS.vPIS = (p.vProd * *Currency::parse(u"0.0165")).rounded(2);
  it.Imposto.COFINS.CST = cof01;
  it.Imposto.COFINS.vBC = p.vProd;
  it.Imposto.COFINS.pCOFINS = *Currency::parse(u"7.6");
  it.Imposto.COFINS.vCOFINS = (p.vProd * *Currency::parse(u"0.076")).rounded(2);
  return it;
}

// Shorthand for literals in the builders. The text must parse, because the result is dereferenced
// unchecked.
Currency C(const char* s) {
  return *Currency::parse(QString::fromLatin1(s));
}

// Recomputes six totals from the lines as they stand, so it can be repeated safely after a change
// but misses lines added later. Discounts, IPI, ST and exempted ICMS are not summed here; a
// builder that uses them sets those totals itself. For nfePlana the products give 79.80 + 15.24 +
// 30.00 + 20.00 + 50.00 = 195.04.
void totais(TNFe& n) {
  Currency prod, pis, cof, icms, bc;
  for (const auto& it : n.Det) {
    prod += it.Prod.vProd;
    pis += it.Imposto.PIS.vPIS;
    cof += it.Imposto.COFINS.vCOFINS;
    icms += it.Imposto.ICMS.vICMS;
    bc += it.Imposto.ICMS.vBC;
  }
  n.Total.ICMSTot.vBC = bc;
  n.Total.ICMSTot.vICMS = icms;
  n.Total.ICMSTot.vProd = prod;
  n.Total.ICMSTot.vPIS = pis;
  n.Total.ICMSTot.vCOFINS = cof;
  n.Total.ICMSTot.vNF = prod;
}

// Five goods lines, each with a different ICMS situation, plus additional information, purchase
// data and an authorised reader. It is also the source document of comItens, which copies its
// first line, so changes to that line reach the long documents too.
TNFe nfePlana() {
  TNFe n = nfeBase(55);
  // The angle brackets in the description must survive XML escaping. Tax amounts follow from the
  // total: 18% of 79.80 is 14.364, kept as 14.36, and 5% is exactly 3.99.
  auto& a = item(n, "001", "CAMISETA ALGODAO <P>", "5102", "2", 39.9, "79.80");
  a.Imposto.ICMS.CST = cst00;
  a.Imposto.ICMS.modBC = dbiValorOperacao;
  a.Imposto.ICMS.vBC = C("79.80");
  a.Imposto.ICMS.pICMS = C("18");
  a.Imposto.ICMS.vICMS = C("14.36");
  a.Imposto.IPI.cEnq = QStringLiteral("999");
  a.Imposto.IPI.CST = ipi50;
  a.Imposto.IPI.vBC = C("79.80");
  a.Imposto.IPI.pIPI = C("5");
  a.Imposto.IPI.vIPI = C("3.99");
  a.Imposto.vTotTrib = C("25.10");
  a.infAdProd = QStringLiteral("LOTE 42");
  // Quantity and price use four and ten decimals to exercise the longest forms; their product,
  // about 15.2407, gives the total 15.24.
  auto& b = item(n, "002", "CALCA JEANS", "5102", "1.2345", 12.3456789012, "15.24");
  b.Imposto.ICMS.CST = cst20;
  b.Imposto.ICMS.modBC = dbiValorOperacao;
  // The reduction leaves 66.67% of the value as base: 15.24 * 0.6667 = 10.16, and 12% of that is
  // 1.22. The exempted amount is the tax on the part removed: (15.24 - 10.16) * 0.12 = 0.61.
  b.Imposto.ICMS.pRedBC = C("33.33");
  b.Imposto.ICMS.vBC = C("10.16");
  b.Imposto.ICMS.pICMS = C("12");
  b.Imposto.ICMS.vICMS = C("1.22");
  b.Imposto.ICMS.vICMSDeson = C("0.61");
  b.Imposto.ICMS.motDesICMS = mdiOutros;
  b.Prod.cEAN = QStringLiteral("7891234567895");
  b.Prod.cEANTrib = b.Prod.cEAN;
  b.Prod.vDesc = C("0.50");
  auto& c = item(n, "003", "BONE", "5405", "3", 10, "30.00");
  c.Imposto.ICMS.CST = cst60;
  c.Imposto.ICMS.orig = oeEstrangeiraAdquiridaBrasil;
  c.Imposto.ICMS.vBCSTRet = C("30.00");
  c.Imposto.ICMS.vICMSSTRet = C("5.40");
  c.Prod.CEST = QStringLiteral("2803800");
  auto& d = item(n, "004", "MEIA", "5102", "4", 5, "20.00");
  d.Imposto.ICMS.CST = cst41;
  d.Imposto.PIS.CST = pis07;
  // item has already filled PIS with 20.00 at 1.65%, so the amounts are cleared by hand; otherwise
  // totais would add 0.33 for a line that carries no PIS.
  d.Imposto.PIS.vBC = Currency();
  d.Imposto.PIS.pPIS = Currency();
  d.Imposto.PIS.vPIS = Currency();
  d.Imposto.COFINS.CST = cof99;
  // Replaces the 7.6% set by item with 3%: 20.00 * 0.03 = 0.60.
  d.Imposto.COFINS.vBC = C("20.00");
  d.Imposto.COFINS.pCOFINS = C("3");
  d.Imposto.COFINS.vCOFINS = C("0.60");
  auto& e = item(n, "005", "CINTO", "5403", "1", 50, "50.00");
  e.Imposto.ICMS.CST = cst10;
  e.Imposto.ICMS.vBC = C("50.00");
  e.Imposto.ICMS.pICMS = C("18");
  e.Imposto.ICMS.vICMS = C("9.00");
  e.Imposto.ICMS.modBCST = dbisMargemValorAgregado;
  // The 40% margin lifts the ST base from 50.00 to 70.00. At 18% that is 12.60, and taking off the
  // line's own 9.00 leaves 3.60 of ST.
  e.Imposto.ICMS.pMVAST = C("40");
  e.Imposto.ICMS.vBCST = C("70.00");
  e.Imposto.ICMS.pICMSST = C("18");
  e.Imposto.ICMS.vICMSST = C("3.60");
  totais(n);
  // These totals are outside totais. Each amount comes from a single line, so it repeats that
  // line's value and must be changed together with it.
  n.Total.ICMSTot.vICMSDeson = C("0.61");
  n.Total.ICMSTot.vIPI = C("3.99");
  n.Total.ICMSTot.vBCST = C("70.00");
  n.Total.ICMSTot.vST = C("3.60");
  n.Total.ICMSTot.vDesc = C("0.50");
  n.Total.ICMSTot.vTotTrib = C("25.10");
  n.InfAdic.infCpl = QStringLiteral("PEDIDO 9876; ENTREGA EM HORARIO COMERCIAL");
  n.InfAdic.infAdFisco = QStringLiteral("DOCUMENTO EMITIDO POR ME OU EPP");
  auto& oc = n.InfAdic.obsCont.Add();
  oc.xCampo = QStringLiteral("Vendedor");
  oc.xTexto = QStringLiteral("JOAO");
  auto& of = n.InfAdic.obsFisco.Add();
  of.xCampo = QStringLiteral("Regime");
  of.xTexto = QStringLiteral("NORMAL");
  auto& pr = n.InfAdic.procRef.Add();
  pr.nProc = QStringLiteral("PROC-2016-001");
  pr.indProc = ipJusticaFederal;
  n.compra.xPed = QStringLiteral("PC-4455");
  n.compra.xCont = QStringLiteral("CONTRATO 12");
  n.autXML.Add().CNPJCPF = QStringLiteral("08530528000184");
  assinar(n);
  return n;
}

// Consumer invoice of a Simples Nacional issuer, paid partly by card and partly in cash. The two
// payments, 10.00 and 5.75, add up to the goods total of 9.00 + 6.75 = 15.75.
TNFe nfcePagamentoCartao() {
  TNFe n = nfeBase(65);
  n.Emit.CRT = crtSimplesNacional;
  auto& a = item(n, "101", "REFRIGERANTE LATA 350ML", "5102", "2", 4.5, "9.00");
  a.Imposto.ICMS.CSOSN = csosn102;
  // Assigning a fresh block drops the base, rate and amount that item put in. Setting the CST
  // alone would leave them behind, and totais would count them.
  a.Imposto.PIS = TPIS();
  a.Imposto.PIS.CST = pis49;
  a.Imposto.COFINS = TCOFINS();
  a.Imposto.COFINS.CST = cof49;
  auto& b = item(n, "102", "SALGADO ASSADO", "5102", "1", 6.75, "6.75");
  b.Imposto.ICMS.CSOSN = csosn500;
  b.Imposto.PIS = TPIS();
  b.Imposto.PIS.CST = pis07;
  b.Imposto.COFINS = TCOFINS();
  b.Imposto.COFINS.CST = cof07;
  totais(n);
  auto& p1 = n.pag.Add();
  p1.tPag = fpCartaoCredito;
  p1.vPag = C("10.00");
  p1.tpIntegra = tiPagRuvirozor;
  p1.CNPJ = QStringLiteral("12345678000195");
  p1.tBand = bcMasterCard;
  p1.cAut = QStringLiteral("AUT123456");
  auto& p2 = n.pag.Add();
  p2.tPag = fpDinheiro;
  p2.vPag = C("5.75");
  // The key is taken after the header and issuer are final, since the QR code must name this very
  // document.
  QString chave = chaveDe(n);
  // SomenteDigitos strips the key to its digits for the query. The vNF and vICMS values in the
  // text are literals, so they have to be edited when the lines or totals change.
  n.infNFeSupl.qrCode = QStringLiteral(
                            "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/"
                            "ConsultaQRCode.aspx?chNFe=") +
                        SomenteDigitos(chave) + QStringLiteral("&nVersao=100&tpAmb=1&dhEmi=") + QString(50, u'a') +
                        QStringLiteral("&vNF=15.75&vICMS=0.00&digVal=") + QString(56, u'b') +
                        QStringLiteral("&cIdToken=000001&cHashQRCode=") + QString(40, u'c');
  assinar(n);
  return n;
}

// Turns the domestic base into a sale abroad. What nfeBase filled in for a Brazilian recipient has
// to be cleared or replaced, not just added to: tax number, state registration, postal code, city
// and state.
TNFe nfeExportacao() {
  TNFe n = nfeBase(55);
  n.Ide.idDest = doExterior;
  n.Ide.natOp = QStringLiteral("EXPORTACAO");
  TDest& d = n.Dest;
  // The foreign identifier takes the place of the tax number, so the inherited one must not remain
  // beside it.
  d.CNPJCPF.clear();
  d.idEstrangeiro = QStringLiteral("PASSPORT998877");
  d.xNome = QStringLiteral("IMPORTADORA SHANGHAI CO LTD");
  d.EnderDest.cMun = 9999999;
  d.EnderDest.xMun = QStringLiteral("EXTERIOR");
  d.EnderDest.UF = QStringLiteral("EX");
  d.EnderDest.cPais = 1600;
  d.EnderDest.xPais = QStringLiteral("CHINA");
  d.EnderDest.CEP = 0;
  d.indIEDest = inNaoContribuinte;
  d.IE.clear();
  auto& a = item(n, "201", "CAFE EM GRAOS SACA 60KG", "7102", "10", 850, "8500.00");
  a.Imposto.ICMS.CST = cst41;
  a.Imposto.PIS = TPIS();
  a.Imposto.PIS.CST = pis08;
  a.Imposto.COFINS = TCOFINS();
  a.Imposto.COFINS.CST = cof08;
  // Two export entries cover different parts of the group: the first has just a drawback number,
  // the second a registration, an invoice key and a quantity.
  auto& ex = a.Prod.detExport.Add();
  ex.nDraw = QStringLiteral("20161234569");
  auto& ex2 = a.Prod.detExport.Add();
  ex2.nRE = QStringLiteral("161234567001");
  ex2.chNFe = QStringLiteral("35161211222333000181550010000001231000000012");
  ex2.qExport = C("10");
  totais(n);
  n.exporta.UFSaidaPais = QStringLiteral("SP");
  n.exporta.xLocExporta = QStringLiteral("PORTO DE SANTOS");
  n.exporta.xLocDespacho = QStringLiteral("RECINTO ALFANDEGADO");
  assinar(n);
  return n;
}

// Fuel sale with the nested fuel group: CIDE, consumption state and pump readings.
TNFe nfeCombustivel() {
  TNFe n = nfeBase(55);
  auto& a = item(n, "301", "GASOLINA COMUM", "5656", "40.123", 3.899, "156.44");
  // item assumes units and a clothing NCM, so both unit fields and the NCM are replaced here.
  a.Prod.uCom = QStringLiteral("L");
  a.Prod.uTrib = QStringLiteral("L");
  a.Prod.NCM = QStringLiteral("27101259");
  a.Imposto.ICMS.CST = cst60;
  TComb& c = a.Prod.comb;
  c.cProdANP = 320102001;
  c.CODIF = QStringLiteral("123456789");
  c.qTemp = C("40.1230");
  c.UFcons = QStringLiteral("SP");
  c.ICMSCons.UFcons = QStringLiteral("SP");
  c.CIDE.qBCProd = C("40.123");
  c.CIDE.vAliqProd = C("0.1");
  // 40.123 litres at 0.1 give 4.0123, kept as 4.01.
  c.CIDE.vCIDE = C("4.01");
  c.encerrante.nBico = 3;
  c.encerrante.nBomba = 2;
  c.encerrante.nTanque = 1;
  c.encerrante.vEncIni = C("123456.789");
  // The closing reading is the opening one plus the quantity sold: 123456.789 + 40.123 =
  // 123496.912.
  c.encerrante.vEncFin = C("123496.912");
  totais(n);
  assinar(n);
  return n;
}

// One car with the full vehicle group. ICMS is 12% of 65000.00, which is 7800.00.
TNFe nfeVeiculo() {
  TNFe n = nfeBase(55);
  auto& a = item(n, "401", "AUTOMOVEL SEDAN 1.6 FLEX", "5102", "1", 65000, "65000.00");
  a.Prod.NCM = QStringLiteral("87032310");
  a.Imposto.ICMS.CST = cst00;
  a.Imposto.ICMS.vBC = C("65000.00");
  a.Imposto.ICMS.pICMS = C("12");
  a.Imposto.ICMS.vICMS = C("7800.00");
  TveicProd& v = a.Prod.veicProd;
  v.tpOP = toVendaConcessionaria;
  v.chassi = QStringLiteral("9BWZZZ377VT004251");
  // Codes such as this one and the power are text, so their leading zeros are kept; the numeric
  // fields further down could not hold them.
  v.cCor = QStringLiteral("0001");
  v.xCor = QStringLiteral("PRATA");
  v.pot = QStringLiteral("0110");
  v.Cilin = QStringLiteral("1598");
  v.pesoL = QStringLiteral("1100");
  v.pesoB = QStringLiteral("1500");
  v.nSerie = QStringLiteral("123456789");
  v.tpComb = QStringLiteral("16");
  v.nMotor = QStringLiteral("CFZ123456");
  v.CMT = QStringLiteral("1500.0000");
  v.dist = QStringLiteral("2650");
  v.anoMod = 2017;
  v.anoFab = 2016;
  v.tpPint = QStringLiteral("M");
  v.tpVeic = 6;
  v.espVeic = 1;
  v.VIN = QStringLiteral("N");
  v.condVeic = cvAcabado;
  v.cMod = QStringLiteral("123456");
  v.cCorDENATRAN = QStringLiteral("10");
  v.lota = 5;
  v.tpRest = 0;
  totais(n);
  assinar(n);
  return n;
}

// Medicine batches (one with a maximum consumer price) on one item, two weapons on another.
TNFe nfeMedicamentoArma() {
  TNFe n = nfeBase(55);
  auto& m = item(n, "601", "DIPIRONA 500MG CX 10", "5102", "3", 4.5, "13.50");
  m.Prod.NCM = QStringLiteral("30049069");
  auto& l1 = m.Prod.med.Add();
  l1.nLote = QStringLiteral("L2016A");
  // The batch quantities, 2 and 1, add up to the 3 units of the line.
  l1.qLote = C("2");
  l1.dFab = dataHora(2016, 1, 15);
  l1.dVal = dataHora(2018, 1, 15);
  l1.vPMC = C("6.30");
  auto& l2 = m.Prod.med.Add();
  l2.nLote = QStringLiteral("L2016B");
  l2.qLote = C("1");
  l2.dFab = dataHora(2016, 3, 1);
  // This batch leaves vPMC unset, so the pair covers a batch with the price and one without.
  l2.dVal = dataHora(2018, 3, 1);
  auto& a = item(n, "602", "PISTOLA CAL 380", "5102", "2", 3500, "7000.00");
  a.Prod.NCM = QStringLiteral("93020000");
  // Two units are sold, so two weapons are listed, each with its own serial and barrel number and
  // a different use class.
  auto& a1 = a.Prod.arma.Add();
  a1.tpArma = taUsoPermitido;
  a1.nSerie = QStringLiteral("KFP12345");
  a1.nCano = QStringLiteral("CN778899");
  a1.descr = QStringLiteral("PISTOLA SEMIAUTOMATICA 15 TIROS");
  auto& a2 = a.Prod.arma.Add();
  a2.tpArma = taUsoRestrito;
  a2.nSerie = QStringLiteral("KFP12346");
  a2.nCano = QStringLiteral("CN778900");
  a2.descr = QStringLiteral("PISTOLA SEMIAUTOMATICA 17 TIROS");
  totais(n);
  assinar(n);
  return n;
}

// A service line taxed by ISSQN. totais is not called: the service totals live in their own group
// and are entered by hand, as is vNF.
TNFe nfeServico() {
  TNFe n = nfeBase(55);
  auto& a = item(n, "501", "INSTALACAO DE SOFTWARE", "5933", "1", 300, "300.00");
  a.Prod.NCM = QStringLiteral("00");
  TISSQN& s = a.Imposto.ISSQN;
  s.vBC = C("300.00");
  s.vAliq = C("5");
  s.vISSQN = C("15.00");
  s.cMunFG = 3550308;
  s.cListServ = QStringLiteral("01.07");
  s.indISS = iiExigivel;
  s.cServico = QStringLiteral("2690");
  s.cMun = 3550308;
  s.cPais = 1058;
  s.indIncentivo = iiNao;
  TISSQNtot& t = n.Total.ISSQNtot;
  t.vServ = C("300.00");
  t.vBC = C("300.00");
  t.vISS = C("15.00");
  // Same rates as item applies to the line: 300.00 * 0.0165 = 4.95 and 300.00 * 0.076 = 22.80.
  t.vPIS = C("4.95");
  t.vCOFINS = C("22.80");
  t.dCompet = dataHora(2016, 12, 10);
  t.cRegTrib = RTISSMEEPP;
  n.Total.retTrib.vRetPIS = C("1.95");
  n.Total.retTrib.vRetCOFINS = C("9.00");
  n.Total.ICMSTot.vNF = C("300.00");
  assinar(n);
  return n;
}

// A goods return whose header refers to five earlier documents. Each NFref entry fills a different
// alternative of the group, so one document covers every kind used here.
TNFe nfeReferencias() {
  TNFe n = nfeBase(55);
  n.Ide.finNFe = fnDevolucao;
  n.Ide.tpNF = tnEntrada;
  n.Ide.natOp = QStringLiteral("DEVOLUCAO DE VENDA");
  auto& r1 = n.Ide.NFref.Add();
  r1.refNFe = QStringLiteral("35161211222333000181550010000001231000000012");
  auto& r2 = n.Ide.NFref.Add();
  r2.RefNF.cUF = 35;
  r2.RefNF.AAMM = QStringLiteral("1611");
  r2.RefNF.CNPJ = QStringLiteral("11444777000161");
  r2.RefNF.modelo = 1;
  r2.RefNF.serie = 2;
  r2.RefNF.nNF = 5501;
  auto& r3 = n.Ide.NFref.Add();
  r3.RefNFP.cUF = 31;
  r3.RefNFP.AAMM = QStringLiteral("1610");
  r3.RefNFP.CNPJCPF = QStringLiteral("11144477735");
  r3.RefNFP.IE = QStringLiteral("0012345678");
  r3.RefNFP.modelo = QStringLiteral("4");
  r3.RefNFP.serie = 0;
  r3.RefNFP.nNF = 77;
  auto& r4 = n.Ide.NFref.Add();
  r4.refCTe = QStringLiteral("43161111222333000181650010000045671900000006");
  auto& r5 = n.Ide.NFref.Add();
  r5.RefECF.modelo = ECFModRef2D;
  r5.RefECF.nECF = QStringLiteral("001");
  r5.RefECF.nCOO = QStringLiteral("123456");
  auto& a = item(n, "601", "DEVOLUCAO CAMISETA", "1202", "1", 39.9, "39.90");
  a.Imposto.ICMS.CST = cst90;
  a.Imposto.ICMS.vBC = C("39.90");
  a.Imposto.ICMS.pICMS = C("18");
  a.Imposto.ICMS.vICMS = C("7.18");
  // The return percentage and returned IPI belong to the line itself, not to its product or tax
  // groups.
  a.pDevol = C("100");
  a.vIPIDevol = C("1.99");
  totais(n);
  assinar(n);
  return n;
}

// Goods with carrier, withheld freight tax, vehicle, trailer, volumes and seals. The line sets
// deferral fields but no ICMS base, so it adds nothing to the ICMS totals.
TNFe nfeTransporte() {
  TNFe n = nfeBase(55);
  auto& a = item(n, "701", "CAIXA DE PAPELAO", "5101", "500", 1.2, "600.00");
  a.Imposto.ICMS.CST = cst51;
  a.Imposto.ICMS.pDif = C("33.3333");
  a.Imposto.ICMS.vICMSDif = C("10.00");
  TTransp& t = n.Transp;
  // Overrides the no-freight default of nfeBase, which would contradict the carrier data below.
  t.modFrete = mfContaDestinatario;
  t.Transporta.CNPJCPF = QStringLiteral("08530528000184");
  t.Transporta.xNome = QStringLiteral("TRANSPORTADORA RAPIDA LTDA");
  t.Transporta.IE = QStringLiteral("ISENTO");
  t.Transporta.xEnder = QStringLiteral("RODOVIA BR 116 KM 10");
  t.Transporta.xMun = QStringLiteral("GUARULHOS");
  t.Transporta.UF = QStringLiteral("SP");
  t.retTransp.vServ = C("100.00");
  t.retTransp.vBCRet = C("100.00");
  t.retTransp.pICMSRet = C("12");
  t.retTransp.vICMSRet = C("12.00");
  t.retTransp.CFOP = QStringLiteral("5353");
  t.retTransp.cMunFG = 3518800;
  t.veicTransp.placa = QStringLiteral("ABC1234");
  t.veicTransp.UF = QStringLiteral("SP");
  t.veicTransp.RNTC = QStringLiteral("12345678");
  auto& rb = t.Reboque.Add();
  rb.placa = QStringLiteral("XYZ9876");
  rb.UF = QStringLiteral("PR");
  // Two volumes with two seals each test nested lists. The first pass gives 10 boxes, V1, L1A and
  // L1B; the second 20 boxes, V2, L2A and L2B.
  for (int v = 1; v <= 2; ++v) {
    auto& vol = t.Vol.Add();
    vol.qVol = 10 * v;
    vol.esp = QStringLiteral("CAIXA");
    vol.marca = QStringLiteral("ACME");
    vol.nVol = QStringLiteral("V%1").arg(v);
    vol.pesoL = C("120.5");
    vol.pesoB = C("130.125");
    vol.Lacres.Add().nLacre = QStringLiteral("L%1A").arg(v);
    vol.Lacres.Add().nLacre = QStringLiteral("L%1B").arg(v);
  }
  totais(n);
  assinar(n);
  return n;
}

TNFe nfeParcelas() {
  TNFe n = nfeBase(55);
  n.Ide.indPag = ipPrazo;
  auto& a = item(n, "801", "GELADEIRA FROST FREE", "5102", "1", 2999.9, "2999.90");
  a.Imposto.ICMS.CST = cst00;
  a.Imposto.ICMS.vBC = C("2999.90");
  a.Imposto.ICMS.pICMS = C("18");
  a.Imposto.ICMS.vICMS = C("539.98");
  totais(n);
  n.Cobr.Fat.nFat = QStringLiteral("FAT-1234");
  n.Cobr.Fat.vOrig = C("2999.90");
  n.Cobr.Fat.vDesc = C("0");
  n.Cobr.Fat.vLiq = C("2999.90");
  // The index serves as both suffix and month: 001 falls due on 10 January 2017, 003 on 10 March.
  // The last instalment takes the remainder, 1000.00 + 1000.00 + 999.90 = 2999.90, matching vLiq.
  for (int i = 1; i <= 3; ++i) {
    auto& d = n.Cobr.Dup.Add();
    d.nDup = QStringLiteral("00%1").arg(i);
    d.dVenc = dataHora(2017, i, 10);
    d.vDup = i < 3 ? C("1000.00") : C("999.90");
  }
  assinar(n);
  // Authorised: written as nfeProc with its protocol.
  n.procNFe.tpAmb = taProducao;
  n.procNFe.verAplic = QStringLiteral("SP_NFE_PL_008i2");
  // Derived from the same fields as the document's own key, so protocol and invoice agree as long
  // as those fields no longer change.
  n.procNFe.chNFe = SomenteDigitos(chaveDe(n));
  n.procNFe.dhRecbto = dataHora(2016, 12, 10, 9, 16, 5);
  n.procNFe.dhRecbtoFuso = QStringLiteral("-02:00");  // the authority's zone, in its summer time
  n.procNFe.nProt = QStringLiteral("135160000123456");
  n.procNFe.digVal = QStringLiteral("eRAm7n6Ryfrk3rS2gVUZTqf8gGs=");
  n.procNFe.cStat = 100;
  n.procNFe.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
  return n;
}
}  // namespace

// Nothing is hashed or read from the document, so the call can come at any point and a later edit
// does not alter the result. The lengths, 344 and 4 + 1996 = 2000 characters, are multiples of
// four, as Base64 text requires.
void assinar(TNFe& nfe) {
  nfe.signature.DigestValue = QStringLiteral("nGiR0vBLMSmIfRl4LjQYhwvVNW8=");
  nfe.signature.SignatureValue = QString(344, u'A');
  nfe.signature.X509Certificate = QStringLiteral("MIIH") + QString(1996, u'B');
}

// Passes on the header and issuer fields as they stand at the call. The result starts with the
// prefix NFe, so callers that need bare digits run it through SomenteDigitos.
QString chaveDe(const TNFe& nfe) {
  QString chave;
  MontarChaveNFe(chave, nfe.Ide.cUF, nfe.Ide.cNF, nfe.Emit.CNPJCPF, nfe.Ide.dEmi.toDate(),
                 TpEmisToStr(nfe.Ide.tpEmis).toInt(), nfe.Ide.nNF, nfe.Ide.serie, nfe.Ide.modelo);
  return chave;
}

// The list is built once, on the first call, and shared after that. It stores functions rather
// than documents, so every montar call returns a fresh document a test may alter. The first entry
// has a second role as the source of comItens.
const std::vector<Fixture>& corpus() {
  static const std::vector<Fixture> lista = {
      {"NFePlana", nfePlana},
      {"NFCeCartao", nfcePagamentoCartao},
      {"Exportacao", nfeExportacao},
      {"Combustivel", nfeCombustivel},
      {"Veiculo", nfeVeiculo},
      {"ServicoISSQN", nfeServico},
      {"MedicamentoArma", nfeMedicamentoArma},
      {"Referencias", nfeReferencias},
      {"TransporteVolumes", nfeTransporte},
      {"Parcelas", nfeParcelas},
  };
  return lista;
}

// With n = 0 the document has no lines. Totals stay as the source document set them, since totais
// is not run again.
TNFe comItens(int n) {
  TNFe doc = corpus().front().montar();
  // Must be a copy and not a reference, because the next statement empties the list it comes from.
  const TDetCollectionItem modelo = doc.Det[0];
  doc.Det.Clear();
  for (int i = 1; i <= n; ++i) {
    TDetCollectionItem& it = doc.Det.Add();
    it = modelo;
    // Assigning the model also copied its number, code and description, so these are set after it.
    // Codes are padded to four digits: 7 gives P0007, while 10000 simply grows to P10000.
    it.Prod.nItem = i;
    it.Prod.cProd = QStringLiteral("P%1").arg(i, 4, 10, QChar(u'0'));
    it.Prod.xProd = QStringLiteral("PRODUTO NUMERO %1").arg(i);
  }
  // The number is part of the key, so it is set before chaveDe is called. Documents of different
  // lengths thus get different keys: n = 500 gives number 1500.
  doc.Ide.nNF = 1000 + n;
  doc.infNFe.ID = QStringLiteral("NFe") + chaveDe(doc);
  return doc;
}

}  // namespace vd::nfe::teste
