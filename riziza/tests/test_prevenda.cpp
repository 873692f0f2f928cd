// The pre-sale on the template Firebird database: its numbers reserved by their tab rows, items recorded
// and removed, the checks of finalisation and closing, the lookup of pre-sales, and the hand-over of a
// finalised pre-sale to the sale screen with the order's rows it leaves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "riziza/conscomanda.h"
#include "riziza/prevenda.h"
#include "riziza/tests/vendagravada.h"
#include "riziza/tests/vendateste.h"
#include "riziza/vendedor.h"
#include "shared/acesso.h"

namespace riziza::teste {
namespace {

void direitos(Database& db, const QStringList& codigos) {
  for (const QString& c : codigos) db.exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', :N)", {{"N", c}});
}

const QStringList kDireitos = {"4.19.07.002", "4.19.07.003", "4.19.07.004",
                               "4.19.07.005", "4.19.07.006", "4.19.07.007"};

// The sale form of the item tests with the pre-sale's rights, salesperson 0001 chosen in its dialog, and a
// product with a cash, an instalment and an ended promotion price.
struct PreVenda : ::testing::Test, Venda {
  PreVenda() {
    direitos(inst.db(), kDireitos);
    venda->mostraVendedor = [](TFVendedor& d) { d.VVendedor->setText("0001"); };
    produto({"0000080", "7890000000806", "Cafe 500g", "CAFE", 15.00});
    inst.db().exec(
        "UPDATE PRODUTO SET PRO_VENDAATAC = 16.50, PRO_PROMOCAO = 'True', PRO_DATAPROMOCAO = :A, PRO_DATAFINAL = :B, "
        "PRO_VALORPROMOCAO = 12 WHERE PRO_CODIGO = '0000080'",
        {{"A", QDate(2026, 3, 1)}, {"B", QDate(2026, 3, 9)}});
    inst.db().exec("UPDATE PRODUTO SET PRO_VENDAATAC = 23.00 WHERE PRO_CODIGO = '0000001'");
  }
  std::vector<Row> itens(const QString& numero) {
    return inst.db().select(
        "SELECT * FROM COMANDAI WHERE COMI_EMPRESA = '01' AND COMI_TIPOCOMANDA = '99' AND COMI_COMANDA = :C ORDER BY "
        "COMI_SEQUENCIAITEM",
        {{"C", numero}});
  }
  std::optional<Row> comanda(const QString& numero) {
    return inst.db().selectFirst("*", "FROM COMANDA WHERE COM_TIPOCOMANDA = '99' AND COM_COMANDA = :C",
                                 {{"C", numero}});
  }
  // Types an item as the operator does: the bar code, then the quantity and the prices shown or typed.
  static void item(TFPreVenda& d, const char* barra, const char* qtde = nullptr, const char* prazo = nullptr) {
    d.Edt_produto->setText(barra);
    d.Edt_produtoExit();
    if (qtde) d.Edt_Quantidade->setText(qtde);
    d.Edt_QuantidadeExit();
    if (prazo) d.edt_valorprazo->setText(prazo);
    d.edt_valorvistaExit();
    d.edt_valorprazoExit();
  }
};

TEST_F(PreVenda, EachPreSaleTakesTheNextNumberOfItsOwnTypeByWritingItsTab) {
  Database& db = inst.db();
  {
    TFPreVenda primeira(*venda);
    EXPECT_EQ(primeira.Numero, "000001");
    // Open at the same time, a second pre-sale never gets the number the first holds.
    TFPreVenda segunda(*venda);
    EXPECT_EQ(segunda.Numero, "000002");
    EXPECT_TRUE(comanda("000001").has_value());
    EXPECT_TRUE(comanda("000002").has_value());
  }
  // Closed without items, neither is kept; their inclusion stays in the audit.
  EXPECT_FALSE(comanda("000001").has_value());
  EXPECT_FALSE(comanda("000002").has_value());
  EXPECT_EQ(gravacao->logs.mid(0, 2), (QStringList{"||Inclusão da Pré-Venda 000001|Venda Balcão",
                                                   "||Inclusão da Pré-Venda 000002|Venda Balcão"}));
  // Numbers follow the pre-sales alone, whatever other tab types hold.
  db.exec(
      "INSERT INTO COMANDA (COM_EMPRESA, COM_TIPOCOMANDA, COM_COMANDA, COM_SEQUENCIA, COM_CLIENTE, COM_STATUS) "
      "VALUES ('01', '99', '000041', 41, '000001', 'A')");
  db.exec(
      "INSERT INTO COMANDA (COM_EMPRESA, COM_TIPOCOMANDA, COM_COMANDA, COM_SEQUENCIA, COM_CLIENTE, COM_STATUS) "
      "VALUES ('01', '01', '000900', 1, '000001', 'A')");
  db.exec(
      "INSERT INTO COMANDA (COM_EMPRESA, COM_TIPOCOMANDA, COM_COMANDA, COM_SEQUENCIA, COM_CLIENTE, COM_STATUS) "
      "VALUES ('02', '99', '000077', 77, '000001', 'A')");
  TFPreVenda d(*venda);
  EXPECT_EQ(d.Numero, "000042");
  EXPECT_EQ(d.Edt_Comanda->text(), "000042");
}

TEST_F(PreVenda, ItemsAreRecordedWithBothPricesAndRemovedByTheirQuantity) {
  TFPreVenda d(*venda);
  const QString numero = d.Numero;
  // The promotion ended yesterday: the cash price is the registered one.
  d.Edt_produto->setText("7890000000806");
  d.Edt_produtoExit();
  EXPECT_EQ(d.PDescricao->text(), "Cafe 500g");
  EXPECT_EQ(d.edt_valorvista->text(), "15,00");
  EXPECT_EQ(d.edt_valorprazo->text(), "16,50");
  d.edt_valorprazoExit();
  item(d, "7890000000806", "2");
  item(d, "7891000100103", "1,5", "24,00");
  const auto linhas = itens(numero);
  ASSERT_EQ(linhas.size(), 3u);
  struct Esperado {
    const char* produto;
    int item;
    double qtde, vista, prazo;
  };
  const Esperado esperados[] = {
      {"0000080", 1, 1, 15, 16.5}, {"0000080", 2, 2, 15, 16.5}, {"0000001", 3, 1.5, 21.9, 24}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(s(linhas[i], "COMI_PRODUTO"), esperados[i].produto);
    EXPECT_EQ(linhas[i].value("COMI_SEQUENCIAITEM").toInt(), esperados[i].item);
    EXPECT_EQ(linhas[i].value("COMI_SEQIMPRESSAO").toInt(), esperados[i].item);
    EXPECT_DOUBLE_EQ(n(linhas[i], "COMI_QTDE"), esperados[i].qtde);
    EXPECT_DOUBLE_EQ(n(linhas[i], "COMI_VLRUNITVISTA"), esperados[i].vista);
    EXPECT_DOUBLE_EQ(n(linhas[i], "COMI_VLRUNITPRAZO"), esperados[i].prazo);
    EXPECT_EQ(s(linhas[i], "COMI_STATUS"), "A");
    EXPECT_EQ(s(linhas[i], "COMI_PROMOCAO"), "False");
  }
  const auto tab = comanda(numero);
  EXPECT_EQ(s(*tab, "COM_CLIENTE"), "000001");
  EXPECT_EQ(s(*tab, "COM_REPRESENTANTE"), "0001");
  EXPECT_EQ(tab->value("COM_DATA").toDate(), QDate(2026, 3, 10));
  d.Edt_produtoEnter();
  EXPECT_EQ(d.PValorVista->text(), "77,85");  // 15 + 30 + 32,85
  EXPECT_EQ(d.PValorPrazo->text(), "85,50");  // 16,50 + 33 + 36
  ASSERT_EQ(d.DBGrid1->rowCount(), 3);
  EXPECT_EQ(d.DBGrid1->item(2, 4)->text(), "32,85");

  // Removal: the line of that product and quantity goes; a quantity no line has removes nothing.
  d.PCancelaItemClick();
  EXPECT_TRUE(d.removendo());
  item(d, "7890000000806", "2");
  EXPECT_FALSE(d.removendo());
  ASSERT_EQ(itens(numero).size(), 2u);
  EXPECT_EQ(itens(numero)[1].value("COMI_SEQUENCIAITEM").toInt(), 3);
  d.PCancelaItemClick();
  aviso(*inst.dialogos, "Não é possível vender um produto com Quantidade Negativa!");
  vd::runGuarded([&] { item(d, "7890000000806", "5"); });
  EXPECT_EQ(itens(numero).size(), 2u);
  EXPECT_EQ(gravacao->logs.last(),
            "|000001|Exclusão do produto 0000080, com qtde 2, com vlr à vista R$ 15,00 e vlr à prazo R$ 16,50 da "
            "Pré-Venda " +
                numero + "|Venda Balcão");
  // The items of a pre-sale with a customer stay when the dialog closes.
  d.PSairClick();
  EXPECT_EQ(itens(numero).size(), 2u);
  EXPECT_FALSE(venda->sale.PreVendaFinalizada);
  EXPECT_EQ(venda->VPedvi_Produto->text(), "");
}

TEST_F(PreVenda, RecordingRefusesWhatIsMissingAndWhatTheUserMayNotDo) {
  struct Caso {
    const char* barra;
    const char* qtde;
    const char* vista;
    const char* prazo;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"", "1", "1", "1", "Produto não Informado!"},
      {"7890000000806", "0", "1", "1", "Quantidade do Produto não Informada, não informá-la!"},
      {"7890000000806", "1", "0", "1", "Valor a Vista do Produto não Informado, favor informá-lo!"},
      {"7890000000806", "1", "1", "0", "Valor a Prazo do Produto não Informado, favor informá-lo!"},
  };
  inst.ajusta("UPDATE PARAMP SET PAR_MARGEMSUP = 0");
  TFPreVenda d(*venda);
  for (const Caso& c : casos) {
    d.Edt_produto->setText(c.barra);
    d.Edt_Quantidade->setText(c.qtde);
    d.edt_valorvista->setText(c.vista);
    d.edt_valorprazo->setText(c.prazo);
    aviso(*inst.dialogos, QString::fromUtf8(c.mensagem));
    vd::runGuarded([&] { d.edt_valorprazoExit(); });
    inst.dialogos->verifyDone();
  }
  EXPECT_TRUE(itens(d.Numero).empty());
  // A product nobody registered.
  d.Edt_produto->setText("7777777777777");
  aviso(*inst.dialogos, "Produto não Cadastrado!");
  vd::runGuarded([&] { d.Edt_produtoExit(); });
  // Without the right to record, nothing is written; without the right to finalise, nothing is handed over.
  inst.db().exec("DELETE FROM LOG WHERE LOG_USUARIO = 'ANA' AND LOG_NIVEL IN ('4.19.07.005', '4.19.07.003')");
  aviso(*inst.dialogos, "Gravar Item - Operação Bloqueada.");
  vd::runGuarded([&] { item(d, "7890000000806"); });
  EXPECT_TRUE(itens(d.Numero).empty());
  aviso(*inst.dialogos, "Finalizar à Vista - Operação Bloqueada.");
  d.PFinalizaVistaClick();
  EXPECT_FALSE(venda->sale.PreVendaFinalizada);
  // An empty pre-sale is not finalised.
  aviso(*inst.dialogos, "Não há nenhum produto na Pré-Venda para finalizá-la!");
  d.PFinalizaPrazoClick();
  EXPECT_FALSE(venda->sale.PreVendaFinalizada);
}

TEST_F(PreVenda, ADiscountBeyondTheMarginNeedsASupervisor) {
  inst.ajusta("UPDATE PARAMP SET PAR_MARGEMSUP = 10");
  QStringList pedidos;
  ::funcoes::DefineDialogoSupervisor([&](const QString& codigo, const QString& titulo) {
    pedidos << titulo + " " + codigo;
    return ::funcoes::Liberacao{};
  });
  TFPreVenda d(*venda);
  struct Caso {
    const char* prazo;
    bool recusado;
  };
  // The registered instalment price is 16,50: 14,85 is 10 % below it, 14,84 a little more.
  for (const Caso c : {Caso{"14,85", false}, Caso{"14,84", true}}) {
    d.Edt_produto->setText("7890000000806");
    d.Edt_produtoExit();
    d.edt_valorprazo->setText(c.prazo);
    if (c.recusado)
      caixa(*inst.dialogos, DialogKind::Error, QStringLiteral("Venda Balcão"),
            QStringLiteral("Desconto superior ao permitido!"));
    const bool terminou = vd::runGuarded([&] { d.edt_valorprazoExit(); });
    EXPECT_EQ(terminou, !c.recusado) << c.prazo;
    if (c.recusado) {
      EXPECT_EQ(d.edt_valorprazo->text(), "16,50");
    }
  }
  ::funcoes::DefineDialogoSupervisor({});
  EXPECT_EQ(pedidos, QStringList{"VENDRINO - Valor do desconto ultrapassado 4.01.10.008"});
  ASSERT_EQ(itens(d.Numero).size(), 1u);
  EXPECT_DOUBLE_EQ(n(itens(d.Numero)[0], "COMI_VLRUNITPRAZO"), 14.85);
}

TEST_F(PreVenda, TheLookupListsOpenTabsWithACustomerAndHandsItsNumberBack) {
  Database& db = inst.db();
  db.exec("INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO) VALUES ('000002', 'MARIA')");
  auto tab = [&](const char* tipo, const char* numero, const char* cliente, const char* status) {
    db.exec(
        "INSERT INTO COMANDA (COM_EMPRESA, COM_TIPOCOMANDA, COM_COMANDA, COM_SEQUENCIA, COM_CLIENTE, COM_STATUS, "
        "COM_DATA) VALUES ('01', :T, :N, 1, :C, :S, :D)",
        {{"T", tipo}, {"N", numero}, {"C", cliente}, {"S", status}, {"D", QDate(2026, 3, 10)}});
  };
  tab("99", "000005", "000001", "A");
  tab("99", "000006", "", "A");        // no customer: never listed
  tab("99", "000007", "000002", "F");  // finalised
  tab("01", "000008", "000002", "A");  // a restaurant tab
  tab("99", "000009", "000002", "A");  // no items: totals 0,00
  db.exec(
      "INSERT INTO COMANDAI (COMI_EMPRESA, COMI_TIPOCOMANDA, COMI_COMANDA, COMI_SEQUENCIA, COMI_PRODUTO, "
      "COMI_SEQUENCIAITEM, COMI_QTDE, COMI_VLRUNITVISTA, COMI_VLRUNITPRAZO) VALUES ('01', '99', '000005', 1, "
      "'0000080', 1, 2, 15, 16.5)");
  auto numeros = [](TFCons_Comanda& c) {
    QStringList t;
    for (int i = 0; i < c.DBGrid1->rowCount(); ++i)
      t << c.DBGrid1->item(i, 1)->text() + " " + c.DBGrid1->item(i, 4)->text() + " " + c.DBGrid1->item(i, 5)->text();
    return t;
  };
  TFCons_Comanda c(*venda);
  EXPECT_EQ(c.PNomeCliente->text(), "Todos");
  EXPECT_EQ(numeros(c), (QStringList{"000005 30,00 33,00", "000008 0,00 0,00", "000009 0,00 0,00"}));
  ASSERT_EQ(c.DBGrid2->rowCount(), 1);
  EXPECT_EQ(c.DBGrid2->item(0, 2)->text(), "Cafe 500g");
  // Filtered by one customer.
  c.Edt_Cliente->setText("2");
  c.Edt_ClienteExit();
  EXPECT_EQ(c.Edt_Cliente->text(), "000002");
  EXPECT_EQ(c.PNomeCliente->text(), "MARIA");
  EXPECT_EQ(numeros(c), (QStringList{"000008 0,00 0,00", "000009 0,00 0,00"}));
  // A code nobody has keeps the name shown and lists that code's tabs: none.
  c.Edt_Cliente->setText("77");
  aviso(*inst.dialogos, "Atenção, Cliente não Cadastrado!");
  c.Edt_ClienteExit();
  EXPECT_EQ(c.PNomeCliente->text(), "MARIA");
  EXPECT_TRUE(numeros(c).isEmpty());
  c.Edt_Cliente->setText("000002");
  c.Edt_ClienteExit();
  c.DBGrid1->setCurrentCell(1, 0);
  c.BitBtn1->click();
  EXPECT_EQ(c.Comanda, "000009");
  // The close box hands nothing back.
  TFCons_Comanda fechado(*venda);
  fechado.close();
  EXPECT_FALSE(fechado.Comanda.has_value());
}

TEST(PreVendaNaVenda, AFinalisedPreSaleIsSoldByTheSaleScreenAtItsInstalmentPrices) {
  VendaGravada v;
  Database& db = v.inst.db();
  direitos(db, kDireitos);
  v.inst.parametro("4.18.313", "Sim");
  db.exec("UPDATE PRODUTO SET PRO_VENDAATAC = 23.00 WHERE PRO_CODIGO = '0000001'");
  db.exec("UPDATE PRODUTO SET PRO_VENDAATAC = 13.00 WHERE PRO_CODIGO = '0000002'");
  v.venda->mostraVendedor = [](TFVendedor& d) { d.VVendedor->setText("0001"); };
  QString numero;
  v.dialogos->expect("[1029] VENDRINO - Pré-Venda", std::nullopt).act([&](QDialog& dialogo) {
    auto& d = static_cast<TFPreVenda&>(dialogo);
    numero = d.Numero;
    PreVenda::item(d, "7891000100103", "2");
    PreVenda::item(d, "7891000100202");
    d.PFinalizaPrazoClick();
  });
  // The negotiation and price type of the finalised pre-sale.
  v.dialogos->expect("VENDRINO - Venda Balcão", std::nullopt).press("OK");
  // Entering the product field of a sale without items opens the pre-sale; the finalised one is the sale.
  vd::runGuarded([&] { v.venda->VPedvi_ProdutoEnter(); });
  QApplication::processEvents();
  v.dialogos->verifyDone();
  EXPECT_EQ(numero, "000001");
  EXPECT_TRUE(v.venda->sale.PreVendaFinalizada);
  const auto linhas = v.linhas("SELECT * FROM PEDIVEI WHERE PEDVI_NUMEROPED = :P ORDER BY PEDVI_SEQUENCIA");
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(s(linhas[0], "PEDVI_PRODUTO"), "0000001");
  EXPECT_DOUBLE_EQ(n(linhas[0], "PEDVI_QTDE"), 2);
  EXPECT_DOUBLE_EQ(n(linhas[0], "PEDVI_VALORUNIT"), 23.00);
  EXPECT_DOUBLE_EQ(n(linhas[0], "PEDVI_VALORTOTAL"), 46.00);
  EXPECT_EQ(s(linhas[1], "PEDVI_PRODUTO"), "0000002");
  EXPECT_DOUBLE_EQ(n(linhas[1], "PEDVI_VALORTOTAL"), 13.00);
  // The pre-sale's items carry their instalment totals and the tab is closed under the order.
  const auto tab = db.selectFirst("*", "FROM COMANDA WHERE COM_TIPOCOMANDA = '99' AND COM_COMANDA = '000001'");
  ASSERT_TRUE(tab.has_value());
  EXPECT_EQ(s(*tab, "COM_STATUS"), "F");
  EXPECT_EQ(s(*tab, "COM_PEDIDO"), v.venda->sale.NumeroPedido);
  const auto itensTab = db.select(
      "SELECT COMI_TOTAL, COMI_STATUS FROM COMANDAI WHERE COMI_TIPOCOMANDA = '99' ORDER BY "
      "COMI_SEQUENCIAITEM");
  ASSERT_EQ(itensTab.size(), 2u);
  EXPECT_DOUBLE_EQ(n(itensTab[0], "COMI_TOTAL"), 46.00);
  EXPECT_EQ(s(itensTab[1], "COMI_STATUS"), "F");
  const QStringList log = v.auditoria();
  EXPECT_TRUE(log.contains("Finalização à Prazo da Pré-Venda 000001, no valor de R$ 59,00"))
      << log.join("\n").toStdString();
}

}  // namespace
}  // namespace riziza::teste
