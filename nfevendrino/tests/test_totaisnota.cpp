// The totals record of an authorised invoice: taken from the document as transmitted, each item by product and
// sequence, kept as first written, all or nothing.
#include <gtest/gtest.h>

#include "nfe/document/xml/nfe.h"
#include "nfevendrino/registro.h"
#include "nfevendrino/tests/banconfe.h"
#include "nfevendrino/totaisnota.h"
#include "shared/tests/sharedtest.h"

using namespace nfevendrino;
using namespace vd::nfe;
using sharedtest::u;

namespace {

vd::Currency m(const char* t) {
  return *vd::Currency::parse(QString::fromLatin1(t));
}

class TotaisNota : public nfetest::BancoNFe {
 protected:
  // Two items of one product (a normal-regime CST and a simple-regime CSOSN) and a third product.
  TNFe nota() {
    TNFe n;
    TICMSTot& t = n.Total.ICMSTot;
    t.vBC = m("100.004");
    t.vICMS = m("18.005");
    t.vBCST = m("50");
    t.vST = m("9.1");
    t.vProd = m("130.5");
    t.vFrete = m("3");
    t.vSeg = m("1");
    t.vDesc = m("2.5");
    t.vII = m("0");
    t.vOutro = m("0.75");
    t.vIPI = m("4.2");
    t.vPIS = m("0.85");
    t.vCOFINS = m("3.92");
    t.vNF = m("145.56");
    const struct {
      const char* produto;
      int seq;
      double vUnCom;
      TdfeCSTIcms cst;
      TdfeCSOSNIcms csosn;
    } itens[] = {{"0000001", 1, 18.555555, cst10, csosnVazio},
                 {"0000001", 2, 12.5, cst00, csosn102},
                 {"0000002", 3, 7, cst60, csosnVazio}};
    for (const auto& i : itens) {
      TDetCollectionItem& d = n.Det.Add();
      d.Prod.cProd = u(i.produto);
      d.Prod.nItem = i.seq;
      d.Prod.cEAN = u("7891000100103");
      d.Prod.xProd = u("ARROZ TIPO 1");
      d.Prod.NCM = u("10063021");
      d.Prod.CFOP = u("5102");
      d.Prod.uCom = u("PC");
      d.Prod.qCom = m("2.5");
      d.Prod.vUnCom = i.vUnCom;
      d.Prod.vProd = m("46.3889");
      d.Imposto.ICMS.orig = oeEstrangeiraImportacaoDireta;
      d.Imposto.ICMS.CST = i.cst;
      d.Imposto.ICMS.CSOSN = i.csosn;
      d.Imposto.ICMS.modBC = dbiValorOperacao;
      d.Imposto.ICMS.vBC = m("46.3889");
      d.Imposto.ICMS.pICMS = m("18");
      d.Imposto.ICMS.vICMS = m("8.35");
      d.Imposto.ICMS.pMVAST = m("40");
      d.Imposto.ICMS.vBCST = m("64.94");
      d.Imposto.ICMS.pICMSST = m("18");
      d.Imposto.IPI.CST = ipi50;
      d.Imposto.IPI.vBC = m("46.39");
      d.Imposto.IPI.pIPI = m("5");
      d.Imposto.IPI.vIPI = m("2.32");
      d.Imposto.PIS.CST = pis01;
      d.Imposto.PIS.vBC = m("46.39");
      d.Imposto.PIS.pPIS = m("0.65");
      d.Imposto.PIS.vPIS = m("0.3015");
      d.Imposto.COFINS.CST = cof01;
      d.Imposto.COFINS.vBC = m("46.39");
      d.Imposto.COFINS.pCOFINS = m("3");
      d.Imposto.COFINS.vCOFINS = m("1.3917");
    }
    return n;
  }
  QList<QVariantList> itens() {
    return c
        ->select(u("SELECT NFTI_PRODUTO, NFTI_SEQI, NFTI_CSTCSOSN, NFTI_VALORUNITARIO, NFTI_ORIGEM, "
                   "NFTI_ICMSMODDETBC, NFTI_CFOP, NFTI_IPICST, NFTI_PISCST, NFTI_PISVALOR, NFTI_COFINSVALOR, "
                   "NFTI_ICMSVALORBC FROM NFISCALTOTAISITENS WHERE NFTI_EMPRESA = '01' AND NFTI_CODIGO = '000088' "
                   "AND NFTI_TIPO = 'NF' ORDER BY NFTI_SEQI"))
        .rows;
  }
  int cabecalhos() { return c->selectValue(u("SELECT COUNT(*) FROM NFISCALTOTAIS")).toInt(); }
  const ChaveNota chave{u("01"), u("000088"), u("NF")};
};

TEST_F(TotaisNota, TheTransmittedTotalsAndEachItemAreRecorded) {
  GravaTotaisNotaFiscal(*c, chave, nota());
  const auto t = umaLinha(*c, u("SELECT * FROM NFISCALTOTAIS WHERE NFT_EMPRESA = '01' AND NFT_NUMERO = '000088' AND "
                                "NFT_TIPO = 'NF'"));
  ASSERT_TRUE(t);
  // The header rounded to two decimals, each from its own total.
  const struct {
    const char* coluna;
    double valor;
  } totais[] = {{"NFT_BASECALCICMS", 100.0},
                {"NFT_VALORICMS", 18.01},
                {"NFT_BASECALCICMSST", 50},
                {"NFT_VALORICMSST", 9.1},
                {"NFT_VALORTOTALPRODUTOS", 130.5},
                {"NFT_VALORFRETE", 3},
                {"NFT_VALORSEGURO", 1},
                {"NFT_VALORDESCONTO", 2.5},
                {"NFT_VALORIMPIMPORTACAO", 0},
                {"NFT_VALOROUTRAS", 0.75},
                {"NFT_VALORIPI", 4.2},
                {"NFT_VALORPIS", 0.85},
                {"NFT_VALORCOFINS", 3.92},
                {"NFT_VALORTOTALNOTA", 145.56}};
  for (const auto& k : totais) EXPECT_DOUBLE_EQ(t->d(u(k.coluna)), k.valor) << k.coluna;

  const auto r = itens();
  ASSERT_EQ(r.size(), 3);  // one product on two sequences gives two rows
  const struct {
    const char* produto;
    int seq;
    int situacao;  // the CST, or the CSOSN of a simple-regime item
    double unitario;
  } esperado[] = {{"0000001", 1, 10, 18.5556}, {"0000001", 2, 102, 12.5}, {"0000002", 3, 60, 7}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r[i][0].toString(), u(esperado[i].produto));
    EXPECT_EQ(r[i][1].toInt(), esperado[i].seq);
    EXPECT_EQ(r[i][2].toInt(), esperado[i].situacao);
    EXPECT_DOUBLE_EQ(r[i][3].toDouble(), esperado[i].unitario);
    EXPECT_EQ(r[i][4].toInt(), static_cast<int>(oeEstrangeiraImportacaoDireta));
    EXPECT_EQ(r[i][5].toInt(), static_cast<int>(dbiValorOperacao));
    EXPECT_EQ(r[i][6].toInt(), 5102);
    EXPECT_EQ(r[i][7].toInt(), 50);
    EXPECT_EQ(r[i][8].toInt(), 1);
    // The item's amounts as the document holds them, four decimals.
    EXPECT_DOUBLE_EQ(r[i][9].toDouble(), 0.3015);
    EXPECT_DOUBLE_EQ(r[i][10].toDouble(), 1.3917);
    EXPECT_DOUBLE_EQ(r[i][11].toDouble(), 46.3889);
  }
}

// Authorised again (a status repair): the rows of the first run stay, a missing item row is added.
TEST_F(TotaisNota, AnInvoiceRecordedAgainKeepsItsFirstRows) {
  TNFe n = nota();
  GravaTotaisNotaFiscal(*c, chave, n);
  c->execSQL(u("DELETE FROM NFISCALTOTAISITENS WHERE NFTI_SEQI = 3"));
  n.Total.ICMSTot.vNF = m("999");
  n.Det[0].Prod.vUnCom = 1;
  GravaTotaisNotaFiscal(*c, chave, n);
  EXPECT_EQ(cabecalhos(), 1);
  EXPECT_DOUBLE_EQ(c->selectValue(u("SELECT NFT_VALORTOTALNOTA FROM NFISCALTOTAIS")).toDouble(), 145.56);
  const auto r = itens();
  ASSERT_EQ(r.size(), 3);
  EXPECT_DOUBLE_EQ(r[0][3].toDouble(), 18.5556);
  EXPECT_EQ(r[2][1].toInt(), 3);
}

// An item the table refuses (a product code longer than its column) stops the record: nothing of it is kept,
// not even the header, so a later run can write it whole.
TEST_F(TotaisNota, ARefusedItemLeavesNothing) {
  TNFe n = nota();
  n.Det[2].Prod.cProd = u("PRODUTO-COM-CODIGO-LONGO");
  EXPECT_ANY_THROW(GravaTotaisNotaFiscal(*c, chave, n));
  EXPECT_EQ(cabecalhos(), 0);
  EXPECT_TRUE(itens().isEmpty());
}

}  // namespace
