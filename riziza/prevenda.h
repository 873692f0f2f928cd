#pragma once
// "[1029] VENDRINO - Pré-Venda": the customer's items collected on a pre-sale tab (an order tab of type
// "99"), each with a cash and an instalment unit price, finalised at one of them and handed to the sale
// screen, which sells the tab. The pre-sale's number is reserved by writing its tab row, so two
// registers never share one.
#include <QString>

#include "platform/ui/dialogs.h"
#include "riziza/db.h"

class QLabel;
class QLineEdit;
class QTableWidget;
class QPushButton;

namespace riziza {

class TFVendaRiziza;

class TFPreVenda : public vd::SuiteDialog {
  Q_OBJECT
 public:
  explicit TFPreVenda(TFVendaRiziza& venda);
  ~TFPreVenda() override;

  QLineEdit* Edt_Comanda;
  QLineEdit* Edt_produto;
  QLineEdit* Edt_Quantidade;
  QLineEdit* edt_valorvista;
  QLineEdit* edt_valorprazo;
  QLabel* PDescricao;
  QLabel* PCodCliente;
  QLabel* PNomeCliente;
  QLabel* PValorVista;
  QLabel* PValorPrazo;
  QLabel* PCancelaItem;  // "F7 - Exclui Item": green, or red while items are being removed
  QTableWidget* DBGrid1;

  QString Numero;                 // the dialog's own pre-sale number
  QString Negociacao, TipoPreco;  // chosen at finalisation, for the sale screen
  bool removendo() const { return removendo_; }

  // The steps of the screen, as its fields and commands run them.
  void FormShow();
  void Edt_ComandaExit();
  void Edt_produtoEnter();
  void Edt_produtoExit();
  // Leaving the quantity gives it the sign of the mode: negative while items are being removed.
  void Edt_QuantidadeExit();
  // Leaving a price field checks it against the discount margin; leaving the instalment price records the
  // item.
  void edt_valorvistaExit();
  void edt_valorprazoExit();
  void PCancelaItemClick();    // F7
  void PNovoClick();           // F8
  void PCancelarClick();       // F9
  void PFinalizaVistaClick();  // F10
  void PFinalizaPrazoClick();  // F11
  void PSairClick();           // F12
  void ExcluirItem1Click();    // the grid's "&Excluir Produto"
  void PPesquisarClick();      // the tab lookup

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  bool permite(const char* codigo, const QString& recusa);
  void descartaSemCliente(const QString& numero);
  QString reservaNumero(const QString& representante, const QString& textoAuditoria);
  void mostraItens();
  void limpaEntrada();
  void atualizaTotais();
  void finaliza(bool vista);
  bool confereMargem(bool vista);
  void gravaItem();
  void log(const QString& texto, const QString& cliente);
  QString clienteDaComanda(const QString& numero);
  std::optional<Row> comanda(const QString& numero);
  std::optional<Row> produtoPorBarra(const QString& barra);
  std::optional<Row> gradePorBarra(const QString& barra);
  QString vendedorEscolhido();
  TFVendaRiziza& venda_;
  Database& db_;
  QString empresa_;
  bool promocao_ = false;
  bool removendo_ = false;
  bool fechado_ = false;
  double precoCadastro_ = 0, percentualDesconto_ = 0;
};

// The sale screen's pre-sale (4.18.313): shown while the sale has no item; a finalised pre-sale leaves its
// number in the product field under the tab caption, and the sale takes the tab over.
void AbrePreVenda(TFVendaRiziza& venda);

}  // namespace riziza
