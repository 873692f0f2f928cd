#pragma once
// A temporary installation of the sale program: program folder, configuration files and a database on
// embedded Firebird (copied from a template made once per run) or on the local engine.
#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "platform/core/clock.h"
#include "riziza/db.h"
#include "riziza/dialogs.h"

namespace vd {
class DialogHost;
}

namespace riziza::teste {

enum class Motor { Firebird, Local };

class Instalacao {
 public:
  explicit Instalacao(Motor motor = Motor::Firebird);
  ~Instalacao();
  QString pasta() const { return dir_.path(); }
  QString arquivo(const QString& nome) const { return dir_.filePath(nome); }
  void escreve(const QString& nome, const QString& texto) const;  // CP1252, CR LF as given
  Database& db() { return *db_; }
  void parametro(const QString& codigo, const QString& status);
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
