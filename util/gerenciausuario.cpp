/*
 * Runs a two-page dialog: one page adds and drops server users over admin_, the other reads and
 * writes one user's rights on one table over database_. Both pages share the current row of the
 * user list, read through usuarioAtual(), so the grants page works for the user selected there.
 * Opening that page goes through abrePermissoes(), which fills the table list, and later row
 * changes reload the five boxes through carregaPermissoes(). A button handler writes to the server
 * only after prompts_ has confirmed, and a failed write is shown as a message while the dialog
 * stays open.
 */
#include "util/gerenciausuario.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "util/fbusers.h"
#include "util/tablecopy.h"

namespace vd::util {

namespace {

const QString kSysdba = QStringLiteral("SYSDBA");

// The parts are decoded as UTF-8, which keeps the accented letters of the messages, and joined
// with a carriage return, not a newline: {"A", "B"} becomes "A", CR, "B".
QString lines(std::initializer_list<const char*> parts) {
  QStringList l;
  for (const char* p : parts) l << QString::fromUtf8(p);
  return l.join(QLatin1Char('\r'));
}

// The item order is a rule: index 0 is "Sim" and index 1 is "Não", and carregaPermissoes() sets
// the boxes by these numbers. A new box starts at "Não", so it shows no right before any grants
// are loaded.
QComboBox* simNao() {
  auto* c = new QComboBox;
  c->addItems({QStringLiteral("Sim"), QStringLiteral("Não")});
  c->setCurrentIndex(1);
  return c;
}

// Compares the caption, not the index, so the text here and the one in simNao() have to change
// together.
bool sim(const QComboBox* c) {
  return c->currentText() == QLatin1String("Sim");
}

}  // namespace

// The dialog shares ownership of both connections but keeps only a reference to prompts, which
// must therefore outlive it.
TFGerenciaUsuario::TFGerenciaUsuario(std::shared_ptr<Connection> admin, std::shared_ptr<Connection> database,
                                     Prompts& prompts, QWidget* parent)
    : QDialog(parent), admin_(std::move(admin)), database_(std::move(database)), prompts_(prompts) {
  setWindowTitle(QStringLiteral("[1372] VENDRINO - Gerencia Usuário"));
  PGerenciaUsuario = new QTabWidget(this);

  // Widgets created here without a parent get one when their layout or tab takes them in, so they
  // are deleted together with the dialog.
  auto* users = new QWidget;
  EdtUsuario = new QLineEdit;
  EdtUsuario->setMaxLength(30);
  Edt_Password = new QLineEdit;
  Edt_Password->setMaxLength(30);
  Edt_Password->setEchoMode(QLineEdit::Password);
  BtnGravar = new QPushButton(QStringLiteral("Gravar"));
  BtnGravar->setToolTip(QStringLiteral("Gravar Usuário"));
  BtnExcluir = new QPushButton(QStringLiteral("Excluir"));
  BtnExcluir->setToolTip(QStringLiteral("Deletar Usuário"));
  DBUsuario = new QListWidget;
  auto* uf = new QFormLayout;
  uf->addRow(QStringLiteral("Usuário"), EdtUsuario);
  uf->addRow(QStringLiteral("Senha"), Edt_Password);
  auto* ub = new QHBoxLayout;
  ub->addWidget(BtnGravar);
  ub->addWidget(BtnExcluir);
  auto* ul = new QVBoxLayout(users);
  ul->addLayout(uf);
  ul->addLayout(ub);
  ul->addWidget(DBUsuario);

  auto* grants = new QWidget;
  lstTabelas = new QListWidget;
  GrantSelect = simNao();
  GrantUpdate = simNao();
  GrantDelete = simNao();
  GrantInsert = simNao();
  GrantReference = simNao();
  BtnCommit = new QPushButton(QStringLiteral("Confirmar"));
  BtnCommit->setToolTip(QStringLiteral("Confirmar Permissões ao Usuário"));
  auto* gf = new QFormLayout;
  gf->addRow(QStringLiteral("Select"), GrantSelect);
  gf->addRow(QStringLiteral("Update"), GrantUpdate);
  gf->addRow(QStringLiteral("Delete"), GrantDelete);
  gf->addRow(QStringLiteral("Insert"), GrantInsert);
  gf->addRow(QStringLiteral("Reference"), GrantReference);
  auto* gl = new QVBoxLayout(grants);
  gl->addWidget(new QLabel(QStringLiteral("Tabelas")));
  gl->addWidget(lstTabelas);
  gl->addLayout(gf);
  gl->addWidget(BtnCommit);

  PGerenciaUsuario->addTab(users, QStringLiteral("Gerenciar Usuário"));
  PGerenciaUsuario->addTab(grants, QStringLiteral("Conceder e Revogar Permissões"));
  Bsair = new QPushButton(QStringLiteral("Sair"));
  Bsair->setToolTip(QStringLiteral("Sair"));
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(PGerenciaUsuario);
  layout->addWidget(Bsair, 0, Qt::AlignTop);

  connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
  connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
  connect(DBUsuario, &QListWidget::itemDoubleClicked, this, [this] { DBUsuarioDblClick(); });
  // Each change of row replaces what the boxes show, so choices not yet confirmed for the previous
  // table are lost.
  connect(lstTabelas, &QListWidget::currentRowChanged, this, [this] { carregaPermissoes(); });
  connect(BtnCommit, &QPushButton::clicked, this, [this] { BtnCommitClick(); });
  connect(Bsair, &QPushButton::clicked, this, &QDialog::reject);
  // Page 1 is the grants page because it is added second. When abrePermissoes() refuses, going
  // back to page 0 fires this signal again, and the test on page ends it there.
  connect(PGerenciaUsuario, &QTabWidget::currentChanged, this, [this](int page) {
    if (page == 1 && !abrePermissoes()) PGerenciaUsuario->setCurrentIndex(0);
  });
  // textEdited comes from typing only, not from setText(), so writing the upper-case text back
  // does not call this handler again.
  connect(EdtUsuario, &QLineEdit::textEdited, this, [this](const QString& t) {
    EdtUsuario->setText(t.toUpper());
    BtnGravar->setEnabled(true);
  });
  recarregaUsuarios();
}

// Clearing the list also drops the selection, so usuarioAtual() is empty until a row is chosen
// again. The handler for a new user passes the name to get it selected; the default empty text
// matches no user name and selects nothing.
void TFGerenciaUsuario::recarregaUsuarios(const QString& current) {
  DBUsuario->clear();
  DBUsuario->addItems(firebirdUsers(*admin_));
  const auto found = DBUsuario->findItems(current, Qt::MatchExactly);
  if (!found.isEmpty()) DBUsuario->setCurrentItem(found.first());
}

// An empty string stands for "no row selected", and the callers test for it before they use the
// name.
QString TFGerenciaUsuario::usuarioAtual() const {
  return DBUsuario->currentItem() ? DBUsuario->currentItem()->text() : QString();
}

// The name is trimmed and upper-cased before anything else, so " maria " is looked up and saved as
// "MARIA". Both fields are checked before the question is asked, and the focus goes to the first
// one left empty.
void TFGerenciaUsuario::BtnGravarClick() {
  const QString user = EdtUsuario->text().trimmed().toUpper();
  if (user.isEmpty()) {
    prompts_.error(lines({"Atenção!", "Campo Usuário está não está preenchido. Por favor verifique!"}));
    EdtUsuario->setFocus();
    return;
  }
  if (Edt_Password->text().isEmpty()) {
    prompts_.error(lines({"Atenção!", "Campo Senha está não está preenchido. Por favor verifique!"}));
    Edt_Password->setFocus();
    return;
  }
  if (!prompts_.confirm(QStringLiteral("Você tem certeza de que deseja incluir esse novo usuário?"))) return;
  if (!DBUsuario->findItems(user, Qt::MatchExactly).isEmpty()) return;  // an existing user stays as it is
  // On failure the list and both fields stay as they were, so the entry can be corrected and saved
  // again.
  try {
    saveFirebirdUser(*admin_, user, Edt_Password->text());
  } catch (const std::exception& e) {
    prompts_.error(QString::fromUtf8(e.what()));
    return;
  }
  recarregaUsuarios(user);
  EdtUsuario->setFocus();
}

// The user to drop is the one named in the edit field; the list selection is used only for the
// SYSDBA test.
void TFGerenciaUsuario::BtnExcluirClick() {
  const QString user = EdtUsuario->text().trimmed().toUpper();
  // SYSDBA in either place, typed or selected, ends the call without a message, before the
  // question is asked.
  if (user == kSysdba || usuarioAtual() == kSysdba) return;
  if (!prompts_.confirm(QStringLiteral("Você tem certeza de que deseja excluir o usuário selecionado?"))) return;
  // A name that is not in the loaded list, an empty one included, never reaches the server.
  if (DBUsuario->findItems(user, Qt::MatchExactly).isEmpty()) return;
  try {
    dropFirebirdUser(*admin_, user);
  } catch (const std::exception& e) {
    prompts_.error(QString::fromUtf8(e.what()));
    return;
  }
  recarregaUsuarios();
  EdtUsuario->setFocus();
}

// Brings the selected user into the edit fields, which is how BtnExcluirClick() gets its name from
// a double click. SYSDBA is turned away here, so it cannot be loaded this way.
void TFGerenciaUsuario::DBUsuarioDblClick() {
  const QString user = usuarioAtual();
  if (user.isEmpty() || user == kSysdba) return;
  // setText() does not emit textEdited, so the handler that enables the save button does not run
  // and the button stays disabled as set below.
  EdtUsuario->setText(user);
  Edt_Password->clear();  // the server keeps no password that could be shown back
  EdtUsuario->setReadOnly(true);
  BtnGravar->setEnabled(false);
  BtnExcluir->setEnabled(true);
  Edt_Password->setFocus();
}

bool TFGerenciaUsuario::abrePermissoes() {
  const QString user = usuarioAtual();
  if (user.isEmpty() || user == kSysdba) {
    prompts_.error(lines({"Atenção!", "Operação não permitida para esse usuário."}));
    return false;
  }
  // Filling the list and choosing its first row would each be able to fire currentRowChanged and
  // query the grants again. With the signals blocked until return, the single call of
  // carregaPermissoes() below does the loading; it is also needed when there are no tables, to
  // reset the boxes.
  const QSignalBlocker block(lstTabelas);
  lstTabelas->clear();
  lstTabelas->addItems(copyableTables(*database_));
  if (lstTabelas->count() > 0) lstTabelas->setCurrentRow(0);
  carregaPermissoes();
  return true;
}

// Shows what the server holds for the selected user and table. Without one of the two there is no
// query, and the boxes show the default values of TableGrants.
void TFGerenciaUsuario::carregaPermissoes() {
  const QString user = usuarioAtual();
  const QString table = lstTabelas->currentItem() ? lstTabelas->currentItem()->text() : QString();
  TableGrants g;
  if (!user.isEmpty() && !table.isEmpty()) g = grantsOf(*database_, user, table);
  const std::pair<QComboBox*, bool> fields[] = {
      {GrantSelect, g.select}, {GrantUpdate, g.update},        {GrantDelete, g.del},
      {GrantInsert, g.insert}, {GrantReference, g.references},
  };
  // Index 0 is "Sim" and 1 is "Não", as simNao() adds them.
  for (const auto& [box, on] : fields) box->setCurrentIndex(on ? 0 : 1);
}

void TFGerenciaUsuario::BtnCommitClick() {
  const QString user = usuarioAtual();
  const QString table = lstTabelas->currentItem() ? lstTabelas->currentItem()->text() : QString();
  // Tested again here because the selection is read afresh on each click, and setGrants() needs
  // both a user and a table.
  if (user.isEmpty() || user == kSysdba || table.isEmpty()) return;
  if (!prompts_.confirm(lines({"Atenção", "Você tem certeza que deseja aplicar essas modificação?"}))) return;
  // All five rights are passed, not just the changed ones: a box at "Não" goes to setGrants() as
  // false.
  const TableGrants g{.select = sim(GrantSelect),
                      .update = sim(GrantUpdate),
                      .del = sim(GrantDelete),
                      .insert = sim(GrantInsert),
                      .references = sim(GrantReference)};
  // After an error the boxes keep the choices made, which then may differ from the server until
  // the row is loaded again.
  try {
    setGrants(*database_, user, table, g);
  } catch (const std::exception& e) {
    prompts_.error(QString::fromUtf8(e.what()));
  }
}

}  // namespace vd::util
