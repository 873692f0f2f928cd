#pragma once
// A temporary installation of the sale program: program folder, configuration files and a database on
// embedded Firebird (copied from a template made once per run) or on the local engine.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/db.h"

namespace riziza::teste {

enum class Motor { Firebird, Local };

// What a test sees of a dialog the program showed through the platform's dialog host.
enum class DialogKind {
  Notice,       // the suite's modal notice (MensagemSistema)
  Error,        // message box with the error icon
  Information,  // message box with the information icon
  Warning,      // message box with the exclamation icon
  Question      // Yes/No question
};

struct DialogRequest {
  DialogKind kind = DialogKind::Notice;
  QString title;
  QString text;
  bool defaultNo = false;  // a question whose No button is the one Enter presses
};

// The platform's dialog host for these tests: records every dialog; questions take their answers from a
// queue (an unexpected question throws); the suite's notice is closed with OK, typing the code it asks
// for when it asks.
class ScriptedDialogs final : public vd::DialogHost {
 public:
  int exec(QDialog& dialog) override;
  void showModeless(QWidget&) override {}
  void processEvents() override {}
  void answer(bool yes) { answers_.push_back(yes); }
  std::vector<DialogRequest> shown;
  QStringList texts() const;
  // Runs while each dialog is "open" (a test can inspect the screen at that moment).
  std::function<void(const DialogRequest&)> onShow;

 private:
  std::deque<bool> answers_;
};

class Instalacao {
 public:
  explicit Instalacao(Motor motor = Motor::Firebird);
  ~Instalacao();
  QString pasta() const { return dir_.path(); }
  QString arquivo(const QString& nome) const { return dir_.filePath(nome); }
  void escreve(const QString& nome, const QString& texto) const;  // CP1252, CR LF as given
  Database& db() { return *db_; }
  void parametro(const QString& codigo, const QString& status);
  // Local engine: adds these tables as util's local update makes them (empty).
  void copiaTabelasLocais(const QStringList& tabelas) const;
  void abreCaixa(const QString& caixa, QDate data, bool fechado, int ordem = 1, const QString& empresa = "01");
  Motor motor;
  std::shared_ptr<ScriptedDialogs> dialogos = std::make_shared<ScriptedDialogs>();
  std::shared_ptr<vd::FixedClock> relogio;
  std::shared_ptr<vd::FakeSleeper> sono;
  static QDate hoje() { return QDate(2026, 3, 10); }

 private:
  QTemporaryDir dir_;
  std::shared_ptr<vd::DialogHost> hostAnterior_;
  std::unique_ptr<Database> db_;
};

}  // namespace riziza::teste
