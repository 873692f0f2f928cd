#pragma once
// Cancellation of an authorised NF-e or NFC-e: the cancellation event sent to SEFAZ for the stored document,
// the invoice recorded as cancelled only when SEFAZ registered the event, and the reversal of what the invoice
// set off in the back-office tables (orders, items and instalments, duplicates, receivables, service calls,
// the ICMS-ST payable) as the operator chose. The cancellation dialog drives it.
#include <QString>

#include "nfe/document/ws/orbenfe.h"
#include "nfevendrino/emissornfe.h"

namespace nfevendrino {

// The seven choices of the options dialog, in its order from top to bottom.
struct OpcoesCancelamento {
  bool CancelarNFe = true;
  bool ExcluirINFNFe = false;
  bool EstornarDuplicatas = false;
  bool EstornarPedidos = false;
  bool ExcluirCR = false;
  bool ExcluirAtendim = false;
  bool EstornarPagarNFe = false;
  bool alguma() const { return CancelarNFe || algumaReversao(); }
  bool algumaReversao() const {
    return ExcluirINFNFe || EstornarDuplicatas || EstornarPedidos || ExcluirCR || ExcluirAtendim || EstornarPagarNFe;
  }
};

class CancelamentoNFe {
 public:
  CancelamentoNFe(EmissorNFe& emissor, vd::nfe::TOrbeNFe& componente);

  // Whether an event answer means that SEFAZ registered the cancellation.
  static bool CancelamentoRegistrado(int cStat) { return cStat == 135 || cStat == 136 || cStat == 155; }

  enum class Resultado { NadaFeito, Recusado, Cancelada };
  // "Cancelar NFe Selecionada" for the invoice (the program's company and type, NF_NUMERO `numero`) with the
  // options already chosen: the right, the question, the justification, the situation query, the event, the
  // invoice recorded, then the reversals.
  Resultado Cancelar(const QString& numero, const OpcoesCancelamento& opcoes);

  // The reversal sequence, all of it in one transaction: a refusal of one routine shows its notice and undoes
  // the whole sequence. True when at least one chosen routine ran and nothing was refused.
  bool ExecutarOpcoesCancelamento(const QString& numero, const QString& tipo, const QString& cliente,
                                  const OpcoesCancelamento& opcoes);

  // "Cancelar NFe não Cadastrada": the cancellation event for a document this database does not hold, by its
  // access key and authorisation protocol. True when SEFAZ registered it (messages and audit row); no table
  // changes either way.
  bool CancelarPorChave(const QString& chave, const QString& protocoloAutorizacao, const QString& justificativa);
  // Whether an invoice of the company carries that access key.
  bool ChaveCadastrada(const QString& chave);

  QString protocolo;  // of the last cancellation recorded

 private:
  struct Nota;
  void gravaCancelamento(const Nota& n, const QString& texto, const QString& justificativa);
  void carregaDocumento(const Nota& n);
  void auditoria(const QString& pedido, const QString& cliente, const QString& texto);
  QString param(const QString& codigo);
  QString doc() const;

  void CancelaPedidosRelacionadosNFE(const QString& numero, const QString& tipo, const QString& cliente);
  void ExcluirINFNFe(const QString& numero, const QString& tipo, const QString& cliente);
  void EstornarDuplicatasNFe(const QString& numero, const QString& tipo, const QString& cliente);
  void EstornoPedidosNFe(const QString& numero, const QString& tipo, const QString& cliente);
  void ExcluirLanctosCR(const QString& numero, const QString& tipo, const QString& cliente);
  void ExcluirAtendim(const QString& numero, const QString& tipo, const QString& cliente);
  void EstornarPagarNFe(const QString& numero, const QString& tipo, const QString& cliente);
  void reabreParcela(const QVariantList& chave);

  EmissorNFe& e_;
  vd::nfe::TOrbeNFe& nfe_;
};

}  // namespace nfevendrino
