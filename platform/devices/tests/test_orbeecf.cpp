/*
 * Exercises the emulated fiscal printer component and the cash drawer classes through their public
 * calls. An emulator built alone has its state set by hand, and its call log, cancel counter and
 * feed and cut counts are then compared. An emulator built on a FiscalPrinterCore sends its work
 * there, so the tests read the effect from the core's coupon, counters and journal. Refusals
 * arrive as FiscalPrinterError, and several tests follow one with a check that the state, coupon
 * or table stayed as it was. Steps inside a test build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/core/clock.h"
#include "platform/devices/fiscalcore.h"
#include "platform/devices/fiscalprinter.h"
#include "platform/devices/orbeecf.h"
#include "platform/devices/orbegav.h"

using namespace vd::devices;

TEST(EmulatedOrbeECF, CouponCancelAndStateRecovery) {
  struct Caso {
    const char* nome;
    EstadoOrbe antes;
    // Passed to CorrigeEstadoErro as the permission to clear a pending Z. It makes a difference
    // only between the two RequerZ rows: false leaves the state as it is, true frees the printer.
    bool reducaoZ;
    EstadoOrbe depois;
    int cancelados;
  };
  // Only Venda and Pagamento hold a coupon, so only they add to the cancel count. A report is also
  // brought to Livre, but with a count of 0.
  const Caso casos[] = {
      {"open coupon", EstadoOrbe::Venda, false, EstadoOrbe::Livre, 1},
      {"payment", EstadoOrbe::Pagamento, false, EstadoOrbe::Livre, 1},
      {"report", EstadoOrbe::Relatorio, false, EstadoOrbe::Livre, 0},
      {"Z due, not asked", EstadoOrbe::RequerZ, false, EstadoOrbe::RequerZ, 0},
      {"Z due, asked", EstadoOrbe::RequerZ, true, EstadoOrbe::Livre, 0},
      {"free", EstadoOrbe::Livre, false, EstadoOrbe::Livre, 0},
  };
  for (const Caso& c : casos) {
    // A new emulator for each row keeps the cancel count from carrying over, so the expected
    // number is exact rather than cumulative.
    EmulatedOrbeECF ecf;
    ecf.setEstado(c.antes);
    ecf.CorrigeEstadoErro(c.reducaoZ);
    EXPECT_EQ(ecf.estado(), c.depois) << c.nome;
    EXPECT_EQ(ecf.cuponsCancelados(), c.cancelados) << c.nome;
  }

  EmulatedOrbeECF ecf;
  ecf.setEstado(EstadoOrbe::Venda);
  ecf.CancelaCupom();
  EXPECT_EQ(ecf.Estado(), EstadoOrbe::Livre);
  // Cancelling needs a coupon in progress: a pending Z refuses it here, and an open managerial
  // report refuses it below.
  ecf.setEstado(EstadoOrbe::RequerZ);
  EXPECT_THROW(ecf.CancelaCupom(), FiscalPrinterError);
  ecf.setEstado(EstadoOrbe::Livre);
  ecf.AbreRelatorioGerencial(0);
  EXPECT_EQ(ecf.Estado(), EstadoOrbe::Relatorio);
  EXPECT_THROW(ecf.CancelaCupom(), FiscalPrinterError);
  // Three CancelaCupom entries for one success: a call is logged even when it is then refused.
  // Neither setEstado nor Estado leaves an entry, so preparing and checking the state does not
  // disturb the list.
  EXPECT_EQ(ecf.log().calls(),
            (QStringList{"CancelaCupom", "CancelaCupom", "AbreRelatorioGerencial(0)", "CancelaCupom"}));
}

TEST(EmulatedOrbeECF, DarumaRawCancelFeedCutAndInjectedFaults) {
  // The log is shared with the emulator, so the test can read the calls through its own pointer at
  // the end.
  auto log = std::make_shared<CallLog>();
  EmulatedOrbeECF ecf(log);
  ecf.setModelo("Daruma FS-600 MFD");
  ecf.setEstado(EstadoOrbe::Venda);
  // A raw command acts on the coupon only when both the bytes and the model fit. The log shows the
  // bytes in hex followed by the second argument, here "1B CE,100".
  ecf.EnviaComando(comandoCancelaCupomDaruma(), 100);
  EXPECT_EQ(ecf.estado(), EstadoOrbe::Livre);
  EXPECT_EQ(ecf.cuponsCancelados(), 1);
  // Other bytes, or another maker, leave the coupon alone.
  ecf.setEstado(EstadoOrbe::Venda);
  // The model is still the Daruma one here, so only the bytes differ. The next send has the right
  // bytes and another maker, so each half of the condition is tested alone.
  ecf.EnviaComando(QByteArray("\x1B\x40", 2), 0);
  ecf.setModelo("Bematech MP-4000 TH FI");
  ecf.EnviaComando(comandoCancelaCupomDaruma(), 100);
  EXPECT_EQ(ecf.estado(), EstadoOrbe::Venda);

  // Setting the number of lines only stores it; the paper moves with PulaLinhas. The getter below
  // is not logged, while the setter is, as LinhasEntreCupons(5).
  ecf.SetLinhasEntreCupons(5);
  ecf.PulaLinhas(5);
  ecf.CortaPapel(true);
  EXPECT_EQ(ecf.LinhasEntreCupons(), 5);
  EXPECT_EQ(ecf.linhasAvancadas(), 5);
  EXPECT_EQ(ecf.cortes(), 1);

  ecf.falhaEm("CorrigeEstadoErro");
  // Faults are armed by method name. Estado() is the query that can fail, while estado() reads the
  // emulator's state directly and still works with the fault armed, which is how the unchanged
  // state is checked below.
  ecf.falhaEm("Estado");
  EXPECT_THROW(ecf.CorrigeEstadoErro(false), FiscalPrinterError);
  EXPECT_THROW(ecf.Estado(), FiscalPrinterError);
  EXPECT_EQ(ecf.estado(), EstadoOrbe::Venda);  // a refused command changes nothing
  ecf.limpaFalhas();
  ecf.CorrigeEstadoErro(false);
  EXPECT_EQ(ecf.Estado(), EstadoOrbe::Livre);
  // CorrigeEstadoErro appears twice, once refused by the injected fault and once carried out. The
  // Estado() queries are absent, whether they failed or answered.
  EXPECT_EQ(log->calls(), (QStringList{"EnviaComando(1B CE,100)", "EnviaComando(1B 40,0)", "EnviaComando(1B CE,100)",
                                       "LinhasEntreCupons(5)", "PulaLinhas(5)", "CortaPapel(parcial)",
                                       "CorrigeEstadoErro(False)", "CorrigeEstadoErro(False)"}));
}

TEST(EmulatedPrinterPresence, DigiartePortOpeningCanFail) {
  EmulatedPrinterPresence p;
  EXPECT_EQ(p.OpenCif(), 0);
  p.setOpenCifResult(-1);
  EXPECT_EQ(p.OpenCif(), -1);
  // The failed opening counts as a call too, hence 2.
  EXPECT_EQ(p.log().count("OpenCif"), 2);
}

namespace {

// Member order matters: the core is built from the folder's path and the emulator from the core.
// Destruction runs in reverse, so the folder is removed only after both users are gone. The fixed
// clock keeps a test within one day, whenever it runs.
struct OrbeNaImpressora {
  QTemporaryDir dir;
  std::shared_ptr<FiscalPrinterCore> core = std::make_shared<FiscalPrinterCore>(
      dir.path(), std::make_shared<vd::FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(10, 0))));
  EmulatedOrbeECF ecf{core};

  // Builds an item that the printer accepts by default; refusal cases then spoil one value. The
  // adjustment is a positive amount and tipo gives its direction: 2 x 10.00 with 1.50 and "D"
  // makes 18.50. The description comes from the code, so code "1" can be found in the journal as
  // "PRODUTO 1".
  static ItemOrbe item(const char* codigo, double qtde, double preco, double ajuste = 0, const char* tipo = "") {
    ItemOrbe i;
    i.codigo = QString::fromLatin1(codigo);
    i.descricao = QStringLiteral("PRODUTO ") + i.codigo;
    i.aliquota = QStringLiteral("FF");
    i.quantidade = qtde;
    i.unitario = preco;
    i.descontoAcrescimo = ajuste;
    i.tipo = QString::fromLatin1(tipo);
    return i;
  }
};

}  // namespace

// A whole coupon through the component: the state it reports at each phase, the item discount and the
// subtotal discount in the totals, two payments, the close with its message, and the journal of the coupon.
// A managerial report once closed leaves the printer free: a coupon opens and can be cancelled again.
TEST(EmulatedOrbeECF, AClosedReportLeavesThePrinterFree) {
  OrbeNaImpressora p;
  auto& ecf = p.ecf;
  ecf.AbreRelatorioGerencial(1);
  ecf.LinhaRelatorioGerencial("COMPROVANTE");
  EXPECT_EQ(ecf.Estado(), EstadoOrbe::Relatorio);
  ecf.FechaRelatorio();
  EXPECT_EQ(ecf.Estado(), EstadoOrbe::Livre);
  // Throws unless a coupon may be opened, so returning normally is the check here.
  ecf.TestaPodeAbrirCupom();
  ecf.AbreCupom({}, {}, {});
  ecf.VendeItem(OrbeNaImpressora::item("1", 1, 7.00));
  ecf.CancelaCupom();
  EXPECT_EQ(ecf.Estado(), EstadoOrbe::Livre);
  // The single cancellation is the coupon's; closing the report added none.
  EXPECT_EQ(ecf.cuponsCancelados(), 1);
}

TEST(EmulatedOrbeECF, CouponOnTheEmulatedPrinter) {
  OrbeNaImpressora p;
  auto& ecf = p.ecf;
  EXPECT_EQ(ecf.Estado(), EstadoOrbe::Livre);
  ecf.TestaPodeAbrirCupom();
  ecf.AbreCupom("12345678909", "MARIA DA SILVA", "RUA A,10 - CENTRO");
  EXPECT_EQ(ecf.Estado(), EstadoOrbe::Venda);
  EXPECT_THROW(ecf.TestaPodeAbrirCupom(), FiscalPrinterError);
  // The coupon number is the core's COO padded with zeros to six digits, so 12 would read
  // "000012".
  EXPECT_EQ(ecf.NumCupom(), QStringLiteral("%1").arg(p.core->coupon().coo, 6, 10, QLatin1Char('0')));
  ecf.VendeItem(OrbeNaImpressora::item("1", 2, 10.00, 1.50, "D"));  // 18,50
  ecf.VendeItem(OrbeNaImpressora::item("2", 1.5, 3.00));            // 4,50
  ecf.VendeItem(OrbeNaImpressora::item("3", 1, 7.00));
  // Items are named by their position in the coupon, counted from 1. Without the third, the sum is
  // 18.50 + 4.50 = 23.00.
  ecf.CancelaItemFiscal(3);
  // A negative value is a discount on the subtotal: 23.00 - 3.00 gives the total of 20.00 checked
  // below. This call also moves the state from Venda to Pagamento.
  ecf.SubtotalizaCupom(-3.00);
  EXPECT_EQ(ecf.Estado(), EstadoOrbe::Pagamento);
  EXPECT_EQ(p.core->coupon().total(), vd::Currency::fromDouble(20.00));
  ecf.EfetuaPagamento("TICKET", 5.00, {});
  ecf.EfetuaPagamento("DINHEIRO", 20.00, {});
  ecf.FechaCupom("Vendedor: ANA\nVolte sempre");
  EXPECT_EQ(ecf.Estado(), EstadoOrbe::Livre);
  // Payments of 5.00 + 20.00 against a total of 20.00 leave 5.00. The core still holds the closed
  // coupon, so its change and COO can be read after FechaCupom.
  EXPECT_EQ(p.core->coupon().change(), vd::Currency::fromDouble(5.00));
  EXPECT_EQ(ecf.NumCCF(), QStringLiteral("000001"));
  const QString fita = p.core->journalLines(p.core->coupon().coo).join(u'\n');
  for (const char* trecho : {"PRODUTO 1", "PRODUTO 2", "TICKET", "DINHEIRO", "Volte sempre", "MARIA DA SILVA"})
    EXPECT_TRUE(fita.contains(QString::fromLatin1(trecho))) << trecho << "\n" << fita.toStdString();
}

// The component refuses an item it cannot print before the printer sees it; the printer's own refusals come
// as exceptions with its text; a refused step changes nothing on the coupon.
TEST(EmulatedOrbeECF, RefusalsAreExceptionsAndChangeNothing) {
  OrbeNaImpressora p;
  // One coupon stays open for all the rows, so an item wrongly accepted in one of them would also
  // show up in the later checks that the coupon is empty.
  p.ecf.AbreCupom({}, {}, {});
  struct Caso {
    const char* nome;
    ItemOrbe item;
    // Part of the expected message, enough to show that the refusal came for the intended reason
    // and not for another one.
    const char* texto;
  };
  ItemOrbe semAliquota = OrbeNaImpressora::item("9", 1, 1);
  semAliquota.aliquota.clear();
  ItemOrbe aliquotaDesconhecida = OrbeNaImpressora::item("9", 1, 1);
  // The code is present but not programmed in the printer, unlike the row above it, where the code
  // is empty.
  aliquotaDesconhecida.aliquota = QStringLiteral("07");
  const Caso casos[] = {
      {"zero quantity", OrbeNaImpressora::item("9", 0, 1), "Quantidade"},
      {"zero price", OrbeNaImpressora::item("9", 1, 0), "Preço"},
      {"negative discount", OrbeNaImpressora::item("9", 1, 1, -1, "D"), "desconto"},
      {"no tax code", semAliquota, "Alíquota"},
      {"tax not programmed", aliquotaDesconhecida, "Alíquota não programada"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    try {
      p.ecf.VendeItem(c.item);
      ADD_FAILURE() << "accepted";
    } catch (const FiscalPrinterError& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.texto))) << e.what();
    }
    EXPECT_TRUE(p.core->coupon().items.empty());
  }
  // The values are positional, so this depends on the member order of FiscalFaults. With the third
  // one true, both the state query and a sale throw; an empty initialiser takes the fault away
  // again.
  p.core->setFaults({0, 0, true});
  EXPECT_THROW(p.ecf.Estado(), FiscalPrinterError);
  EXPECT_THROW(p.ecf.VendeItem(OrbeNaImpressora::item("1", 1, 1)), FiscalPrinterError);
  p.core->setFaults({});
  EXPECT_TRUE(p.core->coupon().items.empty());
  // Error correction leaves the printer free: the open coupon is cancelled.
  p.ecf.CorrigeEstadoErro(false);
  EXPECT_EQ(p.ecf.Estado(), EstadoOrbe::Livre);
  EXPECT_EQ(p.core->counters().cancelledCoupons, 1);
}

// The day reports through the component: the X reading keeps the day open with its totals, the Z reduction
// closes it (once a day), and the clock moves to summer time only while the day is closed.
TEST(EmulatedOrbeECF, DayReportsAndSummerTime) {
  OrbeNaImpressora p;
  auto& ecf = p.ecf;
  ecf.AbreCupom({}, {}, {});
  ecf.VendeItem(OrbeNaImpressora::item("1", 2, 10.00));
  ecf.SubtotalizaCupom(0);
  ecf.EfetuaPagamento("DINHEIRO", 20.00, {});
  ecf.FechaCupom({});
  EXPECT_THROW(ecf.MudaHorarioVerao(), FiscalPrinterError);  // the day is open
  EXPECT_FALSE(ecf.horarioVerao());

  ecf.LeituraX();
  // The X reading is a document with its own COO. It is read at once, before another document
  // moves the counter, and serves as the key to the reading's journal lines.
  const int cooX = p.core->counters().coo;
  EXPECT_TRUE(p.core->dayOpen());
  EXPECT_TRUE(p.core->journalLines(cooX).join(u'\n').contains(QStringLiteral("Venda bruta do dia R$")));
  EXPECT_TRUE(p.core->journalLines(cooX).join(u'\n').contains(QStringLiteral("20,00")));

  ecf.ReducaoZ(QTime(18, 30, 5));
  EXPECT_FALSE(p.core->dayOpen());
  EXPECT_EQ(p.core->counters().crz, 1);
  EXPECT_TRUE(ecf.log().calls().contains(QStringLiteral("ReducaoZ(18:30:05)")));
  // The clock is fixed, so this is still the same day: a second reduction and a new coupon are
  // both refused after the Z.
  EXPECT_THROW(ecf.ReducaoZ(QTime()), FiscalPrinterError);  // one a day
  EXPECT_THROW(ecf.AbreCupom({}, {}, {}), FiscalPrinterError);

  // Each call switches the setting to its opposite, so the second one returns to normal time.
  ecf.MudaHorarioVerao();
  EXPECT_TRUE(ecf.horarioVerao());
  ecf.MudaHorarioVerao();
  EXPECT_FALSE(ecf.horarioVerao());

  // A printer that requires a Z takes no X reading; its reduction frees it.
  OrbeNaImpressora q;
  q.ecf.setEstado(EstadoOrbe::RequerZ);
  EXPECT_THROW(q.ecf.LeituraX(), FiscalPrinterError);
  q.ecf.ReducaoZ(QTime());
  EXPECT_EQ(q.ecf.Estado(), EstadoOrbe::Livre);
  // A null QTime is logged as 0, where a valid one is written out as hh:mm:ss.
  EXPECT_TRUE(q.ecf.log().calls().contains(QStringLiteral("ReducaoZ(0)")));
}

TEST(EmulatedOrbeECF, ActivationChecksModelPortAndPrinter) {
  struct Caso {
    const char* nome;
    // The rows mark the accepted range from both sides: 1 and 18 are refused, 2 and 17 are
    // accepted.
    int modelo;
    const char* porta;
    // With a virtual printer the port may be a plain file name, which need not look like a device,
    // but a blank one is still refused.
    bool virtual_;
    bool semResposta;
    bool ativa;
  };
  const Caso casos[] = {
      {"serial port", 2, "COM1", false, false, true},
      {"lower case, two digits", 13, "com12", false, false, true},
      {"parallel and USB", 9, "LPT1", false, false, true},
      {"device path", 4, "/dev/ttyUSB0", false, false, true},
      {"no model", 0, "COM1", false, false, false},
      {"non-fiscal model", 1, "COM1", false, false, false},
      {"past the last model", 18, "COM1", false, false, false},
      {"empty port", 2, "", false, false, false},
      {"bad port name", 2, "COMX", false, false, false},
      {"port with a command", 2, "COM1; rm", false, false, false},
      {"virtual printer on a file name", 17, "cupom.txt", true, false, true},
      {"virtual printer without a port", 17, " ", true, false, false},
      {"printer switched off", 2, "COM1", false, true, false},
  };
  for (const Caso& c : casos) {
    QTemporaryDir pasta;
    auto core = std::make_shared<FiscalPrinterCore>(pasta.path());
    FiscalFaults f;
    // Model and port are valid in the row that sets this, so its failure shows that activation
    // also needs an answer from the printer.
    f.noAnswer = c.semResposta;
    core->setFaults(f);
    EmulatedOrbeECF ecf(core);
    ecf.propriedades.modelo = c.modelo;
    ecf.propriedades.porta = c.porta;
    ecf.propriedades.ecfVirtual = c.virtual_;
    if (c.ativa) {
      EXPECT_NO_THROW(ecf.Ativar()) << c.nome;
    } else {
      EXPECT_THROW(ecf.Ativar(), FiscalPrinterError) << c.nome;
    }
    EXPECT_EQ(ecf.Ativo(), c.ativa) << c.nome;
    // Deactivating is done after failed activations as well, and must leave the component inactive
    // without throwing.
    ecf.Desativar();
    EXPECT_FALSE(ecf.Ativo()) << c.nome;
  }
}

TEST(OrbeGAV, DrawerThroughThePrinterOrOnItsOwnPort) {
  QTemporaryDir pasta;
  auto core = std::make_shared<FiscalPrinterCore>(pasta.path());
  EmulatedOrbeECF ecf(core);
  OrbeGAV gav;
  EXPECT_THROW(gav.Ativar(), FiscalPrinterError);  // no model
  EXPECT_THROW(gav.AbreGaveta(), FiscalPrinterError);
  gav.Modelo = ModeloGavetaOrbe::ImpressoraECF;
  EXPECT_THROW(gav.Ativar(), FiscalPrinterError);  // no printer to open it
  // A plain pointer: the emulator must outlive its use by the drawer. The opening then goes
  // through the printer, so it shows both in the core and in the emulator's log.
  gav.ECF = &ecf;
  gav.Ativar();
  gav.AbreGaveta();
  EXPECT_TRUE(core->drawerOpen());
  EXPECT_EQ(ecf.log().count("AbreGaveta"), 1);

  OrbeGAV serial;
  // This model needs no printer. Its port name is checked by Ativar, not on assignment, and
  // openings are counted by the drawer itself.
  serial.Modelo = ModeloGavetaOrbe::SerialMenno;
  serial.Porta = "COM9x";
  EXPECT_THROW(serial.Ativar(), FiscalPrinterError);
  serial.Porta = "COM2";
  serial.Ativar();
  serial.AbreGaveta();
  EXPECT_EQ(serial.aberturas(), 1);
  serial.Desativar();
  EXPECT_THROW(serial.AbreGaveta(), FiscalPrinterError);
}

// The printer's payment-form table: forms found by index or description (a description longer than the printer
// keeps found by the part it kept), programmed forms taking the next index, payments and linked vouchers naming
// a form by its index; the non-fiscal totalisers likewise.
TEST(EmulatedOrbeECF, PaymentFormsAndNonFiscalTotalisersAreThePrintersTables) {
  OrbeNaImpressora p;
  auto& ecf = p.ecf;
  ecf.ProgramaFormaPagamento("Cartão", true, {});
  ecf.ProgramaFormaPagamento("CARTAO CREDITO PARCELADO", true, {});
  // The table starts with one form, DINHEIRO at "01", so the two new ones take "02" and "03".
  // ASSERT stops the test here if the size is wrong, before element 2 is read.
  ASSERT_EQ(ecf.FormasPagamento().size(), 3);
  // The printer keeps 16 characters of the 24 given.
  EXPECT_EQ(ecf.FormasPagamento()[2].Descricao, "CARTAO CREDITO P");
  const struct {
    const char* procura;
    bool porIndice, exata, ignoraCaixa;
    const char* indice;  // nullptr: not found
  } casos[] = {
      {"01", true, false, false, "01"},
      {"02", true, false, false, "02"},
      {"2", true, false, false, nullptr},
      {"04", true, false, false, nullptr},
      {"DINHEIRO", false, true, false, "01"},
      {"cartão", false, true, true, "02"},
      {"cartão", false, true, false, nullptr},
      {"CARTAO", false, false, true, nullptr},  // accents count
      {"CARTAO CREDITO PARCELADO", false, false, false, "03"},
      {"CARTAO CREDITO PARCELADO", false, true, false, nullptr},
      {"CARTAO CRED", false, false, false, nullptr},
      {"", false, false, true, nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.procura);
    // Indexes are compared as two-digit text, so "2" does not find "02". A non-exact description
    // search matches the full name against the 16 characters kept, but is no prefix search:
    // "CARTAO CRED" finds nothing. The exact and case flags play no part in a search by index.
    const auto f = c.porIndice ? ecf.AchaFPGIndice(c.procura) : ecf.AchaFPGDescricao(c.procura, c.exata, c.ignoraCaixa);
    ASSERT_EQ(f.has_value(), c.indice != nullptr);
    if (f) EXPECT_EQ(f->Indice, c.indice);
  }
  EXPECT_THROW(ecf.ProgramaFormaPagamento("", true, {}), FiscalPrinterError);

  ecf.AbreCupom({}, {}, {});
  ecf.VendeItem(OrbeNaImpressora::item("1", 1, 30.00));
  ecf.SubtotalizaCupom(0);
  // Only three forms exist, so "04" is refused. The two payments counted after the close show that
  // it left nothing on the coupon.
  EXPECT_THROW(ecf.EfetuaPagamento("04", 10.00, {}), FiscalPrinterError);
  ecf.EfetuaPagamento("02", 10.00, {});
  ecf.EfetuaPagamento("DINHEIRO", 20.00, {});
  ecf.FechaCupom({});
  ASSERT_EQ(p.core->coupon().payments.size(), 2u);
  // The payment was made by index "02", yet the core records the form's name, in capitals although
  // it was programmed as "Cartão".
  EXPECT_EQ(p.core->coupon().payments[0].form, "CARTÃO");
  ecf.AbreCupomVinculado("02");
  ecf.LinhaCupomVinculado("VIA DO CLIENTE");
  ecf.FechaCupomVinculado();

  ASSERT_EQ(ecf.ComprovantesNaoFiscais().size(), 1);
  EXPECT_THROW(ecf.ProgramaComprovanteNaoFiscal("PAGAMENTO", "*", {}), FiscalPrinterError);
  ecf.ProgramaComprovanteNaoFiscal("PAGAMENTO", "-", {});
  const auto totalizadores = ecf.ComprovantesNaoFiscais();
  // One totaliser existed before. The type "*" was refused without adding a row, so "-" takes
  // index "02".
  ASSERT_EQ(totalizadores.size(), 2);
  EXPECT_EQ(totalizadores[1].Indice, "02");
  EXPECT_EQ(totalizadores[1].Descricao, "PAGAMENTO");
  EXPECT_EQ(totalizadores[1].Tipo, "-");
  ecf.AbreNaoFiscal({}, {}, {});
  ecf.RegistraItemNaoFiscal("02", 5.00, {});
  EXPECT_EQ(p.core->nonFiscal().entries.at(0).totaliser, "PAGAMENTO");
}

// Managerial reports are the printer's table too: one named at no position takes the next index, a name already
// there is not added twice, a blank name or a position past the end is refused.
TEST(EmulatedOrbeECF, ManagerialReportsAreProgrammedByName) {
  OrbeNaImpressora p;
  auto& ecf = p.ecf;
  ecf.ProgramaRelatoriosGerenciais("Gerencial", {});
  ecf.ProgramaRelatoriosGerenciais("PARCELAS", {});
  ecf.ProgramaRelatoriosGerenciais("Gerencial", {});
  EXPECT_EQ(ecf.RelatoriosGerenciais(), QStringList({"Gerencial", "PARCELAS"}));
  // A position already in use is overwritten: "2" replaces PARCELAS, and the list keeps its
  // length.
  ecf.ProgramaRelatoriosGerenciais("TEF", "2");
  EXPECT_EQ(ecf.RelatoriosGerenciais(), QStringList({"Gerencial", "TEF"}));
  EXPECT_THROW(ecf.ProgramaRelatoriosGerenciais(" ", {}), FiscalPrinterError);
  EXPECT_THROW(ecf.ProgramaRelatoriosGerenciais("X", "9"), FiscalPrinterError);
  EXPECT_EQ(ecf.RelatoriosGerenciais().size(), 2);
}
