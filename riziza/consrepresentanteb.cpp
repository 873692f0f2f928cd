/*
 * Lets the operator pick a salesperson from a list sorted by name and answers the code of the row
 * the cursor is on. ConsultaRepresentante shows the dialog and reads that code once it is left, so
 * the current row of the grid is the only result and the way of closing does not matter.
 * FormActivate reads the settings and loads the list through carrega, which a timer repeats every
 * second when the database is not Firebird. Typing a name does not filter the rows; it only moves
 * the cursor, which relies on the order carrega reads them in.
 */
#include "riziza/consrepresentanteb.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/core/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/vendariziza.h"
#include "shared/contexto.h"
#include "shared/dialogos.h"

namespace riziza {

TFCons_RepresentanteB::TFCons_RepresentanteB(TFVendaRiziza& venda, QWidget* parent)
    : QDialog(parent ? parent : &venda), venda_(venda) {
  setObjectName(QStringLiteral("FCons_RepresentanteB"));
  setWindowTitle(QStringLiteral("[0964] VENDRINO - Consulta de Representantes"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  auto* l = new QVBoxLayout(this);
  nome = new QLineEdit(this);
  nome->setObjectName(QStringLiteral("nome"));
  nome->setMaxLength(30);
  DBGrid1 = new QTableWidget(0, 2, this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nome")});
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->verticalHeader()->hide();
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  BitBtn1 = new QPushButton(QStringLiteral("&Sair"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setToolTip(QStringLiteral("Sair"));
  // Keeps the button from becoming the dialog's default one, which Enter would press.
  BitBtn1->setAutoDefault(false);
  l->addWidget(new QLabel(QStringLiteral("Nome"), this));
  l->addWidget(nome);
  l->addWidget(DBGrid1);
  l->addWidget(BitBtn1);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1000);
  // The local engine's table is refreshed every second; Firebird reads are current anyway.
  if (venda_.ws.TipoBancoSessao != ::funcoes::kBancoFirebird) Timer1->start();

  // Names are kept in upper case.
  connect(nome, &QLineEdit::textEdited, this, [this](const QString& t) {
    // textEdited fires only for the operator's own typing, so the setText here does not run this
    // handler again. It does move the cursor to the end, hence the saved position: "b" typed
    // inside "AC" gives "ABC" with the cursor still after the B.
    if (t != t.toUpper()) {
      const int pos = nome->cursorPosition();
      nome->setText(t.toUpper());
      nome->setCursorPosition(pos);
    }
  });
  connect(nome, &QLineEdit::textChanged, this, [this] { vd::runGuarded([this] { nomeChange(); }); });
  // Double click and button both just close the dialog, as the caller reads the current row and
  // not the dialog's result.
  connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { accept(); });
  connect(Timer1, &QTimer::timeout, this, [this] { vd::runGuarded([this] { Timer1Timer(); }); });
}

void TFCons_RepresentanteB::prepara() {
  show();
  vd::runGuarded([this] { FormActivate(); });
}

void TFCons_RepresentanteB::FormActivate() {
  auto inf = venda_.db().selectFirst(QStringLiteral("MUDARCAMPO"), QStringLiteral("FROM INF_CLIENTE"));
  // Off only when the settings row exists and holds exactly "False"; a missing row or another
  // value leaves it on. keyPressEvent uses it.
  mudarCampo_ = !(inf && asText(inf->value(QStringLiteral("MUDARCAMPO"))) == u"False");
  carrega();
  if (DBGrid1->rowCount() > 0 && DBGrid1->currentRow() < 0) DBGrid1->setCurrentCell(0, 0);
}

void TFCons_RepresentanteB::carrega() {
  // Must be taken before the rows are removed below, which also loses the current row.
  const QString atual = codigoAtual();
  const QDate hoje = vd::clock().now().date();
  // By name; a salesperson who left before today, or one without a name, is not offered.
  const auto linhas = venda_.db().select(
      QStringLiteral("SELECT REP_CODIGO, REP_NOME FROM REPRESE WHERE (REP_DATASAIDA IS NULL OR REP_DATASAIDA >= :HOJE) "
                     "ORDER BY REP_NOME, REP_CODIGO"),
      {{QStringLiteral("HOJE"), hoje}});
  DBGrid1->setRowCount(0);
  for (const Row& r : linhas) {
    const QString nomeRep = asText(r.value(QStringLiteral("REP_NOME")));
    if (nomeRep.trimmed().isEmpty()) continue;
    const int i = DBGrid1->rowCount();
    DBGrid1->insertRow(i);
    DBGrid1->setItem(i, 0, new QTableWidgetItem(asText(r.value(QStringLiteral("REP_CODIGO")))));
    DBGrid1->setItem(i, 1, new QTableWidgetItem(nomeRep));
  }
  // Puts the cursor back on the same code, wherever it now stands. If that code is no longer
  // listed, or none was selected, the first row is taken, so a list with rows does not stay
  // without a current one.
  for (int i = 0; i < DBGrid1->rowCount(); ++i) {
    if (!atual.isEmpty() && DBGrid1->item(i, 0)->text() == atual) {
      DBGrid1->setCurrentCell(i, 0);
      return;
    }
  }
  if (DBGrid1->rowCount() > 0) DBGrid1->setCurrentCell(0, 0);
}

// Depends on the rows being sorted by name. With ANA, BRUNO and CARLA, typing "BE" stops at BRUNO,
// "D" passes them all and lands on CARLA, and an empty text goes back to ANA.
void TFCons_RepresentanteB::nomeChange() {
  // The nearest name: the first one not before the typed text, else the last one.
  const QString procura = nome->text();
  const int n = DBGrid1->rowCount();
  if (n == 0) return;
  int alvo = n - 1;
  for (int i = 0; i < n; ++i) {
    if (DBGrid1->item(i, 1)->text().compare(procura, Qt::CaseInsensitive) >= 0) {
      alvo = i;
      break;
    }
  }
  DBGrid1->setCurrentCell(alvo, 0);
}

void TFCons_RepresentanteB::Timer1Timer() {
  carrega();
}

QString TFCons_RepresentanteB::codigoAtual() const {
  const int r = DBGrid1->currentRow();
  // The current row is -1 in an empty grid, and the caller then gets an empty code.
  if (r < 0 || r >= DBGrid1->rowCount()) return {};
  return DBGrid1->item(r, 0)->text();
}

void TFCons_RepresentanteB::keyPressEvent(QKeyEvent* e) {
  // Enter is consumed in both cases, so it does not reach QDialog, which could press a button with
  // it. It moves to the next control only when mudarCampo_ is off.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (!mudarCampo_) focusNextChild();
    return;
  }
  if (e->key() == Qt::Key_Escape) return;  // the lookup closes by its button, the grid or the system menu
  QDialog::keyPressEvent(e);
}

QString ConsultaRepresentante(TFVendaRiziza& venda, QWidget* dono,
                              const std::function<void(TFCons_RepresentanteB&)>& mostra) {
  TFCons_RepresentanteB consulta(venda, dono);
  if (mostra) {
    // On this path nothing here loads the list: `mostra` has to activate the form itself, for
    // instance through prepara.
    mostra(consulta);
  } else {
    // Queued so that the activation runs once exec has started its event loop. The dialog is the
    // timer's context, so the call is dropped if the dialog is gone first.
    QTimer::singleShot(0, &consulta, [&consulta] { vd::runGuarded([&consulta] { consulta.FormActivate(); }); });
    consulta.exec();
  }
  // Read while the dialog still exists; its exec result is ignored, so closing by the system menu
  // also answers the current row.
  return consulta.codigoAtual();
}

}  // namespace riziza
