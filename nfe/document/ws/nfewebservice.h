#pragma once
// The frame of the NF-e layer's SEFAZ clients: service names, versions and addresses from the
// layouts, the reading of replies and the writing of protocols into the documents.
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

template <class R>
void TNFeWebService::LerResposta(R& resposta, const char* raiz) {
  R lida;
  if constexpr (requires { lida.LimiteDescompactado; }) lida.LimiteDescompactado = resposta.LimiteDescompactado;
  lida.Leitor.setArquivo(RetornoDados);
  bool ok = false;
  QString detalhe;
  try {
    ok = lida.LerXML();
  } catch (const std::exception& e) {
    detalhe = QString::fromUtf8(e.what());
  }
  if (!ok)
    throw EOrbeNFeException(QStringLiteral("Resposta do WebService inválida: não foi possível ler ") +
                            QLatin1String(raiz) +
                            (detalhe.isEmpty() ? QString() : QStringLiteral(" (") + detalhe + u')'));
  resposta = lida;
}

}  // namespace vd::nfe
