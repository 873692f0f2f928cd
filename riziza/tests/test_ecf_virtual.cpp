// The virtual non-fiscal printer behind the "ORBE" component: its settings file, its activation on the card
// receipts' printer and the correction of its state through the scratch file.
#include <gtest/gtest.h>

#include <QFile>

#include "platform/core/inifile.h"
#include "platform/devices/orbeecf.h"
#include "riziza/ecf_virtual.h"
#include "riziza/tests/vendafiscal.h"

namespace riziza::teste {
namespace {

using vd::devices::EmulatedOrbeECF;

struct Virtual : VendaFiscal {
  Virtual() : VendaFiscal(QStringLiteral("ORBE")) {}
  EmulatedOrbeECF& orbe() { return dynamic_cast<EmulatedOrbeECF&>(*venda->devices.orbe); }
  QString le(const QString& nome) {
    QFile f(inst.arquivo(nome));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
};

TEST(ECFVirtual, SettingsFileKeepsThePrintersOwnKeys) {
  Virtual v;
  const QString arquivo = v.inst.arquivo("orbeecf001.ini");
  const std::pair<const char*, const char*> esperadas[] = {
      {"Variaveis/PAF", ""},
      {"Aliquotas/00", "1|FF|0|T|0|"},
      {"Aliquotas/01", "2|NN|0|T|0|"},
      {"Aliquotas/02", "3|II|0|T|0|"},
      {"Impressora/Comando_Abrir_Gaveta", "#27,#118,#150"},
      {"Impressora/Comando_Corta_Papel_Completo", "#27,#109"},
      {"Impressora/Comando_Corta_Papel_Parcial", "#27,#109"},
      {"Impressora/Comando_Incializacao", "#27,#64"},
      {"Impressora/Comando_Ativar_Condensado", "#15"},
      {"Impressora/Comando_Expandido_uma_Linha", "#14"},
      {"Impressora/Comando_Fim_Expandido", "#20"},
  };
  auto confere = [&] {
    const vd::IniFile ini(arquivo);
    for (const auto& [chave, valor] : esperadas) {
      const QString c = QString::fromLatin1(chave);
      EXPECT_TRUE(ini.valueExists(c.section('/', 0, 0), c.section('/', 1))) << chave;
      EXPECT_EQ(ini.readString(c.section('/', 0, 0), c.section('/', 1)), QString::fromLatin1(valor)) << chave;
    }
  };
  // Written when the sale form was created.
  confere();
  // The printer's own state in the same file survives the rewrite; the values written come back.
  v.inst.escreve("orbeecf001.ini",
                 "[Variaveis]\r\nPAF=X\r\nCOO=000123\r\n[Aliquotas]\r\n00=1|FF|0|T|150,00|\r\n03=4|T18|18|T|0|\r\n"
                 "[Impressora]\r\nComando_Corta_Papel_Completo=#27,#105\r\nColunas=48\r\n");
  UOrbeFuncoes::GravaIniECFVirtual();
  confere();
  const vd::IniFile ini(arquivo);
  EXPECT_EQ(ini.readString("Variaveis", "COO"), "000123");
  EXPECT_EQ(ini.readString("Aliquotas", "03"), "4|T18|18|T|0|");
  EXPECT_EQ(ini.readString("Impressora", "Colunas"), "48");
}

TEST(ECFVirtual, ActivationOnTheCardReceiptsPrinter) {
  Virtual v;
  v.venda->orbeSetup.CaminhoImpressoraNaoFiscalTEF.clear();
  EXPECT_THROW(UOrbeFuncoes::AtivaECFVirtual(*v.venda), vd::devices::FiscalPrinterError);
  EXPECT_FALSE(v.orbe().Ativo());
  v.venda->orbeSetup.CaminhoImpressoraNaoFiscalTEF = v.inst.arquivo("recibos.txt");
  UOrbeFuncoes::AtivaECFVirtual(*v.venda);
  EXPECT_TRUE(v.orbe().Ativo());
  EXPECT_TRUE(v.orbe().propriedades.ecfVirtual);
  EXPECT_EQ(v.orbe().propriedades.modelo, vd::devices::kUltimoModeloOrbe);
  EXPECT_EQ(v.orbe().propriedades.porta, v.inst.arquivo("recibos.txt"));
}

// A virtual printer that requires a Z reduction issues it into the scratch file, not onto the receipts' paper,
// and ends on its own port; a free one is only corrected.
TEST(ECFVirtual, StateCorrectionGoesToTheScratchFile) {
  for (const bool requerZ : {true, false}) {
    SCOPED_TRACE(requerZ ? "Z pending" : "free");
    Virtual v;
    v.venda->orbeSetup.CaminhoImpressoraNaoFiscalTEF = v.inst.arquivo("recibos.txt");
    UOrbeFuncoes::AtivaECFVirtual(*v.venda);
    if (requerZ) v.orbe().setEstado(vd::devices::EstadoOrbe::RequerZ);
    v.orbe().log().clear();
    UOrbeFuncoes::CorrigeEstadoECFNaoFiscal(*v.venda);
    EXPECT_TRUE(v.orbe().Ativo());
    EXPECT_EQ(v.orbe().propriedades.porta, v.inst.arquivo("recibos.txt"));
    EXPECT_EQ(v.orbe().log().contains("ReducaoZ"), requerZ);
    EXPECT_EQ(v.orbe().log().contains("CorrigeEstadoErro"), !requerZ);
    EXPECT_TRUE(
        v.orbe().log().calls().contains(QString("Ativar(17,%1)").arg(v.inst.arquivo("CorrigeEstadoECFNF.txt"))));
    EXPECT_EQ(v.le("CorrigeEstadoECFNF.txt").contains("REDUÇÃO Z"), requerZ);
    EXPECT_FALSE(v.le("recibos.txt").contains("REDUÇÃO Z"));
    EXPECT_EQ(v.ecf->counters().crz, requerZ ? 1 : 0);
    EXPECT_EQ(v.orbe().Estado(), vd::devices::EstadoOrbe::Livre);
  }
}

}  // namespace
}  // namespace riziza::teste
