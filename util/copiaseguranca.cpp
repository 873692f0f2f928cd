/*
 * Runs the backup and the restore of a folder of table files from one dialog, with the archive
 * work done by Copia. Both click handlers open the progress window and set Prosseguir, Operacao
 * and Disco before they call Copia, because its callbacks read that state while the run is on.
 * CopiaProgress feeds the window and lets a cancel through, and CopiaNeedDisk handles the move to
 * a further part. A backup is written under a second name and takes over the archive's name at the
 * end.
 */
#include "util/copiaseguranca.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "util/chooser.h"
#include "util/processabackup.h"

namespace vd::util {

namespace {

const QString kArchiveName = QStringLiteral("RUVIROZOR.bck");
const QString kFreshName = QStringLiteral("RUVIROZOR_novo.bck");

// The parts of an archive: its own file, then ".002", ".003", ... while they exist.
QStringList partsOf(const QString& archive) {
  // The archive's own name is listed even when no such file exists, so a caller gets at least one
  // entry. The search for numbered parts stops at the first gap.
  QStringList parts{archive};
  for (int k = 2; QFileInfo::exists(BackupFile::partName(archive, k)); ++k) parts << BackupFile::partName(archive, k);
  return parts;
}

// The new archive takes the place of the former one only once it was written whole, so that a copy that
// fails or is cancelled leaves the last good archive where it was.
bool replaceArchive(const QString& fresh, const QString& archive) {
  // The old files go first because QFile::rename does not overwrite. Every old part must go, not
  // just those about to be replaced: if the former archive had four parts and the new one has two,
  // parts 3 and 4 would otherwise stay and be counted by partsOf.
  for (const QString& old : partsOf(archive))
    if (QFileInfo::exists(old) && !QFile::remove(old)) return false;
  const QStringList parts = partsOf(fresh);
  // Index and part number differ by one: i = 0 takes the bare archive name, i = 1 becomes part 2,
  // ".002".
  for (int i = 0; i < parts.size(); ++i)
    if (!QFile::rename(parts[i], i == 0 ? archive : BackupFile::partName(archive, i + 1))) return false;
  return true;
}

// A failed remove is ignored, so this can be called when no archive is there.
void removeArchive(const QString& archive) {
  for (const QString& part : partsOf(archive)) QFile::remove(part);
}

}  // namespace

TFBackup::TFBackup(Prompts& prompts, QWidget* parent) : QDialog(parent), prompts_(prompts) {
  setObjectName(QStringLiteral("TFBackup"));
  setWindowTitle(QStringLiteral("VENDRINO - Cópia de Segurança"));
  DiretorioOrigem = new QLineEdit(this);
  DiretorioOrigem->setObjectName(QStringLiteral("DiretorioOrigem"));
  DiretorioDestino = new QLineEdit(this);
  DiretorioDestino->setObjectName(QStringLiteral("DiretorioDestino"));
  auto* tipo = new QGroupBox(QStringLiteral("Tipo de Cópia"), this);
  // Both radio buttons have the group box as parent, which is what makes them exclude each other.
  VTotal = new QRadioButton(QStringLiteral("Total"), tipo);
  VTotal->setObjectName(QStringLiteral("VTotal"));
  VTotal->setChecked(true);
  VParcial = new QRadioButton(QStringLiteral("Parcial"), tipo);
  VParcial->setObjectName(QStringLiteral("VParcial"));
  auto* th = new QHBoxLayout(tipo);
  th->addWidget(VTotal);
  th->addWidget(VParcial);
  // The pointer comes in by reference, so the call fills the member itself.
  auto button = [this](QPushButton*& b, const char* name, const QString& caption, const QString& hint) {
    b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
  };
  button(Backup, "Backup", QStringLiteral("&Copiar"), QStringLiteral("Gera a Cópia de Segurança"));
  button(Restaurar, "Restaurar", QStringLiteral("&Restaurar"), QStringLiteral("Restaura a Cópia de Segurança"));
  button(Sair, "Sair", QStringLiteral("&Sair"), QStringLiteral("Sai da Cópia de Segurança"));

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Origem"), this), 0, 0);
  grid->addWidget(withChooser(DiretorioOrigem, true, this), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Destino"), this), 1, 0);
  grid->addWidget(withChooser(DiretorioDestino, true, this), 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Backup);
  buttons->addWidget(Restaurar);
  buttons->addWidget(Sair);
  auto* v = new QVBoxLayout(this);
  v->addLayout(grid);
  v->addWidget(tipo);
  v->addLayout(buttons);

  Copia.backupTitle = QStringLiteral("Admin");
  Copia.setArchiveFlag = true;
  Copia.onProgress = [this](const QString& file, int percent) { return CopiaProgress(file, percent); };
  Copia.onNeedDisk = [this](int disk) { return CopiaNeedDisk(disk); };
  connect(Backup, &QPushButton::clicked, this, [this] { BackupClick(); });
  connect(Restaurar, &QPushButton::clicked, this, [this] { RestaurarClick(); });
  connect(Sair, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where TFProcessaBackup is a complete type: the header just declares it, and
// unique_ptr needs the full type to delete it.
TFBackup::~TFBackup() = default;

QString TFBackup::archiveIn(const QString& folder) const {
  return QDir(folder).filePath(kArchiveName);
}

void TFBackup::openProgress(const QString& title) {
  // The window has this dialog as Qt parent and progress_ as owner. Members are destroyed before
  // the QDialog base, and a deleted child leaves its parent's list, so it is deleted once.
  progress_ = std::make_unique<TFProcessaBackup>(this);
  progress_->setWindowTitle(title);
  progress_->Label2->setText(QStringLiteral("De ") + DiretorioOrigem->text() + QStringLiteral(" para ") +
                             DiretorioDestino->text());
  progress_->onCancel = [this] { CancelClick(); };
  progress_->show();
}

void TFBackup::BackupClick() {
  if (!prompts_.confirm(QStringLiteral("Você tem certeza de que deseja iniciar a Cópia de Segurança ?"))) {
    DiretorioDestino->setFocus();
    return;
  }
  openProgress(QStringLiteral("VENDRINO - Copiando..."));
  Prosseguir = true;
  Operacao = QStringLiteral("Backup");
  Disco = 1;
  const QDir origin(DiretorioOrigem->text());
  QStringList masks{origin.filePath(QStringLiteral("*.db")), origin.filePath(QStringLiteral("*.mb"))};
  if (VTotal->isChecked())
    masks << origin.filePath(QStringLiteral("*.px")) << origin.filePath(QStringLiteral("*.xg*"))
          << origin.filePath(QStringLiteral("*.yg*"));
  QDir().mkpath(DiretorioDestino->text());
  const QString fresh = QDir(DiretorioDestino->text()).filePath(kFreshName);
  // Parts left by an interrupted run would otherwise be taken by partsOf for parts of the new
  // archive.
  removeArchive(fresh);
  const bool ok = Copia.backup(masks, fresh) && replaceArchive(fresh, archiveIn(DiretorioDestino->text()));
  if (ok) {
    prompts_.message(QStringLiteral("Backup Concluído com Sucesso, %1 Arquivos Copiados").arg(Copia.filesListed()));
  } else {
    removeArchive(fresh);
    if (!Copia.error().isEmpty()) prompts_.error(Copia.error());
    prompts_.message(QStringLiteral("Backup não Concluído."));
  }
  progress_.reset();
  DiretorioDestino->setFocus();
}

void TFBackup::RestaurarClick() {
  if (!prompts_.confirm(QStringLiteral("Você tem certeza de que deseja restaurar a Cópia de Segurança ?")) ||
      !prompts_.confirm(QStringLiteral("A Restauração irá substituir os Dados já Existentes pela Cópia de "
                                       "Segurança. Deseja Continuar ?")))
    return;
  openProgress(QStringLiteral("VENDRINO - Restaurando..."));
  // CopiaNeedDisk chooses its branch by this text, so it must be set before Copia starts.
  Operacao = QStringLiteral("Restore");
  Prosseguir = true;
  Disco = 1;
  const QString archive = archiveIn(DiretorioOrigem->text());
  if (QFileInfo::exists(archive)) {
    Copia.restore(archive, DiretorioDestino->text());
    if (!Copia.error().isEmpty()) prompts_.error(Copia.error());
    prompts_.message(QStringLiteral("Restauração Finalizada"));
  } else {
    prompts_.message(QStringLiteral("Não há Backup para ser Restaurado."));
  }
  progress_.reset();
  DiretorioDestino->setFocus();
}

bool TFBackup::CopiaProgress(const QString& file, int percent) {
  if (progress_) {
    progress_->ProgressBar1->setValue(percent);
    progress_->Label1->setText(QFileInfo(file).fileName());
    QApplication::processEvents();  // "Cancelar" is heard between blocks
  }
  // Read after processEvents, since CancelClick may have changed it during that call.
  return Prosseguir;
}

bool TFBackup::CopiaNeedDisk(int disk) {
  // Disco starts at 1 for the first part, so the first call makes it 2 and number becomes "002",
  // the suffix of the second part.
  ++Disco;
  const QString number = QStringLiteral("%1").arg(Disco, 3, 10, QLatin1Char('0'));
  const bool go = prompts_.confirm(QStringLiteral("Insira o Disco Nº %1 e pressione OK.").arg(disk));
  if (Operacao == QLatin1String("Restore")) {
    if (!QFileInfo::exists(QDir(DiretorioOrigem->text()).filePath(QStringLiteral("RUVIROZOR.") + number)))
      prompts_.message(QStringLiteral("Disco Incorreto, Insira o Disco de Backup Nº %1.").arg(number));
  } else {
    // Only the part of that number goes: nothing else of the destination is deleted.
    QFile::remove(QDir(DiretorioDestino->text()).filePath(QStringLiteral("RUVIROZOR_novo.") + number));
  }
  return go;
}

void TFBackup::CancelClick() {
  // This can run inside the processEvents call of CopiaProgress, with the copy still on the stack.
  // The progress window must therefore not be destroyed here; the click handler does that once
  // Copia has returned.
  if (prompts_.confirm(QStringLiteral("Deseja Cancelar o Backup."))) {
    Prosseguir = false;
    Copia.cancel();
  } else {
    Prosseguir = true;
  }
}

}  // namespace vd::util
