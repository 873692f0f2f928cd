#pragma once
// The SEFAZ clients of the NF-e layer on one frame: service names, versions and addresses from the
// layouts, the component's activity status, and the two combined operations of the application.
#include <QDateTime>
#include <QList>
#include <QString>

#include "nfe/document/ws/dfewebservice.h"
#include "nfe/document/ws/orbenfe.h"
#include "nfe/document/xml/mensagens.h"

namespace vd::nfe {

class TNFeWebService : public TDFeWebService {
 public:
  explicit TNFeWebService(TOrbeNFe& owner);
  QString ClassName() const override { return QStringLiteral("TNFeWebService"); }
  TLayOutNFe Layout = loNfeStatusServico;

  static QString ExtrairModeloChave(const QString& chave);
  static int ExtrairUFChave(const QString& chave);

 protected:
  void PrepararServico() override;
  void DefinirURL() override;
  void EncerrarServico() override;
  QString GerarVersaoDadosSoap() override;
  void DefinirServicoEAction() override;
  // The service name under the layout's namespace and the suffix of its SOAP action.
  virtual QString NomeServico() const = 0;
  virtual QString SufixoAction() const { return {}; }
  // The content of the first named result element that is not empty.
  QString Resultado(const QStringList& nomes) const;
  // Address and version of a batch, query or event client from model, state and version.
  void DefinirURLDocumento(TdfeModeloDF modelo, int cUF, double versao, TdfeTipoAmbiente amb,
                           const QString& lugarFixo = QString());
  // The same for a batch and its receipt: the first document (or the configuration) picks the layout.
  void DefinirURLLote(TLayOutNFe autorizacao, TLayOutNFe antigo, TdfeTipoAmbiente& amb);
  // Address and version at one fixed place (a state or the national environment) from the configuration.
  void DefinirURLServico(const QString& lugar);
  bool UsaNomesBahia() const;
  // Writes a protocol into a loaded document, builds its nfeProc when asked and saves the document.
  void EscreverProtocolo(NotaFiscal& nota, const TProtNFeCollectionItem& prot, bool construirProc);
  // Reads the result element into a reply holder; a reply the holder cannot read raises, so nothing
  // of it is used or saved.
  template <class R>
  void LerResposta(R& resposta, const char* raiz);
  // A reply's date-time as the clients publish it: invalid when the reply left it empty.
  static QDateTime Momento(TDateTime d) { return d.isEmpty() ? QDateTime() : d.toDateTime(); }
  static QString Linha(const QString& rotulo, const QString& valor) { return rotulo + valor + QStringLiteral(" \r\n"); }
  static QString DataHora(const QDateTime& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
  }
  // The lines every log starts with: layout, environment, application and status.
  static QString LinhasStatus(const QString& versao, const QString& ambiente, const QString& verAplic, int cStat,
                              const QString& xMotivo);

  TOrbeNFe& nfe_;
  TStatusNFe status_ = stParado;
};

class TNFeStatusServico : public TNFeWebService {
 public:
  explicit TNFeStatusServico(TOrbeNFe& owner);
  QString ClassName() const override { return QStringLiteral("TNFeStatusServico"); }
  QString versao, verAplic, xMotivo, xObs;
  TdfeTipoAmbiente tpAmb = taHomologacao;
  int cStat = 0, cUF = 0, TMed = 0;
  QDateTime dhRecbto, dhRetorno;

 protected:
  QString NomeServico() const override;
  QString SufixoAction() const override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  QString TextoLog() override;
  QString TextoErro(const std::exception&) override;
};

class TNFeRecepcao : public TNFeWebService {
 public:
  explicit TNFeRecepcao(TOrbeNFe& owner);
  QString ClassName() const override { return QStringLiteral("TNFeRecepcao"); }
  QString Lote;
  bool Sincrono = false;
  // The last reply carried the protocol itself (false when it carried a receipt to query).
  bool RespostaSincrona() const { return respostaSincrona_; }
  QString versao, verAplic, xMotivo, Recibo, chNFe;
  TdfeTipoAmbiente tpAmb = taHomologacao;
  int cStat = 0, cUF = 0, TMed = 0, cStatProtocolo = 0;
  QDateTime dhRecbto;

 protected:
  void DefinirURL() override;
  QString NomeServico() const override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  QString PrefixoArquivo() override;
  QString TextoLog() override;

 private:
  bool respostaSincrona_ = false;
};

class TNFeRetRecepcao : public TNFeWebService {
 public:
  explicit TNFeRetRecepcao(TOrbeNFe& owner);
  QString ClassName() const override { return QStringLiteral("TNFeRetRecepcao"); }
  bool Processar() override;
  QString Recibo;
  QString versao, verAplic, xMotivo, cMsg, xMsg, Protocolo, ChaveNFe;
  TdfeTipoAmbiente tpAmb = taHomologacao;
  int cStat = 0, cUF = 0;
  TRetConsReciNFe RetConsReciNFe;  // the last reply, with its protocols
  int Chamadas = 0;                // calls made by the last Processar

 protected:
  void DefinirURL() override;
  QString NomeServico() const override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  void EncerrarServico() override {}
  QString PrefixoArquivo() override;
  QString TextoLog() override;
  // The log of the receipt query without the message lines the batch client adds.
  QString LinhasRecibo() const;
  bool ProcessarProtocolos();
};

class TNFeRecibo : public TNFeRetRecepcao {
 public:
  explicit TNFeRecibo(TOrbeNFe& owner);
  QString ClassName() const override { return QStringLiteral("TNFeRecibo"); }
  bool Processar() override { return TNFeWebService::Processar(); }

 protected:
  bool TratarResposta() override;
  void EncerrarServico() override { TNFeWebService::EncerrarServico(); }
  QString PrefixoArquivo() override { return TDFeWebService::PrefixoArquivo(); }
  QString TextoLog() override;
};

class TNFeConsulta : public TNFeWebService {
 public:
  explicit TNFeConsulta(TOrbeNFe& owner);
  QString ClassName() const override { return QStringLiteral("TNFeConsulta"); }
  QString NFeChave;
  QString versao, verAplic, xMotivo, Protocolo;
  TdfeTipoAmbiente tpAmb = taHomologacao;
  int cStat = 0, cUF = 0;
  QDateTime DhRecbto;
  TProcNFe protNFe;  // the reply's authorisation protocol; XML_prot holds its protNFe element
  TRetCancNFe retCancNFe;
  TRetEventoNFeCollection procEventoNFe;  // the registered events of the reply
  QString XML_NFeDFe;

 protected:
  void DefinirURL() override;
  QString NomeServico() const override;
  void DefinirDadosMsg() override;
  QString MontarUFSoap() override { return QStringLiteral("<cUF>%1</cUF>").arg(cUF); }
  bool TratarResposta() override;
  QString PrefixoArquivo() override;
  QString TextoLog() override;
};

class TNFeInutilizacao : public TNFeWebService {
 public:
  explicit TNFeInutilizacao(TOrbeNFe& owner);
  QString ClassName() const override { return QStringLiteral("TNFeInutilizacao"); }
  QString CNPJ;
  int Modelo = 55, Serie = 1, Ano = 0, NumeroInicial = 0, NumeroFinal = 0;
  QString Justificativa() const { return justificativa_; }
  void SetJustificativa(const QString& v);
  QString ID, versao, verAplic, xMotivo, Protocolo, XML_ProcInutNFe;
  TdfeTipoAmbiente tpAmb = taHomologacao;
  int cStat = 0, cUF = 0;
  QDateTime dhRecbto;

 protected:
  QString NomeServico() const override;
  QString SufixoAction() const override;
  void DefinirDadosMsg() override;
  void GravarRequisicao() override;
  void GravarResposta() override;
  bool TratarResposta() override;
  QString PrefixoArquivo() override;
  QString TextoLog() override;

 private:
  QString justificativa_;
  QString prefixo_;
};

class TNFeConsultaCadastro : public TNFeWebService {
 public:
  explicit TNFeConsultaCadastro(TOrbeNFe& owner);
  QString ClassName() const override { return QStringLiteral("TNFeConsultaCadastro"); }
  QString UF, IE, CNPJ, CPF;
  QString versao, verAplic, xMotivo;
  int cStat = 0, cUF = 0;
  QDateTime dhCons;
  TRetConsCad RetConsCad;  // the last reply, with one entry per registration found

 protected:
  void DefinirURL() override;
  QString NomeServico() const override { return QStringLiteral("CadConsultaCadastro2"); }
  void DefinirDadosMsg() override;
  QString MontarUFSoap() override;
  bool TratarResposta() override;
  QString TextoLog() override;
};

class TNFeEnvEvento : public TNFeWebService {
 public:
  explicit TNFeEnvEvento(TOrbeNFe& owner);
  QString ClassName() const override { return QStringLiteral("TNFeEnvEvento"); }
  int idLote = 0;
  int cStat = 0;
  QString xMotivo, verAplic;
  TdfeTipoAmbiente tpAmb = taHomologacao;
  QString CNPJ;
  TRetEventoNFe EventoRetorno;  // the last reply, its answers in the reply's order

 protected:
  void DefinirURL() override;
  QString NomeServico() const override { return QStringLiteral("RecepcaoEvento"); }
  void DefinirDadosMsg() override;
  void GravarRequisicao() override;
  void GravarResposta() override;
  bool TratarResposta() override;
  // The batch being sent names its files (the component's batch number is updated by the reply).
  QString PrefixoArquivo() override { return QString::number(idLote); }
  QString TextoLog() override;

 private:
  QString pastaEventos();
  QStringList enviados_;  // the signed evento elements, in batch order
};

class TAdministrarCSCNFCe : public TNFeWebService {
 public:
  explicit TAdministrarCSCNFCe(TOrbeNFe& owner);
  QString ClassName() const override { return QStringLiteral("TAdministrarCSCNFCe"); }
  QString RaizCNPJ;
  TdfeIndOperacao indOP = ioConsultaCSC;
  QString idCsc;
  QString codigoCsc;
  int cStat = 0;
  QString xMotivo;
  TRetAdmCSCNFCe retAdmCSCNFCe;  // the last reply; its dadosCsc hold the codes SEFAZ returned

 protected:
  QString NomeServico() const override { return QStringLiteral("CscNFCe"); }
  QString SufixoAction() const override { return QStringLiteral("/admCscNFCe"); }
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  QString TextoLog() override;
  QString TextoErro(const std::exception&) override;
  QString DadosMsgParaArquivo() const override;
  QString EnvelopeParaArquivo() const override;
};

class TDistribuicaoDFe : public TNFeWebService {
 public:
  explicit TDistribuicaoDFe(TOrbeNFe& owner);
  QString ClassName() const override { return QStringLiteral("TDistribuicaoDFe"); }
  int cUFAutor = 0;
  QString CNPJCPF, ultNSU, NSU;
  int cStat = 0;
  QString xMotivo, verAplic, ultNSURetorno, maxNSU;
  QDateTime dhResp;
  TRetDistDFeInt retDistDFeInt;  // the last reply, its documents unpacked
  QStringList Salvos;            // files written by the last call

 protected:
  void DefinirURL() override;
  QString NomeServico() const override { return QStringLiteral("NFeDistribuicaoDFe"); }
  QString SufixoAction() const override { return QStringLiteral("/nfeDistDFeInteresse"); }
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  QString TextoLog() override;
  QString TextoErro(const std::exception&) override;
};

class TNFeConsNFeDest : public TNFeWebService {
 public:
  explicit TNFeConsNFeDest(TOrbeNFe& owner);
  QString ClassName() const override { return QStringLiteral("TNFeConsNFeDest"); }
  QString CNPJ;
  TdfeIndicadorNFe indNFe = inTodas;
  TdfeIndicadorEmissor indEmi = ieTodos;
  QString ultNSU;
  int cStat = 0;
  QString xMotivo, verAplic, ultNSURetorno;
  bool indCont = false;
  QDateTime dhResp;
  TRetConsNFeDest retConsNFeDest;  // the last reply

 protected:
  void DefinirURL() override;
  QString NomeServico() const override { return QStringLiteral("NfeConsultaDest"); }
  QString SufixoAction() const override { return QStringLiteral("/nfeConsultaNFDest"); }
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  QString TextoLog() override;
  QString TextoErro(const std::exception&) override;
};

class TNFeDownloadNFe : public TNFeWebService {
 public:
  explicit TNFeDownloadNFe(TOrbeNFe& owner);
  QString ClassName() const override { return QStringLiteral("TNFeDownloadNFe"); }
  QString CNPJ;
  QStringList Chaves;  // at most 10
  int cStat = 0;
  QString xMotivo, verAplic;
  QDateTime dhResp;
  TRetDownloadNFe retDownloadNFe;  // the last reply
  QStringList Salvos;              // files written by the last call

 protected:
  void DefinirURL() override;
  QString NomeServico() const override { return QStringLiteral("NfeDownloadNF"); }
  QString SufixoAction() const override { return QStringLiteral("/nfeDownloadNF"); }
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  QString TextoLog() override;
  QString TextoErro(const std::exception&) override;
};

class TNFeEnvioWebService : public TNFeWebService {
 public:
  explicit TNFeEnvioWebService(TOrbeNFe& owner);
  QString ClassName() const override { return QStringLiteral("TNFeEnvioWebService"); }
  QString XMLEnvio;
  QString URLEnvio;
  QString SoapActionEnvio;

 protected:
  void DefinirURL() override { URL = URLEnvio; }
  void DefinirServicoEAction() override {
    Servico = SoapActionEnvio;
    SoapAction = SoapActionEnvio;
  }
  QString NomeServico() const override { return SoapActionEnvio; }
  void DefinirDadosMsg() override;
  QString GerarVersaoDadosSoap() override {
    return QStringLiteral("<versaoDados>") + versao_ + QStringLiteral("</versaoDados>");
  }
  bool TratarResposta() override;
  QString TextoErro(const std::exception&) override;

 private:
  QString versao_;
};

class TWebServices {
 public:
  explicit TWebServices(TOrbeNFe& owner);
  bool Envia(const QString& lote, bool sincrono = false);
  void Inutiliza(const QString& cnpj, const QString& justificativa, int ano, int modelo, int serie, int inicial,
                 int final);

  TNFeStatusServico StatusServico;
  TNFeRecepcao Recepcao;
  TNFeRetRecepcao RetRecepcao;
  TNFeRecibo Recibo;
  TNFeConsulta Consulta;
  TNFeInutilizacao Inutilizacao;
  TNFeConsultaCadastro ConsultaCadastro;
  TNFeEnvEvento EnvEvento;
  TNFeConsNFeDest ConsNFeDest;
  TNFeDownloadNFe DownloadNFe;
  TAdministrarCSCNFCe AdministrarCSCNFCe;
  TDistribuicaoDFe DistribuicaoDFe;
  TNFeEnvioWebService EnvioWebService;

 private:
  TOrbeNFe& owner_;
};

}  // namespace vd::nfe
