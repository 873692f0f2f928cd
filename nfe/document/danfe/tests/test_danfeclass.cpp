/*
 * Checks the rules behind the printed values without drawing a page. Settings and formatters are
 * called directly, while CarregarDadosDANFE fills a ReportContext whose datasets are read back by
 * name. The data tests start from the first corpus document, change the fields under test and look
 * at row 0. Settings on the printer object, such as NFeCancelada and vTroco, shape the result
 * along with the document.
 */
#include "nfe/document/danfe/tests/danfetest.h"

namespace vd::nfe::teste {
namespace {

TEST(DanfeBase, QuantitiesUnitValuesAndCodesPrintAsTheSettingsSay) {
  TOrbeNFeDANFEFR d;
  d.CasasDecimais.SetqCom(5);
  EXPECT_EQ(d.CasasDecimais.qCom(), 2);
  d.CasasDecimais.SetqCom(-1);
  EXPECT_EQ(d.CasasDecimais.qCom(), 2);
  d.CasasDecimais.SetvUnCom(10);
  EXPECT_EQ(d.CasasDecimais.vUnCom(), 10);
  // 10 was in force before, so the 2 read back shows that a value out of range resets the setting
  // and does not keep the earlier one.
  d.CasasDecimais.SetvUnCom(11);
  EXPECT_EQ(d.CasasDecimais.vUnCom(), 2);
  // A whole quantity loses its decimals while a broken one gets the set number of them; unit
  // values keep theirs, 3 giving "3,00".
  EXPECT_EQ(d.FormatarQuantidade(3), u"3"_qs);
  EXPECT_EQ(d.FormatarQuantidade(1234.5), u"1.234,50"_qs);
  d.CasasDecimais.SetqCom(3);
  EXPECT_EQ(d.FormatarQuantidade(3.5), u"3,500"_qs);
  EXPECT_EQ(d.FormatarValorUnitario(3), u"3,00"_qs);
  d.CasasDecimais.Formato = tdetMascara;
  // With tdetMascara the mask decides, and the 2 decimals in force before no longer count; its "."
  // prints as a comma.
  d.CasasDecimais.Mask_vUnCom = u"#0.0000"_qs;
  EXPECT_EQ(d.FormatarValorUnitario(3), u"3,0000"_qs);
  d.UsaCodigoEanImpressao = true;
  EXPECT_EQ(d.CodigoImpressao(u""_qs, u" 001 "_qs), u"001"_qs);
  EXPECT_EQ(d.CodigoImpressao(u"7891234567895 "_qs, u"001"_qs), u"7891234567895"_qs);
}

TEST(DanfeBase, PdfFolderAndLinkRules) {
  TOrbeNFeDANFEFR d;
  d.SetPathPDF(u"/tmp/pdf"_qs);
  EXPECT_EQ(d.PathPDF(), u"/tmp/pdf/"_qs);
  d.SetPathPDF(u"   "_qs);
  EXPECT_EQ(d.PathPDF(), u"/tmp/pdf/"_qs);
  TOrbeNFe nfe;
  TOrbeNFeDANFEFR outra;
  outra.SetOrbeNFe(&nfe);
  // A component has one DANFE printer: linking d replaces outra and clears its pointer, so outra
  // has to be linked first for this to show.
  d.SetOrbeNFe(&nfe);
  EXPECT_EQ(nfe.DANFE(), &d);
  EXPECT_EQ(outra.OrbeNFe, nullptr);
}

TEST(DanfeDados, NumbersAndPlaceNamesPrintInTheirForms) {
  EXPECT_EQ(TextoMunicipio(u"SÃO JOÃO D'ALIANÇA"_qs), u"SAO JOAO D'ALIANCA"_qs);
  EXPECT_EQ(TextoMunicipio(u"S.J. DOS CAMPOS"_qs), u"SJ DOS CAMPOS"_qs);
  EXPECT_EQ(FormatarCNPJouCPF(u"11222333000181"_qs), u"11.222.333/0001-81"_qs);
  // Nine digits are padded on the left to the eleven of a CPF: 00123456789.
  EXPECT_EQ(FormatarCNPJouCPF(u"123456789"_qs), u"001.234.567-89"_qs);
  EXPECT_EQ(FormatarCNPJouCPF(u""_qs), QString());
  EXPECT_EQ(FormatarCNPJ(u""_qs), u"00.000.000/0000-00"_qs);
  // As a number the CEP has lost its leading zero; padding to eight digits restores it.
  EXPECT_EQ(FormatarCEP(1001000), u"01001-000"_qs);
  EXPECT_EQ(FormatarFone(u"01133334444"_qs), u"(11)3333-4444"_qs);
  EXPECT_EQ(FormatarFone(u"33334444"_qs), u"3333-4444"_qs);
}

TEST(DanfeDados, OverprintMessageAndProtocolBoxFollowTheDocumentsState) {
  // Message and box title are decided apart. Status 135 alone gives the cancelled message but
  // keeps the authorisation title; the NFeCancelada flag changes both, even with status 100.
  const struct {
    TdfeTipoAmbiente amb;
    int cStat;
    const char16_t* nProt;
    bool cancelada;
    const char16_t* mensagem;
    const char16_t* titulo;
  } casos[] = {
      {taProducao, 135, u"123", false, u"NFe Cancelada\n\r", u"PROTOCOLO DE AUTORIZAÇÃO DE USO"},
      {taProducao, 100, u"123", true, u"NFe Cancelada\n\r", u"PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"},
      {taProducao, 110, u"123", false, u"NFe denegada pelo Fisco\n\r", u"PROTOCOLO DE DENEGAÇÃO DE USO"},
      {taProducao, 0, u"", false, u"NFe sem Autorização de Uso da SEFAZ\n\r", u"PROTOCOLO DE AUTORIZAÇÃO DE USO"},
      {taProducao, 100, u"123", false, u"", u"PROTOCOLO DE AUTORIZAÇÃO DE USO"},
      {taHomologacao, 100, u"123", false, u"NFe sem Valor Fiscal - HOMOLOGAÇÃO\n\r",
       u"PROTOCOLO DE AUTORIZAÇÃO DE USO"},
  };
  for (const auto& c : casos) {
    TNFe n = corpus().front().montar();
    n.Ide.tpAmb = c.amb;
    n.procNFe.cStat = c.cStat;
    n.procNFe.nProt = QString::fromUtf16(c.nProt);
    TOrbeNFeDANFEFR d;
    d.NFeCancelada = c.cancelada;
    vd::report::ReportContext ctx;
    CarregarDadosDANFE(n, d, d.Opcoes, ctx);
    const auto* p = ctx.dataset(u"Parametros"_qs);
    EXPECT_EQ(p->value(0, u"Mensagem0"_qs).toString(), QString::fromUtf16(c.mensagem)) << c.cStat;
    EXPECT_EQ(p->value(0, u"Contingencia_Descricao"_qs).toString(), QString::fromUtf16(c.titulo)) << c.cStat;
  }
}

TEST(DanfeDados, PaymentsEndWithTheChangeAndItemsFollowTheDiscountSettings) {
  TNFe n = corpus().front().montar();
  // With the payments gone, the one row left is the change of 5 taken from vTroco.
  n.pag.Clear();
  TOrbeNFeDANFEFR d;
  d.vTroco = Currency::fromUnits(5);
  d.ImprimirDescPorc = true;
  TDetCollectionItem& it = n.Det[0];
  // 2 x 50 makes 100, and the discount of 10 leaves 90,00 net.
  it.Prod.qCom = Currency::fromUnits(2);
  it.Prod.vUnCom = 50;
  it.Prod.vProd = Currency::fromUnits(100);
  it.Prod.vDesc = Currency::fromUnits(10);
  vd::report::ReportContext ctx;
  CarregarDadosDANFE(n, d, d.Opcoes, ctx);
  const auto* pag = ctx.dataset(u"Pagamento"_qs);
  ASSERT_EQ(pag->rowCount(), 1);
  EXPECT_EQ(pag->value(0, u"tPag"_qs).toString(), u"Troco R$"_qs);
  EXPECT_EQ(pag->value(0, u"vPag"_qs).toDouble(), 5.0);
  const auto* prod = ctx.dataset(u"DadosProdutos"_qs);
  EXPECT_EQ(prod->value(0, u"vDesc"_qs).toString(), u"10,00"_qs);
  EXPECT_EQ(prod->value(0, u"Valorliquido"_qs).toString(), u"90,00"_qs);
}

}  // namespace
}  // namespace vd::nfe::teste
