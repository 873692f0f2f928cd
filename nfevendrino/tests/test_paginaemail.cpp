// The page "Conf. &Email": the settings saved whole with the password protected and read back onto the page,
// each missing value or bad address stopping the save with its notice, and the right that guards it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "nfevendrino/email.h"
#include "nfevendrino/paginaemail.h"
#include "nfevendrino/tests/sefaznfe.h"

using namespace nfevendrino;
using sharedtest::u;

namespace {

// Runs the page against the fixture's folder and database, with the right to save already granted,
// so a test that wants a refusal has to take it away.
class PaginaConfigEmail : public nfetest::OperacaoSEFAZ {
 protected:
  void SetUp() override {
    OperacaoSEFAZ::SetUp();
    direito("4.32.04.001");
  }
  // Fills a form that can be saved as it stands. The server has blanks on both sides to show
  // trimming, and the blind copy stays empty because it is optional.
  void preenche(PaginaEmail& p) const {
    p.CbConexaoSegura->setCurrentText(u("TSL"));
    p.EdtServidorSMTP->setText(u(" smtp.exemplo.com.br "));
    p.EdtPorta->setText(u("587"));
    p.EdtEmail->setText(u("loja@exemplo.com.br"));
    p.EdtSenhaEmail->setText(u("s3nha-do-smtp"));
    p.EdtAssunto->setText(u("Nota fiscal"));
    p.CkMensagemPadrao->setChecked(true);
    p.MemoMensagem->setPlainText(u("Obrigado pela compra"));
  }
  // Kept as raw bytes because the file is not UTF-8: the Ã in its labels is the single byte \xc3.
  QByteArray arquivo() const {
    QFile f(pasta.filePath(u("CONFIGEMAIL.TXT")));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }
};

TEST_F(PaginaConfigEmail, TheSettingsAreSavedWholeAndComeBackOntoThePage) {
  pasta.write(u("CERTIFICADO.TXT"), "senha antiga");
  pasta.write(u("CONFIGEMAIL.TXT"), "SERVIDOR SMTP       = antigo\r\n");
  {
    PaginaEmail p(*emissor);
    preenche(p);
    // Enabled by hand first, so that finding it disabled afterwards can only be the work of the
    // save.
    p.BtnGravarEmail->setEnabled(true);
    // No dialog is scripted, since a successful save is expected to ask and announce nothing.
    sharedtest::ScriptedDialogs s;
    p.BtnGravarEmailClick();
    EXPECT_FALSE(p.BtnGravarEmail->isEnabled());
  }
  const QByteArray texto = arquivo();
  EXPECT_FALSE(texto.contains("s3nha"));
  // The line ends on both sides pin the complete line, so blanks left around the server name would
  // fail here.
  EXPECT_TRUE(texto.contains("\r\nSERVIDOR SMTP       = smtp.exemplo.com.br\r\n"));
  // Only the prefix is compared; that the protected text can be turned back into the password is
  // checked through the second page below.
  EXPECT_TRUE(texto.contains("\r\nSENHA REMETENTE     = ENC1:"));
  EXPECT_TRUE(texto.contains("\r\nMENSAGEM PADR\xc3O C.  = TRUE\r\n"));
  EXPECT_FALSE(texto.contains("EMAIL COPIA OCULTA"));  // an empty blind copy writes no line
  EXPECT_FALSE(QFile::exists(pasta.filePath(u("CERTIFICADO.TXT"))));
  EXPECT_EQ(auditoria(), QStringList{u("Email: loja@exemplo.com.br, com SMTP: smtp.exemplo.com.br. Configurado com "
                                       "Sucesso!")});

  // A fresh page shares no widgets with the first, so what it shows after Carrega comes from the
  // saved file.
  PaginaEmail outra(*emissor);
  outra.Carrega();
  EXPECT_EQ(outra.CbConexaoSegura->currentText(), u("TSL"));
  EXPECT_EQ(outra.EdtServidorSMTP->text(), u("smtp.exemplo.com.br"));
  EXPECT_EQ(outra.EdtPorta->text(), u("587"));
  EXPECT_EQ(outra.EdtSenhaEmail->text(), u("s3nha-do-smtp"));
  EXPECT_EQ(outra.EdtSenhaEmail->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(outra.CkMensagemPadrao->isChecked());
  EXPECT_EQ(outra.MemoMensagem->toPlainText(), u("Obrigado pela compra"));
  // Filling the fields from the file must not count as an edit that leaves something to save.
  EXPECT_FALSE(outra.BtnGravarEmail->isEnabled());
}

TEST_F(PaginaConfigEmail, AMissingValueOrABadAddressStopsTheSaveWithItsNotice) {
  const struct {
    const char* caso;
    // Spoils one field of a complete form, so the notice can only be due to that field. The
    // lambdas capture nothing, which lets them convert to this plain function pointer.
    void (*muda)(PaginaEmail&);
    const char* aviso;
  } casos[] = {
      {"servidor", [](PaginaEmail& p) { p.EdtServidorSMTP->setText(u("  ")); }, "Por Favor Informe o Servidor SMTP."},
      {"senha", [](PaginaEmail& p) { p.EdtSenhaEmail->clear(); }, "Por Favor Informe a Senha do Email."},
      {"remetente", [](PaginaEmail& p) { p.EdtEmail->clear(); }, "Por Favor Informe o Email Remetente."},
      {"assunto", [](PaginaEmail& p) { p.EdtAssunto->clear(); }, "Por Favor Informe o Um Assunto Padrão."},
      {"remetente sem ponto", [](PaginaEmail& p) { p.EdtEmail->setText(u("loja@exemplo")); },
       "Atenção!\rEmail informado está inválido!\rPor favor verifique."},
      {"remetente com @ primeiro", [](PaginaEmail& p) { p.EdtEmail->setText(u("@exemplo.com")); },
       "Atenção!\rEmail informado está inválido!\rPor favor verifique."},
      {"cópia oculta", [](PaginaEmail& p) { p.EdtCopiaOculta->setText(u("arquivo@.com")); },
       "Atenção!\rEmail informado está inválido!\rPor favor verifique."},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    PaginaEmail p(*emissor);
    preenche(p);
    caso.muda(p);
    sharedtest::ScriptedDialogs s;
    aviso(s, QString::fromUtf8(caso.aviso));
    p.BtnGravarEmailClick();
    // The folder is shared by the cases, so a file written by an earlier one would show up here
    // too.
    EXPECT_FALSE(QFile::exists(pasta.filePath(u("CONFIGEMAIL.TXT"))));
  }
  EXPECT_TRUE(auditoria().isEmpty());

  // The form is complete this time, leaving the missing right as the only reason for the save to
  // stop.
  tiraDireito("4.32.04.001");
  PaginaEmail p(*emissor);
  preenche(p);
  sharedtest::ScriptedDialogs s;
  s->expect(std::nullopt, u("Operação Bloqueada")).press(u("OK"));
  p.BtnGravarEmailClick();
  EXPECT_FALSE(QFile::exists(pasta.filePath(u("CONFIGEMAIL.TXT"))));
}

}  // namespace
