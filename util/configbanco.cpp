/*
 * Builds the window by hand and moves settings between its fields and the configuration files in
 * the program folder. The kind picked in CbBancos drives everything: AjustaLayout shows that
 * kind's fields and CarregaParametros fills them from its section. Both saving and testing go
 * through GravarINI first, and go no further when it returns false. Saving then registers the
 * alias and closes the window, with database creation, the connection file and the firewall port
 * added for Firebird. The kind is shared with the main window through NomeBanco, which decides the
 * layout the next time the window is created.
 */
#include "util/configbanco.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "platform/core/clock.h"
#include "platform/core/inifile.h"
#include "platform/core/paths.h"
#include "platform/data/connection.h"
#include "shared/connfiles.h"
#include "util/aliases.h"
#include "util/gerenciausuario.h"
#include "util/netsearch.h"
#include "util/updatedriver.h"
#include "util/utilitario.h"

namespace vd::util {

// Texts of the kind box, compared with its current text throughout. NomeBanco and the INI section
// names use the connfiles constants instead, so the two sets must not be mixed.
static const QString kFirebird = QStringLiteral("Firebird");
static const QString kParadox = QStringLiteral("Paradox");
// These two are stored values as well as labels: CarregaParametros accepts a saved place only when
// it equals one of them, so a changed spelling would make existing files lose their selection.
static const QString kServidor = QStringLiteral("Servidor");
static const QString kEstacao = QStringLiteral("Estação");
static const QString kLabelFirebirdExample =
    QStringLiteral("Caminho do Banco de Dados (Ex.: C:\\Dravo\\Ruvirozor\\VENDRINO.FDB)");

TFConfigBanco::TFConfigBanco(TFUtilitario& main, Prompts& prompts, QWidget* parent)
    : QDialog(parent), main_(main), prompts_(prompts) {
  setObjectName(QStringLiteral("TFConfigBanco"));
  setWindowTitle(QStringLiteral("[1203] VENDRINO - Configuração de Banco de Dados"));
  // Adding items to an empty combo selects the first one, so the index is put back to -1. Until
  // something is picked or loaded, the text reads as empty and not as a choice nobody made.
  auto combo = [&](QComboBox*& c, const char* name, QStringList items, bool editable = false) {
    c = new QComboBox(this);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setEditable(editable);
    c->setCurrentIndex(-1);
  };
  auto edit = [&](QLineEdit*& e, const char* name) {
    e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
  };
  combo(CbBancos, "CbBancos", {kFirebird, kParadox});
  combo(CbTipoBanco, "CbTipoBanco", {kServidor, kEstacao});
  combo(CBComputador, "CBComputador", {}, true);
  combo(CbmAlias, "CbmAlias", {QStringLiteral("Admin"), QStringLiteral("AdminF")});
  combo(CmbMemoria, "CmbMemoria", {"1024", "2048", "4096", "8192", "16384", "32768"});
  // A saved value is matched to these entries by exact text. Changing one, even the multiplication
  // sign in the first three, leaves a value saved with the old spelling unselected.
  combo(CmbSharedMemLocation, "CmbSharedMemLocation",
        {QString(), QStringLiteral("0×5BDE"), QStringLiteral("0×6BDE"), QStringLiteral("0×7BDE"), "05BDE", "5BDE"});
  edit(Edt_DataBase, "Edt_DataBase");
  edit(Edt_Caminho, "Edt_Caminho");
  edit(Edt_CaminhoApp, "Edt_CaminhoApp");
  edit(Edt_NetDir, "Edt_NetDir");
  edit(Edt_UserName, "Edt_UserName");
  edit(Edt_Password, "Edt_Password");
  Edt_Password->setEchoMode(QLineEdit::Password);
  Edt_Password->setMaxLength(30);
  BtnGravar = new QPushButton(QStringLiteral("Gravar Parâmetros"), this);
  BtnGravar->setObjectName(QStringLiteral("BtnGravar"));
  BtnGravar->setToolTip(QStringLiteral("Gravar os parâmetros "));
  BtnTestar = new QPushButton(QStringLiteral("Testar Conexão"), this);
  BtnTestar->setObjectName(QStringLiteral("BtnTestar"));
  BtnTestar->setToolTip(QStringLiteral("Testar a conexão"));
  BtnGerenciarUsuarios = new QPushButton(QStringLiteral("Gerenciar Usuários"), this);
  BtnGerenciarUsuarios->setObjectName(QStringLiteral("BtnGerenciarUsuarios"));
  BtnGerenciarUsuarios->setToolTip(QStringLiteral("Gerenciar Usuários"));
  BtnGerenciarUsuarios->setEnabled(false);  // a Firebird installation's
  StatusBar1 = new QStatusBar(this);

  auto label = [&](QLabel*& l, const char* name, const QString& text) {
    l = new QLabel(text, this);
    l->setObjectName(QLatin1String(name));
  };
  label(LblCaminho, "LblCaminho", kLabelFirebirdExample);
  label(LblSegundo, "LblSegundo", QStringLiteral("Usuário"));
  label(LblSenha, "LblSenha", QStringLiteral("Senha"));
  label(LblCaminhoApp, "LblCaminhoApp", QStringLiteral("Caminho do Servidor de Aplicativos"));
  label(LblMemoria, "LblMemoria", QStringLiteral("Memória Paradox"));
  label(LblSharedMem, "LblSharedMem", QStringLiteral("SharedMemLocation"));
  // The path and the second field share their rows: one of each pair is shown, by the kind.
  auto* grid = new QGridLayout;
  int row = 0;
  // Adds one row and advances the counter. A second field goes into the same cell as the first, so
  // AjustaLayout has to hide one of them before the window is usable.
  auto add = [&](QWidget* l, QWidget* a, QWidget* b = nullptr) {
    grid->addWidget(l, row, 0);
    grid->addWidget(a, row, 1);
    if (b) grid->addWidget(b, row, 1);
    ++row;
  };
  add(new QLabel(QStringLiteral("Banco"), this), CbBancos);
  add(new QLabel(QStringLiteral("Tipo"), this), CbTipoBanco);
  add(new QLabel(QStringLiteral("Computador"), this), CBComputador);
  auto* aliasLabel = new QLabel(QStringLiteral("Alias"), this);
  add(aliasLabel, CbmAlias);
  add(LblCaminho, Edt_DataBase, Edt_Caminho);
  add(LblSegundo, Edt_UserName, Edt_NetDir);
  add(LblSenha, Edt_Password);
  add(LblCaminhoApp, Edt_CaminhoApp);
  add(LblMemoria, CmbMemoria);
  add(LblSharedMem, CmbSharedMemLocation);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BtnGravar);
  buttons->addWidget(BtnTestar);
  buttons->addWidget(BtnGerenciarUsuarios);
  auto* v = new QVBoxLayout(this);
  v->addLayout(grid);
  v->addLayout(buttons);
  v->addWidget(StatusBar1);

  // The activated signal comes only from the user's own pick. Code that sets these boxes must call
  // the change handler itself, as the constructor and FormActivate do.
  connect(CbBancos, &QComboBox::activated, this, [this] { CbBancosChange(); });
  connect(CbTipoBanco, &QComboBox::activated, this, [this] { CbTipoBancoChange(); });
  connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
  connect(BtnTestar, &QPushButton::clicked, this, [this] { BtnTestarClick(); });
  connect(BtnGerenciarUsuarios, &QPushButton::clicked, this, [this] { BtnGerenciarUsuariosClick(); });
  // Runs on Enter or when the field loses focus. Text put in by setText does not trigger it, so
  // loaded values stay as they were stored.
  for (QLineEdit* e : {Edt_DataBase, Edt_Caminho, Edt_NetDir, Edt_CaminhoApp})
    connect(e, &QLineEdit::editingFinished, this, [this, e] { stripQuotes(e); });
  // Typed user names are turned to upper case. The setText inside does not emit textEdited, so the
  // handler does not call itself.
  connect(Edt_UserName, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (t != t.toUpper()) Edt_UserName->setText(t.toUpper());
  });

  // Creation.
  aliasBox_ = main_.LerIniParamg() == QLatin1String("Sim");
  // With the box hidden, CarregaParametros leaves the alias unread and saving falls back to the
  // name Admin.
  CbmAlias->setVisible(aliasBox_);
  aliasLabel->setVisible(aliasBox_);
  // The folder and the alias flag must be set before the branches below, because both end in
  // CarregaParametros, which uses them.
  folder_ = vd::programFolder();
  // With no kind known yet, Firebird is preselected and handled like a pick by the user. A known
  // kind is only displayed, with the labels for a window being created. A name that matches
  // neither kind leaves the box unselected, and then nothing is laid out or loaded.
  if (main_.NomeBanco.isEmpty()) {
    CbBancos->setCurrentText(kFirebird);
    CbBancosChange();
  } else {
    if (main_.NomeBanco == QLatin1String(connfiles::kKindFirebird))
      CbBancos->setCurrentText(kFirebird);
    else if (main_.NomeBanco == QLatin1String(connfiles::kKindParadox))
      CbBancos->setCurrentText(kParadox);
    AjustaLayout(false);
    CarregaParametros();
  }
}

// Removes every double quote, as found around a pasted path. The application folder must also end
// in a separator: "C:\Apps" typed with its quotes becomes C:\Apps and then goes through
// incluiBarra, while C:\Apps/ is left alone. An empty field stays empty, so it still means that no
// folder is given.
void TFConfigBanco::stripQuotes(QLineEdit* e) {
  QString t = e->text();
  t.remove(QLatin1Char('"'));
  if (e == Edt_CaminhoApp && !t.isEmpty() && !t.endsWith(QLatin1Char('\\')) && !t.endsWith(QLatin1Char('/')))
    t = incluiBarra(t);
  e->setText(t);
}

void TFConfigBanco::CbBancosChange() {
  const bool fb = CbBancos->currentText() == kFirebird;
  if (!fb) {
    CBComputador->setCurrentText(QString());
    BtnGerenciarUsuarios->setEnabled(false);
  } else {
    BtnGerenciarUsuarios->setEnabled(true);
    if (CbTipoBanco->currentText() != kEstacao) CBComputador->setCurrentText(QStringLiteral("localhost"));
  }
  // While the constructor runs the window is not visible yet, so the focus moves only for a pick
  // made on screen.
  if (CbTipoBanco->isEnabled() && CbTipoBanco->isVisible()) CbTipoBanco->setFocus();
  AjustaLayout(true);
  // Loading comes last, so the stored values of the new kind replace whatever was typed in its
  // fields and not saved.
  CarregaParametros();
}

// The labels and fields of the kind; `chosen`: picked in the window rather than read at its creation.
void TFConfigBanco::AjustaLayout(bool chosen) {
  const bool fb = CbBancos->currentText() == kFirebird;
  const bool pdx = CbBancos->currentText() == kParadox;
  if (fb) {
    LblCaminho->setText(chosen ? QStringLiteral("Caminho do Banco de Dados") : kLabelFirebirdExample);
    LblSegundo->setText(QStringLiteral("Usuário"));
  } else if (pdx) {
    LblCaminho->setText(chosen ? QStringLiteral("Caminho do Path do Bancos")
                               : QStringLiteral("Caminho do Banco de Dados"));
    LblSegundo->setText(QStringLiteral("Net Dir"));
  }
  // Without a recognised kind the visibility of the fields is left untouched.
  if (!fb && !pdx) return;
  Edt_DataBase->setVisible(fb);
  Edt_UserName->setVisible(fb);
  Edt_Password->setVisible(fb);
  LblSenha->setVisible(fb);
  Edt_Caminho->setVisible(pdx);
  Edt_NetDir->setVisible(pdx);
  for (QWidget* w : {static_cast<QWidget*>(CmbMemoria), static_cast<QWidget*>(LblMemoria),
                     static_cast<QWidget*>(CmbSharedMemLocation), static_cast<QWidget*>(LblSharedMem)}) {
    w->setEnabled(pdx);
    w->setVisible(pdx);
  }
  Edt_CaminhoApp->setVisible(fb);
  LblCaminhoApp->setVisible(fb);
  BtnGerenciarUsuarios->setEnabled(fb);
}

// A server is its own computer, so the name is fixed to localhost and locked. Only a station can
// name another machine, and it may search the network for one.
void TFConfigBanco::CbTipoBancoChange() {
  if (CbTipoBanco->currentText() != kEstacao) {
    CBComputador->setCurrentText(QStringLiteral("localhost"));
    CBComputador->setEnabled(false);
    return;
  }
  CBComputador->setEnabled(true);
  if (CBComputador->findText(QStringLiteral("localhost")) < 0) CBComputador->addItem(QStringLiteral("localhost"));
  Edt_DataBase->setText(QStringLiteral("C:\\Dravo\\Ruvirozor\\VENDRINO.FDB"));
  // Declining keeps the computer box editable with its present list, so the name can still be
  // typed.
  if (!prompts_.confirm(QStringLiteral("Deseja procurar automaticamente os computadores da rede?"))) return;
  CBComputador->clear();
  // The search pumps the event loop while it runs, so the fields and the save and test buttons are
  // disabled to keep the settings from changing underneath it.
  const QList<QWidget*> locked{CbBancos,     CbTipoBanco,  CBComputador, Edt_DataBase,
                               Edt_UserName, Edt_Password, BtnGravar,    BtnTestar};
  for (QWidget* w : locked) w->setEnabled(false);
  EnumeraComputador(nullptr);
  StatusBar1->showMessage(QStringLiteral("Operação concluída com sucesso!"));
  // Holds the window for one second so that the closing message can be read before the fields come
  // back.
  vd::sleeper().sleepMs(1000);
  for (QWidget* w : locked) w->setEnabled(true);
  CBComputador->setFocus();
}

// Names are gathered first and added afterwards. The callbacks show progress in the status bar and
// let the window repaint, with user input held back so that no click starts another action during
// the search.
void TFConfigBanco::EnumeraComputador(const NetResource* container) {
  QStringList found;
  enumeraComputador(
      *network, container, found, [this](const QString& text) { StatusBar1->showMessage(text); },
      [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
  for (const QString& name : found)
    if (CBComputador->findText(name) < 0) CBComputador->addItem(name);
}

// Fills the fields of the selected kind from its own section. It writes nothing, and with no kind
// selected it changes nothing.
void TFConfigBanco::CarregaParametros() {
  vd::IniFile ini(QDir(folder_).filePath(QLatin1String(connfiles::kConfigBanco)));
  // A missing or unknown place leaves the current selection as it is.
  auto place = [&](const QString& sec) {
    const QString p = ini.readString(sec, QStringLiteral("Servidor/Estação"));
    if (p == kServidor || p == kEstacao) CbTipoBanco->setCurrentText(p);
  };
  if (CbBancos->currentText() == kFirebird) {
    const QString sec = QLatin1String(connfiles::kKindFirebird);
    Edt_DataBase->setText(ini.readString(sec, "CaminhoBanco"));
    Edt_UserName->setText(ini.readString(sec, "User_Name"));
    Edt_Password->setText(ini.readString(sec, "Password"));
    place(sec);
    CBComputador->setCurrentText(ini.readString(sec, "Computador"));
    // This box is not editable, so a stored name that is not in its list leaves the selection
    // unchanged.
    if (aliasBox_) CbmAlias->setCurrentText(ini.readString("Alias", "Name"));
    Edt_CaminhoApp->setText(ini.readString(sec, "CaminhoApp"));
  } else if (CbBancos->currentText() == kParadox) {
    const QString sec = QLatin1String(connfiles::kKindParadox);
    // The Firebird credentials do not apply to Paradox and are cleared, so they do not linger in
    // the hidden fields.
    Edt_UserName->clear();
    Edt_Password->clear();
    Edt_Caminho->setText(ini.readString(sec, "Caminho"));
    Edt_NetDir->setText(ini.readString(sec, "NetDir"));
    place(sec);
    CBComputador->setCurrentText(QString());
    CBComputador->setEnabled(false);
    if (aliasBox_) CbmAlias->setCurrentText(ini.readString("Alias", "Name"));
    QString mem = ini.readString(sec, QStringLiteral("MemóriaBDE")).trimmed();
    // A blank entry selects 32768. A number outside the list, such as 3000, is not found, so the
    // index becomes -1 and the box shows nothing.
    CmbMemoria->setCurrentIndex(CmbMemoria->findText(mem.isEmpty() ? QStringLiteral("32768") : mem));
    CmbSharedMemLocation->setCurrentIndex(CmbSharedMemLocation->findText(ini.readString(sec, "SharedMemLocation")));
  }
}

// Writes the fields to the configuration files. False means only that a Firebird application
// folder was given and does not exist; this is checked before anything is written, so a refusal
// leaves the files and NomeBanco unchanged. An empty folder is accepted.
bool TFConfigBanco::GravarINI() {
  const QString place = CbTipoBanco->currentIndex() >= 0 ? CbTipoBanco->currentText() : QString();
  if (CbBancos->currentText() == kFirebird) {
    const QString app = Edt_CaminhoApp->text();
    if (!app.isEmpty() && !QFileInfo(vd::mapWindowsPath(app)).isDir()) {
      prompts_.message(QStringLiteral("Caminho do servidor de aplicativos não encontrado, por favor verifique!"));
      Edt_CaminhoApp->setFocus();
      return false;
    }
    main_.NomeBanco = QLatin1String(connfiles::kKindFirebird);
    connfiles::FirebirdSettings s;
    s.computador = CBComputador->currentText();
    s.caminhoBanco = Edt_DataBase->text();
    s.user = Edt_UserName->text();
    s.password = Edt_Password->text();
    s.place = place;
    s.aliasBoxShown = aliasBox_;
    s.aliasName = CbmAlias->currentText();
    s.caminhoApp = app;
    connfiles::writeConfigBancoFirebird(folder_, s);
    connfiles::writeDbxDrivers(folder_);
  } else if (CbBancos->currentText() == kParadox) {
    main_.NomeBanco = QLatin1String(connfiles::kKindParadox);
    connfiles::ParadoxSettings s;
    s.caminho = Edt_Caminho->text();
    s.netDir = Edt_NetDir->text();
    s.place = place;
    s.aliasBoxShown = aliasBox_;
    s.aliasName = CbmAlias->currentText();
    s.memoria = CmbMemoria->currentText();
    s.sharedMemLocation = CmbSharedMemLocation->currentText();
    connfiles::writeConfigBancoParadox(folder_, s);
  }
  return true;
}

void TFConfigBanco::BtnGravarClick() {
  // The settings go to disk before the alias is made, and a refusal keeps the window open for
  // correction.
  if (!GravarINI()) return;
  const QString aliasName =
      aliasBox_ && !CbmAlias->currentText().isEmpty() ? CbmAlias->currentText() : QStringLiteral("Admin");
  AliasRegistry reg;
  if (CbBancos->currentText() == kFirebird) {
    connfiles::FirebirdSettings s;
    s.computador = CBComputador->currentText();
    s.caminhoBanco = Edt_DataBase->text();
    s.user = Edt_UserName->text();
    s.password = Edt_Password->text();
    // An empty computer name and localhost both mean this machine, so the typed Windows path is
    // mapped before the existence check.
    const QString path = s.computador.isEmpty() || s.computador == QLatin1String("localhost")
                             ? vd::mapWindowsPath(s.caminhoBanco)
                             : s.caminhoBanco;
    // Only a server creates the database, and only when the file is absent; an existing one is
    // never touched here.
    if (CbTipoBanco->currentText() == kServidor && !QFile::exists(path)) {
      vd::FirebirdParams p;
      p.database = connfiles::databaseText(s.computador, s.caminhoBanco);
      p.user = s.user;
      p.password = s.password;
      try {
        vd::createFirebirdDatabase(p);
      } catch (const std::exception& e) {
        // Not silent: a database that was not created would only fail later, less clearly.
        StatusBar1->showMessage(QString::fromUtf8(e.what()));
      }
    }
    // Reached even when the creation failed, so the connection file and the alias are still
    // written.
    connfiles::writeDbxConnections(folder_, s);
    // A database served by this machine's embedded engine has no port to open.
    if (!s.computador.isEmpty()) {
      StatusBar1->showMessage(QStringLiteral("Aguarde... Liberando Porta..."));
      // The status bar is repainted before the call that opens the port, which would otherwise
      // hold up the message.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      const FirewallOutcome port = liberarPorta();
      StatusBar1->showMessage(port.opened ? QStringLiteral("Porta Liberada com Sucesso...") : port.message);
    }
    reg.add(firebirdAlias(aliasName, connfiles::databaseText(s.computador, s.caminhoBanco)));
  } else if (CbBancos->currentText() == kParadox) {
    if (!QFileInfo(vd::mapWindowsPath(Edt_Caminho->text())).isDir()) {
      prompts_.message(QStringLiteral("Caminho Inválido!"));
      Edt_Caminho->setFocus();
      return;
    }
    reg.add(paradoxAlias(aliasName, Edt_Caminho->text()));
  }
  // The registry is asked again after the add, so the message reports what is really registered.
  // Either answer still closes the window.
  prompts_.message(reg.exists(aliasName)
                       ? QStringLiteral("Alias Admin criado com sucesso!")
                       : QStringLiteral("Não foi possível criar o alias Admin, por favor crie manualmente!"));
  // Set before accept, so the flag is ready when the dialog's exec returns.
  if (main_.ErroCaminho) endProgram = true;
  accept();
}

// Testing also saves: openConfiguredConnection receives only the folder, so the fields must reach
// the files before it can try them. For Paradox the test is just whether the folder exists.
void TFConfigBanco::BtnTestarClick() {
  if (!GravarINI()) return;
  if (CbBancos->currentText() != kFirebird) {
    prompts_.message(QFileInfo(vd::mapWindowsPath(Edt_Caminho->text())).isDir()
                         ? QStringLiteral("Conexão efetuada com sucesso!")
                         : QStringLiteral("Falha na conexão com o banco de dados!"));
    return;
  }
  try {
    openConfiguredConnection(folder_);
    prompts_.message(QStringLiteral("Conexão efetuada com sucesso!"));
  } catch (const std::exception&) {
    prompts_.message(QStringLiteral("Falha na conexão com o banco de dados!"));
  }
}

// Acts only when the main window has flagged a path error for a Firebird setup. A local
// installation is completed without any input in the fields; otherwise the window is prepared as a
// station.
void TFConfigBanco::FormActivate() {
  if (CbBancos->currentText() != kFirebird || !main_.ErroCaminho) return;
  if (main_.InstalarLocal) {
    // On this computer the embedded engine serves the database: no computer name, no server.
    Edt_DataBase->setText(QDir(folder_).absoluteFilePath(QStringLiteral("VENDRINO.FDB")));
    // An empty computer name makes the save below skip the firewall step.
    CBComputador->setCurrentText(QString());
    BtnGravarClick();
  } else {
    // Setting the box from code emits no activated signal, so the handler is called directly. It
    // enables the computer box, keeps SERVIDOR in it and offers the search.
    CbTipoBanco->setCurrentText(kEstacao);
    CBComputador->setCurrentText(QStringLiteral("SERVIDOR"));
    CbTipoBancoChange();
  }
}

// The user manager works with the credentials typed here: users as the server's administrator, grants on
// the installation's database.
void TFConfigBanco::BtnGerenciarUsuariosClick() {
  if (CbTipoBanco->currentText().toUpper() != QLatin1String("SERVIDOR")) {
    prompts_.error(QStringLiteral("Configuração permitida apenas no servidor"));
    return;
  }
  if (CbBancos->currentText() != kFirebird) return;
  try {
    // The saved settings supply the database, and the typed user and password replace the stored
    // ones, so they can be used before being saved.
    FirebirdParams p = configuredFirebirdParams(folder_);
    p.user = Edt_UserName->text();
    p.password = Edt_Password->text();
    // Opened before the role is set, so the connection for grants runs with the user's own rights.
    // The second one, for managing users, asks for RDB$ADMIN unless the user is SYSDBA in any
    // letter case. Swapping these lines would give both connections the role.
    auto database = openFirebird(p);
    if (p.user.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) != 0) p.role = QStringLiteral("RDB$ADMIN");
    TFGerenciaUsuario dlg(openFirebird(p), database, prompts_, this);
    dlg.exec();
  } catch (const std::exception&) {
    prompts_.message(QStringLiteral("Falha na conexão com o banco de dados!"));
  }
}

}  // namespace vd::util
