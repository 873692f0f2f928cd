/*
 * Groups the settings into four parts owned by one TConfiguracoes, each holding a reference back
 * to it. Through that reference a part reaches the owning component and its SSL facade, or a
 * sibling part, as the files part does for the resource name. Criar makes the parts through
 * virtual factories, and the NFe variant overrides two of them to supply richer general and file
 * settings. Its typed accessors rely on exactly those overrides.
 */
#pragma once
// Settings of a fiscal-document component: general, web services, certificate and files. Several
// setters derive codes or pass their value straight to the component's signing facade.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "nfe/document/signing/dfessl.h"
#include "nfe/document/xml/conversao.h"

namespace vd::nfe {

class TOrbeDFe;
class TConfiguracoes;

// General options. The constructor only keeps the reference, since the owner's facade is first
// touched by SetSSLLib.
class TGeralConf {
 public:
  explicit TGeralConf(TConfiguracoes& cfg);
  virtual ~TGeralConf() = default;
  virtual void Copiar(const TGeralConf& origem);

  TSSLLib SSLLib() const { return sslLib_; }
  void SetSSLLib(TSSLLib v);
  TdfeTipoEmissao FormaEmissao() const { return formaEmissao_; }
  void SetFormaEmissao(TdfeTipoEmissao v) { formaEmissao_ = v; }
  // The code is the enumerator's position plus one, so it depends on the declaration order of
  // TdfeTipoEmissao. Inserting or moving an enumerator changes the codes of those after it.
  int FormaEmissaoCodigo() const { return int(formaEmissao_) + 1; }
  bool Salvar = true;
  bool ExibirErroSchema = true;
  QString FormatoAlerta() const;
  // Accepts any text. FormatoAlerta decides at reading time whether it can be used.
  void SetFormatoAlerta(const QString& v) { formatoAlerta_ = v; }
  bool RetirarAcentos = true;
  bool ValidarDigest = true;

 protected:
  TConfiguracoes& cfg_;
  TSSLLib sslLib_ = libCapicomDelphiSoap;
  TdfeTipoEmissao formaEmissao_ = teNormal;
  QString formatoAlerta_;
};

// Adds the invoice model and the consumer invoice's security code to the general options.
class TGeralConfNFe : public TGeralConf {
 public:
  using TGeralConf::TGeralConf;
  TdfeModeloDF ModeloDF() const { return modeloDF_; }
  void SetModeloDF(TdfeModeloDF v) { modeloDF_ = v; }
  // Every model other than moNFCe counts as 55.
  int ModeloDFCodigo() const { return modeloDF_ == moNFCe ? 65 : 55; }
  TdfeVersaoDF VersaoDF = ve310;
  bool AtualizarXMLCancelado = false;
  QString IdCSC() const { return idCSC_; }
  void SetIdCSC(const QString& v);
  // The taxpayer's security code: kept out of logs and saved files.
  QString CSC() const { return csc_; }
  void SetCSC(const QString& v);
  bool IncluirQRCodeXMLNFCe = false;

 private:
  TdfeModeloDF modeloDF_ = moNFe;
  // Empty until first set. After that it is six characters long, because SetIdCSC pads or cuts
  // whatever it receives.
  QString idCSC_;
  QString csc_;
};

// Connection settings: state, environment, proxy, retries and the table of service addresses.
// Values with a rule or a copy in the facade have setters, and the public fields are plain
// switches and texts.
class TWebServicesConf {
 public:
  explicit TWebServicesConf(TConfiguracoes& cfg) : cfg_(cfg) {}
  virtual ~TWebServicesConf() = default;
  virtual QString LerServicosArquivo();
  virtual QString LerServicosRecurso();
  virtual void Copiar(const TWebServicesConf& origem);
  virtual void LerServicos();

  bool Visualizar = false;
  QString UF() const { return uf_; }
  void SetUF(const QString& v);
  int UFCodigo() const { return ufCodigo_; }
  TdfeTipoAmbiente Ambiente() const { return ambiente_; }
  void SetAmbiente(TdfeTipoAmbiente v) { ambiente_ = v; }
  // Only taProducao gives 1. Any other value falls to 2, so an unexpected one can't be reported as
  // production.
  int AmbienteCodigo() const { return ambiente_ == taProducao ? 1 : 2; }
  QString ProxyHost() const { return proxyHost_; }
  QString ProxyPort() const { return proxyPort_; }
  QString ProxyUser() const { return proxyUser_; }
  QString ProxyPass() const { return proxyPass_; }
  void SetProxyHost(const QString& v);
  void SetProxyPort(const QString& v);
  void SetProxyUser(const QString& v);
  void SetProxyPass(const QString& v);
  unsigned AguardarConsultaRet = 0;
  int Tentativas() const { return tentativas_; }
  // Zero and negative counts are replaced by 5, not raised to 1.
  void SetTentativas(int v) { tentativas_ = v <= 0 ? 5 : v; }
  unsigned IntervaloTentativas() const { return intervalo_; }
  // A floor of 1000 applies: 0 and 500 are stored as 1000, while 1500 is kept.
  void SetIntervaloTentativas(unsigned v) { intervalo_ = v < 1000 ? 1000 : v; }
  bool AjustaAguardaConsultaRet = false;
  bool Salvar = false;
  // The services table, one entry per line, as last loaded by LerServicos or copied from another
  // object.
  QStringList Params;
  int TimeOut() const { return timeOut_; }
  void SetTimeOut(int v);
  QString QuebradeLinha = QStringLiteral("|");
  // Trusted roots for the authority's servers (the ICP-Brasil chain); empty uses the system store.
  QString ArquivoCA() const { return arquivoCA_; }
  void SetArquivoCA(const QString& v);
  // Names two things: the built-in table and, with ".ini" added, the default table file in the
  // program folder.
  QString ResourceName = QStringLiteral("OrbeServicos");

 private:
  TConfiguracoes& cfg_;
  // These two defaults form a pair, SP and its code 35. Changing one needs the other changed as
  // well, since SetUF is what keeps them in step afterwards.
  QString uf_ = QStringLiteral("SP");
  int ufCodigo_ = 35;
  TdfeTipoAmbiente ambiente_ = taHomologacao;
  QString proxyHost_, proxyPort_, proxyUser_, proxyPass_;
  int tentativas_ = 5;
  unsigned intervalo_ = 1000;
  int timeOut_ = 5000;
  QString arquivoCA_;
};

// Tells the facade which certificate to use: a file, its bytes, a serial number, a store folder or
// a token module. A copy is kept here so that the getters and Copiar can return what was set.
class TCertificadosConf {
 public:
  explicit TCertificadosConf(TConfiguracoes& cfg) : cfg_(cfg) {}
  virtual ~TCertificadosConf() = default;
  virtual void Copiar(const TCertificadosConf& origem);

  QString ArquivoPFX() const { return arquivoPFX_; }
  void SetArquivoPFX(const QString& v);
  QByteArray DadosPFX() const { return dadosPFX_; }
  void SetDadosPFX(const QByteArray& v);
  QString NumeroSerie() const { return numeroSerie_; }
  void SetNumeroSerie(const QString& v);
  QString Senha() const { return senha_.Ler(); }
  void SetSenha(const QString& v);
  bool VerificarValidade = true;
  // The per-user certificate store folder (empty: the default one).
  QString PastaCertificados() const { return pasta_; }
  void SetPastaCertificados(const QString& v);
  // The PKCS#11 module of a token or smart-card reader (absolute path; empty: none, or the environment's).
  QString ModuloPKCS11() const { return modulo_; }
  void SetModuloPKCS11(const QString& v);

 private:
  TConfiguracoes& cfg_;
  QString arquivoPFX_;
  QByteArray dadosPFX_;
  QString numeroSerie_;
  // Used only through Vazia, Igual, Definir and Ler, so the class has no plain QString member with
  // the password.
  SenhaEmbaralhada senha_;
  QString pasta_;
  QString modulo_;
};

// Base folders and the switches that split them into levels. The path getters are not const
// because they complete the stored value when read.
class TArquivosConf {
 public:
  explicit TArquivosConf(TConfiguracoes& cfg) : cfg_(cfg) {}
  virtual ~TArquivosConf() = default;
  virtual void Copiar(const TArquivosConf& origem);
  virtual QString PastaDocumento(const QString& base, const QString& literal, const QString& cnpj,
                                 const QDateTime& data);

  QString PathSalvar();
  void SetPathSalvar(const QString& v) { pathSalvar_ = v; }
  QString PathSchemas();
  void SetPathSchemas(const QString& v) { pathSchemas_ = v; }
  QString IniServicos();
  void SetIniServicos(const QString& v) { iniServicos_ = v; }
  bool Salvar = true;
  bool AdicionarLiteral = false;
  bool SepararPorCNPJ = false;
  bool SepararPorModelo = false;
  bool SepararPorMes = false;

 protected:
  TConfiguracoes& cfg_;
  // Empty means not chosen yet. The getters then put in a default below the program folder.
  QString pathSalvar_, pathSchemas_, iniServicos_;
};

// PathDownload starts empty and is filled with the general save folder by the first PastaDownload
// call.
struct TDownloadConfNFe {
  QString PathDownload;
  bool SepararPorNome = false;
};

class TArquivosConfNFe : public TArquivosConf {
 public:
  using TArquivosConf::TArquivosConf;
  bool EmissaoPathNFe = false;
  bool SalvarEvento = false;
  bool SalvarApenasNFeProcessadas = false;
  // An empty path here makes PastaDocumento start from PathSalvar.
  QString PathNFe, PathInu, PathEvento;
  TDownloadConfNFe DownloadNFe;

  QString PastaNFe(const QDateTime& data, const QString& cnpj, int modelo);
  QString PastaInutilizacao(const QString& cnpj);
  QString PastaEvento(TdfeTpEvento tipo, const QString& cnpj, const QDateTime& data);
  QString PastaDownload(const QString& nome, const QString& cnpj, const QDateTime& data);
};

// The parts refer back to this object by reference, so it must stay at the same address for as
// long as they live. It owns them but not the component.
class TConfiguracoes {
 public:
  explicit TConfiguracoes(TOrbeDFe* owner);
  virtual ~TConfiguracoes() = default;
  virtual void Criar();  // the four parts; called once by the owner after construction
  virtual void Copiar(const TConfiguracoes& origem);

  TOrbeDFe& Owner() const { return *owner_; }
  // This and the three accessors below dereference pointers that are null until Criar has run.
  TGeralConf& GeralBase() { return *geral_; }
  TWebServicesConf& WebServices() { return *webServices_; }
  TCertificadosConf& Certificados() { return *certificados_; }
  TArquivosConf& ArquivosBase() { return *arquivos_; }

 protected:
  virtual std::unique_ptr<TGeralConf> CriarGeral() { return std::make_unique<TGeralConf>(*this); }
  virtual std::unique_ptr<TWebServicesConf> CriarWebServices() { return std::make_unique<TWebServicesConf>(*this); }
  virtual std::unique_ptr<TCertificadosConf> CriarCertificados() { return std::make_unique<TCertificadosConf>(*this); }
  virtual std::unique_ptr<TArquivosConf> CriarArquivos() { return std::make_unique<TArquivosConf>(*this); }

  // Checked against null in the constructor, so Owner can return a reference without a test.
  TOrbeDFe* owner_;
  std::unique_ptr<TGeralConf> geral_;
  std::unique_ptr<TWebServicesConf> webServices_;
  std::unique_ptr<TCertificadosConf> certificados_;
  std::unique_ptr<TArquivosConf> arquivos_;
};

class TConfiguracoesNFe : public TConfiguracoes {
 public:
  explicit TConfiguracoesNFe(TOrbeDFe* owner) : TConfiguracoes(owner) {}
  void Criar() override {
    TConfiguracoes::Criar();
    // Must follow the base call, which creates webServices_, and must come before the first
    // IniServicos read, which fixes the file name from this value.
    webServices_->ResourceName = QStringLiteral("OrbeNFeServicos");
  }
  // The unchecked casts hold because CriarGeral and CriarArquivos below make these types. A class
  // derived further must return the same types or ones derived from them.
  TGeralConfNFe& Geral() { return static_cast<TGeralConfNFe&>(*geral_); }
  TArquivosConfNFe& Arquivos() { return static_cast<TArquivosConfNFe&>(*arquivos_); }

 protected:
  std::unique_ptr<TGeralConf> CriarGeral() override { return std::make_unique<TGeralConfNFe>(*this); }
  std::unique_ptr<TArquivosConf> CriarArquivos() override { return std::make_unique<TArquivosConfNFe>(*this); }
};

// The built-in services table (the text of the named resource); empty for an unknown name.
QString TabelaServicosEmbutida(const QString& nome);

// IBGE code of a state abbreviation (exact case), 0 when unknown; and the reverse.
int CodigoUF(const QString& uf);
QString SiglaUF(int codigo);

}  // namespace vd::nfe
