/*
 * Copies chosen tables into the destination connection, from a folder of local tables or from a
 * Firebird file, one tab page for each kind of source. Finishing the edit of a path fills the
 * check list, and btn1Click opens the source again and passes each checked table to copyTable. The
 * page in front decides how the source is opened, how a list entry becomes a table name and
 * whether the commit quantity applies, so firebirdPage() is asked throughout. The log, the label
 * and the progress bar are fed by callbacks while copyTable runs.
 */
#include "util/copiatabela.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/core/clock.h"
#include "util/tablecopy.h"

namespace vd::util {

TFCopiaTabela::TFCopiaTabela(std::shared_ptr<Connection> destination, Prompts& prompts, bool firebird,
                             SourceOpener openFirebird, SourceOpener openLocal, const QString& adminPassword,
                             QWidget* parent)
    : QDialog(parent),
      destination_(std::move(destination)),
      prompts_(prompts),
      openFirebird_(std::move(openFirebird)),
      openLocal_(std::move(openLocal)) {
  setWindowTitle(QStringLiteral("[] VENDRINO - Copiar Tabela"));
  pgcBancos = new QTabWidget(this);
  auto* paradox = new QWidget;
  auto* pf = new QFormLayout(paradox);
  EdtBancoParadox = new QLineEdit;
  pf->addRow(QStringLiteral("Base Origem"), EdtBancoParadox);
  auto* fb = new QWidget;
  auto* ff = new QFormLayout(fb);
  EdtBancoFirebird = new QLineEdit;
  Edt_UserName = new QLineEdit(QStringLiteral("SYSDBA"));
  Edt_Password = new QLineEdit(adminPassword);
  Edt_Password->setEchoMode(QLineEdit::Password);
  EdtApply = new QLineEdit;
  EdtApply->setToolTip(QStringLiteral("Quantidade de Registros para Confirmar no banco sua inclusão"));
  ff->addRow(QStringLiteral("Base Origem"), EdtBancoFirebird);
  ff->addRow(QStringLiteral("Username"), Edt_UserName);
  ff->addRow(QStringLiteral("Password"), Edt_Password);
  ff->addRow(QStringLiteral("Qtd. de Reg. p/ \"Apply\""), EdtApply);
  pgcBancos->addTab(paradox, QStringLiteral("  Paradox   "));
  pgcBancos->addTab(fb, QStringLiteral("   Firebird   "));
  // Page 0 holds the local tables and page 1 Firebird; firebirdPage() depends on that order. The
  // page is set before currentChanged is connected, since the handler uses the table list, which
  // does not exist yet at this point.
  pgcBancos->setCurrentIndex(firebird ? 1 : 0);

  ChLstTabelas = new QListWidget;
  btnMarcarTabelas = new QPushButton(QStringLiteral("Marcar todas as Tabelas"));
  btnDesmarcarTabelas = new QPushButton(QStringLiteral("Desmarcar todas as Tabelas"));
  MmoLog = new QPlainTextEdit;
  MmoLog->setReadOnly(true);
  pbProgress = new QProgressBar;
  pbProgress->setValue(0);
  LblProgres = new QLabel;
  btn1 = new QPushButton(QStringLiteral("Copiar"));
  btn1->setToolTip(QStringLiteral("Copiar"));
  btn2 = new QPushButton(QStringLiteral("Sair"));
  btn2->setToolTip(QStringLiteral("Sair"));

  auto* marks = new QHBoxLayout;
  marks->addWidget(btnMarcarTabelas);
  marks->addWidget(btnDesmarcarTabelas);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btn1);
  buttons->addWidget(btn2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pgcBancos);
  layout->addWidget(new QLabel(QStringLiteral("Selecione as Tabelas a serem Importadas")));
  layout->addWidget(ChLstTabelas);
  layout->addLayout(marks);
  layout->addWidget(new QLabel(QStringLiteral("Informações sobre a Importação")));
  layout->addWidget(MmoLog);
  layout->addWidget(pbProgress);
  layout->addWidget(LblProgres);
  layout->addLayout(buttons);

  // The list belongs to the source it was read from, so a change of page empties it along with
  // both paths. clear() does not raise editingFinished, so no new listing starts from here.
  connect(pgcBancos, &QTabWidget::currentChanged, this, [this] {
    EdtBancoParadox->clear();
    EdtBancoFirebird->clear();
    ChLstTabelas->clear();
  });
  connect(EdtBancoParadox, &QLineEdit::editingFinished, this, [this] { EdtBancoParadoxChange(); });
  connect(EdtBancoFirebird, &QLineEdit::editingFinished, this, [this] { EdtBancoFirebirdChange(); });
  connect(btnMarcarTabelas, &QPushButton::clicked, this, [this] { marcar(true); });
  connect(btnDesmarcarTabelas, &QPushButton::clicked, this, [this] { marcar(false); });
  connect(btn1, &QPushButton::clicked, this, [this] { btn1Click(); });
  connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFCopiaTabela::firebirdPage() const {
  return pgcBancos->currentIndex() == 1;
}

static void listTables(QListWidget* list, const QStringList& names) {
  list->clear();
  for (const QString& n : names) {
    // The leading space is part of the item's text, and checkedTables() takes it off again with
    // mid(1); change the two together. Passing the list as parent also appends the item.
    auto* item = new QListWidgetItem(QLatin1Char(' ') + n, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
}

// A folder of local tables: every table file, also in its sub-folders, each once.
void TFCopiaTabela::EdtBancoParadoxChange() {
  ChLstTabelas->clear();
  const QString folder = EdtBancoParadox->text().trimmed();
  // A path that is empty or is not a folder leaves the list empty, without a message.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  QStringList names;
  const QDir dir(folder);
  // QDir name filters ignore case unless told otherwise, so "*.DB" finds "clientes.db" as well.
  for (const QFileInfo& fi : dir.entryInfoList({QStringLiteral("*.DB")}, QDir::Files, QDir::Name))
    if (!names.contains(fi.fileName())) names << fi.fileName();
  listTables(ChLstTabelas, names);
}

void TFCopiaTabela::EdtBancoFirebirdChange() {
  ChLstTabelas->clear();
  QString path = EdtBancoFirebird->text();
  // Quotes around a pasted path are dropped and the result is written back to the field, because
  // openSource() later reads the path from there. setText() does not raise editingFinished, so
  // this handler is not entered again.
  path.remove(QLatin1Char('"'));
  EdtBancoFirebird->setText(path);
  if (path.trimmed().isEmpty()) return;
  try {
    // This connection serves the listing alone; btn1Click opens its own. A failure to open is
    // shown to the user and the list stays empty.
    auto source = openFirebird_(path, Edt_UserName->text(), Edt_Password->text());
    listTables(ChLstTabelas, copyableTables(*source));
  } catch (const std::exception& e) {
    prompts_.error(QString::fromUtf8(e.what()));
  }
}

void TFCopiaTabela::marcar(bool checked) {
  if (ChLstTabelas->count() == 0) {
    prompts_.message(checked ? QStringLiteral("Não há tabelas para serem marcadas!")
                             : QStringLiteral("Não há tabelas para serem desmarcadas!"));
    return;
  }
  for (int i = 0; i < ChLstTabelas->count(); ++i)
    ChLstTabelas->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QStringList TFCopiaTabela::checkedTables() const {
  QStringList out;
  for (int i = 0; i < ChLstTabelas->count(); ++i) {
    const QListWidgetItem* item = ChLstTabelas->item(i);
    if (item->checkState() != Qt::Checked) continue;
    QString name = item->text().mid(1);
    // For example " CLIENTES.DB" loses its space, then its last three characters, and gives
    // "CLIENTES"; right(60) keeps at most the last 60 characters. Firebird entries are table names
    // already and stay whole.
    if (!firebirdPage()) name = name.chopped(3).right(60);  // the file name without ".DB"
    out << name;
  }
  return out;
}

std::shared_ptr<Connection> TFCopiaTabela::openSource() {
  // The openers may throw, so callers need a try around this, as btn1Click has.
  if (firebirdPage()) return openFirebird_(EdtBancoFirebird->text(), Edt_UserName->text(), Edt_Password->text());
  return openLocal_(EdtBancoParadox->text().trimmed(), {}, {});
}

void TFCopiaTabela::setBusy(bool busy) {
  pgcBancos->setEnabled(!busy);
  ChLstTabelas->setEnabled(!busy);
  btn1->setEnabled(!busy);
  btn2->setEnabled(!busy);
}

void TFCopiaTabela::btn1Click() {
  MmoLog->clear();
  pbProgress->setValue(0);
  // A quantity that is not a whole number above zero is refused here, not found out at every row.
  bool whole = false;
  // An empty or non-numeric field gives whole = false. On the local page the value is neither
  // checked nor used, so the field may stay empty there.
  const qint64 applyEvery = EdtApply->text().trimmed().toLongLong(&whole);
  if (firebirdPage() && (!whole || applyEvery < 1)) {
    prompts_.message(QStringLiteral("Insira uma Qtd. de Reg. para Confirmação válida."));
    return;
  }
  if (!prompts_.confirm(QStringLiteral("Deseja Mesmo realizar a copia das Tabelas?"))) return;
  const QString path = firebirdPage() ? EdtBancoFirebird->text() : EdtBancoParadox->text();
  if (path.trimmed().isEmpty()) {
    prompts_.message(QStringLiteral("Informe o Caminho do Banco a ser copiado!"));
    return;
  }
  if (firebirdPage() && Edt_UserName->text().trimmed().isEmpty()) {
    prompts_.message(QStringLiteral("Informe o UserName do Banco a ser copiado!"));
    return;
  }
  if (firebirdPage() && Edt_Password->text().isEmpty()) {
    prompts_.message(QStringLiteral("Informe o Password do Banco a ser copiado!"));
    return;
  }
  // The early returns all lie above this line, and the catch below falls through to
  // setBusy(false), so the controls come back after a failed copy too.
  setBusy(true);
  LblProgres->setText(QStringLiteral("Verificando Tabelas a serem importadas."));
  bool failed = false;
  try {
    auto source = openSource();
    for (const QString& table : checkedTables()) {
      CopyOptions options;
      if (firebirdPage()) {
        options.applyEvery = applyEvery;
        // Passed by address, so the count runs on from one table to the next and from one run to
        // the next instead of starting at zero for each table.
        options.batchCounter = &batchCounter_;
      }
      options.status = [this](const QString& text) { LblProgres->setText(text); };
      // table is held by reference, which works because options lasts no longer than this turn of
      // the loop.
      options.progress = [this, &table](qint64 done, qint64 total) {
        // The maximum goes first, as QProgressBar ignores a value above it. It is at least 1
        // because a range of 0 to 0 would show the busy animation for an empty table.
        pbProgress->setMaximum(int(qMax<qint64>(1, total)));
        pbProgress->setValue(int(done));
        LblProgres->setText(QStringLiteral("Copiando %1 de %2 da tabela %3").arg(done).arg(total).arg(table));
        // Lets the window repaint during the copy but leaves mouse and keyboard events waiting, so
        // nothing can be clicked in the middle of a table.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      };
      const TableCopyResult r = copyTable(
          *source, *destination_, table, [this](const QString& line) { MmoLog->appendPlainText(line); },
          vd::clock().now(), options);
      // Refused rows mark the run as failed, yet the next table is still copied. An exception, by
      // contrast, ends the loop.
      if (r.refused > 0) {
        failed = true;
        prompts_.message(QStringLiteral("Falha na Cópia da Tabela!"));
      }
    }
  } catch (const std::exception& e) {
    failed = true;
    prompts_.error(QString::fromUtf8(e.what()));
  }
  setBusy(false);
  pbProgress->setValue(0);
  if (!failed) prompts_.message(QStringLiteral("Cópia Concluida com Sucesso!"));
}

}  // namespace vd::util
