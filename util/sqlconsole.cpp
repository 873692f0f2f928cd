/*
 * Lets a database administrator type one SQL statement, run it and see the result. openSqlConsole
 * checks the user's rights and then shows the modal window, whose button and F9 key lead to the
 * same handler. A statement that begins with SELECT fills the grid directly; anything else needs a
 * confirmation and is recorded in the log file with its outcome. The window works on the
 * connection it was given, so statements run with that connection's user and rights.
 */
#include "util/sqlconsole.h"

#include <QDateTime>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/core/clock.h"

namespace vd::util {

// Accepts SYSDBA, or a user with a membership entry ('M') for the role RDB$ADMIN. The entry counts
// whether or not the current connection has taken on that role.
bool isDatabaseAdministrator(Connection& c) {
  const QString user = c.selectValue(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE")).toString().trimmed();
  if (user.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0) return true;
  return c.selectPositional(QStringLiteral("SELECT 1 FROM RDB$USER_PRIVILEGES WHERE RDB$USER = ? AND "
                                           "RDB$RELATION_NAME = 'RDB$ADMIN' AND RDB$PRIVILEGE = 'M'"),
                            {user})
             .rows.size() > 0;
}

TFSQL::TFSQL(std::shared_ptr<Connection> connection, Prompts& prompts, const QString& dataFolder, QString logFile,
             QWidget* parent)
    : QDialog(parent), connection_(std::move(connection)), prompts_(prompts), logFile_(std::move(logFile)) {
  setObjectName(QStringLiteral("TFSQL"));
  setWindowTitle(QStringLiteral("[1202] VENDRINO - Comandos SQL"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  Label1 = new QLabel(QStringLiteral("Alias Ativo:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2 = new QLabel(dataFolder, this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setWordWrap(true);  // a long data folder wraps onto more lines
  Label2->setStyleSheet(QStringLiteral("color: blue; font-weight: bold"));
  top->addWidget(Label1);
  top->addWidget(Label2, 1);
  layout->addLayout(top);
  VComandos = new QPlainTextEdit(this);
  VComandos->setObjectName(QStringLiteral("VComandos"));
  QFont big = VComandos->font();
  big.setPointSize(big.pointSize() + 4);
  VComandos->setFont(big);
  // The filter sees key presses before the editor does, which is how Enter can be swallowed there.
  VComandos->installEventFilter(this);
  layout->addWidget(VComandos);
  BitBtn1 = new QPushButton(QStringLiteral("&Executar Comando SQL"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  // Push buttons in a dialog are auto-default otherwise, and Enter pressed elsewhere in the window
  // could then run the statement.
  BitBtn1->setAutoDefault(false);
  layout->addWidget(BitBtn1);
  DBGrid1 = new QTableWidget(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(DBGrid1, 2);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
  connect(f9, &QShortcut::activated, this, [this] { BitBtn1Click(); });
}

// Enter adds no line break to the statement (a pasted text may hold them).
bool TFSQL::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Covers the main and the keypad key, with any modifier. Returning true ends the event, so the
    // dialog does not see it either.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFSQL::BitBtn1Click() {
  const QString typed = VComandos->toPlainText();
  const QString statement = typed.trimmed();
  // clear() leaves the grid's size as it is, so the counts are reset too. This comes before the
  // statement runs, so a refused or failed one does not leave an earlier result on view.
  DBGrid1->clear();
  DBGrid1->setRowCount(0);
  DBGrid1->setColumnCount(0);
  // Upper or lower case makes no difference. Only this branch runs without a confirmation and
  // without a log entry.
  const bool select = typed.left(6).toUpper() == QLatin1String("SELECT");
  try {
    if (select) {
      showRows(connection_->select(statement));
    } else if (prompts_.confirm(QStringLiteral("Executar o comando abaixo no banco de dados?\n") + statement)) {
      // The inner handler only records the failure and passes it on; the outer one shows the
      // message, as it does for a failed SELECT.
      try {
        connection_->execSQL(statement);
      } catch (const std::exception& e) {
        log(statement, QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()));
        throw;
      }
      log(statement, QStringLiteral("OK"));
    }
  } catch (const std::exception& e) {
    prompts_.error(QStringLiteral("Algum dado digitado não é válido. Mensagem: ") + QString::fromUtf8(e.what()));
  }
  VComandos->setFocus();
}

// The column count is set before the headers and the row count before the cells, because the table
// drops labels and items outside its current size. The table takes ownership of the items.
void TFSQL::showRows(const ResultSet& rows) {
  DBGrid1->setColumnCount(int(rows.columns.size()));
  QStringList headers;
  for (const ColumnInfo& c : rows.columns) headers << c.name;
  DBGrid1->setHorizontalHeaderLabels(headers);
  DBGrid1->setRowCount(int(rows.rows.size()));
  for (int r = 0; r < rows.rows.size(); ++r)
    for (int c = 0; c < rows.rows[r].size(); ++c)
      DBGrid1->setItem(r, c, new QTableWidgetItem(rows.rows[r][c].toString()));
}

void TFSQL::log(const QString& statement, const QString& outcome) {
  QFile f(logFile_);
  // A log file that cannot be opened is passed over silently, and the command's result stands.
  if (!f.open(QIODevice::Append | QIODevice::Text)) return;
  const QString user =
      connection_->selectValue(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE")).toString().trimmed();
  QString oneLine = statement;
  // Keeps each record on one line with four fields separated by tabs. A CR LF pair becomes two
  // blanks.
  oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  // All four values go into one arg() call, which replaces the markers in a single pass. With
  // chained calls, a statement containing LIKE '%1' could have its own text taken for a marker.
  f.write(QStringLiteral("%1\t%2\t%3\t%4\n")
              .arg(vd::clock().now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), user, outcome, oneLine)
              .toUtf8());
}

// Returns false only when the user is not an administrator. True means that the window was shown
// and closed again, not that a statement ran or succeeded.
bool openSqlConsole(std::shared_ptr<Connection> connection, Prompts& prompts, const QString& dataFolder,
                    const QString& logFile, QWidget* parent) {
  if (!isDatabaseAdministrator(*connection)) {
    prompts.error(QStringLiteral("Somente o administrador do banco de dados pode executar comandos SQL."));
    return false;
  }
  TFSQL window(std::move(connection), prompts, dataFolder, logFile, parent);
  window.exec();
  return true;
}

}  // namespace vd::util
