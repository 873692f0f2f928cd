#pragma once
// TFVendedor: hands the point of sale to another salesperson or register between sales.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace riziza {

class TFVendaRiziza;

class TFVendedor : public QDialog {
  Q_OBJECT
 public:
  explicit TFVendedor(TFVendaRiziza& venda);
  QLineEdit* VVendedor;
  QPushButton* Cons_Vendedor;
  QLabel* PNome;
  QLabel* Label5;
  QComboBox* edtcaixa;
  QPushButton* Sair;
  int RetornoOperador = 0;

  void FormActivate();
  void VVendedorEnter();
  void VVendedorExit();
  void SairClick();
  void prepara();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void confirma();
  void selecionaCaixaEmUso();
  TFVendaRiziza& venda_;
  bool mudarCampo_ = true;
};

}  // namespace riziza
