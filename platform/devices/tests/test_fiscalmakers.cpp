// The libraries of the Dataregis, Dataregis MFD, Sweda, Urano, Quattro and Digiarte printers over the emulated core:
// a whole coupon in each maker's own formats, and the refusals each maker reports in its own codes; the change
// fund and bleed of the makers that have them.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "platform/core/clock.h"
#include "platform/core/cp1252.h"
#include "platform/devices/bematech.h"
#include "platform/devices/daruma.h"
#include "platform/devices/dataregis.h"
#include "platform/devices/dataregismfd.h"
#include "platform/devices/digiarte.h"
#include "platform/devices/elgin.h"
#include "platform/devices/epson.h"
#include "platform/devices/quattro.h"
#include "platform/devices/sweda.h"
#include "platform/devices/urano.h"
#include "tests/support/fixtures.h"

using namespace vd::devices;
using vd::Currency;

namespace {

const QString ESC = QStringLiteral("\x1b.");

Currency money(const char* text) {
  return Currency::parse(QString::fromLatin1(text)).value();
}

struct Impressora {
  vd::test::TempProgramFolder folder;
  std::shared_ptr<vd::FakeSleeper> sleeper = std::make_shared<vd::FakeSleeper>();
  std::shared_ptr<FiscalPrinterCore> ecf = std::make_shared<FiscalPrinterCore>(folder.path());
  Impressora() {
    vd::setSleeper(sleeper);
    // The payment forms by index, as the printer was programmed: "01" DINHEIRO, "02" CARTAO.
    ecf->programPaymentForm("CARTAO");
  }
  ~Impressora() { vd::setSleeper(nullptr); }

  // The closed coupon as the journal shows it.
  QString fita() const { return ecf->journalLines(ecf->coupon().coo).join(u'\n'); }
};

QString resposta(const QString& pasta) {
  QFile f(pasta + "/RespAPF.Txt");
  if (!f.open(QIODevice::ReadOnly)) return "<sem arquivo>";
  QString linha = vd::cp1252::decode(f.readLine());
  while (linha.endsWith(u'\n') || linha.endsWith(u'\r')) linha.chop(1);
  return linha;
}

}  // namespace

TEST(EmulatedSweda, CouponInItsCommandLanguage) {
  Impressora p;
  EmulatedSweda s(p.ecf);
  EXPECT_EQ(s.EnviaComando(ESC + "28}"), ".-P002}");  // the port is closed
  ASSERT_TRUE(s.AbrePorta(1, 5));
  QString estado = s.EnviaComando(ESC + "28}");
  ASSERT_EQ(estado.size(), 255);
  EXPECT_EQ(estado.left(2), ".+");
  EXPECT_EQ(estado[9], u'C');
  EXPECT_EQ(estado[45], u'!');
  EXPECT_EQ(estado[124], u'S');

  EXPECT_EQ(s.EnviaComando(ESC + "17" + QString("12345678909").leftJustified(20) + "}"), ".+}");
  EXPECT_EQ(s.EnviaComando(ESC + "28}")[9], u'A');
  EXPECT_EQ(s.EnviaComando(ESC + "271}").mid(13, 6), "000001");
  // 2 x 5,00 less 1,50; 1,5 x 1,234 with three price decimals ("~").
  EXPECT_EQ(s.EnviaComando(ESC + "01" + QString("7891").leftJustified(13) + "0002000" + "000000500" + "000000001000" +
                           QString("ARROZ").leftJustified(24) + "FF " + "}"),
            ".+}");
  EXPECT_EQ(s.EnviaComando(ESC + "020000" + "000000000150" + "}"), ".+}");
  EXPECT_EQ(s.EnviaComando(ESC + "01" + QString("7892").leftJustified(13) + "0001500" + "000001234" + "000000001851" +
                           ("~" + QString("FEIJAO").leftJustified(23)) + "01 " + "}"),
            ".+}");
  EXPECT_EQ(s.EnviaComando(ESC + "04" + "003" + "}").left(2), ".-");  // no third item
  EXPECT_EQ(s.EnviaComando(ESC + "030000" + "000000000100" + "S}"), ".+}");
  EXPECT_EQ(s.EnviaComando(ESC + "10" + "01" + "000000000500" + "}"), ".+}");
  EXPECT_EQ(s.EnviaComando(ESC + "10" + "02" + "000000000000" + "}").left(2), ".-");  // zero is no payment
  EXPECT_EQ(s.EnviaComando(ESC + "10" + "02" + "000000000000" + "}").left(2), ".-");
  EXPECT_EQ(s.EnviaComando(ESC + "23}").left(2), ".-");  // the last refusal stands
  EXPECT_EQ(s.EnviaComando(ESC + "10" + "02" + "000000000500" + "}"), ".+}");
  EXPECT_EQ(s.EnviaComando(ESC + "12SN0" + "OBRIGADO" + "}"), ".+}");
  EXPECT_EQ(s.EnviaComando(ESC + "23}"), ".+0000}");

  const Coupon& c = p.ecf->coupon();
  EXPECT_EQ(c.state, CouponState::Closed);
  ASSERT_EQ(c.items.size(), 2u);
  EXPECT_EQ(c.items[0].total, money("8.50"));
  EXPECT_EQ(c.items[1].unitPrice, money("1.234"));
  EXPECT_EQ(c.items[1].total, money("1.85"));
  EXPECT_EQ(c.total(), money("9.35"));
  EXPECT_EQ(c.change(), money("0.65"));
  EXPECT_TRUE(p.fita().contains("OBRIGADO"));
  EXPECT_EQ(s.EnviaComando(ESC + "272}").mid(13, 6), "000001");

  // The debt voucher of the credit form, then the managerial report form of the same lines.
  EXPECT_EQ(s.EnviaComando(ESC + "1900" + "0001" + "02" + QString(20, u' ') + "01"), ".+}");
  EXPECT_EQ(s.EnviaComando(ESC + "080" + "Reconheco a exatidao"), ".+}");
  EXPECT_EQ(s.EnviaComando(ESC + "0893"), ".+}");
  EXPECT_EQ(s.EnviaComando(ESC + "08}"), ".+}");
  EXPECT_EQ(s.EnviaComando(ESC + "12}"), ".+}");
  EXPECT_EQ(p.ecf->openDocument(), OpenDocument::None);
  EXPECT_EQ(p.ecf->counters().cdc, 1);
}

// A busy printer is waited for a bounded time; the reply is then the reception time-out.
TEST(EmulatedSweda, BusyPrinterAnswersTheTimeOutAfterABoundedWait) {
  Impressora p;
  EmulatedSweda s(p.ecf);
  ASSERT_TRUE(s.AbrePorta(1, 5));
  p.ecf->setFaults({.busyTimes = 1000});
  EXPECT_EQ(s.EnviaComando(ESC + "17" + QString(20, u' ') + "}"), ".-P006}");
  EXPECT_EQ(int(p.sleeper->pauses.size()), EmulatedSweda::kBusyTries - 1);
  EXPECT_FALSE(p.ecf->couponOpen());
}

// The card voucher's commands: the linked voucher of the last coupon (its COO checked) with the separator between
// the copies, the managerial report opened on its own, the resets an idle printer accepts and a coupon refuses,
// and the status queries a closed voucher keeps answering ".-P006}" while it prints.
TEST(EmulatedSweda, CardVoucherCommandsResetsAndPrintingTime) {
  Impressora p;
  EmulatedSweda s(p.ecf);
  ASSERT_TRUE(s.AbrePorta(1, 5));
  // Resets on an idle printer answer and change nothing; a voucher's separator has no document to go in.
  for (const char* c : {"088", "08}", "12}"}) EXPECT_EQ(s.EnviaComando(ESC + c), ".+}") << c;
  EXPECT_EQ(s.EnviaComando(ESC + "0897").left(2), ".-");
  ASSERT_EQ(s.EnviaComando(ESC + "17" + QString(20, u' ') + "}"), ".+}");
  EXPECT_EQ(s.EnviaComando(ESC + "12}"), ".-E001}");  // a fiscal coupon is not closed by a reset
  ASSERT_EQ(s.EnviaComando(ESC + "01" + QString("7891").leftJustified(13) + "0001000" + "000000500" + "000000000500" +
                           QString("ARROZ").leftJustified(24) + "FF " + "}"),
            ".+}");
  ASSERT_EQ(s.EnviaComando(ESC + "10" + "02" + "000000000500" + "}"), ".+}");
  ASSERT_EQ(s.EnviaComando(ESC + "12SN0" + "}"), ".+}");
  const int coo = p.ecf->coupon().coo;
  const QString cliente = QString("12345678909FULANO DE").left(20);
  const QString quatro = QStringLiteral("%1").arg(coo % 10000, 4, 10, QLatin1Char('0'));
  const QString outro = QStringLiteral("%1").arg((coo + 1) % 10000, 4, 10, QLatin1Char('0'));
  EXPECT_EQ(s.EnviaComando(ESC + "1900" + outro + "02" + cliente + "01}"), ".-E002}");
  EXPECT_EQ(s.EnviaComando(ESC + "1900" + quatro + "02" + cliente.left(19) + "01}"), ".-E002}");
  EXPECT_EQ(p.ecf->openDocument(), OpenDocument::None);

  s.consultasImprimindo = 2;
  ASSERT_EQ(s.EnviaComando(ESC + "1900" + quatro + "02" + cliente + "01}"), ".+}");
  EXPECT_EQ(s.EnviaComando(ESC + "080" + "VIA 1 LINHA 1\r\nVIA 1 LINHA 2\r\n}"), ".+}");
  EXPECT_EQ(s.EnviaComando(ESC + "0897"), ".+}");
  EXPECT_EQ(s.EnviaComando(ESC + "080" + "VIA 2"), ".+}");
  EXPECT_EQ(s.EnviaComando(ESC + "28}").left(2), ".+");  // not printing while the voucher is open
  EXPECT_EQ(s.EnviaComando(ESC + "08}"), ".+}");
  EXPECT_EQ(p.ecf->openDocument(), OpenDocument::None);
  EXPECT_EQ(s.EnviaComando(ESC + "28}"), ".-P006}");
  EXPECT_EQ(s.EnviaComando(ESC + "23}"), ".+0000}");  // the last command's state stays the closing's
  EXPECT_EQ(s.EnviaComando(ESC + "28}"), ".-P006}");
  EXPECT_EQ(s.EnviaComando(ESC + "28}").size(), 255);
  EXPECT_EQ(s.EnviaComando(ESC + "12}"), ".+}");
  const QStringList vinculado = p.ecf->journalLines(coo + 1);
  const int primeira = vinculado.indexOf("VIA 1 LINHA 1");
  ASSERT_GE(primeira, 0) << vinculado.join(u'\n').toStdString();
  EXPECT_EQ(vinculado.mid(primeira, 11),
            QStringList({"VIA 1 LINHA 1", "VIA 1 LINHA 2", "", "", "", "", "", "", "", "", "VIA 2"}));
  EXPECT_EQ(p.ecf->counters().cdc, 1);

  // The managerial report opened by its own command; ".08}" ends it too.
  s.consultasImprimindo = 0;
  ASSERT_EQ(s.EnviaComando(ESC + "13S"), ".+}");
  EXPECT_EQ(p.ecf->openDocument(), OpenDocument::ManagerialReport);
  EXPECT_EQ(s.EnviaComando(ESC + "13S").left(2), ".-");
  EXPECT_EQ(s.EnviaComando(ESC + "080" + "RELATORIO"), ".+}");
  EXPECT_EQ(s.EnviaComando(ESC + "12}"), ".+}");
  EXPECT_EQ(p.ecf->openDocument(), OpenDocument::None);
  EXPECT_TRUE(p.ecf->journalLines(coo + 2).contains("RELATORIO"));
  EXPECT_EQ(p.ecf->counters().gnf, 2);
}

TEST(EmulatedUrano, CouponThroughItsFunctions) {
  Impressora p;
  EmulatedUrano u(p.ecf);
  EXPECT_EQ(u.EstadoImpressora(), 2);  // not initialised
  ASSERT_EQ(u.InicializaDLL("COM1"), 0);
  EXPECT_EQ(u.InicializaDLL("COM1"), 1);
  EXPECT_EQ(u.EstadoImpressora(), 118);
  QString reg(25, u' ');
  ASSERT_EQ(u.LeRegistrador("18", reg), 0);
  EXPECT_EQ(reg.trimmed(), "000000");
  EXPECT_EQ(u.VendaItem("7891", "ARROZ", "002,000", "00000500", "FF", "UN", "0"), 0);
  EXPECT_EQ(u.EstadoImpressora(), 119);
  EXPECT_EQ(u.VendaItem("7892", "FEIJAO", "001,500", "00001234", "01", "KG", "1"), 0);
  EXPECT_EQ(u.VendaItem("7893", "SAL", "001,000", "00000100", "99", "UN", "0"), 36);
  EXPECT_EQ(u.CancelaItem(" ", "3"), 108);               // no third item
  EXPECT_EQ(u.DescontoSubtotal("0", " ", "5000"), 108);  // above the items total
  EXPECT_EQ(u.AcrescimoSubtotal("0", " ", "1"), 0);
  EXPECT_EQ(u.EstadoImpressora(), 120);
  EXPECT_EQ(u.Propaganda("0", "OBRIGADO"), 52);              // nothing paid yet
  EXPECT_EQ(u.Pagamento("09", " ", "0000001000", "1"), 94);  // no ninth form in the printer's table
  EXPECT_EQ(u.Pagamento("01", " ", "0000001000", "1"), 0);
  EXPECT_EQ(u.FechaCupom("VENDEDOR"), 54);
  EXPECT_EQ(u.Pagamento("02", " ", "0000000200", "1"), 0);
  EXPECT_EQ(u.AbreGaveta(), 0);
  EXPECT_EQ(u.Propaganda("0", "OBRIGADO"), 0);
  EXPECT_EQ(u.FechaCupom("VENDEDOR"), 0);
  EXPECT_EQ(u.EstadoImpressora(), 118);
  ASSERT_EQ(u.LeRegistrador("19", reg), 0);
  EXPECT_EQ(reg.trimmed(), "000001");
  const Coupon& c = p.ecf->coupon();
  EXPECT_EQ(c.total(), money("11.86"));
  ASSERT_EQ(c.payments.size(), 2u);
  EXPECT_EQ(c.payments[0].form, "DINHEIRO");
  EXPECT_EQ(c.payments[1].form, "CARTAO");
  EXPECT_TRUE(p.fita().contains("OBRIGADO"));
  EXPECT_TRUE(p.fita().contains("VENDEDOR"));
  EXPECT_TRUE(p.ecf->drawerOpen());

  EXPECT_EQ(u.EmiteVinculado("000001", "01"), 0);
  EXPECT_EQ(u.EstadoImpressora(), 127);
  EXPECT_EQ(u.LinhasLivres("Reconheco a exatidao"), 0);
  EXPECT_EQ(u.AvancaLinhas("03"), 0);
  EXPECT_EQ(u.FinalizaRelatorio("VENDEDOR"), 0);
  EXPECT_EQ(u.AvancaLinhas("09"), 0);  // paper fed outside a document
  EXPECT_EQ(u.FinalizaDLL(), 0);
  EXPECT_EQ(u.FinalizaDLL(), 2);
}

// The state codes: a Z of an earlier day due, the day closed, the printer silent.
TEST(EmulatedUrano, StatesOfTheDay) {
  Impressora p;
  auto clock = std::make_shared<vd::FixedClock>(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
  vd::setClock(clock);
  EmulatedUrano u(p.ecf);
  ASSERT_EQ(u.InicializaDLL("COM1"), 0);
  ASSERT_EQ(u.VendaItem("1", "ARROZ", "001,000", "00000500", "FF", "UN", "0"), 0);
  ASSERT_EQ(u.Pagamento("01", " ", "0000000500", "1"), 0);
  ASSERT_EQ(u.FechaCupom(""), 0);
  clock->set(QDateTime(QDate(2026, 3, 3), QTime(8, 0)));
  EXPECT_EQ(u.EstadoImpressora(), 50);
  EXPECT_EQ(u.VendaItem("1", "ARROZ", "001,000", "00000500", "FF", "UN", "0"), 50);
  ASSERT_EQ(p.ecf->zReduction(), FiscalAnswer::Ok);
  ASSERT_EQ(p.ecf->zReduction(), FiscalAnswer::Ok);  // the Z of today closes the day
  EXPECT_EQ(u.EstadoImpressora(), 124);
  p.ecf->setPaperOut(true);
  EXPECT_EQ(u.EstadoImpressora(), 87);
  p.ecf->setFaults({.noAnswer = true});
  EXPECT_EQ(u.EstadoImpressora(), 8);
  vd::setClock(nullptr);
}

TEST(EmulatedQuattro, CouponAndTheReplyFile) {
  Impressora p;
  EmulatedQuattro q(p.ecf);
  ASSERT_EQ(q.TXRX(1, 120, ".23"), 0);
  const QString contadores = QStringLiteral("%1 %2")
                                 .arg(p.ecf->counters().coo, 6, 10, QChar('0'))
                                 .arg(p.ecf->counters().ccf, 6, 10, QChar('0'));
  EXPECT_EQ(resposta(p.folder.path()), " +P  0 F " + contadores);
  ASSERT_EQ(q.TXRX(1, 120,
                   ".01" + QString("7891") + "0002000" + "000000500" + "000000001000" +
                       QString("ARROZ").leftJustified(24) + "FF "),
            0);
  EXPECT_EQ(resposta(p.folder.path()).mid(6, 4), "ERRO");  // no coupon open yet
  EXPECT_EQ(resposta(p.folder.path()).right(2), "17");
  ASSERT_EQ(q.TXRX(1, 120, ".17"), 0);
  EXPECT_EQ(resposta(p.folder.path()), ".+OK");
  ASSERT_EQ(q.TXRX(1, 120, ".23"), 0);
  EXPECT_EQ(resposta(p.folder.path()).mid(7, 1), "A");
  EXPECT_EQ(resposta(p.folder.path()).mid(9, 6).toInt(), p.ecf->coupon().coo);
  // A total below quantity times price is the item's discount; one above it is refused (13).
  ASSERT_EQ(q.TXRX(1, 120,
                   ".01" + QString("7891") + "0002000" + "000000500" + "000000000900" +
                       QString("ARROZ").leftJustified(24) + "FF "),
            0);
  EXPECT_EQ(resposta(p.folder.path()), ".+OK");
  ASSERT_EQ(q.TXRX(1, 120,
                   ".01" + QString("7891") + "0001000" + "000000500" + "000000000600" +
                       QString("ARROZ").leftJustified(24) + "FF "),
            0);
  EXPECT_EQ(resposta(p.folder.path()).right(2), "13");
  // The last item still on the coupon is cancelled, then the one before it.
  ASSERT_EQ(q.TXRX(1, 120,
                   ".01" + QString("7892") + "0001000" + "000000300" + "000000000300" +
                       QString("FEIJAO").leftJustified(24) + "FF "),
            0);
  ASSERT_EQ(q.TXRX(1, 120, ".04"), 0);
  EXPECT_EQ(resposta(p.folder.path()), ".+OK");
  EXPECT_TRUE(p.ecf->coupon().items.back().cancelled);
  EXPECT_FALSE(p.ecf->coupon().items.front().cancelled);
  // The coupon totalled with a discount of 0,50 before its payment.
  ASSERT_EQ(q.TXRX(1, 120, ".11D000000000050"), 0);
  EXPECT_EQ(resposta(p.folder.path()), ".+OK");
  EXPECT_EQ(p.ecf->coupon().subtotalDiscount, money("0.50"));
  ASSERT_EQ(q.TXRX(1, 120, ".10" + QString("01") + "000000001000"), 0);
  ASSERT_EQ(q.TXRX(1, 120, ".121" + QString("OBRIGADO")), 0);
  EXPECT_EQ(resposta(p.folder.path()), ".+OK");
  EXPECT_EQ(p.ecf->coupon().state, CouponState::Closed);
  EXPECT_EQ(p.ecf->coupon().total(), money("8.50"));
  EXPECT_EQ(p.ecf->coupon().change(), money("1.50"));
  ASSERT_EQ(q.TXRX(1, 200, ".21"), 0);
  EXPECT_TRUE(p.ecf->drawerOpen());

  // A refused exchange and a silent printer: TXRX fails and nothing is printed.
  p.ecf->setFaults({.refuseCommand = 1});
  EXPECT_EQ(q.TXRX(1, 120, ".17"), 1);
  EXPECT_FALSE(p.ecf->couponOpen());
  p.ecf->setPaperOut(true);
  p.ecf->setFaults({});
  ASSERT_EQ(q.TXRX(1, 120, ".23"), 0);
  EXPECT_EQ(resposta(p.folder.path()).left(3), " -P");
}

// The Digiarte library: the status string tells the open coupon, the conditions and the counters; the item's
// discount is money; the closing sent again once the coupon is closed answers -98.
TEST(EmulatedDigiarte, StatusCouponAndClosingSentAgain) {
  Impressora p;
  EmulatedDigiarte d(p.ecf);
  QString status;
  ASSERT_EQ(d.TransStatus(0, status), 0);
  EXPECT_EQ(status.mid(7, 1), "0");
  EXPECT_EQ(status.mid(32, 6).toInt(), p.ecf->counters().coo);
  ASSERT_EQ(d.AbreCupomFiscalCPF_CNPJ(QString(28, ' ')), 0);
  ASSERT_EQ(d.TransStatus(0, status), 0);
  EXPECT_EQ(status.mid(7, 1), "1");
  ASSERT_EQ(d.VendaItem(0, "002000", "00000000500", "FF", 37, "0050", "UN", "7891", 48, "ARROZ", ""), 0);
  EXPECT_EQ(p.ecf->coupon().items.back().total, money("9.50"));
  ASSERT_EQ(d.VendaItem(0, "001000", "00000000300", "FF", 37, "0000", "UN", "7892", 48, "FEIJAO", ""), 0);
  ASSERT_EQ(d.CancelamentoItem("002"), 0);
  EXPECT_NE(d.CancelamentoItem("002"), 0);  // already off the coupon
  ASSERT_EQ(d.TotalizarCupom('D', '$', "000000000050", ""), 0);
  ASSERT_EQ(d.Pagamento("01", "000000000001000", "0"), 0);
  ASSERT_EQ(d.FechaCupomFiscal("S336", "OBRIGADO"), 0);
  EXPECT_EQ(p.ecf->coupon().state, CouponState::Closed);
  EXPECT_EQ(p.ecf->coupon().total(), money("9.00"));
  EXPECT_EQ(d.FechaCupomFiscal("S336", "OBRIGADO"), -98);
  p.ecf->setPaperLow(true);
  p.ecf->setPaperOut(true);
  ASSERT_EQ(d.TransStatus(0, status), 0);
  EXPECT_EQ(status.mid(17, 1), "1");
  EXPECT_EQ(status.mid(28, 1), "1");
  EXPECT_EQ(status.mid(38, 6).toInt(), p.ecf->counters().ccf);
  p.ecf->setFaults({.noAnswer = true});
  EXPECT_EQ(d.TransStatus(0, status), 1);
}

TEST(EmulatedDataregis, CouponOpensWithItsFirstItemAndClosesWhenPaid) {
  Impressora p;
  EmulatedDataregis d(p.ecf);
  ASSERT_EQ(d.IF_Abre_Serial("COM1"), 0);
  ASSERT_EQ(d.IF_Prog_Promo("S", "VOLTE SEMPRE"), 0);
  ASSERT_EQ(d.IF_Prog_Promo("N", " "), 0);
  QString texto;
  ASSERT_EQ(d.IF_LeituraX_Serial("S", texto), 0);
  EXPECT_EQ(texto.mid(99, 6), "000000");
  QString status;
  ASSERT_EQ(d.IF_Le_Status(status), 0);
  EXPECT_EQ(status, "L      ");
  EXPECT_EQ(d.IF_Vende_Item("7891", "FF", "002000", "000000500", "2", "0000", "UN", "D", "T",
                            QString("ARROZ").leftJustified(23), " "),
            0);
  ASSERT_EQ(d.IF_Le_Status(status), 0);
  EXPECT_EQ(status[0], u'V');
  EXPECT_EQ(d.IF_Vende_Item("7892", "99", "001000", "000000100", "2", "0000", "UN", "D", "T", "SAL", " "), -3);
  ASSERT_EQ(d.IF_Le_Status(status), 0);
  EXPECT_EQ(status[4], u'T');
  EXPECT_EQ(d.IF_Imp_Finalizadora("01", ""), -4);  // a payment without its amount
  EXPECT_EQ(d.IF_Imp_Finalizadora_Ad("01", "00000000000600", "00000000000100", "D"), 0);
  EXPECT_TRUE(p.ecf->couponOpen());
  EXPECT_EQ(d.IF_Imp_Finalizadora("02", "0000000000300"), 0);
  EXPECT_FALSE(p.ecf->couponOpen());
  EXPECT_EQ(p.ecf->coupon().total(), money("9.00"));
  EXPECT_TRUE(p.fita().contains("VOLTE SEMPRE"));
  ASSERT_EQ(d.IF_Le_ContFisc(texto), 0);
  EXPECT_EQ(texto.mid(43, 6), "000001");
  EXPECT_EQ(d.IF_Imp_Comprovante("02", " "), 0);
  EXPECT_EQ(d.IF_Imp_Relatorio("02", "Reconheco a exatidao"), 0);
  EXPECT_EQ(d.IF_Vinculado_Termina(), 0);
  EXPECT_EQ(p.ecf->counters().cdc, 1);
  // A coupon left open is cancelled whole; with nothing left to cancel the printer refuses.
  EXPECT_EQ(d.IF_Vende_Item("7891", "FF", "001000", "000000500", "2", "0000", "UN", "D", "T", "ARROZ", " "), 0);
  EXPECT_EQ(d.IF_Cancela_Cupom(), 0);
  EXPECT_FALSE(p.ecf->couponOpen());
  EXPECT_TRUE(p.ecf->coupon().cancelled);
  EXPECT_EQ(d.IF_Cancela_Cupom(), -3);
}

// The payment that covers the coupon is one command of the printer, which also closes the coupon: a refusal, whichever
// of its steps it was meant for, leaves nothing of it on the printer, and the payment sent again pays and closes once.
TEST(EmulatedDataregis, PaymentThatClosesIsRefusedWhole) {
  for (int recusado : {1, 2, 3}) {
    SCOPED_TRACE(recusado);
    Impressora p;
    EmulatedDataregis d(p.ecf);
    ASSERT_EQ(d.IF_Abre_Serial("COM1"), 0);
    ASSERT_EQ(d.IF_Vende_Item("7891", "FF", "002000", "000000500", "2", "0000", "UN", "D", "T", "ARROZ", " "), 0);
    p.ecf->setFaults({.refuseCommand = recusado});
    const int primeiro = d.IF_Imp_Finalizadora_Ad("01", "00000000001000", "00000000000000", "D");
    if (primeiro != 0) {
      EXPECT_EQ(primeiro, -3);
      EXPECT_EQ(p.ecf->couponState(), CouponState::Selling);
      EXPECT_TRUE(p.ecf->coupon().payments.empty());
      EXPECT_EQ(d.IF_Imp_Finalizadora_Ad("01", "00000000001000", "00000000000000", "D"), 0);
    }
    EXPECT_FALSE(p.ecf->couponOpen());
    EXPECT_EQ(p.ecf->coupon().payments.size(), 1u);
    EXPECT_EQ(p.ecf->coupon().change(), Currency());
  }
}

// The cash printouts' calls: the Dataregis report opened by its first line outside a voucher and ended on its
// own; the Digiarte X reading and non-fiscal lines, a line refused while a coupon is open.
TEST(EmulatedDataregis, ReportLinesOutsideAVoucher) {
  Impressora p;
  EmulatedDataregis d(p.ecf);
  ASSERT_EQ(d.IF_Abre_Serial("COM1"), 0);
  ASSERT_EQ(d.IF_Imp_Relatorio("00", "ABERTURA DE CAIXA"), 0);
  ASSERT_EQ(d.IF_Imp_Relatorio("00", "PDV: 0"), 0);
  ASSERT_EQ(d.IF_Imp_Relatorio("00", "\nDIVERGENCIA\n\n"), 0);
  EXPECT_EQ(p.ecf->openDocument(), OpenDocument::ManagerialReport);
  ASSERT_EQ(d.IF_Relatorio_Termina(), 0);
  EXPECT_EQ(p.ecf->openDocument(), OpenDocument::None);
  const QStringList fita = p.ecf->journalLines(p.ecf->counters().coo);
  EXPECT_TRUE(fita.join('\n').contains("ABERTURA DE CAIXA\nPDV: 0\n\nDIVERGENCIA\n")) << fita.join('\n').toStdString();
  EXPECT_EQ(d.IF_Relatorio_Termina(), -3);  // nothing open
}

TEST(EmulatedDigiarte, XReadingAndNonFiscalLines) {
  Impressora p;
  EmulatedDigiarte d(p.ecf);
  ASSERT_EQ(d.LeituraX(1), 0);
  EXPECT_TRUE(p.ecf->journalLines(p.ecf->counters().coo).join('\n').contains("LEITURA X"));
  ASSERT_EQ(d.ImprimeLinhaNaoFiscal(48, "SANGRIA DE CAIXA"), 0);
  ASSERT_EQ(d.ImprimeLinhaNaoFiscal(10, "Valor da Operacao: R$ 30,00"), 0);
  ASSERT_EQ(d.EncerraCupomNaoFiscal(), 0);
  const QStringList fita = p.ecf->journalLines(p.ecf->counters().coo);
  EXPECT_TRUE(fita.contains("SANGRIA DE CAIXA"));
  EXPECT_TRUE(fita.contains("Valor da O"));  // cut at the columns asked
  EXPECT_NE(d.EncerraCupomNaoFiscal(), 0);
  ASSERT_EQ(d.AbreCupomFiscalCPF_CNPJ(QString(28, ' ')), 0);
  EXPECT_EQ(d.ImprimeLinhaNaoFiscal(48, "x"), 3);
}

// Each maker's change fund and bleed in its own amount format: a document of its own with the amount; an amount
// the library cannot read prints nothing.
TEST(FiscalMakers, ChangeFundAndBleedInEachMakersTerms) {
  struct Caso {
    const char* maker;
    std::function<int(FiscalPrinterCore&, const QString&)> suprimento, sangria;
    const char* valor;  // 12,34 as the maker writes it
  };
  const auto epson = [](FiscalPrinterCore& e) {
    auto l = std::make_shared<EmulatedEpson>(std::shared_ptr<FiscalPrinterCore>(&e, [](FiscalPrinterCore*) {}));
    l->EPSON_Serial_Abrir_PortaEx();
    return l;
  };
  const auto nao = [](FiscalPrinterCore*) {};
  const Caso casos[] = {
      {"Bematech",
       [&](FiscalPrinterCore& e, const QString& v) {
         return EmulatedBematech(std::shared_ptr<FiscalPrinterCore>(&e, nao)).Bematech_FI_Suprimento(v, "Dinheiro");
       },
       [&](FiscalPrinterCore& e, const QString& v) {
         return EmulatedBematech(std::shared_ptr<FiscalPrinterCore>(&e, nao)).Bematech_FI_Sangria(v);
       },
       "12,34"},
      {"Daruma",
       [&](FiscalPrinterCore& e, const QString& v) {
         return EmulatedDaruma(std::shared_ptr<FiscalPrinterCore>(&e, nao)).Daruma_FI_Suprimento(v, "   ");
       },
       [&](FiscalPrinterCore& e, const QString& v) {
         return EmulatedDaruma(std::shared_ptr<FiscalPrinterCore>(&e, nao)).Daruma_FI_Sangria(v);
       },
       "12,34"},
      {"Elgin",
       [&](FiscalPrinterCore& e, const QString& v) {
         return EmulatedElgin(std::shared_ptr<FiscalPrinterCore>(&e, nao)).Elgin_Suprimento(v, "");
       },
       [&](FiscalPrinterCore& e, const QString& v) {
         return EmulatedElgin(std::shared_ptr<FiscalPrinterCore>(&e, nao)).Elgin_Sangria(v);
       },
       "12,34"},
      {"Epson", [&](FiscalPrinterCore& e, const QString& v) { return epson(e)->EPSON_NaoFiscal_Fundo_Troco(v, 2); },
       [&](FiscalPrinterCore& e, const QString& v) { return epson(e)->EPSON_NaoFiscal_Sangria(v, 2); }, "1234"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.maker);
    Impressora p;
    c.suprimento(*p.ecf, c.valor);
    QStringList fita = p.ecf->journalLines(p.ecf->counters().coo);
    EXPECT_TRUE(fita.join('\n').contains("SUPRIMENTO")) << fita.join('\n').toStdString();
    EXPECT_TRUE(fita.filter("Suprimento R$").value(0).endsWith("12,34"));
    c.sangria(*p.ecf, c.valor);
    fita = p.ecf->journalLines(p.ecf->counters().coo);
    EXPECT_TRUE(fita.filter("Sangria R$").value(0).endsWith("12,34"));
    const int coo = p.ecf->counters().coo;
    c.sangria(*p.ecf, "doze");
    EXPECT_EQ(p.ecf->counters().coo, coo);
  }
}

TEST(EmulatedDLLG2, CouponThroughNamedCommands) {
  Impressora p;
  EmulatedDLLG2 g(p.ecf);
  const int c = g.DLLG2_IniciaDriver("COM1");
  ASSERT_GE(c, 0);
  auto exec = [&](const QString& comando, std::vector<std::pair<QString, QString>> params) {
    g.DLLG2_LimpaParams(c);
    for (const auto& [n, v] : params) g.DLLG2_AdicionaParam(c, n, v, 7);
    if (g.DLLG2_ExecutaComando(c, comando) <= 0) return -1;
    return g.DLLG2_ObtemCodErro(c);
  };
  auto valor = [&] { return g.DLLG2_ObtemRetornos(c, 10).mid(13); };
  ASSERT_EQ(exec("LeInteiro", {{"NomeInteiro", "EstadoFiscal"}}), 0);
  EXPECT_EQ(valor(), "1");
  ASSERT_EQ(exec("AbreCupomFiscal", {{"IdConsumidor", "12345678909"}}), 0);
  ASSERT_EQ(exec("LeInteiro", {{"NomeInteiro", "COO"}}), 0);
  EXPECT_EQ(valor(), "1");
  ASSERT_EQ(exec("VendeItem", {{"CodAliquota", "FF"},
                               {"CodProduto", "7891"},
                               {"NomeProduto", "ARROZ"},
                               {"PrecoUnitario", "12,5"},
                               {"Quantidade", "1,5"},
                               {"Unidade", "Un"}}),
            0);
  EXPECT_EQ(exec("AcresceItemFiscal", {{"Cancelar", "f"}, {"ValorAcrescimo", "-1,50"}}), 0);
  EXPECT_EQ(
      exec("VendeItem", {{"CodAliquota", "77"}, {"NomeProduto", "SAL"}, {"PrecoUnitario", "1"}, {"Quantidade", "1"}}),
      8005);
  EXPECT_EQ(exec("AcresceSubtotal", {{"Cancelar", "False"}, {"ValorPercentual", "10,00"}}), 0);
  EXPECT_EQ(exec("AcresceSubtotal", {{"Cancelar", "False"}, {"ValorAcrescimo", "-1,00"}}), 8078);
  ASSERT_EQ(exec("LeInteiro", {{"NomeInteiro", "EstadoFiscal"}}), 0);
  EXPECT_EQ(valor(), "4");
  EXPECT_EQ(exec("PagaCupom", {{"CodMeioPagamento", "01"}, {"Valor", "20"}}), 0);
  EXPECT_EQ(exec("EncerraDocumento", {{"Operador", "001"}, {"TextoPromocional", "OBRIGADO\\nVOLTE"}}), 0);
  EXPECT_EQ(p.ecf->coupon().state, CouponState::Closed);
  // 1,5 x 12,50 = 18,75 less 1,50 = 17,25, plus 10% = 18,98 (rounded).
  EXPECT_EQ(p.ecf->coupon().total(), money("18.98"));
  EXPECT_TRUE(p.fita().contains("VOLTE"));
  ASSERT_EQ(exec("LeInteiro", {{"NomeInteiro", "CCF"}}), 0);
  EXPECT_EQ(valor(), "1");

  // A managerial report by name, its index kept; a report not defined is refused.
  EXPECT_EQ(exec("AbreGerencial", {{"CodGerencial", "05"}}), 8018);
  ASSERT_EQ(exec("DefineGerencial", {{"NomeGerencial", "VINCULADO"}}), 0);
  EXPECT_EQ(valor(), "01");
  ASSERT_EQ(exec("AbreGerencial", {{"CodGerencial", valor()}}), 0);
  ASSERT_EQ(exec("LeInteiro", {{"NomeInteiro", "EstadoFiscal"}}), 0);
  EXPECT_EQ(valor(), "32");
  EXPECT_EQ(exec("ImprimeTexto", {{"TextoLivre", "Linha 1\\nLinha 2"}}), 0);
  EXPECT_EQ(exec("EncerraDocumento", {}), 0);
  EXPECT_EQ(exec("Inexistente", {}), 11006);

  // Busy: the command is not taken (0) and can be executed again.
  p.ecf->setFaults({.busyTimes = 1});
  g.DLLG2_LimpaParams(c);
  EXPECT_EQ(g.DLLG2_ExecutaComando(c, "AbreGaveta"), 0);
  EXPECT_EQ(g.DLLG2_ExecutaComando(c, "AbreGaveta"), 1);
  EXPECT_TRUE(p.ecf->drawerOpen());
  EXPECT_EQ(g.DLLG2_ExecutaComando(99, "AbreGaveta"), -1);
}
