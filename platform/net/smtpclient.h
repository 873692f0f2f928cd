#pragma once
// One e-mail sent over SMTP with libcurl: plain, TLS from the start ("smtps") or STARTTLS, TLS 1.2 or later,
// the server's certificate and host name always verified. The message is composed here as MIME with its
// attachments. Nothing of the exchange is logged: the password travels only to libcurl.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vd {

enum class SmtpSecurity { None, ImplicitTls, StartTls };

struct SmtpSettings {
  QString host;
  int port = 25;
  SmtpSecurity security = SmtpSecurity::StartTls;
  QString user;      // empty: no authentication
  QString password;  // never logged
  QString caFile;    // CA bundle; empty uses the system's store
  int timeoutMs = 30000;
};

struct MailAttachment {
  QString fileName;
  QByteArray contentType;
  QByteArray data;
};

struct MailMessage {
  QString fromAddress, fromName;
  QStringList to, cc, bcc;
  QString subject;
  QString body;  // plain text, lines separated by "\n"
  QList<MailAttachment> attachments;
  bool highPriority = false;
  bool readReceipt = false;  // asks the reader's program for a receipt to the sender
};

struct SmtpResult {
  bool sent = false;
  int errorCode = 0;  // libcurl's code, 0 on success
  QString errorText;
  bool peerNotTrusted = false;
};

class SmtpClient {
 public:
  SmtpResult send(const SmtpSettings& settings, const MailMessage& message) const;
  // Connects as send() would (greeting, TLS, authentication) and leaves again without a message; `sent` tells
  // that the connection stood.
  SmtpResult testConnection(const SmtpSettings& settings) const;
  // The message as it goes on the wire (CR LF lines, base64 attachments, UTF-8 headers encoded); blind copies
  // are recipients only and never appear in it.
  static QByteArray compose(const MailMessage& message, const QDateTime& date, const QByteArray& boundary);
};

}  // namespace vd
