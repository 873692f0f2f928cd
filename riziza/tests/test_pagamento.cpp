// The payments and the close of a sale on a real database: each payment's rows (the PEDIVEV row, change
// rows, the header's state) in one transaction with their audit rows after it, the payment-form rules
// that refuse before anything is written, the due dates, and the close that reserves the fiscal
// document's number once per order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "platform/ui/guard.h"
#include "riziza/gravacao.h"
#include "riziza/gravacao_p.h"
#include "riziza/tests/vendagravada.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

// A sale of 33,90 (two items) with the installation's payment forms.
struct Pagamentos : VendaGravada {
  // Replaces the stock payment forms with six whose differences drive the tests, then sells the
  // two items. VALE gives its change through DINHEIRO, which is registered. VALE SEM TROCO names
  // TROCO, which is not, and SEM INDICE has a blank code, so both exist to be refused.
  Pagamentos() {
    Database& db = inst.db();
    // The last argument is the name of the form that receives the change. Left empty, the form has
    // no linked change form, and change stays in the payment's own row.
    auto forma = [&](const char* nome, const char* codigo, const char* tipo, const char* tef, const char* troco) {
      db.exec(
          "INSERT INTO COBRA (COB_DESCRICAO, COB_CODIGO, COB_TIPOCOB, COB_HABILITATEF, COB_TRNCENTRE, "
          "COB_IMPRIMEVINCULADO, COB_HABILITACONTRAVALE, COB_COBRANCATROCO) VALUES (:D, :C, :T, :TEF, 'False', "
          "'False', 'False', :TR)",
          {{"D", nome}, {"C", codigo}, {"T", tipo}, {"TEF", tef}, {"TR", troco}});
    };
    db.exec("DELETE FROM COBRA");
    forma("DINHEIRO", "01", "AV", "False", "");
    forma("CHEQUE PRE", "02", "AP", "False", "");
    forma("CARTAO", "03", "AV", "True", "");
    forma("VALE", "04", "AV", "False", "DINHEIRO");
    forma("VALE SEM TROCO", "05", "AV", "False", "TROCO");
    forma("SEM INDICE", "", "AV", "False", "");
    vende("7891000100103");
    vende("7891000100202");
  }

  // Confirms a payment as the payment fields hand it to the recording; false when it was refused.
  bool paga(const QString& forma, const QString& valor, const QString& tipo = "VISTA") {
    TFVendaRiziza& f = *venda;
    // findText gives -1 for a form the combo does not list, so it is added first. Otherwise
    // setCurrentIndex(-1) would leave no form selected.
    if (f.VPedvv_Cobranca->findText(forma) < 0) f.VPedvv_Cobranca->addItem(forma);
    f.VPedvv_Cobranca->setCurrentIndex(f.VPedvv_Cobranca->findText(forma));
    f.Pagamento->setText(tipo);
    // The group is shown and the focus events are run before the amount is typed, so whatever the
    // focus handling puts in the field is replaced by valor and not the other way round.
    f.GroupBox3->show();
    f.VPedvv_Valor->setFocus();
    QApplication::processEvents();
    f.VPedvv_Valor->setText(valor);
    f.sale.FaseEntrada = "Vencimentos";
    // Becomes true only if GravaPagamento returns normally. A refusal or database error that
    // leaves it by exception skips the assignment, and paga then reports false.
    bool terminou = false;
    vd::runGuarded([&] {
      f.gravacao->GravaPagamento(f);
      terminou = true;
    });
    // Lets the focus change that follows a covering payment take effect before the caller reads
    // the database, because that is what closes the order. Without it a test could still see the
    // header as it was before the close.
    QApplication::processEvents();
    return terminou;
  }
  // Sorted by document, so index 0 is "/1" and index 1 is "/2". The sort is by text: from ten
  // payments on, "/10" would come before "/2".
  std::vector<Row> pagamentosGravados() {
    return linhas("SELECT * FROM PEDIVEV WHERE PEDVV_NUMEROPED = :P ORDER BY PEDVV_DOCTO");
  }
  // Reads the header again at each call. A Row kept by a test is a snapshot and must be fetched
  // again after the next payment. The order must already exist, since at(0) needs a row.
  Row cabecalho() { return linhas("SELECT * FROM PEDIVE WHERE PEDV_NUMERO = :P").at(0); }
};

}  // namespace

// Follows one order through a partial credit payment and a cash payment above the balance: 33,90 -
// 10,00 leaves 23,90, and 50,00 in cash against it gives 26,10 of change. The header goes from "E"
// after the first payment to "F" once nothing is owed.
TEST(Pagamento, CreditThenCashWithChangeWritesTheirRowsAuditsAndClosesTheOrder) {
  Pagamentos v;
  v.venda->estacao().ImpressoraConectada = false;  // an order without fiscal document
  ASSERT_TRUE(v.paga("CHEQUE PRE", "10,00", "PRAZO"));
  EXPECT_EQ(s(v.cabecalho(), "PEDV_STATUS"), "E");
  EXPECT_EQ(v.venda->VPedvv_Valor->text(), "23,90");  // the balance proposed for the next payment
  ASSERT_TRUE(v.paga("DINHEIRO", "50,00"));

  const auto r = v.pagamentosGravados();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(s(r[0], "PEDVV_DOCTO"), "000001/1");
  EXPECT_DOUBLE_EQ(n(r[0], "PEDVV_VALOR"), 10.00);
  EXPECT_EQ(s(r[0], "PEDVV_BAIXADOSN"), "N");
  EXPECT_EQ(asDate(r[0].value("PEDVV_VENCDATA")), QDate(2026, 4, 9));  // thirty days on
  // 01/01/1900 is the settlement date of a payment still open, so this column cannot be tested for
  // null to find unpaid rows.
  EXPECT_EQ(asDate(r[0].value("PEDVV_DATABAIXA")), QDate(1900, 1, 1));
  EXPECT_DOUBLE_EQ(n(r[0], "PEDVV_VALORBAIXADO"), 0);
  EXPECT_EQ(s(r[1], "PEDVV_DOCTO"), "000001/2");
  // For a form without a linked change form the row keeps only the balance covered, not the 50,00
  // handed over. The change goes in its own column, so the values of the rows still add up to the
  // sale: 10,00 + 23,90 = 33,90.
  EXPECT_DOUBLE_EQ(n(r[1], "PEDVV_VALOR"), 23.90);
  EXPECT_DOUBLE_EQ(n(r[1], "PEDVV_TROCO"), 26.10);
  EXPECT_EQ(s(r[1], "PEDVV_BAIXADOSN"), "S");
  EXPECT_DOUBLE_EQ(n(r[1], "PEDVV_VALORBAIXADO"), 23.90);
  EXPECT_EQ(asDate(r[1].value("PEDVV_VENCDATA")), QDate(2026, 3, 10));
  // The raw value counts ten-thousandths: 26,10 x 10000 = 261000.
  EXPECT_EQ(v.venda->sale.pagamento.ValorTroco, vd::Currency::fromRaw(261000));

  // The payment that covered the balance brought the focus back to the payment form, which closed it.
  const Row cab = v.cabecalho();
  EXPECT_EQ(s(cab, "PEDV_STATUS"), "F");
  EXPECT_EQ(s(cab, "PEDV_CARGA"), "000001");
  EXPECT_DOUBLE_EQ(n(cab, "PEDV_VLRDESCONTO"), 0);
  EXPECT_TRUE(v.venda->Timer2->isActive());
  EXPECT_TRUE(v.inst.db().select("SELECT * FROM NFISCAL").empty());  // a non-fiscal order has no document

  const QStringList audit = v.auditoria();
  // Checked with ASSERT because the next statement takes the last two entries, and a shorter list
  // would make its start index negative. Only the tail is compared, so audit rows written earlier
  // do not matter.
  ASSERT_GE(audit.size(), 2);
  EXPECT_EQ(audit.mid(audit.size() - 2),
            QStringList({"Inclusão do documento a prazo 000001/1 com vencimento para 09/04/2026 no valor de 10,00 "
                         "com Cobrança CHEQUE PRE no pedido 000001",
                         "Inclusão do documento a vista 000001/2 com vencimento para 10/03/2026 no valor de 23,90 "
                         "com Cobrança DINHEIRO no pedido 000001"}));
  const QString memo = v.venda->MemItens->toPlainText();
  // Two payments were recorded, but the subtotal is printed on the receipt memo once.
  EXPECT_EQ(memo.count("SUBTOTAL"), 1);
  EXPECT_TRUE(memo.contains("       TROCO =       26,10")) << memo.toStdString();

  // Timer2 returns the screen to the next sale.
  v.venda->Timer2Timer();
  EXPECT_TRUE(v.venda->VPedv_Cliente->hasFocus());
}

// With a linked change form the change is a row of its own. VALE is recorded at the full 50,00 and
// DINHEIRO at 33,90 - 50,00 = -16,10, so the two still add up to the sale.
TEST(Pagamento, ChangeFormWritesTheFullAmountAndANegativeChangeRow) {
  Pagamentos v;
  ASSERT_TRUE(v.paga("VALE", "50,00"));
  const auto r = v.pagamentosGravados();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_DOUBLE_EQ(n(r[0], "PEDVV_VALOR"), 50.00);
  EXPECT_DOUBLE_EQ(n(r[0], "PEDVV_VALORORIGINAL"), 50.00);
  // The commission base is the 33,90 sold, not the 50,00 received, so the change earns no
  // commission.
  EXPECT_DOUBLE_EQ(n(r[0], "PEDVV_VLRCOMISSAOREP"), 33.90);
  EXPECT_EQ(s(r[0], "PEDVV_BAIXADOSN"), "S");
  EXPECT_EQ(s(r[1], "PEDVV_DOCTO"), "000001/2");
  EXPECT_EQ(s(r[1], "PEDVV_COBRANCA"), "DINHEIRO");
  EXPECT_DOUBLE_EQ(n(r[1], "PEDVV_VALOR"), -16.10);
  EXPECT_DOUBLE_EQ(n(r[1], "PEDVV_VALORORIGINAL"), -16.10);
  EXPECT_EQ(s(r[1], "PEDVV_OBSERVA"), "Valor referente ao troco");
  EXPECT_EQ(s(v.cabecalho(), "PEDV_STATUS"), "F");
}

TEST(Pagamento, RefusedPaymentsWriteNothing) {
  struct Caso {
    const char* nome;
    const char* forma;
    const char* valor;
    const char* mensagem;
    const char* valorDepois;  // what the amount field shows after the refusal
  };
  // The amounts lie on either side of the 33,90 balance. A linked change form refuses less than
  // the balance, while a TEF form refuses both less and more, which leaves it only the exact
  // amount. VALE SEM TROCO is given 50,00 so that change is due and its missing form matters.
  const Caso casos[] = {
      {"forma de troco não cadastrada", "VALE SEM TROCO", "50,00",
       "A Cobrança Troco (TROCO) relacionada a está cobrança (VALE SEM TROCO) que está sendo finalizada, não está "
       "cadastrada. Por favor verifique em cadastro de cobranças.",
       "33,90"},
      {"forma de troco abaixo do saldo", "VALE", "10,00",
       "Não é permitido finalizar com valor inferior ao Saldo em Aberto para finalizadoras com cobrança troco "
       "vinculadas! Verifique!",
       "33,90"},
      {"TEF com troco", "CARTAO", "50,00", "Não é permitido voltar troco para finalizadoras com TEF! Verifique!",
       "33,90"},
      {"TEF abaixo do saldo", "CARTAO", "10,00",
       "Não é permitido finalizar com valor inferior ao Saldo em Aberto para finalizadoras com TEF! A aplicação não "
       "trabalha com múltiplos cartões! Verifique!",
       "33,90"},
      {"índice em branco", "SEM INDICE", "10,00", "Índice da Finalizadora está em branco.", "33,90"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A new sale for each case, so that no refusal can influence the next one.
    Pagamentos v;
    // The expected message is registered before the payment, because the dialog appears while paga
    // is still running.
    aviso(*v.dialogos, c.mensagem);
    EXPECT_FALSE(v.paga(c.forma, c.valor));
    EXPECT_TRUE(v.pagamentosGravados().empty());
    // The header is still "V", the state before any payment. The first accepted payment would have
    // moved it to "E".
    EXPECT_EQ(s(v.cabecalho(), "PEDV_STATUS"), "V");
    EXPECT_EQ(v.venda->VPedvv_Valor->text(), c.valorDepois);
  }
}

// VALE with 50,00 is used because it needs two payment rows as well as the header update. The
// trigger makes that update fail, and the rollback must then take both rows with it.
TEST(Pagamento, APaymentWhoseRowsFailLeavesNoneOfThemAndNoAuditRow) {
  Pagamentos v;
  // Counted after the sale is set up, so that audit rows from selling the items are not taken for
  // rows of the failed payment.
  const int auditoria = v.auditoria().size();
  // The exception has to exist before the trigger that names it can be created.
  v.inst.db().exec("CREATE EXCEPTION TESTE_RECUSA 'recusado'");
  v.inst.db().exec(
      "CREATE TRIGGER TESTE_RECUSA_E FOR PEDIVE BEFORE UPDATE AS BEGIN IF (NEW.PEDV_STATUS = 'E') THEN EXCEPTION "
      "TESTE_RECUSA; END");
  // Title and text are left open, since only the outcome matters here. The error dialog still has
  // to be answered, or the payment could not return.
  v.dialogos->expect(std::nullopt, std::nullopt).press("OK");
  EXPECT_FALSE(v.paga("VALE", "50,00"));
  EXPECT_TRUE(v.pagamentosGravados().empty());  // neither the main row nor the change row
  EXPECT_EQ(v.auditoria().size(), auditoria);
  EXPECT_EQ(s(v.cabecalho(), "PEDV_STATUS"), "V");
}

TEST(Pagamento, TheSaleDiscountIsKeptAsMoneyWithItsPercentage) {
  Pagamentos v;
  // A negative amount is a discount. The raw -33900 is -3,39, which on 33,90 gives the 10 percent
  // checked below.
  v.venda->sale.AcrescimoDescontoVenda = vd::Currency::fromRaw(-33900);  // 3,39 off 33,90
  ASSERT_TRUE(v.paga("CHEQUE PRE", "10,00", "PRAZO"));
  Row cab = v.cabecalho();
  EXPECT_DOUBLE_EQ(n(cab, "PEDV_VLRDESCONTO"), 3.39);
  EXPECT_DOUBLE_EQ(n(cab, "PEDV_PORDESCONTO"), 10);
  // The proposed balance takes off both the discount and the first payment: 33,90 - 3,39 - 10,00 =
  // 20,51.
  EXPECT_EQ(v.venda->VPedvv_Valor->text(), "20,51");
  ASSERT_TRUE(v.paga("DINHEIRO", "20,51"));
  // Read again after the close, which must leave the discount and its percentage as the first
  // payment recorded them.
  cab = v.cabecalho();
  EXPECT_EQ(s(cab, "PEDV_STATUS"), "F");
  EXPECT_DOUBLE_EQ(n(cab, "PEDV_VLRDESCONTO"), 3.39);
  EXPECT_DOUBLE_EQ(n(cab, "PEDV_PORDESCONTO"), 10);
}

// Each payment gives the customer the points of the sale's whole net total in each active promotion whose period holds
// the sale date: the last payment leaves the final figure, not a sum of computations.
TEST(Pagamento, EachPaymentRecomputesTheCustomersPromotionPointsOfTheWholeSale) {
  Pagamentos v;
  v.venda->estacao().ImpressoraConectada = false;
  Database& db = v.inst.db();
  // Both dates belong to the promotion's period. 0002 starts and ends on the sale date and still
  // counts, while 0003 ended the day before and does not.
  auto promocao = [&](const char* codigo, double pontos, double valor, const char* status, const char* inicio,
                      const char* fim) {
    db.exec(
        "INSERT INTO TIPOPROMOCAO (TPRO_CODIGO, TPRO_DESCRICAO, TPRO_PONTOS, TPRO_VALOR, TPRO_STATUS, "
        "TPRO_DATAINICIAL, TPRO_DATAFINAL) VALUES (:C, :C, :P, :V, :S, :I, :F)",
        {{"C", codigo}, {"P", pontos}, {"V", valor}, {"S", status}, {"I", inicio}, {"F", fim}});
  };
  promocao("0001", 10, 50, "A", "2026-03-01", "2026-03-31");  // 10 points per 50,00
  promocao("0002", 1, 10, "A", "2026-03-10", "2026-03-10");   // the sale's day only
  promocao("0003", 10, 50, "A", "2026-02-01", "2026-03-09");  // over
  promocao("0004", 10, 50, "I", "2026-03-01", "2026-03-31");  // inactive
  // With a zero amount per unit there is nothing to divide by, so this promotion must give no row
  // at all.
  promocao("0005", 10, 0, "A", "2026-03-01", "2026-03-31");   // no sales amount per unit
  // Joins the rows as "code=points", so one comparison also shows that no other promotion got a
  // row. Customer, document, type and date are checked on the way.
  auto pontos = [&] {
    QStringList t;
    for (const Row& r : db.select("SELECT * FROM CLIPROMOCAO ORDER BY CLIP_CODPROMOCAO")) {
      EXPECT_EQ(s(r, "CLIP_CLIENTE"), "000001");
      EXPECT_EQ(s(r, "CLIP_DOCUMENTO"), "000001");
      EXPECT_EQ(s(r, "CLIP_TIPO"), "VENDAS");
      EXPECT_EQ(asDate(r.value("CLIP_DATA")), QDate(2026, 3, 10));
      t << s(r, "CLIP_CODPROMOCAO") + "=" + QString::number(n(r, "CLIP_PONTOS"), 'f', 4);
    }
    return t.join(" ");
  };
  ASSERT_TRUE(v.paga("CHEQUE PRE", "10,00", "PRAZO"));
  // 33,90 / 50 x 10 = 6,78 and 33,90 / 10 x 1 = 3,39. Points on the 10,00 paid would have been
  // 2,00 in the first promotion, and adding them again at the second payment would give 13,56.
  EXPECT_EQ(pontos(), "0001=6.7800 0002=3.3900");
  ASSERT_TRUE(v.paga("DINHEIRO", "23,90"));
  EXPECT_EQ(pontos(), "0001=6.7800 0002=3.3900");
}

// After a payment the operator is offered the invoice options (4.18.076) and, for a form that captures cheques, the
// cheque control (No by default); declining changes nothing of what was recorded.
TEST(Pagamento, APaymentOffersTheInvoiceOptionsAndTheChequeCapture) {
  for (const bool captura : {true, false}) {
    SCOPED_TRACE(captura ? "cheques captured" : "declined");
    Pagamentos v;
    v.venda->estacao().ImpressoraConectada = false;
    v.inst.parametro("4.18.076", "Sim");
    v.inst.db().exec("UPDATE COBRA SET COB_CAPTURACHEQUE = 'True' WHERE COB_DESCRICAO = 'CHEQUE PRE'");
    int cheques = 0;
    // Stands in for the cheque control screen and counts how often it is opened.
    v.venda->telas.registra("TFControleChequesB", [&] { ++cheques; });
    // The dialogs are expected in this order: the invoice options first, then the cheque question.
    v.dialogos->expect("VENDRINO - Opções de Notas Fiscais", std::nullopt).press("Sair");
    v.dialogos->expect("VENDRINO", "Deseja capturar cheques?")
        .activeButton(vd::MsgDlgBtn::No)
        .answer(captura ? vd::MsgDlgBtn::Yes : vd::MsgDlgBtn::No);
    ASSERT_TRUE(v.paga("CHEQUE PRE", "10,00", "PRAZO"));
    v.dialogos->verifyDone();
    EXPECT_EQ(cheques, captura ? 1 : 0);
    EXPECT_EQ(v.pagamentosGravados().size(), 1u);
    // A form that captures no cheques asks nothing of them.
    v.dialogos->expect("VENDRINO - Opções de Notas Fiscais", std::nullopt).press("Sair");
    // 5,00 does not cover the 23,90 still open, so the order stays open and the close plays no
    // part in the dialogs expected here.
    ASSERT_TRUE(v.paga("DINHEIRO", "5,00"));
    v.dialogos->verifyDone();
    EXPECT_EQ(cheques, captura ? 1 : 0);
  }
}

TEST(FechamentoPedido, TheDocumentNumberIsReservedOncePerOrderPastANumberAlreadyTaken) {
  Pagamentos v;
  Database& db = v.inst.db();
  // Only the first of these rows takes a number from the sale. 000124 exists under another type
  // and 000500 under another company, so the next "CP" number of company 01 is still 000124.
  db.exec("INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO) VALUES ('01', '000123', 'CP')");
  db.exec("INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO) VALUES ('01', '000124', 'SA')");
  db.exec("INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO) VALUES ('02', '000500', 'CP')");
  v.venda->estacao().ImpressoraConectada = true;
  v.venda->estacao().ModeloImpressora = "PADRÃO";
  // The close is called directly, without any payment, so what is checked comes from FechaPedido
  // alone.
  GravacaoRiziza g;
  g.FechaPedido(*v.venda);
  g.FechaPedido(*v.venda);  // closing again takes no other number
  const auto nf = db.select("SELECT * FROM NFISCAL WHERE NF_PEDIDO = '000001'");
  ASSERT_EQ(nf.size(), 1u);
  EXPECT_EQ(s(nf[0], "NF_NUMERO"), "000124");
  EXPECT_EQ(s(nf[0], "NF_TIPO"), "CP");
  EXPECT_EQ(s(nf[0], "NF_CLIENTE"), "000001");
  EXPECT_EQ(s(nf[0], "NF_NUMEROECF"), "001");
  // The list must match exactly: the second close may not write another audit row either.
  EXPECT_EQ(v.auditoria().filter("NFISCAL"), QStringList({"Inclusão na tabela NFISCAL nf_numero: 000124 nf_tipo: CP"}));
  EXPECT_EQ(s(v.cabecalho(), "PEDV_STATUS"), "F");
  v.venda->estacao().ImpressoraConectada = false;
}

// A document row the database refuses after the coupon was printed is told in the audit; the order closes without it.
TEST(FechamentoPedido, ARefusedDocumentRowIsAuditedAndTheCloseGoesOn) {
  Pagamentos v;
  Database& db = v.inst.db();
  db.exec("CREATE EXCEPTION E_NFISCAL 'documento recusado'");
  // Refuses every insert into NFISCAL, while the header update of the close is left to work.
  db.exec("CREATE TRIGGER T_NFISCAL FOR NFISCAL BEFORE INSERT AS BEGIN EXCEPTION E_NFISCAL; END");
  v.venda->estacao().ImpressoraConectada = true;
  v.venda->estacao().ModeloImpressora = "PADRÃO";
  GravacaoRiziza().FechaPedido(*v.venda);
  v.venda->estacao().ImpressoraConectada = false;
  EXPECT_TRUE(db.select("SELECT * FROM NFISCAL WHERE NF_PEDIDO = '000001'").empty());
  EXPECT_EQ(s(v.cabecalho(), "PEDV_STATUS"), "F");
  EXPECT_EQ(s(v.cabecalho(), "PEDV_CARGA"), "000001");
  EXPECT_EQ(
      v.auditoria().filter("nf_tipo"),
      QStringList({"Erro ao gravar NFFISCAL para geração do Cupom: 000001 nf_tipo: CP o registro não foi gravado!"}));
}

// An off-line point of sale sends the closed sale to the server as it closes, once: closing again sends nothing.
TEST(FechamentoPedido, AnOfflinePointOfSaleSendsTheClosedSaleOnce) {
  Pagamentos v;
  v.inst.parametro("4.18.405", "Sim");
  GravacaoRiziza g;
  g.FechaPedido(*v.venda);
  g.FechaPedido(*v.venda);
  EXPECT_EQ(s(v.cabecalho(), "PEDV_STATUS"), "F");
  // One file is not enough to show a single sending, since a second could have overwritten the
  // first under the same name. The count of audit rows at the end settles it.
  const QStringList arquivos = QDir(v.inst.arquivo("DescargaPDV")).entryList(QDir::Files);
  ASSERT_EQ(arquivos.size(), 1);
  QFile arquivo(v.inst.arquivo("DescargaPDV/" + arquivos.first()));
  ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
  const QStringList linhas = QString::fromLatin1(arquivo.readAll()).split("\r\n");
  const qsizetype cab = linhas.indexOf("[Pedive]");
  // indexOf gives -1 when the section is missing, and cab + 1 would then read the first line of
  // the file.
  ASSERT_GE(cab, 0);
  // The record starts with the company, 01, directly followed by the order number, 000001.
  EXPECT_TRUE(linhas.value(cab + 1).startsWith("01000001")) << linhas.value(cab + 1).toStdString();
  EXPECT_EQ(v.auditoria().filter("Geração de descarga do pedido: 000001").size(), 1);
}

// The payment is accepted and closes the order as usual, yet no PEDIVEV row remains. Code that
// reads a closed order therefore cannot count on finding payments.
TEST(FechamentoPedido, ANegotiationWithoutCounterInstalmentsLeavesTheOrderWithout) {
  Pagamentos v;
  v.inst.db().exec("UPDATE NEGOCIA SET NEG_NAOGERAVENCRIZIZA = 'True' WHERE NEG_DESCRICAO = 'A VISTA'");
  ASSERT_TRUE(v.paga("DINHEIRO", "33,90"));
  EXPECT_EQ(s(v.cabecalho(), "PEDV_STATUS"), "F");
  EXPECT_TRUE(v.pagamentosGravados().empty());
}

TEST(Vencimento, FixedDatesAndThePriceTableRule) {
  // Each window is a first and last day of the sale's month plus the due day it gives. The second
  // defaults to zeros, which no day of a month falls in.
  auto cobra = [](int i1, int f1, int d1, int i2 = 0, int f2 = 0, int d2 = 0) {
    return Row{{"COB_PERIODOINIC1", i1}, {"COB_PERIODOFIN1", f1}, {"COB_DIAGERACAO1", d1},
               {"COB_PERIODOINIC2", i2}, {"COB_PERIODOFIN2", f2}, {"COB_DIAGERACAO2", d2}};
  };
  struct Fixa {
    QDate venda;
    Row regra;
    std::optional<QDate> vence;
  };
  // A sale inside a window falls due on the configured day of the next month, cut to that month's
  // last day: 05/03 with day 31 gives 30/04, and day 30 gives 28/02, or 29/02 in a leap year.
  // 20/12 falls in the second window and rolls over to 05/01 of the next year.
  const Fixa fixas[] = {
      {QDate(2026, 1, 14), cobra(1, 15, 10), QDate(2026, 2, 10)},
      {QDate(2026, 1, 20), cobra(1, 15, 10), QDate(2026, 1, 20)},  // outside both windows: the sale date
      {QDate(2026, 3, 5), cobra(1, 15, 31), QDate(2026, 4, 30)},
      {QDate(2026, 1, 5), cobra(1, 15, 30), QDate(2026, 2, 28)},
      {QDate(2028, 1, 5), cobra(1, 15, 30), QDate(2028, 2, 29)},
      {QDate(2026, 12, 20), cobra(1, 15, 10, 16, 31, 5), QDate(2027, 1, 5)},
      {QDate(2026, 1, 5), cobra(1, 15, 0), std::nullopt},  // no day configured: no date
  };
  for (const Fixa& f : fixas) {
    SCOPED_TRACE(f.venda.toString().toStdString());
    EXPECT_EQ(gravacao::vencimentoDataFixa(f.venda, f.regra), f.vence);
  }
  auto tabela = [](int i1, int f1, int carencia, int dia) {
    return Row{
        {"PRE_PERIODOINIC1", i1}, {"PRE_PERIODOFINAL1", f1}, {"PRE_CARENCIAMES1", carencia}, {"PRE_DIAVENCTO1", dia}};
  };
  struct PorTabela {
    QDate venda;
    Row regra;
    std::optional<QDate> vence;
  };
  // Here the month is the sale's plus the grace months, so 15/12/2024 plus one gives 10/01/2025.
  // Unlike the fixed dates, day 31 is cut to 28 in February but gives no date in April. A sale day
  // outside the window keeps the sale date.
  const PorTabela tabelas[] = {
      {QDate(2024, 12, 15), tabela(1, 31, 1, 10), QDate(2025, 1, 10)},
      {QDate(2026, 1, 15), tabela(1, 31, 1, 31), QDate(2026, 2, 28)},
      {QDate(2026, 3, 15), tabela(1, 31, 1, 31), std::nullopt},   // 31/04 does not exist
      {QDate(2026, 3, 15), tabela(1, 31, 24, 10), std::nullopt},  // the grace goes past the next year
      {QDate(2026, 3, 15), tabela(1, 10, 1, 10), QDate(2026, 3, 15)},
  };
  for (const PorTabela& t : tabelas) {
    SCOPED_TRACE(t.venda.toString().toStdString());
    EXPECT_EQ(gravacao::vencimentoTabela(t.venda, t.regra), t.vence);
  }
}

// The rule covers the whole month with one month of grace and day 31, so the sale of 10/03/2026
// would fall due on 31/04. The missing date must stop the payment before any row is written.
TEST(Vencimento, APriceTableRuleWithoutAValidDateRefusesThePayment) {
  Pagamentos v;
  v.inst.db().exec(
      "INSERT INTO TPRECOS (PRE_DESCRICAO, PRE_INDICE, PRE_HABILITAPARAM, PRE_NROPARCELAS, PRE_PERIODOINIC1, "
      "PRE_PERIODOFINAL1, PRE_CARENCIAMES1, PRE_DIAVENCTO1) VALUES ('30 DIAS', 1, 'True', 1, 1, 31, 1, 31)");
  v.venda->sale.TabelaPrecoIndice = "30 DIAS";
  aviso(*v.dialogos,
        "A regra de vencimento da tabela de preços 30 DIAS não dá uma data válida para a venda de 10/03/2026. "
        "Verifique o cadastro da tabela de preços.");
  EXPECT_FALSE(v.paga("CHEQUE PRE", "10,00", "PRAZO"));
  EXPECT_TRUE(v.pagamentosGravados().empty());
}
