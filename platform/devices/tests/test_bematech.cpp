/*
 * Exercises the emulated printer library through its text-based calls and checks three things: the
 * return code, the state of the core behind it, and the files it leaves on disk. Each test, or
 * each case of a table, builds its own Bema, which supplies a temporary program folder and a
 * sleeper that records pauses instead of the real one. The order of calls inside a test matters,
 * since coupon, counters, faults and status file carry over from one call to the next.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "platform/core/clock.h"
#include "platform/core/cp1252.h"
#include "platform/core/inifile.h"
#include "platform/devices/bematech.h"
#include "tests/support/fixtures.h"

using namespace vd::devices;
using vd::Currency;

namespace {

// The marker keeps a missing file apart from an empty one. Through statusMessages it becomes a
// list with one empty text, so a comparison with an empty list also proves that the file exists.
QString readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
  return vd::cp1252::decode(f.readAll());
}

// The messages of the status file, from the 12th character of each line.
QStringList statusMessages(const vd::test::TempProgramFolder& folder) {
  QStringList out;
  for (const QString& line : readFile(folder.filePath("STATUS.RET")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
    out << line.mid(11);
  return out;
}

// The folder is declared first, so it exists before the library is built and is removed after the
// library is gone. The destructor takes the fake sleeper out again, or it would stay in force for
// the tests that follow.
struct Bema {
  vd::test::TempProgramFolder folder;
  std::shared_ptr<vd::FakeSleeper> sleeper = std::make_shared<vd::FakeSleeper>();
  EmulatedBematech lib;
  Bema() { vd::setSleeper(sleeper); }
  ~Bema() { vd::setSleeper(nullptr); }
  // Gives the sale's return code; a failed opening shows up through it, as an item without a
  // coupon is refused.
  int openWithItem() {
    lib.Bematech_FI_AbreCupom("");
    return lib.Bematech_FI_VendeItem("1", "ARROZ", "FF", "I", "0001", 2, "00000500", "$", "0000");
  }
};

}  // namespace

// A whole coupon in the library's own formats, the numbers it leaves in its return file and the status file.
TEST(EmulatedBematech, CouponInTheMakersFormats) {
  Bema b;
  ASSERT_EQ(b.lib.Bematech_FI_AbrePortaSerial(), 1);
  ASSERT_EQ(b.lib.Bematech_FI_AbreCupomMFD("12345678909", "MARIA", "RUA A N. 1"), 1);
  QString numero = "       ";
  ASSERT_EQ(b.lib.Bematech_FI_NumeroCupom(numero), 1);
  // The seven blanks passed in are replaced by six digits.
  EXPECT_EQ(numero, "000001");
  const QString ini = b.folder.filePath("drives/C/Windows/System32/BemaFI32.ini");
  EXPECT_EQ(vd::IniFile(ini).readString("Sistema", "Path"), "C:\\dravo\\bematechmfd");
  EXPECT_EQ(readFile(b.folder.filePath("drives/C/dravo/bematechmfd/Retorno.txt")), "000001\r\n");
  // Reading the number added no message, so the opening's text is still the sole one.
  EXPECT_EQ(statusMessages(b.folder), QStringList{"Cupom Fiscal Aberto!"});

  // 1,5 x 1,50 by department (price in thousandths); 2 x 3,50 with a signed discount text; an extended
  // description in place of the next item's.
  ASSERT_EQ(b.lib.Bematech_FI_VendeItemDepartamento("7891", "FEIJAO", "FF", "00001500", "0001500", "0000000000", "0000",
                                                    "  ", "KG"),
            1);
  ASSERT_EQ(b.lib.Bematech_FI_AumentaDescricaoItem("OLEO DE SOJA  900ML"), 1);
  ASSERT_EQ(b.lib.Bematech_FI_VendeItem("7892", "OLEO", "01", "F", "0002000", 2, "00000350", "$", "-1,00"), 1);
  ASSERT_EQ(b.lib.Bematech_FI_VendeItem("7893", "SAL", "II", "F", "0001000", 3, "00001000", "$", "0,25"), 1);
  // A reference to the core's own coupon, so the checks further down see the later cancellation,
  // discount and closing without fetching it again.
  const Coupon& c = b.lib.core().coupon();
  ASSERT_EQ(c.items.size(), 3u);
  EXPECT_EQ(c.items[0].total, *Currency::parse(u"2.25"));
  EXPECT_EQ(c.items[0].unit, "KG");
  EXPECT_EQ(c.items[1].description, "OLEO DE SOJA  900ML");
  // Quantity 2.000 at 3.50 is 7.00, less the signed 1.00.
  EXPECT_EQ(c.items[1].total, *Currency::parse(u"6.00"));
  // Three decimals make the price 1.000; with 0.25 added the total is 1.25.
  EXPECT_EQ(c.items[2].total, *Currency::parse(u"1.25"));  // positive text: a surcharge
  // Cancels by position in the coupon, leaving 2.25 + 6.00 = 8.25.
  ASSERT_EQ(b.lib.Bematech_FI_CancelaItemGenerico("003"), 1);

  // The discount of 0.25 brings 8.25 down to 8.00, which the payments of 5.00 and 3.00 below cover
  // exactly. Less than that would leave the closing refused, as the unpaid case in the next test
  // shows.
  ASSERT_EQ(b.lib.Bematech_FI_IniciaFechamentoCupomMFD("D", "$", "00000000000000", "00000000000025"), 1);
  ASSERT_EQ(b.lib.Bematech_FI_EfetuaFormaPagamentoMFD("DINHEIRO        ", "00000000000500", "1", "À Vista"), 1);
  ASSERT_EQ(b.lib.Bematech_FI_EfetuaFormaPagamentoMFD("CREDIARIO       ", "00000000000300", "1", "À Prazo"), 1);
  ASSERT_EQ(b.lib.Bematech_FI_TerminaFechamentoCupom("Vendedor: 1 - ANA"), 1);
  EXPECT_EQ(c.total(), *Currency::parse(u"8.00"));
  EXPECT_EQ(c.state, CouponState::Closed);
  // A successful closing leaves the status file present but empty.
  EXPECT_EQ(statusMessages(b.folder), QStringList{});
  ASSERT_EQ(b.lib.Bematech_FI_ContadorCupomFiscalMFD(numero), 1);
  EXPECT_EQ(numero, "000001");

  // The debt acknowledgement on the credit form, then the drawer.
  ASSERT_EQ(b.lib.Bematech_FI_AbreComprovanteNaoFiscalVinculadoMFD("CREDIARIO", "", "", "", "", ""), 1);
  ASSERT_EQ(b.lib.Bematech_FI_UsaComprovanteNaoFiscalVinculado("Reconheco a exatidao do debito abaixo e comprome"), 1);
  ASSERT_EQ(b.lib.Bematech_FI_FechaComprovanteNaoFiscalVinculado(), 1);
  ASSERT_EQ(b.lib.Bematech_FI_AcionaGaveta(), 1);
  EXPECT_TRUE(b.lib.core().drawerOpen());
  // The coupon took number 1 and the acknowledgement the next one.
  EXPECT_EQ(b.lib.core().counters().coo, 2);
  EXPECT_TRUE(b.lib.log().contains("Bematech_FI_TerminaFechamentoCupom"));
}

// Each refusal gives the maker's code and leaves its text in the status file.
TEST(EmulatedBematech, ReturnCodesAndStatusFile) {
  using Setup = std::function<void(Bema&)>;
  using Call = std::function<int(EmulatedBematech&)>;
  const Setup none = [](Bema&) {};
  const Call sell = [](EmulatedBematech& l) {
    return l.Bematech_FI_VendeItem("2", "CAFE", "FF", "I", "0001", 2, "00000500", "$", "0000");
  };
  // The setup's own return codes are ignored; a case judges the final call and the last message in
  // the file, which may come from the setup. The accepted sale shows this: it adds no text, so the
  // opening's message is still last.
  struct Case {
    const char* name;
    Setup setup;
    Call call;
    int code;
    const char* status;  // last message of the status file
  };
  const Case cases[] = {
      {"accepted", [](Bema& b) { b.openWithItem(); }, sell, 1, "Cupom Fiscal Aberto!"},
      {"item without a coupon", none, sell, -27, "Comando fora de sequência!"},
      {"tax not programmed", [](Bema& b) { b.lib.Bematech_FI_AbreCupom(""); },
       [](EmulatedBematech& l) {
         return l.Bematech_FI_VendeItem("2", "CAFE", "1900", "I", "0001", 2, "00000500", "$", "0000");
       },
       -3, "Alíquota não programada!"},
      {"unreadable price", [](Bema& b) { b.lib.Bematech_FI_AbreCupom(""); },
       [](EmulatedBematech& l) {
         return l.Bematech_FI_VendeItem("2", "CAFE", "FF", "I", "0001", 2, "5 reais", "$", "0000");
       },
       -2, "Parâmetro inválido!"},
      {"closing not paid",
       [](Bema& b) {
         b.openWithItem();
         // Closing has begun but no payment follows, which is what the final call trips over.
         b.lib.Bematech_FI_IniciaFechamentoCupom("A", "$", "0000");
       },
       [](EmulatedBematech& l) { return l.Bematech_FI_TerminaFechamentoCupom(""); }, -36,
       "Forma de pagamento não finalizada!"},
      {"paper out", [](Bema& b) { b.lib.core().setPaperOut(true); },
       [](EmulatedBematech& l) { return l.Bematech_FI_AbreCupom(""); }, 128, "Fim de Papel!"},
      {"paper low still prints", [](Bema& b) { b.lib.core().setPaperLow(true); },
       [](EmulatedBematech& l) { return l.Bematech_FI_AbreCupom(""); }, 1, "Pouco Papel!"},
      {"no answer",
       [](Bema& b) {
         // The third value silences the printer, the second sets how often it reports busy, and
         // the first makes it refuse.
         b.lib.core().setFaults({0, 0, true});
       },
       [](EmulatedBematech& l) { return l.Bematech_FI_AbreCupom(""); }, 0, "Impressora não responde!"},
      {"refused",
       [](Bema& b) {
         b.lib.core().setFaults({1, 0, false});
       },
       [](EmulatedBematech& l) { return l.Bematech_FI_AcionaGaveta(); }, -27, "Comando recusado!"},
  };
  for (const Case& c : cases) {
    // A fresh fixture for each case keeps faults, paper state and status file from leaking into
    // the next.
    Bema b;
    c.setup(b);
    EXPECT_EQ(c.call(b.lib), c.code) << c.name;
    const QStringList status = statusMessages(b.folder);
    // Stops the whole test here, since last() must not be called on an empty list.
    ASSERT_FALSE(status.isEmpty()) << c.name;
    EXPECT_EQ(status.last(), QString::fromUtf8(c.status)) << c.name;
  }
}

// A busy printer is asked again a bounded number of times, with a pause between the tries.
TEST(EmulatedBematech, BusyPrinterIsAWaitWithAnEnd) {
  struct Case {
    int busy, code;
    size_t pauses;
  };
  // Three busy answers cost three pauses and the fourth try succeeds. When all kBusyTries tries
  // are busy there is one pause fewer than tries, because none follows the last; the call gives 0
  // and no coupon is opened.
  for (const Case& c : {Case{3, 1, 3}, Case{EmulatedBematech::kBusyTries, 0, EmulatedBematech::kBusyTries - 1}}) {
    Bema b;
    b.lib.core().setFaults({0, c.busy, false});
    EXPECT_EQ(b.lib.Bematech_FI_AbreCupom(""), c.code) << c.busy;
    EXPECT_EQ(b.sleeper->pauses.size(), c.pauses) << c.busy;
    EXPECT_EQ(b.lib.core().couponOpen(), c.code == 1) << c.busy;
  }
}

// Follows one printer through success, refusal, paper out and silence, reading the status after
// each step; the steps build on each other and cannot be reordered.
TEST(EmulatedBematech, StatusBytes) {
  Bema b;
  // Starting from -1 proves that the call fills in all three values.
  int ack = -1, st1 = -1, st2 = -1;
  ASSERT_EQ(b.openWithItem(), 1);
  b.lib.core().setPaperLow(true);
  ASSERT_EQ(b.lib.Bematech_FI_RetornoImpressora(ack, st1, st2), 1);
  EXPECT_EQ(ack, 6);
  // Paper low and an open coupon are both in force here, giving 64 + 2 = 66.
  EXPECT_EQ(st1, 64 | 2);
  EXPECT_EQ(st2, 0);
  EXPECT_EQ(b.lib.Bematech_FI_VendeItem("2", "CAFE", "9999", "I", "0001", 2, "00000500", "$", "0000"), -3);
  ASSERT_EQ(b.lib.Bematech_FI_RetornoImpressora(ack, st1, st2), 1);
  // The acknowledgement describes the last command: ASCII ACK (6) after the accepted sale, NAK
  // (21) after the refused one.
  EXPECT_EQ(ack, 21);
  EXPECT_EQ(st2, 16 | 1);
  // The status read leaves the status file as the refused command left it.
  EXPECT_EQ(statusMessages(b.folder).last(), QString::fromUtf8("Alíquota não programada!"));
  b.lib.core().setPaperOut(true);
  ASSERT_EQ(b.lib.Bematech_FI_RetornoImpressora(ack, st1, st2), 1);
  // A lower bound is enough, as the bits for the conditions set earlier may be present as well.
  EXPECT_GE(st1, 128);
  b.lib.core().setFaults({0, 0, true});
  // With no answer the read itself fails, so the three values are not checked.
  EXPECT_EQ(b.lib.Bematech_FI_RetornoImpressora(ack, st1, st2), 0);
}
