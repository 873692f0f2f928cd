// The F6 drawer of the sale screen on the emulated fiscal printers: a drawer hanging on the printer opens
// through the model's library; without the drawer on the printer nothing is sent to it.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace riziza::teste
