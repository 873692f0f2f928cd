// Cancellation against the loopback SEFAZ and the database: the invoice recorded only when SEFAZ registered the
// event, the reversals chosen, a refused reversal undoing the whole sequence, the cancellation already known at
// SEFAZ, and the ICMS-ST payable's number taken out of its grouped list.
#include <gtest/gtest.h>

#include "nfevendrino/cancelamento.h"
#include "nfevendrino/stpagar.h"
#include "platform/core/clock.h"
#include "nfevendrino/tests/sefaznfe.h"

using namespace nfevendrino;
using fixtures::Chamada;
using sharedtest::u;

namespace {

// Long enough for the 15 characters the NF-e layout demands of a justification, and accented on
// purpose: the database keeps the accents while the event sent carries none.
const QString kJust = u("Cancelamento por erro de digitação no pedido");

// Each test starts from one authorised invoice, 000050, with one item, one instalment and one open
// receivable, so a count of 1 or 0 tells whether a reversal ran.
class Cancelar : public nfetest::OperacaoSEFAZ {
 protected:
  void SetUp() override {
    OperacaoSEFAZ::SetUp();
    chave = notaAutorizada(u("000050"), 50);
    // Items, instalments and receivables of the invoice, and a service call tied to it.
    c->execSQL(
        u("INSERT INTO NFITENS (NFI_EMPRESA, NFI_CODIGO, NFI_TIPO, NFI_SEQI, NFI_PRODUTO, NFI_VLRUNIT) VALUES "
          "('01', '000050', 'NF', 1, '0000001', 10)"));
    c->execSQL(
        u("INSERT INTO NFVENCS (NFV_EMPRESA, NFV_NF, NFV_TIPO, NFV_DOCTO, NFV_VENCDATA, NFV_VALOR) VALUES "
          "('01', '000050', 'NF', '50/1', '2027-01-16', 10)"));
    // Open means PEDVV_BAIXADOSN 'N' with nothing settled; the refusal test turns this same row
    // into a settled one.
    c->execSQL(
        u("INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
          "PEDVV_NOTAFISCAL, PEDVV_TIPONF, PEDVV_BAIXADOSN, PEDVV_VALORBAIXADO, PEDVV_VALOR) VALUES ('01', "
          "'000123', '000001', '2027-01-16', '50/1', '000050', 'NF', 'N', 0, 10)"));
  }
  // The situation query says authorised, the event gets the answer given.
  void sefazResponde(int cStatEvento, const QString& motivo, const QString& nProt) {
    // The handlers run after this method has returned, so they hold copies: the key as it is now,
    // and in the second one the parameters too.
    const QString k = chave;
    sefaz->roteiro("consSitNFe", {[k](const Chamada&) {
                     return nfetest::situacao(100, u("Autorizado o uso da NF-e"), k, u("135260000000031"));
                   }});
    // 110111 is the event type of a cancellation. An empty nProt gives a reply without a protocol,
    // as a refusal has.
    sefaz->roteiro("envEvento",
                   {[=](const Chamada&) { return nfetest::evento(k, u("110111"), cStatEvento, motivo, nProt); }});
  }
  // The question, a justification too short and then the right one.
  void confirmaComJustificativa(sharedtest::ScriptedDialogs& s) {
    // The number 50 is part of the expected text, so this script fits only the invoice of SetUp.
    s->expect(u("VENDRINO"), u("Atenção! Você tem certeza que deseja cancelar a Nota Fiscal Eletrônica número: 50 ?"))
        .answer(vd::MsgDlgBtn::Yes);
    // Five characters are refused and the same prompt opens again, which is why it is expected
    // twice.
    s->expect(u("Vendrino - WebServices Cancelamento"), std::nullopt).type(u("Valor"), u("curta")).press(u("OK"));
    s->expect(u("Vendrino - WebServices Cancelamento"), std::nullopt).type(u("Valor"), kJust).press(u("OK"));
  }
  // Joins both statuses and the reason, so one comparison covers the whole record: "I|I|" is the
  // untouched invoice, its NULL reason reading as empty text. The invoice must exist, as the first
  // row is read unchecked.
  QString status() const {
    const auto r =
        c->select(u("SELECT NF_STATUS, NF_STATUSNFE, NF_MOTIVOCANCELAMENTO FROM NFISCAL WHERE NF_NUMERO = "
                    "'000050'"));
    return r.rows[0][0].toString() + u'|' + r.rows[0][1].toString() + u'|' + r.rows[0][2].toString();
  }
  int conta(const char* sql) const { return c->selectValue(u(sql)).toInt(); }
  QString chave;
};

// Follows the full path: query, event, recording, then the reversals, each leaving its own audit
// row.
TEST_F(Cancelar, ARegisteredEventCancelsTheInvoiceAndRunsTheChosenReversals) {
  sefazResponde(135, u("Evento registrado e vinculado a NF-e"), u("135260000000032"));
  OpcoesCancelamento o;
  o.ExcluirINFNFe = o.ExcluirCR = true;
  CancelamentoNFe canc(*emissor, nfe);
  {
    sharedtest::ScriptedDialogs s;
    confirmaComJustificativa(s);
    // The notices come in this order: SEFAZ's reason, the event's protocol, and the success text
    // once the reversals are done.
    aviso(s, u("Evento registrado e vinculado a NF-e"));
    aviso(s, u("Protocolo de cancelamento: 135260000000032"));
    aviso(s, u("Procedimento efetuado com sucesso!"));
    EXPECT_EQ(canc.Cancelar(u("000050"), o), CancelamentoNFe::Resultado::Cancelada);
  }
  const auto eventos = sefaz->chamadas(u("envEvento"));
  ASSERT_EQ(eventos.size(), 1);
  EXPECT_TRUE(eventos[0].schemaOk) << eventos[0].schemaErro.toStdString();
  EXPECT_EQ(eventos[0].assinaturaOk, 1);
  // The protocol sent is the authorisation's, ending in 31, which the situation query returned;
  // the event's own, ending in 32, exists only in the answer. The justification is checked by its
  // beginning and goes out without accents.
  for (const QString& campo : {u("<tpEvento>110111</tpEvento>"), u("<chNFe>") + chave + u("</chNFe>"),
                               u("<nProt>135260000000031</nProt>"), u("<xJust>Cancelamento por erro de digitacao")})
    EXPECT_TRUE(eventos[0].mensagem.contains(campo)) << campo.toStdString();
  EXPECT_EQ(status(), u("C|C|") + kJust);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM NFITENS"), 0);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM NFVENCS"), 0);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM PEDIVEV"), 0);
  // The list also fixes the sequence: the cancellation, then items, instalments and receivables.
  EXPECT_EQ(auditoria(),
            QStringList({u("Nota Fiscal Eletrônica: 50 Cancelada. Protocolo de cancelamento: 135260000000032. "
                           "Justificativa: ") +
                             kJust,
                         u("Exclusão dos itens da NF-e: 000050 através da tela de cancelamento de NFe."),
                         u("Exclusão dos vencimentos da NF-e: 000050 através da tela de cancelamento de NFe."),
                         u("Exclusão dos vencimentos do contas a receber relacionados a NF-e: 000050 através da tela "
                           "de cancelamento de NFe.")}));
}

// Only 135, 136 and 155 mean that SEFAZ registered the cancellation; any other answer leaves every row as it was.
TEST_F(Cancelar, AnAnswerThatIsNoRegistrationLeavesTheInvoiceUntouched) {
  // Both rounds use the same invoice, so the second also depends on the first having left it
  // authorised.
  for (const auto& [cStat, motivo] : {std::pair{205, u("Rejeição: NF-e está denegada na base de dados da SEFAZ")},
                                      std::pair{573, u("Rejeição: Duplicidade de Evento")}}) {
    SCOPED_TRACE(cStat);
    sefazResponde(cStat, motivo, {});
    OpcoesCancelamento o;
    // A reversal is asked for so that the item still counted below shows that a refusal stops
    // before the reversals too.
    o.ExcluirINFNFe = true;
    CancelamentoNFe canc(*emissor, nfe);
    sharedtest::ScriptedDialogs s;
    confirmaComJustificativa(s);
    aviso(s, motivo);
    EXPECT_EQ(canc.Cancelar(u("000050"), o), CancelamentoNFe::Resultado::Recusado);
    EXPECT_EQ(status(), u("I|I|"));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NFITENS"), 1);
    EXPECT_TRUE(auditoria().isEmpty());
  }
}

// The recording of the cancellation and the reversals are undone separately: SEFAZ has already
// registered the event, so the invoice must stay cancelled even when a reversal cannot be done.
TEST_F(Cancelar, ARefusedReversalUndoesTheWholeSequenceAndTheInvoiceStaysCancelled) {
  // A receivable settled in full, 10 of 10, is what makes the last reversal refuse.
  c->execSQL(u("UPDATE PEDIVEV SET PEDVV_BAIXADOSN = 'S', PEDVV_VALORBAIXADO = 10"));
  sefazResponde(135, u("Evento registrado e vinculado a NF-e"), u("135260000000033"));
  OpcoesCancelamento o;
  o.ExcluirINFNFe = o.ExcluirCR = true;
  CancelamentoNFe canc(*emissor, nfe);
  sharedtest::ScriptedDialogs s;
  confirmaComJustificativa(s);
  aviso(s, u("Evento registrado e vinculado a NF-e"));
  aviso(s, u("Protocolo de cancelamento: 135260000000033"));
  // The refusal takes the place of the success notice, yet the result below is still Cancelada.
  aviso(s, u("Atenção há parcela(s) baixada(s) referente ao vencimento da NFe, não será possível estorna-la(s)."));
  EXPECT_EQ(canc.Cancelar(u("000050"), o), CancelamentoNFe::Resultado::Cancelada);
  EXPECT_EQ(status(), u("C|C|") + kJust);
  // The items deleted before the refusal are back, with no audit row of theirs.
  EXPECT_EQ(conta("SELECT COUNT(*) FROM NFITENS"), 1);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM NFVENCS"), 1);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM PEDIVEV"), 1);
  // The one row left is the cancellation's own.
  EXPECT_EQ(auditoria().size(), 1);
}

TEST_F(Cancelar, ACancellationAlreadyAtSEFAZIsRecordedWithoutAnEventAndAnNFCeCancelsItsOrder) {
  // Removes the invoice of SetUp so that the NFC-e is the only one; the type must change as well,
  // because the issuer's arguments still say "NF".
  c->execSQL(u("DELETE FROM NFISCAL"));
  tipo("NC");
  chave = notaAutorizada(u("000060"), 60, u("NC"));
  // The number equals the NF_PEDIDO that notaAutorizada writes, which is how the order is found.
  c->execSQL(u("INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_STATUS) VALUES ('01', '000123', 'F')"));
  param("4.18.263", "Sim");
  const QString k = chave;
  // Status 101 with no protocol: SEFAZ already holds the cancellation. No answer is scripted for
  // an event, since none may be sent.
  sefaz->roteiro("consSitNFe",
                 {[k](const Chamada&) { return nfetest::situacao(101, u("Cancelamento de NF-e homologado"), k, {}); }});
  CancelamentoNFe canc(*emissor, nfe);
  sharedtest::ScriptedDialogs s;
  s->expect(u("VENDRINO"),
            u("Atenção! Você tem certeza que deseja cancelar a Nota Fiscal do Consumidor Eletrônica número: 60 ?"))
      .answer(vd::MsgDlgBtn::Yes);
  // The justification is still asked for, although nothing is sent.
  s->expect(u("Vendrino - WebServices Cancelamento"), std::nullopt).type(u("Valor"), kJust).press(u("OK"));
  EXPECT_EQ(canc.Cancelar(u("000060"), OpcoesCancelamento{}), CancelamentoNFe::Resultado::Cancelada);
  EXPECT_TRUE(sefaz->chamadas(u("envEvento")).isEmpty());
  EXPECT_EQ(c->selectValue(u("SELECT NF_STATUSNFE FROM NFISCAL WHERE NF_NUMERO = '000060'")).toString(), u("C"));
  // The related order of parameter 4.18.263, from the invoice's own order.
  EXPECT_EQ(c->selectValue(u("SELECT PEDV_STATUS FROM PEDIVE")).toString(), u("C"));
  // The NFC-e's order is cancelled with the invoice here too, not only when the event is sent: a cancellation
  // registered at SEFAZ whose recording failed is recorded by this way on the next attempt.
  const QStringList a = auditoria();
  ASSERT_EQ(a.size(), 3);
  // Only the beginning is compared, as this reply brings no protocol to check.
  EXPECT_TRUE(a[0].startsWith(u("Nota Fiscal do Consumidor Eletrônica: 60 Cancelada. Protocolo de cancelamento: ")));
  EXPECT_EQ(a[1], u("Pedido de Venda: 000123 vinculado a Nota Fiscal do Consumidor Eletrônica: 60 Cancelada."));
  EXPECT_EQ(a[2], u("Cancelamento do pedido 000123  relacionado a NFC-e: 000060 Tipo da NF: NC"));
}

// Two ways to stop before SEFAZ: no option chosen, and a user without the right. Both return
// NadaFeito.
TEST_F(Cancelar, TheRightAndAnEmptyChoiceSendNothing) {
  CancelamentoNFe canc(*emissor, nfe);
  {
    sharedtest::ScriptedDialogs s;
    aviso(s, u("Não foi selecionada nenhuma opção para o cancelamento, a NF-e não será cancelada!"));
    OpcoesCancelamento nada;
    // Cancelling is on by default, as the other tests show by leaving it alone, so an empty choice
    // has to switch it off.
    nada.CancelarNFe = false;
    EXPECT_EQ(canc.Cancelar(u("000050"), nada), CancelamentoNFe::Resultado::NadaFeito);
  }
  tiraDireito("4.32.02.001");
  sharedtest::ScriptedDialogs s;
  // Scripted without aviso because this text does not end in the two line breaks.
  s->expect(std::nullopt, u("Operação Bloqueada")).press(u("OK"));
  EXPECT_EQ(canc.Cancelar(u("000050"), OpcoesCancelamento{}), CancelamentoNFe::Resultado::NadaFeito);
  // Without a service name the list covers every call, so even the situation query is ruled out.
  EXPECT_TRUE(sefaz->chamadas().isEmpty());
  EXPECT_EQ(status(), u("I|I|"));
}

// A grouped ICMS-ST payable holding three invoices loses the cancelled one's amount and number; 12 stays in 123.
TEST_F(Cancelar, TheGroupedPayableLosesOnlyThisInvoicesAmountAndNumber) {
  // Renumbers the only invoice to 000012. Its 15 of ICMS-ST is the amount the payable of 45 must
  // lose, leaving 30.
  c->execSQL(
      u("UPDATE NFISCAL SET NF_NUMERO = '000012', NF_CLIUF = 'MG', NF_EMISSAO = '2026-12-10', "
        "NF_ICMSSUBSTITUICAO = 15"));
  // With the rule "EMISSÃO" the due date is the emission itself, 2026-12-10, which the payable
  // inserted below carries as its date and, as 10122026, in its document number.
  c->execSQL(
      u("UPDATE OR INSERT INTO ESTADOS (EST_SIGLA, EST_FORNECEDORST, EST_DIAVENCTO, EST_PARAMDATA, "
        "EST_AGRUPALANCTOST) VALUES ('MG', '000009', NULL, 'EMISSÃO', 'Sim') MATCHING (EST_SIGLA)"));
  c->execSQL(u("INSERT INTO FORNECE (FOR_CODIGO, FOR_RAZAO) VALUES ('000009', 'SEFAZ MG')"));
  const QString fixo = u("Registro gerado automaticamente pelo imposto de ICMS ST na emissão da(s) NF(s) N(s)º ");
  // The number is taken once from the middle of the list and once from its start, because a
  // different separator has to go with it in each place.
  for (const auto& [obs, esperado] : {std::pair{fixo + u("000123, 000012, 000124"), fixo + u("000123, 000124")},
                                      std::pair{fixo + u("000012, 000123"), fixo + u("000123")}}) {
    c->execSQL(u("DELETE FROM PAGAR"));
    c->execSQL(u("INSERT INTO PAGAR (PAG_EMPRESA, PAG_FORNECEDOR, PAG_TIPODOCTO, PAG_NUMERODOCTO, PAG_DATAVECTO, "
                 "PAG_NUMERODUPLI, PAG_VALOR, PAG_OBS) VALUES ('01', '000009', 'BO', '10122026', '2026-12-10', "
                 "'10122026/1', 45, :O)"),
               {{"O", obs}});
    OpcoesCancelamento o;
    // With the cancellation off and the options run directly, there is no dialog and no SEFAZ
    // call; only the payable's reversal is exercised.
    o.CancelarNFe = false;
    o.EstornarPagarNFe = true;
    CancelamentoNFe canc(*emissor, nfe);
    EXPECT_TRUE(canc.ExecutarOpcoesCancelamento(u("000012"), u("NF"), u("000001"), o));
    const auto r = c->select(u("SELECT PAG_VALOR, PAG_OBS FROM PAGAR"));
    EXPECT_EQ(r.rows[0][0].toDouble(), 30);
    EXPECT_EQ(r.rows[0][1].toString(), esperado);
  }
}

// The reversal looks the payable up by the due date its authorisation computed, also when the cancellation comes
// days later: a due day equal to the emission's day, or one the month lacks, finds the row written then.
TEST_F(Cancelar, TheReversalFindsThePayableItsAuthorisationWrote) {
  // Thirteen days after the 10 December emissions. A due date worked out from today instead of the
  // emission would, for due day 10, give 10 January and miss the row.
  auto relogio = std::make_shared<vd::FixedClock>(QDateTime(QDate(2026, 12, 23), QTime(9, 0)));
  vd::setClock(relogio);
  // A shared_ptr built with a deleter calls it even for a null pointer, so the clock is cleared on
  // every way out of the test, a failed ASSERT included.
  const std::shared_ptr<void> restaura(nullptr, [](void*) { vd::setClock(nullptr); });
  c->execSQL(u("INSERT INTO FORNECE (FOR_CODIGO, FOR_RAZAO) VALUES ('000009', 'SEFAZ MG')"));
  // How the expected dates arise: day 10 is not before the emission's 10th, so the month stays;
  // November has no day 31, so its 30th is used; 31 January 2027 is a Sunday, so the date moves
  // back to Friday the 29th.
  const struct {
    const char* caso;
    const char* regra;
    const char* dia;  // nullptr: none
    const char* emissao;
    const char* agrupa;
    const char* vencimento;
  } casos[] = {
      {"due day on the emission's day", "VENCIMENTO", "10", "2026-12-10", "Não", "2026-12-10"},
      {"grouped, due day on the emission's day", "VENCIMENTO", "10", "2026-12-10", "Sim", "2026-12-10"},
      {"due day the month lacks", "VENCIMENTO", "31", "2026-11-15", "Sim", "2026-11-30"},
      {"last working day of the next month", "ÚLTIMO DIA DO MÊS SEQUENTE", nullptr, "2026-12-10", "Sim",
       "2027-01-29"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    // Each case must see only the payable it writes itself, since the checks below read PAGAR
    // without a filter.
    c->execSQL(u("DELETE FROM PAGAR"));
    c->execSQL(u("UPDATE NFISCAL SET NF_CLIUF = 'MG', NF_EMISSAO = :D, NF_ICMSSUBSTITUICAO = 15"),
               {{"D", QDate::fromString(u(caso.emissao), Qt::ISODate)}});
    // A missing day is bound as NULL, which the last-day rule accepts because it does not use the
    // day.
    c->execSQL(u("UPDATE OR INSERT INTO ESTADOS (EST_SIGLA, EST_DESCRICAO, EST_FORNECEDORST, EST_DIAVENCTO, "
                 "EST_PARAMDATA, EST_AGRUPALANCTOST) VALUES ('MG', 'MINAS GERAIS', '000009', :DIA, :R, :A) MATCHING "
                 "(EST_SIGLA)"),
               {{"DIA", caso.dia ? QVariant(u(caso.dia)) : QVariant()}, {"R", u(caso.regra)}, {"A", u(caso.agrupa)}});
    // The payable is written by the same routine the authorisation uses, not by hand, so the
    // reversal is tested against its real document number and date.
    GeraContasPagarST(*c, emissor->auditoria, {u("01"), u("000050"), u("NF")});
    // Stops the test if the row is missing or has another date, since the reversal would then
    // prove nothing.
    ASSERT_EQ(c->selectValue(u("SELECT PAG_DATAVECTO FROM PAGAR")).toDate(),
              QDate::fromString(u(caso.vencimento), Qt::ISODate));
    OpcoesCancelamento o;
    o.CancelarNFe = false;
    o.EstornarPagarNFe = true;
    CancelamentoNFe canc(*emissor, nfe);
    EXPECT_TRUE(canc.ExecutarOpcoesCancelamento(u("000050"), u("NF"), u("000001"), o));
    // A grouped row keeps its place with 15 - 15 = 0, while an ungrouped one belongs to this
    // invoice alone and is deleted.
    if (u(caso.agrupa) == u("Sim"))
      EXPECT_EQ(c->selectValue(u("SELECT PAG_VALOR FROM PAGAR")).toDouble(), 0);  // the grouped row stays
    else
      EXPECT_EQ(conta("SELECT COUNT(*) FROM PAGAR"), 0);
  }
}

}  // namespace
