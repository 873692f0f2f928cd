// The SQL console: one statement typed by the database administrator, a SELECT shown in a grid, any other
// statement run only after a confirmation and written to the console's log.
#pragma once

#include <QDialog>
#include <memory>

#include "platform/data/connection.h"
#include "util/prompts.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace vd::util {

// True when the connection's user is the server's administrator (SYSDBA, or a holder of RDB$ADMIN).
bool isDatabaseAdministrator(Connection& c);

inline constexpr const char* kSqlConsoleLog = "ComandosSQL.log";

class TFSQL : public QDialog {
 public:
  // `logFile`: where each statement other than a SELECT is recorded, with the time, the user and outcome.
  TFSQL(std::shared_ptr<Connection> connection, Prompts& prompts, const QString& dataFolder, QString logFile,
        QWidget* parent = nullptr);

  QPlainTextEdit* VComandos;
  QPushButton* BitBtn1;
  QTableWidget* DBGrid1;
  QLabel* Label1;
  QLabel* Label2;

  void BitBtn1Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showRows(const ResultSet& rows);
  void log(const QString& statement, const QString& outcome);
  std::shared_ptr<Connection> connection_;
  Prompts& prompts_;
  QString logFile_;
};

// Opens the console for the administrator only; anyone else gets a refusal and no window.
bool openSqlConsole(std::shared_ptr<Connection> connection, Prompts& prompts, const QString& dataFolder,
                    const QString& logFile, QWidget* parent = nullptr);

}  // namespace vd::util
