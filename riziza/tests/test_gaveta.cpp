// The F6 drawer of the sale screen on the emulated fiscal printers: a drawer hanging on the printer opens
// through the model's library; without the drawer on the printer nothing is sent to it.
#include <gtest/gtest.h>

#include "platform/devices/orbeecf.h"
#include "riziza/printouts/impressaopedido.h"
#include "riziza/tests/vendafiscal.h"

namespace riziza::teste {
namespace {

TEST(Gaveta, F6OpensTheDrawerThroughThePrintersLibrary) {
  const struct {
    const char* modelo;
    bool naImpressora;  // the drawer hangs on the fiscal printer
  } casos[] = {{"BEMATECH", true}, {"DARUMA", true}, {"ELGIN", true},    {"DATAREGIS", true},
               {"SWEDA", true},    {"EPSON", true},  {"BEMATECH", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.modelo) + (c.naImpressora ? "" : " sem gaveta"));
    VendaFiscal t(QString::fromLatin1(c.modelo));
    ASSERT_TRUE(t.ecf);
    t.inst.db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', '4.19.02.019')");
    t.venda->estacao().UsaGaveta = c.naImpressora;
    t.venda->estacao().PortaGaveta.clear();
    EXPECT_TRUE(vd::runGuarded([&] { t.venda->Panel8Click(); }));
    EXPECT_EQ(t.ecf->drawerOpen(), c.naImpressora);
    EXPECT_TRUE(t.dialogos->done());
    EXPECT_FALSE(vd::inputGate().isBlocked());
  }
}

// At the close of an order that prints orders, an Orbe printer set to drive the drawer opens it for a non-fiscal
// order (the fiscal coupon's own close opens it otherwise), whatever the answer to the order print; a drawer
// that fails does not stop the close.
TEST(Gaveta, TheOrbePrinterOpensTheDrawerOfANonFiscalOrderAfterTheOrderPrint) {
  const struct {
    const char* modelo;
    bool fiscal;
    bool gavetaOrbe;
    bool falha;
    bool abre;
  } casos[] = {{"ORBE", false, true, false, true},   {"ORBE", true, true, false, false},
               {"ORBE", false, false, false, false}, {"BEMATECH", false, true, false, false},
               {"ORBE", false, true, true, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.modelo) + (c.fiscal ? " fiscal" : "") + (c.gavetaOrbe ? " gaveta" : "") +
                 (c.falha ? " falha" : ""));
    VendaFiscal t(QString::fromLatin1(c.modelo));
    ASSERT_TRUE(t.ecf);
    t.inst.db().exec("UPDATE PARAMP SET PAR_EMITEPEDIDO = 'True'");
    t.inst.db().exec("INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_CLIENTE) VALUES ('01', '000500', '000001')");
    TFVendaRiziza& v = *t.venda;
    v.estacao().ImpressoraConectada = c.fiscal;
    v.ws.GavetaOrbe = c.gavetaOrbe;
    auto* orbe = dynamic_cast<vd::devices::EmulatedOrbeECF*>(v.devices.orbe.get());
    ASSERT_TRUE(orbe);
    if (c.falha) orbe->falhaEm("AbreGaveta");
    t.dialogos->expect(QStringLiteral("VENDRINO - Venda Balcão"), QStringLiteral("Você deseja imprimir um pedido?"))
        .answer(vd::MsgDlgBtn::No);
    EXPECT_TRUE(vd::runGuarded([&] { impressao::PedidoDoFechamento(v, "000500"); }));
    EXPECT_TRUE(t.dialogos->done());
    EXPECT_EQ(orbe->impressora()->drawerOpen(), c.abre);
  }
}

}  // namespace
}  // namespace riziza::teste
