#include "signing/dferepositorio.h"

#include "platform/core/paths.h"
#include "signing/certdialog.h"
#include "signing/dfeutil.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

namespace vd::nfe {
namespace {

QByteArray lerArquivo(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray textoBio(BIO* bio) {
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio, &data);
  return QByteArray(data, n);
}

}  // namespace

RepositorioCertificados::RepositorioCertificados(QString pasta)
    : pasta_(pasta.isEmpty() ? PastaPadrao() : std::move(pasta)) {}

QString RepositorioCertificados::PastaPadrao() {
  const QString env = qEnvironmentVariable("VENDRINO_CERTIFICADOS");
  if (!env.isEmpty()) return env;
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/vendrino/certificados";
}

QString RepositorioCertificados::NormalizarSerie(const QString& serie) {
  QString s = serie;
  s.remove(u' ');
  s = s.trimmed().toUpper();
  while (s.startsWith(QLatin1String("00")) && s.size() > 2) s.remove(0, 2);
  return s;
}

void RepositorioCertificados::Preparar() const {
  QDir().mkpath(pasta_);
  // Private to the user whatever the umask or an earlier installation left.
  QFile::setPermissions(pasta_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QList<InfoCertificado> RepositorioCertificados::Listar() const {
  QList<InfoCertificado> r;
  const QDir dir(pasta_);
  for (const QString& nome : dir.entryList({QStringLiteral("*.crt")}, QDir::Files, QDir::Name)) {
    InfoCertificado info = InfoDoCertificadoPem(lerArquivo(dir.filePath(nome)));
    if (info.serie.isEmpty()) continue;
    info.arquivo = dir.filePath(nome);
    r.append(info);
  }
  return r;
}

std::optional<InfoCertificado> RepositorioCertificados::Encontrar(const QString& serie) const {
  const QString alvo = NormalizarSerie(serie);
  if (alvo.isEmpty()) return std::nullopt;
  for (const InfoCertificado& info : Listar())
    if (NormalizarSerie(info.serie) == alvo) return info;
  return std::nullopt;
}

InfoCertificado RepositorioCertificados::ImportarPFX(const QByteArray& pfx, const QString& senha) {
  TDFeOpenSSL::IniciarXmlSec();  // legacy provider for RC2-40 files
  if (senha.isEmpty())
    throw EOrbeDFeException(QStringLiteral("Informe a senha do certificado: a chave não é guardada sem senha"));
  BIO* in = BIO_new_mem_buf(pfx.constData(), int(pfx.size()));
  PKCS12* p12 = d2i_PKCS12_bio(in, nullptr);
  BIO_free(in);
  EVP_PKEY* pkey = nullptr;
  X509* cert = nullptr;
  STACK_OF(X509)* ca = nullptr;
  const QByteArray pass = senha.toUtf8();
  const bool ok = p12 && PKCS12_parse(p12, pass.constData(), &pkey, &cert, &ca) == 1 && pkey && cert;
  if (p12) PKCS12_free(p12);
  QByteArray certPem, keyPem;
  if (ok) {
    BIO* c = BIO_new(BIO_s_mem());
    BIO* k = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(c, cert);
    PEM_write_bio_PKCS8PrivateKey(k, pkey, EVP_aes_256_cbc(), nullptr, 0, nullptr,
                                  const_cast<char*>(pass.constData()));
    certPem = textoBio(c);
    keyPem = textoBio(k);
    BIO_free(c);
    BIO_free(k);
  }
  ERR_clear_error();
  EVP_PKEY_free(pkey);
  X509_free(cert);
  sk_X509_pop_free(ca, X509_free);
  if (!ok)
    throw EOrbeDFeException(QStringLiteral("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada"));
  InfoCertificado info = InfoDoCertificadoPem(certPem);
  Preparar();
  const QString base = QDir(pasta_).filePath(info.serie);
  vd::writeFileAtomic(base + ".key", keyPem, true);
  vd::writeFileAtomic(base + ".crt", certPem, true);
  info.arquivo = base + ".crt";
  return info;
}

bool RepositorioCertificados::Remover(const QString& serie) {
  const auto info = Encontrar(serie);
  if (!info) return false;
  QString base = info->arquivo;
  base.chop(4);
  QFile::remove(base + ".key");
  return QFile::remove(info->arquivo);
}

QByteArray RepositorioCertificados::LerCertificadoPem(const InfoCertificado& info) const {
  return lerArquivo(info.arquivo);
}

QByteArray RepositorioCertificados::LerChavePem(const InfoCertificado& info, const QString& senha) const {
  QString base = info.arquivo;
  base.chop(4);
  const QByteArray enc = lerArquivo(base + ".key");
  if (enc.isEmpty())
    throw EOrbeDFeException(QStringLiteral("Erro ao ler Chave do certificado: %1\r\nChave não encontrada").arg(info.serie));
  BIO* in = BIO_new_mem_buf(enc.constData(), int(enc.size()));
  QByteArray pass = senha.toUtf8();
  EVP_PKEY* pkey = PEM_read_bio_PrivateKey(in, nullptr, nullptr, pass.data());
  BIO_free(in);
  if (!pkey) {
    ERR_clear_error();
    throw EOrbeDFeException(QStringLiteral("Erro ao ler Chave do certificado: %1\r\nProvavelmente a senha está errada").arg(info.serie));
  }
  BIO* out = BIO_new(BIO_s_mem());
  PEM_write_bio_PrivateKey(out, pkey, nullptr, nullptr, 0, nullptr, nullptr);
  const QByteArray pem = textoBio(out);
  BIO_free(out);
  EVP_PKEY_free(pkey);
  return pem;
}

// ---- back-end ----------------------------------------------------------------------------------

TDFeRepositorio::Seletor& TDFeRepositorio::SeletorCertificado() {
  static Seletor s = [](const QList<InfoCertificado>& lista) { return SelecionarCertificadoDialogo(lista); };
  return s;
}

void TDFeRepositorio::LerCertificado() {
  const QString serie = ssl_.NumeroSerie();
  if (!serie.isEmpty()) {
    if (certificadoLido_ && RepositorioCertificados::NormalizarSerie(serie_) == RepositorioCertificados::NormalizarSerie(serie))
      return;
    IniciarXmlSec();
    const RepositorioCertificados repo = Repositorio();
    const auto info = repo.Encontrar(serie);
    if (!info) throw EOrbeDFeException(QStringLiteral("Certificado Digital não encontrado!"));
    DefinirMaterial(repo.LerCertificadoPem(*info), repo.LerChavePem(*info, ssl_.LerSenha()));
    certificadoLido_ = true;
    return;
  }
  if (ssl_.ArquivoPFX().isEmpty() && ssl_.DadosPFX().isEmpty())
    throw EOrbeDFeException(QStringLiteral("Número de Série do Certificado Digital não especificado !"));
  TDFeOpenSSL::LerCertificado();
}

QString TDFeRepositorio::SelecionarCertificado() {
  const QString escolhido = SeletorCertificado()(Repositorio().Listar());
  if (escolhido.isEmpty()) return {};
  ssl_.SetNumeroSerie(escolhido);
  LerCertificado();
  return SerieCertificado();
}

}  // namespace vd::nfe
