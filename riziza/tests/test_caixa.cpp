// The cash register screen: opening with the carried balance, reopening, bleed and reinforcement with
// their double entries, receipts, the closing calculation and the recording of the closing, on embedded
// Firebird with every dialog scripted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/ui/guard.h"
#include "riziza/caixa_movimento.h"
#include "riziza/funcoesnfce.h"
#include "riziza/gravacao.h"
#include "riziza/senhariziza.h"
#include "riziza/tests/fixture.h"
#include "riziza/tests/telacaixa.h"
#include "riziza/tests/vendateste.h"
#include "riziza/vendariziza.h"
#include "shared/contexto.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

// The day the rows are written for by hand. It is taken from the fixture, so it matches the date
// the installation works on: 10/03/2026.
const QDate kHoje = Instalacao::hoje();
const QString kTitulo = QStringLiteral("Venda Balcão");

// Holds one installation with its sale form and the cash screen built over that form. The member
// order matters: destruction runs backwards, so the screen goes before the sale form it refers to,
// and both go before the database in inst. Tests change the form's recording object, rights and
// station settings directly, then drive the screen through grava and fecha.
struct Caixa {
  Instalacao inst;
  TFVendaRiziza venda;
  std::shared_ptr<GravacaoTeste> gravacao;
  std::unique_ptr<TFMovimentoCaixaRiziza> tela;
  std::vector<ImpressaoCaixa> impressos;

  // Puts the sale form in the state the cash screen reads: company, user and register in the
  // session, and register, salesperson and date in the panels. The register code is written in
  // both the session and panel 1, since both change when a closing moves on to the next register.
  // The screen shows code "101" as register 01.
  explicit Caixa(const QString& caixa = "101") {
    EXPECT_TRUE(venda.FormCreate());
    gravacao = std::make_shared<GravacaoTeste>(inst.db());
    venda.gravacao = gravacao;
    venda.sessao().Empresa = "01";
    venda.sessao().UsuarioLogado = "ANA";
    venda.sessao().Caixa = caixa;
    venda.setPanel(1, caixa);
    venda.setPanel(3, "0001");
    venda.setPanel(4, "JOÃO VENDEDOR");
    venda.setPanel(6, kHoje.toString("dd/MM/yyyy"));
    for (const char* d :
         {"4.19.02.008", "4.19.02.009", "4.19.02.010", "4.19.02.011", "4.19.02.012", "4.19.02.013", "4.19.02.017"})
      direito(d);
    // Three payment forms that take different paths. TRANSF asks for a double entry, so a bleed in
    // it writes a debit and a matching credit. CARTAO is informative, so its sales are listed at
    // closing without entering the cash credits. VALE leaves the informative column null, which is
    // a state of its own beside 'True' and 'False'.
    inst.db().exec(
        "INSERT INTO COBRA (COB_DESCRICAO, COB_TIPOCOB, COB_GERAPARTIDADOBRADA) VALUES ('TRANSF', 'AV', "
        "'True')");
    inst.db().exec(
        "INSERT INTO COBRA (COB_DESCRICAO, COB_TIPOCOB, COB_CAIXAINFORMATIVO) VALUES ('CARTAO', 'AV', "
        "'True')");
    inst.db().exec("INSERT INTO COBRA (COB_DESCRICAO, COB_TIPOCOB) VALUES ('VALE', 'AV')");
    // DINHEIRO needs an explicit 'False' here. In the closing calculation its 200,00 of sales
    // enters the credits, while the 15,00 of VALE, whose column is null, does not: 50 + 200 =
    // 250,00.
    inst.db().exec("UPDATE COBRA SET COB_CAIXAINFORMATIVO = 'False' WHERE COB_DESCRICAO = 'DINHEIRO'");
    // Comes last, so the screen is activated with the session, rights and payment forms already in
    // place.
    abreTela();
  }
  // A right is a row of LOG pairing the user with the right's code. The name must be the same
  // 'ANA' that the constructor puts in the session, or the row grants nothing to the operator of
  // the test.
  void direito(const QString& codigo) {
    inst.db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', :N)", {{"N", codigo}});
  }
  // Replaces the screen with a new one and activates it. Tests that insert rows behind the
  // screen's back call this again so that it starts from them. The print hook belongs to the
  // screen, so a test's own hook has to be set after this call; impressos belongs to the fixture
  // and keeps growing across screens.
  void abreTela() {
    tela = std::make_unique<TFMovimentoCaixaRiziza>(venda);
    tela->imprime = [this](const ImpressaoCaixa& i) { impressos.push_back(i); };
    tela->FormActivate();
  }
  // Chooses the operation and its fields as the operator does and presses "Gravar".
  bool grava(const QString& operacao, double valor = 0, const QString& cobranca = {}, const QString& nota = {}) {
    // The helper calls GravarClick directly instead of clicking the button, so the button's
    // enabled state plays no part here. An empty payment form leaves the combo as it stands, while
    // an empty note clears the description field.
    return GravaNaTela(*tela, operacao, valor, cobranca, nota);
  }
  // Closes on the closing tab with a counted amount.
  bool fecha(const QString& data, double contagem) { return FechaNaTela(*tela, data, contagem); }
  // "order|type|description|value|payment form|entry kind|account" of each row of the register day.
  QStringList livro(const QString& caixa = "101", QDate data = kHoje) {
    // Reads the rows back in order number, for company '01' only. Null columns come out as empty
    // parts, so a reinforcement inserted by linha ends in "|EN|" with nothing after it, and
    // amounts use the screen's own format, as in "120,00".
    QStringList r;
    for (const Row& l : inst.db().select(
             "SELECT * FROM CAIXALA WHERE CXLA_EMPRESA = '01' AND CXLA_CAIXA = :C AND CXLA_DATA = :D ORDER BY "
             "CXLA_ORDEM",
             {{"C", caixa}, {"D", data}}))
      r << QStringList{l["CXLA_ORDEM"].toString(),  asText(l["CXLA_TIPO"]),
                       asText(l["CXLA_DESCRICAO"]), formataValorCaixa(valorCaixa(l["CXLA_VALOR"])),
                       asText(l["CXLA_COBRANCA"]),  asText(l["CXLA_TIPOLACTO"]),
                       asText(l["CXLA_CONTA"])}
               .join('|');
    return r;
  }
  // Inserts a row straight into the table, past the screen's checks, audit and printout, to build
  // a day that already has history. The caller chooses the order number and must keep it free.
  // Empty lacto and fechado are stored as NULL rather than as empty text, and the account and
  // hours are not filled in.
  void linha(const QString& caixa, QDate data, int ordem, const QString& tipo, const QString& descricao, double valor,
             const QString& lacto = {}, const QString& cobranca = "DINHEIRO", const QString& fechado = {}) {
    inst.db().exec(
        "INSERT INTO CAIXALA (CXLA_EMPRESA, CXLA_CAIXA, CXLA_DATA, CXLA_ORDEM, CXLA_TIPO, CXLA_DESCRICAO, CXLA_VALOR, "
        "CXLA_TIPOLACTO, CXLA_COBRANCA, CXLA_FECHADO) VALUES ('01', :C, :D, :O, :T, :DS, :V, :L, :CB, :F)",
        {{"C", caixa},
         {"D", data},
         {"O", ordem},
         {"T", tipo},
         {"DS", descricao},
         {"V", valor},
         {"L", lacto.isEmpty() ? QVariant() : QVariant(lacto)},
         {"CB", cobranca},
         {"F", fechado.isEmpty() ? QVariant() : QVariant(fechado)}});
  }
  // One paid order of the register: its payment rows by payment form.
  void venda_(const QString& pedido, const QString& caixa, const QString& cobranca, double valor, QDate venc = {},
              const QString& status = "F") {
    // The register and the status are stored on the order, not on its payment row, so the two
    // inserts must share the same number for the closing to find out whose sale it is and whether
    // it counts.
    inst.db().exec(
        "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_CLIENTE, PEDV_CAIXA, PEDV_STATUS) VALUES ('01', :N, "
        "'000001', :C, :S)",
        {{"N", pedido}, {"C", caixa}, {"S", status}});
    // The due date decides the kind of sale. Without one the payment falls due today and is stored
    // as settled today ('S' with a settlement date); a later date, such as today plus 30 days for
    // the cheque, is stored as 'N' with no settlement date. The entry date is today in both cases,
    // so both belong to today's closing.
    const QDate v = venc.isValid() ? venc : kHoje;
    inst.db().exec(
        "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, PEDVV_VALOR, "
        "PEDVV_BAIXADOSN, PEDVV_DATALANCTO, PEDVV_DATABAIXA, PEDVV_COBRANCA) VALUES ('01', :N, '000001', :V, :N, :VL, "
        ":B, :D, :DB, :CB)",
        {{"N", pedido},
         {"V", v},
         {"VL", valor},
         {"B", v == kHoje ? "S" : "N"},
         {"D", kHoje},
         {"DB", v == kHoje ? QVariant(kHoje) : QVariant()},
         {"CB", cobranca}});
  }
};

// Yesterday's register is closed with a balance, so today's opening is allowed and proposes that
// balance. The first opening row must carry 'True': left open, it would bring up the question
// tested in OpeningIsRefusedWhileTheDayIsNotInOrder.
TEST(Caixa, OpeningProposesTheCarriedBalanceAndWritesTheOpeningRow) {
  Caixa t;
  const QDate ontem = kHoje.addDays(-1);
  t.linha("101", ontem, 1, "C", "ABERTURA DE CAIXA", 100, "AB", "DINHEIRO", "True");
  t.linha("101", ontem, 2, "C", "REFORÇO ", 50, "EN");
  t.linha("101", ontem, 3, "D", "SANGRIA ", 30, "SA");
  t.linha("101", ontem, 4, "I", "VENDAS EM CARTAO (2)", 80);
  t.abreTela();
  EXPECT_EQ(t.tela->Label5->text(), "01");
  EXPECT_EQ(t.tela->Label7->text(), "001");
  // Credits add, debits subtract and informative rows are ignored: 100 + 50 - 30 = 120, with the
  // 80 of the card row left out.
  EXPECT_EQ(t.tela->CalculaSaldoAnterior(), vd::Currency::fromUnits(120));
  t.tela->cmbOperacoes->setCurrentIndex(0);
  // The balance is proposed when the amount field is entered, so the handler has to run before the
  // value is read. The first entry of the operation list is the opening.
  t.tela->edtValorEnter();
  EXPECT_EQ(t.tela->edtValor->value(), 120.0);

  mensagem(*t.inst.dialogos, "A impressão das operações de caixa ainda não está disponível nesta versão.");
  t.tela->imprime = nullptr;
  t.abreTela();
  // Set after abreTela, which installs the fixture's own hook. This one first goes through the
  // sale form's AbreTela, which shows the notice scripted above, and then still stores the
  // printout so that its contents can be checked.
  t.tela->imprime = [&t](const ImpressaoCaixa& i) {
    t.venda.AbreTela("ImpressaoCaixa");  // the one entry point of the printouts, not built yet
    t.impressos.push_back(i);
  };
  ASSERT_TRUE(t.grava("Abertura de Caixa", 120));
  t.inst.dialogos->verifyDone();
  EXPECT_EQ(t.livro(), QStringList{"1|C|ABERTURA DE CAIXA|120,00|DINHEIRO|AB|1.01.01.001"});
  const auto r = *t.inst.db().selectFirst("CXLA_FECHADO, CXLA_HORAABRE, CXLA_FUNCIONARIO, CXLA_PROCESSA",
                                          "FROM CAIXALA WHERE CXLA_DATA = :D", {{"D", kHoje}});
  EXPECT_EQ(asText(r["CXLA_FECHADO"]), "False");
  // The exact hour can be compared because the installation runs on a fixed clock.
  EXPECT_EQ(r["CXLA_HORAABRE"].toTime(), QTime(10, 0));
  EXPECT_EQ(asText(r["CXLA_FUNCIONARIO"]), "0001");
  EXPECT_EQ(asText(r["CXLA_PROCESSA"]), "True");
  EXPECT_EQ(t.gravacao->logs,
            QStringList{"||ABERTURA DE CAIXA - Caixa: 101 - Valor(R$): 120,00 - Cob.: DINHEIRO - Funcionário: "
                        "0001-JOÃO VENDEDOR|Venda Balcão"});
  ASSERT_EQ(t.impressos.size(), 1u);
  EXPECT_EQ(t.impressos[0].operacao, "ABERTURA");
  EXPECT_EQ(t.impressos[0].valor, vd::Currency::fromUnits(120));
  // Label7 shows the next order number: "001" on a day without rows, "002" once the opening has
  // taken number 1. The grid is refreshed by the recording too, and the button is disabled again
  // until another operation is chosen.
  EXPECT_EQ(t.tela->Label7->text(), "002");
  EXPECT_EQ(t.tela->DBGrid1->rowCount(), 1);
  EXPECT_EQ(t.tela->DBGrid1->item(0, 5)->text(), "Aberto");
  EXPECT_FALSE(t.tela->Gravar->isEnabled());
}

// "Gravar" starts disabled and is enabled by leaving the operation, as the operator does with Tab.
TEST(Caixa, LeavingTheOperationEnablesGravarForTheOpening) {
  // The screen must be shown, active and focused for Tab to cause a real focus change; that
  // change, not the choice of operation, is what is tested.
  Caixa c;
  c.tela->show();
  QApplication::setActiveWindow(c.tela.get());
  c.tela->cmbOperacoes->setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(c.tela->Gravar->isEnabled());
  QTest::keyClick(c.tela->cmbOperacoes, Qt::Key_Tab);
  EXPECT_TRUE(c.tela->Gravar->isEnabled());
  c.tela->edtValor->setValue(80);
  // A click on a disabled button does nothing, so the row counted below also proves that the
  // button was enabled. The other tests call the handler and would not notice.
  c.tela->Gravar->click();
  EXPECT_EQ(c.livro().size(), 1);
  EXPECT_FALSE(c.tela->Gravar->isEnabled());
}

// Two states block an opening: another register left open on an earlier day, which leads to a
// question, and the same register already closed today, which leads to an error. Either way the
// recording stops and the table keeps the single row inserted by the test.
TEST(Caixa, OpeningIsRefusedWhileTheDayIsNotInOrder) {
  struct Caso {
    const char* nome;
    const char* caixaAberto;
    int diasAtras;
    bool fechado;
    bool sim;
    const char* painelDepois;
  };
  const Caso casos[] = {
      {"register 101 still open since yesterday, answered Yes", "101", 1, false, true, "101"},
      {"register 101 still open since yesterday, answered No", "101", 1, false, false, "102"},
      {"register 102 itself already opened and closed today", "102", 0, true, false, "102"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Caixa t("102");
    t.linha(c.caixaAberto, kHoje.addDays(-c.diasAtras), 1, "C", "ABERTURA DE CAIXA", 10, "AB", "DINHEIRO",
            c.fechado ? "True" : "False");
    t.abreTela();
    if (!c.fechado) {
      pergunta(*t.inst.dialogos, kTitulo,
               "Não é possível fazer uma nova Abertura de Caixa pois o caixa nº 01 do dia " +
                   kHoje.addDays(-1).toString("dd/MM/yyyy") +
                   " ainda esta aberto.\rDeseja fazer um fechamento de caixa?",
               c.sim);
    } else {
      caixa(*t.inst.dialogos, DialogKind::Error, kTitulo,
            "A Abertura do caixa nº 02 já foi efetuada hoje.\rPara voltar a usar este caixa faça uma Reabertura de "
            "Caixa.");
    }
    EXPECT_FALSE(t.grava("Abertura de Caixa", 10));
    t.inst.dialogos->verifyDone();
    EXPECT_EQ(t.venda.panel(1), c.painelDepois);
    // Answering Yes turns the screen to the closing tab for the register left open, 101, and keeps
    // 102 in CaixaAnterior. Answering No leaves the panel on 102 and CaixaAnterior empty.
    EXPECT_EQ(t.tela->PageControl1->currentWidget() == t.tela->FechaCaixa, c.sim);
    EXPECT_EQ(t.tela->CaixaAnterior, c.sim ? "102" : "");
    EXPECT_TRUE(t.impressos.empty());
    EXPECT_EQ(t.inst.db().select("SELECT * FROM CAIXALA").size(), 1u);  // nothing written
  }
}

// TRANSF is the payment form with a double entry, so the bleed of 50 takes order numbers 2 and 3,
// a debit and a credit, both without an account. The reinforcement in DINHEIRO writes one row,
// number 4, with the account, and its note is stored in capitals.
TEST(Caixa, BleedAndReinforcementRowsWithTheirDoubleEntries) {
  Caixa t;
  ASSERT_TRUE(t.grava("Abertura de Caixa", 100));
  ASSERT_TRUE(t.grava("Sangria", 50, "TRANSF"));
  ASSERT_TRUE(t.grava("Reforço", 20, "DINHEIRO", "troco"));
  EXPECT_EQ(t.livro(),
            (QStringList{"1|C|ABERTURA DE CAIXA|100,00|DINHEIRO|AB|1.01.01.001", "2|D|SANGRIA|50,00|TRANSF|SA|",
                         "3|C|SANGRIA|50,00|TRANSF|SA|", "4|C|REFORÇO - TROCO|20,00|DINHEIRO|EN|1.01.01.001"}));
  // One audit line goes with each row written, so the double entry appears twice. The opening's
  // line is skipped by mid(1).
  EXPECT_EQ(t.gravacao->logs.mid(1),
            (QStringList{"||SANGRIA  - Caixa: 101 - Valor(R$): 50,00 - Cob.: TRANSF - Funcionário: 0001-JOÃO "
                         "VENDEDOR|Venda Balcão",
                         "||SANGRIA  - Caixa: 101 - Valor(R$): 50,00 - Cob.: TRANSF - Funcionário: 0001-JOÃO "
                         "VENDEDOR|Venda Balcão",
                         "||REFORÇO - TROCO - Caixa: 101 - Valor(R$): 20,00 - Cob.: DINHEIRO - Funcionário: "
                         "0001-JOÃO VENDEDOR|Venda Balcão"}));
  // The text without a note keeps its trailing blank (the data layer trims it when read).
  EXPECT_EQ(t.inst.db().select("SELECT CXLA_ORDEM FROM CAIXALA WHERE CHAR_LENGTH(CXLA_DESCRICAO) = 8").size(), 2u);
  EXPECT_EQ(t.tela->Label7->text(), "005");
  // The double entry leaves the register's balance as it was.
  EXPECT_EQ(t.tela->CalculaSaldoAnterior(), vd::Currency::fromUnits(120));
  // Printouts follow operations and not rows: opening, bleed and reinforcement give three,
  // although four rows were written.
  EXPECT_EQ(t.impressos.size(), 3u);
}

// A double entry whose second row the database refuses is reported and leaves neither row.
TEST(Caixa, AFailedDoubleEntryIsReportedAndWritesNothing) {
  // The recording object has to be the real one here. GravacaoTeste keeps its lines in memory,
  // while this one writes them to LOGOPERACAO, where a rollback can be seen.
  Caixa t;
  t.venda.gravacao = std::make_shared<GravacaoRiziza>();  // audit rows in the database, with the operation
  ASSERT_TRUE(t.grava("Abertura de Caixa", 100));
  const auto auditoria = [&] { return t.inst.db().select("SELECT LOG_OBSERVACAO FROM LOGOPERACAO").size(); };
  ASSERT_EQ(auditoria(), 1u);
  // The constraint refuses a credit of kind 'SA' but accepts the debit, so the first half of the
  // bleed goes in and the second fails. Without a shared transaction the debit would remain, and
  // livro would return two rows instead of one.
  t.inst.db().exec(
      "ALTER TABLE CAIXALA ADD CONSTRAINT CK_TESTE_PAR CHECK (NOT (CXLA_TIPO = 'C' AND "
      "CXLA_TIPOLACTO = 'SA'))");
  QString erro;
  mensagem(*t.inst.dialogos, [&](const QString& texto) { erro = texto; });
  EXPECT_FALSE(t.grava("Sangria", 50, "TRANSF"));
  t.inst.dialogos->verifyDone();
  EXPECT_TRUE(erro.contains("CK_TESTE_PAR")) << erro.toStdString();
  EXPECT_EQ(t.livro().size(), 1);
  // The audit count is still the opening's single row, so the audit of the debit was undone
  // together with the debit itself.
  EXPECT_EQ(auditoria(), 1u);
}

// Each case breaks one condition and gets its own installation. The receipt cases show that the
// printer model is checked per operation: NFC-e lets a receipt go on as far as the payment form
// check, but stops a phone recharge. No case may add a row, whether the register had one row
// before or none.
TEST(Caixa, OperationsRefusedBeforeAnythingIsWritten) {
  struct Caso {
    const char* operacao;
    double valor;
    const char* cobranca;
    bool abreAntes;
    const char* modelo;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"Sangria", 10, "", true, "", "Cobrança Não Informada!"},
      {"Sangria", 10, "TRANSF", false, "",
       "Não é possível fazer uma Sangria pois não há caixa aberto com a data de hoje"},
      {"Reforço", 10, "DINHEIRO", false, "",
       "Não é possível fazer um Reforço pois não há caixa aberto com a data de hoje"},
      {"Recebimentos", 10, "DINHEIRO", true, "EPSON",
       "Funcionalidade disponível apenas para ECF configurada via ORBE.\rEntre em contato com seu revendedor para "
       "efetuar a configuração necessária."},
      {"Recebimentos", 0, "DINHEIRO", true, "ORBE",
       "Não é possível efetuar Recebimentos com valor menor ou igual a 0 (zero)!"},
      {"Recebimentos", 5, "", true, "NFC-e", "Não é possível efetuar Recebimentos sem selecionar a cobrança!"},
      {"Recarga de Celular", 0, "DINHEIRO", true, "NFC-e",
       "Funcionalidade disponível apenas para ECF configurada via ORBE.\rEntre em contato com seu revendedor para "
       "efetuar a configuração necessária."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.operacao) + " " + c.mensagem);
    Caixa t;
    // The opening is made before the printer model is set, so the model affects nothing but the
    // operation under test.
    if (c.abreAntes) ASSERT_TRUE(t.grava("Abertura de Caixa", 100));
    t.venda.estacao().ModeloImpressora = c.modelo;
    t.venda.estacao().ImpressoraConectada = true;
    const size_t antes = t.livro().size();
    // Uses aviso rather than mensagem, so the refusal must come as the suite's own notice; a plain
    // message box with the same text would fail.
    aviso(*t.inst.dialogos, c.mensagem);
    EXPECT_FALSE(t.grava(c.operacao, c.valor, c.cobranca));
    t.inst.dialogos->verifyDone();
    EXPECT_EQ(size_t(t.livro().size()), antes);
  }
}

// A receipt needs both a suitable printer model and the printer marked as connected. The row's
// description joins the operation and the payment form, its kind is 'RC', and it takes order
// number 2, right after the opening.
TEST(Caixa, ReceiptOnTheReceiptPrinterWritesItsRow) {
  Caixa t;
  ASSERT_TRUE(t.grava("Abertura de Caixa", 100));
  t.venda.estacao().ModeloImpressora = "NFC-e";
  t.venda.estacao().ImpressoraConectada = true;
  ASSERT_TRUE(t.grava("Recebimentos", 35.5, "DINHEIRO"));
  EXPECT_EQ(t.livro().last(), "2|C|RECEBIMENTOS - DINHEIRO|35,50|DINHEIRO|RC|1.01.01.001");
  EXPECT_EQ(t.impressos.back().operacao, "RECEBIMENTO");
}

TEST(Caixa, ARightRefusedThroughTheSupervisorWritesNothing) {
  Caixa t;
  ASSERT_TRUE(t.grava("Abertura de Caixa", 100));
  // The right is removed after the opening, so the bleed is the first operation to miss it.
  t.inst.db().exec("DELETE FROM LOG WHERE LOG_USUARIO = 'ANA' AND LOG_NIVEL = '4.19.02.009'");
  QStringList pedidos;
  // Takes the place of the password screen: it notes which right was asked for and returns without
  // releasing it, which is how a supervisor's refusal looks to the caller. The error box follows
  // that refusal.
  t.venda.mostraSenha = [&](TFSenhaRiziza& d) { pedidos << d.CodigoPermissao; };  // not released
  caixa(*t.inst.dialogos, DialogKind::Error, kTitulo, "Usuário sem permissão para efetuar Sangria de Caixa");
  EXPECT_FALSE(t.grava("Sangria", 10, "DINHEIRO"));
  t.inst.dialogos->verifyDone();
  EXPECT_EQ(pedidos, QStringList{"4.19.02.009"});
  EXPECT_EQ(t.livro().size(), 1);
}

// The closed register is 101 in both parts. From register 102 the reopening is refused; from 101
// it is confirmed by a question and clears the closing hour. The inner block ends the first
// installation before the second is made.
TEST(Caixa, ReopeningOnlyFromTheRegisterItself) {
  {
    Caixa t("102");
    t.linha("101", kHoje, 1, "C", "ABERTURA DE CAIXA", 10, "AB", "DINHEIRO", "True");
    t.abreTela();
    caixa(*t.inst.dialogos, DialogKind::Error, kTitulo,
          "Para reabrir o caixa nº 01 você deve fazer a entrada no sistema com o caixa correspondente!");
    EXPECT_FALSE(t.grava("Reabrir Caixa"));
    t.inst.dialogos->verifyDone();
    EXPECT_FALSE(t.tela->Gravar->isEnabled());
  }
  Caixa t;
  t.linha("101", kHoje, 1, "C", "ABERTURA DE CAIXA", 10, "AB", "DINHEIRO", "True");
  // Gives the row a closing hour, so that its removal can be seen, and an employee other than the
  // panel's 0001. The audit line checked below carries 0007, so the code comes from the row. The
  // update needs no condition because the table holds one row.
  t.inst.db().exec("UPDATE CAIXALA SET CXLA_HORAFECHA = '18:00:00', CXLA_FUNCIONARIO = '0007'");
  t.abreTela();
  pergunta(*t.inst.dialogos, kTitulo, "Tem certeza que deseja reabrir o caixa nº 01?", true);
  ASSERT_TRUE(t.grava("Reabrir Caixa"));
  t.inst.dialogos->verifyDone();
  const auto r = *t.inst.db().selectFirst("CXLA_FECHADO, CXLA_HORAFECHA", "FROM CAIXALA");
  EXPECT_EQ(asText(r["CXLA_FECHADO"]), "False");
  EXPECT_TRUE(r["CXLA_HORAFECHA"].isNull());
  EXPECT_EQ(t.gravacao->logs,
            QStringList{"||REABERTURA DE CAIXA - Caixa: 101 - Valor(R$): 10,00 - Cob.: DINHEIRO - Funcionário: "
                        "0007-JOÃO VENDEDOR|Venda Balcão"});
}

// The day of the closing tab: opening 100, reinforcement 50, bleed 30 and the day's sales.
struct DiaFechamento : Caixa {
  // The base constructor has already opened a screen, so it is opened again once the rows exist.
  // The two sales of 999 must stay out of every total; if either slipped in, the figures would be
  // far off. Expected gross sales are 120 + 80 + 60 + 45 + 15 = 320.
  DiaFechamento() {
    linha("101", kHoje, 1, "C", "ABERTURA DE CAIXA", 100, "AB", "DINHEIRO", "False");
    linha("101", kHoje, 2, "C", "REFORÇO ", 50, "EN");
    linha("101", kHoje, 3, "D", "SANGRIA - COFRE", 30, "SA");
    venda_("000001", "101", "DINHEIRO", 120);
    venda_("000002", "101", "DINHEIRO", 80);
    venda_("000003", "101", "CHEQUE", 60, kHoje.addDays(30));  // on account: listed, never credited
    venda_("000004", "101", "CARTAO", 45);                     // informative for the cash
    venda_("000005", "101", "VALE", 15);                       // informative column empty
    venda_("000006", "101", "DINHEIRO", 999, {}, "C");         // cancelled order
    venda_("000007", "102", "DINHEIRO", 999);                  // another register
    abreTela();
  }
};

// Credits are the reinforcement plus the cash sales, 50 + 200 = 250, and the balance is 100 + 250
// - 30 = 320. With the parameter at "Sim" the sales are left out: credits 50, balance 120, and no
// sales rows in the grid.
TEST(Caixa, ClosingCalculation) {
  struct Caso {
    const char* parametro258;  // nullptr: the parameter's row is missing
    double contagem;
    const char* creditos;
    const char* saldo;
    const char* contagemPainel;
    const char* divergencia;
    bool vermelho;
    int linhasVendas;
  };
  // A count of 300 is short by 20 and shown in red; 330 is over by 10 and stays black, the amount
  // being shown without a sign in both. A count of 0 means none was typed: the balance itself is
  // taken as the count and the divergence is 0,00.
  const Caso casos[] = {
      {"Não", 300, "250,00", "320,00", "300,00", "20,00", true, 4},
      {"Não", 330, "250,00", "320,00", "330,00", "10,00", false, 4},
      {"Não", 0, "250,00", "320,00", "320,00", "0,00", false, 4},
      {nullptr, 300, "250,00", "320,00", "300,00", "20,00", true, 4},  // sales counted when the row is missing
      {"Sim", 120, "50,00", "120,00", "120,00", "0,00", false, 0},     // each sale posts its own row
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.parametro258 ? c.parametro258 : "missing");
    DiaFechamento t;
    // The row is deleted first so that nullptr really tests a missing parameter, whatever the
    // installation came with.
    t.inst.db().exec("DELETE FROM PARAMG WHERE PARG_CODIGO = '4.18.258'");
    if (c.parametro258) t.inst.parametro("4.18.258", c.parametro258);
    t.tela->PageControl1->setCurrentWidget(t.tela->FechaCaixa);
    EXPECT_EQ(t.tela->edtDataLancto->maskedText(), kHoje.toString("dd/MM/yyyy"));
    t.tela->edtContagem->setValue(c.contagem);
    ASSERT_TRUE(vd::runGuarded([&] { t.tela->btnCalculaClick(); }));
    EXPECT_EQ(t.tela->pnlSaldoInicial->text(), "100,00");
    EXPECT_EQ(t.tela->pnlCreditos->text(), c.creditos);
    EXPECT_EQ(t.tela->pnlDebitos->text(), "30,00");
    EXPECT_EQ(t.tela->pnlSaldo->text(), c.saldo);
    EXPECT_EQ(t.tela->pnlContagem->text(), c.contagemPainel);
    EXPECT_EQ(t.tela->pnlDivergencia->text(), c.divergencia);
    EXPECT_EQ(t.tela->pnlDivergencia->palette().color(QPalette::WindowText),
              c.vermelho ? QColor(Qt::red) : QColor(Qt::black));
    // Gross sales include the card, the cheque on account and VALE, which the credits leave out:
    // 45 + 60 + 200 + 15 = 320. That this equals the balance of 320,00 is a coincidence of these
    // figures.
    EXPECT_EQ(t.tela->pnlvendabruta->text(), c.linhasVendas ? "320,00" : "0,00");
    EXPECT_TRUE(t.tela->Gravar->isEnabled());
    QStringList grade;
    for (int i = 0; i < t.tela->DBGrid7->rowCount(); ++i)
      grade << t.tela->DBGrid7->item(i, 0)->text() + "|" + t.tela->DBGrid7->item(i, 1)->text() + "|" +
                   t.tela->DBGrid7->item(i, 2)->text();
    QStringList esperada{"ABERTURA DE CAIXA|100,00|", "REFORÇO EM DINHEIRO|50,00|",
                         "SANGRIA - COFRE EM DINHEIRO|30,00|"};
    // The sales are grouped by payment form in alphabetical order, with the number of payments in
    // brackets: the two cash orders become one line of 200,00. The cheque due in 30 days is the
    // one marked as on account.
    if (c.linhasVendas)
      esperada << "VENDAS EM CARTAO (1)|45,00|À Vista"
               << "VENDAS EM CHEQUE (1)|60,00|À Prazo"
               << "VENDAS EM DINHEIRO (2)|200,00|À Vista"
               << "VENDAS EM VALE (1)|15,00|À Vista";
    EXPECT_EQ(grade, esperada);
  }
}

// Two refusals of the calculation: a valid day without any rows, which is the date the tab
// proposes, and a date that does not exist. Neither enables "Gravar", so a closing cannot be
// recorded without a completed calculation.
TEST(Caixa, ClosingWithoutRowsAndWithAnInvalidDate) {
  Caixa t;
  t.tela->PageControl1->setCurrentWidget(t.tela->FechaCaixa);
  caixa(*t.inst.dialogos, DialogKind::Information, kTitulo, "Não houve lançamentos no caixa 101 nesta data!");
  EXPECT_FALSE(vd::runGuarded([&] { t.tela->btnCalculaClick(); }));
  t.tela->edtDataLancto->setMaskedText("31/02/2026");
  caixa(*t.inst.dialogos, DialogKind::Error, kTitulo, "A data informada é inválida!");
  EXPECT_FALSE(vd::runGuarded([&] { t.tela->btnCalculaClick(); }));
  t.inst.dialogos->verifyDone();
  EXPECT_FALSE(t.tela->Gravar->isEnabled());
}

// The closing is recorded before its printout: a printer that fails then is reported, and the register
// still moves on to the next number.
TEST(Caixa, AFailedClosingPrintoutIsReportedAndTheClosingStands) {
  DiaFechamento t;
  t.inst.parametro("4.18.258", "Não");
  // The hook is replaced after the constructor has opened the screen. The dialogs are scripted in
  // the order they appear: the printer's error first, then the message that the closing succeeded.
  t.tela->imprime = [](const ImpressaoCaixa&) { throw std::runtime_error("Impressora desligada"); };
  caixa(*t.inst.dialogos, DialogKind::Error, kTitulo, "Impressora desligada");
  caixa(*t.inst.dialogos, DialogKind::Information, kTitulo,
        "O processo de fechamento do caixa foi realizado com sucesso!");
  ASSERT_TRUE(t.fecha(kHoje.toString("dd/MM/yyyy"), 300));
  t.inst.dialogos->verifyDone();
  const auto r = *t.inst.db().selectFirst("CXLA_FECHADO", "FROM CAIXALA WHERE CXLA_ORDEM = 1");
  EXPECT_EQ(asText(r["CXLA_FECHADO"]), "True");
  EXPECT_EQ(t.venda.panel(1), "102");
}

TEST(Caixa, ClosingRecordsTheSalesOnceAndMovesToTheNextRegister) {
  DiaFechamento t;
  t.inst.parametro("4.18.258", "Não");
  caixa(*t.inst.dialogos, DialogKind::Information, kTitulo,
        "O processo de fechamento do caixa foi realizado com sucesso!");
  ASSERT_TRUE(t.fecha(kHoje.toString("dd/MM/yyyy"), 300));
  t.inst.dialogos->verifyDone();
  const QStringList primeiro = t.livro();
  // The sales rows follow the three rows of the day, as numbers 4 to 7. Card and cheque are
  // written as 'I' without an account; cash and VALE are written as 'C' with one.
  EXPECT_EQ(primeiro.mid(3),
            (QStringList{"4|I|VENDAS EM CARTAO (1)|45,00|CARTAO||", "5|I|VENDAS EM CHEQUE (1)|60,00|CHEQUE||",
                         "6|C|VENDAS EM DINHEIRO (2)|200,00|DINHEIRO||1.01.01.001",
                         "7|C|VENDAS EM VALE (1)|15,00|VALE||1.01.01.001"}));
  const auto r = *t.inst.db().selectFirst("CXLA_FECHADO, CXLA_HORAFECHA", "FROM CAIXALA WHERE CXLA_ORDEM = 1");
  EXPECT_EQ(asText(r["CXLA_FECHADO"]), "True");
  EXPECT_EQ(r["CXLA_HORAFECHA"].toTime(), QTime(10, 0));
  // The audit line has the counted amount and the divergence: the balance of 320 less the 300
  // counted is 20,00.
  EXPECT_EQ(t.gravacao->logs.last().toStdString(),
            "||FECHAMENTO DE CAIXA - Caixa: 101 - Data Caixa: 10/03/2026 - Vlr. Contagem: 300,00 - Divergência: "
            "20,00 - Funcionário: 0001-JOÃO VENDEDOR|Venda Balcão");
  EXPECT_EQ(t.venda.panel(1), "102");
  EXPECT_EQ(t.venda.sessao().Caixa, "102");
  EXPECT_EQ(t.impressos.back().operacao, "FECHAMENTO");

  // Reopened and closed again: the sales rows are replaced, after the last row kept.
  t.venda.setPanel(1, "101");
  // The first closing moved the panel on to 102, so it was set back to 101 above. Number 8 is the
  // first free one after the seven rows, and the opening is marked as open again by hand to stand
  // for a reopening.
  t.linha("101", kHoje, 8, "C", "REFORÇO ", 5, "EN");
  t.inst.db().exec("UPDATE CAIXALA SET CXLA_FECHADO = 'False' WHERE CXLA_ORDEM = 1");
  // With this parameter at "Não" the descriptions lose the count in brackets: "VENDAS EM DINHEIRO"
  // instead of "VENDAS EM DINHEIRO (2)". The second closing must therefore also replace rows whose
  // text differs from what it writes.
  t.inst.parametro("4.18.429", "Não");
  t.abreTela();
  caixa(*t.inst.dialogos, DialogKind::Information, kTitulo,
        "O processo de fechamento do caixa foi realizado com sucesso!");
  ASSERT_TRUE(t.fecha(kHoje.toString("dd/MM/yyyy"), 0));
  t.inst.dialogos->verifyDone();
  const QStringList segundo = t.livro();
  // Three original rows, the new reinforcement and four sales rows make 8. The old numbers 4 to 7
  // are gone and the new sales rows take 9 to 12, so the cash row, third of the four, is number 11
  // at index 6.
  EXPECT_EQ(segundo.size(), 8);
  EXPECT_EQ(segundo[3], "8|C|REFORÇO|5,00|DINHEIRO|EN|");
  EXPECT_EQ(segundo[6], "11|C|VENDAS EM DINHEIRO|200,00|DINHEIRO||1.01.01.001");
}

// Unlike a closing of today, which moves from 101 to 102, closing yesterday leaves the panel on
// 101, since today has no rows yet for that register. The date panel stays on today.
TEST(Caixa, ClosingAPastDayLeavesTheFirstRegisterOfToday) {
  Caixa t;
  const QDate ontem = kHoje.addDays(-1);
  t.linha("101", ontem, 1, "C", "ABERTURA DE CAIXA", 10, "AB", "DINHEIRO", "False");
  t.abreTela();
  caixa(*t.inst.dialogos, DialogKind::Information, kTitulo,
        "O processo de fechamento do caixa foi realizado com sucesso!");
  ASSERT_TRUE(t.fecha(ontem.toString("dd/MM/yyyy"), 10));
  t.inst.dialogos->verifyDone();
  EXPECT_EQ(t.venda.panel(1), "101");
  EXPECT_EQ(t.venda.panel(6), kHoje.toString("dd/MM/yyyy"));
  EXPECT_EQ(asText(t.inst.db().selectFirst("CXLA_FECHADO", "FROM CAIXALA")->value("CXLA_FECHADO")), "True");
}

// The closing is one transaction: a sales row the database refuses leaves the earlier closing's rows
// and the open register as they were.
TEST(Caixa, AFailedClosingChangesNothing) {
  DiaFechamento t;
  t.inst.parametro("4.18.258", "Não");
  // Stands for a row left by an earlier closing, which the new one would replace. VALE is the last
  // of the four payment forms written, so the refusal comes when the replacement is well under
  // way; the row must still be there with its 7,00 afterwards.
  t.linha("101", kHoje, 4, "C", "VENDAS EM DINHEIRO (1)", 7);
  t.inst.db().exec("ALTER TABLE CAIXALA ADD CONSTRAINT CK_TESTE_VALE CHECK (CXLA_COBRANCA <> 'VALE')");
  mensagem(*t.inst.dialogos, [](const QString& texto) { EXPECT_TRUE(texto.contains("CK_TESTE_VALE")); });
  EXPECT_FALSE(t.fecha(kHoje.toString("dd/MM/yyyy"), 300));
  t.inst.dialogos->verifyDone();
  EXPECT_EQ(t.livro().size(), 4);
  EXPECT_EQ(t.livro().last(), "4|C|VENDAS EM DINHEIRO (1)|7,00|DINHEIRO||");
  EXPECT_EQ(asText(t.inst.db().selectFirst("CXLA_FECHADO", "FROM CAIXALA WHERE CXLA_ORDEM = 1")->value("CXLA_FECHADO")),
            "False");
  EXPECT_EQ(t.venda.panel(1), "101");
}

// Leaving the customer field without an open register: the sale's question opens the cash screen, where
// the operator opens the register, and the sale goes on to the product field.
TEST(Caixa, TheSalesQuestionOpensTheRegister) {
  Venda t;
  TFVendaRiziza& v = *t.venda;
  t.inst.parametro("4.18.103", "Sim");
  for (const char* d : {"4.19.02.008", "4.19.02.013"})
    t.inst.db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', :N)", {{"N", d}});
  v.setPanel(1, "101");
  pergunta(*t.inst.dialogos, "VENDRINO - Venda Balcão", "Não existe nenhum caixa aberto!\rDeseja abrir um caixa agora?",
           true);
  // Runs inside the modal cash screen while VPedv_ClienteExit is still waiting for it. The step
  // must close the screen itself, or the sale never gets control back. The cast to a reference
  // throws if another dialog turns up under this title.
  t.inst.dialogos->expect(TFMovimentoCaixaRiziza::titulo(), std::nullopt).act([](QDialog& d) {
    auto& tela = dynamic_cast<TFMovimentoCaixaRiziza&>(d);
    tela.FormActivate();
    tela.cmbOperacoes->setCurrentText("Abertura de Caixa");
    tela.edtValor->setValue(50);
    vd::runGuarded([&] { tela.GravarClick(); });
    tela.close();
  });
  // No printer model of the cash printouts here: the opening is recorded without a printout.
  v.VPedv_Cliente->setText("000001");
  EXPECT_TRUE(vd::runGuarded([&] { v.VPedv_ClienteExit(); }));
  t.inst.dialogos->verifyDone();
  const auto r = t.inst.db().selectFirst("CXLA_CAIXA, CXLA_VALOR, CXLA_FECHADO", "FROM CAIXALA WHERE CXLA_ORDEM = 1");
  ASSERT_TRUE(r);
  EXPECT_EQ(asText((*r)["CXLA_CAIXA"]), "101");
  EXPECT_EQ(asText((*r)["CXLA_FECHADO"]), "False");
  EXPECT_EQ(valorCaixa((*r)["CXLA_VALOR"]), vd::Currency::fromUnits(50));
}

// Leaving the cash screen without opening the register is no register: the sale stops at the customer field.
TEST(Caixa, LeavingTheCashScreenWithoutOpeningStopsTheSale) {
  Venda t;
  TFVendaRiziza& v = *t.venda;
  t.inst.parametro("4.18.103", "Sim");
  t.inst.db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', '4.19.02.013')");
  v.setPanel(1, "101");
  pergunta(*t.inst.dialogos, "VENDRINO - Venda Balcão", "Não existe nenhum caixa aberto!\rDeseja abrir um caixa agora?",
           true);
  // The screen is closed untouched, and the sale then looks for an open register again. Finding
  // none, it shows the message scripted next and stops, so the customer stays unconfirmed and no
  // row is written.
  t.inst.dialogos->expect(TFMovimentoCaixaRiziza::titulo(), std::nullopt).act([](QDialog& d) { d.close(); });
  mensagem(*t.inst.dialogos, "Não é possível fazer vendas sem um caixa aberto!");
  v.VPedv_Cliente->setText("000001");
  v.sale.ClienteConfirmado = false;
  EXPECT_FALSE(vd::runGuarded([&] { v.VPedv_ClienteExit(); }));
  t.inst.dialogos->verifyDone();
  EXPECT_FALSE(v.sale.ClienteConfirmado);
  EXPECT_FALSE(t.inst.db().selectFirst("CXLA_CAIXA", "FROM CAIXALA"));
}

}  // namespace

// On an NFC-e workstation the register is not opened or closed over the day's NFC-e still being typed: the
// order list is opened to transmit them, and those left need right 4.19.02.027 (opening) or 4.19.02.026
// (closing); a refusal writes nothing and closes the screen.
TEST(Caixa, NFCeStillBeingTypedAreTransmittedFirstOrNeedARight) {
  // The field grava is the expected result. Transmitting from the list and holding the right are
  // two separate ways through; without either, the password screen and then the error appear.
  const struct {
    const char* caso;
    bool fechamento, transmite, direito, grava;
  } casos[] = {
      {"opening, left and refused", false, false, false, false},
      {"opening, transmitted from the list", false, true, false, true},
      {"opening, left with the right", false, false, true, true},
      {"closing, left and refused", true, false, false, false},
      {"closing, left with the right", true, false, true, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Caixa t;
    // A closing needs an open register. It is opened before the NFC-e model is set and before the
    // note exists, so this first opening is not itself held up.
    if (c.fechamento) ASSERT_TRUE(t.grava("Abertura de Caixa", 100));
    t.venda.estacao().ModeloImpressora = "NFC-e";
    t.inst.db().exec(
        "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO, NF_STATUSNFE, NF_EMISSAO) VALUES ('01', "
        "'000321', 'NC', '000100', 'T', :D)",
        {{"D", kHoje}});
    // Two days old and another company's: not counted.
    t.inst.db().exec(
        "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_STATUSNFE, NF_EMISSAO) VALUES ('01', '000300', 'NC', "
        "'T', :D)",
        {{"D", kHoje.addDays(-2)}});
    t.inst.db().exec(
        "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_STATUSNFE, NF_EMISSAO) VALUES ('02', '000301', 'NC', "
        "'T', :D)",
        {{"D", kHoje}});
    // Of the three notes inserted, just 000321 counts: it belongs to company 01, is dated today
    // and still has status 'T'.
    EXPECT_EQ(ContaNFCePendentes(t.inst.db(), "01", kHoje), 1);
    const QString codigo = c.fechamento ? "4.19.02.026" : "4.19.02.027";
    if (c.direito) t.direito(codigo);
    QStringList listas, senhas;
    // Registered in place of the order list. It notes which screen called it and, in the
    // transmitted case, changes the note's status to 'I', so nothing is pending when the register
    // looks again.
    t.venda.telas.registra("TFCons_PedidoB", [&] {
      listas << t.venda.sale.ChamadorConsultaPedido;
      if (c.transmite) t.inst.db().exec("UPDATE NFISCAL SET NF_STATUSNFE = 'I' WHERE NF_NUMERO = '000321'");
    });
    t.venda.mostraSenha = [&](TFSenhaRiziza& d) { senhas << d.CodigoPermissao; };  // not released
    caixa(*t.inst.dialogos, DialogKind::Information, "Atenção- Venda Balcão",
          QString("Existem NFC-e com seu Status atual [Em Digitação].\r\nEfetua a transmissão de cada Nota Fiscal "
                  "antes de ") +
              (c.fechamento ? "fechar" : "abrir") + " o caixa.");
    if (!c.transmite && !c.direito)
      caixa(*t.inst.dialogos, DialogKind::Error, kTitulo,
            c.fechamento ? "Usuário sem permissão para efetuar fechar o caixa com NFC-e com status [Em Digitação]."
                           "\r\nOperação será Cancelada."
                         : "Usuário sem permissão para efetuar a abertura de caixa com NFC-e com status [Em "
                           "Digitação].\r\nOperação será Cancelada.");
    if (c.fechamento && c.grava)
      caixa(*t.inst.dialogos, DialogKind::Information, kTitulo,
            "O processo de fechamento do caixa foi realizado com sucesso!");
    const bool gravou = c.fechamento ? t.fecha(kHoje.toString("dd/MM/yyyy"), 100) : t.grava("Abertura de Caixa", 100);
    t.inst.dialogos->verifyDone();
    EXPECT_EQ(gravou, c.grava);
    EXPECT_EQ(listas, QStringList{"FMovimentoCaixaRiziza"});
    // The password screen is asked for once, with the code that fits the operation, and not at all
    // when the notes were transmitted or the user already holds the right.
    EXPECT_EQ(senhas, (!c.transmite && !c.direito) ? QStringList{codigo} : QStringList{});
    EXPECT_EQ(t.tela->Timer1->isActive(), !c.grava);
    const auto aberto = t.inst.db().selectFirst("CXLA_FECHADO", "FROM CAIXALA WHERE CXLA_DATA = :D", {{"D", kHoje}});
    // An opening row exists when the case began with one or when the opening went through. In the
    // refused closing that row must still say 'False'.
    EXPECT_EQ(aberto.has_value(), c.fechamento || c.grava);
    if (c.fechamento) EXPECT_EQ(asText((*aberto)["CXLA_FECHADO"]), c.grava ? "True" : "False");
  }
}
