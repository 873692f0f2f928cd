#pragma once
// The card client's two questions to the operator during a SiTef transaction: TFExibeCampos ("Parâmetros"), one
// value to type, and TFExibeMenu ("Menu de opções"), an option to choose. OK answers, Cancelar gives up and Voltar
// goes back to the client's previous menu.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>

#include "platform/ui/dialogs.h"

namespace riziza {

// While either dialog is open the operator may type and click; closed, input is held again as the card
// transaction had it (the queued input thrown away both times).
class TFExibeCampos : public vd::SuiteDialog {
  Q_OBJECT
 public:
  explicit TFExibeCampos(QWidget* dono);
  void done(int resultado) override;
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

 private:
  bool bloqueado_ = false;
};

class TFExibeMenu : public vd::SuiteDialog {
  Q_OBJECT
 public:
  explicit TFExibeMenu(QWidget* dono);
  void done(int resultado) override;
  QLabel* Panel1;
  QSplitter* Splitter1;
  QListWidget* ListBox1;
  // Text beside the options, shown (at half the dialog's width) only when it holds lines.
  QPlainTextEdit* Memo1;
  QPushButton *BitBtn1, *BitBtn2, *BitBtn3;

  // The first option selected; the text beside it shown when there is any.
  void FormShow();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  bool bloqueado_ = false;
};

// The card client's two requests as every form with a card component answers them. A field: the dialog set up from
// the request (title, lengths, kind of field and input), a supervisor code (kind 500) and any sensitive field typed
// masked, the answer taken on OK; `voltar` on Voltar. A menu: the options in their order, the chosen index on OK
// (-1 otherwise).
struct RespostaCampoTEF {
  QString resposta;
  bool digitado = false, voltar = false;
};
RespostaCampoTEF PerguntaCampoTEF(QWidget* dono, const QString& titulo, int minimo, int maximo, int tipoCampo,
                                  int operacao, const QString& atual);
struct RespostaMenuTEF {
  int item = -1;
  bool voltar = false;
};
RespostaMenuTEF PerguntaMenuTEF(QWidget* dono, const QString& titulo, const QStringList& opcoes);

}  // namespace riziza
