// The Daruma library over the emulated core: a whole coupon in its calls and comma amounts, and the printer's
// refusals as extended error codes behind a result of 1, a printer that does not answer as a result of 0.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "platform/core/clock.h"
#include "platform/devices/daruma.h"
#include "tests/support/fixtures.h"

using namespace vd::devices;
using vd::Currency;

namespace {

// Expected amounts are written with a point, unlike the comma text the library takes. value()
// throws on text that does not parse, so a mistyped expectation stops the test instead of being
// compared as some other amount.
Currency money(const char* text) {
  return Currency::parse(QString::fromLatin1(text)).value();
}

// The core keeps its files in the temporary folder and the library drives that same core, so the
// members must stay in this order: folder, then core, then library. Tests send commands through
// lib and look at the effect, or set paper and faults, through ecf.
struct Daruma {
  vd::test::TempProgramFolder folder;
  std::shared_ptr<vd::FakeSleeper> sleeper = std::make_shared<vd::FakeSleeper>();
  std::shared_ptr<FiscalPrinterCore> ecf = std::make_shared<FiscalPrinterCore>(folder.path());
  EmulatedDaruma lib{ecf};
  Daruma() {
    // The sleeper is set outside this object, so the destructor has to take it back or the next
    // test would inherit it. With the fake one, waits on a busy printer are recorded in pauses.
    vd::setSleeper(sleeper);
    ecf->programPaymentForm("DINHEIRO");
    ecf->programPaymentForm("CARTAO");
  }
  ~Daruma() { vd::setSleeper(nullptr); }

  // Reads the error of the command just sent. The result must be exactly three digits, so the call
  // has to replace the four blanks, not just write over the first ones. EXPECT is used because an
  // ASSERT cannot return from a function that has a value.
  QString erro() {
    QString e(4, u' ');
    EXPECT_EQ(lib.Daruma_FI_RetornaErroExtendido(e), 1);
    return e;
  }
  QString status() {
    QString s(2, u' ');
    EXPECT_EQ(lib.Daruma_FI_StatusCupomFiscal(s), 1);
    return s;
  }
};

}  // namespace

TEST(EmulatedDaruma, CouponWithItemAdjustmentsSubtotalPaymentsAndVoucher) {
  Daruma p;
  EXPECT_EQ(p.status(), "0");
  ASSERT_EQ(p.lib.Daruma_FI_AbreCupom("12345678909"), 1);
  EXPECT_EQ(p.erro(), "000");
  EXPECT_EQ(p.status(), "1");
  QString coo(6, u' ');
  ASSERT_EQ(p.lib.Daruma_FI_NumeroCupom(coo), 1);
  EXPECT_EQ(coo, "000001");
  EXPECT_EQ(p.ecf->coupon().buyerId, "12345678909");

  // 2 x 5,00 with 1,50 off; 1,5 kg at 1,234 with three decimals and 0,15 on top (a negative discount).
  ASSERT_EQ(p.lib.Daruma_FI_UsaUnidadeMedida("PC"), 1);
  ASSERT_EQ(p.lib.Daruma_FI_VendeItem("7891", "ARROZ", "FF", "F", "2,000", 2, "5,00", "$", "1,50"), 1);
  EXPECT_EQ(p.erro(), "000");
  // 1,5 x 1,234 is 1,851, and the negative discount adds 0,15: 2,001, kept as 2,00. The argument
  // before the price gives its decimals, 3 here and 2 for the other items.
  ASSERT_EQ(p.lib.Daruma_FI_VendeItem("7892", "FEIJAO", "FF", "F", "1,500", 3, "1,234", "$", "-0,15"), 1);
  EXPECT_EQ(p.erro(), "000");
  // Sold only to be cancelled: the item stays in the list as the third one, marked cancelled, but
  // its 2,00 is left out of the subtotal.
  ASSERT_EQ(p.lib.Daruma_FI_VendeItem("7893", "SAL", "FF", "F", "1,000", 2, "2,00", "$", "0,00"), 1);
  ASSERT_EQ(p.lib.Daruma_FI_CancelaItemGenerico("003"), 1);
  EXPECT_EQ(p.erro(), "000");
  // A reference, not a copy: the checks after the closing read the state, payments and change of
  // this same coupon through it.
  const Coupon& c = p.ecf->coupon();
  ASSERT_EQ(c.items.size(), 3u);
  EXPECT_EQ(c.items[0].unit, "PC");
  EXPECT_EQ(c.items[1].unit, "UN");  // the unit is given again for each item
  EXPECT_EQ(c.items[0].total, money("8.50"));
  EXPECT_EQ(c.items[1].unitPrice, money("1.234"));
  EXPECT_EQ(c.items[1].total, money("2.00"));
  EXPECT_TRUE(c.items[2].cancelled);

  QString subtotal(14, u' ');
  ASSERT_EQ(p.lib.Daruma_FI_SubTotal(subtotal), 1);
  // Cents without a comma, filled with zeros to 14 digits: 8,50 + 2,00 = 10,50 gives 1050.
  EXPECT_EQ(subtotal, "00000000001050");
  ASSERT_EQ(p.lib.Daruma_FI_IniciaFechamentoCupom("D", "$", "0,50"), 1);
  EXPECT_EQ(p.erro(), "000");
  // Forms by their number in the printer's table or by name.
  ASSERT_EQ(p.lib.Daruma_FI_EfetuaFormaPagamento("02", "4,00"), 1);
  // The card has to come first. The total is 10,50 - 0,50 = 10,00, and the core refuses a payment
  // once the total is covered, so 10,00 in cash first would leave no room for the card. Paid in
  // this order, 4,00 + 10,00 = 14,00 leaves 4,00 of change.
  ASSERT_EQ(p.lib.Daruma_FI_EfetuaFormaPagamento("DINHEIRO", "10,00"), 1);
  EXPECT_EQ(p.erro(), "000");
  ASSERT_EQ(p.lib.Daruma_FI_IdentificaConsumidor("MARIA", "RUA A", "12345678909"), 1);
  ASSERT_EQ(p.lib.Daruma_FI_TerminaFechamentoCupom("OBRIGADO"), 1);
  EXPECT_EQ(p.erro(), "000");
  EXPECT_EQ(c.state, CouponState::Closed);
  EXPECT_EQ(c.total(), money("10.00"));
  EXPECT_EQ(c.payments[0].form, "CARTAO");
  EXPECT_EQ(c.change(), money("4.00"));
  const QString fita = p.ecf->journalLines(c.coo).join(u'\n');
  EXPECT_TRUE(fita.contains("OBRIGADO"));
  EXPECT_TRUE(fita.contains("MARIA"));
  EXPECT_EQ(p.status(), "0");
  QString ccf(6, u' ');
  ASSERT_EQ(p.lib.Daruma_FI_ContadorCupomFiscal(ccf), 1);
  EXPECT_EQ(ccf, "000001");

  // The card's linked voucher, its text in CR LF lines, then a managerial report.
  ASSERT_EQ(p.lib.Daruma_FI_AbreComprovanteNaoFiscalVinculado("02", "4,00", coo), 1);
  EXPECT_EQ(p.erro(), "000");
  ASSERT_EQ(p.lib.Daruma_FI_UsaComprovanteNaoFiscalVinculado("LINHA 1\r\nLINHA 2"), 1);
  ASSERT_EQ(p.lib.Daruma_FI_FechaComprovanteNaoFiscalVinculado(), 1);
  EXPECT_EQ(p.erro(), "000");
  EXPECT_EQ(p.ecf->counters().cdc, 1);
  // The voucher must be closed by now, because the core refuses a managerial report while a
  // voucher is open.
  ASSERT_EQ(p.lib.Daruma_FI_AbreRelatorioGerencial(), 1);
  ASSERT_EQ(p.lib.Daruma_FI_RelatorioGerencial("RESUMO"), 1);
  ASSERT_EQ(p.lib.Daruma_FI_FechaRelatorioGerencial(), 1);
  EXPECT_EQ(p.erro(), "000");
  EXPECT_EQ(p.ecf->openDocument(), OpenDocument::None);
}

// Each refusal: the call still returns 1 (the printer got it) and the extended error tells why; nothing of
// the refused command is on the coupon.
TEST(EmulatedDaruma, RefusalsAsExtendedErrorCodes) {
  // One row of the table: prepara brings a new printer to the state wanted, chamada sends the
  // single command under test, and codigo is the extended error it must leave.
  struct Caso {
    const char* nome;
    std::function<void(Daruma&)> prepara;
    std::function<int(EmulatedDaruma&)> chamada;
    const char* codigo;
  };
  auto abre = [](Daruma& p) { p.lib.Daruma_FI_AbreCupom(""); };
  auto comItem = [](Daruma& p) {
    p.lib.Daruma_FI_AbreCupom("");
    p.lib.Daruma_FI_VendeItem("1", "ARROZ", "FF", "F", "1,000", 2, "5,00", "$", "0,00");
  };
  // A sale with nothing wrong in it, so that in the rows using it the refusal can only come from
  // the printer's state.
  auto vende = [](EmulatedDaruma& l) {
    return l.Daruma_FI_VendeItem("2", "FEIJAO", "FF", "F", "1,000", 2, "3,00", "$", "0,00");
  };
  const Caso casos[] = {
      {"item sem cupom", [](Daruma&) {}, vende, "011"},
      {"cupom ja aberto", abre, [](EmulatedDaruma& l) { return l.Daruma_FI_AbreCupom(""); }, "056"},
      {"sem papel",
       [&](Daruma& p) {
         // The coupon opens before the paper runs out. In the other order the opening itself would
         // be refused, and the sale would be tried with no coupon.
         abre(p);
         p.ecf->setPaperOut(true);
       },
       vende, "050"},
      {"aliquota", abre,
       [](EmulatedDaruma& l) { return l.Daruma_FI_VendeItem("2", "X", "09", "F", "1,000", 2, "3,00", "$", "0,00"); },
       "018"},
      {"desconto acima do item", abre,
       [](EmulatedDaruma& l) { return l.Daruma_FI_VendeItem("2", "X", "FF", "F", "1,000", 2, "3,00", "$", "3,50"); },
       "024"},
      {"pagamento antes do subtotal", comItem,
       [](EmulatedDaruma& l) { return l.Daruma_FI_EfetuaFormaPagamento("01", "5,00"); }, "039"},
      {"forma fora da tabela",
       [&](Daruma& p) {
         // The closing needs an item on the coupon, since the core refuses a subtotal without one.
         // With the closing started, only the form number can be at fault.
         comItem(p);
         p.lib.Daruma_FI_IniciaFechamentoCupom("D", "$", "0,00");
       },
       [](EmulatedDaruma& l) { return l.Daruma_FI_EfetuaFormaPagamento("09", "5,00"); }, "049"},
      {"fechamento sem pagamento",
       [&](Daruma& p) {
         comItem(p);
         p.lib.Daruma_FI_IniciaFechamentoCupom("D", "$", "0,00");
       },
       [](EmulatedDaruma& l) { return l.Daruma_FI_TerminaFechamentoCupom(""); }, "039"},
      {"item a cancelar", comItem, [](EmulatedDaruma& l) { return l.Daruma_FI_CancelaItemGenerico("007"); }, "015"},
      {"nada a cancelar", [](Daruma&) {}, [](EmulatedDaruma& l) { return l.Daruma_FI_CancelaCupom(); }, "012"},
      {"recusa",
       [&](Daruma& p) {
         abre(p);
         // The first number says which command to refuse, counted from this call, so 1 is the very
         // next one. Set before abre, it would be spent on the opening.
         p.ecf->setFaults({1, 0, false});
       },
       vende, "005"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Daruma p;
    k.prepara(p);
    // Counted after prepara, because the rows start from different coupons: none or one item
    // already sold. The refused call must leave that number as it was.
    const size_t itens = p.ecf->coupon().items.size();
    EXPECT_EQ(k.chamada(p.lib), 1);
    EXPECT_EQ(p.erro(), k.codigo);
    EXPECT_EQ(p.ecf->coupon().items.size(), itens);
  }
}

// A printer that does not answer: 0 from every call after a bounded wait on a busy one, the status triple
// empty; ST1 128 out of paper, 64 on little paper.
TEST(EmulatedDaruma, NoAnswerAndStatusTriple) {
  Daruma p;
  int ack = -1, st1 = -1, st2 = -1;
  ASSERT_EQ(p.lib.Daruma_FI_RetornoImpressora(ack, st1, st2), 1);
  EXPECT_EQ(std::tuple(ack, st1, st2), std::tuple(6, 0, 0));
  p.ecf->setPaperLow(true);
  p.lib.Daruma_FI_RetornoImpressora(ack, st1, st2);
  EXPECT_EQ(st1, 64);
  // Little paper is still set here, yet ST1 must be 128 and not 192: out of paper takes the place
  // of the 64 instead of adding to it.
  p.ecf->setPaperOut(true);
  p.lib.Daruma_FI_RetornoImpressora(ack, st1, st2);
  EXPECT_EQ(st1, 128);
  // Paper goes back in so that the failed opening below comes from the busy printer alone.
  p.ecf->setPaperOut(false);

  p.ecf->setFaults({.busyTimes = 1000});
  EXPECT_EQ(p.lib.Daruma_FI_AbreCupom(""), 0);
  // One pause between two tries and none after the last, so n tries leave n - 1 pauses. This also
  // shows that no earlier call of the test waited.
  EXPECT_EQ(int(p.sleeper->pauses.size()), EmulatedDaruma::kBusyTries - 1);
  EXPECT_FALSE(p.ecf->couponOpen());
  p.ecf->setFaults({0, 0, true});
  EXPECT_EQ(p.lib.Daruma_FI_VerificaImpressoraLigada(), 0);
  EXPECT_EQ(p.lib.Daruma_FI_RetornoImpressora(ack, st1, st2), 0);
  // ST1 still held 128 from the last answer, so the zeros show that a failed call clears its
  // outputs and leaves no old status behind.
  EXPECT_EQ(std::tuple(ack, st1, st2), std::tuple(0, 0, 0));
  p.ecf->setFaults({});
  EXPECT_EQ(p.lib.Daruma_FI_VerificaImpressoraLigada(), 1);

  EXPECT_EQ(p.lib.Daruma_Registry_AlteraRegistry("Porta", "Default"), 1);
  EXPECT_EQ(p.lib.registro().at("Porta"), "Default");
}
