#pragma once
// Base of every call to the tax authority: resolves the address and the SOAP action, builds the
// SOAP 1.2 envelope, saves request and reply, posts through the signing facade with a retry hook,
// decodes the reply and turns any failure into one logged exception.
#include <QString>
#include <exception>
#include <functional>

namespace vd::nfe {

class TOrbeDFe;
class TConfiguracoes;

class TDFeWebService {
 public:
  explicit TDFeWebService(TOrbeDFe& owner);
  virtual ~TDFeWebService() = default;
  virtual QString ClassName() const { return QStringLiteral("TDFeWebService"); }

  virtual bool Processar();

  QString VersaoSoap = QStringLiteral("soap12");
  QString AtributosEnvelope;
  QString ElementoCabecalho = QStringLiteral("nfeCabecMsg");
  QString ElementoCorpo = QStringLiteral("nfeDadosMsg");
  QString DadosMsg;
  QString EnvelopeSoap;
  QString RetornoSoap;
  QString RetornoDados;
  QString Mensagem;
  QString URL;
  QString VersaoDados;
  QString PrefixoEnvio;
  QString PrefixoResposta;
  QString Servico;
  QString SoapAction;
  QString TipoConteudo;

  QString GetRetornoSoap() const { return RetornoSoap; }
  QString GetRetornoDados() const { return RetornoDados; }
  QString NamespaceWsdl() const;

  // How a log line the settings ask to see (WebServices.Visualizar) reaches the user: the issuing
  // program registers its message box here (nfe/ui); without one the line is only logged.
  using Exibidor = std::function<void(const QString& texto)>;
  static Exibidor& ExibidorMensagem();

 protected:
  virtual void RegistrarLog(const QString& texto, bool exibir);
  virtual void LevantarErro(const QString& texto, const std::exception* e = nullptr);
  virtual void PrepararServico();
  virtual void DefinirServicoEAction();
  virtual void DefinirURL();
  virtual void DefinirDadosMsg();
  virtual void MontarEnvelopeSoap();
  virtual void GravarRequisicao();
  virtual void TransmitirEnvelope();
  virtual bool TratarResposta();
  virtual void GravarResposta();
  virtual void EncerrarServico() {}
  virtual void AssinarDadosMsg(const QString& xml, const QString& docElement, const QString& infElement,
                               const QString& textoErro);
  virtual QString TextoLog() { return {}; }
  virtual QString TextoErro(const std::exception&) { return {}; }
  virtual QString MontarCabecalhoSoap() { return MontarUFSoap() + GerarVersaoDadosSoap(); }
  virtual QString GerarVersaoDadosSoap();
  virtual QString MontarUFSoap();
  virtual QString PrefixoArquivo();
  // What is saved and logged of the request: the body itself unless it holds a secret.
  virtual QString DadosMsgParaArquivo() const { return DadosMsg; }
  virtual QString EnvelopeParaArquivo() const { return EnvelopeSoap; }

  void Reportar(const QString& texto) { LevantarErro(texto); }

  TOrbeDFe& owner_;
  TConfiguracoes& cfg_;
};

// The reply's text decoded as the layer reads it: named and numeric entities of the SOAP body.
QString DecodificarRetorno(const QString& texto);
// Content of the first element of that name (any prefix, any case), or empty.
QString ConteudoElemento(const QString& xml, const QString& nome);

}  // namespace vd::nfe
