// The sale screen's lookups: each opens from its key, finds by each of its search fields and hands the
// row back to its field; the small code lookups find and answer by their own rules.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest/QTest>

#include "riziza/consultas.h"
#include "riziza/tests/vendateste.h"

namespace riziza::teste {
namespace {

// The cast is unchecked, so it may be used just on dialogs that really are vd::LookupDialog;
// handing it another QDialog would be undefined behaviour.
vd::LookupDialog& consulta(QDialog& d) {
  return static_cast<vd::LookupDialog&>(d);
}

// An empty option keeps the mode the dialog opened in. The ASSERT returns from this helper alone,
// so after a misspelt radio name the script still goes on with its next step. click() is used
// because it goes through the button's clicked signal, which setChecked() does not emit.
void escolhe(QDialog& d, const QString& opcao) {
  if (opcao.isEmpty()) return;
  auto* r = d.findChild<QRadioButton*>(opcao);
  ASSERT_TRUE(r) << opcao.toStdString();
  r->click();
}

// A key pressed in one of the dialog's edits.
void tecla(QDialog& d, const char* edit, Qt::Key k) {
  // Sending the event straight to the edit avoids any need for focus or an active window.
  // sendEvent is synchronous and does not take ownership, so the event can live on the stack and
  // its effects are complete on return.
  QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
  QApplication::sendEvent(consulta(d).edit(edit), &e);
}

struct Consultas : ::testing::Test {
  Venda v;
  vd::DialogScript& dialogos() { return *v.inst.dialogos; }
  // Qt gives keyboard focus to a widget just when its window is active, so the sale window is
  // activated and the pending events are run before any setFocus().
  void ativa() {
    QApplication::setActiveWindow(v.venda.get());
    QApplication::processEvents();
  }
  // Focus on the field first: entering the customer field may start a new sale.
  void foca(QWidget* w) {
    ativa();
    w->setFocus();
    QApplication::processEvents();
  }
  // Callers queue the dialog script before calling this, because the lookup opens, plays its
  // script and closes while the key press is being handled. When this returns, the sale's fields
  // already hold the outcome.
  void teclaNaVenda(QWidget* w, Qt::Key k) {
    foca(w);
    QTest::keyClick(w, k);
    QApplication::processEvents();
  }
};

TEST_F(Consultas, ProductLookupFindsByEachFieldAndHandsTheBarcodeToTheProductField) {
  Database& db = v.inst.db();
  // This value makes the product key open the [0965] lookup; with "Sim" the same key opens the
  // configurable one, [0016].
  v.inst.parametro("4.18.049", "Não");
  v.inst.parametro("4.18.577", "Não");
  v.produto({"0000101", "7891111000011", "FEIJAO PRETO 1KG", "FEIJAO P", 8.5});
  v.produto({"0000102", "7891111000028", "FEIJAO CARIOCA 1KG", "FEIJAO C", 7.9});
  v.produto({"0000103", "7891111000035", "ARROZ INTEGRAL", "ARROZ I", 6.0});
  // The last "True" marks this product inactive. Its description would be the nearest match for
  // "FEIJAO V", so that case shows that it is passed over.
  v.produto({"0000104", "7891111000042", "FEIJAO VELHO", "FEIJAO V", 1.0, "False", "True"});
  db.exec(
      "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_CODIGOBARRA, PRO_DESCRICAO) VALUES ('02', '0000105', "
      "'7891111000059', 'FEIJAO OUTRA EMPRESA')");
  // One search: the radio button to click first (empty for the default mode), the edit to type in,
  // the text, and what the sale's product field must hold once the lookup has closed.
  struct Caso {
    const char* opcao;
    const char* edit;
    QString texto;
    QString entregue;  // the product field afterwards (the installation sells by bar code)
  };
  // The field gets the bar code whichever way the product was found: "103" under Rcod becomes code
  // 0000103, whose bar code is 7891111000035. The expected 7890000000017 is none of the rows
  // inserted above; it belongs to a product the Venda setup already holds.
  const Caso casos[] = {
      {"", "Descricao", "FEIJAO C", "7891111000028"},           // nearest description
      {"", "Descricao", "feijao p", "7891111000011"},           // typed in capitals
      {"", "Descricao", "%PRETO", "7891111000011"},             // "%" asks for a contains search
      {"", "Descricao", "FEIJAO V", "7890000000017"},           // the inactive one is passed over
      {"", "Descricao", "%OUTRA", ""},                          // another company's product never shows
      {"PCodigo", "Codigo", "7891111000035", "7891111000035"},  // bar code
      {"Rcod", "Codigo", "103", "7891111000035"},               // a code read as a number, seven digits
      {"", "Descricao", "%' OR ''='", ""},                      // operator text is a value, never SQL
  };
  for (const Caso& c : casos) {
    // Emptied before each search, so that an expected "" means nothing was handed over and cannot
    // be met or spoiled by the previous case's bar code.
    v.venda->VPedvi_Produto->clear();
    // The steps run in the order they are chained. The mode has to be chosen before the text is
    // typed, since it decides how the text is searched.
    dialogos()
        .expect("[0965] VENDRINO - Consulta de Produtos", std::nullopt)
        .act([&](QDialog& d) { escolhe(d, c.opcao); })
        .type(c.edit, c.texto)
        .press("&Sair");
    teclaNaVenda(v.venda->VPedvi_Produto, Qt::Key_F2);
    EXPECT_EQ(v.venda->VPedvi_Produto->text(), c.entregue) << c.texto.toStdString();
  }
  dialogos().verifyDone();

  // Selling by code, the code goes back; the close box answers as "&Sair" does.
  db.exec("UPDATE INF_CLIENTE SET CODIGORIZIZA = 'C'");
  // The setting changed while the sale window was already open, so this search also shows that it
  // is read afresh and not once at start-up.
  v.venda->VPedvi_Produto->clear();
  dialogos().expect("[0965] VENDRINO - Consulta de Produtos", std::nullopt).type("Descricao", "ARROZ I").closeBox();
  teclaNaVenda(v.venda->VPedvi_Produto, Qt::Key_F2);
  EXPECT_EQ(v.venda->VPedvi_Produto->text(), "0000103");
}

// Panel3Click opens the same dialog as F2, but here "&Sair" leaves the product field empty
// although a row was found. The double click on the row is what delivers it.
TEST_F(Consultas, PriceCheckHandsTheProductOverOnlyOnADoubleClick) {
  v.inst.parametro("4.18.049", "Não");
  v.inst.parametro("4.18.304", "Sim");
  v.produto({"0000103", "7891111000035", "ARROZ INTEGRAL", "ARROZ I", 6.0});
  v.venda->VPedvi_Produto->clear();
  dialogos().expect("[0965] VENDRINO - Consulta de Produtos", std::nullopt).type("Descricao", "ARROZ I").press("&Sair");
  v.venda->Panel3Click();
  EXPECT_EQ(v.venda->VPedvi_Produto->text(), "");
  dialogos()
      .expect("[0965] VENDRINO - Consulta de Produtos", std::nullopt)
      .type("Descricao", "ARROZ I")
      .act([](QDialog& d) {
        // The signal is emitted for the current row instead of simulating the mouse, so no cell
        // position on screen is needed. No closing step follows, because the double click itself
        // ends the dialog.
        auto& l = consulta(d);
        emit l.grid()->doubleClicked(l.grid()->model()->index(l.currentRow(), 0));
      });
  v.venda->Panel3Click();
  EXPECT_EQ(v.venda->VPedvi_Produto->text(), "7891111000035");
  // The caller text is spent: the next F2 is the product field's own.
  EXPECT_TRUE(v.venda->sale.ModoConsultaProduto.isEmpty());
}

// Adds three customers that share the prefix "MARI" to the sale window's fixture. In name order
// they are MARIA DA SILVA, MARIANA INATIVA (unavailable) and MARIO SOUZA, and the expected rows of
// the tests below rest on that order.
struct ConsultasCliente : Consultas {
  ConsultasCliente() {
    Database& db = v.inst.db();
    // "Simples" selects the counter lookup, [0966]. The tests of the full lookup, [0039], set
    // "Completa" over it before they press the key.
    v.inst.parametro("4.18.277", "Simples");
    db.exec(
        "INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_CGCCPF, CLI_TELEFONE, CLI_CEP, CLI_ENDERECO, "
        "CLI_VALORLIMITE) VALUES ('000101', 'MARIA DA SILVA', '12345678901', '1133445566', '12345678', 'RUA A', "
        "1000)");
    db.exec(
        "INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_CGCCPF, CLI_TELEFONE) VALUES ('000102', 'MARIO SOUZA', "
        "'98765432100', '2133440000')");
    // The unavailable customer sorts between the other two, so it would be the nearest match for
    // "MARIANA" if it were listed.
    db.exec(
        "INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_INDISPONIVEL) VALUES ('000103', 'MARIANA INATIVA', 'True')");
    v.venda->TrataCabecalho("CLIENTE");
  }
};

TEST_F(ConsultasCliente, CounterLookupFindsByEachFieldAndHandsCodeAndNameBack) {
  v.inst.parametro("4.18.168", "Sim");
  // Code 000001 with an empty name is the state set before each search, so a case expecting that
  // pair says that the lookup handed nothing back.
  struct Caso {
    const char* edit;
    QString texto;
    QString codigo, nome;  // the customer field and name panel afterwards
  };
  // Both telephones contain "3344" (1133445566 and 2133440000), so that case also depends on the
  // row order: 000101 has to come first.
  const Caso casos[] = {
      {"Nome", "MARI", "000101", "MARIA DA SILVA"},         // prefix of the name, in name order
      {"Nome", "mario", "000102", "MARIO SOUZA"},           // capitals
      {"Nome", "MARIANA", "000001", ""},                    // unavailable customers hidden: nothing handed back
      {"CPF", "987", "000102", "MARIO SOUZA"},              // prefix of the document
      {"edttelefone", "3344", "000101", "MARIA DA SILVA"},  // anywhere in the telephone
      {"edtCodigo", "000102", "000102", "MARIO SOUZA"},     // the exact code
      {"edtCodigo", "12", "000001", ""},                    // no code 12 while typing
  };
  for (const Caso& c : casos) {
    // These known values are written before every search, so that a result left by the previous
    // case cannot pass for this one's.
    v.venda->VPedv_Cliente->setText("000001");
    v.venda->PCliente->clear();
    dialogos().expect("[0966] VENDRINO - Consulta de Clientes", std::nullopt).type(c.edit, c.texto).press("&Sair");
    teclaNaVenda(v.venda->VPedv_Cliente, Qt::Key_F2);
    EXPECT_EQ(v.venda->VPedv_Cliente->text(), c.codigo) << c.edit << " " << c.texto.toStdString();
    EXPECT_EQ(v.venda->PCliente->text(), c.nome) << c.edit << " " << c.texto.toStdString();
  }
}

TEST_F(ConsultasCliente, EscLeavesTheSaleCustomerAsItWas) {
  // Focus comes before the values are set: entering the customer field may start a new sale, which
  // could overwrite them. The later key press finds the field already focused, so setFocus() does
  // not enter it a second time.
  foca(v.venda->VPedv_Cliente);
  v.venda->VPedv_Cliente->setText("000001");
  v.venda->PCliente->setText("CONSUMIDOR");
  // A dependant belongs to one customer. This value must survive an Esc, and must be cleared as
  // soon as a different customer is handed back.
  v.venda->sale.CodigoDependente = "01";
  // "MARIO" does find a row, so it is Esc, and not an empty result, that keeps the customer
  // unchanged. Esc closes the dialog by itself, hence no closing step.
  dialogos().expect("[0966] VENDRINO - Consulta de Clientes", std::nullopt).type("Nome", "MARIO").act([](QDialog& d) {
    tecla(d, "Nome", Qt::Key_Escape);
  });
  teclaNaVenda(v.venda->VPedv_Cliente, Qt::Key_F2);
  EXPECT_EQ(v.venda->VPedv_Cliente->text(), "000001");
  EXPECT_EQ(v.venda->PCliente->text(), "CONSUMIDOR");
  EXPECT_EQ(v.venda->sale.CodigoDependente, "01");
  // Leaving with a row hands it back and drops the dependant of the previous customer.
  dialogos().expect("[0966] VENDRINO - Consulta de Clientes", std::nullopt).type("Nome", "MARIO").closeBox();
  // The same search left by the close box does hand the row back: in the counter lookup the box
  // answers like "&Sair", unlike in the full lookup.
  teclaNaVenda(v.venda->VPedv_Cliente, Qt::Key_F2);
  EXPECT_EQ(v.venda->VPedv_Cliente->text(), "000102");
  EXPECT_EQ(v.venda->sale.CodigoDependente, "");
}

TEST_F(ConsultasCliente, CounterLookupShowsAddressLastSaleAndCreditOfTheCurrentCustomer) {
  Database& db = v.inst.db();
  v.inst.parametro("4.18.095", "Sim");
  // The order header is inserted without a total. The 1.234,50 checked below can therefore come
  // just from the item row that follows.
  db.exec(
      "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_CLIENTE, PEDV_DATA) VALUES ('01', '000050', "
      "'000101', '2026-03-01')");
  db.exec(
      "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA, PEDVI_VALORTOTAL) "
      "VALUES ('01', '000050', '0000001', 1, 1234.5)");
  // Three open instalments and a settled one.
  for (int i = 0; i < 4; ++i)
    db.exec(
        "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
        "PEDVV_VALOR, PEDVV_BAIXADOSN) VALUES ('01', '000050', '000101', :D, :P, :V, :B)",
        {{"D", QDate(2026, 4, 1).addMonths(i)},
         {"P", QString::number(i + 1)},
         {"V", i < 3 ? 500 : 700},
         {"B", i < 3 ? "N" : "S"}});
  // The label texts are copied while the dialog is open, keyed by object name, because the checks
  // run after it has closed.
  QHash<QString, QString> paineis;
  dialogos()
      .expect("[0966] VENDRINO - Consulta de Clientes", std::nullopt)
      .type("Nome", "MARIA")
      .act([&](QDialog& d) {
        for (auto* l : d.findChildren<QLabel*>())
          if (!l->objectName().isEmpty()) paineis[l->objectName()] = l->text();
      })
      .press("&Sair");
  teclaNaVenda(v.venda->VPedv_Cliente, Qt::Key_F2);
  EXPECT_EQ(paineis["PCepCli"], "12.345-678");
  EXPECT_EQ(paineis["PEnderecoCli"], "RUA A");
  EXPECT_EQ(paineis["PNumPedido"], "000050");
  EXPECT_EQ(paineis["PVlrPedido"], "1.234,50");
  // Three open instalments of 500 make 1.500,00; the settled one of 700 does not count, or the sum
  // would be 2.200,00. The limit of 1000 less 1500 leaves -500,00, so the available credit may go
  // negative and is not cut off at zero.
  EXPECT_EQ(paineis["Psaldoaberto"], "1.500,00");
  EXPECT_EQ(paineis["PLimiteCompra"], "1.000,00");
  EXPECT_EQ(paineis["PSaldoDisponivel"], "-500,00");
}

// Every mode shares the one text edit "Nome"; the radio button decides whether its text is taken
// as a name, a document or a code. "1234", for instance, finds the document 12345678901.
TEST_F(ConsultasCliente, FullLookupSearchesByItsModesAndItsCloseBoxAnswersNothing) {
  v.inst.parametro("4.18.277", "Completa");
  struct Caso {
    const char* opcao;
    QString texto;
    QString codigo;
  };
  const Caso casos[] = {
      {"VRazao", "MARIO", "000102"},
      {"VRazao", "%SOUZA", "000102"},
      {"VCGC", "1234", "000101"},
      {"VCodigo", "000101", "000101"},
  };
  for (const Caso& c : casos) {
    v.venda->VPedv_Cliente->setText("000001");
    dialogos()
        .expect("[0039] VENDRINO - Consulta de Clientes", std::nullopt)
        .act([&](QDialog& d) { escolhe(d, c.opcao); })
        .type("Nome", c.texto)
        .press("&Sair");
    teclaNaVenda(v.venda->VPedv_Cliente, Qt::Key_F2);
    EXPECT_EQ(v.venda->VPedv_Cliente->text(), c.codigo) << c.opcao << " " << c.texto.toStdString();
  }
  // "MARIO" finds a row here too, yet the customer stays 000001: in this lookup the close box
  // discards the choice and "&Sair" is needed to hand it back.
  v.venda->VPedv_Cliente->setText("000001");
  dialogos().expect("[0039] VENDRINO - Consulta de Clientes", std::nullopt).type("Nome", "MARIO").closeBox();
  teclaNaVenda(v.venda->VPedv_Cliente, Qt::Key_F2);
  EXPECT_EQ(v.venda->VPedv_Cliente->text(), "000001");
}

// The city mode lists the customers of the city chosen in its list (a city of several zones listed once per
// zone), nearest by name; the list is open in that mode only.
TEST_F(ConsultasCliente, FullLookupCityModeSearchesTheChosenCity) {
  Database& db = v.inst.db();
  v.inst.parametro("4.18.277", "Completa");
  // The table is emptied so that the list's count of 3 depends on the rows inserted below and on
  // nothing from the setup.
  db.exec("DELETE FROM CIDADE");
  for (const auto& [cidade, zona] : {std::pair{"SANTOS", "001"}, std::pair{"CAMPINAS", "001"}, std::pair{"SANTOS", "002"}})
    db.exec("INSERT INTO CIDADE (CID_DESCRICAO, CID_ZONA) VALUES (:C, :Z)", {{"C", cidade}, {"Z", zona}});
  db.exec("UPDATE CLIENTE SET CLI_CIDADE = 'SANTOS' WHERE CLI_CODIGO = '000101'");
  db.exec("UPDATE CLIENTE SET CLI_CIDADE = 'CAMPINAS' WHERE CLI_CODIGO = '000102'");
  QStringList achados;
  dialogos()
      .expect("[0039] VENDRINO - Consulta de Clientes", std::nullopt)
      .act([&](QDialog& d) {
        auto* lista = d.findChild<QComboBox*>("cmbCidade");
        // On failure this ASSERT leaves just the lambda, before the pointer is used; the script
        // then carries on with its next step.
        ASSERT_TRUE(lista);
        EXPECT_FALSE(lista->isEnabled());
        EXPECT_EQ(lista->count(), 3);
        escolhe(d, "VCidade");
        EXPECT_TRUE(lista->isEnabled());
        // Nobody has chosen a city yet. CAMPINAS is current although SANTOS was inserted first, so
        // the list is in name order and starts on its first entry.
        EXPECT_EQ(lista->currentText(), "CAMPINAS");
      })
      .type("Nome", "MAR")
      .act([&](QDialog& d) {
        // "MAR" fits customers of both cities, so the city alone decides: CAMPINAS gives 000102.
        // Changing the list to SANTOS must repeat the search with the text already typed, which
        // gives 000101.
        achados << consulta(d).value("CLI_CODIGO").toString();
        d.findChild<QComboBox*>("cmbCidade")->setCurrentText("SANTOS");
        achados << consulta(d).value("CLI_CODIGO").toString();
      })
      .press("&Sair");
  teclaNaVenda(v.venda->VPedv_Cliente, Qt::Key_F2);
  EXPECT_EQ(achados, (QStringList{"000102", "000101"}));
  EXPECT_EQ(v.venda->VPedv_Cliente->text(), "000101");
}

// The salesperson mode lists the customers of the salesperson typed beside it (its name shown), nearest by name,
// and every customer until one is given; the salesperson's field is open in that mode only.
TEST_F(ConsultasCliente, FullLookupSalespersonModeSearchesThatSalespersonsCustomers) {
  Database& db = v.inst.db();
  v.inst.parametro("4.18.277", "Completa");
  // 000102 gets a salesperson of its own and the next statement moves all other customers,
  // including those of the setup, to 0001. The filter by 0007 can then leave a single customer.
  db.exec("UPDATE CLIENTE SET CLI_REPRESENTANTE = '0007' WHERE CLI_CODIGO = '000102'");
  db.exec("UPDATE CLIENTE SET CLI_REPRESENTANTE = '0001' WHERE CLI_CODIGO <> '000102'");
  QStringList achados;
  dialogos()
      .expect("[0039] VENDRINO - Consulta de Clientes", std::nullopt)
      .act([&](QDialog& d) {
        auto* codigo = d.findChild<QLineEdit*>("VConsultor");
        ASSERT_TRUE(codigo);
        EXPECT_FALSE(codigo->isEnabled());
        escolhe(d, "VConsultorVendas");
        EXPECT_TRUE(codigo->isEnabled());
        EXPECT_TRUE(d.findChild<QPushButton*>("Cons_Consultor")->isEnabled());
      })
      .type("Nome", "MARI")
      .act([&](QDialog& d) {
        // With no salesperson given yet, "MARI" reaches the first name in order, MARIA DA SILVA.
        achados << consulta(d).value("CLI_CODIGO").toString();
        auto* codigo = d.findChild<QLineEdit*>("VConsultor");
        // setText() does not emit editingFinished, so the test emits it as leaving the field
        // would. The handler then fills "7" up to "0007", shows the name and repeats the search,
        // which now lands on 000102.
        codigo->setText("7");
        emit codigo->editingFinished();
        EXPECT_EQ(codigo->text(), "0007");
        // This MARIA is the name of salesperson 0007, not the customer MARIA DA SILVA.
        EXPECT_EQ(d.findChild<QLabel*>("PConsultor")->text(), "MARIA");
        achados << consulta(d).value("CLI_CODIGO").toString();
        // Going back to the name mode must both close and empty the field, so that no forgotten
        // salesperson stays behind in a search by name.
        escolhe(d, "VRazao");
        EXPECT_FALSE(codigo->isEnabled());
        EXPECT_TRUE(codigo->text().isEmpty());
      })
      .press("&Sair");
  teclaNaVenda(v.venda->VPedv_Cliente, Qt::Key_F2);
  EXPECT_EQ(achados, (QStringList{"000101", "000102"}));
}

// The dependant, student-registration and plate modes search when the text is left; a dependant's row hands
// back the customer with the dependant, and a dependant of an unavailable customer is found too.
TEST_F(ConsultasCliente, FullLookupFindsADependantOrAPlateAndHandsBackTheCustomer) {
  Database& db = v.inst.db();
  v.inst.parametro("4.18.277", "Completa");
  v.inst.parametro("4.18.168", "Sim");
  db.exec("DELETE FROM CURSO");
  db.exec("INSERT INTO CURSO (CUR_CODIGO, CUR_DESCRICAO) VALUES (7, 'DIREITO')");
  db.exec(
      "INSERT INTO CLIDEPENDENTE (CLID_CLIENTE, CLID_CODIGO, CLID_DESCRICAO, CLID_RA, CLID_CURSO) VALUES "
      "('000101', '000001', 'PEDRO DA SILVA', 'RA2026', 7)");
  // This dependant belongs to the unavailable customer 000103 and has neither registration nor
  // course, so finding it also shows that a dependant without a course is not dropped from the
  // result.
  db.exec(
      "INSERT INTO CLIDEPENDENTE (CLID_CLIENTE, CLID_CODIGO, CLID_DESCRICAO) VALUES ('000103', '000002', 'LUCIA "
      "INATIVA')");
  db.exec("INSERT INTO CLIPLACA (CLIP_CLIENTE, CLIP_PLACA) VALUES ('000102', 'ABC1234')");
  struct Caso {
    const char* opcao;
    QString texto;
    QString codigo, nome, dependente, nomeDependente;
  };
  // The order of the cases matters little, since the sale is reset before each. "VRazao" and
  // "rbplaca" expect empty dependant fields, because their rows are customers without a dependant.
  const Caso casos[] = {
      {"rbAutoDepen", "DA SIL", "000101", "MARIA DA SILVA", "000001", "PEDRO DA SILVA"},  // anywhere in the name
      {"rbRA", "2026", "000101", "MARIA DA SILVA", "000001", "PEDRO DA SILVA"},
      {"rbAutoDepen", "LUCIA", "000103", "MARIANA INATIVA", "000002", "LUCIA INATIVA"},
      {"rbAutoDepen", "NINGUEM", "000001", "", "", ""},  // nothing found: the sale keeps its customer
      {"VRazao", "MARIO", "000102", "MARIO SOUZA", "", ""},
      {"rbplaca", "abc-1234", "000102", "MARIO SOUZA", "", ""},  // the plate is stored without its dash
      {"rbplaca", "ZZZ9999", "000001", "", "", ""},
  };
  for (const Caso& c : casos) {
    v.venda->VPedv_Cliente->setText("000001");
    v.venda->PCliente->clear();
    // The dependant is part of what the lookup hands back, so it is reset together with the
    // customer; otherwise PEDRO from one case could satisfy or break the next.
    v.venda->sale.CodigoDependente.clear();
    v.venda->sale.NomeDependente.clear();
    QString curso;
    dialogos()
        .expect("[0039] VENDRINO - Consulta de Clientes", std::nullopt)
        .act([&](QDialog& d) { escolhe(d, c.opcao); })
        .type("Nome", c.texto)
        .act([&](QDialog& d) {
          // In the dependant, registration and plate modes typing alone does not search; Return
          // leaves the text and starts it. The course has to be read here, while the dialog still
          // holds its current row.
          tecla(d, "Nome", Qt::Key_Return);
          curso = consulta(d).value("CUR_DESCRICAO").toString();
        })
        .press("&Sair");
    teclaNaVenda(v.venda->VPedv_Cliente, Qt::Key_F2);
    const std::string caso = std::string(c.opcao) + " " + c.texto.toStdString();
    EXPECT_EQ(v.venda->VPedv_Cliente->text(), c.codigo) << caso;
    EXPECT_EQ(v.venda->PCliente->text(), c.nome) << caso;
    EXPECT_EQ(v.venda->sale.CodigoDependente, c.dependente) << caso;
    EXPECT_EQ(v.venda->sale.NomeDependente, c.nomeDependente) << caso;
    // Dependant 000001 is the one with a course: its CLID_CURSO 7 must be resolved to the
    // description DIREITO. For the other cases the value is not checked.
    if (c.dependente == "000001") EXPECT_EQ(curso, "DIREITO") << caso;
  }
}

// 4.18.024 opens the lookup in its mode; the dependant modes are closed off Firebird, where their default
// falls back to the code; with customers per company, a dependant of another company's customer is not found.
TEST_F(ConsultasCliente, FullLookupDefaultModeAndTheDependantModesLimits) {
  Database& db = v.inst.db();
  v.inst.parametro("4.18.277", "Completa");
  // Customer 000102 moves to another company, which the second half of the test needs for its
  // dependant FORA DA EMPRESA.
  db.exec("UPDATE CLIENTE SET CLI_EMPRESA = '99' WHERE CLI_CODIGO = '000102'");
  db.exec(
      "INSERT INTO CLIDEPENDENTE (CLID_CLIENTE, CLID_CODIGO, CLID_DESCRICAO) VALUES ('000102', '000001', 'FORA "
      "DA EMPRESA')");
  // The default mode as the parameter spells it, the session's database type, the radio button
  // that must then be checked, and whether the two dependant modes are enabled.
  struct Caso {
    const char* padrao;
    QString banco;
    const char* marcada;
    bool dependentesAbertos;
  };
  // The database type closes just the two dependant modes: off Firebird "Fantasia" and "Placa"
  // still open as asked, while "Autorizado/Depen." ends up on VCodigo.
  const Caso casos[] = {
      {"Autorizado/Depen.", "VENDRINOfb", "rbAutoDepen", true},
      {"Registro Acadêmico", "VENDRINOfb", "rbRA", true},
      {"Autorizado/Depen.", "VENDRINOpdx", "VCodigo", false},
      {"Fantasia", "VENDRINOpdx", "VFantasia", false},
      {"Placa", "VENDRINOpdx", "rbplaca", false},
      {"Cidade", "VENDRINOfb", "VCidade", true},
      {"Consultor", "VENDRINOfb", "VRazao", true},  // a mode this lookup does not have keeps the name
  };
  // The loop overwrites the session's database type, so it is kept here and put back before the
  // searches that follow, which need the dependant mode enabled.
  const QString banco = v.venda->ws.TipoBancoSessao;
  for (const Caso& c : casos) {
    v.inst.parametro("4.18.024", QString::fromUtf8(c.padrao));
    v.venda->ws.TipoBancoSessao = c.banco;
    dialogos()
        .expect("[0039] VENDRINO - Consulta de Clientes", std::nullopt)
        .check([&](QDialog& d) {
          EXPECT_TRUE(d.findChild<QRadioButton*>(c.marcada)->isChecked()) << c.padrao;
          EXPECT_EQ(d.findChild<QRadioButton*>("rbAutoDepen")->isEnabled(), c.dependentesAbertos) << c.padrao;
          EXPECT_EQ(d.findChild<QRadioButton*>("rbRA")->isEnabled(), c.dependentesAbertos) << c.padrao;
        })
        .closeBox();
    teclaNaVenda(v.venda->VPedv_Cliente, Qt::Key_F2);
  }
  v.venda->ws.TipoBancoSessao = banco;
  v.inst.parametro("4.18.024", "Autorizado/Depen.");
  // No mode is clicked in these two runs, because the default just set already opens the dependant
  // mode. "Não" finds the one dependant; "Sim" leaves none, as its customer belongs to company 99.
  for (const QString& porEmpresa : {"Não", "Sim"}) {
    v.inst.parametro("4.18.379", porEmpresa);
    // Starts at -1 so that a script step that never ran cannot be mistaken for a search that found
    // 0 rows.
    int achados = -1;
    dialogos()
        .expect("[0039] VENDRINO - Consulta de Clientes", std::nullopt)
        .type("Nome", "FORA")
        .act([&](QDialog& d) {
          tecla(d, "Nome", Qt::Key_Return);
          achados = consulta(d).cursor().rowCount();
        })
        .closeBox();
    teclaNaVenda(v.venda->VPedv_Cliente, Qt::Key_F2);
    EXPECT_EQ(achados, porEmpresa == "Sim" ? 0 : 1) << porEmpresa.toStdString();
  }
}

// The small lookups over rows of their own: what each finds for a text and how it answers.
TEST_F(Consultas, SmallLookupsFindAndAnswerByTheirRules) {
  Database& db = v.inst.db();
  // Emptied first, because the cases check exact row counts and which row comes first. The table
  // name is put into the text since SQL parameters can stand for values but not for identifiers.
  for (const char* t : {"GRUPO", "SGRUPO", "DEPTOFIS", "SITTRIB", "PRODUTOFAMILIA", "TIPOCLIENTE", "CLASFIS", "LOCAL",
                        "FORNECE", "PATOLOGIA"})
    db.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
  // The codes run against the descriptions: ALIMENTOS is 02 and BEBIDAS 01. An answer of "02" with
  // nothing typed thus proves description order and not code order.
  db.exec("INSERT INTO GRUPO (GRU_CODIGO, GRU_DESCRICAO) VALUES ('01', 'BEBIDAS')");
  db.exec("INSERT INTO GRUPO (GRU_CODIGO, GRU_DESCRICAO) VALUES ('02', 'ALIMENTOS')");
  db.exec("INSERT INTO SGRUPO (SGRU_GRUPO, SGRU_CODIGO, SGRU_DESCRICAO) VALUES ('01', '01', 'REFRIGERANTES')");
  db.exec("INSERT INTO SGRUPO (SGRU_GRUPO, SGRU_CODIGO, SGRU_DESCRICAO) VALUES ('01', '02', 'SUCOS')");
  // Its code 01 equals that of REFRIGERANTES, so the answer alone could not reveal a leak from
  // group 02; the expected count of 2 rows does.
  db.exec("INSERT INTO SGRUPO (SGRU_GRUPO, SGRU_CODIGO, SGRU_DESCRICAO) VALUES ('02', '01', 'ARROZ')");
  db.exec("INSERT INTO DEPTOFIS (DFIS_CODIGO, DFIS_DESCRICAO) VALUES ('01', 'TRIBUTADO 18')");
  db.exec("INSERT INTO DEPTOFIS (DFIS_CODIGO, DFIS_DESCRICAO) VALUES ('02', 'ISENTO')");
  // The two-digit code "10" must appear in neither list: SitTrib("1") keeps just "0101" and
  // SitTrib("3") just "000", one row each.
  for (const auto& [c, d] : {std::pair{"0101", "CSOSN TRIBUTADA"}, {"000", "CST TRIBUTADA"}, {"10", "DOIS"}})
    db.exec("INSERT INTO SITTRIB (STRI_CODIGO, STRI_DESCRICAO) VALUES (:C, :D)", {{"C", c}, {"D", d}});
  // Family 120 would turn up if code "12" were matched as a prefix, making 2 rows instead of 1.
  // For the text "LA", LATAS (3) comes before LATICINIOS (12), so the answer is "3".
  for (const auto& [id, d] : {std::pair{12, "LATICINIOS"}, {120, "LIMPEZA"}, {3, "LATAS"}})
    db.exec("INSERT INTO PRODUTOFAMILIA (PROFA_EMPRESA, PROFA_ID, PROFA_DESCRICAO) VALUES ('01', :I, :D)",
            {{"I", id}, {"D", d}});
  // "LA OUTRA" sorts ahead of LATAS, so if company 02 were not filtered out the answer would
  // become 7 and the count 3.
  db.exec("INSERT INTO PRODUTOFAMILIA (PROFA_EMPRESA, PROFA_ID, PROFA_DESCRICAO) VALUES ('02', 7, 'LA OUTRA')");
  db.exec("INSERT INTO TIPOCLIENTE (TIP_CODIGO, TIP_DESCRICAO) VALUES ('A', 'Atacado')");
  db.exec("INSERT INTO TIPOCLIENTE (TIP_CODIGO, TIP_DESCRICAO) VALUES ('V', 'Varejo')");
  db.exec("INSERT INTO CLASFIS (CFIS_CODIGO, CFIS_NUMERO, CFIS_DESCRICAO) VALUES ('01', '22021000', 'AGUAS')");
  // By number this row comes first, so "1006" stops on it and 22021000 still follows: 2 rows. By
  // description "AR" starts at ARROZ, after AGUAS, which leaves 1.
  db.exec("INSERT INTO CLASFIS (CFIS_CODIGO, CFIS_NUMERO, CFIS_DESCRICAO) VALUES ('02', '10063021', 'ARROZ')");
  db.exec("INSERT INTO LOCAL (LOC_CODIGO, LOC_DESCRICAO) VALUES ('00001', 'DEPOSITO')");
  db.exec("INSERT INTO FORNECE (FOR_CODIGO, FOR_RAZAO, FOR_TIPO) VALUES ('000001', 'ALFA LTDA', 'P')");
  // "ALFA" fits both names; type 'S' keeps this one out, hence the single row expected.
  db.exec("INSERT INTO FORNECE (FOR_CODIGO, FOR_RAZAO, FOR_TIPO) VALUES ('000002', 'ALFAMA SA', 'S')");
  db.exec("INSERT INTO PATOLOGIA (PAT_CODIGO, PAT_DESCRICAO) VALUES ('0001', 'GRIPE')");
  db.exec("INSERT INTO PATOLOGIA (PAT_CODIGO, PAT_DESCRICAO) VALUES ('0002', 'AZIA')");

  enum Saida { Sair, Fechar };
  // resposta without a value means that the dialog closed with no answer, which is not the same as
  // an empty answer. linhas tells a search that narrows the grid from one that merely moves to the
  // nearest row.
  struct Caso {
    vd::LookupDescription descricao;
    const char* opcao;
    const char* edit;  // empty: nothing typed
    QString texto;
    Saida saida;
    std::optional<QString> resposta;
    int linhas;  // rows the grid holds at the end
  };
  const Caso casos[] = {
      {consultas::GrupoB(), "", "Descricao", "beb", Sair, "01", 1},
      {consultas::GrupoB(), "", "", "", Fechar, "02", 2},       // the first row in description order
      {consultas::SubGrupoB("01"), "", "", "", Sair, "01", 2},  // only the caller's group
      {consultas::DeptoFis(), "", "VDescricao", "IS", Sair, "02", 2},
      {consultas::DeptoFis(), "", "VDescricao", "IS", Fechar, std::nullopt, 2},  // the close box answers nothing
      {consultas::Loc(), "", "", "", Fechar, std::nullopt, 1},
      {consultas::SitTrib("1"), "", "", "", Sair, "0101", 1},                          // CSOSN codes only
      {consultas::SitTrib("3"), "", "", "", Sair, "000", 1},                           // CST codes only
      {consultas::FamiliaProduto("01"), "RCodigo", "Descricao", "12", Sair, "12", 1},  // a code has no wildcard
      {consultas::FamiliaProduto("01"), "", "Descricao", "LA", Sair, "3", 2},          // the company's, name prefix
      {consultas::TipoCliente(), "", "Edit1", "Var", Sair, "V", 1},                    // description as typed
      {consultas::TipoCliente(), "RCodigo", "Edit1", "1", Sair, "A", 2},               // a digit is refused
      {consultas::ClasFiscal(), "", "Descricao", "1006", Sair, "02", 2},  // by number at first; the rest follow
      {consultas::ClasFiscal(), "RDescricao", "Descricao", "AR", Sair, "02", 1},
      {consultas::FornecedorB(), "", "Descricao", "ALFA", Sair, "000001", 1},  // primary suppliers
      {consultas::PatologiaB(), "RCodigo", "Edit1", "0002", Sair, "0002", 1},
  };
  for (const Caso& c : casos) {
    const std::string nome = c.descricao.objectName.toStdString() + " " + c.texto.toStdString();
    int linhas = -1;
    auto& passo = dialogos().expect(c.descricao.caption, std::nullopt).act([&](QDialog& d) { escolhe(d, c.opcao); });
    // Tests the first character, so edit must be "" and not a null pointer when nothing is to be
    // typed.
    if (*c.edit) passo.type(c.edit, c.texto);
    // Counted after the typing and before the closing step, so it shows the grid as the search
    // left it.
    passo.act([&](QDialog& d) { linhas = consulta(d).cursor().rowCount(); });
    if (c.saida == Sair)
      passo.press("&Sair");
    else
      passo.closeBox();
    // These lookups are run directly, without a key or a field of the sale. The dialog object
    // outlives its closing, which is what allows the answer to be read afterwards.
    auto d = ExecutaConsulta(db.conexao(), c.descricao, v.venda.get());
    const auto r = d->answer();
    // Presence is compared first, so an answer that should not exist, or is lacking, is reported
    // without reading an empty optional. The text is then trimmed, so padding blanks of a code
    // column do not count as a difference.
    EXPECT_EQ(r.has_value(), c.resposta.has_value()) << nome;
    if (r && c.resposta) {
      EXPECT_EQ(r->toString().trimmed(), *c.resposta) << nome;
    }
    EXPECT_EQ(linhas, c.linhas) << nome;
  }
}

}  // namespace
}  // namespace riziza::teste
