#pragma once
// TFTrnCentre: "[1021] VENDRINO - Operação com o TrnCentre", the pharmacy-benefit authoriser's screen. A wizard:
// the card operator, the card, then by how it was opened the cardholder's eligibility and the pre-authorisation
// of a list of products, the retrieval of a stored pre-authorisation for the sale being made, or the card
// payment of the sale; a fifth page lists a day's products by their transaction's state and confirms or annuls
// the transaction of a line. Replies are looked for on the screen's timers, one tick a second.
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <functional>

#include "platform/devices/tcentre.h"
#include "platform/ui/dialogs.h"
#include "riziza/db.h"
#include "riziza/tcentre_operacoes.h"

namespace riziza {

class TFVendaRiziza;

class TFTrnCentre : public vd::SuiteDialog, public TelaTrnCentre {
  Q_OBJECT
 public:
  enum class Modo {
    PreAutorizacao,  // from the covenant dialog: eligibility and pre-authorisation, maintenance offered
    Recuperacao,     // from the first product of a benefit sale: a stored pre-authorisation
    Pagamento        // from the payment of a Transaction Centre form: the card payment of `valor`
  };
  TFTrnCentre(TFVendaRiziza& venda, Modo modo, bool manutencao, const QString& documento = {}, vd::Currency valor = {});
  static QString titulo() { return QStringLiteral("[1021] VENDRINO - Operação com o TrnCentre"); }

  QTabWidget* PageControl1;
  QWidget *TabPortador, *TabCartao, *TabProdutos, *TabRepProdutos, *TabManutencao;
  QComboBox* CmbOperador;
  QPushButton *Btn_Ok, *BtnManutencao, *Btn_OK2, *Btn_EnvPreAut, *BtnConsProduto;
  QLineEdit *Edt_NCartao, *Edt_CodBarra, *Edt_PrecoB, *Edt_PrecoL, *Edt_Qtde, *Edt_PedData;
  QGroupBox* GroupBox7;
  QLabel *PVlrPagamento, *PDescProd, *PTotal, *PTotalRecup, *PMensagem, *PAguarde;
  QTableWidget *DBGrid1, *DBGrid2, *DBGrid3;
  QRadioButton *RbPendente, *RbConfirmado, *RbCancelado;
  QPushButton *BtnPesquisar, *BtnConfirm, *BtnCancel;
  QPushButton *Btn_Voltar, *Btn_Avancar, *Sair, *BtnSalvar, *BtnExcluir;
  QTimer *Timer1, *Timer2, *Timer3;

  QString DadosPortador, Terminal;
  int esperaMs = 0;  // time spent waiting for the current reply, shared by the three timers

  // What the card payment ended with (payment mode).
  trncentre::Pagamento pagamento;

  void CmbOperadorChange();
  void CmbOperadorExit();
  void Btn_OkClick();
  void Edt_NCartaoExit();
  void Btn_OK2Click();
  void Btn_AvancarClick();
  void Btn_VoltarClick();
  void BtnManutencaoClick();
  void Edt_CodBarraExit();
  // The product lookup (F2 in the bar-code field): the chosen product's bar code in the field, which takes the focus.
  void BtnConsProdutoClick();
  void BtnSalvarClick();
  void BtnExcluirClick();
  void DBGrid1DblClick();
  void Btn_EnvPreAutClick();
  void BtnPesquisarClick();
  void BtnConfirmClick();
  void BtnCancelClick();
  void SairClick();
  // One tick of a reply timer (Timer1 eligibility, Timer2 pre-authorisation, Timer3 retrieval).
  void TimerTick(QTimer* timer);

  // TelaTrnCentre
  void mensagem(const QString& texto) override;
  void total(const QString& texto, bool recuperados) override;
  void atualizaProdutos() override;
  void pedeCartao() override;
  void pedeDadosPortador() override;
  void pedeComplementoProduto() override;
  void escondeAguarde() override;
  void fecha() override;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void montaTela();
  void mostraSo(QWidget* pagina);
  void TabCartaoShow();
  void TabProdutosShow();
  void carregaOperadoras();
  void enviaElegibilidade();
  void enviaRecuperacao();
  void enviaPagamento();
  // The grid's rows from a query: each value formatted as the grid shows it.
  void preenche(QTableWidget* grade, const std::vector<Row>& linhas, const QStringList& colunas);
  void confirmaOuAnula(bool confirma);
  QDate dataVenda() const;
  // The row of the product typed (bar-code field or grid), found when the field was left.
  std::optional<Row> produto_;
  std::vector<vd::devices::OperadoraTrnCentre> operadoras_;
  vd::devices::TrnCentre canal_;
  TFVendaRiziza& venda_;
  Modo modo_;
  bool manutencao_;
  QString documento_;
  vd::Currency valor_;
  bool perguntando_ = false;
};

// Registers the screen's three openings with the sale screen: "TFTrnCentre" (eligibility and
// pre-authorisation, with maintenance), "TrnCentreRecuperacao" and, for the payment step, OpenPagamento.
void RegistraTrnCentre(TFVendaRiziza& venda);
// The card payment of a sale through the screen: the payment's outcome with its voucher lines; the transaction's
// NSU in NsuTrnCentre.
trncentre::Pagamento PagamentoTrnCentre(TFVendaRiziza& venda, const QString& documento, vd::Currency valor);

}  // namespace riziza
