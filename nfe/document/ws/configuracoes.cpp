/*
 * Keeps the component's settings and works out the folders that depend on them. Library, proxy,
 * certificate and CA setters hand their values on to the owner's SSL facade, while the state and
 * CSC setters clean or refuse what they are given. The services table is read from an .ini file,
 * or from the built-in resource when that file yields nothing. The folder methods go through
 * PastaDocumento, which adds one level per active switch and creates the result on disk. Criar has
 * to run first, since Copiar and the accessors dereference the parts it makes.
 */
#include "nfe/document/ws/configuracoes.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "nfe/document/signing/dfeutil.h"
#include "nfe/document/ws/orbedfe.h"
#include "platform/core/clock.h"
#include "platform/core/cp1252.h"
#include "platform/core/paths.h"

namespace vd::nfe {
namespace {

struct UFCod {
  const char* uf;
  int codigo;
};
// Holds the 27 federative units only. Another abbreviation finds no row, so CodigoUF gives 0 and
// SetUF leaves the current state alone.
constexpr UFCod kUFs[] = {{"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53},
                          {"ES", 32}, {"GO", 52}, {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15},
                          {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22}, {"RJ", 33}, {"RN", 24}, {"RS", 43},
                          {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17}};

// Folders from the settings may be written the Windows way ("C:\\NFe\\Docs"): they map to this machine.
QString local(const QString& s) {
  // The pattern is needed for drive paths written with forward slashes: "C:/NFe" has no backslash,
  // yet it must still be mapped. "/srv/nfe" matches neither test and is returned just trimmed.
  static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
  const QString t = s.trimmed();
  return t.contains(u'\\') || drive.match(t).hasMatch() ? vd::mapWindowsPath(t) : t;
}

// Applying it twice changes nothing: "/docs" becomes "/docs/" and stays so. An empty text would
// come out as "/", the root, which is why PathSalvar and PathSchemas put their default in before
// calling it.
QString comBarra(QString s) {
  s = local(s);
  if (!s.endsWith(u'/')) s += u'/';
  return s;
}

QString subPasta(const QString& pasta, const QString& nome) {
  return comBarra(pasta) + nome;
}

}  // namespace

int CodigoUF(const QString& uf) {
  for (const auto& u : kUFs)
    if (uf == QLatin1String(u.uf)) return u.codigo;
  return 0;
}

// An unknown code gives an empty text, the counterpart of the 0 from CodigoUF.
QString SiglaUF(int codigo) {
  for (const auto& u : kUFs)
    if (u.codigo == codigo) return QString::fromLatin1(u.uf);
  return {};
}

// ---- TGeralConf --------------------------------------------------------------------------------

TGeralConf::TGeralConf(TConfiguracoes& cfg) : cfg_(cfg) {}

void TGeralConf::SetSSLLib(TSSLLib v) {
  sslLib_ = v;
  cfg_.Owner().SSL().SetSSLLib(v);
}

// The stored text is judged on reading, not on setting. One known placeholder is enough to keep
// it: "Erro: %MSG%" is used as written, while plain "Erro" would hide the message and gives way to
// the default.
QString TGeralConf::FormatoAlerta() const {
  static const QString padrao = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
  if (formatoAlerta_.isEmpty()) return padrao;
  for (const char* p : {"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%"})
    if (formatoAlerta_.contains(QLatin1String(p))) return formatoAlerta_;
  return padrao;
}

// The library goes through its setter so that this object's own facade is switched too. The format
// is taken through the getter, so an empty or unusable one arrives here as the default text.
void TGeralConf::Copiar(const TGeralConf& o) {
  SetSSLLib(o.SSLLib());
  SetFormaEmissao(o.FormaEmissao());
  Salvar = o.Salvar;
  ExibirErroSchema = o.ExibirErroSchema;
  formatoAlerta_ = o.FormatoAlerta();
  RetirarAcentos = o.RetirarAcentos;
  ValidarDigest = o.ValidarDigest;
}

// Brings the identifier to six characters. "1" becomes "000001", "0012" becomes "000012",
// "1234567" is cut to "123456", and text that is not a number becomes "000000". Leading zeros are
// dropped by the conversion first, so padding starts from the bare number.
void TGeralConfNFe::SetIdCSC(const QString& v) {
  if (v == idCSC_) return;
  bool ok = false;
  const qlonglong n = v.trimmed().toLongLong(&ok);
  QString s = QString::number(ok ? n : 0);
  idCSC_ = s.size() < 6 ? s.rightJustified(6, u'0') : s.left(6);
}

void TGeralConfNFe::SetCSC(const QString& v) {
  if (v == csc_) return;
  csc_ = v.trimmed();
}

// ---- TWebServicesConf --------------------------------------------------------------------------

void TWebServicesConf::SetUF(const QString& v) {
  // Name and code change together or not at all. The table comparison is case-sensitive, so "sp"
  // is ignored and the former pair stays in force.
  const int c = CodigoUF(v);
  if (c == 0) return;
  uf_ = v;
  ufCodigo_ = c;
}

// The four proxy setters touch the facade only when the value differs from the one stored here. A
// proxy field changed directly on the facade is therefore not overwritten by setting the same text
// again.
void TWebServicesConf::SetProxyHost(const QString& v) {
  if (v == proxyHost_) return;
  proxyHost_ = v;
  cfg_.Owner().SSL().ProxyHost = v;
}
void TWebServicesConf::SetProxyPort(const QString& v) {
  if (v == proxyPort_) return;
  proxyPort_ = v;
  cfg_.Owner().SSL().ProxyPort = v;
}
void TWebServicesConf::SetProxyUser(const QString& v) {
  if (v == proxyUser_) return;
  proxyUser_ = v;
  cfg_.Owner().SSL().ProxyUser = v;
}
void TWebServicesConf::SetProxyPass(const QString& v) {
  if (v == proxyPass_) return;
  proxyPass_ = v;
  cfg_.Owner().SSL().ProxyPass = v;
}
void TWebServicesConf::SetTimeOut(int v) {
  if (v == timeOut_) return;
  timeOut_ = v;
  cfg_.Owner().SSL().TimeOut = v;
}
void TWebServicesConf::SetArquivoCA(const QString& v) {
  arquivoCA_ = v;
  cfg_.Owner().SSL().ArquivoCA = v;
}

// A file that is absent or can't be opened gives an empty text, which LerServicos takes as the
// sign to use the built-in table.
QString TWebServicesConf::LerServicosArquivo() {
  QFile f(cfg_.ArquivosBase().IniServicos());
  if (!f.exists() || !f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll();
  // The table is written as Windows-1252 text; a UTF-8 file is read as such.
  QString t = QString::fromUtf8(bytes);
  // Bytes that are not valid UTF-8 decode to the replacement character, and that is the test used
  // here. A Windows-1252 "ç" is the single byte E7, which followed by a plain letter is not valid
  // UTF-8, so the whole file is decoded again from the raw bytes.
  if (t.contains(QChar::ReplacementCharacter)) t = vd::cp1252::decode(bytes);
  return t;
}

QString TWebServicesConf::LerServicosRecurso() {
  return TabelaServicosEmbutida(ResourceName);
}

void TWebServicesConf::LerServicos() {
  QString t = LerServicosArquivo();
  if (t.isEmpty()) t = LerServicosRecurso();
  // CRLF is tried before LF, so lines from a Windows file carry no trailing carriage return. Blank
  // lines are kept, and an empty table still yields a list with one empty entry.
  Params = t.split(QRegularExpression(QStringLiteral("\r\n|\n")));
}

// Values with a setter go through it, so the limits on attempts and interval apply and changed
// proxy values reach this object's facade.
void TWebServicesConf::Copiar(const TWebServicesConf& o) {
  ResourceName = o.ResourceName;
  Visualizar = o.Visualizar;
  SetUF(o.UF());
  SetAmbiente(o.Ambiente());
  SetProxyHost(o.ProxyHost());
  SetProxyPort(o.ProxyPort());
  SetProxyUser(o.ProxyUser());
  SetProxyPass(o.ProxyPass());
  SetTentativas(o.Tentativas());
  SetIntervaloTentativas(o.IntervaloTentativas());
  AguardarConsultaRet = o.AguardarConsultaRet;
  AjustaAguardaConsultaRet = o.AjustaAguardaConsultaRet;
  Salvar = o.Salvar;
  Params = o.Params;
}

// ---- TCertificadosConf -------------------------------------------------------------------------

void TCertificadosConf::SetArquivoPFX(const QString& v) {
  if (v == arquivoPFX_) return;
  arquivoPFX_ = v;
  cfg_.Owner().SSL().SetArquivoPFX(v);
}
void TCertificadosConf::SetDadosPFX(const QByteArray& v) {
  if (v == dadosPFX_) return;
  dadosPFX_ = v;
  cfg_.Owner().SSL().SetDadosPFX(v);
}
// Serial numbers are often shown in spaced groups, so "1a 2b 3c" is stored and passed on as
// "1A2B3C". The comparison above the cleaning uses the raw text, so the spaced form is processed
// again each time it is set.
void TCertificadosConf::SetNumeroSerie(const QString& v) {
  if (v == numeroSerie_) return;
  QString s = v;
  s.remove(u' ');
  numeroSerie_ = s.toUpper().trimmed();
  cfg_.Owner().SSL().SetNumeroSerie(numeroSerie_);
}
// Setting an empty password over an empty one does nothing, but an empty text over a stored
// password does clear it, here and in the facade.
void TCertificadosConf::SetSenha(const QString& v) {
  if (!senha_.Vazia() && senha_.Igual(v)) return;
  if (senha_.Vazia() && v.isEmpty()) return;
  senha_.Definir(v);
  cfg_.Owner().SSL().SetSenha(v);
}
// There is no equality test here or in SetModuloPKCS11: each call ends in LiberarCertificado, even
// with an unchanged value, and it does so after the facade has the new one.
void TCertificadosConf::SetPastaCertificados(const QString& v) {
  pasta_ = v;
  cfg_.Owner().SSL().PastaCertificados = v;
  cfg_.Owner().SSL().LiberarCertificado();
}
void TCertificadosConf::SetModuloPKCS11(const QString& v) {
  modulo_ = v;
  cfg_.Owner().SSL().ModuloPKCS11 = v;
  cfg_.Owner().SSL().LiberarCertificado();
}
void TCertificadosConf::Copiar(const TCertificadosConf& o) {
  SetDadosPFX(o.DadosPFX());
  SetSenha(o.Senha());
  SetNumeroSerie(o.NumeroSerie());
  SetArquivoPFX(o.ArquivoPFX());
}

// ---- TArquivosConf -----------------------------------------------------------------------------

QString TArquivosConf::PathSalvar() {
  // Reading has a side effect: the default and the trailing slash are written back to the field,
  // so callers may append a name directly to the result.
  if (pathSalvar_.isEmpty()) pathSalvar_ = vd::programFolder() + QStringLiteral("/Docs");
  pathSalvar_ = comBarra(pathSalvar_);
  return pathSalvar_;
}

QString TArquivosConf::PathSchemas() {
  if (pathSchemas_.isEmpty()) pathSchemas_ = vd::programFolder() + QStringLiteral("/Schemas");
  pathSchemas_ = comBarra(pathSchemas_);
  return pathSchemas_;
}

QString TArquivosConf::IniServicos() {
  // The default name is fixed at the first read. ResourceName must be set before that, because a
  // later change no longer alters the path.
  if (iniServicos_.isEmpty())
    iniServicos_ = vd::programFolder() + u'/' + cfg_.WebServices().ResourceName + QStringLiteral(".ini");
  return local(iniServicos_);
}

void TArquivosConf::Copiar(const TArquivosConf& o) {
  // The path getters fill in defaults and so are not const. The cast lets them run on the source,
  // which may have its own path fields completed by being copied.
  auto& src = const_cast<TArquivosConf&>(o);
  pathSalvar_ = src.PathSalvar();
  pathSchemas_ = src.PathSchemas();
  iniServicos_ = src.IniServicos();
  Salvar = o.Salvar;
  AdicionarLiteral = o.AdicionarLiteral;
  SepararPorCNPJ = o.SepararPorCNPJ;
  SepararPorModelo = o.SepararPorModelo;
  SepararPorMes = o.SepararPorMes;
}

// Builds the path in a fixed order: base, CNPJ digits, model name, month, literal. With base
// "/docs", CNPJ "12.3", the CNPJ and month switches and the literal "NFe" on, the result is
// "/docs/123/yyyyMM/NFe", with the real year and month in place of the pattern.
QString TArquivosConf::PastaDocumento(const QString& base, const QString& literal, const QString& cnpj,
                                      const QDateTime& data) {
  QString pasta = base.isEmpty() ? PathSalvar() : local(base);
  if (SepararPorCNPJ) {
    QString d = OrbeDFeUtil::SoNumeros(cnpj);
    // Without a usable CNPJ from the caller the certificate's is tried. If reading it raises the
    // layer's exception, the level is left out and the document still gets a folder.
    if (d.isEmpty()) {
      try {
        d = OrbeDFeUtil::SoNumeros(cfg_.Owner().SSL().CNPJCertificado());
      } catch (const EOrbeDFeException&) {
      }
    }
    if (!d.isEmpty()) pasta = subPasta(pasta, d);
  }
  if (SepararPorModelo) pasta = subPasta(pasta, cfg_.Owner().NomeModelo());
  if (SepararPorMes) {
    const QDateTime quando = data.isValid() ? data : vd::clock().now();
    const QString ym = quando.toString(QStringLiteral("yyyyMM"));
    // A path that already holds this year and month anywhere gets no second month level.
    if (!pasta.contains(ym)) pasta = subPasta(pasta, ym);
  }
  if (AdicionarLiteral && !literal.isEmpty()) {
    // The literal is compared without trailing slashes, so a base configured as "/docs/NFe/" does
    // not turn into "/docs/NFe/NFe".
    QString semBarra = pasta.trimmed();
    while (semBarra.endsWith(u'/')) semBarra.chop(1);
    if (!semBarra.endsWith(literal)) pasta = subPasta(pasta, literal);
  }
  // The size test keeps a lone "/" from being reduced to an empty path.
  pasta = pasta.trimmed();
  while (pasta.size() > 1 && pasta.endsWith(u'/')) pasta.chop(1);
  OrbeDFeUtil::CriarPastaPrivada(pasta);
  return pasta;
}

// A model other than 55 or 65 has an empty literal, so no literal level is added for it.
QString TArquivosConfNFe::PastaNFe(const QDateTime& data, const QString& cnpj, int modelo) {
  const QString literal = modelo == 55 ? QStringLiteral("NFe") : modelo == 65 ? QStringLiteral("NFCe") : QString();
  return PastaDocumento(PathNFe, literal, cnpj, data);
}

// The invalid date makes PastaDocumento use the current month.
QString TArquivosConfNFe::PastaInutilizacao(const QString& cnpj) {
  return PastaDocumento(PathInu, QStringLiteral("Inu"), cnpj, QDateTime());
}

QString TArquivosConfNFe::PastaEvento(TdfeTpEvento tipo, const QString& cnpj, const QDateTime& data) {
  QString pasta = PastaDocumento(PathEvento, QStringLiteral("Evento"), cnpj, data);
  if (AdicionarLiteral) pasta = subPasta(pasta, TpEventoToLiteral(tipo));
  // PastaDocumento has created only the parent, so the event level needs its own creation.
  OrbeDFeUtil::CriarPastaPrivada(pasta);
  return pasta;
}

QString TArquivosConfNFe::PastaDownload(const QString& nome, const QString& cnpj, const QDateTime& data) {
  // The general folder is stored in the download setting on first use, so a later change of
  // PathSalvar does not move the downloads.
  if (DownloadNFe.PathDownload.isEmpty()) DownloadNFe.PathDownload = PathSalvar();
  QString base = DownloadNFe.PathDownload;
  if (DownloadNFe.SepararPorNome && !nome.trimmed().isEmpty()) {
    // Accents out, anything outside printable ASCII as a blank, and nothing that leaves the folder.
    QString limpo = nome.normalized(QString::NormalizationForm_D);
    QString r;
    for (QChar c : limpo) {
      // Decomposition has split "ã" into "a" plus a combining mark, and dropping the mark leaves
      // the letter: "São João" becomes "Sao Joao". Separators turn into blanks, so "a/b" stays a
      // single folder name, "a b".
      if (c.category() == QChar::Mark_NonSpacing) continue;
      r += (c.unicode() >= 32 && c.unicode() < 127 && c != u'/' && c != u'\\') ? c : QChar(u' ');
    }
    r = r.trimmed();
    if (r == QLatin1String(".") || r == QLatin1String("..")) r.clear();
    if (!r.isEmpty()) base = subPasta(base, r);
  }
  return PastaDocumento(base, QStringLiteral("Down"), cnpj, data);
}

// ---- TConfiguracoes ----------------------------------------------------------------------------

TConfiguracoes::TConfiguracoes(TOrbeDFe* owner) : owner_(owner) {
  if (!owner) throw EOrbeDFeException(QStringLiteral("Owner de TConfiguracoes deve ser do tipo TOrbeDFe"));
}

// Kept out of the constructor because virtual calls made there would not reach a derived class's
// factories.
void TConfiguracoes::Criar() {
  geral_ = CriarGeral();
  webServices_ = CriarWebServices();
  certificados_ = CriarCertificados();
  arquivos_ = CriarArquivos();
}

void TConfiguracoes::Copiar(const TConfiguracoes& o) {
  geral_->Copiar(*o.geral_);
  webServices_->Copiar(*o.webServices_);
  certificados_->Copiar(*o.certificados_);
  arquivos_->Copiar(*o.arquivos_);
}

}  // namespace vd::nfe
