#pragma once
// TFCons_RepresentanteB: the salesperson lookup, by name, of the salespeople still working.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <functional>

namespace riziza {

class TFVendaRiziza;

class TFCons_RepresentanteB : public QDialog {
  Q_OBJECT
 public:
  explicit TFCons_RepresentanteB(TFVendaRiziza& venda, QWidget* parent = nullptr);

  QLineEdit* nome;
  QTableWidget* DBGrid1;
  QPushButton* BitBtn1;
  QTimer* Timer1;

  // The code of the row under the cursor; empty when the filter leaves no row.
  QString codigoAtual() const;

  void FormActivate();
  void nomeChange();
  void Timer1Timer();
  // Shows the form and runs the activation, as the modal run does before waiting.
  void prepara();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // Reads the salespeople again, keeping the cursor on the same code when it is still listed.
  void carrega();
  TFVendaRiziza& venda_;
  bool mudarCampo_ = true;
};

// Shows the lookup over `dono` (through `mostra` when given, else modally) and answers the code of the
// row it was left on, also when the operator left with "&Sair"; empty when no row was listed.
QString ConsultaRepresentante(TFVendaRiziza& venda, QWidget* dono,
                              const std::function<void(TFCons_RepresentanteB&)>& mostra);

}  // namespace riziza
