#pragma once
// One HTTP(S) POST over libcurl: client certificate and key from memory (or a key held elsewhere,
// such as on a token), a CA file for the server's chain, proxy settings and a time-out. Peer and
// host verification are always on. Every request is bounded: a time-out of 0 or less takes the default one,
// and a response body over maxResponseBytes ends the transfer.
#include <QByteArray>
#include <QList>
#include <QString>

struct evp_pkey_st;  // OpenSSL's EVP_PKEY

namespace vd {

inline constexpr int kDefaultHttpTimeoutMs = 5000;
inline constexpr qint64 kDefaultMaxResponseBytes = 32 * 1024 * 1024;

struct HttpRequest {
  QString url;
  QByteArray body;
  QString method = QStringLiteral("POST");
  QList<QByteArray> headers;  // complete header lines ("Name: value")
  QByteArray clientCertPem;   // certificate (and chain) in PEM
  QByteArray clientKeyPem;    // unencrypted private key in PEM
  // A key handle used instead of clientKeyPem (for instance a token's key, which cannot be
  // exported); not owned, it must outlive send(). clientCertPem then holds its certificate.
  evp_pkey_st* clientKey = nullptr;
  QString caFile;  // CA bundle; empty uses the system's store
  QString proxyHost;
  QString proxyPort;
  QString proxyUser;
  QString proxyPass;
  int timeoutMs = kDefaultHttpTimeoutMs;  // connection and whole transfer; 0 or less: the default
  qint64 maxResponseBytes = kDefaultMaxResponseBytes;
};

struct HttpResponse {
  bool transferred = false;     // a complete HTTP response arrived
  long httpCode = 0;            // status of the response, 0 when none
  int errorCode = 0;            // libcurl's code of the last transfer, 0 on success
  QString errorText;            // libcurl's explanation when errorCode != 0
  bool peerNotTrusted = false;  // the server's certificate did not verify against the CA bundle
  bool tooLarge = false;        // the body passed maxResponseBytes (errorCode is then libcurl's write error)
  QByteArray body;              // empty when the transfer did not complete
  QByteArray contentType;
};

class HttpClient {
 public:
  HttpResponse send(const HttpRequest& request) const;
};

}  // namespace vd
