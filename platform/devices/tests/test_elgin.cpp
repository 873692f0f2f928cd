// The Elgin library over the emulated core: a whole coupon in its calls and comma amounts, whole and fractional
// quantities, department items, the fiscal flags, and each refusal as a result of 0 with the printer's error
// number and text.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "platform/core/clock.h"
#include "platform/devices/elgin.h"
#include "tests/support/fixtures.h"

using namespace vd::devices;
using vd::Currency;

namespace {

Currency money(const char* text) {
  return Currency::parse(QString::fromLatin1(text)).value();
}

// Same order rule as for any core on a temporary folder: the folder must exist before the core is
// built on its path, and the core before the library that drives it. The destructor takes back the
// sleeper that the constructor set for the whole program.
struct Elgin {
  vd::test::TempProgramFolder folder;
  std::shared_ptr<vd::FakeSleeper> sleeper = std::make_shared<vd::FakeSleeper>();
  std::shared_ptr<FiscalPrinterCore> ecf = std::make_shared<FiscalPrinterCore>(folder.path());
  EmulatedElgin lib{ecf};
  Elgin() {
    vd::setSleeper(sleeper);
    ecf->programPaymentForm("CARTAO");
  }
  ~Elgin() { vd::setSleeper(nullptr); }

  // The flags are bits that add up: 0 with no coupon, 1 with one open, 3 once its closing has
  // started, and 8 after the day's Z. The starting -1 cannot pass for any of these if the call
  // leaves it untouched.
  int flags() {
    int f = -1;
    EXPECT_EQ(lib.Elgin_FlagsFiscais(f), 1);
    return f;
  }
  // The number and its text come from one call and are returned together, so a test can compare
  // both for the same refusal.
  std::pair<int, QString> erro() {
    int n = -1;
    QString t;
    EXPECT_EQ(lib.Elgin_RetornoImpressora(n, t), 1);
    return {n, t};
  }
};

}  // namespace

TEST(EmulatedElgin, CouponWithQuantitiesDepartmentItemPaymentsAndVoucher) {
  Elgin p;
  EXPECT_EQ(p.flags(), 0);
  ASSERT_EQ(p.lib.Elgin_AbreCupomMFD("12345678909", "MARIA", "RUA A 10"), 1);
  EXPECT_EQ(p.flags(), 1);
  QString coo(6, u' ');
  ASSERT_EQ(p.lib.Elgin_NumeroCupom(coo), 1);
  EXPECT_EQ(coo, "000001");
  EXPECT_EQ(p.ecf->coupon().buyerName, "MARIA");

  // 3 whole at 2,00 with 0,50 off; 1,5 at 1,234 (three decimals) and 0,15 on top.
  ASSERT_EQ(p.lib.Elgin_VendeItem("7891", "ARROZ", "FF", "I", "0003", 2, "2,00", "$", "0,50"), 1);
  // The letter before the quantity says how to read it: with I, "0003" is 3 whole units, and with
  // F, "00001,500" is 1,5. Leading zeros do not count. Here 1,5 x 1,234 = 1,851, and 0,15 on top
  // makes 2,001, kept as 2,00.
  ASSERT_EQ(p.lib.Elgin_VendeItem("7892", "FEIJAO", "FF", "F", "00001,500", 3, "1,234", "$", "-0,15"), 1);
  // A department item needs the department in the printer.
  ASSERT_EQ(p.lib.Elgin_VendeItemDepartamento("7893", "SAL - 1KG", "FF", "2,00", "1,000", "0,00", "0,00", "01", "UN"),
            0);
  EXPECT_EQ(p.erro().first, EmulatedElgin::kErroDepartamento);
  ASSERT_EQ(p.lib.Elgin_NomeiaDepartamento(1, "GERAL"), 1);
  ASSERT_EQ(p.lib.Elgin_VendeItemDepartamento("7893", "SAL - 1KG", "FF", "2,00", "1,000", "0,00", "0,00", "01", "UN"),
            1);
  // The department item is number 003 because its first, refused sale took no number. Cancelled,
  // it stays in the list, but its 2,00 does not reach the total.
  ASSERT_EQ(p.lib.Elgin_CancelaItemGenerico("003"), 1);
  const Coupon& c = p.ecf->coupon();
  ASSERT_EQ(c.items.size(), 3u);
  // Quantities are held in thousandths, so 3 whole units are 3000.
  EXPECT_EQ(c.items[0].quantityMilli, 3000);
  EXPECT_EQ(c.items[0].total, money("5.50"));
  EXPECT_EQ(c.items[1].total, money("2.00"));
  EXPECT_EQ(c.items[2].description, "SAL - 1KG");
  EXPECT_TRUE(c.items[2].cancelled);

  ASSERT_EQ(p.lib.Elgin_IniciaFechamentoCupom("D", "$", "0,50"), 1);
  EXPECT_EQ(p.flags(), 3);
  // The card goes first because it leaves part of the total open for the cash: 5,50 + 2,00 - 0,50
  // = 7,00, of which 4,00 is paid here. The 10,00 in cash then brings it to 14,00, so the change
  // is 7,00 and only happens to equal the total.
  ASSERT_EQ(p.lib.Elgin_EfetuaFormaPagamento("02", "4,00"), 1);
  ASSERT_EQ(p.lib.Elgin_EfetuaFormaPagamento("DINHEIRO", "10,00"), 1);
  ASSERT_EQ(p.lib.Elgin_TerminaFechamentoCupom("OBRIGADO"), 1);
  EXPECT_EQ(c.state, CouponState::Closed);
  EXPECT_EQ(c.total(), money("7.00"));
  EXPECT_EQ(c.change(), money("7.00"));
  EXPECT_EQ(p.flags(), 0);
  QString ccf(6, u' ');
  ASSERT_EQ(p.lib.Elgin_ContadorCupomFiscal(ccf), 1);
  EXPECT_EQ(ccf, "000001");

  // The coupon number may be left empty. The form and the amount are those of the card payment
  // made above.
  ASSERT_EQ(p.lib.Elgin_AbreComprovanteNaoFiscalVinculado("02", "4,00", ""), 1);
  ASSERT_EQ(p.lib.Elgin_UsaComprovanteNaoFiscalVinculado("LINHA 1\nLINHA 2\n"), 1);
  ASSERT_EQ(p.lib.Elgin_FechaComprovanteNaoFiscalVinculado(), 1);
  EXPECT_EQ(p.ecf->counters().cdc, 1);
  ASSERT_EQ(p.lib.Elgin_AbreRelatorioGerencial(), 1);
  ASSERT_EQ(p.lib.Elgin_RelatorioGerencial("RESUMO"), 1);
  ASSERT_EQ(p.lib.Elgin_FechaRelatorioGerencial(), 1);
  EXPECT_EQ(p.ecf->openDocument(), OpenDocument::None);

  // After the day's Z the flags say so.
  ASSERT_EQ(p.lib.Elgin_FechamentoDoDia(), 1);
  // Only this bit is tested, so the check holds whatever the other flags are after the Z.
  EXPECT_EQ(p.flags() & 8, 8);
}

// Each refusal answers 0, and the printer's error number and text tell why; nothing of the refused command is
// on the coupon.
TEST(EmulatedElgin, RefusalsAsErrorNumbers) {
  // One row: prepara sets up a new printer, chamada sends the command under test, and erro is the
  // number it must leave. Since each refusal returns the same 0, that number is what tells the
  // rows apart.
  struct Caso {
    const char* nome;
    std::function<void(Elgin&)> prepara;
    std::function<int(EmulatedElgin&)> chamada;
    int erro;
  };
  auto abre = [](Elgin& p) { p.lib.Elgin_AbreCupomMFD("", "", ""); };
  auto vende = [](EmulatedElgin& l) {
    return l.Elgin_VendeItem("2", "FEIJAO", "FF", "I", "0001", 2, "3,00", "$", "0,00");
  };
  const Caso casos[] = {
      {"item sem cupom", [](Elgin&) {}, vende, EmulatedElgin::kErroEstado},
      {"sem papel",
       [&](Elgin& p) {
         // Opened while there is still paper, as the core would refuse the coupon itself without
         // it.
         abre(p);
         p.ecf->setPaperOut(true);
       },
       vende, EmulatedElgin::kErroPapel},
      {"aliquota", abre,
       [](EmulatedElgin& l) { return l.Elgin_VendeItem("2", "X", "09", "I", "0001", 2, "3,00", "$", "0,00"); },
       EmulatedElgin::kErroAliquota},
      {"quantidade ilegivel", abre,
       [](EmulatedElgin& l) { return l.Elgin_VendeItem("2", "X", "FF", "X", "0001", 2, "3,00", "$", "0,00"); },
       EmulatedElgin::kErroParametro},
      {"forma fora da tabela",
       [&](Elgin& p) {
         // An item and a started closing come first, so that form 09, which is not in the table,
         // is the only thing wrong with the payment.
         abre(p);
         p.lib.Elgin_VendeItem("1", "ARROZ", "FF", "I", "0001", 2, "5,00", "$", "0,00");
         p.lib.Elgin_IniciaFechamentoCupom("D", "$", "0,00");
       },
       [](EmulatedElgin& l) { return l.Elgin_EfetuaFormaPagamento("09", "5,00"); }, EmulatedElgin::kErroFormaPagamento},
      {"recusa",
       [&](Elgin& p) {
         abre(p);
         p.ecf->setFaults({1, 0, false});
       },
       vende, EmulatedElgin::kErroRecusado},
      {"sem resposta",
       [&](Elgin& p) {
         abre(p);
         // Busy for far longer than the library keeps trying, so the sale ends as no answer. The
         // error must still be readable afterwards, because erro() expects a result of 1.
         p.ecf->setFaults({.busyTimes = 1000});
       },
       vende, EmulatedElgin::kErroSemResposta},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Elgin p;
    k.prepara(p);
    // Taken after prepara, which has already sold an item in the row for the unknown form. A
    // refused command must not change it.
    const size_t itens = p.ecf->coupon().items.size();
    EXPECT_EQ(k.chamada(p.lib), 0);
    const auto [numero, texto] = p.erro();
    EXPECT_EQ(numero, k.erro);
    // The text is compared with the library's own for the expected number, so this checks that the
    // two agree and not the wording itself.
    EXPECT_EQ(texto, EmulatedElgin::textoErro(k.erro));
    EXPECT_EQ(p.ecf->coupon().items.size(), itens);
  }
}

// The printer on or off and its status triple: ST1 128 out of paper, 64 on little paper.
TEST(EmulatedElgin, PresenceAndStatusTriple) {
  Elgin p;
  EXPECT_EQ(p.lib.Elgin_VerificaImpressoraLigada(), 1);
  int ack = -1, st1 = -1, st2 = -1;
  ASSERT_EQ(p.lib.Elgin_VerificaEstadoImpressora(ack, st1, st2), 1);
  EXPECT_EQ(std::tuple(ack, st1, st2), std::tuple(6, 0, 0));
  p.ecf->setPaperLow(true);
  p.lib.Elgin_VerificaEstadoImpressora(ack, st1, st2);
  EXPECT_EQ(st1, 64);
  p.ecf->setPaperOut(true);
  p.lib.Elgin_VerificaEstadoImpressora(ack, st1, st2);
  // Little paper has not been switched off, so 128 alone shows that out of paper replaces the 64.
  EXPECT_EQ(st1, 128);
  p.ecf->setFaults({0, 0, true});
  // Here a silent printer gives -6, while the status call below gives 0 and clears all three
  // values, although the paper is still out.
  EXPECT_EQ(p.lib.Elgin_VerificaImpressoraLigada(), -6);
  EXPECT_EQ(p.lib.Elgin_VerificaEstadoImpressora(ack, st1, st2), 0);
  EXPECT_EQ(std::tuple(ack, st1, st2), std::tuple(0, 0, 0));
}
