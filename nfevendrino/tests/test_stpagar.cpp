// The ICMS-ST payable of an authorised invoice: its due date by the state's rule, the row written to the
// state's collector or added to the grouped one of its due date, and the failures that write nothing.
#include <gtest/gtest.h>

#include "nfevendrino/registro.h"
#include "nfevendrino/stpagar.h"
#include "nfevendrino/tests/banconfe.h"
#include "shared/tests/sharedtest.h"

using namespace nfevendrino;
using sharedtest::u;

namespace {

// Checks how the ICMS-ST of an invoice becomes a payable, first the date rules alone and then the
// rows written to a database. The first two tests call plain functions and need no connection; the
// others use a fixture with one state, MG, and its collector. There each test sets the state's
// rule, inserts invoices, generates the payable and reads PAGAR and the audit log, because the
// generating call returns nothing. Rule, due day, grouping and collector all come from the state's
// row, which a test replaces before generating.
TEST(VencimentoST, EachRuleGivesItsDueDate) {
  const struct {
    const char* caso;
    const char* regra;
    // 0 stands for no due day. The emission and month-end rules give their date whatever it holds.
    int dia;
    QDate emissao, vencimento;
  } casos[] = {
      {"on the emission", "EMISSÃO", 10, QDate(2026, 3, 15), QDate(2026, 3, 15)},
      {"next month ends on a Friday", "ÚLTIMO DIA DO MÊS SEQUENTE", 0, QDate(2026, 6, 3), QDate(2026, 7, 31)},
      {"next month ends on a Sunday: the Friday before", "ÚLTIMO DIA DO MÊS SEQUENTE", 0, QDate(2026, 4, 20),
       QDate(2026, 5, 29)},
      {"next month ends on a Saturday: the Friday before", "ÚLTIMO DIA DO MÊS SEQUENTE", 0, QDate(2026, 1, 5),
       QDate(2026, 2, 27)},
      {"31/07, second month after: September's last working day", "ÚLTIMO DIA DO MÊS SUBSEQUENTE", 0,
       QDate(2026, 7, 31), QDate(2026, 9, 30)},
      {"second month after across the year", "ÚLTIMO DIA DO MÊS SUBSEQUENTE", 0, QDate(2026, 11, 2),
       QDate(2027, 1, 29)},
      {"due day later in the month", "VENCIMENTO", 20, QDate(2026, 3, 15), QDate(2026, 3, 20)},
      {"due day passed: next month", "VENCIMENTO", 10, QDate(2026, 3, 15), QDate(2026, 4, 10)},
      {"due day passed in December: January", "VENCIMENTO", 10, QDate(2026, 12, 15), QDate(2027, 1, 10)},
      {"due day on the emission's day: the emission", "VENCIMENTO", 15, QDate(2026, 3, 15), QDate(2026, 3, 15)},
      {"no due day: the emission", "VENCIMENTO", 0, QDate(2026, 3, 15), QDate(2026, 3, 15)},
      {"a day the month lacks: its last day", "VENCIMENTO", 31, QDate(2026, 3, 31), QDate(2026, 3, 31)},
      {"a day the next month lacks: its last day", "VENCIMENTO", 31, QDate(2027, 1, 31), QDate(2027, 1, 31)},
      {"30 after the 31st: February's last day", "VENCIMENTO", 30, QDate(2026, 1, 31), QDate(2026, 2, 28)},
      {"an unknown rule behaves as the due day", "OUTRA", 5, QDate(2026, 3, 15), QDate(2026, 4, 5)},
  };
  // Only the month-end rules move off a weekend: 31/05/2026 is a Sunday and becomes Friday the
  // 29th. The due-day rule keeps its date, so 10/01/2027 stays although it is a Sunday, and
  // 28/02/2026 although it is a Saturday.
  for (const auto& k : casos) EXPECT_EQ(CalculaVencimentoST(k.dia, u(k.regra), k.emissao), k.vencimento) << k.caso;
}

TEST(VencimentoST, OnlyTheDueDayRuleNeedsItsDay) {
  // A day made of spaces counts as missing.
  EXPECT_FALSE(ConfiguracaoSTValida(u("VENCIMENTO"), u(" ")));
  EXPECT_TRUE(ConfiguracaoSTValida(u("VENCIMENTO"), u("10")));
  EXPECT_TRUE(ConfiguracaoSTValida(u("EMISSÃO"), {}));
}

// Starts each test with MG on due day 10, no grouping and a registered collector; tests needing
// another setup call estado again.
class PagarST : public nfetest::BancoNFe {
 protected:
  void SetUp() override {
    BancoNFe::SetUp();
    param("4.18.381", "Não");  // notices without the typed code
    // The supplier that the state's row points to. A code without a row here leads to the notice
    // about the collector instead of a payable.
    c->execSQL(u("INSERT INTO FORNECE (FOR_CODIGO, FOR_RAZAO) VALUES ('000900', 'SECRETARIA DA FAZENDA MG')"));
    estado("VENCIMENTO", "10", "Não");
    auditoria.conexao = c.get();
    auditoria.Empresa = u("01");
    auditoria.Usuario = u("CAIXA01");
  }
  // Replaces the state's row if MG is already there, so a later call overrides the one in SetUp
  // instead of adding a second state. An empty dia is stored as null and not as 0.
  void estado(const char* regra, const char* dia, const char* agrupa, const char* fornecedor = "000900") {
    c->execSQL(
        u("UPDATE OR INSERT INTO ESTADOS (EST_SIGLA, EST_DESCRICAO, EST_FORNECEDORST, EST_PARAMDATA, "
          "EST_DIAVENCTO, EST_AGRUPALANCTOST) VALUES ('MG', 'MINAS GERAIS', :F, :R, :D, :A) MATCHING "
          "(EST_SIGLA)"),
        {{"F", u(fornecedor)}, {"R", u(regra)}, {"D", *dia ? QVariant(u(dia).toInt()) : QVariant()}, {"A", u(agrupa)}});
  }
  // The customer's state is fixed at MG, which ties the invoice to the row set by estado. The
  // customer's code and name return in the payable's note.
  void nota(const char* numero, QDate emissao, double st) {
    c->execSQL(u("INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_EMISSAO, NF_CLIENTE, NF_CLIRAZAO, "
                 "NF_CLIUF, NF_ICMSSUBSTITUICAO) VALUES ('01', :N, 'NF', :D, '000321', 'Padaria Trigo Bom Ltda', "
                 "'MG', :ST)"),
               {{"N", u(numero)}, {"D", emissao}, {"ST", st}});
  }
  // Company, number and type together identify the invoice. Success and failure both have to be
  // read from the tables afterwards.
  void gera(const char* numero) { GeraContasPagarST(*c, auditoria, {u("01"), u(numero), u("NF")}); }
  // The tests read these columns by position, 0 for the document number up to 6 for the account,
  // so a new column belongs at the end. Ordering by due date gives grouped payables a fixed order.
  QList<QVariantList> pagar() {
    return c
        ->select(u("SELECT PAG_NUMERODOCTO, PAG_DATAVECTO, PAG_NUMERODUPLI, PAG_VALOR, PAG_OBS, PAG_COBRANCA, "
                   "PAG_CONTA FROM PAGAR ORDER BY PAG_DATAVECTO, PAG_NUMERODOCTO"))
        .rows;
  }
  // Ordered by the log's code, so the tests can take index 0 as the first operation and 1 as the
  // second.
  QStringList auditorias() {
    QStringList r;
    for (const QVariantList& l : c->select(u("SELECT LOG_OBSERVACAO FROM LOGOPERACAO ORDER BY LOG_CODIGO")).rows)
      r << l.value(0).toString();
    return r;
  }
  Auditoria auditoria;
};

TEST_F(PagarST, AnInvoiceGetsItsOwnPayable) {
  nota("000088", QDate(2026, 12, 15), 1234.5);
  gera("000088");
  const auto r = umaLinha(*c, u("SELECT * FROM PAGAR"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->s("PAG_EMPRESA"), u("01"));
  EXPECT_EQ(r->s("PAG_FORNECEDOR"), u("000900"));
  EXPECT_EQ(r->s("PAG_TIPODOCTO"), u("BO"));
  EXPECT_EQ(r->s("PAG_NUMERODOCTO"), u("000088"));
  EXPECT_EQ(r->s("PAG_NUMERODUPLI"), u("000088/1"));
  // Issued on the 15th, after due day 10, so it moves to the next month and here across the year.
  EXPECT_EQ(r->v("PAG_DATAVECTO").toDate(), QDate(2027, 1, 10));
  EXPECT_EQ(r->v("PAG_DATAENTRADA").toDate(), QDate(2026, 12, 15));
  // An open payable carries this fixed date instead of null, together with a settled value of 0
  // and the flag N below.
  EXPECT_EQ(r->v("PAG_DATABAIXA").toDate(), QDate(1900, 1, 1));
  EXPECT_DOUBLE_EQ(r->d("PAG_VALOR"), 1234.5);
  EXPECT_DOUBLE_EQ(r->d("PAG_VALORBAIXADO"), 0);
  // No instalment and no order payment: the default charging mode and account.
  EXPECT_EQ(r->s("PAG_COBRANCA"), u("BOLETO"));
  EXPECT_EQ(r->s("PAG_CONTA"), u("1.01.01.001"));
  EXPECT_EQ(r->s("PAG_BAIXASN"), u("N"));
  EXPECT_EQ(r->s("PAG_REALIZADO"), u("True"));
  EXPECT_EQ(r->s("PAG_PROCESSA"), u("True"));
  EXPECT_EQ(r->s("PAG_OBS"), u("Registro gerado automaticamente pelo imposto de ICMS ST na emissão da NF Nº 000088 "
                               "emitida em 15/12/2026 do cliente 000321 - Padaria Trigo Bom Ltda"));
  // The audit text shows the value in Brazilian format, 1.234,50 for 1234.5.
  EXPECT_EQ(
      auditorias(),
      QStringList{u("Inclusão do Contas a Pagar gerado para o Fornecedor: 000900 Numero: 000088, Vlr.: 1.234,50")});
}

// The invoice's charging mode and its order's account, when they name one.
TEST_F(PagarST, TheInvoicesChargingModeAndOrderAccountAreKept) {
  nota("000088", QDate(2026, 12, 15), 10);
  // The instalment and the order payment below agree on document number 000088/1 and due date, and
  // the order has the invoice's customer. Changing one of them alone may break the link between
  // the two.
  c->execSQL(
      u("INSERT INTO NFVENCS (NFV_EMPRESA, NFV_NF, NFV_TIPO, NFV_DOCTO, NFV_VENCDATA, NFV_VALOR, "
        "NFV_COBRANCA) VALUES ('01', '000088', 'NF', '000088/1', '2027-01-15', 10, 'CARTEIRA')"));
  c->execSQL(
      u("INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
        "PEDVV_CONTA) VALUES ('01', '000500', '000321', '2027-01-15', '000088/1', '2.01.03.004')"));
  gera("000088");
  const auto r = pagar();
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r[0][5].toString(), u("CARTEIRA"));
  EXPECT_EQ(r[0][6].toString(), u("2.01.03.004"));
}

// A grouping state: invoices of one due date make one payable holding their sum and listing their numbers;
// another due date starts another.
TEST_F(PagarST, AGroupingStateGathersTheInvoicesOfOneDueDate) {
  // The month-end rule needs no day, and it gives different emission dates of one month the same
  // due date, which is what grouping goes by.
  estado("ÚLTIMO DIA DO MÊS SEQUENTE", "", "Sim");
  nota("000088", QDate(2026, 6, 3), 100.25);
  nota("000089", QDate(2026, 6, 20), 50.5);
  nota("000090", QDate(2026, 7, 1), 7);
  // The order matters: 000088 creates the payable of 31/07, 000089 is added to it, and 000090,
  // issued in July, creates the one of 31/08.
  for (const char* n : {"000088", "000089", "000090"}) gera(n);
  const auto r = pagar();
  ASSERT_EQ(r.size(), 2);
  // A grouped payable is numbered by its due date as ddMMyyyy, since no single invoice number
  // would fit it.
  EXPECT_EQ(r[0][0].toString(), u("31072026"));
  EXPECT_EQ(r[0][1].toDate(), QDate(2026, 7, 31));
  EXPECT_EQ(r[0][2].toString(), u("31072026/1"));
  // 100.25 + 50.5; the 7 of the third invoice stays in its own payable.
  EXPECT_DOUBLE_EQ(r[0][3].toDouble(), 150.75);
  EXPECT_EQ(r[0][4].toString(),
            u("Registro gerado automaticamente pelo imposto de ICMS ST na emissão da(s) NF(s) N(s)º 000088, 000089"));
  EXPECT_EQ(r[1][1].toDate(), QDate(2026, 8, 31));
  EXPECT_DOUBLE_EQ(r[1][3].toDouble(), 7);
  // The second operation is a change, and its audit row names the 50,50 added and not the new sum.
  EXPECT_EQ(auditorias().value(1),
            u("Alteração do Contas a Pagar gerado para o Fornecedor: 000900 Numero: 31072026, Incluido o Vlr.: 50,50"));
}

// A state without its collector or rule, or the due-day rule without its day: no payable and no message.
TEST_F(PagarST, AnIncompleteStateWritesNothing) {
  const struct {
    const char *regra, *dia, *fornecedor;
  } casos[] = {{"VENCIMENTO", "10", " "}, {" ", "10", "000900"}, {"VENCIMENTO", "", "000900"}};
  nota("000088", QDate(2026, 12, 15), 10);
  for (const auto& k : casos) {
    // Each pass overwrites the state and tries the same invoice again, which works because none of
    // them may leave a payable behind.
    estado(k.regra, k.dia, "Não", k.fornecedor);
    gera("000088");
  }
  EXPECT_TRUE(pagar().isEmpty());
  // Nothing is audited either, unlike a payable refused by the database, which leaves an error
  // row.
  EXPECT_TRUE(auditorias().isEmpty());
}

TEST_F(PagarST, ACollectorNotRegisteredIsANotice) {
  // The configuration is complete, as EMISSÃO needs no day, so generation gets as far as looking
  // for the supplier. A blank collector stops earlier and silently.
  estado("EMISSÃO", "", "Não", "000777");
  nota("000088", QDate(2026, 12, 15), 10);
  sharedtest::ScriptedDialogs s;
  // The notice names the state by its description, MINAS GERAIS, not by MG.
  s->expect(std::nullopt, u("Atenção!\rNão será possível gerar registro no contas a pagar, pois o fornecedor "
                            "relacionado ao estado: MINAS GERAIS, não encontra-se cadastrado.\r\r"))
      .press(u("OK"));
  gera("000088");
  EXPECT_TRUE(pagar().isEmpty());
}

// A refused row (the invoice's payable already there) is caught: the first row stays as it was and the error
// is an audit row of the invoice.
TEST_F(PagarST, ARefusedPayableIsAnAuditRowAndChangesNothing) {
  nota("000088", QDate(2026, 12, 15), 10);
  gera("000088");
  // The second call must not throw: the error has to end inside it, or the test would stop here.
  gera("000088");
  const auto r = pagar();
  ASSERT_EQ(r.size(), 1);
  EXPECT_DOUBLE_EQ(r[0][3].toDouble(), 10);
  const QStringList a = auditorias();
  // One row for the payable written and one for the refusal, so the error's audit row remains
  // although its payable does not.
  ASSERT_EQ(a.size(), 2);
  // Only the start is compared, because the error's own text follows it.
  EXPECT_TRUE(
      a[1].startsWith(u("Houve um erro na geração de registro no Contas a Pagar pela emissão de NFe com o erro: ")))
      << a[1].toStdString();
}

}  // namespace
