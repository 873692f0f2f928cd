#include "util/configbanco.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "platform/core/inifile.h"
#include "platform/core/paths.h"
#include "platform/data/connection.h"
#include "shared/connfiles.h"
#include "util/aliases.h"
#include "util/gerenciausuario.h"
#include "util/updatedriver.h"
#include "util/utilitario.h"

namespace vd::util {

static const QString kFirebird = QStringLiteral("Firebird");
static const QString kParadox = QStringLiteral("Paradox");
static const QString kServidor = QStringLiteral("Servidor");
static const QString kEstacao = QStringLiteral("Estação");

TFConfigBanco::TFConfigBanco(TFUtilitario& main, Prompts& prompts, QWidget* parent)
    : QDialog(parent), main_(main), prompts_(prompts) {
  setObjectName(QStringLiteral("TFConfigBanco"));
  setWindowTitle(QStringLiteral("[1203] VENDRINO - Configuração de Banco de Dados"));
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
  BtnGerenciarUsuarios->setEnabled(false);  // on the server of a Firebird installation only
  StatusBar1 = new QStatusBar(this);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Banco"), CbBancos);
  form->addRow(QStringLiteral("Tipo"), CbTipoBanco);
  form->addRow(QStringLiteral("Computador"), CBComputador);
  form->addRow(QStringLiteral("Alias"), CbmAlias);
  form->addRow(QStringLiteral("Caminho do Banco de Dados"), Edt_DataBase);
  form->addRow(QStringLiteral("Caminho do Path do Bancos"), Edt_Caminho);
  form->addRow(QStringLiteral("Net Dir"), Edt_NetDir);
  form->addRow(QStringLiteral("Usuário"), Edt_UserName);
  form->addRow(QStringLiteral("Senha"), Edt_Password);
  form->addRow(QStringLiteral("Caminho do Servidor de Aplicativos"), Edt_CaminhoApp);
  form->addRow(QStringLiteral("Memória Paradox"), CmbMemoria);
  form->addRow(QStringLiteral("SharedMemLocation"), CmbSharedMemLocation);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BtnGravar);
  buttons->addWidget(BtnTestar);
  buttons->addWidget(BtnGerenciarUsuarios);
  auto* v = new QVBoxLayout(this);
  v->addLayout(form);
  v->addLayout(buttons);
  v->addWidget(StatusBar1);

  connect(CbBancos, &QComboBox::activated, this, [this] { CbBancosChange(); });
  connect(CbTipoBanco, &QComboBox::activated, this, [this] { CbTipoBancoChange(); });
  connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
  connect(BtnTestar, &QPushButton::clicked, this, [this] { BtnTestarClick(); });
  connect(BtnGerenciarUsuarios, &QPushButton::clicked, this, [this] { BtnGerenciarUsuariosClick(); });
  for (QComboBox* c : {CbBancos, CbTipoBanco})
    connect(c, &QComboBox::currentTextChanged, this, [this] {
      BtnGerenciarUsuarios->setEnabled(CbBancos->currentText() == kFirebird && CbTipoBanco->currentText() == kServidor);
    });
  for (QLineEdit* e : {Edt_DataBase, Edt_Caminho, Edt_NetDir, Edt_CaminhoApp})
    connect(e, &QLineEdit::editingFinished, this, [this, e] { stripQuotes(e); });
  connect(Edt_UserName, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (t != t.toUpper()) Edt_UserName->setText(t.toUpper());
  });

  // Creation.
  aliasBox_ = main_.LerIniParamg() == QLatin1String("Sim");
  CbmAlias->setVisible(aliasBox_);
  folder_ = vd::programFolder();
  if (main_.NomeBanco.isEmpty()) {
    CbBancos->setCurrentText(kFirebird);
    CbBancosChange();
  } else if (main_.NomeBanco == QLatin1String(connfiles::kKindFirebird)) {
    CbBancos->setCurrentText(kFirebird);
  } else if (main_.NomeBanco == QLatin1String(connfiles::kKindParadox)) {
    CbBancos->setCurrentText(kParadox);
  }
  CarregaParametros();
}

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
  } else if (CbTipoBanco->currentText() != kEstacao) {
    CBComputador->setCurrentText(QStringLiteral("localhost"));
  }
  Edt_DataBase->setVisible(fb);
  Edt_Password->setVisible(fb);
  Edt_Caminho->setVisible(!fb);
  Edt_NetDir->setVisible(!fb);
  CmbMemoria->setEnabled(!fb);
  Edt_CaminhoApp->setVisible(fb);
  CarregaParametros();
}

void TFConfigBanco::CbTipoBancoChange() {
  if (CbTipoBanco->currentText() != kEstacao) {
    CBComputador->setCurrentText(QStringLiteral("localhost"));
    CBComputador->setEnabled(false);
    return;
  }
  CBComputador->setEnabled(true);
  if (CBComputador->findText(QStringLiteral("localhost")) < 0) CBComputador->addItem(QStringLiteral("localhost"));
  Edt_DataBase->setText(QStringLiteral("C:\\Dravo\\Ruvirozor\\VENDRINO.FDB"));
}

void TFConfigBanco::CarregaParametros() {
  vd::IniFile ini(QDir(folder_).filePath(QLatin1String(connfiles::kConfigBanco)));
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
    if (aliasBox_) CbmAlias->setCurrentText(ini.readString("Alias", "Name"));
    Edt_CaminhoApp->setText(ini.readString(sec, "CaminhoApp"));
  } else if (CbBancos->currentText() == kParadox) {
    const QString sec = QLatin1String(connfiles::kKindParadox);
    Edt_UserName->clear();
    Edt_Password->clear();
    Edt_Caminho->setText(ini.readString(sec, "Caminho"));
    Edt_NetDir->setText(ini.readString(sec, "NetDir"));
    place(sec);
    CBComputador->setCurrentText(QString());
    CBComputador->setEnabled(false);
    if (aliasBox_) CbmAlias->setCurrentText(ini.readString("Alias", "Name"));
    QString mem = ini.readString(sec, QStringLiteral("MemóriaBDE")).trimmed();
    CmbMemoria->setCurrentIndex(CmbMemoria->findText(mem.isEmpty() ? QStringLiteral("32768") : mem));
    CmbSharedMemLocation->setCurrentIndex(CmbSharedMemLocation->findText(ini.readString(sec, "SharedMemLocation")));
  }
}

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
    const QString path = s.computador.isEmpty() || s.computador == QLatin1String("localhost")
                             ? vd::mapWindowsPath(s.caminhoBanco)
                             : s.caminhoBanco;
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
    connfiles::writeDbxConnections(folder_, s);
    reg.add(firebirdAlias(aliasName, connfiles::databaseText(s.computador, s.caminhoBanco)));
  } else if (CbBancos->currentText() == kParadox) {
    if (!QFileInfo(vd::mapWindowsPath(Edt_Caminho->text())).isDir()) {
      prompts_.message(QStringLiteral("Caminho Inválido!"));
      Edt_Caminho->setFocus();
      return;
    }
    reg.add(paradoxAlias(aliasName, Edt_Caminho->text()));
  }
  prompts_.message(reg.exists(aliasName)
                       ? QStringLiteral("Alias Admin criado com sucesso!")
                       : QStringLiteral("Não foi possível criar o alias Admin, por favor crie manualmente!"));
  if (main_.ErroCaminho) endProgram = true;
  accept();
}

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

void TFConfigBanco::FormActivate() {
  if (CbBancos->currentText() != kFirebird || !main_.ErroCaminho) return;
  if (main_.InstalarLocal) {
    // On this computer the embedded engine serves the database: no computer name, no server.
    Edt_DataBase->setText(QDir(folder_).absoluteFilePath(QStringLiteral("VENDRINO.FDB")));
    CBComputador->setCurrentText(QString());
    BtnGravarClick();
  } else {
    CbTipoBanco->setCurrentText(kEstacao);
    CBComputador->setCurrentText(QStringLiteral("SERVIDOR"));
    CbTipoBancoChange();
  }
}

// The user manager works with the credentials typed here: users as the server's administrator, grants on
// the installation's database.
void TFConfigBanco::BtnGerenciarUsuariosClick() {
  if (CbBancos->currentText() != kFirebird || CbTipoBanco->currentText() != kServidor) return;
  try {
    FirebirdParams p = configuredFirebirdParams(folder_);
    p.user = Edt_UserName->text();
    p.password = Edt_Password->text();
    auto database = openFirebird(p);
    if (p.user.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) != 0) p.role = QStringLiteral("RDB$ADMIN");
    TFGerenciaUsuario dlg(openFirebird(p), database, prompts_, this);
    dlg.exec();
  } catch (const std::exception&) {
    prompts_.message(QStringLiteral("Falha na conexão com o banco de dados!"));
  }
}

}  // namespace vd::util
