/*
 * Finds which lines of an order a cancellation may mean and lets the operator point at one.
 * ItensParaCancelar selects the candidate rows, TFCancelaItem shows them in a grid, and
 * EscolheItemCancelar runs the dialog and copies the line under the cursor to the sale. Grid rows
 * and itens_ share the same index, which is how the cursor leads back to the product and sequence.
 */
#include "riziza/cancelaitem.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/core/format.h"
#include "platform/ui/inputgate.h"
#include "platform/ui/keys.h"
#include "riziza/entradaitens_p.h"
#include "riziza/teclasdialogo.h"
#include "riziza/vendariziza.h"
#include "shared/parametros.h"

namespace riziza {

using itens::numero;
using itens::texto;

std::vector<Row> ItensParaCancelar(Database& db, const QString& empresa, const QString& pedido, const QString& digitado,
                                   const QString& produto) {
  // A code is typed, so the product is looked up by bar code to learn whether it is sold by
  // weight. With no code, or a code not found, the product counts as not weighed.
  const auto pesavel =
      digitado.isEmpty()
          ? std::nullopt
          : db.selectFirst(QStringLiteral("PRO_PESAVEL"),
                           QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGOBARRA = :B"),
                           {{QStringLiteral("E"), empresa}, {QStringLiteral("B"), digitado}});
  const bool etiquetas = pesavel && itens::verdadeiro(*pesavel, "PRO_PESAVEL");
  std::vector<Row> achados;
  for (Row& r : db.select(QStringLiteral("SELECT I.*, P.PRO_DESCRICAO AS PRODUTO FROM PEDIVEI I LEFT JOIN PRODUTO P "
                                         "ON P.PRO_EMPRESA = I.PEDVI_EMPRESA AND P.PRO_CODIGO = I.PEDVI_PRODUTO "
                                         "WHERE I.PEDVI_EMPRESA = :E AND I.PEDVI_NUMEROPED = :P "
                                         "ORDER BY I.PEDVI_SEQUENCIA"),
                          {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}})) {
    const QString barra = texto(r, "PEDVI_CODIGOBARRA");
    // Three ways to match: with no code, by product number, where an empty produto matches
    // nothing; for a weighed product, through the sale's own filter, which compares the code with
    // the line's bar code; otherwise only by an identical bar code.
    const bool doCodigo = digitado.isEmpty() ? !produto.isEmpty() && texto(r, "PEDVI_PRODUTO") == produto
                          : etiquetas        ? TFVendaRiziza::TPediveiFilterRecord(digitado, barra)
                                             : barra == digitado;
    // The row is moved into the result, so r must not be read after this.
    if (doCodigo && numero(r, "PEDVI_QTDE") > 0 && texto(r, "PEDVI_CANCELADOIF") != u"True")
      achados.push_back(std::move(r));
  }
  return achados;
}

namespace {

QString mascaraQuantidade() {
  // Only "2" and "4" are recognised; any other value, an empty one included, shows three decimals.
  const QString casas = ::funcoes::LeParametroG(QStringLiteral("4.18.090"));
  if (casas == u"2") return QStringLiteral(",0.00");
  if (casas == u"4") return QStringLiteral(",0.0000");
  return QStringLiteral(",0.000");
}

}  // namespace

TFCancelaItem::TFCancelaItem(TFVendaRiziza& venda, std::vector<Row> itens)
    : vd::SuiteDialog(&venda), itens_(std::move(itens)) {
  setObjectName(QStringLiteral("FCancelaItem"));
  setWindowTitle(QStringLiteral("[1016] VENDRINO - Cancelamento de Item"));
  closeResult = vd::mrOk;
  auto* layout = new QVBoxLayout(this);
  DBGrid1 = new QTableWidget(int(itens_.size()), 6, this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Produto"), QStringLiteral("Descrição"), QStringLiteral("Seq."),
                                      QStringLiteral("Quant."), QStringLiteral("Valor"), QStringLiteral("Total")});
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->setColumnWidth(1, 246);
  DBGrid1->setColumnWidth(2, 30);
  const auto inf = venda.linhaParametros("INF_CLIENTE");
  const QString mascaraValor =
      inf && texto(*inf, "MASCVALORPRO") == u"3" ? QStringLiteral(",0.000") : QStringLiteral(",0.00");
  const QString mascaraQtde = mascaraQuantidade();
  // Rows are filled in the order of itens_, and done relies on that. Sorting the grid would make
  // it return the wrong line.
  for (int i = 0; i < int(itens_.size()); ++i) {
    const Row& r = itens_[size_t(i)];
    auto poe = [&](int coluna, const QString& t, Qt::Alignment a = Qt::AlignLeft) {
      auto* celula = new QTableWidgetItem(t);
      celula->setTextAlignment(a | Qt::AlignVCenter);
      DBGrid1->setItem(i, coluna, celula);
    };
    poe(0, texto(r, "PEDVI_PRODUTO"));
    poe(1, texto(r, "PRODUTO").left(50));
    poe(2, QString::number(qint64(numero(r, "PEDVI_SEQUENCIA"))), Qt::AlignHCenter);
    poe(3, vd::formatFloat(mascaraQtde, numero(r, "PEDVI_QTDE")), Qt::AlignRight);
    poe(4, vd::formatFloat(mascaraValor, numero(r, "PEDVI_VALORUNIT")), Qt::AlignRight);
    poe(5, vd::formatFloat(u",0.00", numero(r, "PEDVI_VALORTOTAL")), Qt::AlignRight);
  }
  // The header items exist only because the labels were set above; before that the call returns
  // null.
  for (int c : {3, 4, 5}) DBGrid1->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Starts on the first line, so closing the dialog at once reports that line and not an empty
  // choice.
  if (!itens_.empty()) DBGrid1->setCurrentCell(0, 0);
  layout->addWidget(DBGrid1);
  BitBtn1 = new QPushButton(QStringLiteral("Sair"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setAutoDefault(false);
  layout->addWidget(BitBtn1);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(vd::mrOk); });
  connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { done(vd::mrOk); });
  // Enter moves on; the mini keyboard's arrows walk the lines; Esc does nothing.
  LigaTeclasDialogo(*this, venda, {.escFecha = false, .enterSempreMuda = true, .proprias = [this](int& key, auto) {
                                     if (key != vd::vk::Left && key != vd::vk::Right) return;
                                     // Left goes one line up and Right one line down; a step past
                                     // the first or last line is ignored. The key is zeroed in
                                     // both cases.
                                     const int linha = DBGrid1->currentRow() + (key == vd::vk::Left ? -1 : 1);
                                     if (linha >= 0 && linha < DBGrid1->rowCount()) DBGrid1->setCurrentCell(linha, 0);
                                     key = 0;
                                   }});
}

// The choice is stored here, before the base class closes the dialog, so the button and the double
// click need no code of their own for it.
void TFCancelaItem::done(int r) {
  const int linha = DBGrid1->currentRow();
  if (linha >= 0 && linha < int(itens_.size())) {
    Produto = texto(itens_[size_t(linha)], "PEDVI_PRODUTO");
    Sequencia = int(numero(itens_[size_t(linha)], "PEDVI_SEQUENCIA"));
  } else {
    Produto.clear();
    Sequencia = 0;
  }
  vd::SuiteDialog::done(r);
}

void EscolheItemCancelar(TFVendaRiziza& venda, const std::vector<Row>& itens) {
  vd::inputGate().unblock();
  TFCancelaItem d(venda, itens);
  vd::dialogHost().exec(d);
  // The dialog's result is not consulted: the sale's state is overwritten however it was closed,
  // with an empty product and 0 when no line was current.
  venda.item.ProdutoCancelar = d.Produto;
  venda.item.SequenciaCancelar = d.Sequencia;
}

}  // namespace riziza
