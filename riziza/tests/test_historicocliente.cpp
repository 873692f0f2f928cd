// The full customer lookup's pages about the customer under its cursor, on embedded Firebird: the last sale and
// the payment behaviour with the open balance, cheques and credit; every instalment with the items and
// salespersons of the document behind it (its order, the orders of its duplicate each once, or its invoice
// without the coupon rows); and the products of the orders whose negotiation counts for reports.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>

#include "platform/ui/lookupdialog.h"
#include "riziza/historicocliente.h"
#include "riziza/tests/filacarga.h"
#include "riziza/tests/vendateste.h"
#include "shared/parametros.h"

namespace riziza::teste {
namespace {

// Collects one column top to bottom, so a comparison checks both the values and the row order.
// Each cell must hold an item, because item() returns null for an unset cell and the result is
// dereferenced directly.
QStringList coluna(const QTableWidget* g, int c) {
  QStringList l;
  for (int i = 0; i < g->rowCount(); ++i) l << g->item(i, c)->text();
  return l;
}

// GoogleTest builds a new fixture object for each TEST_F, so the constructor's inserts run before
// every test body. The expected totals, row orders and texts in all three tests derive from those
// rows; changing one amount or date usually shifts several expectations.
struct Historico : ::testing::Test {
  Venda v;
  Database& db() { return v.inst.db(); }
  void exec(const QString& sql, const QVariantMap& p = {}) { execSemFila(db(), sql, p); }
  // Writes only the order header, with delivery fixed at ten days after the order date: 01/03/2026
  // gives 11/03/2026. No total is stored here; the amounts come in through item().
  void pedido(const char* numero, QDate data, const char* negociacao, const char* vendedor, const char* nota) {
    exec(
        "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_CLIENTE, PEDV_DATA, PEDV_NEGOCIACAO, PEDV_REPRESENTANTE, "
        "PEDV_NOTAFISCAL, PEDV_PRAZOENTREGA) VALUES ('01', :N, '000070', :D, :G, :R, :F, :P)",
        {{"N", numero}, {"D", data}, {"G", negociacao}, {"R", vendedor}, {"F", nota}, {"P", data.addDays(10)}});
  }
  void item(const char* pedido, const char* produto, int seq, double qtde, double unit) {
    exec(
        "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA, PEDVI_QTDE, "
        "PEDVI_VALORUNIT, PEDVI_VALORTOTAL) VALUES ('01', :N, :P, :S, :Q, :U, :T)",
        {{"N", pedido}, {"P", produto}, {"S", seq}, {"Q", qtde}, {"U", unit}, {"T", qtde * unit}});
  }
  // The payment date decides the paid state. With the default invalid QDate the row is stored as
  // "N" with a null payment date; a valid one gives "S" and that date. Pass an empty pedido for an
  // instalment that is tied only to a duplicate or an invoice.
  void parcela(const char* pedido, const char* docto, QDate venc, double valor, QDate baixa = {},
               const char* duplicata = "", const char* nota = "") {
    exec(
        "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, PEDVV_VALOR, "
        "PEDVV_BAIXADOSN, PEDVV_DATABAIXA, PEDVV_NUMDUPLIC, PEDVV_NOTAFISCAL) VALUES ('01', :N, '000070', :V, :D, "
        ":VL, :B, :DB, :DU, :NF)",
        {{"N", pedido},
         {"D", docto},
         {"V", venc},
         {"VL", valor},
         {"B", baixa.isValid() ? "S" : "N"},
         {"DB", baixa.isValid() ? QVariant(baixa) : QVariant()},
         {"DU", duplicata},
         {"NF", nota}});
  }

  Historico() {
    exec("INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_VALORLIMITE) VALUES ('000070', 'LUCIA', 500)");
    exec("INSERT INTO LOCAL (LOC_CODIGO, LOC_DESCRICAO) VALUES ('00009', 'PRATELEIRA 9')");
    exec(
        "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO, PRO_MARCA, PRO_LOCALIZACAO) VALUES ('01', "
        "'0000901', 'ARROZ', 'BOA', '00009')");
    exec("INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO) VALUES ('01', '0000902', 'FEIJAO')");
    exec("INSERT INTO NEGOCIA (NEG_DESCRICAO, NEG_TIPO, NEG_RELATORIO) VALUES ('VISTA HIST', 'C', 'True')");
    // This negotiation differs from the one above in NEG_RELATORIO being 'False', which keeps
    // order 000702 off the product page.
    exec("INSERT INTO NEGOCIA (NEG_DESCRICAO, NEG_TIPO, NEG_RELATORIO) VALUES ('BONIF HIST', 'C', 'False')");
    pedido("000701", QDate(2026, 1, 10), "VISTA HIST", "0001", "000011");
    item("000701", "0000901", 1, 2, 5);
    pedido("000702", QDate(2026, 2, 5), "BONIF HIST", "0007", "");
    item("000702", "0000902", 1, 1, 7.5);
    pedido("000703", QDate(2026, 3, 1), "VISTA HIST", "0007", "");
    item("000703", "0000901", 1, 3, 5);
    item("000703", "0000902", 2, 1, 7.5);
    // Paid 5 days late; paid the same day again (not counted); paid 3 days early.
    parcela("000701", "701-1", QDate(2026, 1, 20), 10, QDate(2026, 1, 25));
    parcela("000701", "701-2", QDate(2026, 2, 20), 10, QDate(2026, 1, 25));
    parcela("000703", "703-1", QDate(2026, 2, 25), 20, QDate(2026, 2, 22));
    parcela("000703", "703-2", QDate(2026, 4, 1), 30);
    // A duplicate over two instalments of one order and one without order; an invoice with a coupon row.
    parcela("", "DUP-0", QDate(2026, 5, 1), 40, {}, "DUP1");
    // This row and the next carry the same order under DUP1, so going from DUP-0 through its
    // duplicate reaches 000701 twice. The instalment test expects that order's single item once,
    // not twice.
    parcela("000701", "DUP-1", QDate(2026, 5, 2), 5, {}, "DUP1");
    parcela("000701", "DUP-2", QDate(2026, 5, 3), 5, {}, "DUP1");
    // With neither order nor duplicate, the invoice number is the only way from this instalment to
    // its items.
    parcela("", "NF-1", QDate(2026, 6, 1), 9, {}, "", "000900");
    exec(
        "INSERT INTO NFITENS (NFI_EMPRESA, NFI_CODIGO, NFI_TIPO, NFI_SEQI, NFI_PRODUTO, NFI_QTDE, NFI_VLRUNIT, "
        "NFI_VLRTOTAL) VALUES ('01', '000900', 'NF', 1, '0000902', 1, 9, 9)");
    // The coupon row uses a different product from the 'NF' row, so it would show up as an extra
    // 0000901 if it were not filtered out.
    exec(
        "INSERT INTO NFITENS (NFI_EMPRESA, NFI_CODIGO, NFI_TIPO, NFI_SEQI, NFI_PRODUTO, NFI_QTDE, NFI_VLRUNIT, "
        "NFI_VLRTOTAL) VALUES ('01', '000900', 'CP', 2, '0000901', 1, 4, 4)");
    // Cheques: one of the customer in the portfolio, one already deposited, one of another endorser.
    const std::tuple<const char*, const char*, double, const char*> cheques[] = {
        {"000001", "LUCIA", 60, ""}, {"000002", "LUCIA", 100, "DEPOSITO"}, {"000003", "LUCIA S", 70, ""}};
    // Only the first cheque should count, giving 60,00. Taking the deposited one as well would
    // give 160, and matching the endorser by prefix instead of the whole name would give 130.
    for (const auto& [numero, endossante, valor, destino] : cheques)
      exec(
          "INSERT INTO CONTCHEQUE (CH_PEMPRESA, CH_PNUMEROPED, CH_PCLIENTE, CH_PVENCDATA, CH_PDOCTO, CH_NUMERO, "
          "CH_ENDOSSANTE, CH_VALOR, CH_DESTINO) VALUES ('01', '000701', '000070', :V, 'CH', :N, :E, :VL, :D)",
          {{"V", QDate(2026, 3, 1)}, {"N", numero}, {"E", endossante}, {"VL", valor}, {"D", destino}});
  }

  // Opens the full lookup on the customer and runs the check over its pages.
  void naConsulta(const std::function<void(HistoricoCliente&)>& verifica) {
    v.inst.parametro("4.18.277", "Completa");
    ::funcoes::EsqueceParametros();
    v.venda->sale.FormOrigemConsulta = "FVendaRizizaCompleta";
    bool visto = false;
    // The script has to be queued before abre() opens the dialog, since its steps run against that
    // open dialog. The code option is clicked before typing, so that 000070 is searched as a code
    // and not as a name.
    v.inst.dialogos->expect("[0039] VENDRINO - Consulta de Clientes", std::nullopt)
        .act([](QDialog& d) { d.findChild<QRadioButton*>("VCodigo")->click(); })
        .type("Nome", "000070")
        .act([&](QDialog& d) {
          auto* h = d.findChild<HistoricoCliente*>("PageControl1");
          // ASSERT_NE returns only from this lambda, so the script still goes on to close the
          // dialog. The flag visto then stays false and the final check reports that the page
          // checks never ran.
          ASSERT_NE(h, nullptr);
          verifica(*h);
          visto = true;
        })
        .closeBox();
    v.venda->telas.abre("TFCons_Clientes");
    v.inst.dialogos->verifyDone();
    EXPECT_TRUE(visto);
  }
  // The right stays in the database for the rest of the test, so the checks of a locked page must
  // come before this call.
  void direito(const char* codigo) {
    db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', :N)", {{"N", codigo}});
  }
};

TEST_F(Historico, TheFinancialPageShowsTheLastSaleThePaymentsAndTheCredit) {
  struct Caso {
    const char* nome;
    const char* financeiro;  // 4.18.095
    QString media, atraso, aberto, cheques, limite, disponivel;
  };
  // The average is (5 - 3) / 2 = 1 day, shown as 001; counting 701-2, paid 26 days early, would
  // make it negative. The open balance is 30 + 40 + 5 + 5 + 9 = 89, and 500 - 89 leaves 411, so
  // the cheques do not reduce the credit.
  const Caso casos[] = {
      {"with the financial data", "Sim", "001", "40,00", "89,00", "60,00", "500,00", "411,00"},
      {"without", "Não", "001", "40,00", "", "", "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    v.inst.parametro("4.18.095", c.financeiro);
    naConsulta([&](HistoricoCliente& h) {
      // isHidden() reports whether the box itself was hidden. isVisible() would also be false
      // while another page is in front, which is the reason this can be checked before switching
      // pages.
      EXPECT_EQ(!h.GroupBox2->isHidden(), QString(c.financeiro) == "Sim");
      h.setCurrentWidget(h.TabSheet4);
      EXPECT_EQ(h.PClienteFinanc->text(), "Cliente: 000070 - LUCIA");
      EXPECT_EQ(h.PNumPedido->text(), "000703");
      EXPECT_EQ(h.PDataPedido->text(), "01/03/2026");
      EXPECT_EQ(h.PPrazoEntrega->text(), "11/03/2026");
      // The sum of the item totals of 000703: 3 x 5 + 1 x 7.5 = 22.50.
      EXPECT_EQ(h.PVlrPedido->text(), "22,50");
      EXPECT_EQ(h.PVendedor->text(), "MARIA");
      EXPECT_EQ(h.PMediaAtraso->text(), c.media);
      EXPECT_EQ(h.PValorAtraso->text(), c.atraso);
      EXPECT_EQ(h.Psaldoaberto->text(), c.aberto);
      EXPECT_EQ(h.Pcheques->text(), c.cheques);
      EXPECT_EQ(h.PLimiteCompra->text(), c.limite);
      EXPECT_EQ(h.PSaldoDisponivel->text(), c.disponivel);
    });
  }
  // Without a limit the available balance is the open balance.
  v.inst.parametro("4.18.095", "Sim");
  // Must follow the loop, whose cases rely on the limit of 500 set by the constructor.
  exec("UPDATE CLIENTE SET CLI_VALORLIMITE = 0 WHERE CLI_CODIGO = '000070'");
  naConsulta([&](HistoricoCliente& h) {
    h.setCurrentWidget(h.TabSheet4);
    EXPECT_EQ(h.PLimiteCompra->text(), "Sem limite");
    EXPECT_EQ(h.PSaldoDisponivel->text(), "89,00");
  });
}

TEST_F(Historico, TheInstalmentPageShowsTheDocumentBehindEachInstalment) {
  naConsulta([&](HistoricoCliente& h) {
    h.setCurrentWidget(h.Vencimentos);
    // Without the right the page is disabled and its grid is also left empty, so no data shows
    // through.
    EXPECT_FALSE(h.Vencimentos->isEnabled());
    EXPECT_EQ(h.DBGrid2->rowCount(), 0);
  });
  direito("1.07.10.011");
  naConsulta([&](HistoricoCliente& h) {
    h.setCurrentWidget(h.Vencimentos);
    EXPECT_TRUE(h.Vencimentos->isEnabled());
    EXPECT_EQ(h.PClienteVenc->text(), "Cliente: 000070 - LUCIA");
    // Latest due date first, with paid and open instalments mixed. The row numbers in the cases
    // below index into this order.
    EXPECT_EQ(coluna(h.DBGrid2, 2),
              QStringList({"NF-1", "DUP-2", "DUP-1", "DUP-0", "703-2", "703-1", "701-2", "701-1"}));
    // An instalment without its own invoice shows that of its order: DUP-1 and DUP-2 get 000011
    // through 000701. DUP-0 has no order and stays blank, although its duplicate leads to one.
    EXPECT_EQ(coluna(h.DBGrid2, 1), QStringList({"000900", "000011", "000011", "", "", "", "000011", "000011"}));
    struct Caso {
      int linha;
      QStringList produtos, negociacoes;
      QString vendedores;
    };
    const Caso casos[] = {
        {0, {"0000902"}, {"000900 - NF"}, ""},                               // the invoice, its coupon row left out
        {3, {"0000901"}, {"VISTA HIST"}, "JOÃO VENDEDOR"},                   // the duplicate's order, once
        {5, {"0000901", "0000902"}, {"VISTA HIST", "VISTA HIST"}, "MARIA"},  // its own order
    };
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.linha);
      // Moving the current row is what makes the item grid and the salesperson box follow the
      // instalment, so both are read only after this.
      h.DBGrid2->setCurrentCell(c.linha, 0);
      EXPECT_EQ(coluna(h.DBGridItens, 0), c.produtos);
      EXPECT_EQ(coluna(h.DBGridItens, 4), c.negociacoes);
      EXPECT_EQ(h.MemoRepresentates->toPlainText(), c.vendedores);
    }
  });
}

TEST_F(Historico, TheProductPageListsTheOrdersThatCountNewestFirst) {
  naConsulta([&](HistoricoCliente& h) {
    h.setCurrentWidget(h.Produtos);
    EXPECT_FALSE(h.Produtos->isEnabled());
    EXPECT_EQ(h.DBGrid3->rowCount(), 0);
  });
  direito("1.07.10.012");
  v.inst.parametro("4.18.090", "3");
  naConsulta([&](HistoricoCliente& h) {
    h.setCurrentWidget(h.Produtos);
    EXPECT_EQ(h.PClienteProduto->text(), "Cliente: 000070 - LUCIA");
    // Order 000703 comes before 000701, and within 000703 the second item precedes the first.
    // Order 000702 is missing because its negotiation does not count for reports.
    EXPECT_EQ(coluna(h.DBGrid3, 1), QStringList({"FEIJAO", "ARROZ", "ARROZ"}));
    EXPECT_EQ(coluna(h.DBGrid3, 2), QStringList({"000703", "000703", "000701"}));
    EXPECT_EQ(coluna(h.DBGrid3, 3), QStringList({"", "", "000011"}));
    EXPECT_EQ(coluna(h.DBGrid3, 5), QStringList({"1,000", "3,000", "2,000"}));
    // The location is shown by its description, looked up from the product's code 00009; 0000902
    // has no location, so its cell is empty.
    EXPECT_EQ(coluna(h.DBGrid3, 11), QStringList({"", "PRATELEIRA 9", "PRATELEIRA 9"}));
  });
}

}  // namespace
}  // namespace riziza::teste
