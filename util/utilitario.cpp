/*
 * Runs the main window of the database utility, from which backup, table update, SQL console,
 * table copy and connection settings are started. Construction builds the widgets and then loads
 * the configuration into fields for the database kind, the data folders and an alias error flag,
 * which the button handlers read later. The first time the window is shown it either adds the
 * database version to the title or, if the alias failed, leads the user to the settings dialog.
 * After that dialog the configuration is loaded again, so later actions work with the new values.
 */
#include "util/utilitario.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QWidget>

#include "platform/core/clock.h"
#include "platform/core/inifile.h"
#include "platform/core/paths.h"
#include "platform/core/process.h"
#include "shared/connfiles.h"
#include "util/aliases.h"
#include "util/configbanco.h"
#include "util/copiatabela.h"
#include "util/processatabela.h"
#include "util/sqlconsole.h"
#include "util/updatedriver.h"

namespace vd::util {

void WidgetPrompts::message(const QString& text) {
  QMessageBox::information(parent_, QStringLiteral("VENDRINO"), text);
}

void WidgetPrompts::error(const QString& text) {
  QMessageBox::critical(parent_, QStringLiteral("VENDRINO - Utilitário para Banco de Dados"), text);
}

// Anything other than Yes counts as a refusal, including closing the box.
bool WidgetPrompts::confirm(const QString& text) {
  return QMessageBox::question(parent_, QStringLiteral("VENDRINO"), text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

// The version suffix is added to this text anew each time, not to the current title, so repeated
// updates do not pile up suffixes.
QString TFUtilitario::baseCaption() {
  return QStringLiteral("[0006] VENDRINO - Utilitário de Banco de Dados");
}

TFUtilitario::TFUtilitario(Prompts* prompts, QWidget* parent) : QMainWindow(parent) {
  // Callers may pass their own prompts, which are kept as a plain pointer and must outlive the
  // window. Without them the window creates message boxes and owns them.
  if (!prompts) {
    ownPrompts_ = std::make_unique<WidgetPrompts>(this);
    prompts = ownPrompts_.get();
  }
  prompts_ = prompts;
  setObjectName(QStringLiteral("TFUtilitario"));
  setWindowTitle(baseCaption());
  auto* central = new QWidget(this);
  auto* grid = new QGridLayout(central);
  // Creates a button in the first grid row and stores it in the member passed by reference. The
  // central widget is its parent and deletes it.
  auto button = [&](QToolButton*& b, const char* name, const QString& caption, const QString& hint, int col) {
    b = new QToolButton(central);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    grid->addWidget(b, 0, col);
  };
  button(Copiar, "Copiar", QStringLiteral("&Cópia de Segurança"), QStringLiteral("Realiza a Cópia de Segurança"), 0);
  button(Atualizar, "Atualizar", QStringLiteral("&Atualização de Tabelas"),
         QStringLiteral("Cria e Atualiza Tabelas Alteradas ou não Existentes"), 1);
  // Despite its name this button opens the SQL console; BtnSair is the one that closes the window.
  button(Sair, "Sair", QStringLiteral("&SQL"), QStringLiteral("Abre a tela para comandos SQL"), 2);
  button(Rede, "Rede", QStringLiteral("C&onfiguração da Rede"), QStringLiteral("Configura os computadores da rede"), 3);
  button(BtnTabela, "BtnTabela", QStringLiteral("Copiar &Tabela"), QStringLiteral("Copiar Tabelas"), 4);
  button(BtnSair, "BtnSair", QStringLiteral("Sai&r"), QStringLiteral("Sair"), 5);
  Memo1 = new QPlainTextEdit(central);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  // Stays hidden until an update reports its first line through the memo callback.
  Memo1->setVisible(false);
  grid->addWidget(Memo1, 1, 0, 1, 6);
  setCentralWidget(central);

  auto* configurar = menuBar()->addMenu(QStringLiteral("Configurar"));
  MConfig = configurar->addAction(QStringLiteral("Banco de Dados"));
  MConfig->setObjectName(QStringLiteral("MConfig"));
  auto* scripts = menuBar()->addMenu(QStringLiteral("Scripts do Banco"));
  MixFiscal1 = scripts->addAction(QStringLiteral("Mix Fiscal"));
  MixFiscal1->setObjectName(QStringLiteral("MixFiscal1"));
  MixFiscal1->setCheckable(true);

  connect(Copiar, &QToolButton::clicked, this, [this] { CopiarClick(); });
  connect(Atualizar, &QToolButton::clicked, this, [this] { AtualizarClick(); });
  connect(Rede, &QToolButton::clicked, this, [this] { RedeClick(); });
  connect(Sair, &QToolButton::clicked, this, [this] { SairClick(); });
  connect(BtnTabela, &QToolButton::clicked, this, [this] { BtnTabelaClick(); });
  connect(MConfig, &QAction::triggered, this, [this] { RedeClick(); });
  connect(BtnSair, &QToolButton::clicked, this, &QWidget::close);
  // Listens to triggered, which a user's click emits but setChecked does not. FormCreate can
  // therefore set the tick from the file without this handler writing the file back.
  connect(MixFiscal1, &QAction::triggered, this, [this] { MixFiscal1Click(); });

  builders_ = &schema::allBuilders();
  // Comes last because it sets the tick of the Mix Fiscal action and may show a message, so both
  // the widgets and the prompts must exist.
  FormCreate();
}

TFUtilitario::~TFUtilitario() = default;

void TFUtilitario::LerINI(const QString& folder) {
  const connfiles::UtilConfig c = connfiles::readConfigBanco(folder, NomeBanco);
  NomeBanco = c.nomeBanco;
  Usuario = c.usuario;
  Senha = c.senha;
  CaminhoApp = c.caminhoApp;
  MixFiscal = c.mixFiscal;
}

// Runs at construction and again after the settings dialog, so it must be repeatable: it refreshes
// the fields and the tick and creates no widgets.
void TFUtilitario::FormCreate() {
  CaminhoPrograma = incluiBarra(vd::programFolder());
  const QString folder = vd::programFolder();
  // On a first start without a configuration file, one is written with Paradox as the database
  // kind, and the field is set to match.
  if (QFile::exists(QDir(folder).filePath(QLatin1String(connfiles::kConfigBanco)))) {
    LerINI(folder);
  } else {
    NomeBanco.clear();
    EscreverArquivoINI(QDir(folder).filePath(QLatin1String(connfiles::kConfigBanco)), "BANCO", "Nome",
                       QLatin1String(connfiles::kKindParadox));
    NomeBanco = QLatin1String(connfiles::kKindParadox);
  }
  // The comparison is exact. Any other value, an empty one included, leaves the tick as it was.
  if (MixFiscal == QLatin1String("True"))
    MixFiscal1->setChecked(true);
  else if (MixFiscal == QLatin1String("False"))
    MixFiscal1->setChecked(false);

  AliasRegistry reg;
  // The alias is looked up twice. This lookup uses the configured database kind, may tell the user
  // what is wrong, and gives the data folder.
  const AliasLookup data = caminhoDoAlias(reg, QStringLiteral("Admin"), NomeBanco, CaminhoApp);
  if (!data.message.isEmpty()) prompts_->message(data.message);
  CaminhoDados = incluiBarra(data.folder);
  // The second lookup uses the kind without messages; its message is not shown. It alone decides
  // ErroCaminho, which governs the start dialog and the version stamp.
  const AliasLookup silent =
      caminhoDoAlias(reg, QStringLiteral("Admin"), QLatin1String(connfiles::kKindFirebirdNoMsg), CaminhoApp);
  CaminhoAlias = incluiBarra(silent.folder);
  ErroCaminho = silent.error;
}

void TFUtilitario::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (!shown_) {
    // A window gets a show event each time it is shown, but the start steps belong to the first
    // one. The flag is set before the call because FormShow can open dialogs, during which another
    // show event could arrive.
    shown_ = true;
    FormShow();
  }
}

void TFUtilitario::FormShow() {
  if (!ErroCaminho && NomeBanco == QLatin1String(connfiles::kKindFirebird)) {
    try {
      auto db = AbreConexaoFB();
      const QString v = db ? versionCaption(*db) : QString();
      if (!v.isEmpty()) setWindowTitle(baseCaption() + v);
    } catch (...) {
      // A database that cannot be reached leaves the caption without version.
    }
  }
  if (ErroCaminho) {
    // The answer is stored before the dialog opens, since the dialog is given this window.
    InstalarLocal = prompts_->confirm(QStringLiteral("A base de dados será instalada neste computador?"));
    RedeClick();
  }
}

// Returns null for other database kinds and throws if the connection cannot be opened. The
// parameters go into the memo first, so they are there even when opening fails.
std::shared_ptr<Connection> TFUtilitario::AbreConexaoFB() {
  if (NomeBanco != QLatin1String(connfiles::kKindFirebird)) return nullptr;
  Memo1->clear();
  for (const QString& v : connfiles::connectionParameterValues(vd::programFolder())) Memo1->appendPlainText(v);
  return openConfiguredConnection(vd::programFolder());
}

// Copies the current fields into the environment and leaves the whole sequence to runAtualizar,
// which also shows the questions and errors. The callbacks capture this window and are used while
// that call runs.
void TFUtilitario::AtualizarClick() {
  DriverEnvironment env;
  env.folder = vd::programFolder();
  env.nomeBanco = NomeBanco;
  env.mixFiscal = MixFiscal;
  env.caminhoDados = CaminhoDados;
  env.erroCaminho = ErroCaminho;
  env.windows = true;
  env.today = vd::clock().now().date();
  env.prompts = prompts_;
  env.builders = builders_;
  env.paradox = paradox_;
  env.memo = [this](const QString& s) {
    Memo1->appendPlainText(s);
    Memo1->setVisible(true);
  };
  // The run owns the progress window and destroys it at its end; the parent given here does not
  // delete it a second time, as a destroyed widget leaves its parent.
  env.makeProgress = [this]() -> std::unique_ptr<Progress> {
    auto w = std::make_unique<TFProcessaTabela>(this);
    w->show();
    return w;
  };
  // Keeps the user from starting a second action here while the update runs and the progress
  // window is on screen.
  setEnabled(false);
  const DriverOutcome out = runAtualizar(env);
  setEnabled(true);
  // An empty caption means no version was obtained, for example after a refusal or an error, so
  // the old title stays.
  if (!out.caption.isEmpty()) setWindowTitle(baseCaption() + out.caption);
}

// A Firebird database is handed to the FdbBackup program and not copied as a file; without that
// program there is only a message. Other kinds are copied by backupCopy once the user agrees.
void TFUtilitario::CopiarClick() {
  const QString folder = vd::programFolder();
  if (NomeBanco == QLatin1String(connfiles::kKindFirebird)) {
    const QString fdb = QDir(folder).filePath(QStringLiteral("FdbBackup"));
    if (QFile::exists(fdb)) {
      // Automatico is emptied for this manual backup, whereas the update writes TRUE there and
      // passes True as the argument. It is written before the program starts.
      EscreverArquivoINI(QDir(folder).filePath(QStringLiteral("config.ini")), "BANCO", "Automatico", QString());
      vd::runAndWait(fdb, {QStringLiteral("--janela"), QStringLiteral("False")}, folder);
    } else {
      prompts_->message(QStringLiteral("Utilitário para Backup´s Firebird não se encontra no caminho correto."));
    }
    return;
  }
  CopiaManual = true;
  if (prompts_->confirm(QStringLiteral("Deseja efetuar a cópia de segurança? "))) {
    const BackupResult r = backupCopy(CaminhoDados, vd::clock().now().date(), true);
    // A database an engine holds open is not copied as a file: the user is told, not left believing it is.
    if (!r.inUse.isEmpty())
      prompts_->message(
          QStringLiteral("Banco de dados em uso, não copiado: %1").arg(r.inUse.join(QStringLiteral(", "))));
  }
}

void TFUtilitario::RedeClick() {
  TFConfigBanco dlg(*this, *prompts_, this);
  dlg.FormActivate();
  // FormActivate may already have ended the matter or closed the dialog, so it is run modally only
  // if it is still showing.
  if (!dlg.endProgram && dlg.isVisible()) dlg.exec();
  // Ending the program closes this window and skips the reload below, which otherwise brings the
  // saved settings into the fields.
  if (dlg.endProgram) {
    close();
    return;
  }
  FormCreate();
}

// Updates the field as well as the file, so the next update follows the new choice without reading
// the configuration again. The words True and False must stay exact, because FormCreate and
// runAtualizar compare against them.
void TFUtilitario::MixFiscal1Click() {
  // The action toggled its own tick before this runs.
  MixFiscal = MixFiscal1->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
  EscreverArquivoINI(QDir(vd::programFolder()).filePath(QLatin1String(connfiles::kConfigBanco)), "SCRIPT", "MIXFISCAL",
                     MixFiscal);
}

void TFUtilitario::EscreverArquivoINI(const QString& path, const QString& section, const QString& key,
                                      const QString& value) {
  vd::IniFile(path).writeString(section, key, value);
}

QString TFUtilitario::LerIniParamg() {
  const QString folder = vd::programFolder();
  const QString cfg = QDir(folder).filePath(QLatin1String(connfiles::kConfigBanco));
  // Reads the database kind from the file, not from the field, and assumes Paradox when there is
  // no file. The lookup that follows also overwrites ErroCaminho, so calling this changes the
  // window's state.
  const QString kind =
      QFile::exists(cfg) ? vd::IniFile(cfg).readString("BANCO", "Nome") : QLatin1String(connfiles::kKindParadox);
  AliasRegistry reg;
  const AliasLookup l = caminhoDoAlias(reg, QStringLiteral("Admin"), kind, CaminhoApp);
  ErroCaminho = l.error;
  const QString file = QDir(vd::mapWindowsPath(incluiBarra(l.folder))).filePath(QStringLiteral("ParamgBD.ini"));
  // Returns an empty text when the alias has no folder or the file is absent, so a caller cannot
  // tell these from an empty value.
  if (l.folder.isEmpty() || !QFile::exists(file)) return {};
  return vd::IniFile(file).readString("4.18.382", "PARAMG");
}

// Opens a new connection for each console, whatever NomeBanco says. A missing connection file or a
// refused login arrives as an exception and is shown as an error.
void TFUtilitario::SairClick() {
  const QString folder = vd::programFolder();
  try {
    openSqlConsole(openConfiguredConnection(folder), *prompts_, CaminhoAlias,
                   QDir(folder).filePath(QLatin1String(kSqlConsoleLog)), this);
  } catch (const std::exception& e) {
    prompts_->error(QString::fromUtf8(e.what()));
  }
}

// The source file is reached as the installation's own database is (same server, the user's credentials).
void TFUtilitario::BtnTabelaClick() {
  const QString folder = vd::programFolder();
  try {
    const FirebirdParams configured = configuredFirebirdParams(folder);
    // Holds its own copy of the settings and changes only a further copy per call, so one source's
    // path or login does not carry over to the next.
    auto firebird = [configured](const QString& path, const QString& user, const QString& password) {
      FirebirdParams p = configured;
      // In "srv:C:\data\a.fdb" the first colon is at 3, so "srv:" is kept and the new path follows
      // it. In "C:\data\a.fdb" it is at 1, and without a colon it is -1; both mean no server, and
      // the path is used alone.
      const int colon = p.database.indexOf(QLatin1Char(':'));
      const bool server = colon > 1;  // "host:path", not a drive letter
      p.database = server ? p.database.left(colon + 1) + path : path;
      p.user = user;
      p.password = password;
      return openFirebird(p);
    };
    // Local files need no login, so user and password are ignored; the parameters are there to
    // match the Firebird opener.
    auto local = [](const QString& path, const QString&, const QString&) { return openLocal(path); };
    TFCopiaTabela dlg(openConfiguredConnection(folder), *prompts_, NomeBanco == QLatin1String(connfiles::kKindFirebird),
                      firebird, local, connfiles::driverAdminPassword(folder), this);
    dlg.exec();
  } catch (const std::exception& e) {
    prompts_->error(QString::fromUtf8(e.what()));
  }
}

}  // namespace vd::util
