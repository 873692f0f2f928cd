#pragma once
// The operator's dialogs of the card payments: the result of an undone transaction (TFRetornoTEF), the manager's
// message (TFMensagemTEF), whether the card voucher came out right (TFConfirmacaoTEF) and the card network of the
// administrative functions (TFTipoTEF).
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "platform/ui/dialogs.h"

namespace riziza {

// "[1000] VENDRINO - Retorno TEF": the message, network, NSU and amount of the transaction; an amount of "0.00" is
// not shown. On a workstation of the local engine it keeps coming to the front while another window is active.
class TFRetornoTEF : public vd::SuiteDialog {
  Q_OBJECT
 public:
  TFRetornoTEF(QWidget* dono, const QString& mensagem, const QString& rede, const QString& nsu, const QString& valor,
               bool vemParaFrente);
  QLabel *LBMensagem, *LBRede, *LBNSU, *LBValor, *Label3;
  QPushButton* BitBtn1;
  QTimer* Timer1;
};

// "[0999] VENDRINO - Mensagem TEF": the manager's message for the operator, closed with "&Ok".
class TFMensagemTEF : public vd::SuiteDialog {
  Q_OBJECT
 public:
  TFMensagemTEF(QWidget* dono, const QString& mensagem);
  QLabel* PMensagem;
  QPushButton* BTOk;

 protected:
  void showEvent(QShowEvent* e) override;
};

// "[0000] VENDRINO - Confirmação TEF": "Sim", "Não" (cancel the transaction, asked again) or "Reimprime". During an
// administrative function "Não" is not offered. With `enterMudaCampo` Enter moves to the next control.
class TFConfirmacaoTEF : public vd::SuiteDialog {
  Q_OBJECT
 public:
  TFConfirmacaoTEF(QWidget* dono, bool administrativo, bool enterMudaCampo);
  QRadioButton *rbSim, *rbNao, *rbReimprime;
  QPushButton* btnOK;
  // "S" printed right, "N" cancel the transaction (after the operator confirms it), "R" reprint, empty for none.
  QString Resposta();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  bool enterMudaCampo_;
};

// "[1001] VENDRINO - Tipo TEF": F2 the Visa / Redecard / Amex manager (0), F3 the Tecban one (1); closing without a
// choice leaves `rede` as it was.
class TFTipoTEF : public vd::SuiteDialog {
  Q_OBJECT
 public:
  TFTipoTEF(QWidget* dono, int& rede);
  QPushButton *SpeedButton1, *SpeedButton2;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void escolhe(int rede);
  int& rede_;
};

}  // namespace riziza
