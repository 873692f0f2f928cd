#pragma once
// The sales-order list of the counter (F5, "Abre Venda"): the fiscal orders of this register on the sale date
// and the day before, their items, and the operations on the current order: status changes, cancellation with
// everything hanging on it, and its fiscal document.
#include <QList>
#include <QString>

#include "platform/ui/dialogs.h"
#include "riziza/db.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

namespace riziza {

class TFVendaRiziza;

class TFCons_PedidoB : public vd::SuiteDialog {
  Q_OBJECT
 public:
  explicit TFCons_PedidoB(TFVendaRiziza& venda, QWidget* parent = nullptr);

  QLineEdit* Cod_Cliente;
  QLabel* PNome;
  QTableWidget* DBGrid1;
  QTableWidget* DBGrid2;
  QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn5, *BitBtn6, *BCancelar, *Sair;
  // The order grid's pop-up menu (fiscal-printer mode only): the four status changes and "Emitir Nota Fiscal".
  QMenu* PopupMenu1;

  // "NFC-e", "SAT" or empty (the fiscal printer).
  QString modoFiscal() const;
  // Opened by the cash closing: the company's NFC-e still in typing of the sale date and the day before, of
  // every register, in place of this register's orders.
  bool pelaCaixa() const;
  // Loads the list (the sale date and the day before, this register, fiscal orders).
  void Cod_ClienteExit();
  const QList<Row>& pedidos() const { return pedidos_; }
  int linhaAtual() const;
  void defineLinhaAtual(int linha);

  void EmVenda1Click();
  void EmFinalizao1Click();  // the cancellation
  void SemImpresso1Click();
  void FinalizadoOK1Click();
  void BitBtn5Click();  // Gerar NFC-e
  void BitBtn6Click();  // Finalizar / Reimprimir CF-e
  void EmitirNotaFiscal1Click();
  // Hand the current order back to the sale screen and close the list.
  void DBGrid1DblClick();
  void SairClick();  // "&Sair"

 protected:
  bool eventFilter(QObject* alvo, QEvent* evento) override;

 private:
  const Row* pedido() const;
  void linhaMudou();
  void estadoBotoes();
  QString textoCupom(const Row& p) const;
  void gravaStatus(const QString& letra, const QString& auditoria);
  bool cancelamentoPermitido(const Row& p);
  bool modoOrcamento() const;
  void reabre(const Row& p);
  void escolheOrcamento(const Row& p);
  void recarrega();
  void ligaTeclas();
  QPushButton* vizinho(QPushButton* botao, bool direita) const;
  bool cancelaDocumentoFiscal(const Row& p);
  void descargaOnline(const QString& numero);

  TFVendaRiziza& venda_;
  QList<Row> pedidos_;
};

// The sale screen's "Abre Venda" opens the list.
void RegistraConsultaPedido(TFVendaRiziza& venda);

}  // namespace riziza
