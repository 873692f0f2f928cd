#pragma once
// TFEmissao: "[0976] VENDRINO - Emissão de Documentos", the papers of a closed order, each behind its own
// right: the invoice screen, the duplicate (one standard duplicate listing the instalments, or one bank
// duplicate per instalment), and the payment booklet. The papers go straight to the printer.
#include <QPushButton>

#include "platform/ui/dialogs.h"
#include "riziza/printouts/documentos.h"
#include "riziza/printouts/impressaomodelo.h"

namespace riziza {

class TFVendaRiziza;

class TFEmissao : public vd::SuiteDialog {
  Q_OBJECT
 public:
  explicit TFEmissao(TFVendaRiziza& venda);

  static QString titulo() { return QStringLiteral("[0976] VENDRINO - Emissão de Documentos"); }

  QPushButton *NotaFiscal, *Duplicata, *Carne, *Sair;

  void NotaFiscalClick();
  void DuplicataClick();
  void CarneClick();

  // Where the papers go: the workstation's default printer, no preview.
  impressao::SaidaRelatorio saida{impressao::SaidaRelatorio::Modo::Impressora, {}};

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void imprime(impressao::Documento documento);
  TFVendaRiziza& venda_;
};

// The receipt of an amount paid at the counter, two copies side by side: the date and the customer as the
// sale screen shows them. A missing template or a failed print is told; answers whether it was printed.
bool ImprimeRecibo(TFVendaRiziza& venda, double valor, const impressao::SaidaRelatorio& saida);
// After the order's instalments were generated: with the settings' receipt offer (PAR_EMITERECIBO), each
// instalment written paid on the sale date asks "Você deseja emitir recibo?" and prints its receipt on Yes.
void OfereceRecibos(TFVendaRiziza& venda, const QString& pedido, const QDate& dataVenda,
                    const impressao::SaidaRelatorio& saida);

// The complete payment booklet of the order (its open instalments, after a cover unless `capa` is false); a
// missing template or a failed print is told. Answers whether it was printed.
bool ImprimeCarneCompleto(TFVendaRiziza& venda, const QString& pedido, bool capa,
                          const impressao::SaidaRelatorio& saida);

// The folder of the database the sale works on, where the papers' logo files are looked for.
QString PastaDoBanco(const Database& db);

}  // namespace riziza
