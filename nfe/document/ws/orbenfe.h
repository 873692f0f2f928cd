#pragma once
// The NF-e / NFC-e component: its documents, the event batch, the SEFAZ clients and the NF-e rules
// around them (batch submission, situation query, events, QR code of the NFC-e, contingency key).
#include <QDateTime>
#include <QList>
#include <QString>
#include <deque>
#include <memory>

#include "nfe/document/signing/dfeutil.h"
#include "nfe/document/ws/orbedfe.h"
#include "nfe/document/xml/eventos.h"
#include "nfe/document/xml/nfe.h"

namespace vd::nfe {

enum TStatusNFe {
  stParado,
  stStatusServico,
  stRecepcao,
  stRetRecepcao,
  stConsulta,
  stCancelamento,
  stInutilizacao,
  stRecibo,
  stCadastro,
  stEmail,
  stCartaCorrecao,
  stEvento,
  stConsNFeDest,
  stDownloadNFe,
  stAdmCSC,
  stDistDFe,
  stEnvioWebService
};

class EOrbeNFeException : public EOrbeDFeException {
 public:
  using EOrbeDFeException::EOrbeDFeException;
};

class TOrbeNFe;
class TWebServices;

// What the component asks of a linked DANFE printer.
class TOrbeNFeDANFEClass {
 public:
  // A printer that goes away while linked unlinks itself, so the component never prints through it.
  virtual ~TOrbeNFeDANFEClass();
  virtual QString ClassName() const = 0;
  virtual void ImprimirDANFE(const TNFe* nfe) = 0;  // null: every loaded document
  virtual void ImprimirDANFEPDF(const TNFe* nfe) = 0;
  virtual void ImprimirINUTILIZACAO() = 0;
  TOrbeNFe* OrbeNFe = nullptr;
  TdfeTipoImpressao TipoDANFE = tiSemGeracao;  // print kind written into new documents (ide/tpImp)
};

class NotaFiscal {
 public:
  explicit NotaFiscal(TOrbeNFe& owner);

  TNFe NFe;
  QString Alertas;
  QString ErroValidacao;
  QString ErroValidacaoDetalhado;
  QString NomeArquivo;

  QString XMLDocumento() const { return xmlDocumento_; }
  void SetXMLDocumento(const QString& xml);
  QString XMLAssinado();  // signs first when still unsigned

  QString GerarXML();
  void Assinar();
  void Validar();
  bool GravarXML(const QString& nome = QString(), const QString& pasta = QString());
  bool LerXML(const QString& xml);
  void Imprimir();
  QString CalcularNomeArquivo() const;
  QString CalcularPathArquivo();
  QString CalcularNomeArquivoCompleto(const QString& nome = QString(), const QString& pasta = QString());
  QString NumID() const;
  bool Confirmada() const;
  bool Processada() const;
  QString Mensagem() const { return NFe.procNFe.xMotivo; }
  // The NFe element of the current XML (of an nfeProc too), without declaration.
  QString XMLNFe() const;

 private:
  friend class TNotasFiscais;
  void LerCamposDoTexto(const QString& xml);
  TOrbeNFe& owner_;
  QString xmlDocumento_;
  QString xmlAssinado_;
  bool doTexto_ = false;  // the model was read from a text: the text stays the document's truth
};

class TNotasFiscais {
 public:
  explicit TNotasFiscais(TOrbeNFe* owner);
  NotaFiscal& Add();
  int Count() const { return int(itens_.size()); }
  NotaFiscal& Items(int i) { return *itens_.at(size_t(i)); }
  NotaFiscal& operator[](int i) { return Items(i); }
  void Clear() { itens_.clear(); }
  void Assinar();
  void Validar();
  void Imprimir();
  void ImprimirPDF();
  bool CarregarArquivo(const QString& arquivo, bool regerar = false);
  bool CarregarTexto(const QString& texto, bool regerar = false);

 private:
  TOrbeNFe& owner_;
  std::deque<std::unique_ptr<NotaFiscal>> itens_;
};

class TOrbeNFe : public TOrbeDFe {
 public:
  TOrbeNFe();
  ~TOrbeNFe() override;

  QString GetAbout() const override { return QStringLiteral("OrbeNFe Ver: 2.0.0a"); }
  QString NomeModelo() const override;
  QString NamespaceLayout() const override;
  void EnviarPorEmail(const QString& para, const QString& assunto, const QStringList& mensagem,
                      const QStringList& copias, const QStringList& anexos, const QByteArray* documento,
                      const QString& nomeDocumento) override;
  QString NomeSchemaServico(const QString& servico) const override;

  TConfiguracoesNFe& Configuracoes() { return static_cast<TConfiguracoesNFe&>(*configuracoes_); }
  TNotasFiscais& NotasFiscais() { return *notasFiscais_; }
  TEventoNFe EventoNFe;
  TWebServices& WebServices() { return *webServices_; }
  TStatusNFe Status() const { return status_; }
  void SetStatus(TStatusNFe s);
  TOrbeNFeDANFEClass* DANFE() const { return danfe_; }
  void SetDANFE(TOrbeNFeDANFEClass* d);

  bool Enviar(const QString& lote, bool imprimir = true, bool sincrono = false);
  bool Enviar(int lote, bool imprimir = true, bool sincrono = false) {
    return Enviar(QString::number(lote), imprimir, sincrono);
  }
  bool Consultar(const QString& chave = QString());
  bool EnviarEvento(int lote);
  void ImprimirInutilizacao();

  static bool CstatConfirmada(int c) { return c == 100 || c == 150; }
  static bool CstatProcessado(int c) { return c == 100 || c == 110 || c == 150 || c == 301 || c == 302; }
  static bool UsaNFeAutorizacao(TdfeVersaoDF versao, TdfeModeloDF modelo, int cUF);
  void LerServicoLayout(TLayOutNFe layout, QString& url, double& versao);
  QString LerVersaoLayout(TLayOutNFe layout);
  QString ObterSchemaLayout(TLayOutNFe layout, double versao);
  QString GetURLConsultaNFCe(int cUF, TdfeTipoAmbiente amb);
  // dhEmi goes into the URL with the offset the document was issued with (fusoEmi, "-04:00"), as the
  // XML carries it; the machine's zone only for a document that has none.
  QString GetURLQRCode(int cUF, TdfeTipoAmbiente amb, const QString& chave, const QString& cDest, TDateTime dhEmi,
                       Currency vNF, Currency vICMS, const QString& digVal, const QString& fusoEmi = {});
  QString GerarChaveContingencia(const TNFe& nfe) const;

 protected:
  std::unique_ptr<TConfiguracoes> CriarConfiguracoes() override { return std::make_unique<TConfiguracoesNFe>(this); }

 private:
  std::unique_ptr<TNotasFiscais> notasFiscais_;
  std::unique_ptr<TWebServices> webServices_;
  TStatusNFe status_ = stParado;
  TOrbeNFeDANFEClass* danfe_ = nullptr;
};

}  // namespace vd::nfe
