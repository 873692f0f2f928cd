/*
 * Calls each emulated device directly and checks three things: the result of the call, the state
 * the device keeps, and, for some, the log of calls. Most devices have to be opened or initialised
 * before they do useful work, so the tests try a call too early, then open and try again. Failures
 * are planted through public members such as falhaAbertura, and the tests check that the device
 * works again after some of them. The drawer and the scale can share one log, which then shows
 * their calls in a single order.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/devices/dataregis.h"
#include "platform/devices/dataregismfd.h"
#include "platform/devices/drawer.h"
#include "platform/devices/fiscalprinter.h"
#include "platform/devices/scale.h"
#include "platform/devices/sweda.h"
#include "tests/support/fixtures.h"

using namespace vd::devices;

TEST(EmulatedEpson, OperatorNeedsAnOpenPortAndEveryCallIsLogged) {
  vd::test::TempProgramFolder folder;
  EmulatedEpson epson(folder.path());
  EXPECT_EQ(epson.EPSON_Serial_Obter_Estado_Com(), 0);
  EXPECT_NE(epson.EPSON_Config_Operador("ANA"), 0);
  EXPECT_EQ(epson.operador(), "");
  EXPECT_EQ(epson.EPSON_Serial_Abrir_PortaEx(), 0);
  EXPECT_EQ(epson.EPSON_Serial_Obter_Estado_Com(), 1);
  EXPECT_EQ(epson.EPSON_Config_Operador("ANA"), 0);
  EXPECT_EQ(epson.operador(), "ANA");
  EXPECT_EQ(epson.EPSON_Serial_Fechar_Porta(), 0);
  EXPECT_FALSE(epson.portOpen());
  // The refused first EPSON_Config_Operador is listed as well, since calls are logged whatever
  // their result. A call without arguments is written without brackets, and count() goes by the
  // name alone, so it finds both entries with (ANA).
  EXPECT_EQ(epson.log().calls(),
            (QStringList{"EPSON_Serial_Obter_Estado_Com", "EPSON_Config_Operador(ANA)", "EPSON_Serial_Abrir_PortaEx",
                         "EPSON_Serial_Obter_Estado_Com", "EPSON_Config_Operador(ANA)", "EPSON_Serial_Fechar_Porta"}));
  EXPECT_EQ(epson.log().count("EPSON_Config_Operador"), 2);
}

TEST(EmulatedDevices, DrawerAndScaleKeepTheirState) {
  auto log = std::make_shared<CallLog>();
  EmulatedDrawer drawer(log);
  EmulatedScale scale(log);
  EXPECT_FALSE(drawer.aberta());
  // The result is 0 even though nothing opens, so only aberta() tells whether the command had an
  // effect.
  EXPECT_EQ(drawer.GavetaDll(2, Drawer::kAbre, 0), 0);  // not armed: stays shut
  EXPECT_FALSE(drawer.aberta());
  EXPECT_EQ(drawer.GavetaDll(2, Drawer::kArma, 0), 0);
  EXPECT_EQ(drawer.GavetaDll(2, Drawer::kAbre, 0), 0);
  EXPECT_TRUE(drawer.aberta());
  // A command the drawer does not know gives 2, and a first argument of 0 gives 3. Both calls
  // still reach the log.
  EXPECT_EQ(drawer.GavetaDll(2, 5, 0), 2);
  EXPECT_EQ(drawer.GavetaDll(0, Drawer::kArma, 0), 3);
  drawer.fecha();
  EXPECT_FALSE(drawer.aberta());
  // Counts real openings: the attempt before arming is not included, and shutting the drawer does
  // not reset it.
  EXPECT_EQ(drawer.vezesAberta(), 1);
  scale.AlteraModeloBalanca(3);
  scale.setPeso(1.25);
  EXPECT_EQ(scale.modelo(), 3);
  EXPECT_DOUBLE_EQ(scale.peso(), 1.25);
  EXPECT_EQ(log->calls(), (QStringList{"GavetaDll(2|66|0)", "GavetaDll(2|73|0)", "GavetaDll(2|66|0)",
                                       "GavetaDll(2|5|0)", "GavetaDll(0|73|0)", "AlteraModeloBalanca(3)"}));
}

TEST(EmulatedDevices, ScalesAnswerTheWeightSetInTheirOwnTerms) {
  EmulatedScale scale;
  scale.setPeso(1.25);
  EXPECT_DOUBLE_EQ(scale.ObtemInformacao(0, 0), 2);
  EXPECT_DOUBLE_EQ(scale.ObtemInformacao(0, 8), 3);
  // The same 1,25 comes out as 1250 here, as +001250g in the text of LePeso and as the five digits
  // 01250 in PESO.TXT, so each is a count of grams in its own layout.
  EXPECT_DOUBLE_EQ(scale.ObtemInformacao(0, 1), 1250);
  EXPECT_EQ(scale.LePeso(), QStringLiteral("P     +001250g"));

  QTemporaryDir dir;
  QByteArray buffer;
  EXPECT_EQ(scale.AbrePorta(1, 9600, 8, 0), 1);
  EXPECT_EQ(scale.PegaPeso(1, buffer, dir.path()), 1);
  QFile peso(dir.filePath(QStringLiteral("PESO.TXT")));
  ASSERT_TRUE(peso.open(QIODevice::ReadOnly));
  EXPECT_EQ(peso.readLine().trimmed(), QByteArray("01250"));
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("OK.TXT"))));

  // A line set here is handed back in the buffer exactly as given, in place of one made from the
  // weight.
  scale.linhaToledo = QStringLiteral("IIIII");
  EXPECT_EQ(scale.PegaPeso(1, buffer, dir.path()), 1);
  EXPECT_EQ(buffer, QByteArray("IIIII"));
  scale.recusaPorta = scale.recusaPedido = true;
  EXPECT_EQ(scale.AbrePorta(1, 9600, 8, 0), 0);
  EXPECT_EQ(scale.PegaPeso(1, buffer, dir.path()), 0);
}

TEST(EmulatedDevices, UranoStateFollowsInitialisation) {
  EmulatedPrinterPresence p;
  EXPECT_NE(p.EstadoImpressora(), 0);
  EXPECT_EQ(p.InicializaDLL("COM1"), 0);
  EXPECT_EQ(p.EstadoImpressora(), 0);
  EXPECT_EQ(p.FinalizaDLL(), 0);
}

TEST(EmulatedDataregis, StatusAndMessageLinesNeedAnOpenPort) {
  vd::test::TempProgramFolder folder;
  EmulatedDataregis d;
  QString status;
  EXPECT_EQ(d.IF_Le_Status(status), -1);
  EXPECT_EQ(d.IF_Prog_Promo("S", "OBRIGADO"), -1);
  d.falhaAbertura = -2;
  EXPECT_EQ(d.IF_Abre_Serial("COM1"), -2);
  EXPECT_FALSE(d.portaAberta());
  EXPECT_EQ(d.IF_Abre_Serial("COM1"), 0);  // a failure given once
  d.falhaStatus = -3;
  EXPECT_EQ(d.IF_Le_Status(status), -3);
  // The failed read puts nothing in status. The good one below gives an L and six blanks, and the
  // blanks are part of the answer.
  EXPECT_EQ(status, "");
  EXPECT_EQ(d.IF_Le_Status(status), 0);
  EXPECT_EQ(status, "L      ");
  EXPECT_EQ(d.IF_Prog_Promo("S", "OBRIGADO"), 0);
  d.falhaPromo = -5;
  EXPECT_EQ(d.IF_Prog_Promo("N", " "), -5);
  // Only the accepted message is kept: neither the one sent with the port shut nor the one refused
  // with -5 appears.
  EXPECT_EQ(d.promo(), QStringList{"S|OBRIGADO"});
}

TEST(EmulatedSweda, OnlyAnExistingFreePortOpens) {
  EmulatedSweda s;
  EXPECT_FALSE(s.AbrePorta(5, 5));
  EXPECT_TRUE(s.AbrePorta(1, 5));
  EXPECT_FALSE(s.AbrePorta(2, 5));  // one port at a time
  EXPECT_TRUE(s.FechaPorta(1));
  // 0 stands for no open port. Port 2, refused while port 1 was open, can be taken from here on.
  EXPECT_EQ(s.portaAberta(), 0);
  EXPECT_TRUE(s.AbrePorta(2, 5));
  EXPECT_EQ(s.portaAberta(), 2);
}

TEST(EmulatedDLLG2, ChannelsLiveFromStartToEnd) {
  EmulatedDLLG2 g;
  const int canal = g.DLLG2_IniciaDriver("COM1");
  EXPECT_GE(canal, 0);
  EXPECT_EQ(g.DLLG2_DefineTimeout(canal, 30), 0);
  EXPECT_EQ(g.timeout(canal), 30);
  EXPECT_EQ(g.DLLG2_EncerraDriver(canal), 0);
  EXPECT_LT(g.DLLG2_EncerraDriver(canal), 0);  // already ended
  g.falhaInicio = -3;
  EXPECT_EQ(g.DLLG2_IniciaDriver("COM1"), -3);
  // The negative result of a failed start is an error and not a channel, so using it as one is
  // refused too.
  EXPECT_LT(g.DLLG2_DefineTimeout(-3, 30), 0);
  // Neither the ended channel nor the failed start leaves an entry behind. The failure is used up
  // by one start, so the next one succeeds.
  EXPECT_TRUE(g.canaisAbertos().empty());
  EXPECT_GE(g.DLLG2_IniciaDriver("COM1"), 0);
}
