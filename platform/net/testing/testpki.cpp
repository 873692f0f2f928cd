/*
 * Generates a small certificate authority and its certificates by driving the openssl command
 * line. create() writes the configuration and the CA's state files, then runs key, request,
 * signature and PKCS#12 export for each identity, and fills in the paths once all of it worked.
 * shared() wraps create() in a per-user folder under the temporary directory, guarded by a lock
 * file and a marker file, so that later processes only read back what the first one made.
 */
#include "platform/net/testing/testpki.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>

namespace vd::testing {
namespace {

// Runs openssl inside the PKI folder, which is why the arguments and the configuration can use
// bare file names. On failure the error holds the whole command line and the merged output.
bool run(const QString& dir, const QStringList& args, QString* error) {
  QProcess p;
  p.setWorkingDirectory(dir);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral("openssl"), args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    *error = QStringLiteral("openssl %1: %2").arg(args.join(' '), QString::fromLocal8Bit(p.readAll()));
    return false;
  }
  return true;
}

bool write(const QString& path, const QByteArray& text) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// Configuration for "openssl ca" and "openssl req". With copy_extensions = none a certificate gets
// its extensions from the section named at signing, not from the request. unique_subject = no is
// needed because the client and the expired client have the same subject, and the CA would
// otherwise refuse the second one.
const char* kConfig = R"(
[ ca ]
default_ca = testca
[ testca ]
dir = .
database = index.txt
new_certs_dir = newcerts
serial = serial
default_md = sha256
policy = anything
copy_extensions = none
unique_subject = no
[ anything ]
countryName = optional
organizationName = optional
commonName = supplied
[ req ]
distinguished_name = dn
prompt = no
[ dn ]
CN = unused
[ v3_ca ]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[ server ]
basicConstraints = CA:false
keyUsage = digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1, DNS:localhost
[ client ]
basicConstraints = CA:false
keyUsage = digitalSignature, nonRepudiation, keyEncipherment
extendedKeyUsage = clientAuth, emailProtection
subjectAltName = otherName:2.16.76.1.3.3;PRINTABLESTRING:12345678000195
[ other ]
basicConstraints = CA:false
keyUsage = digitalSignature, nonRepudiation, keyEncipherment
extendedKeyUsage = clientAuth
subjectAltName = otherName:2.16.76.1.3.3;PRINTABLESTRING:98765432000110
)";

}  // namespace

bool TestPki::create(const QString& folder) {
  dir = folder;
  QDir().mkpath(dir + "/newcerts");
  // "openssl ca" needs its database and serial file to exist before the first signature, the
  // database being empty. Serials count up from 8A01 in signing order: server 8A01, client 8A02,
  // other 8A03, expired 8A04.
  if (!write(dir + "/openssl.cnf", kConfig) || !write(dir + "/index.txt", "") || !write(dir + "/serial", "8A01\n")) {
    error = QStringLiteral("cannot write in ") + dir;
    return false;
  }
  auto ossl = [&](QStringList args) { return run(dir, args, &error); };
  const QString cfg = QStringLiteral("openssl.cnf");
  const QString pass = QStringLiteral("pass:") + password;
  auto key = [&](const QString& name) {
    return ossl({"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out", name});
  };
  auto csr = [&](const QString& keyFile, const QString& subj, const QString& out) {
    return ossl({"req", "-new", "-config", cfg, "-key", keyFile, "-subj", subj, "-out", out});
  };
  // Signs a request with the test CA. The ext argument picks the section of kConfig that supplies
  // the extensions, and dates is either a number of days or an explicit start and end. -batch
  // keeps openssl from waiting for a confirmation.
  auto sign = [&](const QString& csrFile, const QString& ext, const QString& out, QStringList dates) {
    QStringList a{"ca",          "-batch", "-config", cfg,     "-cert", "ca.crt", "-keyfile", "ca.key",
                  "-extensions", ext,      "-in",     csrFile, "-out",  out,      "-notext"};
    return ossl(a + dates);
  };
  const QStringList valid{"-days", "3650"};
  const QStringList expired{"-startdate", "20200101000000Z", "-enddate", "20210101000000Z"};
  // openssl prints a line such as "serial=8A02"; the part after the "=" is kept, giving "8A02". An
  // empty result counts as failure.
  auto serialOf = [&](const QString& cert, QString* out) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start("openssl", {"x509", "-in", cert, "-noout", "-serial"});
    p.waitForFinished(30000);
    *out = QString::fromLatin1(p.readAll()).trimmed().section('=', 1).toUpper();
    return !out->isEmpty();
  };
  auto pfx = [&](const QString& cert, const QString& k, const QString& out, bool legacy) {
    QStringList a{"pkcs12", "-export", "-in", cert,       "-inkey", k,       "-certfile",
                  "ca.crt", "-out",    out,   "-passout", pass,     "-name", "teste"};
    // RC2-40 lives in openssl's legacy provider, so the old algorithms need -legacy as well as the
    // two explicit choices.
    if (legacy) a += {"-legacy", "-certpbe", "PBE-SHA1-RC2-40", "-keypbe", "PBE-SHA1-3DES"};
    return ossl(a);
  };

  // The order matters: the CA comes first because sign() reads ca.crt and ca.key, and each
  // identity goes through key, request, signature and export, every step reading the files of the
  // one before. The && chain stops at the first failure. The untrusted server signs itself and
  // never touches the CA, yet carries the same address, so a client that refuses it does so for
  // lack of trust and not for a wrong name.
  const bool ok = key("ca.key") &&
                  ossl({"req", "-new", "-x509", "-config", cfg, "-key", "ca.key", "-subj",
                        "/C=BR/O=Vendrino Testes/CN=Vendrino AC de Teste", "-days", "3650", "-extensions", "v3_ca",
                        "-out", "ca.crt"}) &&
                  key("server.key") && csr("server.key", "/CN=127.0.0.1", "server.csr") &&
                  sign("server.csr", "server", "server.crt", valid) && key("client.key") &&
                  csr("client.key", "/C=BR/O=ICP-Brasil/CN=EMPRESA TESTE LTDA:12345678000195", "client.csr") &&
                  sign("client.csr", "client", "client.crt", valid) &&
                  pfx("client.crt", "client.key", "client.pfx", false) &&
                  pfx("client.crt", "client.key", "client-legacy.pfx", true) && key("other.key") &&
                  csr("other.key", "/C=BR/O=ICP-Brasil/CN=OUTRA EMPRESA SA", "other.csr") &&
                  sign("other.csr", "other", "other.crt", valid) && pfx("other.crt", "other.key", "other.pfx", false) &&
                  key("expired.key") &&
                  csr("expired.key", "/C=BR/O=ICP-Brasil/CN=EMPRESA TESTE LTDA:12345678000195", "expired.csr") &&
                  sign("expired.csr", "client", "expired.crt", expired) &&
                  pfx("expired.crt", "expired.key", "expired.pfx", false) && key("untrusted.key") &&
                  ossl({"req", "-new", "-x509", "-config", cfg, "-key", "untrusted.key", "-subj", "/CN=127.0.0.1",
                        "-days", "3650", "-addext", "subjectAltName=IP:127.0.0.1", "-out", "untrusted.crt"}) &&
                  serialOf("client.crt", &clientSerial) && serialOf("other.crt", &otherSerial) &&
                  serialOf("expired.crt", &expiredSerial);
  // The paths below are set only after everything succeeded, so a failed creation leaves them
  // empty.
  if (!ok) return false;
  caCert = dir + "/ca.crt";
  serverCert = dir + "/server.crt";
  serverKey = dir + "/server.key";
  untrustedCert = dir + "/untrusted.crt";
  untrustedKey = dir + "/untrusted.key";
  clientPfx = dir + "/client.pfx";
  clientLegacyPfx = dir + "/client-legacy.pfx";
  clientCertPem = dir + "/client.crt";
  clientKeyPem = dir + "/client.key";
  otherPfx = dir + "/other.pfx";
  expiredPfx = dir + "/expired.pfx";
  return true;
}

const TestPki& TestPki::shared() {
  // Made once per machine and user and reused by every test process: the openssl runs take seconds.
  static TestPki pki;
  // A static initialised by a lambda runs once even when several threads call shared() together;
  // the lock file does the same job between processes.
  static bool feito = [] {
    // A finished folder is reused as it stands, so a change to kConfig or to the steps of create()
    // shows up only under a new folder name or after the old folder is deleted.
    const QString base = QDir::tempPath() + QStringLiteral("/vd-testpki-%1-v1").arg(qEnvironmentVariable("USER", "u"));
    QLockFile trava(base + QStringLiteral(".lock"));
    // Building can take longer than QLockFile's default stale time of 30 seconds; with the longer
    // time a waiting process does not take the lock from one that is still at work.
    trava.setStaleLockTime(120000);
    trava.lock();
    // The marker is written last, so its absence means that nothing was built or that a build
    // broke off halfway. In both cases the folder is wiped and built again.
    const QString pronto = base + QStringLiteral("/pronto");
    if (!QFile::exists(pronto)) {
      QDir(base).removeRecursively();
      if (!pki.create(base)) return false;
      QFile f(pronto);
      f.open(QIODevice::WriteOnly);
      f.write((pki.clientSerial + u'\n' + pki.otherSerial + u'\n' + pki.expiredSerial + u'\n').toLatin1());
      return true;
    }
    QFile f(pronto);
    f.open(QIODevice::ReadOnly);
    // The marker holds one serial per line in the order client, other, expired, for instance
    // "8A02", "8A03", "8A04". value() gives an empty string for a missing line instead of failing.
    const QStringList serials = QString::fromLatin1(f.readAll()).split(u'\n');
    // These names must match the ones create() writes: a new file needs its path set in both
    // places, or it will be missing in every process that reuses the folder.
    pki.dir = base;
    pki.clientSerial = serials.value(0);
    pki.otherSerial = serials.value(1);
    pki.expiredSerial = serials.value(2);
    pki.caCert = base + "/ca.crt";
    pki.serverCert = base + "/server.crt";
    pki.serverKey = base + "/server.key";
    pki.untrustedCert = base + "/untrusted.crt";
    pki.untrustedKey = base + "/untrusted.key";
    pki.clientPfx = base + "/client.pfx";
    pki.clientLegacyPfx = base + "/client-legacy.pfx";
    pki.clientCertPem = base + "/client.crt";
    pki.clientKeyPem = base + "/client.key";
    pki.otherPfx = base + "/other.pfx";
    pki.expiredPfx = base + "/expired.pfx";
    return true;
  }();
  (void)feito;
  return pki;
}

}  // namespace vd::testing
