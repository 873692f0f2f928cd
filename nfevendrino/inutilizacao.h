#pragma once
// Number voiding: a range of the NF-e or NFC-e series voided at SEFAZ with a justification, each voided number
// recorded in NFISCAL with status "Z", the proof kept in a text file and an audit row written. The voiding
// dialog and the automatic run of the command line drive it.
#include <QString>
#include <functional>

#include "nfe/document/ws/orbenfe.h"
#include "nfevendrino/emissornfe.h"

namespace nfevendrino {

struct PedidoInutilizacao {
  int ano = 0;  // four digits; SEFAZ gets its last two
  int modelo = 55;
  int serie = 1;
  QString numeroInicial, numeroFinal;  // as typed
  QString justificativa;
};

class Inutilizacao {
 public:
  Inutilizacao(EmissorNFe& emissor, vd::nfe::TOrbeNFe& componente);

  // "Inutilização de Faixas": the right, the component prepared and the service status queried; false
  // (after the notice) when the dialog must not open.
  bool PodeAbrir();

  // The automatic run's request: this year, model 65, the company's NFC-e series, the number of the command
  // line both first and last.
  PedidoInutilizacao PedidoAutomatico() const;

  // "Inutilizar Faixa de Numeração": range checks, the request, the proof file and the rows (all numbers in
  // one transaction). True when SEFAZ voided the range and the rows were recorded. Outside the automatic run
  // the success messages are shown.
  // SEFAZ answering without a protocol is told with its reply, and the proof and the rows are still written.
  bool Inutilizar(const PedidoInutilizacao& pedido);

  bool automatico = false;
  // The progress line of the dialog: what the voiding is doing now.
  std::function<void(const QString&)> progresso;
  QString protocolo;     // of the last voiding
  QString arquivoProva;  // the proof file of the last voiding

 private:
  bool faixaLivre(int inicial, int final);
  void gravaProva(const QString& inicial, const QString& final, const QString& xml);
  void gravaLinhas(int inicial, int final, const QString& justificativa);
  void informa(const QString& texto) const;
  EmissorNFe& e_;
  vd::nfe::TOrbeNFe& nfe_;
};

}  // namespace nfevendrino
