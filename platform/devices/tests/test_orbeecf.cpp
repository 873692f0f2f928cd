#include <gtest/gtest.h>

#include "platform/devices/fiscalprinter.h"
#include "platform/devices/orbeecf.h"

using namespace vd::devices;

TEST(EmulatedOrbeECF, CouponCancelAndStateRecovery) {
  struct Caso {
    const char* nome;
    EstadoOrbe antes;
    bool reducaoZ;
    EstadoOrbe depois;
    int cancelados;
  };
  const Caso casos[] = {
      {"open coupon", EstadoOrbe::Venda, false, EstadoOrbe::Livre, 1},
      {"payment", EstadoOrbe::Pagamento, false, EstadoOrbe::Livre, 1},
      {"report", EstadoOrbe::Relatorio, false, EstadoOrbe::Livre, 0},
      {"Z due, not asked", EstadoOrbe::RequerZ, false, EstadoOrbe::RequerZ, 0},
      {"Z due, asked", EstadoOrbe::RequerZ, true, EstadoOrbe::Livre, 0},
      {"free", EstadoOrbe::Livre, false, EstadoOrbe::Livre, 0},
  };
  for (const Caso& c : casos) {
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
  ecf.setEstado(EstadoOrbe::RequerZ);
  EXPECT_THROW(ecf.CancelaCupom(), FiscalPrinterError);
  ecf.setEstado(EstadoOrbe::Livre);
  ecf.AbreRelatorioGerencial(0);
  EXPECT_EQ(ecf.Estado(), EstadoOrbe::Relatorio);
  EXPECT_THROW(ecf.CancelaCupom(), FiscalPrinterError);
  EXPECT_EQ(ecf.log().calls(),
            (QStringList{"CancelaCupom", "CancelaCupom", "AbreRelatorioGerencial(0)", "CancelaCupom"}));
}

TEST(EmulatedOrbeECF, DarumaRawCancelFeedCutAndInjectedFaults) {
  auto log = std::make_shared<CallLog>();
  EmulatedOrbeECF ecf(log);
  ecf.setModelo("Daruma FS-600 MFD");
  ecf.setEstado(EstadoOrbe::Venda);
  ecf.EnviaComando(comandoCancelaCupomDaruma(), 100);
  EXPECT_EQ(ecf.estado(), EstadoOrbe::Livre);
  EXPECT_EQ(ecf.cuponsCancelados(), 1);
  // Other bytes, or another maker, leave the coupon alone.
  ecf.setEstado(EstadoOrbe::Venda);
  ecf.EnviaComando(QByteArray("\x1B\x40", 2), 0);
  ecf.setModelo("Bematech MP-4000 TH FI");
  ecf.EnviaComando(comandoCancelaCupomDaruma(), 100);
  EXPECT_EQ(ecf.estado(), EstadoOrbe::Venda);

  ecf.SetLinhasEntreCupons(5);
  ecf.PulaLinhas(5);
  ecf.CortaPapel(true);
  EXPECT_EQ(ecf.LinhasEntreCupons(), 5);
  EXPECT_EQ(ecf.linhasAvancadas(), 5);
  EXPECT_EQ(ecf.cortes(), 1);

  ecf.falhaEm("CorrigeEstadoErro");
  ecf.falhaEm("Estado");
  EXPECT_THROW(ecf.CorrigeEstadoErro(false), FiscalPrinterError);
  EXPECT_THROW(ecf.Estado(), FiscalPrinterError);
  EXPECT_EQ(ecf.estado(), EstadoOrbe::Venda);  // a refused command changes nothing
  ecf.limpaFalhas();
  ecf.CorrigeEstadoErro(false);
  EXPECT_EQ(ecf.Estado(), EstadoOrbe::Livre);
  EXPECT_EQ(log->calls(), (QStringList{"EnviaComando(1B CE,100)", "EnviaComando(1B 40,0)", "EnviaComando(1B CE,100)",
                                       "LinhasEntreCupons(5)", "PulaLinhas(5)", "CortaPapel(parcial)",
                                       "CorrigeEstadoErro(False)", "CorrigeEstadoErro(False)"}));
}

TEST(EmulatedPrinterPresence, DigiartePortOpeningCanFail) {
  EmulatedPrinterPresence p;
  EXPECT_EQ(p.OpenCif(), 0);
  p.setOpenCifResult(-1);
  EXPECT_EQ(p.OpenCif(), -1);
  EXPECT_EQ(p.log().count("OpenCif"), 2);
}
