/*
 * Performs one blocking HTTP request per call on a fresh libcurl handle, so no connection or
 * setting carries over to the next. send() translates the request into options, runs the transfer
 * and sorts the result into complete, too large or failed. During the transfer libcurl calls back
 * into collect(), which gathers the body up to a limit, and into useKeyHandle() when the private
 * key is a handle. The objects passed to libcurl by address are locals of send() or belong to the
 * request, and must live until the transfer ends.
 */
#include "platform/net/httpclient.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <mutex>

namespace vd {
namespace {

// call_once makes the first send() do the global set-up while other threads that arrive at the
// same time wait for it.
void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// `overflow` records that collect() itself ended the transfer, which libcurl's write error alone
// would not tell.
struct BodySink {
  QByteArray* body;
  qint64 limit;
  bool overflow = false;
};

// A server that announces no length, or lies about it, is stopped at the limit: returning less than was
// handed over makes libcurl end the transfer.
size_t collect(char* data, size_t size, size_t count, void* target) {
  auto* sink = static_cast<BodySink*>(target);
  const qint64 n = qint64(size * count);
  // A body of exactly `limit` bytes is accepted. The check comes before the append, so the buffer
  // never grows past the limit.
  if (sink->body->size() + n > sink->limit) {
    sink->overflow = true;
    return 0;
  }
  sink->body->append(data, qsizetype(n));
  return size * count;
}

// The client identity when the key is a handle: libcurl only loads keys from files or bytes, so
// the certificate (with its chain) and the key are put on the TLS context before the handshake.
struct KeyHandleIdentity {
  const QByteArray* certPem;
  EVP_PKEY* key;
};

// The first certificate in the PEM text must be the one that belongs to the key; those after it
// are added as its chain. A failure returned here stops the connection before the handshake.
CURLcode useKeyHandle(CURL*, void* sslCtx, void* data) {
  const auto* id = static_cast<const KeyHandleIdentity*>(data);
  SSL_CTX* ctx = static_cast<SSL_CTX*>(sslCtx);
  BIO* bio = BIO_new_mem_buf(id->certPem->constData(), int(id->certPem->size()));
  X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  bool ok = cert && SSL_CTX_use_certificate(ctx, cert) == 1;
  while (ok) {
    X509* extra = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    if (!extra) break;
    // On success the context takes over `extra`, so it is freed here only when the call fails. The
    // first certificate differs: SSL_CTX_use_certificate takes its own reference, and ours is
    // released below.
    if (SSL_CTX_add0_chain_cert(ctx, extra) != 1) {
      X509_free(extra);
      ok = false;
    }
  }
  X509_free(cert);
  BIO_free(bio);
  ERR_clear_error();  // the end of the PEM text is queued as an error
  // The key goes in after its certificate, and the last check confirms that the two match. OpenSSL
  // takes its own reference to the key, so the caller's handle stays the caller's.
  ok = ok && SSL_CTX_use_PrivateKey(ctx, id->key) == 1 && SSL_CTX_check_private_key(ctx) == 1;
  return ok ? CURLE_OK : CURLE_SSL_CERTPROBLEM;
}

}  // namespace

HttpResponse HttpClient::send(const HttpRequest& request) const {
  globalInit();
  HttpResponse out;
  CURL* curl = curl_easy_init();
  if (!curl) {
    out.errorCode = CURLE_FAILED_INIT;
    out.errorText = QStringLiteral("curl_easy_init");
    return out;
  }
  char errbuf[CURL_ERROR_SIZE] = {0};
  const QByteArray url = request.url.toUtf8();
  const QByteArray method = request.method.toUtf8();
  curl_easy_setopt(curl, CURLOPT_URL, url.constData());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  // Keeps libcurl from using signals for time-outs, which matters in a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect is not followed: the 3xx answer comes back to the caller as an ordinary response.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "");
  curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  if (method == "POST") {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl does not copy this data, so request.body must stay unchanged until the transfer
    // ends. The explicit size lets a body contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
  } else {
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.constData());
  }

  // The server's identity always counts: a tax document must never reach an impostor.
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  const QByteArray caFile = request.caFile.toLocal8Bit();
  if (!caFile.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());

  curl_blob certBlob{const_cast<char*>(request.clientCertPem.constData()), size_t(request.clientCertPem.size()),
                     CURL_BLOB_COPY};
  curl_blob keyBlob{const_cast<char*>(request.clientKeyPem.constData()), size_t(request.clientKeyPem.size()),
                    CURL_BLOB_COPY};
  KeyHandleIdentity keyHandle{&request.clientCertPem, request.clientKey};
  // A key handle takes precedence over clientKeyPem. The certificate is then loaded in the
  // callback, so the PEM options below are left unset.
  if (request.clientKey) {
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, useKeyHandle);
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, &keyHandle);
  } else if (!request.clientCertPem.isEmpty()) {
    curl_easy_setopt(curl, CURLOPT_SSLCERTTYPE, "PEM");
    curl_easy_setopt(curl, CURLOPT_SSLCERT_BLOB, &certBlob);
  }
  if (!request.clientKey && !request.clientKeyPem.isEmpty()) {
    curl_easy_setopt(curl, CURLOPT_SSLKEYTYPE, "PEM");
    curl_easy_setopt(curl, CURLOPT_SSLKEY_BLOB, &keyBlob);
  }

  QByteArray proxy, proxyUser, proxyPass;
  if (!request.proxyHost.trimmed().isEmpty()) {
    proxy = request.proxyHost.trimmed().toUtf8();
    const QString port = request.proxyPort.trimmed();
    // Host "proxy" with port "3128" gives "proxy:3128"; a blank port or "0" leaves the choice to
    // libcurl's default.
    if (!port.isEmpty() && port != QLatin1String("0")) proxy += ':' + port.toUtf8();
    curl_easy_setopt(curl, CURLOPT_PROXY, proxy.constData());
    proxyUser = request.proxyUser.trimmed().toUtf8();
    proxyPass = request.proxyPass.toUtf8();
    if (!proxyUser.isEmpty()) {
      curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, proxyUser.constData());
      curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, proxyPass.constData());
    }
  } else {
    curl_easy_setopt(curl, CURLOPT_PROXY, "");  // ignore *_proxy variables of the environment
  }

  // A configured 0 would mean "wait for ever" to libcurl; a hung server must not hold the sale.
  const long timeoutMs = request.timeoutMs > 0 ? long(request.timeoutMs) : long(kDefaultHttpTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  const qint64 limit = request.maxResponseBytes > 0 ? request.maxResponseBytes : kDefaultMaxResponseBytes;
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limit));  // refused at once when announced
  BodySink sink{&out.body, limit};

  curl_slist* headers = nullptr;
  for (const QByteArray& h : request.headers) headers = curl_slist_append(headers, h.constData());
  // A header name with no value removes the header libcurl would add itself, so a larger POST does
  // not wait for a "100 Continue".
  headers = curl_slist_append(headers, "Expect:");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);

  const CURLcode rc = curl_easy_perform(curl);
  out.errorCode = int(rc);
  // Read even after a failure, so httpCode can hold a status while `transferred` is false.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.httpCode);
  char* ct = nullptr;
  // The text belongs to the curl handle and is copied here, before the clean-up frees it.
  if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &ct) == CURLE_OK && ct) out.contentType = ct;
  // Complete means the transfer, not the outcome: a 500 answer also counts, so callers must look
  // at httpCode.
  if (rc == CURLE_OK) {
    out.transferred = true;
  } else if (sink.overflow || rc == CURLE_FILESIZE_EXCEEDED) {
    out.tooLarge = true;
    out.body.clear();
    out.errorText = QStringLiteral("Resposta do servidor maior que o limite de %1 bytes").arg(limit);
  } else {
    out.body.clear();
    out.errorText = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc)).trimmed();
    out.peerNotTrusted = rc == CURLE_PEER_FAILED_VERIFICATION || rc == CURLE_SSL_CACERT_BADFILE;
  }
  // The header list is not copied by libcurl, so it can be freed only after the transfer.
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return out;
}

}  // namespace vd
