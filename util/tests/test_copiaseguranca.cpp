// The backup copy window offscreen over real folders: a copy and its restore, the kinds of copy, the
// questions, a copy that does not end keeping the former archive, and the disk changes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "util/copiaseguranca.h"
#include "util/processabackup.h"
#include "util/tests/qtapp.h"

namespace vd::util {
namespace {

// Drives the window's handlers over real folders: dados is the source and copia the destination.
// The answers must be laid out before each click, in the order the questions come.
class CopiaSeguranca : public ::testing::Test {
 protected:
  void SetUp() override {
    test::app();
    w_ = std::make_unique<TFBackup>(prompts_);
    // One file of each extension that matters to the kinds of copy, plus LEIA.TXT, which neither
    // kind may take.
    for (const char* name : {"CLIENTE.DB", "CLIENTE.PX", "CLIENTE.XG0", "CLIENTE.YG0", "NOTAS.MB", "LEIA.TXT"})
      put(QStringLiteral("dados/") + name, QByteArray(name).repeated(500));
    w_->DiretorioOrigem->setText(path("dados"));
    w_->DiretorioDestino->setText(path("copia"));
  }
  QString path(const QString& name) const { return dir_.filePath(name); }
  void put(const QString& name, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path(name)).absolutePath());
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  }
  // The fixed seed repeats the content on each run. Noise does not shrink, so 100000 bytes are
  // sure to outgrow a limit of 40000 per disk.
  static QByteArray noise(int n) {
    QRandomGenerator g(17);
    QByteArray out(n, '\0');
    for (char& c : out) c = char(g.bounded(256));
    return out;
  }
  // Sorted by name so that whole lists can be compared; a folder that does not exist gives an
  // empty list.
  QStringList files(const QString& folder) const { return QDir(path(folder)).entryList(QDir::Files, QDir::Name); }

  QTemporaryDir dir_;
  ScriptedPrompts prompts_;
  // Declared after prompts_, which the window was given, so the window is destroyed first.
  std::unique_ptr<TFBackup> w_;
};

TEST_F(CopiaSeguranca, CopyAndRestoreByKindOfCopy) {
  struct Case {
    bool total;
    QStringList restored;
  };
  // The total copy takes the .PX, .XG0 and .YG0 files along with the tables; the partial one takes
  // only .DB and .MB. The sizes of these lists, 5 and 2, are also the counts expected in the
  // message.
  const Case cases[] = {
      {true, {"CLIENTE.DB", "CLIENTE.PX", "CLIENTE.XG0", "CLIENTE.YG0", "NOTAS.MB"}},
      {false, {"CLIENTE.DB", "NOTAS.MB"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    (c.total ? w_->VTotal : w_->VParcial)->setChecked(true);
    prompts_ = {};
    prompts_.answers = {true};
    // The restore of the former pass left other folders in these fields, so they are set again.
    w_->DiretorioOrigem->setText(path("dados"));
    w_->DiretorioDestino->setText(path("copia"));
    w_->BackupClick();
    EXPECT_EQ(
        prompts_.shown,
        QStringList{QString::fromUtf8("Backup Concluído com Sucesso, %1 Arquivos Copiados").arg(c.restored.size())});
    // The second pass writes over the first pass's archive, and still only one file may remain.
    EXPECT_EQ(files("copia"), QStringList{"RUVIROZOR.bck"});
    EXPECT_EQ(w_->progress(), nullptr);

    prompts_ = {};
    // A restore asks two questions, a copy only one.
    prompts_.answers = {true, true};
    const QString back = c.total ? "volta-total" : "volta-parcial";
    w_->DiretorioOrigem->setText(path("copia"));
    w_->DiretorioDestino->setText(path(back));
    w_->RestaurarClick();
    EXPECT_EQ(prompts_.asked.size(), 2);
    EXPECT_EQ(prompts_.shown, QStringList{QString::fromUtf8("Restauração Finalizada")});
    EXPECT_EQ(files(back), c.restored);
    QFile a(path("dados/NOTAS.MB")), b(path(back + "/NOTAS.MB"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
  }
}

TEST_F(CopiaSeguranca, QuestionsAnsweredNoAndNothingToRestore) {
  prompts_.answers = {false};
  w_->BackupClick();
  EXPECT_TRUE(files("copia").isEmpty());
  // The first question is answered Yes, so the run stops at the second, the warning, and must end
  // without any message.
  prompts_.answers = {true, false};  // the restore's warning answered No
  w_->RestaurarClick();
  EXPECT_TRUE(prompts_.shown.isEmpty());
  prompts_.answers = {true, true};
  // This folder was never created, so no archive can be found there, and both questions are
  // answered Yes to reach that check.
  w_->DiretorioOrigem->setText(path("vazia"));
  w_->RestaurarClick();
  EXPECT_EQ(prompts_.shown, QStringList{QString::fromUtf8("Não há Backup para ser Restaurado.")});
}

// A new copy must not touch the existing archive until it is complete, because a user who cancels
// would otherwise be left with no usable backup.
TEST_F(CopiaSeguranca, ACopyThatDoesNotEndKeepsTheFormerArchive) {
  prompts_.answers = {true};
  w_->BackupClick();
  QFile first(path("copia/RUVIROZOR.bck"));
  ASSERT_TRUE(first.open(QIODevice::ReadOnly));
  const QByteArray before = first.readAll();
  first.close();

  // A size per disk that the copy outgrows, and the next disk refused.
  put("dados/GRANDE.DB", noise(100000));
  w_->Copia.maxSize = 40000;
  prompts_ = {};
  // Yes starts the copy and No refuses the second disk, which the 100000 bytes of noise make
  // necessary.
  prompts_.answers = {true, false};
  w_->BackupClick();
  EXPECT_EQ(prompts_.asked.last(), QString::fromUtf8("Insira o Disco Nº 2 e pressione OK."));
  EXPECT_EQ(prompts_.shown.last(), QString::fromUtf8("Backup não Concluído."));
  // Only the former archive is left: neither the unfinished new one nor any of its parts may stay
  // behind.
  EXPECT_EQ(files("copia"), QStringList{"RUVIROZOR.bck"});
  ASSERT_TRUE(first.open(QIODevice::ReadOnly));
  // The file is opened again by name, so a replaced archive would show up here as different bytes.
  EXPECT_EQ(first.readAll(), before);
}

TEST_F(CopiaSeguranca, ArchiveOverSeveralDisksRestoresWhenEachPartIsThere) {
  put("dados/GRANDE.DB", noise(100000));
  w_->VParcial->setChecked(true);
  w_->Copia.maxSize = 40000;
  // One Yes starts the copy and the others serve the disk questions; their number depends on how
  // the archive divides.
  prompts_.answers = {true, true, true, true, true};
  w_->BackupClick();
  ASSERT_EQ(prompts_.shown.last(), QString::fromUtf8("Backup Concluído com Sucesso, 3 Arquivos Copiados"))
      << prompts_.errors.join('\n').toStdString();
  ASSERT_TRUE(files("copia").contains("RUVIROZOR.002"));
  // The name used while copying must be gone once the copy has taken its final name.
  EXPECT_FALSE(files("copia").contains("RUVIROZOR_novo.bck"));

  prompts_ = {};
  prompts_.answers = {true, true, true, true, true, true};
  w_->DiretorioOrigem->setText(path("copia"));
  w_->DiretorioDestino->setText(path("volta"));
  w_->RestaurarClick();
  EXPECT_TRUE(prompts_.asked.contains(QString::fromUtf8("Insira o Disco Nº 2 e pressione OK.")));
  // The part is in the folder, so the question about the disk must be enough, without the
  // complaint about a wrong one.
  EXPECT_FALSE(prompts_.shown.contains(QString::fromUtf8("Disco Incorreto, Insira o Disco de Backup Nº 002.")));
  EXPECT_EQ(files("volta"), (QStringList{"CLIENTE.DB", "GRANDE.DB", "NOTAS.MB"}));

  // A part taken away: the window says which disk it needs.
  QFile::remove(path("copia/RUVIROZOR.002"));
  // These two fields put the window into the state of a restore that is reading disk 1, so the
  // disk handler can be called directly. With part 002 deleted it reports the wrong disk, and the
  // No that follows makes it return false.
  w_->Disco = 1;
  w_->Operacao = "Restore";
  prompts_ = {};
  prompts_.answers = {false};
  EXPECT_FALSE(w_->CopiaNeedDisk(2));
  EXPECT_EQ(prompts_.shown, QStringList{QString::fromUtf8("Disco Incorreto, Insira o Disco de Backup Nº 002.")});
}

// Prosseguir is the flag the run depends on. No leaves it set; Yes clears it, and the next
// progress call then returns false, the value with which a progress callback stops a BackupFile.
TEST_F(CopiaSeguranca, CancelAsksAndStopsTheRun) {
  w_->Prosseguir = true;
  prompts_.answers = {false, true};
  w_->CancelClick();
  EXPECT_TRUE(w_->Prosseguir);
  w_->CancelClick();
  EXPECT_FALSE(w_->Prosseguir);
  EXPECT_FALSE(w_->CopiaProgress("x", 10));
  EXPECT_EQ(prompts_.asked, (QStringList(2, "Deseja Cancelar o Backup.")));
}

}  // namespace
}  // namespace vd::util
