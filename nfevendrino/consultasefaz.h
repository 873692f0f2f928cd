#pragma once
// The two SEFAZ queries of the management page: the situation of the selected invoice's stored XML, which
// also puts the invoice's status letter right when SEFAZ holds it authorised while the row says transmitted,
// or cancelled while the row says authorised; and the situation of any access key, which changes nothing.
#include <QString>

#include "nfe/document/ws/orbenfe.h"
#include "nfevendrino/emissornfe.h"

namespace nfevendrino {

class ConsultaSEFAZ {
 public:
  ConsultaSEFAZ(EmissorNFe& emissor, vd::nfe::TOrbeNFe& componente);

  // "Consultar NFe" for the invoice NF_NUMERO `numero` of the program's company and type. A failure of the
  // web service or of the XML file is the component's exception, before any change of the row.
  void ConsultarNFe(const QString& numero);
  // "Consultar NFe por Chave Acesso": the selected invoice's key, or one the operator types.
  void ConsultarPorChave(const QString& numero);

  // "Consultar Carta de Correção" of a letter of the history: the situation of its invoice's key at SEFAZ told,
  // then the reply window when asked. Nothing is recorded.
  void ConsultarCarta(const QString& chave);

  // The log text of the last reply, which the reply window shows.
  QString UltimoRetorno;

 private:
  struct Nota;
  std::optional<Nota> nota(const QString& numero);
  bool preparaEPergunta();
  void consulta(const QString& chave);
  void mostraMotivo();
  void ofereceRetorno();
  void corrigeStatus(const Nota& n, const QString& status, int versao, const QString& texto);
  QString documento() const;

  EmissorNFe& e_;
  vd::nfe::TOrbeNFe& nfe_;
};

}  // namespace nfevendrino
