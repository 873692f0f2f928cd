/*
 * Clients are public members, so a caller fills a client's request fields, runs its Processar and
 * reads the outcome from the same object. They live as long as this object and keep their fields
 * between calls, so a field not set again still holds the value of the previous request.
 */
#pragma once
// The SEFAZ clients of the NF-e layer together, and the two combined operations of the application.
#include "nfe/document/ws/administrarcscnfce.h"
#include "nfe/document/ws/distribuicaodfe.h"
#include "nfe/document/ws/nfeconsnfedest.h"
#include "nfe/document/ws/nfeconsulta.h"
#include "nfe/document/ws/nfeconsultacadastro.h"
#include "nfe/document/ws/nfeenvevento.h"
#include "nfe/document/ws/nfeenviowebservice.h"
#include "nfe/document/ws/nfeinutilizacao.h"
#include "nfe/document/ws/nferecepcao.h"
#include "nfe/document/ws/nfestatusservico.h"

namespace vd::nfe {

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
  // Not owned: the TOrbeNFe must outlive this object, and its destructor releases the clients
  // before its own members go.
  TOrbeNFe& owner_;
};

}  // namespace vd::nfe
