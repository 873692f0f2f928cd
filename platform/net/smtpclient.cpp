/*
 * Composes a mail as MIME text and hands it to libcurl, which carries it over SMTP. send() and
 * testConnection() both begin with a Conexao, which configures the handle and keeps alive the
 * strings it points at; they differ in what they set before curl_easy_perform(). In send() the
 * text from compose() goes into an Upload, which readPayload() gives out piece by piece during
 * that call. Both turn libcurl's code into an SmtpResult and share no state between calls.
 */
#include "platform/net/smtpclient.h"

#include <curl/curl.h>

#include <QLocale>
#include <QUuid>

namespace vd {

namespace {

// Printable ASCII passes unchanged. Anything else turns the whole text into one encoded word: "é"
// is C3 A9 in UTF-8 and becomes =?UTF-8?B?w6k=?=. Line breaks lie below 32, so they are encoded as
// well and cannot end the header line.
QByteArray encodedWord(const QString& text) {
  bool ascii = true;
  for (QChar c : text)
    if (c.unicode() > 126 || c.unicode() < 32) ascii = false;
  if (ascii) return text.toLatin1();
  return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

QByteArray base64Lines(const QByteArray& data) {
  const QByteArray b = data.toBase64();
  QByteArray out;
  // MIME limits base64 lines to 76 characters: 75 bytes give 100 characters, written as lines of
  // 76 and 24. Empty data gives no line.
  for (qsizetype i = 0; i < b.size(); i += 76) out += b.mid(i, 76) + "\r\n";
  return out;
}

QByteArray addressList(const QStringList& list) {
  QStringList t;
  for (const QString& a : list) t << a.trimmed();
  return t.join(QStringLiteral(", ")).toLatin1();
}

struct Upload {
  QByteArray data;
  qsizetype pos = 0;
};

// libcurl calls this until it returns 0, which marks the end of the message. With a buffer of
// 16384, a payload of 40000 bytes goes out as 16384, 16384, 7232 and 0. pos stays within the data
// because n is capped by what remains.
size_t readPayload(char* buffer, size_t size, size_t count, void* user) {
  auto* u = static_cast<Upload*>(user);
  const size_t n = std::min(size * count, size_t(u->data.size() - u->pos));
  memcpy(buffer, u->data.constData() + u->pos, n);
  u->pos += qsizetype(n);
  return n;
}

}  // namespace

// Date and boundary come from the caller, so equal arguments give equal headers and parts. The
// boundary must not occur inside a part; the one send() builds contains "_", which base64 does not
// use.
QByteArray SmtpClient::compose(const MailMessage& m, const QDateTime& date, const QByteArray& boundary) {
  QByteArray h;
  const QByteArray from =
      m.fromName.isEmpty() ? m.fromAddress.toLatin1() : encodedWord(m.fromName) + " <" + m.fromAddress.toLatin1() + ">";
  h += "From: " + from + "\r\n";
  h += "To: " + addressList(m.to) + "\r\n";
  if (!m.cc.isEmpty()) h += "Cc: " + addressList(m.cc) + "\r\n";
  h += "Subject: " + encodedWord(m.subject) + "\r\n";
  // The C locale keeps day and month names in English, as mail headers require, whatever the
  // user's language.
  h += "Date: " + QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1() +
       date.toString(QStringLiteral("t")).toLatin1().replace(":", "") + "\r\n";
  if (m.highPriority) h += "X-Priority: 1\r\nImportance: high\r\n";
  if (m.readReceipt) h += "Disposition-Notification-To: " + m.fromAddress.toLatin1() + "\r\n";
  h += "MIME-Version: 1.0\r\n";
  h += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  QByteArray corpo = m.body.toUtf8();
  // Existing CR LF pairs are reduced first; otherwise the next step would turn them into CR CR LF.
  corpo.replace("\r\n", "\n");
  corpo.replace("\n", "\r\n");
  h += "--" + boundary + "\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
       base64Lines(corpo);
  for (const MailAttachment& a : m.attachments) {
    const QByteArray nome = encodedWord(a.fileName);
    h += "--" + boundary +
         "\r\nContent-Type: " + (a.contentType.isEmpty() ? "application/octet-stream" : a.contentType) + "; name=\"" +
         nome + "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" + nome +
         "\"\r\n\r\n" + base64Lines(a.data);
  }
  // The two dashes after the boundary mark the end of the last part.
  h += "--" + boundary + "--\r\n";
  return h;
}

namespace {

// The connection of both calls: the handle set with address, time-outs, TLS with the server verified and the
// credentials, freed when the call ends. The byte arrays hold what libcurl points at until then.
struct Conexao {
  // A failed curl_easy_init() leaves curl null, which both callers test before going on.
  explicit Conexao(const SmtpSettings& s) : curl(curl_easy_init()) {
    if (curl) configura(s);
  }
  ~Conexao() {
    if (curl) curl_easy_cleanup(curl);
  }
  Conexao(const Conexao&) = delete;
  Conexao& operator=(const Conexao&) = delete;
  void configura(const SmtpSettings& s);

  CURL* curl;
  QByteArray url, user, pass, ca;
};

void Conexao::configura(const SmtpSettings& s) {
  Conexao& c = *this;
  c.url = (s.security == SmtpSecurity::ImplicitTls ? QByteArray("smtps://") : QByteArray("smtp://")) +
          s.host.trimmed().toUtf8() + ':' + QByteArray::number(s.port);
  c.user = s.user.toUtf8();
  c.pass = s.password.toUtf8();
  c.ca = s.caFile.toLocal8Bit();
  curl_easy_setopt(curl, CURLOPT_URL, c.url.constData());
  // Keeps libcurl from using signals for its time-outs, which would not suit a program with
  // several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Zero or less falls back to 30 seconds, since libcurl takes a total time-out of 0 as no limit.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(s.timeoutMs > 0 ? s.timeoutMs : 30000));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(s.timeoutMs > 0 ? s.timeoutMs : 30000));
  if (s.security != SmtpSecurity::None) {
    // STARTTLS is required, never skipped: a server that does not offer it fails the sending.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    // This sets the lowest version accepted; TLS 1.3 can still be negotiated.
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!c.ca.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, c.ca.constData());
  }
  if (!c.user.isEmpty()) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, c.user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, c.pass.constData());
  }
}

SmtpResult resultado(CURLcode rc) {
  SmtpResult r;
  r.errorCode = int(rc);
  r.sent = rc == CURLE_OK;
  if (!r.sent) r.errorText = QString::fromUtf8(curl_easy_strerror(rc));
  r.peerNotTrusted = rc == CURLE_PEER_FAILED_VERIFICATION;
  return r;
}

// There is no libcurl code to report without a handle, so errorCode stays 0 and `sent` is the
// field to test.
SmtpResult semLibcurl() {
  SmtpResult r;
  r.errorText = QStringLiteral("libcurl");
  return r;
}

}  // namespace

SmtpResult SmtpClient::testConnection(const SmtpSettings& s) const {
  Conexao c(s);
  if (!c.curl) return semLibcurl();
  // perform() then stops once the connection is set up, before any sender or recipient is named.
  curl_easy_setopt(c.curl, CURLOPT_CONNECT_ONLY, 1L);
  return resultado(curl_easy_perform(c.curl));
}

SmtpResult SmtpClient::send(const SmtpSettings& s, const MailMessage& m) const {
  Conexao c(s);
  if (!c.curl) return semLibcurl();
  CURL* curl = c.curl;
  const QByteArray from = '<' + m.fromAddress.trimmed().toUtf8() + '>';
  curl_slist* rcpt = nullptr;
  // Blind copies join the envelope here, while compose() leaves them out of the headers.
  // curl_slist_append() copies the text, so the temporary may go.
  for (const QStringList* l : {&m.to, &m.cc, &m.bcc})
    for (const QString& a : *l)
      if (!a.trimmed().isEmpty()) rcpt = curl_slist_append(rcpt, ('<' + a.trimmed().toUtf8() + '>').constData());
  Upload up{compose(m, QDateTime::currentDateTime(), "=_" + QUuid::createUuid().toByteArray(QUuid::Id128)), 0};
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, readPayload);
  curl_easy_setopt(curl, CURLOPT_READDATA, &up);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  const SmtpResult r = resultado(curl_easy_perform(curl));
  // libcurl does not copy the list, so it has to last until the transfer is over.
  curl_slist_free_all(rcpt);
  return r;
}

}  // namespace vd
