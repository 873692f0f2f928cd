// The DANFE settings group of the certificate page: the company's section saved under the invoice type's key
// with the page's environment, the company row kept in step (its logo only when it had none), and the file's
// values, odd ones included, shown again.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "nfevendrino/grupodanfe.h"
#include "nfevendrino/pagcertificado.h"
#include "nfevendrino/tests/sefaznfe.h"
#include "platform/core/inifile.h"
#include "platform/ui/editmask.h"

using namespace nfevendrino;
using sharedtest::u;

namespace {

// Drives the settings group through its own edits and its save handler, then judges the result
// from outside: the ini file on disk, the EMPRESA row and the audit rows. The fixture grants the
// right and seeds the company before it loads the configuration, because that load takes the
// company's e-mail as the default. One test goes the full circle of edit, save, reload and a
// second group; the other puts bad values straight into the file and then saves with the right
// withdrawn.
class GrupoDanfeTeste : public nfetest::OperacaoSEFAZ {
 protected:
  void SetUp() override {
    OperacaoSEFAZ::SetUp();
    direito("4.32.03.002");
    c->execSQL(u("UPDATE EMPRESA SET EMP_EMAIL = 'antigo@loja.com.br', EMP_CAMINHOLOGO = 'C:\\logo.bmp' WHERE "
                 "EMP_CODIGO = '01'"));
    ASSERT_TRUE(emissor->carregaConfiguracao(true));
  }
  QString ini(const char* secao, const char* chave) const {
    // Opens the file anew on each call, so a check made after a save reads what was written and
    // not what a control still shows.
    return vd::IniFile(pasta.filePath(u("NFeVendrino01.ini"))).readString(QString::fromUtf8(secao), QString::fromUtf8(chave));
  }
  QStringList empresa() const {
    const auto r = c->select(u("SELECT EMP_EMAIL, EMP_FAX, EMP_SITE, EMP_CAMINHOLOGO FROM EMPRESA"));
    QStringList l;
    // Trimmed so that column padding does not count; the list keeps the order of the SELECT:
    // e-mail, fax, site, logo.
    for (const QVariant& v : r.rows[0]) l << v.toString().trimmed();
    return l;
  }
};

TEST_F(GrupoDanfeTeste, TheSettingsAreSavedUnderTheTypesKeyAndTheCompanyFollows) {
  PaginaCertificado p(*emissor, nfe);
  GrupoDanfe& g = *p.Danfe;
  g.Carrega(emissor->config, {u("DANFeRetrato"), u("DANFePaisagem")});
  EXPECT_EQ(g.EdtEmailDanfeEmp->text(), u("antigo@loja.com.br"));  // the new file's default
  EXPECT_EQ(g.Edt_MargemDireita->text(), u("0,51"));
  EXPECT_FALSE(g.BtnSalvarDanfe->isEnabled());
  p.RdHomologacao->setChecked(true);
  g.EdtEmailDanfeEmp->setText(u("danfe@loja.com.br"));
  g.VCli_Fax->setMaskedText(u("1133334444"));
  g.EdtSite->setText(u("www.loja.com.br"));
  // Differs from the seeded path, so the row read after the save tells which of the two was kept.
  g.EdtCaminhoLogo->setText(u("C:\\novo.bmp"));
  g.EdtCDecimaisProduto->setCurrentText(u("3"));
  g.EdtCDescVlrUnit->setCurrentText(u("4"));
  g.CKFormularioContinuo->setChecked(true);
  g.Edt_MargemSuperior->setText(u("1,2"));
  g.cbTipoRelatorio->setCurrentText(u("DANFePaisagem"));
  // Enabled by hand, so the check after the save shows that the save itself turns the button off.
  g.BtnSalvarDanfe->setEnabled(true);
  {
    sharedtest::ScriptedDialogs s;
    aviso(s, u("Configuração Salva com Êxito!"));
    g.BtnSalvarDanfeClick();
  }
  EXPECT_FALSE(g.BtnSalvarDanfe->isEnabled());
  EXPECT_EQ(ini("Danfe", "Email"), u("danfe@loja.com.br"));
  EXPECT_EQ(ini("Danfe", "Fax"), u("1133334444"));
  EXPECT_EQ(ini("Danfe", "Casas Decimais Produto"), u("3"));
  EXPECT_EQ(ini("Danfe", "Casas Decimais Valor Unitario"), u("4"));
  EXPECT_EQ(ini("Danfe", "Formulário Contínuo"), u("True"));
  EXPECT_EQ(ini("Danfe", "Imprimir Detalhamento Específico"), u("True"));
  EXPECT_EQ(ini("Danfe", "Margem Superior"), u("1,2"));
  EXPECT_EQ(ini("Danfe", "Tipo Danfe NFe"), u("DANFePaisagem"));
  // The chosen template goes under one type's key alone; the other type's key stays empty.
  EXPECT_EQ(ini("Danfe", "Tipo Danfe NFCe"), QString());
  EXPECT_EQ(ini("Ambiente", "Homologação"), u("True"));
  EXPECT_EQ(ini("Ambiente", "Produção"), u("False"));
  // The company's logo stays the one it had.
  EXPECT_EQ(empresa(), QStringList({u("danfe@loja.com.br"), u("1133334444"), u("www.loja.com.br"), u("C:\\logo.bmp")}));
  EXPECT_EQ(auditoria(), QStringList{u("Configuração do Arquivo de Informações do DANFE.")});

  // Emptied edits leave the company as it was; the file takes them as they stand.
  g.EdtEmailDanfeEmp->clear();
  // The fax and logo edits keep their text, so only the e-mail and the site try the rule for
  // emptied edits.
  g.EdtSite->clear();
  {
    sharedtest::ScriptedDialogs s;
    aviso(s, u("Configuração Salva com Êxito!"));
    g.BtnSalvarDanfeClick();
  }
  EXPECT_EQ(ini("Danfe", "Email"), QString());
  EXPECT_EQ(empresa(), QStringList({u("danfe@loja.com.br"), u("1133334444"), u("www.loja.com.br"), u("C:\\logo.bmp")}));

  // The next load gives the printers and the group what was saved.
  ASSERT_TRUE(emissor->carregaConfiguracao(true));
  EXPECT_FALSE(emissor->config.producao);
  EXPECT_EQ(emissor->config.casasDecimaisProduto, 3);
  // The file holds 1,2 with a decimal comma; the load turns it into the number 1.2.
  EXPECT_DOUBLE_EQ(emissor->config.margemSuperior, 1.2);
  // A fresh group: what it shows can come from the reloaded configuration alone.
  GrupoDanfe outro(*emissor);
  outro.Carrega(emissor->config, {u("DANFeRetrato"), u("DANFePaisagem")});
  EXPECT_EQ(outro.cbTipoRelatorio->currentText(), u("DANFePaisagem"));
  EXPECT_EQ(outro.EdtCDescVlrUnit->currentText(), u("4"));
  EXPECT_EQ(outro.VCli_Fax->maskedText(), u("1133334444"));
  EXPECT_TRUE(outro.CKFormularioContinuo->isChecked());
}

TEST_F(GrupoDanfeTeste, OddValuesOfTheFileLoadAsTheirFallbacksAndNothingIsSavedWithoutTheRight) {
  vd::IniFile f(pasta.filePath(u("NFeVendrino01.ini")));
  // The 5 decimals come back as 2, the margin abc as 0,51, and a template outside the offered list
  // as an empty choice.
  f.writeString(u("Danfe"), u("Casas Decimais Produto"), u("5"));
  f.writeString(u("Danfe"), u("Margem Direita"), u("abc"));
  f.writeString(u("Danfe"), u("Tipo Danfe NFe"), u("NaoExiste"));
  ASSERT_TRUE(emissor->carregaConfiguracao(false));
  GrupoDanfe g(*emissor);
  g.Carrega(emissor->config, {u("DANFeRetrato")});
  EXPECT_EQ(g.Edt_MargemDireita->text(), u("0,51"));
  EXPECT_EQ(g.cbTipoRelatorio->currentText(), QString());
  EXPECT_EQ(g.EdtCDecimaisProduto->currentText(), u("2"));

  // Withdrawn after the group is loaded, so the refusal comes from the save handler; the file
  // keeps the e-mail that the first load put there.
  tiraDireito("4.32.03.002");
  g.EdtEmailDanfeEmp->setText(u("outro@loja.com.br"));
  sharedtest::ScriptedDialogs s;
  s->expect(std::nullopt, u("Operação Bloqueada")).press(u("OK"));
  g.BtnSalvarDanfeClick();
  EXPECT_EQ(ini("Danfe", "Email"), u("antigo@loja.com.br"));
  EXPECT_TRUE(auditoria().isEmpty());
}

}  // namespace
