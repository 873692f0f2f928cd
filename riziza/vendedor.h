#pragma once
// TFVendedor: hands the point of sale to another salesperson or register between sales.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace riziza {

class TFVendaRiziza;
class TFCons_RepresentanteB;

// The mini keyboard's arrow keys move a list one entry; true when the key was one of them.
bool teclaSetaMini(const TFVendaRiziza& venda, QComboBox* lista, const QString& tecla);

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
  // Opens the salesperson lookup and takes the code of the row it was left on.
  void Cons_VendedorClick();
  void prepara();
  // How the lookup is shown: a modal run by default; tests drive the dialog instead.
  std::function<void(TFCons_RepresentanteB&)> mostraConsulta;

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
