// SIGTERM and SIGINT end the sale program as its exit question's Yes does, without asking.
#include <gtest/gtest.h>
#include <signal.h>

#include <QEventLoop>

#include "platform/core/terminationsignals.h"
#include "riziza/rizizamain.h"
#include "riziza/tests/fixture.h"
#include "riziza/vendariziza.h"

using namespace riziza;
using namespace riziza::teste;
using namespace vd::devices;

// A real signal reaches the program's handler through a real event loop: no question is asked, the printer's
// port is closed as on a normal exit and the form is done.
TEST(Sinais, TermAndIntLeaveWithoutTheQuestion) {
  for (int sinal : {SIGTERM, SIGINT}) {
    Instalacao inst(Motor::Local);
    auto sweda = std::make_shared<EmulatedSweda>();
    DeviceSet d;
    d.sweda = sweda;
    TFVendaRiziza venda(d);
    ASSERT_TRUE(venda.FormCreate());
    venda.estacao().ModeloImpressora = "SWEDA";
    venda.estacao().ImpressoraConectada = true;
    venda.estacao().PortaImpressora = "COM2";
    ASSERT_TRUE(sweda->AbrePorta(2, 5));
    sweda->log().clear();

    vd::TerminationSignals sinais;
    QEventLoop laco;
    QObject::connect(&sinais, &vd::TerminationSignals::terminationRequested, &laco, [&] {
      EncerraPorSinal();
      laco.quit();
    });
    ASSERT_EQ(::raise(sinal), 0);
    laco.exec();

    EXPECT_TRUE(venda.terminar()) << sinal;  // and no dialog: none is scripted
    EXPECT_EQ(sweda->log().calls(), QStringList{"FechaPorta(2)"});
    EXPECT_EQ(sweda->portaAberta(), 0);
  }
}
