/*
 * Lists the company's open pre-sales that have a customer, shows the items of the current one and
 * hands the chosen number back to the caller. lista fills the upper grid from comandas_, whose
 * order matches the grid's rows, so a row number is enough for mostraItens and escolhe to find the
 * record. Leaving the customer field runs Edt_ClienteExit, which settles the code and the name
 * label and then calls lista again. ConsultaPreVenda wraps it all: it opens the dialog and returns
 * Comanda.
 */
#include "riziza/conscomanda.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/core/format.h"
#include "platform/ui/focuscontroller.h"
#include "platform/ui/guard.h"
#include "platform/ui/keys.h"
#include "riziza/entradaitens_p.h"
#include "riziza/teclasdialogo.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace riziza {

using itens::numero;
using itens::texto;

namespace {

QTableWidget* grade(const char* nome, const QStringList& titulos, QWidget* pai) {
  auto* g = new QTableWidget(0, int(titulos.size()), pai);
  g->setObjectName(QString::fromLatin1(nome));
  g->setHorizontalHeaderLabels(titulos);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  return g;
}

// The row must already exist, so callers set the row count first. The grid owns the new items and
// deletes those they replace.
void linha(QTableWidget& g, int i, const QStringList& celulas) {
  for (int c = 0; c < celulas.size(); ++c) g.setItem(i, c, new QTableWidgetItem(celulas[c]));
}

QString dinheiro(double v) {
  return vd::formatFloat(u",0.00", v);
}

}  // namespace

TFCons_Comanda::TFCons_Comanda(TFVendaRiziza& venda, QWidget* parent)
    : vd::SuiteDialog(parent), venda_(venda), db_(venda.db()), empresa_(venda.sessao().Empresa) {
  setObjectName(QStringLiteral("FCons_Comanda"));
  setWindowTitle(QStringLiteral("[1030] VENDRINO - Consulta de Comanda"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  auto* grupo = new QGroupBox(QStringLiteral("Consulta Pré-Venda"), this);
  auto* g1 = new QVBoxLayout(grupo);
  DBGrid1 =
      grade("DBGrid1",
            {QStringLiteral("Data"), QStringLiteral("Pré-Venda"), QStringLiteral("Cliente"), QStringLiteral("Nome"),
             QStringLiteral("Total Vista"), QStringLiteral("Total Prazo"), QStringLiteral("S")},
            grupo);
  g1->addWidget(DBGrid1);
  layout->addWidget(grupo, 2);
  auto* itens = new QGroupBox(QStringLiteral("Itens"), this);
  auto* g2 = new QVBoxLayout(itens);
  DBGrid2 = grade("DBGrid2",
                  {QStringLiteral("Pré-Venda"), QStringLiteral("Produto"), QStringLiteral("Nome"),
                   QStringLiteral("Qtde"), QStringLiteral("Valor Vista"), QStringLiteral("Valor Prazo")},
                  itens);
  g2->addWidget(DBGrid2);
  layout->addWidget(itens, 1);
  auto* filtro = new QGroupBox(QStringLiteral("Filtro Cliente"), this);
  auto* g3 = new QHBoxLayout(filtro);
  Edt_Cliente = new QLineEdit(filtro);
  Edt_Cliente->setObjectName(QStringLiteral("Edt_Cliente"));
  Edt_Cliente->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), Edt_Cliente));
  PNomeCliente = new QLabel(QStringLiteral("Todos"), filtro);
  PNomeCliente->setObjectName(QStringLiteral("PNomeCliente"));
  g3->addWidget(Edt_Cliente);
  g3->addWidget(PNomeCliente, 1);
  layout->addWidget(filtro);
  BitBtn1 = new QPushButton(QStringLiteral("&Sair"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  // Otherwise Enter in the dialog could press this button and close it with the current pre-sale.
  BitBtn1->setAutoDefault(false);
  layout->addWidget(BitBtn1);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { escolhe(); });
  connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { escolhe(); });
  // Connected before lista runs below, so selecting a row there already brings its items.
  connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int l) { mostraItens(l); });
  auto* teclas =
      LigaTeclasDialogo(*this, venda, {.escFecha = false, .proprias = [this](int& key, Qt::KeyboardModifiers) {
                                         // F2 is taken over only in the customer field; elsewhere
                                         // the key is left untouched. Once taken it is zeroed,
                                         // even when the parameter names neither lookup and
                                         // nothing opens.
                                         if (key != vd::vk::F(2) || !Edt_Cliente->hasFocus()) return;
                                         key = 0;
                                         // The customer lookups leave the code for this caller apart,
                                         // and the sale keeps its own customer.
                                         const QString modelo = ::funcoes::LeParametroG(QStringLiteral("4.18.277"));
                                         if (modelo != u"Simples" && modelo != u"Completa") return;
                                         venda_.sale.FormOrigemConsulta = QStringLiteral("FConsComanda");
                                         // Emptied before the lookup opens, so that a code found
                                         // afterwards comes from this search and not from an
                                         // earlier one. When none is chosen, the field keeps what
                                         // was typed.
                                         venda_.sale.ClienteConsultaComanda.clear();
                                         venda_.AbreTela(modelo == u"Simples" ? QStringLiteral("TFCons_ClientesB")
                                                                              : QStringLiteral("TFCons_Clientes"));
                                         if (!venda_.sale.ClienteConsultaComanda.isEmpty())
                                           Edt_Cliente->setText(venda_.sale.ClienteConsultaComanda);
                                         Edt_Cliente->setFocus();
                                         Edt_Cliente->selectAll();
                                       }});
  // A code brought by F2 is only put in the field; the name and the list follow when the focus
  // leaves it.
  teclas->onExit(Edt_Cliente, [this] { Edt_ClienteExit(); });
  // Comes last: it reads the name label and fills both grids, which must exist by then.
  lista();
}

void TFCons_Comanda::lista() {
  const QString cliente = PNomeCliente->text() == u"Todos" ? QString() : Edt_Cliente->text().trimmed();
  // The filter's value is bound; only the fixed condition is added when a customer is chosen.
  const QString sql = QStringLiteral(
                          "SELECT C.COM_EMPRESA, C.COM_TIPOCOMANDA, C.COM_COMANDA, C.COM_SEQUENCIA, C.COM_DATA, "
                          "C.COM_CLIENTE, C.COM_STATUS, MAX(CL.CLI_RAZAO) AS NOMECLIENTE, "
                          "SUM(I.COMI_QTDE * I.COMI_VLRUNITVISTA) AS VLRTOTALVISTA, "
                          "SUM(I.COMI_QTDE * I.COMI_VLRUNITPRAZO) AS VLRTOTALPRAZO FROM COMANDA C "
                          "LEFT JOIN CLIENTE CL ON CL.CLI_CODIGO = C.COM_CLIENTE "
                          "LEFT JOIN COMANDAI I ON I.COMI_EMPRESA = C.COM_EMPRESA AND I.COMI_TIPOCOMANDA = "
                          "C.COM_TIPOCOMANDA AND I.COMI_COMANDA = C.COM_COMANDA "
                          "WHERE C.COM_EMPRESA = :E AND C.COM_STATUS = 'A' AND C.COM_CLIENTE IS NOT NULL AND "
                          "TRIM(C.COM_CLIENTE) <> ''") +
                      (cliente.isEmpty() ? QString() : QStringLiteral(" AND C.COM_CLIENTE = :C")) +
                      QStringLiteral(
                          " GROUP BY C.COM_EMPRESA, C.COM_TIPOCOMANDA, C.COM_COMANDA, C.COM_SEQUENCIA, C.COM_DATA, "
                          "C.COM_CLIENTE, C.COM_STATUS ORDER BY C.COM_STATUS, C.COM_CLIENTE, C.COM_TIPOCOMANDA, "
                          "C.COM_COMANDA");
  QVariantMap valores{{QStringLiteral("E"), empresa_}};
  // The value is bound under the same condition that adds :C to the text, so the two must change
  // together.
  if (!cliente.isEmpty()) valores.insert(QStringLiteral("C"), cliente);
  // Replaced before the grid is resized: a smaller row count can move the current row and so call
  // mostraItens, which must then index the new list.
  comandas_ = db_.select(sql, valores);
  DBGrid1->setRowCount(int(comandas_.size()));
  for (int i = 0; i < int(comandas_.size()); ++i) {
    const Row& r = comandas_[size_t(i)];
    const QDate data = itens::dataColuna(r, "COM_DATA");
    linha(*DBGrid1, i,
          {data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString(), texto(r, "COM_COMANDA"),
           texto(r, "COM_CLIENTE"), texto(r, "NOMECLIENTE"), dinheiro(numero(r, "VLRTOTALVISTA")),
           dinheiro(numero(r, "VLRTOTALPRAZO")), texto(r, "COM_STATUS")});
  }
  if (!comandas_.empty()) DBGrid1->setCurrentCell(0, 0);
  // Called directly as well, because selecting a cell that is already current sends no signal,
  // although row 0 may now hold another pre-sale.
  mostraItens(DBGrid1->currentRow());
}

void TFCons_Comanda::mostraItens(int l) {
  // An empty list has current row -1; the items of the pre-sale shown before are then cleared.
  if (l < 0 || l >= int(comandas_.size())) {
    DBGrid2->setRowCount(0);
    return;
  }
  const Row& c = comandas_[size_t(l)];
  // Company, type and number together identify the pre-sale's items, so all three come from the
  // listed record. The left join keeps an item whose product is not found.
  const auto itens =
      db_.select(QStringLiteral("SELECT I.*, P.PRO_DESCRICAO FROM COMANDAI I LEFT JOIN PRODUTO P ON P.PRO_EMPRESA = "
                                "I.COMI_EMPRESA AND P.PRO_CODIGO = I.COMI_PRODUTO WHERE I.COMI_EMPRESA = :E AND "
                                "I.COMI_TIPOCOMANDA = :T AND I.COMI_COMANDA = :C ORDER BY I.COMI_SEQUENCIAITEM"),
                 {{QStringLiteral("E"), c.value(QStringLiteral("COM_EMPRESA"))},
                  {QStringLiteral("T"), c.value(QStringLiteral("COM_TIPOCOMANDA"))},
                  {QStringLiteral("C"), c.value(QStringLiteral("COM_COMANDA"))}});
  DBGrid2->setRowCount(int(itens.size()));
  for (int i = 0; i < int(itens.size()); ++i) {
    const Row& r = itens[size_t(i)];
    linha(*DBGrid2, i,
          {texto(r, "COMI_COMANDA"), texto(r, "COMI_PRODUTO"), texto(r, "PRO_DESCRICAO"),
           QString::number(numero(r, "COMI_QTDE")).replace(u'.', u','), dinheiro(numero(r, "COMI_VLRUNITVISTA")),
           dinheiro(numero(r, "COMI_VLRUNITPRAZO"))});
  }
}

void TFCons_Comanda::Edt_ClienteExit() {
  QString codigo = Edt_Cliente->text().trimmed();
  if (!codigo.isEmpty()) {
    // Zero-filled to six digits, the form looked up in CLI_CODIGO: "42" becomes "000042". It is
    // written back to the edit because lista takes the filter from there.
    codigo = QStringLiteral("%1").arg(codigo.toLongLong(), 6, 10, QLatin1Char('0'));
    Edt_Cliente->setText(codigo);
    if (const auto c =
            db_.selectFirst(QStringLiteral("CLI_RAZAO"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                            {{QStringLiteral("C"), codigo}})) {
      PNomeCliente->setText(texto(*c, "CLI_RAZAO"));
    } else {
      ::funcoes::MensagemSistema(QStringLiteral("Atenção, Cliente não Cadastrado!"));
      Edt_Cliente->setFocus();
    }
  } else {
    PNomeCliente->setText(QStringLiteral("Todos"));
  }
  // Runs after the label is settled, since lista reads it to choose between one customer and all.
  lista();
}

// Serves both the double click and the exit button, so leaving by the button also chooses the
// current pre-sale. With no current row Comanda is left as it was.
void TFCons_Comanda::escolhe() {
  const int l = DBGrid1->currentRow();
  if (l >= 0 && l < int(comandas_.size())) Comanda = texto(comandas_[size_t(l)], "COM_COMANDA");
  done(vd::mrOk);
}

// Comanda is read after the dialog has run and before d goes out of scope.
std::optional<QString> ConsultaPreVenda(TFVendaRiziza& venda, QWidget* parent) {
  TFCons_Comanda d(venda, parent);
  vd::dialogHost().exec(d);
  return d.Comanda;
}

}  // namespace riziza
