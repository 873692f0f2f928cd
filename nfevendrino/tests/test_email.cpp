// E-mail of an invoice: the settings file with its protected password, and the sending to an SMTP server of the
// tests on 127.0.0.1 (STARTTLS with the test CA, and plain) with the PDF and the XML attached.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "nfevendrino/email.h"
#include "nfevendrino/fnfe.h"
#include "nfevendrino/senhas.h"
#include "nfevendrino/tests/sefaznfe.h"
#include "platform/net/testing/smtpserver.h"

using namespace nfevendrino;
using sharedtest::u;
using vd::testing::LoopbackSmtpServer;

namespace {

// Reads the bytes without text translation, so the CR LF pairs and the single-byte accents that
// the tests look for arrive as they stand on disk.
QByteArray ler(const QString& p) {
  QFile f(p);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// Builds settings that point at a server on this machine. Only the security mode and the port
// vary; the password has to equal the one given to the server, and the hidden copy address comes
// back later as a second recipient.
class Email : public nfetest::OperacaoSEFAZ {
 protected:
  ConfigEmail config(const QString& seguranca, quint16 porta) const {
    ConfigEmail c;
    c.conexaoSegura = seguranca;
    c.servidor = u("127.0.0.1");
    c.porta = QString::number(porta);
    c.remetente = u("loja@exemplo.com.br");
    c.senha = u("s3gr3do-do-email");
    c.copiaOculta = u("arquivo@exemplo.com.br");
    c.assunto = u("Nota fiscal");
    return c;
  }
};

TEST_F(Email, TheSettingsFileKeepsThePasswordProtected) {
  ConfigEmail c = config(u("TSL"), 587);
  c.mensagem = u("Primeira linha\nSegunda linha");
  GravaConfigEmail(pasta.path(), c);
  const QByteArray arquivo = ler(pasta.filePath(u("CONFIGEMAIL.TXT")));
  EXPECT_FALSE(arquivo.contains("s3gr3do"));
  // The letter before the O is the one byte C3, its Latin-1 form; UTF-8 would need two bytes. The
  // file is therefore compared as raw bytes, not as decoded text.
  EXPECT_TRUE(arquivo.startsWith("[CONFIGURACAO EMAIL - REMETENTE]\r\n\r\nSMTP CONEX\xc3O SEGURA = TSL\r\n"));
  EXPECT_TRUE(arquivo.contains("\r\nPORTA               = 587\r\n"));
  // The ENC1: mark tells a protected password from a clear one, which is how the older file
  // further down can still be read.
  EXPECT_TRUE(arquivo.contains("\r\nSENHA REMETENTE     = ENC1:"));
  const QFileInfo chave(pasta.filePath(u("Vendrino.key")));
  // The key lies in the same folder as the settings it protects, so nobody but its owner may read
  // or write it.
  EXPECT_EQ(chave.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
  const auto lido = LeConfigEmail(pasta.path());
  ASSERT_TRUE(lido);
  EXPECT_EQ(lido->senha, u("s3gr3do-do-email"));
  EXPECT_EQ(lido->conexaoSegura, u("TSL"));
  EXPECT_EQ(lido->mensagem, u("Primeira linha"));  // only a message's first line is read back

  // A file of an older version: the password in the clear, "TRUE" for the secure connection.
  pasta.write(u("CONFIGEMAIL.TXT"),
              "SMTP CONEX\xc3O SEGURA = TRUE\r\nSERVIDOR SMTP       = smtp.exemplo.com.br\r\n"
              "SENHA REMETENTE     = antiga   \r\n");
  // The padding after the old password is dropped on reading, so "antiga   " gives "antiga", and
  // the old value TRUE is taken as SSL.
  const auto antigo = LeConfigEmail(pasta.path());
  EXPECT_EQ(antigo->senha, u("antiga"));
  EXPECT_EQ(antigo->conexaoSegura, u("SSL"));
  // Another installation's key cannot read this one's password.
  QFile::remove(pasta.filePath(u("Vendrino.key")));
  // The text is protected with the key of a second temporary folder, and this folder has just lost
  // its own. The call then yields no value instead of a wrong password.
  EXPECT_FALSE(DesprotegeSenha(pasta.path(), ProtegeSenha(vd::test::TempProgramFolder().path(), u("x"))));
}

TEST_F(Email, TheInvoiceReachesTheServerWithItsPDFAndXML) {
  notaAutorizada(u("000050"), 50);
  c->execSQL(u("UPDATE EMPRESA SET EMP_TELEFONE = '1133334444', EMP_FAX = '1144445555'"));
  // The settings value has to suit the server's mode: TSL goes with STARTTLS and Não with a plain
  // connection. The last field says whether the channel must already be encrypted when the
  // password is sent.
  const struct {
    const char* seguranca;
    LoopbackSmtpServer::Mode modo;
    bool tls;
  } casos[] = {{"TSL", LoopbackSmtpServer::Mode::StartTls, true}, {"Não", LoopbackSmtpServer::Mode::Plain, false}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.seguranca);
    // Both cases write to the same database. Without emptying the log, the second would also find
    // the entry of the first and the comparison with a single line would fail.
    c->execSQL(u("DELETE FROM LOGOPERACAO"));
    LoopbackSmtpServer srv(caso.modo, pki.serverCert, pki.serverKey);
    srv.setPassword(u("s3gr3do-do-email"));
    ASSERT_TRUE(srv.start());
    // Written after the server has started, because the settings carry the port it listens on.
    GravaConfigEmail(pasta.path(), config(u(caso.seguranca), srv.port()));
    EmailNFe email(*emissor);
    // The server's certificate comes from the test CA, so the client needs that CA to accept it
    // under STARTTLS.
    email.arquivoCA = pki.caCert;
    const QString pdf = pasta.write(u("danfe.pdf"), "%PDF-1.4 danfe");
    sharedtest::ScriptedDialogs s;
    aviso(s, u("Operação concluída com sucesso!"));
    ASSERT_TRUE(email.Enviar(u("000050"), u("cliente@exemplo.com.br"), pdf, email.XMLdaNota(u("000050"))));
    const auto rec = srv.received();
    ASSERT_EQ(rec.size(), 1);
    EXPECT_EQ(rec[0].tlsAtAuth, caso.tls);
    EXPECT_EQ(rec[0].password, u("s3gr3do-do-email"));
    // The customer comes first and the hidden copy of the settings second, both in the one message
    // received.
    EXPECT_EQ(rec[0].recipients, QStringList({u("cliente@exemplo.com.br"), u("arquivo@exemplo.com.br")}));
    const QByteArray& d = rec[0].data;
    // The accents put the subject into a Base64 encoded word. It is made from the invoice number
    // and is not the "Nota fiscal" of the settings.
    EXPECT_TRUE(d.contains("Subject: =?UTF-8?B?" + u("Nota Fiscal Eletrônica.: 50").toUtf8().toBase64()));
    EXPECT_TRUE(d.contains("filename=\"danfe.pdf\""));
    EXPECT_TRUE(d.contains(QByteArray("%PDF-1.4 danfe").toBase64()));
    EXPECT_TRUE(d.contains("filename=\"nota50.xml\""));
    // Base64 in a mail is broken into lines. The first 60 characters, which stand for 45 bytes of
    // the XML, still fit in one line, while the whole text would not be found in one piece.
    EXPECT_TRUE(d.contains(ler(email.XMLdaNota(u("000050"))).toBase64().left(60)));
    EXPECT_EQ(auditoria(), QStringList{u("Email Enviado com Sucesso. Para: cliente@exemplo.com.br, referente a Nota "
                                         "Fiscal Eletrônica: 50")});
  }
}

TEST_F(Email, TheMessageGreetsByTheHour) {
  notaAutorizada(u("000050"), 50);
  EmailNFe email(*emissor);
  // The times sit on the edges: 12:00:00 is still morning and 12:00:01 is afternoon, 18:00:01 is
  // already night, and 05:59:59 is not yet morning. The greeting is the second line of the
  // message.
  for (const auto& [hora, saudacao] :
       {std::pair{QTime(12, 0, 0), "Bom dia Cliente!"}, std::pair{QTime(18, 0, 1), "Boa noite Cliente!"},
        std::pair{QTime(5, 59, 59), "Boa noite Cliente!"}, std::pair{QTime(12, 0, 1), "Boa tarde Cliente!"}})
    EXPECT_EQ(email.Mensagem(u("000050"), hora).value(1), u(saudacao)) << hora.toString().toStdString();
  // The number is shown without its leading zeros, so 000050 becomes 50.
  EXPECT_EQ(email.Mensagem(u("000050"), QTime(9, 0)).value(3), u("Segue anexo a NFE de Nº 50 da LOJA."));
}

// Nothing goes out when an attachment or the settings are missing, or the server cannot be reached.
TEST_F(Email, NothingIsSentWithoutItsFilesOrSettings) {
  notaAutorizada(u("000050"), 50);
  EmailNFe email(*emissor);
  const QString xml = email.XMLdaNota(u("000050"));
  const QString pdf = pasta.write(u("danfe.pdf"), "%PDF");
  sharedtest::ScriptedDialogs s;
  // Each notice is scripted just before the call that raises it. The calls go through the checks
  // one by one: no PDF, then a PDF but no XML, then both files but no settings, since this test
  // never writes any.
  aviso(s, u("Atenção!\rCaminho do Arquivo PDF não encontrado. Operação será Cancelada!"));
  EXPECT_FALSE(email.Enviar(u("000050"), u("c@exemplo.com.br"), pasta.filePath(u("falta.pdf")), xml));
  aviso(s, u("Atenção!\rCaminho do Arquivo XML não encontrado. Operação será Cancelada!"));
  EXPECT_FALSE(email.Enviar(u("000050"), u("c@exemplo.com.br"), pdf, pasta.filePath(u("falta.xml"))));
  aviso(s, u("Não foi possível localizar configurações para envio do email"));
  EXPECT_FALSE(email.Enviar(u("000050"), u("c@exemplo.com.br"), pdf, xml));
  // A sending that stops early leaves no entry in the log either.
  EXPECT_TRUE(auditoria().isEmpty());
}

// The connection is tried before the message: the first press after a success tries twice and tells the reason,
// a later press tries once and tells it briefly; a connection that stands sends and tells each step. Without a
// status bar the failure is a notice.
TEST_F(Email, TheConnectionIsTriedBeforeTheMessage) {
  notaAutorizada(u("000050"), 50);
  // This server can be reached but expects another password than the settings hold, so the failure
  // comes at the authentication, and the tries can be counted there.
  LoopbackSmtpServer recusa(LoopbackSmtpServer::Mode::Plain);
  recusa.setPassword(u("outra"));
  ASSERT_TRUE(recusa.start());
  GravaConfigEmail(pasta.path(), config(u("Não"), recusa.port()));
  EmailNFe email(*emissor);
  QStringList passos;
  email.status = [&passos](const QString& t) { passos << t; };
  const QString pdf = pasta.write(u("danfe.pdf"), "%PDF-1.4 danfe");
  const QString xml = email.XMLdaNota(u("000050"));
  const QString falha =
      u("Não foi possível conectar-se ao e-mail! Teste sua conexão com a internet antes de continuar!");
  {
    sharedtest::ScriptedDialogs s;  // no notice: the status bar tells
    EXPECT_FALSE(email.Enviar(u("000050"), u("c@exemplo.com.br"), pdf, xml));
    // The count runs on over both presses: 2 after the first and 3 after the second, so the second
    // press made a single try.
    EXPECT_EQ(recusa.authentications(), 2);
    ASSERT_EQ(passos.size(), 3);
    EXPECT_EQ(passos[0], u("Testando conexão..."));
    // Cuts off the fixed text and keeps the reason with its space and brackets. An empty reason
    // would leave " ()", which is 3 characters, so more than 3 means that something is told.
    const QString motivo = passos[1].mid(QStringLiteral("Falha na conexão com e-mail!").size());
    EXPECT_TRUE(passos[1].startsWith(u("Falha na conexão com e-mail! (")) && motivo.size() > 3)
        << passos[1].toStdString();
    EXPECT_EQ(passos[2], falha + motivo);
    passos.clear();
    // This has to be the same object, because the number of failed attempts is kept in it; a new
    // one would try twice again.
    EXPECT_FALSE(email.Enviar(u("000050"), u("c@exemplo.com.br"), pdf, xml));
    EXPECT_EQ(recusa.authentications(), 3);
    EXPECT_EQ(passos, QStringList({u("Testando conexão..."), u("Falha na conexão com e-mail!"), falha}));
  }
  EXPECT_TRUE(recusa.received().isEmpty());

  LoopbackSmtpServer aceita(LoopbackSmtpServer::Mode::Plain);
  aceita.setPassword(u("s3gr3do-do-email"));
  ASSERT_TRUE(aceita.start());
  // The object used so far now reaches the other server, so the settings are read again at each
  // sending and not kept from the first.
  GravaConfigEmail(pasta.path(), config(u("Não"), aceita.port()));
  passos.clear();
  {
    sharedtest::ScriptedDialogs s;
    aviso(s, u("Operação concluída com sucesso!"));
    EXPECT_TRUE(email.Enviar(u("000050"), u("c@exemplo.com.br"), pdf, xml));
  }
  EXPECT_EQ(passos, QStringList({u("Testando conexão..."), u("Conexão realizada com sucesso!"),
                                 u("Iniciando o envio do e-mail..."), u("Enviando e-mail para c@exemplo.com.br"),
                                 u("E-mail enviado com sucesso!"), u("Operação concluída!")}));
  // The success sets the count back to zero, so a later failure is again treated as a first one.
  EXPECT_EQ(email.tentativas, 0);
  EXPECT_EQ(aceita.received().size(), 1);
  for (const int ms : pausas->pauses) EXPECT_EQ(ms, 1000);

  // Mailed without a dialog, the failed connection is told as a notice.
  GravaConfigEmail(pasta.path(), config(u("Não"), recusa.port()));
  EmailNFe semDialogo(*emissor);
  sharedtest::ScriptedDialogs s;
  // The text is left open because it ends with a reason that depends on the failure. The check
  // joins the labels of the dialog and compares only the fixed beginning and the opening bracket.
  s->expect(std::nullopt, std::nullopt)
      .check([&](QDialog& d) {
        QString texto;
        for (const QLabel* l : d.findChildren<QLabel*>()) texto += l->text();
        EXPECT_TRUE(texto.startsWith(falha + u(" ("))) << texto.toStdString();
      })
      .press(u("OK"));
  EXPECT_FALSE(semDialogo.Enviar(u("000050"), u("c@exemplo.com.br"), pdf, xml));
}

// After an authorisation: an NFC-e of the simplified mode goes to its customer without a question; an NF-e asks,
// and declined it sends nothing.
TEST_F(Email, AfterAnAuthorisationTheSimplifiedNFCeIsMailedWithoutAsking) {
  param("4.18.462", "Sim");
  c->execSQL(u("INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_EMAIL) VALUES ('000001', 'Cliente', "
               "'cliente@exemplo.com.br')"));
  LoopbackSmtpServer srv(LoopbackSmtpServer::Mode::Plain, pki.serverCert, pki.serverKey);
  srv.setPassword(u("s3gr3do-do-email"));
  ASSERT_TRUE(srv.start());
  GravaConfigEmail(pasta.path(), config(u("Não"), srv.port()));
  for (const char* tipoNota : {"NC", "NF"}) {
    SCOPED_TRACE(tipoNota);
    // Comparing with a QByteArray compares the characters; two plain pointers would compare
    // addresses.
    const QString numero = tipoNota == QByteArray("NC") ? u("000060") : u("000061");
    notaAutorizada(numero, numero.toInt(), u(tipoNota));
    emissor->argumentos = Argumentos::deLista({"01", numero, u(tipoNota), "1", "CAIXA01"});
    EmailNFe email(*emissor);
    const QString pdf = email.PDFdaNota(numero);
    // The mailer looks for the PDF at a path of its own making, so the folder is created and the
    // file put there before the form is asked to send.
    QDir().mkpath(QFileInfo(pdf).path());
    pasta.write(QDir(pasta.path()).relativeFilePath(pdf), "%PDF-1.4 danfe");
    TFNFe f(*emissor);
    // Enabled beforehand so that the check after the call can tell the two ways apart: mailing the
    // NC leaves the button disabled, and the declined NF leaves it as it was.
    f.BtnGerarxml->setEnabled(true);
    sharedtest::ScriptedDialogs s;
    if (tipoNota == QByteArray("NF"))
      s->expect(u("VENDRINO"), u("Deseja Enviar Email Para o Destinatário?")).answer(vd::MsgDlgBtn::No);
    f.EnviaEmailAposAutorizacao();
    EXPECT_EQ(f.BtnGerarxml->isEnabled(), tipoNota == QByteArray("NF"));
  }
  const auto rec = srv.received();
  // One message for two invoices. Its attachment nota60.xml shows that it belongs to the NC,
  // number 000060, and that the declined 000061 sent nothing.
  ASSERT_EQ(rec.size(), 1);
  EXPECT_EQ(rec[0].recipients.value(0), u("cliente@exemplo.com.br"));
  EXPECT_TRUE(rec[0].data.contains("filename=\"nota60.xml\""));
}

}  // namespace
