// The sale screen's small dialogs on the template Firebird database: the item discount, the choice among
// an order's lines to cancel, the price checker and the choice among tabs opened under one number.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "riziza/cancelaitem.h"
#include "riziza/desconto.h"
#include "riziza/escolhecomanda.h"
#include "riziza/tests/vendagravada.h"
#include "riziza/tests/vendateste.h"
#include "riziza/tirateima.h"

namespace riziza::teste {
namespace {

// Each case runs the discount dialog from the sale screen. In mode P the value is a percentage, so
// 99,99 passes and 100 is refused. In mode V the same field is an amount with no such ceiling, so
// 1000 is kept. An empty text counts as 0, and an unfinished "12," as 12.
TEST(DescontoItem, ThePercentageStopsAt9999AndTheAmountIsKeptForTheSaleRules) {
  struct Caso {
    const char* descvp;
    const char* digitado;
    bool recusado;
    double guardado;  // the item discount afterwards (it starts at 7)
  };
  const Caso casos[] = {
      {"P", "99,99", false, 99.99}, {"P", "100", true, 0},       {"P", "", false, 0},
      {"P", "12,", false, 12},      {"V", "150,00", false, 150}, {"V", "1000", false, 1000},
  };
  Venda v;
  for (const Caso& c : casos) {
    v.inst.ajusta("UPDATE PARAMP SET PAR_DESCVP = :D", {{"D", c.descvp}});
    // A start value that no case expects back: a dialog that closed without storing anything would
    // leave 7 and fail the check, even where the expected discount is 0.
    v.venda->item.DescontoItem = 7;
    // The reference is kept so that a refused case can add its further steps to this same scripted
    // dialog. The whole script has to be in place before Panel10Click opens the dialog.
    auto& passo =
        v.inst.dialogos->expect("[0985] VENDRINO - Desconto", std::nullopt)
            .check([&](QDialog& d) {
              EXPECT_EQ(d.findChild<QGroupBox*>("GroupBox1")->title(), *c.descvp == 'V' ? "Valor" : "Porcentagem");
            })
            .type("VDesconto", c.digitado)
            .press("Sair");
    if (c.recusado) {
      // Refused: the dialog stays open; emptied, it closes with no discount.
      passo.check([](QDialog& d) { EXPECT_EQ(d.result(), 0) << "closed after a refusal"; })
          .type("VDesconto", "")
          .press("Sair");
      // The error box comes up while the discount dialog is still open, so it is queued after that
      // dialog and before the click that starts them both.
      caixa(*v.inst.dialogos, DialogKind::Error, QStringLiteral("VENDRINO"),
            QStringLiteral("O valor máximo do desconto em porcentagem é 99,99% !"));
    }
    v.venda->Panel10Click();
    EXPECT_DOUBLE_EQ(v.venda->item.DescontoItem, c.guardado) << c.descvp << " " << c.digitado;
  }
}

// With the mini keyboard on, two letters configured on the sale screen act as editing keys in the
// discount field: here A erases and V types the comma.
TEST(DescontoItem, TheMiniKeyboardErasesTheLastCharacterAndTakesOneComma) {
  Venda v;
  v.venda->estacao().MiniTeclado = true;
  v.venda->mini.TeclaApagaCaracter = "A";
  v.venda->mini.TeclaVirgula = "V";
  TFDesconto d(*v.venda);
  d.show();
  d.activateWindow();
  d.VDesconto->setFocus();
  QApplication::processEvents();
  // Stops at once if the field did not get the focus, so that the key checks below do not fail for
  // a reason unrelated to the key handling.
  ASSERT_EQ(QApplication::focusWidget(), d.VDesconto);
  // On an empty value the comma key reaches the edit as an ordinary key (which takes no letter).
  QTest::keyClick(d.VDesconto, Qt::Key_V);
  EXPECT_EQ(d.VDesconto->text(), "");
  d.VDesconto->setText("12,5");
  // One character goes, not the whole value: "12,5" becomes "12,". The 5 typed next restores
  // "12,5", which already holds a comma, so the V after it changes nothing.
  QTest::keyClick(d.VDesconto, Qt::Key_A);
  EXPECT_EQ(d.VDesconto->text(), "12,");
  QTest::keyClick(d.VDesconto, Qt::Key_5);
  QTest::keyClick(d.VDesconto, Qt::Key_V);
  EXPECT_EQ(d.VDesconto->text(), "12,5");
  // A value with digits and no comma yet is the case in which V does write one.
  d.VDesconto->setText("12");
  QTest::keyClick(d.VDesconto, Qt::Key_V);
  EXPECT_EQ(d.VDesconto->text(), "12,");
}

// An order's lines inserted as the recording leaves them.
void linha(Database& db, int seq, const char* produto, const char* barra, double qtde,
           const char* cancelado = "False") {
  // The order and the unit price of 2 are fixed, so the total follows from the quantity: 0.3 gives
  // 0.60, and a quantity of -1 gives -2, as a reversing line has.
  db.exec(
      "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA, PEDVI_CODIGOBARRA, "
      "PEDVI_QTDE, PEDVI_VALORUNIT, PEDVI_VALORTOTAL, PEDVI_CANCELADOIF) VALUES ('01', '000050', :P, :S, :B, :Q, 2, "
      ":T, :C)",
      {{"P", produto}, {"S", seq}, {"B", barra}, {"Q", qtde}, {"T", 2 * qtde}, {"C", cancelado}});
}

// ItensParaCancelar picks the lines of one order that a typed code, or a product when no code is
// typed, may cancel. The lines below mix live, cancelled and reversing ones, and the dialog is
// then filled from the same function.
TEST(CancelaItem, TheLinesATypedCodeNamesSkipCancelledAndReversingLines) {
  Venda v;
  Database& db = v.inst.db();
  // Registered under the short code 50, which the scale labels below carry after their leading 2:
  // 2005000012345 reads 2, 0050 and then the digits of the price. That is how typing 50 finds
  // lines recorded under different labels.
  v.produto({"0000050", "50", "QUEIJO PRATO KG", "QUEIJO", 40, "True"});
  linha(db, 1, "0000001", "7891000100103", 1);
  linha(db, 2, "0000050", "2005000012345", 0.3);
  linha(db, 3, "0000001", "7891000100103", 2);
  linha(db, 4, "0000050", "2005000008004", 0.2, "True");
  linha(db, 5, "0000050", "2005000020006", 0.5);
  linha(db, 6, "0000001", "7891000100103", 1, "True");
  linha(db, 7, "0000001", "7891000100103", -1);
  linha(db, 8, "0000050", "50", 1);
  struct Caso {
    const char* digitado;
    const char* produto;
    QList<int> sequencias;
  };
  const Caso casos[] = {
      {"7891000100103", "", {1, 3}},  // sold twice; a cancelled line and its reversal are not offered
      {"50", "", {2, 5, 8}},          // a weighed product: its scale labels and its own code
      {"2005000012345", "", {2}},     // a label typed as it stands
      {"7891999999999", "", {}},      // not in the order
      {"", "0000001", {1, 3}},        // no code: the lines of the product
  };
  for (const Caso& c : casos) {
    QList<int> achadas;
    for (const Row& r : ItensParaCancelar(db, "01", "000050", c.digitado, c.produto))
      achadas << r.value("PEDVI_SEQUENCIA").toInt();
    EXPECT_EQ(achadas, c.sequencias) << c.digitado << c.produto;
  }
  // The grid shows the lines with their product and the quantities by 4.18.090.
  v.inst.parametro("4.18.090", "4");
  TFCancelaItem d(*v.venda, ItensParaCancelar(db, "01", "000050", "50"));
  ASSERT_EQ(d.DBGrid1->rowCount(), 3);
  EXPECT_EQ(d.DBGrid1->item(0, 1)->text(), "QUEIJO PRATO KG");
  EXPECT_EQ(d.DBGrid1->item(0, 2)->text(), "2");
  EXPECT_EQ(d.DBGrid1->item(0, 3)->text(), "0,3000");
  EXPECT_EQ(d.DBGrid1->item(0, 4)->text(), "2,00");
  EXPECT_EQ(d.DBGrid1->item(0, 5)->text(), "0,60");
  // An empty grid hands back no line.
  TFCancelaItem vazio(*v.venda, {});
  // Accepting with no row under the cursor must leave the result fields at their empty values
  // instead of reading a cell that does not exist.
  vazio.done(vd::mrOk);
  EXPECT_EQ(vazio.Produto, "");
  EXPECT_EQ(vazio.Sequencia, 0);
}

// Three sales of the same code give sequences 1 to 3, so a cancellation by that code is ambiguous
// and the dialog has to ask. Cancelling keeps the chosen line, flags it and adds a reversing line
// at the end of the order.
TEST(CancelaItem, TheOperatorChoosesWhichOfThreeLinesIsCancelledAndOnlyThatOneIs) {
  VendaGravada v;
  for (int i = 0; i < 3; ++i) v.vende("7891000100202");
  // Shown dialogs would take the sale window's activation, which the focus moves of the next sale need.
  v.dialogos->setShowing(false);
  // With this mode on, the next code entered through vende cancels a line instead of selling
  // another unit.
  v.venda->screen.ModoCancelamento = true;
  v.dialogos->expect("[1016] VENDRINO - Cancelamento de Item", std::nullopt)
      .check([](QDialog& d) {
        auto* grade = d.findChild<QTableWidget*>("DBGrid1");
        ASSERT_EQ(grade->rowCount(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(grade->item(i, 2)->text(), QString::number(i + 1));
      })
      .act([](QDialog& d) { d.findChild<QTableWidget*>("DBGrid1")->setCurrentCell(1, 0); })
      .press("Sair");
  // The dialog opens inside this call. The script moved the cursor to row 1, counted from zero,
  // which is sequence 2.
  v.vende("7891000100202");
  EXPECT_EQ(v.venda->item.ProdutoCancelar, "0000002");
  EXPECT_EQ(v.venda->item.SequenciaCancelar, 2);
  const auto itens = v.linhas("SELECT * FROM PEDIVEI WHERE PEDVI_NUMEROPED = :P ORDER BY PEDVI_SEQUENCIA");
  // Three sales plus one reversal. The size is asserted first because the checks below index up to
  // itens[3], the reversal with quantity -1 and total -12,00.
  ASSERT_EQ(itens.size(), 4u);
  EXPECT_NE(s(itens[0], "PEDVI_CANCELADOIF"), "True");
  EXPECT_EQ(s(itens[1], "PEDVI_CANCELADOIF"), "True");
  EXPECT_NE(s(itens[2], "PEDVI_CANCELADOIF"), "True");
  EXPECT_EQ(n(itens[3], "PEDVI_QTDE"), -1);
  EXPECT_DOUBLE_EQ(n(itens[3], "PEDVI_VALORTOTAL"), -12.00);
  // The next cancellation offers the two lines left.
  v.venda->screen.ModoCancelamento = true;
  // Sequence 2 and its reversal are no longer offered, which leaves 1 and 3. The script moves no
  // cursor this time, so "Sair" takes the first row, sequence 1.
  v.dialogos->expect("[1016] VENDRINO - Cancelamento de Item", std::nullopt)
      .check([](QDialog& d) { EXPECT_EQ(d.findChild<QTableWidget*>("DBGrid1")->rowCount(), 2); })
      .press("Sair");
  v.vende("7891000100202");
  EXPECT_EQ(
      s(v.linhas("SELECT * FROM PEDIVEI WHERE PEDVI_NUMEROPED = :P AND PEDVI_SEQUENCIA = 1")[0], "PEDVI_CANCELADOIF"),
      "True");
}

// Products of the price checker: on promotion from 01/03 to 10/03/2026, inactive, and a grid variant.
struct TiraTeimaTeste : ::testing::Test, Venda {
  TiraTeimaTeste() {
    Database& db = inst.db();
    produto({"0000060", "7890000000608", "BISCOITO RECHEADO", "BISCOITO", 3.50});
    db.exec(
        "UPDATE PRODUTO SET PRO_PROMOCAO = 'True', PRO_DATAPROMOCAO = :A, PRO_DATAFINAL = :B, PRO_VALORPROMOCAO = 2.99 "
        "WHERE PRO_CODIGO = '0000060'",
        {{"A", QDate(2026, 3, 1)}, {"B", QDate(2026, 3, 10)}});
    produto({"0000061", "7890000000615", "SABAO EM PO", "SABAO", 9.90, "False", "True"});
    produto({"0000062", "62", "PRESUNTO KG", "PRESUNTO", 30, "True"});
    // The variant has its bar code in PRODUTOG, and no PRODUTO row is added for 0000063. The bar
    // code therefore finds it, while the product code 63 does not.
    db.exec(
        "INSERT INTO PRODUTOG (PRG_EMPRESA, PRG_PRODUTO, PRG_GRADE, PRG_COR, PRG_CODIGOBARRAS, PRG_DESCRICAO, "
        "PRG_VALORVENDA, PRG_PROMOCAO, PRG_INATIVO) VALUES ('01', '0000063', '01', '01', '7890000000639', "
        "'CAMISA M AZUL', 59.90, 'False', 'True')");
  }
};

// Prices depend on the day shown in the sale screen's panel 6, not on the system date. The
// promotion includes its final day: 2,99 on 10/03 and 3,50 on 11/03. Bar codes and product codes
// are entered in separate fields, each with its own lookup.
TEST_F(TiraTeimaTeste, ShowsTheDaysPriceByBarCodeOrCodeAndWritesNothing) {
  struct Caso {
    const char* data;
    bool porCodigo;
    const char* digitado;
    const char* nome;
    const char* preco;
  };
  const Caso casos[] = {
      {"10/03/2026", false, "7890000000608", "BISCOITO", "2,99"},  // last day of the promotion
      {"11/03/2026", false, "7890000000608", "BISCOITO", "3,50"},  // the day after
      {"10/03/2026", false, "7890000000615", "SABAO", "9,90"},     // an inactive product is shown as it is
      {"10/03/2026", false, "7890000000639", "CAMISA M AZUL", "59,90"},
      {"10/03/2026", false, "2006200012345", "PRESUNTO", "12,34"},  // a scale label: its price, its product's name
      {"10/03/2026", false, "7891234", "PRODUTO NÃO CADASTRADO", "0.00"},
      {"10/03/2026", true, "60", "BISCOITO", "2,99"},                // looked up as 0000060
      {"10/03/2026", true, "63", "PRODUTO NÃO CADASTRADO", "0.00"},  // a grid variant is no product code
      {"10/03/2026", true, "123", "PRODUTO NÃO CADASTRADO", "0.00"},
  };
  for (const Caso& c : casos) {
    // Set before the dialog is built, with a fresh dialog for each case, so that no name or price
    // from an earlier lookup can satisfy the checks.
    venda->setPanel(6, c.data);
    TFTiraTeima d(*venda);
    if (c.porCodigo) {
      d.ModoCodigoProduto();
      d.edt_codigo->setText(c.digitado);
      d.edt_codigoEnter();
    } else {
      d.VProduto->setText(c.digitado);
      d.VProdutoEnter();
    }
    EXPECT_EQ(d.PProduto->text(), QString::fromUtf8(c.nome)) << c.digitado << " " << c.data;
    EXPECT_EQ(d.PPreco->text(), c.preco) << c.digitado << " " << c.data;
  }
  // A label of a product nobody knows shows its price and leaves the name as it was.
  TFTiraTeima d(*venda);
  d.VProduto->setText("7890000000608");
  d.VProdutoEnter();
  d.VProduto->setText("2008800001000");
  d.VProdutoEnter();
  EXPECT_EQ(d.PProduto->text(), "BISCOITO");
  EXPECT_EQ(d.PPreco->text(), "1,00");
  // Nothing was set active.
  EXPECT_EQ(inst.db().selectFirst("PRO_INATIVO", "FROM PRODUTO WHERE PRO_CODIGO = '0000061'")->value("PRO_INATIVO"),
            "True");
  EXPECT_EQ(inst.db().selectFirst("PRG_INATIVO", "FROM PRODUTOG WHERE PRG_PRODUTO = '0000063'")->value("PRG_INATIVO"),
            "True");
}

TEST_F(TiraTeimaTeste, OpensFromTheQueryKeyAndItsModesClearBothFields) {
  // Queued before Panel3Click, which opens the dialog.
  inst.dialogos
      ->expect("[0994] VENDRINO - Tira Teima - F2 Consultar p/ código de barra - F3 Consultar p/ código do produto",
               std::nullopt)
      .closeBox();
  venda->Panel3Click();
  inst.parametro("4.18.185", "Não");
  TFTiraTeima d(*venda);
  d.show();
  d.activateWindow();
  d.VProduto->setFocus();
  QApplication::processEvents();
  QTest::keyClicks(d.VProduto, "78A9");
  EXPECT_EQ(d.VProduto->text(), "789");  // no letters
  // F3 swaps the bar code field for the product code field and F2 swaps back. Each switch empties
  // the field it leaves, so a half-typed code does not wait there for the next lookup.
  QTest::keyClick(d.VProduto, Qt::Key_F3);
  EXPECT_FALSE(d.edt_codigo->isHidden());
  EXPECT_TRUE(d.VProduto->isHidden());
  EXPECT_EQ(d.VProduto->text(), "");
  QTest::keyClicks(d.edt_codigo, "60");
  QTest::keyClick(d.edt_codigo, Qt::Key_Return);
  EXPECT_EQ(d.PProduto->text(), "BISCOITO");
  QTest::keyClick(d.edt_codigo, Qt::Key_F2);
  EXPECT_FALSE(d.VProduto->isHidden());
  EXPECT_EQ(d.edt_codigo->text(), "");
}

// Tab 000015 opened three times today (type 01 at 12:00 and 19:30, type 02 at 15:00) and once yesterday.
struct ComandasIguais : ::testing::Test, Venda {
  // The openings share number 000015 and differ in type, sequence, day or hour. Yesterday's has a
  // sequence of its own, 9, so it cannot be mistaken for one of today's.
  ComandasIguais() {
    inst.parametro("4.18.059", "Sim");
    inst.parametro("4.18.036", "Sim");
    inst.parametro("4.18.177", "Não");
    Database& db = inst.db();
    db.exec("INSERT INTO TIPOCOMANDA (TCOM_CODIGO, TCOM_DESCRICAO) VALUES ('01', 'MESA')");
    db.exec("INSERT INTO TIPOCOMANDA (TCOM_CODIGO, TCOM_DESCRICAO) VALUES ('02', 'BALCAO')");
    produto({"0000070", "7890000000707", "Suco de laranja", "SUCO", 6.00});
    comanda("01", 1, Instalacao::hoje(), QTime(12, 0), "0000001", 21.90);
    comanda("01", 2, Instalacao::hoje(), QTime(19, 30), "0000070", 6.00);
    // It carries the same product as opening 2 of type 01, so the product sold cannot tell these
    // two apart; their statuses have to.
    comanda("02", 1, Instalacao::hoje(), QTime(15, 0), "0000070", 6.00);
    comanda("01", 9, Instalacao::hoje().addDays(-1), QTime(20, 0), "0000001", 21.90);
  }
  // Writes an open tab and its single item, joined by company, type, number and sequence. The
  // quantity is 1, so one value serves as both unit price and total.
  void comanda(const char* tipo, int seq, QDate data, QTime abertura, const char* produto, double valor) {
    inst.db().exec(
        "INSERT INTO COMANDA (COM_EMPRESA, COM_TIPOCOMANDA, COM_COMANDA, COM_SEQUENCIA, COM_CLIENTE, COM_STATUS, "
        "COM_DATA, COM_HORAABERTURA) VALUES ('01', :T, '000015', :S, '000001', 'A', :D, :H)",
        {{"T", tipo}, {"S", seq}, {"D", data}, {"H", abertura}});
    inst.db().exec(
        "INSERT INTO COMANDAI (COMI_EMPRESA, COMI_TIPOCOMANDA, COMI_COMANDA, COMI_SEQUENCIA, COMI_PRODUTO, "
        "COMI_SEQUENCIAITEM, COMI_QTDE, COMI_VLRUNITVISTA, COMI_TOTAL, COMI_STATUS) VALUES ('01', :T, '000015', :S, "
        ":P, 1, 1, :V, :V, 'A')",
        {{"T", tipo}, {"S", seq}, {"P", produto}, {"V", valor}});
  }
  // Type and sequence are enough to find one row, since the fixture repeats no such pair. The row
  // is read without a null check, so callers must ask for an opening that exists.
  QString status(const char* tipo, int seq) {
    return inst.db()
        .selectFirst("COM_STATUS", "FROM COMANDA WHERE COM_TIPOCOMANDA = :T AND COM_SEQUENCIA = :S",
                     {{"T", tipo}, {"S", seq}})
        ->value("COM_STATUS")
        .toString()
        .trimmed();
  }
};

// The hour decides the order across types: the type 02 opening of 15:00 stands between the two of
// type 01. Yesterday's opening is left out although its number is the same.
TEST_F(ComandasIguais, TheDialogListsTodaysOpeningsOfAnyTypeInOrderOfOpening) {
  TFEscolheComanda d(inst.db(), "01", "000015", Instalacao::hoje());
  ASSERT_EQ(d.DBGrid2->rowCount(), 3);
  const QStringList esperadas = {"01/1/12:00:00", "02/1/15:00:00", "01/2/19:30:00"};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(d.DBGrid2->item(i, 1)->text() + "/" + d.DBGrid2->item(i, 3)->text() + "/" + d.DBGrid2->item(i, 9)->text(),
              esperadas[i]);
  EXPECT_EQ(d.DBGrid2->item(0, 15)->text(), "CONSUMIDOR");
  EXPECT_EQ(d.DBGrid2->item(0, 16)->text(), "MESA");
  EXPECT_EQ(d.DBGrid2->item(0, 19)->text(), "Arroz tipo 1 5kg");
  // The item grid follows the tab under the cursor.
  d.DBGrid2->setCurrentCell(2, 0);
  ASSERT_EQ(d.DBGrid3->rowCount(), 1);
  EXPECT_EQ(d.DBGrid3->item(0, 12)->text(), "Suco de laranja");
  EXPECT_EQ(d.DBGrid3->item(0, 8)->text(), "6,00");
  d.BitBtn1->click();
  EXPECT_EQ(d.Sequencia, 2);
  // The close box chooses nothing.
  TFEscolheComanda fechado(inst.db(), "01", "000015", Instalacao::hoje());
  // Sequencia is optional, so a dialog closed without a choice is told apart from one that chose a
  // sequence.
  fechado.close();
  EXPECT_FALSE(fechado.Sequencia.has_value());
  // Unlike the dialog, the count is limited to one type: the two type 01 openings of today,
  // without type 02 or yesterday's.
  EXPECT_EQ(ContaComandas(inst.db(), "01", "01", "000015", Instalacao::hoje()), 2);
}

// A hand-over file names a type and a number but no sequence, and type 01 was opened twice today.
// The dialog settles which opening is sold, and its choice must reach the recorded item, the
// sale's sequence and the tab's status.
TEST_F(ComandasIguais, TheHandOverOfANumberOpenedTwiceSellsTheOpeningTheOperatorChose) {
  inst.dialogos->expect("[1025] VENDRINO - Escolher comanda a ser impressa", std::nullopt)
      .act([](QDialog& d) { d.findChild<QTableWidget*>("DBGrid2")->setCurrentCell(2, 0); })
      .press("OK");
  inst.escreve("COMANDA.TXT", "CO|01|000015|000001|N|T|10/03/2026|\r\n");
  // The timer's handler is called directly, so the file is picked up at once without waiting for
  // the interval. The file and the dialog script must both be ready by then.
  vd::runGuarded([this] { venda->Timer4Timer(); });
  QApplication::processEvents();
  inst.dialogos->verifyDone();
  EXPECT_FALSE(QFile::exists(inst.arquivo("COMANDA.TXT")));
  ASSERT_EQ(gravacao->itens.size(), 1u);
  // The recorded item carries the product's bar code, not its code 0000070.
  EXPECT_EQ(gravacao->itens[0].Produto, "7890000000707");
  EXPECT_EQ(venda->sale.SequenciaComanda, 2);
  // Only the chosen opening goes from A to F. The other opening of type 01 and the one of type 02
  // under the same number must stay open.
  EXPECT_EQ(status("01", 2), "F");
  EXPECT_EQ(status("01", 1), "A");
  EXPECT_EQ(status("02", 1), "A");
}

}  // namespace
}  // namespace riziza::teste
