#pragma once
// The full customer lookup's pages about the customer under its cursor, each computed when it is chosen: the
// financial position (last sale, payment behaviour, open balance, cheques and credit), every instalment with
// the items and salespersons of the document behind it, and every product bought in orders whose negotiation
// counts for reports. The two history pages need their rights; without them they stay empty.
#include <QString>
#include <QTabWidget>
#include <vector>

#include "riziza/db.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace vd {
class LookupDialog;
}

namespace riziza {

class TFVendaRiziza;

class HistoricoCliente : public QTabWidget {
  Q_OBJECT
 public:
  HistoricoCliente(TFVendaRiziza& venda, vd::LookupDialog& consulta);

  QWidget *DadosConsulta, *TabSheet4, *Vencimentos, *Produtos;
  QLabel *PClienteFinanc, *PClienteVenc, *PClienteProduto;
  QLabel *PNumPedido, *PDataPedido, *PPrazoEntrega, *PVlrPedido, *PVendedor, *PMediaAtraso, *PValorAtraso;
  QGroupBox* GroupBox2;
  QLabel *Psaldoaberto, *Pcheques, *PLimiteCompra, *PSaldoDisponivel;
  QTableWidget *DBGrid2, *DBGridItens, *DBGrid3;
  QPlainTextEdit* MemoRepresentates;

  void TabSheet4Show();
  void VencimentosShow();
  void ProdutosShow();
  // The items and salespersons of the instalment under DBGrid2's cursor.
  void QPedivevHistAfterScroll();

 private:
  QString cliente() const;
  void titulo(QLabel* painel);
  QString formatoQtde() const;
  std::vector<Row> itensDoDocumento(const Row& parcela, QStringList& representantes);

  TFVendaRiziza& venda_;
  vd::LookupDialog& consulta_;
  std::vector<Row> parcelas_;
};

}  // namespace riziza
