#pragma once
// TFMovimentoCaixaRiziza: the cash register screen "[0997] VENDRINO - Movimento de Caixa". The operator
// opens and reopens the register of the day, takes money out (bleed) and puts it in (reinforcement),
// records receipts and phone top-ups and closes the day on the second tab, which computes the balance and
// the divergence of the count. Everything it knows of the current work comes from the sale form: company,
// register code (status panel 1), operator (panels 3 and 4), working date (panel 6) and printer settings.
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/ui/editmask.h"
#include "riziza/caixa_fechamento.h"
#include "riziza/caixa_livro.h"

namespace riziza {

class TFVendaRiziza;
class CartaoCaixa;

// What a cash printout is given: the operation ("ABERTURA", "SANGRIA", "REFORÇO", "RECEBIMENTO",
// "FECHAMENTO"), the register and operator, the amount and payment form, and for the closing its lines.
struct ImpressaoCaixa {
  QString operacao;
  QString empresa, caixa, funcionario, nomeFuncionario, modelo;
  QDate data;
  vd::Currency valor;
  QString cobranca;
  QString nota;           // bleed and reinforcement
  QString valorOperacao;  // the closing's counted amount as the screen shows it
  const CalculoFechamento* fechamento = nullptr;
};

class TFMovimentoCaixaRiziza : public QDialog {
  Q_OBJECT
 public:
  explicit TFMovimentoCaixaRiziza(TFVendaRiziza& venda);
  ~TFMovimentoCaixaRiziza() override;

  static QString titulo() { return QStringLiteral("[0997] VENDRINO - Movimento de Caixa"); }

  QTabWidget* PageControl1;
  QWidget* Operacoes;
  QWidget* FechaCaixa;
  QComboBox* cmbOperacoes;
  QLabel* Label5;  // register number
  QLabel* Label6;  // working date
  QLabel* Label7;  // next order
  vd::NumericEdit* edtValor;
  QLineEdit* edtDescricao;
  QComboBox* cmbCobranca;
  QTableWidget* DBGrid1;
  QPushButton* Gravar;
  QPushButton* Sair;
  QTimer* Timer1;
  // Closing tab.
  vd::MaskEdit* edtDataLancto;
  QPushButton* btnCalcula;
  QTableWidget* DBGrid7;
  vd::NumericEdit* edtContagem;
  QLabel *pnlCreditos, *pnlDebitos, *pnlSaldoInicial, *pnlSaldo, *pnlContagem, *pnlDivergencia, *pnlvendabruta;

  // Screen state.
  QString CaixaAnterior;
  bool MostraQtdePedidos = true;
  bool FocarContagem = true;
  QString ModeloImpressoraSalvo;
  CalculoFechamento Calculo;  // the last closing calculation

  void FormActivate();
  void OperacoesShow();
  void cmbOperacoesEnter();
  void cmbOperacoesChange();
  void cmbOperacoesExit();  // leaving the operation lets it be recorded
  void edtValorEnter();
  void GravarClick();
  void SairClick();
  void FechaCaixaShow();
  // The closing calculation of the date on the closing tab (the working date for the automatic closing).
  void btnCalculaClick();
  void edtContagemExit();
  // The register's carried balance.
  vd::Currency CalculaSaldoAnterior() const;
  // Puts the grid on the register day and the next order in Label7.
  void AtualizaGrade();

  // The screen's own card component, on a SiTef workstation printing through "ORBE" or "SAT" (null elsewhere):
  // receipts paid by card and phone top-ups.
  CartaoCaixa* OrbeTEFDNF = nullptr;
  // The card client's messages to the operator and to the customer, large and centred; a click on either
  // hides them.
  QFrame* PAuxMensagemTEF_NF;
  QFrame* pMensagemTEF;
  QLabel* lMensagemOperador;
  QLabel* lMensagemCliente;

  // Where the cash printouts go: the workstation's printer by default.
  std::function<void(const ImpressaoCaixa&)> imprime;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QString empresa() const;
  QString caixa() const;  // status panel 1
  QString pdv() const { return caixa().left(1); }
  QString funcionario() const;  // panel 3
  QString nomeFuncionario() const;
  QDate dataTrabalho() const;  // panel 6
  bool variosCaixas() const;   // 4.18.060
  bool operacaoE(const char* nome) const;
  void direito(const QString& codigo, const QString& recusa, const std::function<void()>& aoRecusar = {});
  void auditoria(const QString& texto);
  void limpaCampos();
  void imprimeOperacao(const QString& operacao, vd::Currency valor, const QString& cobranca);
  void escolheModelo();
  void restauraModelo();
  bool confereOperador();
  void confereHoje(const QString& mensagem, const QString& mensagemGradeVazia, bool voltaPrimeira);
  void confereNFCeEmDigitacao(const QString& operacao, const QString& codigo, const QString& recusa);
  void gravaAbertura();
  void gravaReabertura();
  void gravaSangriaReforco(bool sangria);
  void gravaRecebimento();
  void gravaRecarga();
  bool cartaoSiTef() const;  // the workstation takes cards through SiTef
  // A receipt through the card component's non-fiscal receipt; false when nothing is to be recorded.
  bool recebimentoCartao(vd::Currency valor, const QString& cobranca);
  // The card client's top-up; its amount, zero when none was confirmed.
  double executaRecarga(const QString& cobrancaRecarga);
  // The part of the operation that stopped: amount and payment form cleared, the operation focused.
  void desisteOperacao();
  void lancaOperacao(const QString& descricao, const QString& lacto, vd::Currency valor, const QString& cobranca);
  void gravaFechamento(bool automatico);
  void perguntaFechamento(const AberturaCaixa& aberta, const QString& operacao, bool reabertura);
  void mostraCalculo();
  bool confereCobranca();

  TFVendaRiziza& venda_;
  LivroCaixa livro_;
  bool mudarCampo_ = true;
};

}  // namespace riziza
