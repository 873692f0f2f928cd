// The e-mail dialog on the main form: a customer without an address asked for one (stored in the register), the
// dialog's header, attachments and message, and the message as the operator left it reaching the SMTP server of
// the tests; the recipient of a return is the supplier; declining or cancelling sends nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "nfevendrino/fenvianfe.h"
#include "nfevendrino/fnfe.h"
#include "nfevendrino/tests/sefaznfe.h"
#include "platform/net/testing/smtpserver.h"

using namespace nfevendrino;
using sharedtest::u;
using vd::testing::LoopbackSmtpServer;

namespace {

// Plays the operator against the e-mail dialog and the choice of its recipient, with a loopback
// SMTP server where a message is really sent. Setup leaves invoice 000050 authorised, a customer
// without an address, a supplier with one and a PDF where the dialog looks for it. The tests
// change that state through the database or the folder. Answers to the modal dialogs are scripted
// before the click that opens them, since the click does not return until they are closed.
class DialogoEmail : public nfetest::OperacaoSEFAZ {
 protected:
  void SetUp() override {
    OperacaoSEFAZ::SetUp();
    direito("4.32.02.003");
    chave = notaAutorizada(u("000050"), 50);
    c->execSQL(u("INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO) VALUES ('000001', 'Cliente')"));
    // The supplier has the customer's code, 000001, so a lookup in the wrong register still finds
    // a row and shows by its address.
    c->execSQL(
        u("INSERT INTO FORNECE (FOR_CODIGO, FOR_RAZAO, FOR_EMAIL) VALUES ('000001', 'Fornecedor', "
          "'compras@fornecedor.com.br')"));
    QDir().mkpath(pasta.filePath("Arquivos Emissor NFe/XML_PDF"));
    // The name is the access key plus "-nfe.pdf", so the key must be known first. The content is a
    // stub: the tests compare path and file name, not the document.
    pdf = pasta.write(u("Arquivos Emissor NFe/XML_PDF/") + chave + u("-nfe.pdf"), "%PDF-1.4 danfe");
  }
  QString emailCliente() const {
    return c->selectValue(u("SELECT CLI_EMAIL FROM CLIENTE WHERE CLI_CODIGO = '000001'")).toString().trimmed();
  }
  QString chave, pdf;
};

TEST_F(DialogoEmail, AnAddressAskedForIsStoredAndTheEditedMessageIsSent) {
  LoopbackSmtpServer srv(LoopbackSmtpServer::Mode::StartTls, pki.serverCert, pki.serverKey);
  srv.setPassword(u("s3gr3do"));
  ASSERT_TRUE(srv.start());
  ConfigEmail cfg;
  cfg.conexaoSegura = u("TSL");
  cfg.servidor = u("127.0.0.1");
  cfg.porta = QString::number(srv.port());
  cfg.remetente = u("loja@exemplo.com.br");
  cfg.senha = u("s3gr3do");
  cfg.assunto = u("Nota");
  GravaConfigEmail(pasta.path(), cfg);
  TFNFe f(*emissor);
  sharedtest::ScriptedDialogs s;
  s->expect(u("VENDRINO"), u("Cliente Sem Email Cadastrado. Deseja Cadastrar um Email Agora?"))
      .answer(vd::MsgDlgBtn::Yes);
  s->expect(u("Vendrino - Cadastro Email Remetente"), std::nullopt)
      .type(u("Valor"), u("cliente@exemplo.com.br"))
      .press(u("OK"));
  // The lambda runs while the dialog is open, inside BtnEmailClick. The address typed a step
  // earlier must already be in the recipient field, and the subject gives 50 for the stored
  // 000050.
  s->expect(u("[1378] VENDRINO - Envio de Nota Fiscal Eletrônica por E-mail"), std::nullopt).act([&](QDialog& d) {
    auto& e = static_cast<TFEnviaNFe&>(d);
    EXPECT_EQ(e.PRemetente->text(), u("loja@exemplo.com.br"));
    EXPECT_EQ(e.Edt_Destinatario->text(), u("cliente@exemplo.com.br"));
    EXPECT_EQ(e.Edt_Assunto->text(), u("Nota Fiscal Eletrônica.: 50"));
    EXPECT_EQ(e.PArquivoAnexo->text(), pdf);
    EXPECT_TRUE(e.Edt_Mensagem->toPlainText().contains(u("Bom dia Cliente!")));
    // The server's certificate comes from the test PKI, so its CA has to be set before the click
    // starts the TLS session.
    e.email.arquivoCA = pki.caCert;
    e.Edt_Copia->setText(u("contador@exemplo.com.br"));
    e.Edt_Mensagem->setPlainText(u("Segue a nota.\nAtenciosamente"));
    e.BitBtn1->click();
    EXPECT_EQ(e.StatusBar1->text(), u("Operação concluída!"));
    // Sending leaves the dialog open; rejecting it lets BtnEmailClick return.
    d.reject();
  });
  aviso(s, u("Operação concluída com sucesso!"));
  f.BtnEmailClick(u("000050"));
  EXPECT_EQ(emailCliente(), u("cliente@exemplo.com.br"));
  const auto rec = srv.received();
  ASSERT_EQ(rec.size(), 1);
  EXPECT_EQ(rec[0].recipients, QStringList({u("cliente@exemplo.com.br"), u("contador@exemplo.com.br")}));
  // The line break typed as \n travels as CRLF, which makes 29 bytes or 40 base64 characters,
  // short enough for one encoded line. As 29 is no multiple of 3 the text ends in padding, so the
  // match also shows that nothing follows what the operator wrote.
  EXPECT_TRUE(rec[0].data.contains(QByteArray("Segue a nota.\r\nAtenciosamente").toBase64()));
  EXPECT_TRUE(rec[0].data.contains("filename=\"" + (chave + u("-nfe.pdf")).toUtf8() + "\""));
  EXPECT_EQ(auditoria(), QStringList{u("Email Enviado com Sucesso. Para: cliente@exemplo.com.br, referente a Nota "
                                       "Fiscal Eletrônica: 50")});
}

TEST_F(DialogoEmail, TheRecipientByTheInvoice) {
  {
    SCOPED_TRACE("a return goes to the supplier");
    c->execSQL(u("UPDATE NFISCAL SET NF_DEVOLUCAO = 'True'"));
    // Starts with another address to show that the choice overwrites it.
    QString destinatario = u("anterior@exemplo.com.br");
    EXPECT_EQ(EscolheDestinatario(*emissor, u("000050"), destinatario), EscolhaDestinatario::Escolhido);
    EXPECT_EQ(destinatario, u("compras@fornecedor.com.br"));
    // Put back because the next blocks share this row and need the customer's path, where the
    // missing address is asked for.
    c->execSQL(u("UPDATE NFISCAL SET NF_DEVOLUCAO = 'False'"));
  }
  {
    SCOPED_TRACE("declined");
    QString destinatario;
    sharedtest::ScriptedDialogs s;
    s->expect(u("VENDRINO"), std::nullopt).answer(vd::MsgDlgBtn::No);
    EXPECT_EQ(EscolheDestinatario(*emissor, u("000050"), destinatario), EscolhaDestinatario::Recusado);
  }
  {
    SCOPED_TRACE("the input box cancelled: the form's notice, no dialog");
    TFNFe f(*emissor);
    sharedtest::ScriptedDialogs s;
    s->expect(u("VENDRINO"), std::nullopt).answer(vd::MsgDlgBtn::Yes);
    s->expect(u("Vendrino - Cadastro Email Remetente"), std::nullopt).press(u("Cancel"));
    aviso(s, u("EMAIL NÃO CADASTRADO!"));
    f.BtnEmailClick(u("000050"));
  }
  EXPECT_TRUE(emailCliente().isEmpty());
}

// A missing attachment is told and may be replaced at once by a file chosen in the issuer folder; choosing another
// file for a present attachment asks first.
TEST_F(DialogoEmail, AMissingAttachmentMayBeReplacedByAnotherFile) {
  ConfigEmail cfg;
  cfg.servidor = u("127.0.0.1");
  cfg.remetente = u("loja@exemplo.com.br");
  GravaConfigEmail(pasta.path(), cfg);
  QFile::remove(pdf);
  const QString outro = pasta.write(u("Arquivos Emissor NFe/XML_PDF/outro.pdf"), "%PDF-1.4 outro");
  TFEnviaNFe d(*emissor, u("000050"), u("c@exemplo.com.br"));
  const QString xml = d.pnlPAnexoXML->text();
  // Guards the last comparison, which would also hold between two empty texts.
  ASSERT_FALSE(xml.isEmpty());
  {
    sharedtest::ScriptedDialogs s;
    aviso(s, u("Atenção!\rCaminho do Arquivo PDF não encontrado. Operação será Cancelada!"));
    s->expect(u("VENDRINO"), u("Deseja substituir o arquivo existente?")).answer(vd::MsgDlgBtn::Yes);
    s->expect(u("Selecione o arquivo PDF"), std::nullopt).act([&](QDialog& dlg) {
      auto& f = static_cast<QFileDialog&>(dlg);
      EXPECT_EQ(QDir(f.directory()).canonicalPath(),
                QDir(pasta.filePath(u("Arquivos Emissor NFe/XML_PDF"))).canonicalPath());
      f.selectFile(outro);
      dlg.done(QDialog::Accepted);
    });
    // This second question comes even though the old file is gone: the file picked in the box
    // still has to be confirmed.
    s->expect(u("VENDRINO"), u("Tem certeza que deseja substituir o arquivo existente?")).answer(vd::MsgDlgBtn::Yes);
    d.BitBtn1->click();
  }
  // The click that found the file missing ends with the new path in place and nothing sent: the
  // status line is empty and both buttons can be used for another try.
  EXPECT_EQ(d.PArquivoAnexo->text(), outro);
  EXPECT_TRUE(d.StatusBar1->text().isEmpty());
  EXPECT_TRUE(d.BitBtn1->isEnabled());
  EXPECT_TRUE(d.BitBtn2->isEnabled());
  // Declined, the present XML stays.
  sharedtest::ScriptedDialogs s;
  s->expect(u("Selecione o arquivo XML"), std::nullopt).act([&](QDialog& dlg) {
    static_cast<QFileDialog&>(dlg).selectFile(outro);
    dlg.done(QDialog::Accepted);
  });
  s->expect(u("VENDRINO"), u("Tem certeza que deseja substituir o arquivo existente?")).answer(vd::MsgDlgBtn::No);
  d.btnXMl->click();
  EXPECT_EQ(d.pnlPAnexoXML->text(), xml);
}

}  // namespace
