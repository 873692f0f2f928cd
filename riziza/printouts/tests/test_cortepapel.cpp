// The default receipt printer's paper cut: the command of each model and sub-model written to a file port,
// the Bematech library's cut through the port's name, nothing without a cutter, and a port that cannot be
// opened reported without stopping the caller.
#include <gtest/gtest.h>

#include <QFile>

#include "platform/core/paths.h"
#include "platform/devices/mp2032.h"
#include "riziza/printouts/cortepapel.h"
#include "riziza/printouts/impressaopedido.h"
#include "riziza/tests/fixture.h"
#include "riziza/vendariziza.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

struct Corte {
  Instalacao inst;
  std::unique_ptr<TFVendaRiziza> venda = std::make_unique<TFVendaRiziza>();
  Corte() { EXPECT_TRUE(venda->FormCreate()); }
  void impressora(const char* modelo, const char* subModelo, bool guilhotina) {
    auto& e = venda->estacao();
    e.ModeloImpressoraPadrao = QString::fromUtf8(modelo);
    e.SubModeloImpressoraPadrao = QString::fromUtf8(subModelo);
    e.GuilhotinaImpressoraPadrao = guilhotina;
  }
  vd::devices::EmulatedMP2032& biblioteca() {
    return static_cast<vd::devices::EmulatedMP2032&>(*venda->devices.mp2032);
  }
};

}  // namespace

TEST(CortePapel, ComandoDeCadaModeloNoArquivoDaPorta) {
  struct Caso {
    const char *modelo, *subModelo;
    bool guilhotina;
    std::optional<QByteArray> bytes;  // the file's bytes; nullopt: no file made
    int cortesBiblioteca;
  };
  const QByteArray escW("\x1Bw\r\n", 4);
  const Caso casos[] = {
      {"BEMATECH", "MP 4200 TH", true, QByteArray("\x1Bi", 2), 0},
      {"BEMATECH", "MP 2100 TH", true, std::nullopt, 1},
      {"DIEBOLD", "IM433T", true, escW, 0},
      {"DIEBOLD", "TSP 143", true, QByteArray("\x1B#2\r\n", 5), 0},
      {"DIEBOLD", "OUTRA", true, QByteArray(), 0},
      {"ELGIN", "", true, escW, 0},
      {"EPSON", "TM-T20", true, QByteArray("\x1D\x56\x42\x00", 4), 0},
      {"DARUMA", "", true, QByteArray("\x1Bm", 2), 0},
      {"OLETECH", "", true, escW, 0},
      {"OKIDATA", "", true, QByteArray("\x1B\x64\x31", 3), 0},
      {"SWEDA", "", true, escW, 0},
      {"ZEBRA", "", true, std::nullopt, 0},
      {"EPSON", "TM-T20", false, std::nullopt, 0},
      {"BEMATECH", "MP 2100 TH", false, std::nullopt, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.modelo) + "/" + k.subModelo + (k.guilhotina ? "" : " without cutter"));
    Corte c;
    c.impressora(k.modelo, k.subModelo, k.guilhotina);
    const QString arquivo = c.inst.arquivo("corte.prn");
    impressao::CortaPapelGuilhotina(*c.venda, arquivo);
    QFile f(arquivo);
    EXPECT_EQ(f.exists(), k.bytes.has_value());
    if (k.bytes && f.open(QIODevice::ReadOnly)) EXPECT_EQ(f.readAll().toHex(), k.bytes->toHex());
    EXPECT_EQ(c.biblioteca().cortes(arquivo), k.cortesBiblioteca);
  }
}

// A port that cannot be opened: the error box with the model, and the caller goes on.
TEST(CortePapel, PortaQueNaoAbreEAvisadaSemInterromper) {
  Corte c;
  c.impressora("EPSON", "", true);
  caixa(*c.inst.dialogos, DialogKind::Error, std::nullopt, std::nullopt);
  impressao::CortaPapelGuilhotina(*c.venda, c.inst.arquivo("nao/existe/pasta/corte.prn"));
  EXPECT_TRUE(c.inst.dialogos->done());
}
