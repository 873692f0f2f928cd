/*
 * Lets the operator pick one of several tabs that share company, number and date. The constructor
 * loads the tabs and fills the upper grid in the same order, so a grid row number is also an index
 * into comandas_; moving to another row queries that tab's items for the lower grid. OK or a
 * double click ends in escolhe, which leaves the chosen tab's COM_SEQUENCIA in Sequencia for the
 * caller to read. ContaComandas stands apart from the dialog and counts the tabs of a given type,
 * number and day.
 */
#include "riziza/escolhecomanda.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

#include "platform/core/format.h"
#include "riziza/entradaitens_p.h"

namespace riziza {

using itens::texto;

namespace {

// Nulls become an empty cell, and dates and times get a fixed day-first form here instead of going
// through asText.
QString celula(const QVariant& v) {
  if (v.isNull()) return {};
  if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
  if (v.typeId() == QMetaType::QTime) return v.toTime().toString(QStringLiteral("HH:mm:ss"));
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  return asText(v).trimmed();
}

void preenche(QTableWidget& grade, const std::vector<Row>& linhas, const QStringList& colunas,
              const QHash<QString, QString>& mascaras = {}) {
  grade.clearContents();
  grade.setRowCount(int(linhas.size()));
  for (int i = 0; i < int(linhas.size()); ++i)
    for (int c = 0; c < colunas.size(); ++c) {
      const QVariant v = linhas[size_t(i)].value(colunas[c]);
      const QString mascara = mascaras.value(colunas[c]);
      grade.setItem(
          i, c,
          new QTableWidgetItem(mascara.isEmpty() || v.isNull() ? celula(v) : vd::formatFloat(mascara, v.toDouble())));
    }
}

// Read-only, with one whole row selected at a time, because the current row is the answer of the
// dialog.
QTableWidget* novaGrade(const QString& nome, const QStringList& colunas, QWidget* pai) {
  auto* g = new QTableWidget(0, int(colunas.size()), pai);
  g->setObjectName(nome);
  g->setHorizontalHeaderLabels(colunas);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  return g;
}

const QStringList kColunasComanda = {
    QStringLiteral("COM_EMPRESA"),      QStringLiteral("COM_TIPOCOMANDA"),    QStringLiteral("COM_COMANDA"),
    QStringLiteral("COM_SEQUENCIA"),    QStringLiteral("COM_CLIENTE"),        QStringLiteral("COM_STATUS"),
    QStringLiteral("COM_OBSERVACAO"),   QStringLiteral("COM_DATA"),           QStringLiteral("COM_REPRESENTANTE"),
    QStringLiteral("COM_HORAABERTURA"), QStringLiteral("COM_HORAFECHAMENTO"), QStringLiteral("COM_FLAG"),
    QStringLiteral("COM_PEDIDO"),       QStringLiteral("COM_CAIXA"),          QStringLiteral("COM_VLRDESCONTO"),
    QStringLiteral("CLIENTE"),          QStringLiteral("TIPOCOMANDA"),        QStringLiteral("TOTAL"),
    QStringLiteral("COM_PRODUTO"),      QStringLiteral("COM_DESCPROD"),       QStringLiteral("COM_QTDE"),
    QStringLiteral("COM_PORDESCONTO")};

const QStringList kColunasItens = {
    QStringLiteral("COMI_EMPRESA"),    QStringLiteral("COMI_TIPOCOMANDA"),  QStringLiteral("COMI_COMANDA"),
    QStringLiteral("COMI_SEQUENCIA"),  QStringLiteral("COMI_PRODUTO"),      QStringLiteral("COMI_SEQUENCIAITEM"),
    QStringLiteral("COMI_QTDE"),       QStringLiteral("COMI_SEQIMPRESSAO"), QStringLiteral("COMI_TOTAL"),
    QStringLiteral("COMI_OBSERVACAO"), QStringLiteral("COMI_FLAG"),         QStringLiteral("COMI_STATUS"),
    QStringLiteral("PRODUTO")};

// Shared by the constructor and mostraItens, which bind the same four values. The left join keeps
// an item whose product is not registered, and the order by item sequence is what makes front()
// the tab's first item.
const QString kItens = QStringLiteral(
    "SELECT I.*, P.PRO_DESCRICAO AS PRODUTO FROM COMANDAI I LEFT JOIN PRODUTO P ON P.PRO_EMPRESA = I.COMI_EMPRESA "
    "AND P.PRO_CODIGO = I.COMI_PRODUTO WHERE I.COMI_EMPRESA = :E AND I.COMI_TIPOCOMANDA = :T AND I.COMI_COMANDA = :C "
    "AND I.COMI_SEQUENCIA = :S ORDER BY I.COMI_SEQUENCIAITEM");

}  // namespace

// Type is part of the count, so tabs with the same number under another type are left out. Without
// a result row the answer is 0.
int ContaComandas(Database& db, const QString& empresa, const QString& tipo, const QString& comanda, QDate data) {
  const auto n = db.selectFirst(QStringLiteral("COUNT(*) AS N"),
                                QStringLiteral("FROM COMANDA WHERE COM_EMPRESA = :E AND COM_TIPOCOMANDA = :T AND "
                                               "COM_COMANDA = :C AND COM_DATA = :D"),
                                {{QStringLiteral("E"), empresa},
                                 {QStringLiteral("T"), tipo},
                                 {QStringLiteral("C"), comanda},
                                 {QStringLiteral("D"), data}});
  return n ? n->value(QStringLiteral("N")).toInt() : 0;
}

TFEscolheComanda::TFEscolheComanda(Database& db, const QString& empresa, const QString& comanda, QDate data,
                                   QWidget* parent)
    : vd::SuiteDialog(parent), db_(db) {
  setObjectName(QStringLiteral("FEscolheComanda"));
  setWindowTitle(QStringLiteral("[1025] VENDRINO - Escolher comanda a ser impressa"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(
      QStringLiteral("Foram encontradas comandas semelhantes no sistema.\nEscolha aquela que deseja finalizar:"),
      this));
  layout->addWidget(new QLabel(QStringLiteral("Comanda"), this));
  DBGrid2 = novaGrade(QStringLiteral("DBGrid2"), kColunasComanda, this);
  layout->addWidget(DBGrid2);
  layout->addWidget(new QLabel(QStringLiteral("Itens da Comanda"), this));
  DBGrid3 = novaGrade(QStringLiteral("DBGrid3"), kColunasItens, this);
  layout->addWidget(DBGrid3);
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setAutoDefault(false);
  layout->addWidget(BitBtn1);

  // Left joins keep tabs with no customer or type record. Ordering by opening time puts the
  // earliest tab on the row selected at the start.
  comandas_ = db.select(
      QStringLiteral("SELECT C.*, CL.CLI_RAZAO AS CLIENTE, T.TCOM_DESCRICAO AS TIPOCOMANDA FROM COMANDA C "
                     "LEFT JOIN CLIENTE CL ON CL.CLI_CODIGO = C.COM_CLIENTE "
                     "LEFT JOIN TIPOCOMANDA T ON T.TCOM_CODIGO = C.COM_TIPOCOMANDA "
                     "WHERE C.COM_EMPRESA = :E AND C.COM_COMANDA = :C AND C.COM_DATA = :D ORDER BY C.COM_HORAABERTURA"),
      {{QStringLiteral("E"), empresa}, {QStringLiteral("C"), comanda}, {QStringLiteral("D"), data}});
  // Each tab shows its first item and that item's product.
  for (Row& c : comandas_) {
    const auto itens = db.select(kItens, {{QStringLiteral("E"), c.value(QStringLiteral("COM_EMPRESA"))},
                                          {QStringLiteral("T"), c.value(QStringLiteral("COM_TIPOCOMANDA"))},
                                          {QStringLiteral("C"), c.value(QStringLiteral("COM_COMANDA"))},
                                          {QStringLiteral("S"), c.value(QStringLiteral("COM_SEQUENCIA"))}});
    // A tab without items stays in the list; it just gets no product, description or quantity from
    // here.
    if (itens.empty()) continue;
    c.insert(QStringLiteral("COM_PRODUTO"), itens.front().value(QStringLiteral("COMI_PRODUTO")));
    c.insert(QStringLiteral("COM_DESCPROD"), itens.front().value(QStringLiteral("PRODUTO")));
    c.insert(QStringLiteral("COM_QTDE"), itens.front().value(QStringLiteral("COMI_QTDE")));
  }
  // Filled after the loop so the inserted product columns are included, and before the signal is
  // connected so that filling does not query items.
  preenche(*DBGrid2, comandas_, kColunasComanda);
  connect(DBGrid2, &QTableWidget::currentCellChanged, this, [this](int linha) { mostraItens(linha); });
  connect(DBGrid2, &QTableWidget::cellDoubleClicked, this, [this] { escolhe(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { escolhe(); });
  // Whatever is typed in the tab grid takes the focus to "OK".
  DBGrid2->installEventFilter(this);
  if (!comandas_.empty()) DBGrid2->setCurrentCell(0, 0);
  mostraItens(DBGrid2->currentRow());
}

void TFEscolheComanda::mostraItens(int linha) {
  // Qt gives -1 when no cell is current, as with an empty tab list, so the item grid is emptied
  // instead of reading comandas_ out of range.
  if (linha < 0 || linha >= int(comandas_.size())) {
    DBGrid3->setRowCount(0);
    return;
  }
  const Row& c = comandas_[size_t(linha)];
  preenche(*DBGrid3,
           db_.select(kItens, {{QStringLiteral("E"), c.value(QStringLiteral("COM_EMPRESA"))},
                               {QStringLiteral("T"), c.value(QStringLiteral("COM_TIPOCOMANDA"))},
                               {QStringLiteral("C"), c.value(QStringLiteral("COM_COMANDA"))},
                               {QStringLiteral("S"), c.value(QStringLiteral("COM_SEQUENCIA"))}}),
           kColunasItens, {{QStringLiteral("COMI_TOTAL"), QStringLiteral(",0.00")}});
}

// A double click has already made its row current, so both ways of choosing read currentRow().
// With no current row Sequencia keeps the value it had and the dialog still closes with mrOk.
void TFEscolheComanda::escolhe() {
  const int linha = DBGrid2->currentRow();
  if (linha >= 0 && linha < int(comandas_.size()))
    Sequencia = comandas_[size_t(linha)].value(QStringLiteral("COM_SEQUENCIA")).toInt();
  done(vd::mrOk);
}

bool TFEscolheComanda::eventFilter(QObject* o, QEvent* e) {
  if (o == DBGrid2 && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      // Enter moves on to the next widget and is consumed, so the grid does not act on it as well.
      focusNextChild();
      return true;
    }
    // Arrows have no text and Escape is not printable, so both pass on as usual. A typed 5 or
    // letter is consumed: left alone, Qt's keyboard search could move the current row to a
    // matching cell and change the tab being chosen.
    if (!k->text().isEmpty() && k->text().at(0).isPrint()) {
      BitBtn1->setFocus();
      return true;
    }
  }
  return vd::SuiteDialog::eventFilter(o, e);
}

}  // namespace riziza
