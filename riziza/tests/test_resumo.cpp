// The sales summary: its rows by department, group and subgroup with their totals and taxes, its report
// lines, and the screen printing it on the emulated Bematech and on the receipt printer, on embedded Firebird.
#include <gtest/gtest.h>

#include <QFile>

#include "platform/devices/bematech.h"
#include "platform/ui/guard.h"
#include "riziza/caixa_resumo.h"
#include "riziza/caixa_resumo_tela.h"
#include "riziza/tests/fixture.h"
#include "riziza/tests/vendateste.h"
#include "riziza/vendariziza.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

// Exercises the sales summary at two levels: the calculation and its text lines called directly,
// and the screen's print button driven end to end. The fixture sets up departments, groups,
// subgroups and products once, then each test adds its own orders and types a period. The recorder
// in gravacao is shared with the sale form, so the audit rows written during a click can be read
// back from the test. For the tests that click, the workstation model, the period and the expected
// dialog have to be in place first, because the click reads and consumes them.
struct Resumo {
  Instalacao inst;
  TFVendaRiziza venda;
  std::shared_ptr<GravacaoTeste> gravacao;
  // Declared after venda, on which it is built: members are destroyed in reverse order, so the
  // screen goes before the sale form it was given.
  std::unique_ptr<TFGerResumoVendas> tela;
  // Last item sequence used. It runs on across orders, so a second order does not restart at 1 and
  // no two items of one fixture share a sequence.
  int item = 0;

  Resumo() {
    EXPECT_TRUE(venda.FormCreate());
    gravacao = std::make_shared<GravacaoTeste>(inst.db());
    venda.gravacao = gravacao;
    venda.sessao().Empresa = "01";
    Database& db = inst.db();
    db.exec("INSERT INTO DEPTOFIS (DFIS_CODIGO, DFIS_DESCRICAO, DFIS_ALIQUOTA) VALUES ('01', 'TRIBUTADO 18', 18)");
    db.exec("INSERT INTO DEPTOFIS (DFIS_CODIGO, DFIS_DESCRICAO, DFIS_ALIQUOTA) VALUES ('02', 'ISENTO', 0)");
    db.exec("INSERT INTO GRUPO (GRU_CODIGO, GRU_DESCRICAO) VALUES ('10', 'MERCEARIA SECA E ENLATADOS')");
    db.exec("INSERT INTO GRUPO (GRU_CODIGO, GRU_DESCRICAO) VALUES ('20', 'BEBIDAS')");
    db.exec("INSERT INTO SGRUPO (SGRU_GRUPO, SGRU_CODIGO, SGRU_DESCRICAO) VALUES ('10', '01', 'GRAOS')");
    db.exec("INSERT INTO SGRUPO (SGRU_GRUPO, SGRU_CODIGO, SGRU_DESCRICAO) VALUES ('20', '01', 'REFRIGERANTES')");
    produto("0000001", "01", "10", "01");
    produto("0000002", "02", "20", "01");
    produto("0000003", "01", "20", "09");  // a subgroup that does not exist
    tela = std::make_unique<TFGerResumoVendas>(venda);
  }
  void produto(const char* codigo, const char* depto, const char* grupo, const char* sgrupo) {
    inst.db().exec(
        "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO, PRO_DEPTOFIS, PRO_GRUPO, PRO_SUBGRUPO, "
        "PRO_TRATAGRADE) VALUES ('01', :C, :C, :D, :G, :S, 'False')",
        {{"C", codigo}, {"D", depto}, {"G", grupo}, {"S", sgrupo}});
  }
  // Writes the order header first, then one item per pair of product code and total. The product
  // code is not checked against PRODUTO, which lets a test sell an unregistered product.
  void pedido(const QString& numero, const QDate& data, const std::vector<std::pair<const char*, double>>& itens,
              const QString& status = "F") {
    inst.db().exec(
        "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_CLIENTE, PEDV_DATA, PEDV_STATUS) VALUES "
        "('01', :N, '000001', :D, :S)",
        {{"N", numero}, {"D", data}, {"S", status}});
    for (const auto& [produto, total] : itens)
      inst.db().exec(
          "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA, "
          "PEDVI_VALORTOTAL) VALUES ('01', :N, :P, :S, :T)",
          {{"N", numero}, {"P", produto}, {"S", ++item}, {"T", total}});
  }
  // Only fills the two masked fields. The dates are judged when the print button is clicked, so an
  // impossible or blank date can be put in here.
  void periodo(const QString& de, const QString& ate) {
    tela->edtDataInicial->setMaskedText(de);
    tela->edtDataFinal->setMaskedText(ate);
  }
};

// The typed and printed texts "10/03/2026" stand for this same day; changing one without the other
// leaves the orders outside the period.
const QDate kDia(2026, 3, 10);

TEST(ResumoVendas, RowsByDepartmentGroupAndSubgroupWithTheirTaxes) {
  Resumo t;
  // Product 0000099 has no PRODUTO row, so its 7.50 must land under OUTROS for department, group
  // and subgroup, with no tax.
  t.pedido("000001", kDia, {{"0000001", 100}, {"0000002", 30}, {"0000099", 7.5}});
  t.pedido("000002", kDia.addDays(1), {{"0000001", 50}, {"0000003", 20}}, "C");  // cancelled orders count too
  t.pedido("000003", kDia.addDays(5), {{"0000001", 1000}});                      // outside the period
  t.pedido("000004", kDia.addDays(-1), {{"0000002", 1000}});                     // outside the period
  // Both ends of the period count: the orders of the 10th and the 11th enter, those of the 9th and
  // the 15th do not.
  const auto r = calculaResumoVendas(t.inst.db(), "01", kDia, kDia.addDays(1));
  // Rows add up across orders: product 0000001 gives 100 + 50 = 150, taxed at 18% = 27,00, and
  // product 0000003 gives 20 and 3,60. Departments and groups come out by description rather than
  // code (ISENTO, code 02, before TRIBUTADO 18, code 01), with OUTROS last. The left column is 24
  // characters wide, so the long group name is cut at "ENLA" and touches the subgroup.
  EXPECT_EQ(linhasResumoVendas(r, "10/03/2026", "11/03/2026"),
            (QStringList{"",
                         "                RESUMO DE VENDAS            ",
                         "        PERÍODO: 10/03/2026 À 11/03/2026",
                         "",
                         "",
                         "ISENTO",
                         "Grupo                   Subgrupo",
                         "Vlr. Total Vendido      Imposto",
                         QString(48, '-'),
                         "20-BEBIDAS              01-REFRIGERANTES",
                         "30,00                   0,00",
                         "",
                         "",
                         "TRIBUTADO 18",
                         "Grupo                   Subgrupo",
                         "Vlr. Total Vendido      Imposto",
                         QString(48, '-'),
                         "20-BEBIDAS              OUTROS",
                         "20,00                   3,60",
                         "",
                         "10-MERCEARIA SECA E ENLA01-GRAOS",
                         "150,00                  27,00",
                         "",
                         "",
                         "OUTROS",
                         "Grupo                   Subgrupo",
                         "Vlr. Total Vendido      Imposto",
                         QString(48, '-'),
                         "OUTROS                  OUTROS",
                         "7,50                    0,00",
                         "",
                         ""}));
}

TEST(ResumoVendas, APeriodWithoutOrdersPrintsTheHeadingAndTheEnd) {
  Resumo t;
  t.pedido("000001", kDia, {{"0000001", 100}});
  // The first period starts the day after the only order; the second ends before it starts, and
  // must give the same empty report although its start date has an order.
  for (const auto& [de, ate] : {std::pair{kDia.addDays(1), kDia.addDays(3)}, std::pair{kDia, kDia.addDays(-1)}}) {
    EXPECT_EQ(linhasResumoVendas(calculaResumoVendas(t.inst.db(), "01", de, ate), "a", "b"),
              (QStringList{"", "                RESUMO DE VENDAS            ", "        PERÍODO: a À b", "", "", ""}));
  }
}

TEST(ResumoVendas, PrintsAsTheBematechManagerialReportWithItsAuditRow) {
  Resumo t;
  t.venda.estacao().ModeloImpressora = "BEMATECH";
  t.pedido("000001", kDia, {{"0000002", 30}});
  t.periodo("10/03/2026", "10/03/2026");
  aviso(*t.inst.dialogos, "Resumo de Vendas impresso com êxito.");
  ASSERT_TRUE(vd::runGuarded([&] { t.tela->BtImprimirClick(); }));
  t.inst.dialogos->verifyDone();
  auto& ecf = static_cast<vd::devices::EmulatedBematech&>(*t.venda.devices.bematech);
  // The filter also keeps the closing call. One row in one department makes 13 lines: five of
  // heading, four of department heading, two for the row and two blank. With the close that is 14
  // calls, which puts the row's amounts at index 10.
  const QStringList chamadas = ecf.log().calls().filter("Relatorio");
  ASSERT_EQ(chamadas.size(), 14);
  EXPECT_EQ(chamadas[0], "Bematech_FI_RelatorioGerencial(\n)");
  EXPECT_EQ(chamadas[2], "Bematech_FI_RelatorioGerencial(        PERÍODO: 10/03/2026 À 10/03/2026    \n)");
  EXPECT_EQ(chamadas[10], "Bematech_FI_RelatorioGerencial(30,00                   0,00\n)");
  EXPECT_EQ(chamadas.last(), "Bematech_FI_FechaRelatorioGerencial");
  EXPECT_EQ(t.gravacao->logs, QStringList{"||Impressão do Resumo de Vendas na Impressora Fiscal (De 10/03/2026 a "
                                          "10/03/2026)|Venda Balcão "});
  EXPECT_TRUE(t.tela->BtImprimir->isEnabled());
  EXPECT_FALSE(vd::inputGate().isBlocked());
}

TEST(ResumoVendas, ReceiptPrinterWorkstationsPrintTheLinesInTheirMode) {
  for (const char* modelo : {"NFC-e", "SAT"}) {
    SCOPED_TRACE(modelo);
    Resumo t;
    t.venda.estacao().ModeloImpressora = modelo;
    QStringList impresso;
    bool sat = false;
    // Stands in for the receipt printer and keeps what it is given. It captures this iteration's
    // locals by reference, so it must not be called after the iteration ends.
    t.tela->imprimePosPrinter = [&](const QStringList& l, bool modoSat) {
      // Checked inside the callback because input is blocked only while printing; the check after
      // the click proves it was released.
      EXPECT_TRUE(vd::inputGate().isBlocked());
      impresso = l;
      sat = modoSat;
    };
    t.periodo("10/03/2026", "10/03/2026");
    aviso(*t.inst.dialogos, "Resumo de Vendas impresso com êxito.");
    ASSERT_TRUE(vd::runGuarded([&] { t.tela->BtImprimirClick(); }));
    // No order was entered, so only the six lines of an empty report arrive.
    EXPECT_EQ(impresso.size(), 6);
    EXPECT_EQ(sat, QString(modelo) == "SAT");
    EXPECT_FALSE(vd::inputGate().isBlocked());
  }
}

TEST(ResumoVendas, InvalidDatesAndUnavailablePrintersStopWithoutTheAuditRow) {
  struct Caso {
    const char* nome;
    const char* de;
    const char* ate;
    const char* modelo;
    const char* mensagem;
    // Whether the print button is enabled after the refusal: a bad date leaves it usable for
    // another try, an unsupported printer model leaves it disabled.
    bool imprimirLigado;
  };
  const Caso casos[] = {
      {"invalid start", "31/02/2026", "10/03/2026", "BEMATECH", "Data Inicial Inválida!", true},
      {"invalid end", "10/03/2026", "  /  /    ", "BEMATECH", "Data Inicial Final!", true},
      {"a printer whose report is not reached yet", "10/03/2026", "10/03/2026", "EPSON",
       "A impressão do Resumo de Vendas na impressora EPSON ainda não está disponível nesta versão.", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Resumo t;
    t.venda.estacao().ModeloImpressora = c.modelo;
    t.periodo(c.de, c.ate);
    aviso(*t.inst.dialogos, c.mensagem);
    // A refusal must stop the handler, which runGuarded reports as false, rather than let it
    // return normally after the message.
    EXPECT_FALSE(vd::runGuarded([&] { t.tela->BtImprimirClick(); }));
    t.inst.dialogos->verifyDone();
    EXPECT_TRUE(t.gravacao->logs.isEmpty());
    EXPECT_EQ(t.tela->BtImprimir->isEnabled(), c.imprimirLigado);
    EXPECT_FALSE(vd::inputGate().isBlocked());
  }
}

}  // namespace

namespace {

// Leaves imprimePosPrinter alone, so the click goes through the real receipt printing, from the
// settings file to the bytes sent to the port.
TEST(ResumoVendas, TheReceiptPrinterOfTheNfceSettingsReceivesTheSummary) {
  Resumo t;
  t.venda.estacao().ModeloImpressora = "NFC-e";
  // An ordinary file serves as the printer port, so the output can be read back once the click
  // returns.
  const QString porta = t.inst.arquivo("resumo.prn");
  t.inst.escreve("ParamNFCe.ini", "[NFCe]\r\nMarca=EPSON\r\nPorta=" + porta + "\r\n");
  t.pedido("000001", kDia, {{"0000002", 30}});
  t.periodo("10/03/2026", "10/03/2026");
  aviso(*t.inst.dialogos, "Resumo de Vendas impresso com êxito.");
  ASSERT_TRUE(vd::runGuarded([&] { t.tela->BtImprimirClick(); }));
  QFile f(porta);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.contains("RESUMO DE VENDAS"));
  EXPECT_TRUE(bytes.contains("20-BEBIDAS              01-REFRIGERANTES"));
  EXPECT_EQ(t.gravacao->logs.size(), 1);
}

}  // namespace
