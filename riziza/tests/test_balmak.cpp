// The Balmak scale on a serial port, reached through a pseudo-terminal where an emulated scale answers
// the sale form's requests with the weight the test sets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "platform/devices/tests/balmakpty.h"
#include "platform/ui/dialogscript.h"
#include "riziza/tests/vendateste.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

// A sale at the product field with a Balmak scale on "COM3", which the installation maps onto the
// pseudo-terminal; the entry stops at the quantity field.
struct VendaBalmak : Venda {
  vd::test::BalmakPty balanca;
  QTemporaryDir portas;
  vd::DialogScript dialogos{[](const QString& falha) { ADD_FAILURE() << falha.toStdString(); }};

  VendaBalmak() {
    QFile::link(balanca.porta(), QDir(portas.path()).filePath("COM3"));
    qputenv("VENDRINO_PORTAS", QFile::encodeName(portas.path()));
    inst.ajusta("UPDATE PARAMP SET PAR_ALTERAQTDE = 'True'");
    venda->estacao().ModeloBalanca = "BALMAK";
    venda->estacao().PortaBalanca = "COM3";
    vd::setDialogHost(std::shared_ptr<vd::DialogHost>(&dialogos, [](vd::DialogHost*) {}));
  }
  ~VendaBalmak() { qunsetenv("VENDRINO_PORTAS"); }

  // Waits for the scale's next packet to reach the form.
  bool pacote() {
    QSignalSpy spy(venda->devices.balmak.get(), &vd::devices::SerialPacketPort::packet);
    return spy.wait(5000);
  }
};

TEST(Balmak, TheWeightArrivesAfterTheRequestAndABadPacketAsksAgain) {
  VendaBalmak v;
  v.balanca.setPeso(1.25);
  v.entra("7890000000017");                      // weighable, by its bar code
  EXPECT_EQ(v.venda->VPedvi_Qtde->text(), "0");  // the entry goes on at once
  ASSERT_TRUE(v.pacote());
  QApplication::processEvents();
  EXPECT_EQ(v.venda->VPedvi_Qtde->text(), "1,25");
  EXPECT_FALSE(v.venda->devices.balmak->enabled());
  EXPECT_EQ(v.balanca.pedidos, 1);

  // A packet that is no weight: the waiting panel, and the request goes out again.
  v.balanca.respostas.push_back("\x02 0A250\x03");
  v.balanca.setPeso(0.5);
  v.entra("7890000000017");
  ASSERT_TRUE(v.pacote());
  QApplication::processEvents();
  EXPECT_EQ(v.venda->pnlAguarde->text(), "Capturando Peso, Aguarde...");
  EXPECT_EQ(v.venda->item.TentativasPeso, 1);
  ASSERT_TRUE(v.pacote());
  QApplication::processEvents();
  EXPECT_EQ(v.venda->VPedvi_Qtde->text(), "0,5");
  EXPECT_FALSE(v.venda->pnlAguarde->isVisible());
  EXPECT_EQ(v.balanca.pedidos, 3);
  v.dialogos.verifyDone();
}

TEST(Balmak, AScaleThatCannotBeReachedStopsTheItem) {
  VendaBalmak v;
  v.venda->estacao().PortaBalanca = "COM4";  // no device behind it here
  v.dialogos
      .expect("VENDRINO - Venda Balcão",
              "Falha na comunicação com a Balança, verifique se a porta COM está configurada!")
      .press("OK");
  v.entra("7890000000017");
  v.dialogos.verifyDone();
  EXPECT_TRUE(v.gravacao->itens.empty());
  EXPECT_FALSE(v.venda->devices.balmak->enabled());
}

}  // namespace
