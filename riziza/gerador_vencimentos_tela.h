#pragma once
// TFGeradorB: "[0980] VENDRINO - Gerador de Vencimentos", the dialog that replaces the instalments of the
// order being recorded on the sale form by a new series: the schedule (a price type's days, or its name),
// the first date, an optional down payment with its own payment form, the payment form, bearer and
// document of the instalments. The generation itself is gerador_vencimentos' (checked whole before anything
// old is deleted, one transaction with its audit rows).
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/dialogs.h"
#include "platform/ui/editmask.h"
#include "riziza/printouts/impressaomodelo.h"

namespace riziza {

class TFVendaRiziza;

class TFGeradorB : public vd::SuiteDialog {
  Q_OBJECT
 public:
  explicit TFGeradorB(TFVendaRiziza& venda);
  static QString titulo() { return QStringLiteral("[0980] VENDRINO - Gerador de Vencimentos"); }

  QComboBox* VPedv_Vencimentos;
  QLineEdit* VPedvv_Docto;
  QCheckBox* GeraDocto;
  QComboBox* VCobranca;
  vd::MaskEdit* VDataGeracao;
  vd::NumericEdit* VEntrada;
  QComboBox* VCobrancaEntrada;
  QComboBox* VPortador;
  QPushButton *Gerar, *sair, *ajuda;

  // Where the receipts of instalments paid at once go: the workstation's default printer.
  impressao::SaidaRelatorio saidaRecibo{impressao::SaidaRelatorio::Modo::Impressora, {}};

  // The order's price type as the schedule chosen names it (set when the schedule is left).
  QString TipoPrecoPedido;

  void FormShow();
  void VPedv_VencimentosEnter();
  void VPedv_VencimentosChange();
  void VPedv_VencimentosExit();
  void VPedvv_DoctoEnter();
  void VDataGeracaoEnter();
  void VEntradaEnter();
  void GerarClick();
  void PegaTipoPReco();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  QString pedido() const;
  QDate dataVenda() const;
  void preencheCobrancas(QComboBox* combo);
  void preenchePortadores();
  // The schedule a text stands for: a price type's when names stand for schedules.
  QString cronograma(const QString& texto) const;

  TFVendaRiziza& venda_;
  bool mudarCampo_ = true;
};

// Opens the dialog over the sale form's current order.
void GeraVencimentosPedido(TFVendaRiziza& venda);

}  // namespace riziza
