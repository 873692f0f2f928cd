/*
 * Builds a throw-away PKCS#11 token by running softhsm2-util, openssl and pkcs11-tool in turn,
 * with the client key and certificate that TestPki made. The first call of shared() runs make()
 * and later calls get the same object. Tools go through run(), where a failure stops the chain and
 * leaves the tool's text in error, so a caller checks error before using the token.
 */
#include "platform/net/testing/softtoken.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/net/testing/testpki.h"

namespace vd::testing {
namespace {

bool run(const QString& program, const QStringList& args, QString& error) {
  const QString exe = QStandardPaths::findExecutable(program);
  if (exe.isEmpty()) {
    error = program + QStringLiteral(" não encontrado (scripts/install-deps.sh instala)");
    return false;
  }
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(exe, args);
  // The output is merged, so whatever the tool printed on either channel ends up in the message. A
  // tool still running after 60 seconds counts as failed.
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    error = program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll()).trimmed();
    return false;
  }
  return true;
}

SoftToken make() {
  SoftToken t;
  t.module = QStringLiteral(VD_SOFTHSM_MODULE);
  if (t.module.isEmpty() || !QFile::exists(t.module)) {
    t.error = QStringLiteral("módulo do SoftHSM não encontrado (pacote softhsm2)");
    return t;
  }
  const TestPki& pki = TestPki::shared();
  if (!pki.error.isEmpty()) {
    t.error = pki.error;
    return t;
  }
  // Static because the token files must outlive make(): the module reads them for as long as the
  // process uses the token.
  static QTemporaryDir dir;
  const QString tokens = dir.filePath(QStringLiteral("tokens"));
  QDir().mkpath(tokens);
  const QString conf = dir.filePath(QStringLiteral("softhsm2.conf"));
  QFile f(conf);
  if (!f.open(QIODevice::WriteOnly)) {
    t.error = QStringLiteral("não foi possível escrever ") + conf;
    return t;
  }
  f.write("directories.tokendir = " + QFile::encodeName(tokens) + "\nobjectstore.backend = file\nlog.level = ERROR\n");
  f.close();
  // Must come before the tools run: they inherit this variable, and without it they would work on
  // the SoftHSM configuration of the machine.
  qputenv("SOFTHSM2_CONF", QFile::encodeName(conf));

  // The certificate goes in as DER, the key as the test PKI's PEM.
  const QString der = dir.filePath(QStringLiteral("client.der"));
  const bool ok =
      run(QStringLiteral("softhsm2-util"),
          {"--init-token", "--free", "--label", t.tokenLabel, "--pin", t.pin, "--so-pin", t.soPin}, t.error) &&
      run(QStringLiteral("openssl"), {"x509", "-in", pki.clientCertPem, "-outform", "DER", "-out", der}, t.error) &&
      run(QStringLiteral("pkcs11-tool"),
          {"--module", t.module, "--token-label", t.tokenLabel, "--login", "--pin", t.pin, "--write-object",
           pki.clientKeyPem, "--type", "privkey", "--id", t.keyId, "--label", "cliente"},
          t.error) &&
      run(QStringLiteral("pkcs11-tool"),
          {"--module", t.module, "--token-label", t.tokenLabel, "--login", "--pin", t.pin, "--write-object", der,
           "--type", "cert", "--id", t.keyId, "--label", "cliente"},
          t.error);
  if (!ok && t.error.isEmpty()) t.error = QStringLiteral("falha ao preparar o token");
  return t;
}

}  // namespace

const SoftToken& SoftToken::shared() {
  static const SoftToken token = make();
  return token;
}

}  // namespace vd::testing
