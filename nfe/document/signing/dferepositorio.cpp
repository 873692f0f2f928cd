/*
 * Keeps imported certificates as pairs of PEM files in a private folder, lists them together with
 * those on PKCS#11 tokens, and loads the one whose serial number the facade holds. Lookups walk
 * that list, and reading or removing an entry starts from what the list recorded: a file path, or
 * a token serial and key id. The back-end builds a new repository for each load and takes the key
 * either decrypted from its file or as a handle on the token. Token logins are tracked in one
 * process-wide state under a mutex, shared by separate back-end objects.
 */
#include "nfe/document/signing/dferepositorio.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <mutex>

#include "nfe/document/signing/dfeutil.h"
#include "platform/core/paths.h"
#include "platform/net/pkcs11token.h"

namespace vd::nfe {
namespace {

// An unreadable file gives the same empty result as an empty one; LerChavePem uses that to report
// a missing key.
QByteArray lerArquivo(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The memory belongs to the BIO, so the bytes are copied and the caller may free the BIO right
// after.
QByteArray textoBio(BIO* bio) {
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio, &data);
  return QByteArray(data, n);
}

QByteArray pemDoDer(const QByteArray& der) {
  // d2i_X509 advances the pointer it is given, so it gets this one instead of the array's own.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
  X509* cert = d2i_X509(nullptr, &p, long(der.size()));
  if (!cert) {
    // Otherwise this failure would stay in the thread's error queue and could be taken for that of
    // a later OpenSSL call.
    ERR_clear_error();
    return {};
  }
  BIO* out = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(out, cert);
  const QByteArray pem = textoBio(out);
  BIO_free(out);
  X509_free(cert);
  return pem;
}

vd::Pkcs11Certificate certificadoToken(const InfoCertificado& info, const QByteArray& der) {
  vd::Pkcs11Certificate c;
  c.der = der;
  c.id = info.idChave;
  c.tokenLabel = info.token;
  c.tokenSerial = info.serieToken;
  return c;
}

// What the process keeps of the tokens it logged in to: the serial numbers whose PIN was given,
// each followed by ",", and a salted digest of each PIN a token refused, so that the same wrong
// PIN is not tried again (real tokens lock themselves after a few wrong tries). No PIN is kept.
struct EstadoPIN {
  // Guards the fields below. resumo does not lock, so its callers must already hold it.
  std::mutex m;
  // With two tokens logged in this reads "8A02,18A02,"; the final comma lets the next serial
  // simply be appended.
  QString series;
  QHash<QString, QByteArray> recusados;  // serial -> digest
  QHash<QString, QString> motivos;       // serial -> the token's reason
  QByteArray sal;
  int informados = 0;
  QByteArray resumo(const QString& serie, const QString& pin) {
    // The salt is drawn once, on first use, and kept: a new one would make the stored digests
    // match nothing.
    if (sal.isEmpty()) {
      sal.resize(32);
      QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(sal.data()),
                                           reinterpret_cast<quint32*>(sal.data() + sal.size()));
    }
    // The zero byte separates the two parts, so serial "8A" with PIN "021" and serial "8A0" with
    // PIN "21" do not hash the same text.
    return QCryptographicHash::hash(sal + serie.toUtf8() + '\0' + pin.toUtf8(), QCryptographicHash::Sha256);
  }
};
EstadoPIN& estadoPIN() {
  static EstadoPIN e;
  return e;
}

}  // namespace

// An empty argument falls back to the environment, read at construction; since the back-end builds
// a repository per use, a changed variable counts from the next load.
RepositorioCertificados::RepositorioCertificados(QString pasta, QString moduloPKCS11)
    : pasta_(pasta.isEmpty() ? PastaPadrao() : std::move(pasta)),
      modulo_(moduloPKCS11.isEmpty() ? ModuloPKCS11Padrao() : std::move(moduloPKCS11)) {}

QString RepositorioCertificados::ModuloPKCS11Padrao() {
  return qEnvironmentVariable("VENDRINO_PKCS11_MODULO");
}

QString RepositorioCertificados::PastaPadrao() {
  const QString env = qEnvironmentVariable("VENDRINO_CERTIFICADOS");
  if (!env.isEmpty()) return env;
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/vendrino/certificados";
}

// Drops whole "00" pairs while more than two characters remain: "00 8a 02" becomes "008A02", then
// "8A02", while "00" alone stays as it is. A single leading zero, as in "0A", is kept.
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

// Only the .crt files make an entry; a .key without its certificate is not listed. Files that
// yield no serial number are skipped, so a damaged one does not hide the others.
QList<InfoCertificado> RepositorioCertificados::Listar() const {
  QList<InfoCertificado> r;
  const QDir dir(pasta_);
  for (const QString& nome : dir.entryList({QStringLiteral("*.crt")}, QDir::Files, QDir::Name)) {
    InfoCertificado info = InfoDoCertificadoPem(lerArquivo(dir.filePath(nome)));
    if (info.serie.isEmpty()) continue;
    // The PEM text does not tell where it came from; Remover and LerChavePem derive the .key path
    // from this one.
    info.arquivo = dir.filePath(nome);
    r.append(info);
  }
  r.append(ListarTokens());
  return r;
}

QList<InfoCertificado> RepositorioCertificados::ListarTokens() const {
  // Cleared first, so that after each search the text speaks of that search alone. Having no
  // module configured is not an error.
  erroToken_.clear();
  QList<InfoCertificado> r;
  if (modulo_.isEmpty()) return r;
  QList<vd::Pkcs11Certificate> certs;
  // A module failure costs only the token entries: Listar still returns those from files, and the
  // reason stays in erroToken_.
  if (!vd::Pkcs11Module::instance(modulo_).certificates(certs, erroToken_)) return r;
  for (const vd::Pkcs11Certificate& c : certs) {
    InfoCertificado info = InfoDoCertificadoPem(pemDoDer(c.der));
    if (info.serie.isEmpty()) continue;
    info.emHardware = true;
    info.token = c.tokenLabel;
    // Token serial and key id are what LerCertificadoPem later uses to find this certificate
    // again.
    info.serieToken = c.tokenSerial;
    info.idChave = c.id;
    r.append(info);
  }
  return r;
}

// The first match wins, and Listar puts files before tokens, so an imported certificate is
// preferred to one on a token with the same serial number.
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
  // Both key and certificate must be present: a PKCS#12 file holding only a certificate is refused
  // with the same message as a wrong password.
  const bool ok = p12 && PKCS12_parse(p12, pass.constData(), &pkey, &cert, &ca) == 1 && pkey && cert;
  if (p12) PKCS12_free(p12);
  QByteArray certPem, keyPem;
  if (ok) {
    BIO* c = BIO_new(BIO_s_mem());
    BIO* k = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(c, cert);
    // With no explicit key string and no callback, OpenSSL takes the last argument as a
    // zero-terminated password. The key is therefore encrypted before it reaches the disk.
    PEM_write_bio_PKCS8PrivateKey(k, pkey, EVP_aes_256_cbc(), nullptr, 0, nullptr, const_cast<char*>(pass.constData()));
    certPem = textoBio(c);
    keyPem = textoBio(k);
    BIO_free(c);
    BIO_free(k);
  }
  ERR_clear_error();
  // These calls accept null, so the same clean-up serves the failed and the successful parse. The
  // chain in ca is released without being stored.
  EVP_PKEY_free(pkey);
  X509_free(cert);
  sk_X509_pop_free(ca, X509_free);
  if (!ok)
    throw EOrbeDFeException(
        QStringLiteral("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada"));
  InfoCertificado info = InfoDoCertificadoPem(certPem);
  Preparar();
  const QString base = QDir(pasta_).filePath(info.serie);
  // Key first: since Listar looks for .crt files, an interruption between the two writes of a new
  // serial leaves no listed certificate without its key.
  vd::writeFileAtomic(base + ".key", keyPem, vd::FileAccess::Owner);
  vd::writeFileAtomic(base + ".crt", certPem, vd::FileAccess::Owner);
  info.arquivo = base + ".crt";
  return info;
}

bool RepositorioCertificados::Remover(const QString& serie) {
  const auto info = Encontrar(serie);
  if (!info || info->emHardware) return false;  // a token's certificates are not ours to delete
  QString base = info->arquivo;
  // Cuts ".crt", so "8A02.crt" leads to "8A02.key".
  base.chop(4);
  QFile::remove(base + ".key");
  // The result speaks of the .crt alone, the file that makes the entry exist; a .key that was
  // already gone does not turn it false.
  return QFile::remove(info->arquivo);
}

QByteArray RepositorioCertificados::LerCertificadoPem(const InfoCertificado& info) const {
  if (!info.emHardware) return lerArquivo(info.arquivo);
  // The token is searched again, since the entry carries ids and not the certificate's bytes.
  QList<vd::Pkcs11Certificate> certs;
  QString erro;
  vd::Pkcs11Module::instance(modulo_).certificates(certs, erro);
  for (const vd::Pkcs11Certificate& c : certs)
    if (c.tokenSerial == info.serieToken && c.id == info.idChave) {
      const QByteArray pem = pemDoDer(c.der);
      // One key id may go with more than one certificate, so the certificate's own serial number
      // must match too.
      if (NormalizarSerie(InfoDoCertificadoPem(pem).serie) == NormalizarSerie(info.serie)) return pem;
    }
  throw EOrbeDFeException(QStringLiteral("Certificado Digital não encontrado!"));
}

// For file entries only, as the path comes from info.arquivo; the key of a token entry goes
// through LerCertificadoToken.
QByteArray RepositorioCertificados::LerChavePem(const InfoCertificado& info, const QString& senha) const {
  QString base = info.arquivo;
  base.chop(4);
  const QByteArray enc = lerArquivo(base + ".key");
  if (enc.isEmpty())
    throw EOrbeDFeException(
        QStringLiteral("Erro ao ler Chave do certificado: %1\r\nChave não encontrada").arg(info.serie));
  BIO* in = BIO_new_mem_buf(enc.constData(), int(enc.size()));
  QByteArray pass = senha.toUtf8();
  // A non-null last argument is used as the password even when it is empty; with null there,
  // OpenSSL would ask for one on the terminal.
  EVP_PKEY* pkey = PEM_read_bio_PrivateKey(in, nullptr, nullptr, pass.data());
  BIO_free(in);
  if (!pkey) {
    ERR_clear_error();
    throw EOrbeDFeException(
        QStringLiteral("Erro ao ler Chave do certificado: %1\r\nProvavelmente a senha está errada").arg(info.serie));
  }
  BIO* out = BIO_new(BIO_s_mem());
  // No cipher is given, so the returned PEM holds the key in the clear.
  PEM_write_bio_PrivateKey(out, pkey, nullptr, nullptr, 0, nullptr, nullptr);
  const QByteArray pem = textoBio(out);
  BIO_free(out);
  EVP_PKEY_free(pkey);
  return pem;
}

// ---- back-end ----------------------------------------------------------------------------------

TDFeRepositorio::Seletor& TDFeRepositorio::SeletorCertificado() {
  // Without a program that registered its screen nobody can choose: no certificate is chosen.
  static Seletor s = [](const QList<InfoCertificado>&) { return QString(); };
  return s;
}

int TDFeRepositorio::PINsInformados() {
  EstadoPIN& e = estadoPIN();
  std::lock_guard lock(e.m);
  return e.informados;
}

// A serial number takes precedence over a PFX; the PFX path of the base class is used only when no
// serial is set.
void TDFeRepositorio::LerCertificado() {
  const QString serie = ssl_.NumeroSerie();
  if (!serie.isEmpty()) {
    // Both sides are normalised because the facade keeps leading zeros: "008A02" there and "8A02"
    // here are the same certificate, and loading it again would be wasted work.
    if (certificadoLido_ &&
        RepositorioCertificados::NormalizarSerie(serie_) == RepositorioCertificados::NormalizarSerie(serie))
      return;
    IniciarXmlSec();
    const RepositorioCertificados repo = Repositorio();
    const auto info = repo.Encontrar(serie);
    if (!info) {
      QString msg = QStringLiteral("Certificado Digital não encontrado!");
      // The certificate may be missing only because its token could not be read, so that reason is
      // added to the message.
      if (!repo.ErroToken().isEmpty())
        msg += QStringLiteral("\r\nMódulo PKCS#11 %1: %2").arg(repo.ModuloPKCS11(), repo.ErroToken());
      throw EOrbeDFeException(msg);
    }
    if (info->emHardware) {
      LerCertificadoToken(*info);
    } else {
      DefinirMaterial(repo.LerCertificadoPem(*info), repo.LerChavePem(*info, ssl_.LerSenha()));
    }
    // Reached only when nothing above threw, so a failed load is tried again on the next call.
    certificadoLido_ = true;
    return;
  }
  if (ssl_.ArquivoPFX().isEmpty() && ssl_.DadosPFX().isEmpty())
    throw EOrbeDFeException(QStringLiteral("Número de Série do Certificado Digital não especificado !"));
  TDFeOpenSSL::LerCertificado();
}

// The key stays on the token. Its PIN (the facade's password) is given once per certificate serial
// number and process; later loads find the token logged in.
void TDFeRepositorio::LerCertificadoToken(const InfoCertificado& info) {
  // Tries in order: a login this process already made, a call without PIN when none was given, and
  // last the PIN itself, unless the token has already refused it.
  const RepositorioCertificados repo = Repositorio();
  const QByteArray certPem = repo.LerCertificadoPem(info);
  const vd::Pkcs11Certificate cert = certificadoToken(info, QByteArray());
  vd::Pkcs11Module& modulo = vd::Pkcs11Module::instance(repo.ModuloPKCS11());
  const QString serie = info.serie;
  const auto falha = [&](const QString& motivo) {
    return EOrbeDFeException(QStringLiteral("Erro ao ler Chave do certificado: %1\r\n%2").arg(serie, motivo));
  };
  EstadoPIN& estado = estadoPIN();
  QString senha = ssl_.LerSenha();
  QString erro;
  evp_pkey_st* chave = nullptr;
  {
    std::lock_guard lock(estado.m);
    // Whole entries only: "8A02" must not be taken for the end of "18A02".
    QStringList lista = estado.series.split(u',', Qt::SkipEmptyParts);
    // A serial in the list was logged in before, so the key is asked for without sending the PIN
    // again.
    if (lista.contains(serie)) {
      chave = modulo.privateKey(cert, nullptr, erro);
      // Without it the token lost its login (taken out and put back): the PIN is needed again.
      if (!chave) {
        lista.removeAll(serie);
        // Puts the final comma back after the join: taking "8A02" out of "8A02,18A02," leaves
        // "18A02,".
        estado.series = lista.isEmpty() ? QString() : lista.join(u',') + u',';
      }
    }
  }
  if (!chave && senha.isEmpty()) {
    // No PIN to give: usable only when the token is logged in already or asks for none.
    chave = modulo.privateKey(cert, nullptr, erro);
    if (!chave) throw falha(erro.isEmpty() ? QStringLiteral("PIN não informado") : erro);
  }
  if (!chave) {
    {
      std::lock_guard lock(estado.m);
      // Stops before the token is touched, so repeating a wrong PIN uses up none of its tries. For
      // a serial with no refusal value() is empty and cannot equal a 32-byte digest; a different
      // PIN has another digest and goes through.
      if (estado.recusados.value(serie) == estado.resumo(serie, senha)) throw falha(estado.motivos.value(serie));
    }
    QByteArray pin = senha.toUtf8();
    bool recusado = false;
    chave = modulo.privateKey(cert, &pin, erro, &recusado);
    pin.fill('\0');
    std::lock_guard lock(estado.m);
    // Counts the PINs handed over, whether accepted or refused.
    ++estado.informados;
    if (!chave) {
      // Only a refused PIN is remembered. After another failure, the same PIN may be tried again.
      if (recusado) {
        estado.recusados.insert(serie, estado.resumo(serie, senha));
        estado.motivos.insert(serie, erro);
      }
      senha.fill(u'\0');
      throw falha(erro);
    }
    // An accepted PIN cancels the earlier refusal and marks the serial as logged in for the whole
    // process.
    estado.recusados.remove(serie);
    estado.motivos.remove(serie);
    estado.series += serie + u',';
  }
  senha.fill(u'\0');
  // The certificate is set with an empty key PEM; the key itself follows as the handle obtained
  // from the token.
  DefinirMaterial(certPem, QByteArray());
  DefinirChaveToken(chave);
}

QString TDFeRepositorio::SelecionarCertificado() {
  const QString escolhido = SeletorCertificado()(Repositorio().Listar());
  // Cancelling leaves the serial number and the loaded certificate as they were.
  if (escolhido.isEmpty()) return {};
  ssl_.SetNumeroSerie(escolhido);
  LerCertificado();
  return SerieCertificado();
}

}  // namespace vd::nfe
