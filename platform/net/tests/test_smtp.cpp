// The SMTP client against a loopback SMTP server of the tests: each security mode delivers the message with its
// attachment and blind copy, the credentials travel over TLS whenever TLS was asked, and an untrusted server,
// a server without STARTTLS or a wrong password deliver nothing.
#include <gtest/gtest.h>

#include "platform/net/smtpclient.h"
#include "platform/net/testing/smtpserver.h"
#include "platform/net/testing/testpki.h"

using vd::SmtpSecurity;
using vd::testing::LoopbackSmtpServer;
using vd::testing::TestPki;

namespace {

// The accents in the sender's name, subject and attachment force the client to encode them. The
// recipient and the blind copy have different addresses, so a test can tell which of them appears
// where.
vd::MailMessage mensagem() {
  vd::MailMessage m;
  m.fromAddress = QStringLiteral("loja@exemplo.com.br");
  m.fromName = QStringLiteral("Loja Ação Ltda");
  m.to = {QStringLiteral("cliente@exemplo.com.br")};
  m.bcc = {QStringLiteral("arquivo@exemplo.com.br")};
  m.subject = QStringLiteral("Nota Fiscal Eletrônica.: 50");
  m.body = QStringLiteral("Bom dia Cliente!\n\nSegue anexo.");
  m.attachments = {{QStringLiteral("nota.xml"), "application/xml", QByteArray("<NFe>\xc3\xa7</NFe>")}};
  return m;
}

}  // namespace

TEST(Smtp, EachSecurityModeDeliversTheMessage) {
  const TestPki& pki = TestPki::shared();
  // One row for each security mode, with client and server set to match. The tls column is what
  // the server must report for the moment the credentials arrived.
  const struct {
    const char* nome;
    LoopbackSmtpServer::Mode servidor;
    SmtpSecurity cliente;
    bool tls;
  } casos[] = {
      {"plain", LoopbackSmtpServer::Mode::Plain, SmtpSecurity::None, false},
      {"STARTTLS", LoopbackSmtpServer::Mode::StartTls, SmtpSecurity::StartTls, true},
      {"TLS from the start", LoopbackSmtpServer::Mode::ImplicitTls, SmtpSecurity::ImplicitTls, true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // A new server for each case, so its counters and its message list start empty.
    LoopbackSmtpServer srv(caso.servidor, pki.serverCert, pki.serverKey);
    srv.setPassword(QStringLiteral("s3gredo"));
    ASSERT_TRUE(srv.start());
    vd::SmtpSettings s{QStringLiteral("127.0.0.1"), srv.port(), caso.cliente, QStringLiteral("loja@exemplo.com.br"),
                       QStringLiteral("s3gredo"),   pki.caCert, 10000};
    // The connection test goes as far as the authentication and delivers nothing.
    const vd::SmtpResult t = vd::SmtpClient().testConnection(s);
    EXPECT_TRUE(t.sent) << t.errorText.toStdString();
    // One authentication shows that the connection test really logged in, and the empty list that
    // it stopped before handing over a message.
    EXPECT_EQ(srv.authentications(), 1);
    EXPECT_TRUE(srv.received().isEmpty());
    const vd::SmtpResult r = vd::SmtpClient().send(s, mensagem());
    EXPECT_TRUE(r.sent) << r.errorText.toStdString();
    const auto rec = srv.received();
    // Two sessions have taken place by now, and only the second one leaves a message.
    ASSERT_EQ(rec.size(), 1);
    EXPECT_EQ(rec[0].user, QStringLiteral("loja@exemplo.com.br"));
    EXPECT_EQ(rec[0].password, QStringLiteral("s3gredo"));
    EXPECT_EQ(rec[0].tlsAtAuth, caso.tls);
    EXPECT_EQ(rec[0].from, QStringLiteral("loja@exemplo.com.br"));
    // Both addresses are in the envelope, which is what makes the blind copy arrive; the list
    // comparison also fixes the order, To before Bcc.
    EXPECT_EQ(rec[0].recipients,
              QStringList({QStringLiteral("cliente@exemplo.com.br"), QStringLiteral("arquivo@exemplo.com.br")}));
    const QByteArray& d = rec[0].data;
    EXPECT_TRUE(d.contains("To: cliente@exemplo.com.br\r\n"));
    EXPECT_FALSE(d.contains("arquivo@exemplo.com.br"));  // the blind copy is no header
    // The subject is 28 bytes in UTF-8 and so 40 characters in Base64. That fits in one encoded
    // word, whose limit is 75 characters, so it can be searched for in one piece.
    EXPECT_TRUE(d.contains("Subject: =?UTF-8?B?" + QStringLiteral("Nota Fiscal Eletrônica.: 50").toUtf8().toBase64()));
    EXPECT_TRUE(d.contains("filename=\"nota.xml\""));
    // The attachment's 13 bytes become 20 Base64 characters, too short for a line break to split
    // them.
    EXPECT_TRUE(d.contains(QByteArray("<NFe>\xc3\xa7</NFe>").toBase64()));
  }
}

TEST(Smtp, NothingIsDeliveredWhereTheConnectionCannotBeTrusted) {
  const TestPki& pki = TestPki::shared();
  // Each row has one thing wrong and the rest right, so a failure can only come from the reason in
  // its name. The plain server needs no certificate, hence the empty pair.
  const struct {
    const char* nome;
    LoopbackSmtpServer::Mode servidor;
    QString cert, key;
    SmtpSecurity cliente;
    QString senha;
  } casos[] = {
      {"a server certificate of another CA", LoopbackSmtpServer::Mode::StartTls, pki.untrustedCert, pki.untrustedKey,
       SmtpSecurity::StartTls, QStringLiteral("s3gredo")},
      {"a server that offers no STARTTLS",
       LoopbackSmtpServer::Mode::Plain,
       {},
       {},
       SmtpSecurity::StartTls,
       QStringLiteral("s3gredo")},
      {"a wrong password", LoopbackSmtpServer::Mode::StartTls, pki.serverCert, pki.serverKey, SmtpSecurity::StartTls,
       QStringLiteral("errada")},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    LoopbackSmtpServer srv(caso.servidor, caso.cert, caso.key);
    // The server expects the same password in every case; only the last row sends a different one.
    srv.setPassword(QStringLiteral("s3gredo"));
    ASSERT_TRUE(srv.start());
    vd::SmtpSettings s{QStringLiteral("127.0.0.1"),
                       srv.port(),
                       caso.cliente,
                       QStringLiteral("loja@exemplo.com.br"),
                       caso.senha,
                       pki.caCert,
                       10000};
    // The connection test must report the problem just as the sending does, with a text that can
    // be shown, since it is there to find a bad configuration before a message is lost.
    const vd::SmtpResult t = vd::SmtpClient().testConnection(s);
    EXPECT_FALSE(t.sent);
    EXPECT_FALSE(t.errorText.isEmpty());
    const vd::SmtpResult r = vd::SmtpClient().send(s, mensagem());
    EXPECT_FALSE(r.sent);
    EXPECT_FALSE(r.errorText.isEmpty());
    EXPECT_TRUE(srv.received().isEmpty());
    // No password travels in the clear when TLS was asked.
    if (caso.servidor == LoopbackSmtpServer::Mode::Plain) EXPECT_EQ(srv.authentications(), 0);
  }
}

// Nobody listening: both the test and the sending fail at once with libcurl's reason.
TEST(Smtp, AServerThatIsNotThereFailsTheTestAndTheSending) {
  quint16 porta = 0;
  {
    // Started only to get a port number from the system. Leaving the block destroys the server, so
    // the port is known but nobody answers on it.
    LoopbackSmtpServer srv(LoopbackSmtpServer::Mode::Plain);
    ASSERT_TRUE(srv.start());
    porta = srv.port();
  }
  // No user, password or CA file is given: the attempt fails on connecting, before any of them
  // would matter.
  const vd::SmtpSettings s{QStringLiteral("127.0.0.1"), porta, SmtpSecurity::None, {}, {}, {}, 10000};
  const vd::SmtpResult t = vd::SmtpClient().testConnection(s);
  EXPECT_FALSE(t.sent);
  EXPECT_NE(t.errorCode, 0);
  EXPECT_FALSE(t.errorText.isEmpty());
  EXPECT_FALSE(vd::SmtpClient().send(s, mensagem()).sent);
}
