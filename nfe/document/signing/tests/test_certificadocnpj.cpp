// The holder's CNPJ of a certificate: from the subject when it carries one (after the common name's
// colon, or written out, plain or formatted), else from the ICP-Brasil identifier.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "nfe/document/signing/dfeopenssl.h"

using namespace vd::nfe;

namespace {

// A self-signed certificate with the given subject (and subject alternative name, when given).
QByteArray certificado(const QTemporaryDir& dir, const QString& sujeito, const QString& extensao = {}) {
  QStringList args{"req",
                   "-x509",
                   "-newkey",
                   "rsa:2048",
                   "-nodes",
                   "-keyout",
                   dir.filePath("k.pem"),
                   "-out",
                   dir.filePath("c.pem"),
                   "-days",
                   "30",
                   "-subj",
                   sujeito};
  if (!extensao.isEmpty()) args << "-addext" << extensao;
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start("openssl", args);
  p.waitForFinished(60000);
  EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
  QFile f(dir.filePath("c.pem"));
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

}  // namespace

TEST(CertificadoCNPJ, SubjectFirstThenTheIcpBrasilIdentifier) {
  QTemporaryDir dir;
  const struct {
    const char* sujeito;
    const char* extensao;
    const char* cnpj;
  } casos[] = {
      {"/C=BR/O=ICP-Brasil/CN=EMPRESA TESTE LTDA:12345678000195", "", "12345678000195"},
      {"/C=BR/O=ICP-Brasil/CN=EMPRESA TESTE LTDA:12.345.678\\/0001-95", "", "12345678000195"},
      {"/C=BR/O=ICP-Brasil/CN=EMPRESA TESTE LTDA 12.345.678\\/0001-95", "", "12345678000195"},
      {"/C=BR/O=ICP-Brasil/CN=EMPRESA TESTE LTDA/serialNumber=12345678000195", "", "12345678000195"},
      {"/C=BR/O=ICP-Brasil/CN=EMPRESA TESTE LTDA",
       "subjectAltName=otherName:2.16.76.1.3.3;PRINTABLESTRING:98765432000110", "98765432000110"},
      {"/C=BR/O=ICP-Brasil/CN=EMPRESA TESTE LTDA", "", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.sujeito);
    const InfoCertificado info = InfoDoCertificadoPem(certificado(dir, c.sujeito, c.extensao));
    ASSERT_FALSE(info.serie.isEmpty());
    EXPECT_EQ(info.cnpj, QLatin1String(c.cnpj));
  }
}
