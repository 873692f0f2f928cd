#pragma once
// TFControleChequesB: "VENDRINO - Controle de Cheques", the screen of the store's register of cheques. The
// operator takes a control number, types or reads (CMC7) the cheque, records it, finds cheques by number,
// bank, cheque number, dates or CMC7 line, and deletes them. A cheque recorded as DEVOLVIDO becomes an open
// instalment of its customer.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <functional>
#include <optional>

#include "platform/ui/editmask.h"
#include "riziza/caixa_cheques.h"

namespace riziza {

class TFVendaRiziza;

class TFControleChequesB : public QDialog {
  Q_OBJECT
 public:
  explicit TFControleChequesB(TFVendaRiziza& venda);
  ~TFControleChequesB() override;

  static QString titulo() { return QStringLiteral("VENDRINO - Controle de Cheques"); }

  vd::MaskEdit* edtNumero;
  vd::MaskEdit *edtEntrada, *edtVencimento, *edtSaida;
  QLineEdit *edtEndossante, *edtAssinante;
  QToolButton* SpeedButton1;
  QComboBox* edtBanco;
  vd::MaskEdit* edtCheque;
  vd::NumericEdit* edtValor;
  QComboBox *edtDestino, *edtDescDestino;
  QCheckBox* CBProcessa;
  QLineEdit *edtCMC7, *edtCodBanco, *edtAgencia, *edtCompensacao, *edtContaCorrente;
  QLabel *lblCMC7, *lblCodBanco, *lblAgencia, *lblCompensacao, *lblContaCorrente;
  QTableWidget* grdCheque;
  QPushButton *gravar, *excluir, *sair;
  // Search options (" Opções de Filtro ") and their fields.
  QGroupBox* rgOpcoes;
  std::vector<QRadioButton*> opcoes;  // Número, Banco, Num. Cheque, Entrada, Saida, Vencimento, CMC7, Ver Todos
  vd::MaskEdit* edtNum;
  QComboBox* edtNomeBanco;
  vd::MaskEdit* edtNumCheque;
  vd::MaskEdit *edtDEntrada, *edtDSaida, *edtDVencimento;
  QLineEdit* edtConsCMC7;
  QPushButton* Pesquisar;

  // The customer of the endorser shown: the sale's customer, the one chosen in the lookup, the customer of
  // the cheque loaded or of an earlier cheque of the same account; written as the cheque's customer.
  QString ClienteCheque;

  void FormShow();
  void FormActivate();
  void edtNumeroEnter();  // start of a new entry
  void edtNumeroExit();
  void grdChequeDblClick();
  void edtEndossanteEnter();
  void ConsultaEndossante();  // F2 or SpeedButton1
  void edtAssinanteEnter();
  void edtChequeExit();
  void edtCMC7Change();
  void gravarClick();
  void excluirClick();
  void escolheOpcao(BuscaCheque busca);
  void PesquisarClick();
  BuscaCheque opcaoAtual() const;

  // The customer lookup for the endorser: the chosen customer's code, nothing when left without one. The
  // default opens the lookup of 4.18.277.
  std::function<std::optional<QString>()> consultaCliente;
  // The name of a bank by its three-digit code, from the bank list's database; empty when unknown.
  std::function<QString(const QString& codigo)> nomeBanco;

  RegistroCheques& registro() { return registro_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  QString numero() const;
  QDate dataCampo(vd::MaskEdit* campo) const;
  void carrega(const Cheque& c);
  void limpaEntrada();
  void atualizaGrade();
  void mostra(const std::vector<Cheque>& linhas);
  bool direito(const char* codigo) const;
  [[noreturn]] void recusa(const QString& texto, QWidget* campo);

  TFVendaRiziza& venda_;
  RegistroCheques registro_;
  BuscaCheque busca_ = BuscaCheque::Numero;
  QVariant valorBusca_;
  bool mudarCampo_ = true;
};

}  // namespace riziza
