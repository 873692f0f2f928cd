#pragma once
// TFIF: "[0967] VENDRINO - Operações IF", the register's work outside a sale: the fiscal printer's day reports,
// clock and last-coupon cancellation, the device configuration, the cash register, the day export of an
// off-line point of sale, quick registrations, the sales summary, card, NFC-e/SAT and pharmacy management, and
// restart or shutdown of the computer. Each operation has a flat button for the mouse and a push button for the
// mini-keyboard at the same place; both run the same handler, which checks the operation's right first.
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <functional>

#include "platform/ui/dialogs.h"

namespace riziza {

class TFVendaRiziza;

class TFIF : public vd::SuiteDialog {
  Q_OBJECT
 public:
  explicit TFIF(TFVendaRiziza& venda);
  static QString titulo() { return QStringLiteral("[0967] VENDRINO - Operações IF"); }

  // The mouse row and the mini-keyboard row, in the screen's cells (row by row, three columns).
  QToolButton *LeituraX, *LeituraZ, *Verao, *Normal, *Cancela, *Config, *Descarga, *Caixa, *Reinicia, *Desliga,
      *BProduto2, *BCliente2, *TEF, *btResumoVendas, *BNFCe, *btnFuncional1, *btnFarmPopular, *Sair;
  QPushButton *LeituraX2, *LeituraZ2, *Verao2, *Normal2, *Cancela2, *Config2, *Descarga2, *Caixa2, *Reinicia2,
      *Desliga2, *BProduto, *BCliente, *TEF2, *btResumoVendas2, *BGerenciarNFCeSAT, *btnFuncional2, *btnFarmPopular2,
      *BSair2;
  QLabel* PMensagem;
  // The database reports the user may run, under "Relatórios Fast" and "Gráficos" (built on Firebird only).
  QMenuBar* MenuRelFast;
  QMenu *RelatriosFAST1, *Grficos1;
  QString TipoMenu, CaminhoRelatorio;

  // Set by the sale screen on an instance it does not show, before it clicks Cancela2: the cancellation of a
  // coupon left open runs without right or question.
  bool CancelaAutomatico = false;
  // The card network of the administrative functions: 0 Visa / Redecard / Amex, 1 Tecban (TFTipoTEF).
  int RedeTEF = 0;

  void FormShow();
  void FormActivate();

  void LeituraXClick();
  void LeituraZClick();
  void VeraoClick();
  void NormalClick();
  void CancelaClick();
  void ConfigClick();
  void DescargaClick();
  void CaixaClick();
  void Caixa2Click();
  void ReiniciaClick();
  void DesligaClick();
  void BProdutoClick();
  void BClienteClick();
  void TEFClick();
  void btResumoVendasClick();
  void BGerenciarNFCeSATClick();
  void btnFuncional1Click();
  void btnFarmPopularClick();

  // The report tree of each kind from the report catalogue, three levels deep, with the entries the logged-in
  // user may run (a group when any report under it is allowed).
  void MontaMenuRelatorios();
  bool UsuarioAcessaRelatorio(int id, const QString& nivel);
  // An entry chosen: its template previewed, or the SQL report program started for a report with parameters.
  void ExecutaRelatorioMenu(int id);
  // How the SQL report program is started (program, arguments); tests put their own in place.
  static void DefineProgramaConsultas(std::function<bool(const QString&, const QStringList&)> inicia);

  // The fiscal-printer buttons on (`habilita`) and NFC-e management off, or the reverse.
  void DesabilitaBtnNFCe(bool habilita);
  // On a SAT workstation (`sat`): the readings and clock off, cancellation and CF-e SAT management on.
  void DesabilitaBtnSAT(bool sat);

  // What restart and shutdown ask of the system (`reinicia` false: shut down). Tests put their own in place.
  static void DefineDesligamento(std::function<void(bool reinicia)> desligamento);

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void montaTela();
  void criaMenuRelatorios();
  void liga();
  void desligaComputador(bool reinicia);
  // The mini-keyboard's arrows on a push button: true when the key moved the focus.
  bool navega(QPushButton* botao, int key);
  // A column of the installation's settings row, read afresh.
  QString infCliente(const char* coluna) const;
  bool farmacia() const;
  TFVendaRiziza& venda_;
};

// Registers the screen and the mini-keyboard's X-reading key with the sale screen.
void RegistraOperacoesIF(TFVendaRiziza& venda);

}  // namespace riziza
