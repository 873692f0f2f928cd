// The table-copy window: rows of the tables the user checks, from a folder of local tables or from another
// Firebird database file, into the installation's database. Duplicates and refused rows are logged as such.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "platform/data/connection.h"
#include "util/prompts.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace vd::util {

class TFCopiaTabela : public QDialog {
 public:
  // Opens the source a path names: a folder of local tables, or a Firebird file with a user and password.
  using SourceOpener =
      std::function<std::shared_ptr<Connection>(const QString& path, const QString& user, const QString& password)>;
  // `firebird`: the installation runs on Firebird (its page is shown first). `adminPassword`: the initial
  // password of the source fields, the driver's default administrator password.
  TFCopiaTabela(std::shared_ptr<Connection> destination, Prompts& prompts, bool firebird, SourceOpener openFirebird,
                SourceOpener openLocal, const QString& adminPassword, QWidget* parent = nullptr);

  QTabWidget* pgcBancos;
  QLineEdit* EdtBancoParadox;
  QLineEdit* EdtBancoFirebird;
  QLineEdit* Edt_UserName;
  QLineEdit* Edt_Password;
  QLineEdit* EdtApply;
  QListWidget* ChLstTabelas;
  QPlainTextEdit* MmoLog;
  QProgressBar* pbProgress;
  QLabel* LblProgres;
  QPushButton* btnMarcarTabelas;
  QPushButton* btnDesmarcarTabelas;
  QPushButton* btn1;
  QPushButton* btn2;

  void EdtBancoParadoxChange();
  void EdtBancoFirebirdChange();
  void marcar(bool checked);
  void btn1Click();
  QStringList checkedTables() const;

 private:
  bool firebirdPage() const;
  std::shared_ptr<Connection> openSource();
  void setBusy(bool busy);

  std::shared_ptr<Connection> destination_;
  qint64 batchCounter_ = 0;  // rows tried since the last commit, for the window's life
  Prompts& prompts_;
  SourceOpener openFirebird_, openLocal_;
};

}  // namespace vd::util
