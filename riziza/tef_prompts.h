#pragma once
// The card client's two questions to the operator during a SiTef transaction: TFExibeCampos ("Parâmetros"), one
// value to type, and TFExibeMenu ("Menu de opções"), an option to choose. OK answers, Cancelar gives up and Voltar
// goes back to the client's previous menu.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/ui/dialogs.h"

namespace riziza {

class TFExibeCampos : public vd::SuiteDialog {
  Q_OBJECT
 public:
  explicit TFExibeCampos(QWidget* dono);
  QLabel* Panel1;
  QLineEdit* Edit1;
  QPushButton *BitBtn1, *BitBtn2, *BitBtn3;
  int TipoCampo = 0, Operacao = 0, TamanhoMinimo = 0, TamanhoMaximo = 0;

  // An amount starts at "0,00"; the focus goes to the answer.
  void FormShow();
  // Whether the key typed may go into the answer: amounts and CMC7 lines take digits and the decimal comma,
  // every field at most its maximum length.
  bool aceitaTecla(QChar c) const;
  // Whether OK may close: a field with a minimum length refuses a shorter answer (its kind 513 silently).
  bool podeFechar();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void showEvent(QShowEvent* e) override;
};

class TFExibeMenu : public vd::SuiteDialog {
  Q_OBJECT
 public:
  explicit TFExibeMenu(QWidget* dono);
  QLabel* Panel1;
  QListWidget* ListBox1;
  QPushButton *BitBtn1, *BitBtn2, *BitBtn3;

 protected:
  void showEvent(QShowEvent* e) override;
};

}  // namespace riziza
