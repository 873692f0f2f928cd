#include <gtest/gtest.h>

#include "devices/drawer.h"
#include "devices/fiscalprinter.h"
#include "devices/scale.h"

using namespace vd::devices;

TEST(EmulatedEpson, OperatorNeedsAnOpenPortAndEveryCallIsLogged) {
  EmulatedEpson epson;
  EXPECT_EQ(epson.EPSON_Serial_Obter_Estado_Com(), 0);
  EXPECT_NE(epson.EPSON_Config_Operador("ANA"), 0);
  EXPECT_EQ(epson.operador(), "");
  EXPECT_EQ(epson.EPSON_Serial_Abrir_PortaEx(), 0);
  EXPECT_EQ(epson.EPSON_Serial_Obter_Estado_Com(), 1);
  EXPECT_EQ(epson.EPSON_Config_Operador("ANA"), 0);
  EXPECT_EQ(epson.operador(), "ANA");
  EXPECT_EQ(epson.EPSON_Serial_Fechar_Porta(), 0);
  EXPECT_FALSE(epson.portOpen());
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
  EXPECT_TRUE(drawer.abre());
  EXPECT_TRUE(drawer.aberta());
  drawer.fecha();
  EXPECT_FALSE(drawer.aberta());
  EXPECT_EQ(drawer.vezesAberta(), 1);
  scale.AlteraModeloBalanca(3);
  scale.setPeso(1.25);
  EXPECT_EQ(scale.modelo(), 3);
  EXPECT_DOUBLE_EQ(scale.peso(), 1.25);
  EXPECT_EQ(log->calls(), (QStringList{"AbreGaveta", "AlteraModeloBalanca(3)"}));
}

TEST(EmulatedDevices, UranoStateFollowsInitialisation) {
  EmulatedPrinterPresence p;
  EXPECT_NE(p.EstadoImpressora(), 0);
  EXPECT_EQ(p.InicializaDLL("COM1"), 0);
  EXPECT_EQ(p.EstadoImpressora(), 0);
  EXPECT_EQ(p.FinalizaDLL(), 0);
  EXPECT_EQ(p.Daruma_FI_VerificaImpressoraLigada(), 1);
}
