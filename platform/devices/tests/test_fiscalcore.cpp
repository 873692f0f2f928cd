#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "platform/devices/fiscalcore.h"

using namespace vd::devices;
using vd::Currency;
using A = FiscalAnswer;

namespace {

Currency money(const char* text) {
  return *Currency::parse(QString::fromLatin1(text));
}

FiscalPrinterCore::ItemSale item(const char* code, const char* price, int64_t qtyMilli = 1000, const char* tax = "FF") {
  FiscalPrinterCore::ItemSale i;
  i.code = QString::fromLatin1(code);
  i.description = QStringLiteral("PRODUTO ") + i.code;
  i.taxCode = QString::fromLatin1(tax);
  i.quantityMilli = qtyMilli;
  i.unitPrice = money(price);
  return i;
}

struct Printer {
  QTemporaryDir dir;
  std::shared_ptr<vd::FixedClock> clock =
      std::make_shared<vd::FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
  std::unique_ptr<FiscalPrinterCore> ecf = std::make_unique<FiscalPrinterCore>(dir.path(), clock);
  // A new process opening the same folder.
  void reopen() { ecf = std::make_unique<FiscalPrinterCore>(dir.path(), clock); }
  // One whole sale: two items, cash covering it with change.
  void sale() {
    ASSERT_EQ(ecf->openCoupon(), A::Ok);
    ASSERT_EQ(ecf->sellItem(item("1", "10.00")), A::Ok);
    ASSERT_EQ(ecf->sellItem(item("2", "2.50", 1500)), A::Ok);
    ASSERT_EQ(ecf->startClosing({}, {}), A::Ok);
    ASSERT_EQ(ecf->pay("Dinheiro", money("20")), A::Ok);
    ASSERT_EQ(ecf->finishClosing("Obrigado"), A::Ok);
  }
};

}  // namespace

// Each sequence of commands with the answer of its last command, the coupon's state and the counters.
TEST(FiscalPrinterCore, CouponStateMachine) {
  using Step = std::function<A(FiscalPrinterCore&)>;
  auto open = [](FiscalPrinterCore& e) { return e.openCoupon("12345678909"); };
  auto sell = [](FiscalPrinterCore& e) { return e.sellItem(item("789", "3.35", 2000)); };
  auto subtotal = [](FiscalPrinterCore& e) { return e.startClosing({}, {}); };
  auto payAll = [](FiscalPrinterCore& e) { return e.pay("DINHEIRO", money("10")); };
  auto payPart = [](FiscalPrinterCore& e) { return e.pay("CARTAO", money("5")); };
  auto close = [](FiscalPrinterCore& e) { return e.finishClosing("volte sempre"); };
  auto cancel = [](FiscalPrinterCore& e) { return e.cancelCoupon(); };
  auto cancelItem1 = [](FiscalPrinterCore& e) { return e.cancelItem(1); };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    A last;
    CouponState state;
    int coo, ccf, cancelled;
  };
  const Case cases[] = {
      {"open", {open}, A::Ok, CouponState::Selling, 1, 1, 0},
      {"item before opening", {sell}, A::WrongState, CouponState::Idle, 0, 0, 0},
      {"subtotal without items", {open, subtotal}, A::WrongState, CouponState::Selling, 1, 1, 0},
      {"subtotal after the only item cancelled",
       {open, sell, cancelItem1, subtotal},
       A::WrongState,
       CouponState::Selling,
       1,
       1,
       0},
      {"pay before subtotal", {open, sell, payAll}, A::WrongState, CouponState::Selling, 1, 1, 0},
      {"close with payment short",
       {open, sell, subtotal, payPart, close},
       A::PaymentNotFinished,
       CouponState::Paying,
       1,
       1,
       0},
      {"pay after covered", {open, sell, subtotal, payAll, payPart}, A::WrongState, CouponState::Paying, 1, 1, 0},
      {"whole sale", {open, sell, subtotal, payPart, payAll, close}, A::Ok, CouponState::Closed, 1, 1, 0},
      {"item after subtotal", {open, sell, subtotal, sell}, A::WrongState, CouponState::Subtotalled, 1, 1, 0},
      {"item cancel after subtotal",
       {open, sell, subtotal, cancelItem1},
       A::WrongState,
       CouponState::Subtotalled,
       1,
       1,
       0},
      {"second opening", {open, open}, A::WrongState, CouponState::Selling, 1, 1, 0},
      {"cancel open coupon", {open, sell, cancel}, A::Ok, CouponState::Closed, 1, 1, 1},
      {"cancel while paying", {open, sell, subtotal, payPart, cancel}, A::Ok, CouponState::Closed, 1, 1, 1},
      {"cancel last closed coupon", {open, sell, subtotal, payAll, close, cancel}, A::Ok, CouponState::Closed, 2, 1, 1},
      {"cancel twice",
       {open, sell, subtotal, payAll, close, cancel, cancel},
       A::WrongState,
       CouponState::Closed,
       2,
       1,
       1},
      {"nothing to cancel", {cancel}, A::WrongState, CouponState::Idle, 0, 0, 0},
      {"next coupon", {open, sell, subtotal, payAll, close, open}, A::Ok, CouponState::Selling, 2, 2, 0},
  };
  for (const Case& c : cases) {
    Printer p;
    A last = A::Ok;
    for (const Step& s : c.steps) last = s(*p.ecf);
    EXPECT_EQ(last, c.last) << c.name;
    EXPECT_EQ(p.ecf->couponState(), c.state) << c.name;
    EXPECT_EQ(p.ecf->counters().coo, c.coo) << c.name;
    EXPECT_EQ(p.ecf->counters().ccf, c.ccf) << c.name;
    EXPECT_EQ(p.ecf->counters().cancelledCoupons, c.cancelled) << c.name;
  }
}

TEST(FiscalPrinterCore, AmountsItemsAndJournal) {
  Printer p;
  ASSERT_EQ(p.ecf->openCoupon("12345678909", "Maria", "Rua A N. 1"), A::Ok);
  int n = 0;
  ASSERT_EQ(p.ecf->sellItem(item("1", "3.33", 1500), &n), A::Ok);  // 4,995 rounds to 5,00
  EXPECT_EQ(n, 1);
  auto discounted = item("2", "10.00", 1000, "01");
  discounted.discount = money("1.50");
  ASSERT_EQ(p.ecf->sellItem(discounted, &n), A::Ok);
  EXPECT_EQ(n, 2);
  ASSERT_EQ(p.ecf->sellItem(item("3", "7.00")), A::Ok);
  ASSERT_EQ(p.ecf->cancelItem(3), A::Ok);
  EXPECT_EQ(p.ecf->cancelItem(3), A::WrongState);
  EXPECT_EQ(p.ecf->cancelItem(9), A::InvalidArgument);
  EXPECT_EQ(p.ecf->sellItem(item("4", "1.00", 1000, "1900")), A::TaxNotProgrammed);
  EXPECT_EQ(p.ecf->sellItem(item("5", "1.00", 0)), A::InvalidArgument);
  const Coupon& c = p.ecf->coupon();
  EXPECT_EQ(c.items[0].total, money("5.00"));
  EXPECT_EQ(c.items[1].total, money("8.50"));
  EXPECT_EQ(c.items[1].taxCode, "01T");
  EXPECT_EQ(c.itemsTotal(), money("13.50"));
  ASSERT_EQ(p.ecf->startClosing({}, money("0.50")), A::Ok);
  EXPECT_EQ(c.total(), money("13.00"));
  ASSERT_EQ(p.ecf->pay("Cartão Débito", money("3")), A::Ok);
  ASSERT_EQ(p.ecf->pay("Dinheiro", money("20")), A::Ok);
  ASSERT_EQ(p.ecf->finishClosing("Vendedor: 1 - ANA\nCaixa: 001"), A::Ok);
  EXPECT_EQ(c.change(), money("10.00"));
  EXPECT_EQ(p.ecf->counters().grandTotal, money("20.50"));  // the cancelled item counts in the grand total
  EXPECT_EQ(p.ecf->dayCancelled(), money("7.00"));
  EXPECT_EQ(p.ecf->dayDiscounts(), money("0.50"));
  EXPECT_TRUE(p.ecf->paymentForms().contains("CARTÃO DÉBITO"));

  const QString text = p.ecf->journalLines(1).join(u'\n');
  for (const char* expected : {"CUPOM FISCAL", "CPF/CNPJ consumidor: 12345678909", "001 1 PRODUTO 1", "1,500 UN x 3,33",
                               "CANCELAMENTO ITEM 003", "Desconto sobre subtotal", "TOTAL R$", "13,00", "TROCO R$",
                               "10,00", "Vendedor: 1 - ANA", "FIM DO DOCUMENTO"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

TEST(FiscalPrinterCore, VouchersReportsAndDay) {
  Printer p;
  p.sale();
  EXPECT_EQ(p.ecf->openLinkedVoucher("CHEQUE"), A::InvalidArgument);  // not a payment of the coupon
  ASSERT_EQ(p.ecf->openLinkedVoucher("DINHEIRO"), A::Ok);
  EXPECT_EQ(p.ecf->printManagerialReport("x"), A::WrongState);
  ASSERT_EQ(p.ecf->printLinkedVoucher("Reconheco a exatidao do debito"), A::Ok);
  ASSERT_EQ(p.ecf->closeLinkedVoucher(), A::Ok);
  EXPECT_EQ(p.ecf->counters().coo, 2);
  EXPECT_EQ(p.ecf->counters().cdc, 1);
  EXPECT_TRUE(p.ecf->journalLines(2).join(u'\n').contains("Reconheco a exatidao do debito"));
  // A report after the coupon keeps it from being cancelled.
  ASSERT_EQ(p.ecf->printManagerialReport("linha 1"), A::Ok);
  ASSERT_EQ(p.ecf->printManagerialReport("linha 2"), A::Ok);
  ASSERT_EQ(p.ecf->closeManagerialReport(), A::Ok);
  EXPECT_EQ(p.ecf->cancelCoupon(), A::WrongState);
  EXPECT_EQ(p.ecf->counters().gnf, 2);

  ASSERT_EQ(p.ecf->xReport(), A::Ok);
  ASSERT_EQ(p.ecf->zReduction(), A::Ok);
  EXPECT_EQ(p.ecf->counters().crz, 1);
  EXPECT_FALSE(p.ecf->dayOpen());
  EXPECT_EQ(p.ecf->daySales(), Currency());
  EXPECT_TRUE(p.ecf->journalLines(p.ecf->counters().coo).join(u'\n').contains(u"REDUÇÃO Z"));
  EXPECT_EQ(p.ecf->openCoupon(), A::DayClosed);
  EXPECT_EQ(p.ecf->zReduction(), A::DayClosed);

  // The next day sells again; a day left open into the following day asks for its Z first.
  p.clock->set(QDateTime(QDate(2026, 12, 18), QTime(8, 0)));
  p.sale();
  p.clock->set(QDateTime(QDate(2026, 12, 19), QTime(8, 0)));
  EXPECT_EQ(p.ecf->openCoupon(), A::ZPending);
  ASSERT_EQ(p.ecf->zReduction(), A::Ok);
  EXPECT_EQ(p.ecf->lastZDate(), QDate(2026, 12, 18));
  EXPECT_EQ(p.ecf->openCoupon(), A::Ok);
}

// A coupon's card voucher stands until it is reversed: the coupon is cancelled only after the reversal, which
// names the voucher by its COO and prints a document of its own. The printer reopens with the voucher still to
// reverse.
TEST(FiscalPrinterCore, VoucherReversedBeforeTheCouponIsCancelled) {
  Printer p;
  p.sale();
  EXPECT_EQ(p.ecf->openVoucherReversal(), A::WrongState);  // nothing to reverse
  EXPECT_EQ(p.ecf->lastDocument(), LastDocument::Coupon);
  ASSERT_EQ(p.ecf->openLinkedVoucher("DINHEIRO"), A::Ok);
  ASSERT_EQ(p.ecf->printLinkedVoucher("COMPROVANTE DO CARTAO"), A::Ok);
  ASSERT_EQ(p.ecf->closeLinkedVoucher(), A::Ok);
  EXPECT_EQ(p.ecf->lastDocument(), LastDocument::LinkedVoucher);
  EXPECT_EQ(p.ecf->voucherToReverse(), 2);
  EXPECT_EQ(p.ecf->cancelCoupon(), A::WrongState);
  p.reopen();
  EXPECT_EQ(p.ecf->voucherToReverse(), 2);
  EXPECT_EQ(p.ecf->lastDocument(), LastDocument::LinkedVoucher);
  EXPECT_EQ(p.ecf->reverseLinkedVoucher(1), A::InvalidArgument);  // not that voucher
  ASSERT_EQ(p.ecf->openVoucherReversal(2, "12345678909", "MARIA", "RUA A Nº 1"), A::Ok);
  EXPECT_EQ(p.ecf->cancelCoupon(), A::WrongState);  // the reversal still open
  ASSERT_EQ(p.ecf->closeLinkedVoucher(), A::Ok);
  EXPECT_EQ(p.ecf->lastDocument(), LastDocument::VoucherReversal);
  EXPECT_EQ(p.ecf->voucherToReverse(), 0);
  EXPECT_EQ(p.ecf->reverseLinkedVoucher(), A::WrongState);
  const QString estorno = p.ecf->journalLines(3).join(u'\n');
  for (const char* expected : {"ESTORNO DE COMPROVANTE CRÉDITO OU DÉBITO", "Nome: MARIA",
                               "COO do comprovante estornado:", "000002", "DINHEIRO ESTORNADO R$", "20,00"})
    EXPECT_TRUE(estorno.contains(QString::fromUtf8(expected))) << expected << "\n" << estorno.toStdString();
  ASSERT_EQ(p.ecf->cancelCoupon(), A::Ok);
  EXPECT_TRUE(p.ecf->coupon().cancelled);
  EXPECT_EQ(p.ecf->counters().coo, 4);
  EXPECT_TRUE(p.ecf->journalLines(4).join(u'\n').contains("CANCELAMENTO DE CUPOM FISCAL"));
}

// The clock's summer time moves only with the fiscal day closed, and the printer keeps it when reopened.
TEST(FiscalPrinterCore, SummerTimeOnlyWithTheDayClosed) {
  Printer p;
  p.sale();
  EXPECT_EQ(p.ecf->setSummerTime(true), A::WrongState);
  EXPECT_FALSE(p.ecf->summerTime());
  ASSERT_EQ(p.ecf->zReduction(), A::Ok);
  ASSERT_EQ(p.ecf->toggleSummerTime(), A::Ok);
  EXPECT_TRUE(p.ecf->summerTime());
  EXPECT_EQ(p.ecf->setSummerTime(true), A::Ok);  // already there: nothing changes
  p.reopen();
  EXPECT_TRUE(p.ecf->summerTime());
  ASSERT_EQ(p.ecf->setSummerTime(false), A::Ok);
  EXPECT_FALSE(p.ecf->summerTime());
}

// Change fund and bleed: a document of their own with the amount, the form and the operator's lines; refused in
// the middle of another document, for nothing, without paper and on a day closed by its Z.
TEST(FiscalPrinterCore, ChangeFundAndBleedDocuments) {
  using K = FiscalPrinterCore::CashMovement;
  Printer p;
  ASSERT_EQ(p.ecf->cashMovement(K::Supply, money("1234.56"), "DINHEIRO", "PDV: 0\nCaixa: 01"), A::Ok);
  const QStringList suprimento = p.ecf->journalLines(1);
  for (const QString& l : {QString(19, ' ') + "SUPRIMENTO",
                           "Suprimento R$" + QString(27, ' ') + "1.234,56",
                           "Forma de pagamento" + QString(22, ' ') + "DINHEIRO", QString("PDV: 0"), QString("Caixa: 01")})
    EXPECT_TRUE(suprimento.contains(l)) << l.toStdString() << "\n" << suprimento.join('\n').toStdString();
  ASSERT_EQ(p.ecf->cashMovement(K::Bleed, money("30")), A::Ok);
  EXPECT_TRUE(p.ecf->journalLines(2).contains(QString(20, ' ') + "SANGRIA"));
  EXPECT_EQ(p.ecf->counters().gnf, 2);
  EXPECT_EQ(p.ecf->counters().ccf, 0);

  EXPECT_EQ(p.ecf->cashMovement(K::Bleed, Currency()), A::InvalidArgument);
  ASSERT_EQ(p.ecf->openCoupon(), A::Ok);
  EXPECT_EQ(p.ecf->cashMovement(K::Supply, money("5")), A::WrongState);
  ASSERT_EQ(p.ecf->cancelCoupon(), A::Ok);
  p.ecf->setPaperOut(true);
  EXPECT_EQ(p.ecf->cashMovement(K::Supply, money("5")), A::PaperOut);
  p.ecf->setPaperOut(false);
  ASSERT_EQ(p.ecf->zReduction(), A::Ok);
  EXPECT_EQ(p.ecf->cashMovement(K::Bleed, money("5")), A::DayClosed);
}

// The non-fiscal receipt: its steps in order only, its payments covering it, a linked voucher on its card payment
// after it, and its cancellation while open or as the last document; a reopened printer finds it where it was.
TEST(FiscalPrinterCore, NonFiscalReceipt) {
  using S = NonFiscalReceipt::State;
  Printer p;
  EXPECT_EQ(p.ecf->registerNonFiscal("RECEBIMENTO", money("50")), A::WrongState);
  ASSERT_EQ(p.ecf->openNonFiscal(), A::Ok);
  EXPECT_EQ(p.ecf->openNonFiscal(), A::WrongState);
  EXPECT_EQ(p.ecf->openCoupon(), A::WrongState);
  EXPECT_EQ(p.ecf->subtotalNonFiscal(), A::WrongState);  // nothing registered yet
  EXPECT_EQ(p.ecf->registerNonFiscal("RECEBIMENTO", Currency()), A::InvalidArgument);
  ASSERT_EQ(p.ecf->registerNonFiscal("RECEBIMENTO", money("50"), "Caixa: 001"), A::Ok);
  EXPECT_EQ(p.ecf->payNonFiscal("CARTAO", money("50")), A::WrongState);  // before the subtotal
  ASSERT_EQ(p.ecf->subtotalNonFiscal(), A::Ok);
  p.reopen();
  EXPECT_EQ(p.ecf->openDocument(), OpenDocument::NonFiscalReceipt);
  EXPECT_EQ(p.ecf->nonFiscal().state, S::Subtotalled);
  ASSERT_EQ(p.ecf->payNonFiscal("CARTAO", money("30")), A::Ok);
  EXPECT_EQ(p.ecf->closeNonFiscal("FIM"), A::PaymentNotFinished);
  ASSERT_EQ(p.ecf->payNonFiscal("CARTAO", money("20")), A::Ok);
  ASSERT_EQ(p.ecf->closeNonFiscal("IMPRESSAO DE RECEBIMENTO"), A::Ok);
  const QStringList recibo = p.ecf->journalLines(1);
  for (const QString& l : {QString("Caixa: 001"), QString("IMPRESSAO DE RECEBIMENTO"),
                           "RECEBIMENTO" + QString(32, ' ') + "50,00"})
    EXPECT_TRUE(recibo.contains(l)) << l.toStdString() << "\n" << recibo.join('\n').toStdString();
  EXPECT_EQ(p.ecf->counters().gnf, 1);
  EXPECT_EQ(p.ecf->counters().ccf, 0);
  // The card's voucher links to the receipt's payment, not to an earlier coupon.
  EXPECT_EQ(p.ecf->openLinkedVoucher("DINHEIRO"), A::InvalidArgument);
  ASSERT_EQ(p.ecf->openLinkedVoucher("CARTAO"), A::Ok);
  ASSERT_EQ(p.ecf->closeLinkedVoucher(), A::Ok);
  EXPECT_TRUE(p.ecf->journalLines(2).join('\n').contains("COO do comprovante:"));
  // Printed after, the receipt can no longer be cancelled; an open one can, and so can the last document.
  EXPECT_EQ(p.ecf->cancelNonFiscal(), A::WrongState);
  ASSERT_EQ(p.ecf->openNonFiscal(), A::Ok);
  ASSERT_EQ(p.ecf->registerNonFiscal("RECEBIMENTO", money("10")), A::Ok);
  ASSERT_EQ(p.ecf->cancelNonFiscal(), A::Ok);
  EXPECT_TRUE(p.ecf->nonFiscal().cancelled);
  EXPECT_EQ(p.ecf->openDocument(), OpenDocument::None);
  EXPECT_EQ(p.ecf->openLinkedVoucher("CARTAO"), A::WrongState);
  ASSERT_EQ(p.ecf->openNonFiscal(), A::Ok);
  ASSERT_EQ(p.ecf->registerNonFiscal("RECEBIMENTO", money("10")), A::Ok);
  ASSERT_EQ(p.ecf->subtotalNonFiscal(), A::Ok);
  ASSERT_EQ(p.ecf->payNonFiscal("DINHEIRO", money("10")), A::Ok);
  ASSERT_EQ(p.ecf->closeNonFiscal({}), A::Ok);
  ASSERT_EQ(p.ecf->cancelNonFiscal(), A::Ok);
  EXPECT_TRUE(p.ecf->journalLines(p.ecf->counters().coo).join('\n').contains("CANCELAMENTO DE COMPROVANTE NÃO-FISCAL"));
  EXPECT_EQ(p.ecf->cancelNonFiscal(), A::WrongState);
}

// A process killed after any accepted command finds the printer as that command left it.
TEST(FiscalPrinterCore, ReopensWhereTheLastCommandLeftIt) {
  Printer p;
  ASSERT_EQ(p.ecf->openCoupon(), A::Ok);
  ASSERT_EQ(p.ecf->sellItem(item("1", "4.00")), A::Ok);
  p.reopen();
  EXPECT_EQ(p.ecf->couponState(), CouponState::Selling);
  EXPECT_EQ(p.ecf->openDocument(), OpenDocument::Coupon);
  ASSERT_EQ(p.ecf->sellItem(item("2", "6.00")), A::Ok);
  ASSERT_EQ(p.ecf->startClosing({}, {}), A::Ok);
  ASSERT_EQ(p.ecf->pay("DINHEIRO", money("4")), A::Ok);
  p.reopen();
  EXPECT_EQ(p.ecf->couponState(), CouponState::Paying);
  EXPECT_EQ(p.ecf->coupon().paid(), money("4"));
  EXPECT_EQ(p.ecf->finishClosing({}), A::PaymentNotFinished);
  ASSERT_EQ(p.ecf->pay("PIX", money("6")), A::Ok);
  ASSERT_EQ(p.ecf->finishClosing("fim"), A::Ok);
  ASSERT_EQ(p.ecf->openDrawer(), A::Ok);
  p.reopen();
  EXPECT_EQ(p.ecf->couponState(), CouponState::Closed);
  EXPECT_EQ(p.ecf->counters().grandTotal, money("10"));
  EXPECT_TRUE(p.ecf->drawerOpen());
  EXPECT_TRUE(p.ecf->paymentForms().contains("PIX"));
  const QString text = p.ecf->journalLines(1).join(u'\n');
  EXPECT_TRUE(text.contains("002 2 PRODUTO 2")) << text.toStdString();
  EXPECT_TRUE(text.contains("FIM DO DOCUMENTO"));
  EXPECT_EQ(p.ecf->openCoupon(), A::Ok);
  EXPECT_EQ(p.ecf->counters().coo, 2);
}

// The document in progress is rewritten from the state when its text file is older (a death between the
// state and the journal writes), and a damaged state file is refused rather than starting a new memory.
TEST(FiscalPrinterCore, JournalFollowsTheStateAndDamageIsRefused) {
  Printer p;
  ASSERT_EQ(p.ecf->openCoupon(), A::Ok);
  ASSERT_EQ(p.ecf->sellItem(item("1", "4.00")), A::Ok);
  {
    QFile f(p.ecf->journalFile(1));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("half");
  }
  p.reopen();
  EXPECT_TRUE(p.ecf->journalLines(1).join(u'\n').contains("001 1 PRODUTO 1"));
  {
    QFile f(p.dir.path() + "/ECF-EMULADOR/estado.json");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("{\"versao\": 1, \"cupom\": {\"estado\": \"???\"}}");
  }
  EXPECT_THROW(p.reopen(), std::runtime_error);
}

// A long coupon outlives the rewriting of the whole memory, and the last command's line, cut off as it was
// written when the process died, is not taken: that command never answered.
TEST(FiscalPrinterCore, LongCouponAndCutOffCommand) {
  Printer p;
  const QString log = p.dir.path() + "/ECF-EMULADOR/estado.log";
  ASSERT_EQ(p.ecf->openCoupon("12345678909"), A::Ok);
  constexpr int kItems = 300;
  for (int i = 1; i <= kItems; ++i) ASSERT_EQ(p.ecf->sellItem(item(QByteArray::number(i).constData(), "1.25")), A::Ok);
  ASSERT_EQ(p.ecf->cancelItem(7), A::Ok);
  const QStringList printed = p.ecf->journalLines(1);
  p.reopen();
  ASSERT_EQ(p.ecf->coupon().items.size(), size_t(kItems));
  EXPECT_TRUE(p.ecf->coupon().items[6].cancelled);
  EXPECT_EQ(p.ecf->coupon().itemsTotal(), money("373.75"));
  EXPECT_EQ(p.ecf->coupon().buyerId, "12345678909");
  EXPECT_EQ(p.ecf->journalLines(1), printed);
  ASSERT_EQ(p.ecf->sellItem(item("X", "2.00")), A::Ok);
  {
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
    f.write("{\"n\": 999999, \"estado\": {\"contad");
  }
  p.reopen();
  EXPECT_EQ(p.ecf->coupon().items.size(), size_t(kItems + 1));
  EXPECT_EQ(p.ecf->counters().grandTotal, money("377.00"));
  ASSERT_EQ(p.ecf->startClosing({}, {}), A::Ok);
  ASSERT_EQ(p.ecf->pay("DINHEIRO", money("400")), A::Ok);
  ASSERT_EQ(p.ecf->finishClosing({}), A::Ok);
  p.reopen();
  EXPECT_EQ(p.ecf->couponState(), CouponState::Closed);
  EXPECT_EQ(p.ecf->coupon().change(), money("24.25"));
  EXPECT_TRUE(p.ecf->journalLines(1).join(u'\n').contains("FIM DO DOCUMENTO"));
}

// A death after the whole memory was written and before the log was emptied leaves lines the memory already
// holds: they are not taken twice. A damaged line before the last one refuses the printer.
TEST(FiscalPrinterCore, LogLinesAlreadyInTheMemoryAndDamage) {
  Printer p;
  const QString log = p.dir.path() + "/ECF-EMULADOR/estado.log";
  ASSERT_EQ(p.ecf->openCoupon(), A::Ok);
  ASSERT_EQ(p.ecf->sellItem(item("1", "4.00")), A::Ok);
  ASSERT_EQ(p.ecf->sellItem(item("2", "6.00")), A::Ok);
  QByteArray lines;
  {
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    lines = f.readAll();
  }
  ASSERT_EQ(lines.count('\n'), 3);
  p.reopen();  // the whole memory written again, the log emptied
  auto putBack = [&](const QByteArray& bytes) {
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  };
  putBack(lines);
  p.reopen();
  EXPECT_EQ(p.ecf->coupon().items.size(), 2u);
  EXPECT_EQ(p.ecf->counters().grandTotal, money("10.00"));
  EXPECT_EQ(p.ecf->counters().coo, 1);
  ASSERT_EQ(p.ecf->sellItem(item("3", "1.00")), A::Ok);
  ASSERT_EQ(p.ecf->sellItem(item("4", "1.00")), A::Ok);
  {
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    lines = f.readAll();
  }
  putBack(lines.left(lines.indexOf('\n') - 3) + "\n" + lines.mid(lines.indexOf('\n') + 1));
  EXPECT_THROW(p.reopen(), std::runtime_error);
}

TEST(FiscalPrinterCore, InjectedFaults) {
  struct Case {
    const char* name;
    FiscalFaults faults;
    bool paperOut;
    std::vector<A> answers;  // of three item sales on an open coupon
  };
  const Case cases[] = {
      {"refuse the 2nd command", {2, 0, false}, false, {A::Ok, A::Refused, A::Ok}},
      {"busy twice", {0, 2, false}, false, {A::Busy, A::Busy, A::Ok}},
      {"stopped answering", {0, 0, true}, false, {A::NoAnswer, A::NoAnswer, A::NoAnswer}},
      {"paper out", {}, true, {A::PaperOut, A::PaperOut, A::PaperOut}},
  };
  for (const Case& c : cases) {
    Printer p;
    ASSERT_EQ(p.ecf->openCoupon(), A::Ok);
    p.ecf->setFaults(c.faults);
    p.ecf->setPaperOut(c.paperOut);
    std::vector<A> got;
    for (const char* code : {"1", "2", "3"}) got.push_back(p.ecf->sellItem(item(code, "1")));
    EXPECT_EQ(got, c.answers) << c.name;
    // A command that met a fault changed nothing.
    int accepted = 0;
    for (A a : got) accepted += a == A::Ok;
    EXPECT_EQ(int(p.ecf->coupon().items.size()), accepted) << c.name;
    EXPECT_EQ(p.ecf->counters().grandTotal, Currency::fromUnits(accepted)) << c.name;
  }
  // Paper out keeps a coupon from opening; the drawer, which prints nothing, still opens.
  Printer out;
  out.ecf->setPaperOut(true);
  EXPECT_EQ(out.ecf->openCoupon(), A::PaperOut);
  EXPECT_EQ(out.ecf->counters().coo, 0);
  EXPECT_EQ(out.ecf->openDrawer(), A::Ok);
  // Faults are the test's, not the printer's memory: a reopened printer answers again.
  Printer p;
  p.ecf->setFaults({0, 0, true});
  p.reopen();
  EXPECT_EQ(p.ecf->openCoupon(), A::Ok);
}
