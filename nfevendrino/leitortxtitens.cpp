// The item records of the TXT file read into the document: H and I make an item, with its import
// declaration; J (vehicle), K (medicine), L (weapon) and L01 to L117 (fuel) complete it.
#include "nfevendrino/leitortxt_p.h"

namespace nfevendrino::leitura {

using namespace vd::nfe;

namespace {

void declaracaoImportacao(TProd& prod, const Campos& r) {
  if (r.t(20).isEmpty()) return;
  TDICollectionItem& di = prod.DI.Add();
  di.nDi = r.t(20);
  // Once field 20 is filled, both dates become required: an empty field 21 or 24 stops the
  // reading.
  di.dDi = r.dataLocal(21);
  di.xLocDesemb = r.t(22);
  di.UFDesemb = r.t(23);
  di.dDesemb = r.dataLocal(24);
  if (!r.t(25).isEmpty()) di.cExportador = r.t(25);
  TAdiCollectionItem& adi = di.adi.Add();
  adi.nAdicao = r.inteiro(26);
  adi.nSeqAdi = r.inteiro(27);
  if (!r.vazio(28)) adi.cFabricante = r.t(28);
  adi.vDescDI = r.taxa(29);
}

void registroI(Estado& e, const Campos& r) {
  // Each I makes its own item and fills it, with or without an H before it.
  TDetCollectionItem& item = e.nfe.Det.Add();
  e.temItem = true;
  TProd& p = item.Prod;
  const int decimais = e.contexto.decimaisUnitario;
  // Taken after Add, so the first item gets number 1.
  p.nItem = e.nfe.Det.Count();
  p.cProd = r.t(1);
  p.cEAN = r.t(2);
  // The cut comes before the trim, so blanks left at position 120 go too and the name may end up
  // shorter.
  p.xProd = r.t(3).left(120).trimmed();
  // Set before the CEST lookup below, which therefore receives "99999999" when the field is empty.
  p.NCM = r.t(4).isEmpty() ? QStringLiteral("99999999") : r.t(4);
  p.EXTIPI = r.t(5);
  p.CFOP = r.t(6);
  p.uCom = r.t(7);
  p.qCom = r.taxa(8);
  // Unit values follow the configured decimals, not the 2 places of amounts: with 3, "1,2345"
  // becomes 1.235.
  p.vUnCom = r.unitario(9, decimais);
  if (!e.contexto.nfce && e.contexto.cest) p.CEST = e.contexto.cest(p.NCM);
  p.vProd = r.valor(10);
  p.cEANTrib = r.t(11);
  p.uTrib = r.t(12);
  p.qTrib = r.taxa(13);
  p.vUnTrib = r.unitario(14, decimais);
  p.vFrete = r.valor(15);
  p.vSeg = r.valor(16);
  p.vDesc = r.valor(17);
  // Becomes the invoice discount when field 8 of W02 is empty.
  e.descontosItens += p.vDesc;
  p.vOutro = r.valor(18);
  // Compared as an amount, so "1" and "1,00" both count towards the total and "0,00" does not; an
  // empty field is an error.
  p.IndTot = r.valor(19, true) != Currency() ? itSomaTotalNFe : itNaoSomaTotalNFe;
  // totalConferido adds this to its sum, since W02's product total is compared with the invoice
  // total there.
  if (p.IndTot == itNaoSomaTotalNFe) e.foraDoTotal += p.vProd;
  declaracaoImportacao(p, r);
  p.xPed = r.t(30);
  p.nItemPed = r.vazio(31) ? QString() : r.t(31);
  if (!e.adicionalProduto.trimmed().isEmpty()) item.infAdProd = e.adicionalProduto;
}

void registroJ(TveicProd& v, const Campos& r) {
  const QString op = r.t(1);
  // A code outside "1" to "3" becomes toOutros, and an unknown condition further down becomes
  // cvSemiAcabado; neither is an error.
  v.tpOP = op == u"1"   ? toVendaConcessionaria
           : op == u"2" ? toFaturamentoDireto
           : op == u"3" ? toVendaDireta
                        : toOutros;
  v.chassi = r.t(2);
  v.cCor = r.t(3);
  v.xCor = r.t(4);
  v.pot = r.t(5);
  v.Cilin = r.t(6);  // the writer's cylinder capacity
  v.pesoL = r.t(7);
  v.pesoB = r.t(8);
  v.nSerie = r.t(9);
  v.tpComb = r.t(10);
  v.nMotor = r.t(11);
  v.CMT = r.t(12);  // and its maximum traction
  v.dist = r.t(13);
  // The years, like the type and species below, must be integers or empty, which gives 0; the text
  // fields keep their leading zeros.
  v.anoMod = r.inteiro(15);
  v.anoFab = r.inteiro(16);
  v.tpPint = r.t(17);
  v.tpVeic = r.inteiro(18);
  v.espVeic = r.inteiro(19);
  v.VIN = r.t(20);
  const QString cond = r.t(21);
  v.condVeic = cond == u"1" ? cvAcabado : cond == u"2" ? cvInacabado : cvSemiAcabado;
  v.cMod = r.t(22).isEmpty() ? QStringLiteral("0") : r.t(22);
}

void registroL01(TComb& comb, const Campos& r) {
  comb.cProdANP = r.inteiro(1);
  comb.CODIF = r.t(2);
  comb.qTemp = r.taxa(3);
  comb.UFcons = r.t(4);
  // The only required field of the record: a fuel line without it stops the reading.
  comb.pMixGN = r.taxa(5, true);
}

}  // namespace

void itens(Estado& e, const Campos& r) {
  const QString& id = r.id;
  if (id == u"H") {
    e.adicionalProduto = r.t(2);  // the item number of field 1 is the I record's order
    return;
  }
  if (id == u"I") {
    registroI(e, r);
    return;
  }
  TProd& p = e.itemAtual(r).Prod;
  if (id == u"J") {
    registroJ(p.veicProd, r);
  } else if (id == u"K") {
    // Each K adds a batch, so one item can hold several; both of its dates are required.
    TmedCollectionItem& m = p.med.Add();
    m.nLote = r.t(1);
    m.qLote = r.taxa(2);
    m.dFab = r.data(3);
    m.dVal = r.data(4);
    m.vPMC = r.valor(5);
  } else if (id == u"L") {
    TarmaCollectionItem& a = p.arma.Add();
    // Only "0" means permitted use; an empty field counts as restricted.
    a.tpArma = r.t(1) == u"0" ? taUsoPermitido : taUsoRestrito;
    a.nSerie = r.t(2).isEmpty() ? QStringLiteral("0") : r.t(2);
    a.nCano = r.t(3).isEmpty() ? QStringLiteral("0") : r.t(3);
    a.descr = r.t(4);
  } else if (id == u"L01") {
    registroL01(p.comb, r);
  } else if (id == u"L105") {
    // The base is a quantity and keeps 4 places, while the two values after it are rounded to 2. A
    // repeated record overwrites the earlier one.
    p.comb.CIDE.qBCProd = r.taxa(1);
    p.comb.CIDE.vAliqProd = r.valor(2);
    p.comb.CIDE.vCIDE = r.valor(3);
  } else if (id == u"L109") {
    p.comb.ICMS.vBCICMS = r.valor(1);
    p.comb.ICMS.vICMS = r.valor(2);
    p.comb.ICMS.vBCICMSST = r.valor(3);
    p.comb.ICMS.vICMSST = r.valor(4);
  } else if (id == u"L114") {
    p.comb.ICMSInter.vBCICMSSTDest = r.valor(1);
    p.comb.ICMSInter.vICMSSTDest = r.valor(2);
  } else if (id == u"L117") {
    p.comb.ICMSCons.vBCICMSSTCons = r.valor(1);
    p.comb.ICMSCons.vICMSSTCons = r.valor(2);
  }
}

}  // namespace nfevendrino::leitura
