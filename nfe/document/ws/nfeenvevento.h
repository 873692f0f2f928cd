#pragma once
// The sending of a batch of events (cancellation, correction letter, ...).
#include "nfe/document/ws/nfewebservice.h"

namespace vd::nfe {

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

}  // namespace vd::nfe
