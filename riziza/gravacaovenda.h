#pragma once
// What the item entry hands to the sale's recording: the order header at the first item, each item as
// the entry left it, and the audit rows of supervisor releases. The recording answers with the item row
// it posted, which the sale list shows.
#include <QString>
#include <QVariantMap>

namespace riziza {

class TFVendaRiziza;

// The item as the entry fields and the price rules left it.
struct ItemEntregue {
  QString Produto;           // the text of the product field
  QString CodigoBusca;       // the key the product was found under
  QVariantMap ProdutoLinha;  // the product row the resolution read
  QString Descricao;         // the name shown in the product panel
  double Qtde = 0, ValorUnit = 0, ValorTotal = 0;
  bool PrecoPromocional = false;
  double ValorPromocao = 0, DescontoConvenio = 0, DescontoAniversario = 0, DescontoItem = 0;
  QString TabelaServico, DescricaoServico;
  double ValorServico = 0;
  QString FaseEntrada;
  bool ImportandoComanda = false;
  // The tab item (its COMANDAI row) this item sells, when a tab is brought into the sale: its raw materials are
  // the recipe's ingredients that the tab kept in it.
  QVariantMap ItemComanda;
};

// The item row as posted: what the item line of the sale list is built from.
struct ItemGravado {
  int Sequencia = 0;
  QString CodigoBarra;
  QString Descricao;  // the product's reduced name
  double Qtde = 0, ValorUnit = 0, ValorTotal = 0;
};

class GravacaoVenda {
 public:
  virtual ~GravacaoVenda() = default;
  // Saves the order header of the sale (the first item); sets the sale's order number.
  virtual void GravarPedido(TFVendaRiziza& venda) = 0;
  // Records one item (the enter event of the hidden field Edit1). Throws on failure: nothing is shown.
  virtual ItemGravado Edit1Enter(TFVendaRiziza& venda, const ItemEntregue& item) = 0;
  // Records the payment of the payment fields and, with nothing left to pay, closes the order. A
  // recording that keeps no payments does nothing.
  virtual void GravaPagamento(TFVendaRiziza& venda) { (void)venda; }
  // Closes the paid order.
  virtual void FechaPedido(TFVendaRiziza& venda) { (void)venda; }
  // At the start: records what an interrupted run left between the coupon's close and the order's close.
  virtual void RetomaVendaInterrompida(TFVendaRiziza& venda) { (void)venda; }
  // One audit row of the sale (module "Venda Balcão ").
  virtual void LogOperacao(TFVendaRiziza& venda, const QString& pedido, const QString& cliente, const QString& texto,
                           const QString& modulo) = 0;
};

}  // namespace riziza
