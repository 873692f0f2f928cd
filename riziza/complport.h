#pragma once
// The Transaction Centre's complementary data, asked when the card operator wants them: up to two texts about
// the card holder ("[1022] VENDRINO - Dados Complementares") and one about the product ("[1023] VENDRINO - Dados
// Complementares Prod."). The operator's line of the Transaction Centre's operator table gives each text's
// caption and its minimum and maximum length (two digits each); a text whose caption the operator leaves blank
// is not asked. Leaving a dialog checks the lengths; a refusal keeps it open on the text concerned.
#include <QString>

#include "platform/ui/dialogs.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace riziza {

class TFVendaRiziza;

// One complementary text of an operator: its caption and its length limits as the operator line writes them.
struct ComplementoOperador {
  QString legenda;
  QString minimo, maximo;  // two digits each ("05"); a blank limit counts as 0
  // The complement at columns (1-based) of the operator line: limits at `colMinimo` and `colMinimo` + 2, the
  // caption (20 characters) right after them.
  static ComplementoOperador daLinha(const QString& linha, int colMinimo);
};

// Checks the edit's text against the limits: the notice "Dados inválidos, menor que :" / "maior que :" with the
// limit as written, the focus back on the edit, and false.
bool ConfereComplemento(QLineEdit* edit, const ComplementoOperador& c);

class TFComplPort : public vd::SuiteDialog {
  Q_OBJECT
 public:
  TFComplPort(TFVendaRiziza& venda, const QString& linhaOperador);
  TFComplPort(TFVendaRiziza& venda, const ComplementoOperador& c1, const ComplementoOperador& c2);

  QLabel *LblComp1, *LblComp2;
  QLineEdit *Edt_Compl1, *Edt_Compl2;
  QPushButton* BtnSair;
  // The card holder's complement handed to the Transaction Centre: both texts one after the other.
  QString Complemento;

  void done(int r) override;

 private:
  ComplementoOperador c1_, c2_;
};

}  // namespace riziza
