#pragma once
// Base of the fiscal-document components: owns the configuration, the signing facade, the services
// table and the list of schema files; saves files, logs and raises the layer's errors.
#include <QIODevice>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

#include "nfe/document/signing/dfessl.h"
#include "nfe/document/ws/configuracoes.h"
#include "nfe/document/ws/orbemail.h"

namespace vd::nfe {

// Sections and keys of an INI text, looked up without regard to case.
class TabelaIni {
 public:
  void Carregar(const QStringList& linhas);
  bool SecaoExiste(const QString& secao) const;
  QString Ler(const QString& secao, const QString& chave) const;
  QStringList Chaves(const QString& secao) const;

 private:
  struct Secao {
    QString nome;
    QList<QPair<QString, QString>> valores;
  };
  const Secao* Achar(const QString& nome) const;
  QList<Secao> secoes_;
};

class TOrbeDFe {
 public:
  using GerarLogEvent = std::function<void(const QString& linha, bool& tratado)>;
  using TransmitErrorEvent =
      std::function<void(int httpError, int internalError, const QString& url, const QString& dadosEnviados,
                         const QString& soapAction, bool& retentar, bool& tratado)>;
  using StatusChangeEvent = std::function<void()>;

  TOrbeDFe();
  virtual ~TOrbeDFe();
  TOrbeDFe(const TOrbeDFe&) = delete;
  TOrbeDFe& operator=(const TOrbeDFe&) = delete;

  virtual QString GetAbout() const { return QStringLiteral("OrbeDFe Ver: 0.1.0a"); }
  virtual void CarregarTabelaServicos(bool somenteSeNecessario);
  virtual QString NomeModelo() const { return {}; }
  virtual QString NamespaceLayout() const { return {}; }
  virtual void EnviarPorEmail(const QString& para, const QString& assunto, const QStringList& mensagem,
                              const QStringList& copias, const QStringList& anexos, const QByteArray* documento,
                              const QString& nomeDocumento);
  virtual QString NomeSchemaServico(const QString& servico) const { return {}; }
  virtual double LerVersaoServico(const QString& prefixo, const QString& uf, TdfeTipoAmbiente amb,
                                  const QString& servico, double versao);
  virtual QString LerURLServico(const QString& prefixo, const QString& uf, TdfeTipoAmbiente amb, const QString& servico,
                                double versao);

  void ObterServicoParams(const QString& prefixo, const QString& lugar, TdfeTipoAmbiente amb, const QString& servico,
                          double& versao, QString& url);
  QString CaminhoSchema(const QString& nomeSchema, double& versao);
  bool GravarArquivo(const QString& nomeArquivo, const QString& conteudo, const QString& pasta = QString());
  void RegistrarLog(const QString& msg, bool& tratado);
  void LevantarErro(const QString& msg, const std::exception* e = nullptr);

  TConfiguracoes& ConfiguracoesBase() { return *configuracoes_; }
  TDFeSSL& SSL() { return *ssl_; }
  QString About() const { return GetAbout(); }

  LigacaoMail MAIL;
  GerarLogEvent OnGerarLog;
  TransmitErrorEvent OnTransmitError;
  StatusChangeEvent OnStatusChange;

 protected:
  // Second phase of construction, run by the most derived constructor so that the virtual
  // creators and the layout namespace of the subclass apply.
  void Inicializar();
  virtual std::unique_ptr<TConfiguracoes> CriarConfiguracoes() { return std::make_unique<TConfiguracoes>(this); }

  std::unique_ptr<TDFeSSL> ssl_;
  std::unique_ptr<TConfiguracoes> configuracoes_;
  QStringList schemas_;
  QString pastaSchemas_;
  TabelaIni tabelaServicos_;
  bool tabelaCarregada_ = false;

 private:
  QString LerServicoSecao(const QString& secao, const QString& servico, double& versao);
};

// Version numbers as the layer writes them: two decimals and a point ("3.10").
QString VersaoTexto(double v);
// A file-name part taken from outside data: only letters, digits, "-", "_" and "." and no "..".
bool NomeArquivoSeguro(const QString& nome);

}  // namespace vd::nfe
