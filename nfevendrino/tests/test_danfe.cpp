// The DANFE settings and checks of the issuing program: the template of the program's "Report" folder and the
// logo left out of a print it cannot carry.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "nfevendrino/danfe.h"
#include "shared/contexto.h"
#include "shared/tests/sharedtest.h"

using namespace nfevendrino;
using sharedtest::u;

namespace {

// The closing half of both logo notices. A notice is the fixed opening, the reason of the case and
// this text, so its line breaks, including the final pair of carriage returns, have to match to
// the character.
const QString kFim =
    u("\r\nPara não bloquear a impressão o arquivo será removido temporáriamente, após a impressão configure um "
      "Logotipo válido\r\r");

// Each test gets its own empty temporary folder, which stands for the program's folder, and a
// fresh printer object. The context is reset before and after, so nothing set in it passes from
// one test to the next.
class Danfe : public ::testing::Test {
 protected:
  void SetUp() override { funcoes::reiniciaContexto(); }
  void TearDown() override { funcoes::reiniciaContexto(); }
  QTemporaryDir pasta;
  vd::nfe::TOrbeNFeDANFEFR danfe;
};

TEST_F(Danfe, TheTemplateComesFromTheProgramsReportFolder) {
  ASSERT_TRUE(QDir(pasta.path()).mkpath(u("Report")));
  // The templates are created empty. The check still accepts them, so it rests on the file being
  // there and not on what it holds.
  for (const char* nome : {"DANFeRetrato", "DANFePaisagem", "DANFeNFCeA4"}) {
    QFile f(pasta.filePath(u("Report/%1.fr3").arg(u(nome))));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // A blank type falls back on the kind of invoice: NF gives DANFeRetrato, and NC gives
  // DANFeNFCeA4 even with a single space as the type. A type that is given, as in the second row,
  // names the file itself.
  const struct {
    const char *tipoNota, *tipoDanfe, *arquivo;
  } casos[] = {{"NF", "", "DANFeRetrato"}, {"NF", "DANFePaisagem", "DANFePaisagem"}, {"NC", " ", "DANFeNFCeA4"}};
  for (const auto& k : casos) {
    EXPECT_TRUE(ConfereRelatorioDANFE(danfe, pasta.path(), u(k.tipoNota), u(k.tipoDanfe))) << k.arquivo;
    EXPECT_EQ(danfe.FastFile, pasta.filePath(u("Report/%1.fr3").arg(u(k.arquivo))));
  }
}

TEST_F(Danfe, AMissingFolderOrTemplateIsANotice) {
  sharedtest::ScriptedDialogs s;
  const QString programa = QDir::toNativeSeparators(QDir(pasta.path()).absolutePath());
  s->expect(std::nullopt, u("Atenção!\rDiretório [Report] não existe no seguinte caminho: \r\n") + programa +
                              u(".\r\nCrie o diretório antes de continuar.\r\r"))
      .press(u("OK"));
  EXPECT_FALSE(ConfereRelatorioDANFE(danfe, pasta.path(), u("NF"), {}));
  // With the folder in place the same call gets one step further and stops at the missing file,
  // which shows that the folder is checked first.
  ASSERT_TRUE(QDir(pasta.path()).mkpath(u("Report")));
  s->expect(std::nullopt, u("Atenção!\rArquivo [DANFeRetrato.fr3] não existe no seguinte caminho: \r\n") +
                              QDir::toNativeSeparators(pasta.filePath(u("Report"))) +
                              u(".\r\nCopie o arquivo para o diretório antes de continuar.\r\r"))
      .press(u("OK"));
  EXPECT_FALSE(ConfereRelatorioDANFE(danfe, pasta.path(), u("NF"), {}));
  // Neither refusal leaves a path behind, so a caller never finds a template that was not there.
  EXPECT_TRUE(danfe.FastFile.isEmpty());
}

TEST_F(Danfe, ALogoTheDANFECannotCarryIsLeftOutOfThePrint) {
  for (const char* nome : {"logo.bmp", "logo.jpg"}) {
    QFile f(pasta.filePath(u(nome)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // The first two files exist, so logo.jpg is refused for its type alone. The name sumiu.bmp has
  // the accepted type but was never created, so it is refused for being absent.
  const struct {
    const char* arquivo;
    const char* aviso;  // nullptr: kept
  } casos[] = {
      {"logo.bmp", nullptr}, {"logo.jpg", "está fora do padrão de tipo aceito (.BMP)."}, {"sumiu.bmp", "não existe."}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.arquivo);
    danfe.Logo = pasta.filePath(u(k.arquivo));
    sharedtest::ScriptedDialogs s;
    if (k.aviso)
      s->expect(std::nullopt,
                u("Atenção!\rLogotipo configurado na paleta [Conf. Certificado / Danfe] ") + u(k.aviso) + kFim)
          .press(u("OK"));
    ConfereLogotipo(danfe);
    // The logo path is emptied in exactly the cases that give a notice; the accepted path stays.
    EXPECT_EQ(danfe.Logo.isEmpty(), k.aviso != nullptr);
  }
}

// The company's settings reach the printer; blank sizes and counts keep the printer's own.
TEST_F(Danfe, TheSettingsReachThePrinter) {
  ConfiguracaoNFe cfg;
  cfg.email = u("nfe@empresa.com.br");
  cfg.site = u("www.empresa.com.br");
  cfg.tamanhoFonte = u("8");
  cfg.copias = u("2");
  cfg.casasDecimaisProduto = 3;
  cfg.casasDecimaisValorUnitario = 4;
  cfg.margemEsquerda = 1.25;
  ConfiguraDanfe(danfe, cfg);
  EXPECT_EQ(danfe.Email, cfg.email);
  EXPECT_EQ(danfe.Site, cfg.site);
  EXPECT_EQ(danfe.TamanhoFonte_DemaisCampos, 8);
  EXPECT_EQ(danfe.NumCopias, 2);
  EXPECT_EQ(danfe.CasasDecimais.qCom(), 3);
  EXPECT_EQ(danfe.CasasDecimais.vUnCom(), 4);
  EXPECT_DOUBLE_EQ(danfe.MargemEsquerda, 1.25);
  // A second printer object is needed here because the first already holds 8 and 2. The 10 and 1
  // expected below are the values a new object starts with.
  cfg.tamanhoFonte.clear();
  cfg.copias.clear();
  vd::nfe::TOrbeNFeDANFEFR outro;
  ConfiguraDanfe(outro, cfg);
  EXPECT_EQ(outro.TamanhoFonte_DemaisCampos, 10);
  EXPECT_EQ(outro.NumCopias, 1);
}

}  // namespace
