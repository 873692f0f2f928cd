#pragma once
// A temporary installation of the sale program: program folder, configuration files and a database on
// embedded Firebird (copied from a template made once per run) or on the local engine.
#include <QDate>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/db.h"

namespace riziza {
class TFVendaRiziza;
}

namespace riziza::teste {

// The session the item and recording tests sell in: company "01", register "001", user ANA, salesperson
// "0001" on 10/03/2026, the first activation already past.
void entraNaSessao(TFVendaRiziza& venda);
// The created sale form in that session, shown and active, walk-in customer 000001, at the product field.
void abreNoCampoProduto(TFVendaRiziza& venda);

enum class Motor { Firebird, Local };

// The dialogs of the sale program as steps of the platform's dialog script: each is expected before the
// action that shows it, checked and answered; a dialog nobody expected fails the test.
enum class DialogKind {
  Notice,       // the suite's modal notice (MensagemSistema)
  Error,        // message box with the error icon
  Information,  // message box with the information icon
  Warning,      // message box with the exclamation icon
  Question      // message box with the question icon
};

// A dialog with this text, of any kind, closed with OK (a notice's text is the part before the line asking
// for a code, which is typed when asked).
vd::DialogScript& mensagem(vd::DialogScript& script, const QString& texto);
// The same, the text checked by the test's own function.
vd::DialogScript& mensagem(vd::DialogScript& script, std::function<void(const QString&)> confere);
// The suite's notice with this text (the part before the line asking for a code), closed with OK,
// typing the code it asks for when it asks.
vd::DialogScript& aviso(vd::DialogScript& script, const QString& texto);
// A dialog of this kind (a notice, or a message box with that icon), title and text, closed with OK.
vd::DialogScript& caixa(vd::DialogScript& script, DialogKind tipo, std::optional<QString> titulo,
                        std::optional<QString> texto);
// A Yes/No box with the question icon, answered Yes or No.
vd::DialogScript& pergunta(vd::DialogScript& script, std::optional<QString> titulo, std::optional<QString> texto,
                           bool sim);

class Instalacao {
 public:
  explicit Instalacao(Motor motor = Motor::Firebird);
  // An installation in the given folder: made there when the folder holds none, else opened as another run
  // left it (its rows and files untouched), as the program does at its next start.
  Instalacao(Motor motor, const QString& pasta);
  ~Instalacao();
  QString pasta() const { return pasta_; }
  QString arquivo(const QString& nome) const { return QDir(pasta_).filePath(nome); }
  // Whether the installation was opened as an earlier run left it.
  bool existente() const { return existente_; }
  void escreve(const QString& nome, const QString& texto) const;  // CP1252, CR LF as given
  Database& db() { return *db_; }
  void parametro(const QString& codigo, const QString& status);
  // Changes the one-row settings (INF_CLIENTE, PARAMP) as an installer would between sales: the form reads
  // them afresh.
  void ajusta(const QString& sql, const QVariantMap& valores = {});
  // Local engine: adds these tables as util's local update makes them (empty).
  void copiaTabelasLocais(const QStringList& tabelas) const;
  // Local engine: adds every other table util's local update makes (empty), as a whole sale needs them.
  void copiaTodasAsTabelasLocais() const;
  void abreCaixa(const QString& caixa, QDate data, bool fechado, int ordem = 1, const QString& empresa = "01");
  Motor motor;
  // Every dialog of the test is scripted here; the installation's end reports the steps never shown.
  std::shared_ptr<vd::DialogScript> dialogos;
  std::shared_ptr<vd::FixedClock> relogio;
  std::shared_ptr<vd::FakeSleeper> sono;
  static QDate hoje() { return QDate(2026, 3, 10); }

 private:
  void abre();
  std::optional<QTemporaryDir> temporaria_;
  QString pasta_;
  bool existente_ = false;
  std::shared_ptr<vd::DialogHost> hostAnterior_;
  std::unique_ptr<Database> db_;
};

}  // namespace riziza::teste
