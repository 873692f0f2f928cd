// OpenSSL 3 offers PKCS#11 keys only through the (deprecated) engine interface on this platform:
// there is no PKCS#11 provider to use instead.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "platform/net/pkcs11token.h"

#include <openssl/crypto.h>
#include <openssl/engine.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ui.h>
#include <p11-kit/pkcs11.h>

#include <QFile>
#include <QHash>
#include <QStringList>
#include <mutex>
#include <vector>

#include "platform/core/plugin.h"

namespace vd {
namespace {

// PKCS#11 text fields have a fixed size, are filled up with blanks and carry no terminating zero,
// hence the explicit size and the trimming.
QString padded(const unsigned char* text, size_t size) {
  return QString::fromUtf8(reinterpret_cast<const char*>(text), qsizetype(size)).trimmed();
}

// Encodes bytes for a URI. Letters, digits and "-._~" stay as they are unless `all` is set, so "My
// Key" becomes "My%20Key". Byte 0x0A gives "a" in base 16, which is padded and upper-cased to
// "%0A".
QByteArray percent(const QByteArray& bytes, bool all) {
  QByteArray r;
  for (const char c : bytes) {
    const bool plain = !all && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~');
    if (plain)
      r += c;
    else
      r += '%' + QByteArray::number(uchar(c), 16).rightJustified(2, '0').toUpper();
  }
  return r;
}

// The reasons OpenSSL and the engine queued, oldest first, without their codes. The engine
// reports a module's return value as the reason of its "PKCS#11" library.
QString openSslReasons(bool* pinRefused = nullptr) {
  QStringList reasons;
  // ERR_get_error() removes what it returns, so this call empties the thread's queue and a second
  // call would find nothing. pinRefused is set to true here but not reset, so the caller has to
  // clear it first.
  while (const unsigned long e = ERR_get_error()) {
    const char* lib = ERR_lib_error_string(e);
    const unsigned long rv = ERR_GET_REASON(e);
    if (pinRefused && lib && QByteArray(lib).contains("PKCS#11") &&
        (rv == CKR_PIN_INCORRECT || rv == CKR_PIN_INVALID || rv == CKR_PIN_LEN_RANGE))
      *pinRefused = true;
    const char* r = ERR_reason_error_string(e);
    const QString t = r ? QString::fromUtf8(r) : QStringLiteral("error %1").arg(e, 0, 16);
    if (!reasons.contains(t)) reasons << t;
  }
  return reasons.join(QStringLiteral("; "));
}

// Never asks anyone for a PIN: a key that needs one it was not given is simply not loaded.
int refuseToRead(UI*, UI_STRING*) {
  // Zero tells OpenSSL that reading failed, which ends the key's loading instead of waiting for
  // input.
  return 0;
}

UI_METHOD* noPrompt() {
  // Built once, on first use, and shared by later loads; the initialisation of a local static is
  // thread-safe.
  static UI_METHOD* m = [] {
    UI_METHOD* u = UI_create_method("vd no prompt");
    UI_method_set_reader(u, refuseToRead);
    return u;
  }();
  return m;
}

// The environment variable takes precedence over the built-in folder. Otherwise the text after the
// first colon is taken and its quotes are removed: ENGINESDIR: "/usr/lib/engines-3" gives
// /usr/lib/engines-3.
QString enginesDir() {
  const QByteArray env = qgetenv("OPENSSL_ENGINES");
  if (!env.isEmpty()) return QString::fromLocal8Bit(env);
  // "ENGINESDIR: "<folder>"" as OpenSSL was configured.
  QString text = QString::fromUtf8(OpenSSL_version(OPENSSL_ENGINES_DIR));
  text = text.mid(text.indexOf(u':') + 1).trimmed();
  if (text.startsWith(u'"')) text = text.mid(1);
  if (text.endsWith(u'"')) text.chop(1);
  return text;
}

}  // namespace

// Token label "My Token", no serial and the id bytes 01 A2 give
// pkcs11:token=My%20Token;id=%01%A2;type=private. The id is binary, so all its bytes are encoded.
// After encoding just ASCII is left, which makes the Latin-1 conversion lossless.
QString Pkcs11Certificate::keyUri() const {
  QByteArray uri = "pkcs11:token=" + percent(tokenLabel.toUtf8(), false);
  if (!tokenSerial.isEmpty()) uri += ";serial=" + percent(tokenSerial.toUtf8(), false);
  uri += ";id=" + percent(id, true) + ";type=private";
  return QString::fromLatin1(uri);
}

// What one module file needs while in use. The callers of load() and openEngine() hold m, as
// neither locks by itself. f is non-null after load() only when the module is initialised, and
// engine only once ENGINE_init() has succeeded.
struct Pkcs11Module::State {
  std::mutex m;
  Plugin plugin;
  CK_FUNCTION_LIST* f = nullptr;
  QString loadError;
  bool loadTried = false;
  ENGINE* engine = nullptr;
  QString engineError;
  int logins = 0;

  // Tries once: a failure is remembered and its text returned to later callers without another
  // attempt. Each failing branch leaves f null, which is what the result is read from.
  bool load(const QString& path, QString& error) {
    if (!loadTried) {
      loadTried = true;
      if (!plugin.load(path)) {
        loadError = plugin.errorText();
      } else if (auto get = plugin.resolveAs<CK_C_GetFunctionList>("C_GetFunctionList"); !get) {
        loadError = plugin.errorText();
      } else if (get(&f) != CKR_OK || !f) {
        f = nullptr;
        loadError = QStringLiteral("C_GetFunctionList failed");
      } else {
        // Initialised once for the process and never finalised: the engine shares the module and
        // a token's login lasts as long as the process.
        CK_C_INITIALIZE_ARGS args{};
        // Allows the module to use the system's own locks, since its functions may be called from
        // several threads.
        args.flags = CKF_OS_LOCKING_OK;
        const CK_RV rv = f->C_Initialize(&args);
        // Another user of the same module in this process may have initialised it earlier, which
        // serves just as well.
        if (rv != CKR_OK && rv != CKR_CRYPTOKI_ALREADY_INITIALIZED) {
          loadError = QStringLiteral("C_Initialize failed (0x%1)").arg(qulonglong(rv), 0, 16);
          f = nullptr;
        }
      }
    }
    if (!f) error = loadError;
    return f != nullptr;
  }

  // Returns the engine opened earlier or the failure remembered from the first attempt. The stored
  // text has a fixed beginning, so it is not empty even when OpenSSL gave no reason, and the test
  // on it holds.
  ENGINE* openEngine(const QString& path, QString& error) {
    if (engine) return engine;
    if (!engineError.isEmpty()) {
      error = engineError;
      return nullptr;
    }
    // Older entries in the queue would otherwise end up in the reason reported below.
    ERR_clear_error();
    // A private instance of the engine for this module, not registered in OpenSSL's global list.
    ENGINE* e = ENGINE_by_id("dynamic");
    const QByteArray so = QFile::encodeName(enginesDir() + QStringLiteral("/pkcs11.so"));
    const QByteArray module = QFile::encodeName(path);
    // The order matters: file, id and list setting must be known before LOAD turns the "dynamic"
    // engine into the real one, and MODULE_PATH is a command of that loaded engine. The chain
    // stops at the first step that fails.
    const bool ok = e && ENGINE_ctrl_cmd_string(e, "SO_PATH", so.constData(), 0) &&
                    ENGINE_ctrl_cmd_string(e, "ID", "pkcs11", 0) && ENGINE_ctrl_cmd_string(e, "LIST_ADD", "0", 0) &&
                    ENGINE_ctrl_cmd_string(e, "LOAD", nullptr, 0) &&
                    ENGINE_ctrl_cmd_string(e, "MODULE_PATH", module.constData(), 0);
    // The engine writes its own diagnostics to stderr unless told to keep quiet.
    if (ok) ENGINE_ctrl_cmd_string(e, "QUIET", nullptr, 1);
    if (!ok || !ENGINE_init(e)) {
      engineError = QStringLiteral("pkcs11 engine unavailable: %1").arg(openSslReasons());
      if (e) ENGINE_free(e);
      error = engineError;
      return nullptr;
    }
    ENGINE_free(e);  // the functional reference taken by ENGINE_init keeps it
    engine = e;
    return engine;
  }
};

Pkcs11Module::Pkcs11Module(QString path) : path_(std::move(path)), d_(std::make_unique<State>()) {}
Pkcs11Module::~Pkcs11Module() = default;

// The lock covers both lookup and creation, so two threads asking for the same path get the same
// object. The path's text is the key: two spellings of one file give two instances.
Pkcs11Module& Pkcs11Module::instance(const QString& modulePath) {
  static std::mutex m;
  // Kept until the process ends (never destroyed): the engine and the token's login live as long.
  static auto* modules = new QHash<QString, Pkcs11Module*>();
  std::lock_guard lock(m);
  Pkcs11Module*& p = (*modules)[modulePath];
  if (!p) p = new Pkcs11Module(modulePath);
  return *p;
}

int Pkcs11Module::logins() const {
  std::lock_guard lock(d_->m);
  return d_->logins;
}

// Holds the lock for the whole listing and empties `out` first. Slots that cannot be read are
// skipped, so true with an empty list means that no certificate was found, not that something
// failed.
bool Pkcs11Module::certificates(QList<Pkcs11Certificate>& out, QString& error) {
  std::lock_guard lock(d_->m);
  out.clear();
  if (!d_->load(path_, error)) return false;
  CK_FUNCTION_LIST* f = d_->f;
  CK_ULONG count = 0;
  // The null list asks for the number of slots; the second call fills the vector. A token may be
  // removed in between, so the vector is cut to the count finally returned.
  CK_RV rv = f->C_GetSlotList(CK_TRUE, nullptr, &count);
  std::vector<CK_SLOT_ID> slotIds(count);
  if (rv == CKR_OK && count > 0) rv = f->C_GetSlotList(CK_TRUE, slotIds.data(), &count);
  if (rv != CKR_OK) {
    error = QStringLiteral("C_GetSlotList failed (0x%1)").arg(qulonglong(rv), 0, 16);
    return false;
  }
  slotIds.resize(count);
  for (const CK_SLOT_ID slot : slotIds) {
    CK_TOKEN_INFO token{};
    if (f->C_GetTokenInfo(slot, &token) != CKR_OK || !(token.flags & CKF_TOKEN_INITIALIZED)) continue;
    CK_SESSION_HANDLE session = 0;
    // Without CKF_RW_SESSION this is a read-only session, which is enough for reading public
    // objects.
    if (f->C_OpenSession(slot, CKF_SERIAL_SESSION, nullptr, nullptr, &session) != CKR_OK) continue;
    CK_OBJECT_CLASS cls = CKO_CERTIFICATE;
    CK_CERTIFICATE_TYPE type = CKC_X_509;
    CK_ATTRIBUTE wanted[] = {{CKA_CLASS, &cls, sizeof cls}, {CKA_CERTIFICATE_TYPE, &type, sizeof type}};
    std::vector<CK_OBJECT_HANDLE> found;
    if (f->C_FindObjectsInit(session, wanted, 2) == CKR_OK) {
      CK_OBJECT_HANDLE batch[16];
      // Handles come in batches of up to 16 until none is left: 20 certificates arrive as 16, 4
      // and 0. The search is closed before the attributes are read.
      CK_ULONG n = 0;
      while (f->C_FindObjects(session, batch, 16, &n) == CKR_OK && n > 0) found.insert(found.end(), batch, batch + n);
      f->C_FindObjectsFinal(session);
    }
    for (const CK_OBJECT_HANDLE object : found) {
      // Asks for the length first and for the value second. An attribute that is missing or
      // withheld gives an empty array, so a certificate without a label is still listed.
      auto attribute = [&](CK_ATTRIBUTE_TYPE t) {
        CK_ATTRIBUTE a{t, nullptr, 0};
        if (f->C_GetAttributeValue(session, object, &a, 1) != CKR_OK || a.ulValueLen == CK_UNAVAILABLE_INFORMATION)
          return QByteArray();
        QByteArray value(qsizetype(a.ulValueLen), '\0');
        a.pValue = value.data();
        return f->C_GetAttributeValue(session, object, &a, 1) == CKR_OK ? value.left(qsizetype(a.ulValueLen))
                                                                        : QByteArray();
      };
      Pkcs11Certificate c;
      c.der = attribute(CKA_VALUE);
      // Without its encoded bytes the entry would be of no use to a caller.
      if (c.der.isEmpty()) continue;
      c.id = attribute(CKA_ID);
      c.label = QString::fromUtf8(attribute(CKA_LABEL));
      c.tokenLabel = padded(token.label, sizeof token.label);
      c.tokenSerial = padded(token.serialNumber, sizeof token.serialNumber);
      out.append(c);
    }
    f->C_CloseSession(session);
  }
  return true;
}

// The lock is held from the PIN to the loaded key, so another thread cannot hand over a different
// PIN in between.
evp_pkey_st* Pkcs11Module::privateKey(const Pkcs11Certificate& cert, const QByteArray* pin, QString& error,
                                      bool* pinRefused) {
  std::lock_guard lock(d_->m);
  if (pinRefused) *pinRefused = false;
  if (!d_->load(path_, error)) return nullptr;
  ENGINE* e = d_->openEngine(path_, error);
  if (!e) return nullptr;
  ERR_clear_error();
  if (pin) {
    // Counted before the engine answers, so a PIN that is refused counts too.
    ++d_->logins;
    if (!ENGINE_ctrl_cmd_string(e, "PIN", pin->constData(), 0)) {
      error = openSslReasons();
      return nullptr;
    }
  }
  const QByteArray uri = cert.keyUri().toUtf8();
  EVP_PKEY* key = ENGINE_load_private_key(e, uri.constData(), noPrompt(), nullptr);
  if (!key) {
    error = openSslReasons(pinRefused);
    // The queue may hold no reason at all; the caller still gets a text with the null key.
    if (error.isEmpty()) error = QStringLiteral("private key not found on the token");
  }
  // Loading may leave entries behind even when it succeeds, and a later TLS call on this thread
  // could take them for its own.
  ERR_clear_error();
  return key;
}

}  // namespace vd
