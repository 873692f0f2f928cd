// The index reorganisation over tables made by the update: index files come back, no row or layout changes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "util/local/reorganise.h"
#include "util/local/tests/helpers.h"

namespace vd::util::local::test {
namespace {

class ReorganiseTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new vd::test::TempLocalDataFolder;
    db_ = folder_->connect();
    runUpdate(*db_);
    db_->execSQL("INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO) VALUES ('000001', 'ANA')");
  }
  static void TearDownTestSuite() {
    db_.reset();
    delete folder_;
  }
  static QStringList files(const QString& pattern) {
    return QDir(folder_->path()).entryList({pattern}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  }
  static void touch(const QString& name) {
    QFile f(folder_->filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  static int topic(const char* box) {
    for (int i = 0; i < int(reorgTopics().size()); ++i)
      if (QLatin1String(reorgTopics()[size_t(i)].box) == QLatin1String(box)) return i;
    return -1;
  }
  static inline vd::test::TempLocalDataFolder* folder_ = nullptr;
  static inline std::shared_ptr<Connection> db_;
};

TEST_F(ReorganiseTest, OneTopicGetsItsTablesIndexFilesBackAndChangesNothingElse) {
  const QStringList before = snapshot(*db_);
  for (const QString& f : files("CLIENTE.*"))
    if (f != "CLIENTE.DB") QFile::remove(folder_->filePath(f));
  QFile::remove(folder_->filePath("ORDSERV.PX"));
  SilentProgress progress;
  reorganise(*db_, {topic("OS")}, false, progress);
  EXPECT_EQ(snapshot(*db_), before);
  EXPECT_EQ(progress.shown,
            (std::vector<QString>{"Cliente.DB", "Inf_Cliente.DB", "OrdServ.DB", "OrdServBoletim.DB", "SituaOS.DB"}));
  EXPECT_EQ(progress.maximum(), 5);
  EXPECT_EQ(progress.position(), 5);
}

// Every topic after the global patterns: rows and layouts stay, every table has its key's file again, the
// other matching files are gone (folders stay). Tables the catalogue lists with further indices get them.
TEST_F(ReorganiseTest, EveryTopicRunsAfterTheGlobalPatternsAndOnlyFilesGo) {
  auto contents = [] {
    QStringList out;
    for (const QString& l : snapshot(*db_))
      if (l.contains(u' ') && !l.contains(QLatin1String(" index "))) out << l;
    return out;
  };
  const QStringList before = contents();
  touch("CLIENTE.TV");
  touch("old.fam");
  QDir(folder_->path()).mkdir("KEEP.px");
  SilentProgress progress;
  reorganise(*db_, {}, true, progress);
  EXPECT_EQ(contents(), before);
  for (const QString& t : db_->catalog().tables())
    if (!db_->catalog().indices(t).isEmpty())
      EXPECT_TRUE(QFile::exists(folder_->filePath(t + ".PX"))) << t.toStdString();
  EXPECT_TRUE(files("*.TV").isEmpty());
  EXPECT_TRUE(files("*.fam").isEmpty());
  EXPECT_EQ(files("KEEP.px"), QStringList{"KEEP.px"});
  EXPECT_EQ(std::count(progress.shown.begin(), progress.shown.end(), QString("Inf_Cliente.DB")), 15);
  EXPECT_EQ(std::count(progress.shown.begin(), progress.shown.end(), QString("Cobra.DB")), 7);
  EXPECT_TRUE(db_->catalog().index("AUXILI10A"));
}

// An index the table holds keeps its own definition; one it lacks is made from the catalogue; a table that
// lost its key gets the catalogue's. A missing table ends the run, naming it, after the tables before it.
TEST_F(ReorganiseTest, MissingIndicesAndKeysAreMadeFromTheCatalogueAndAMissingTableEndsTheRun) {
  db_->execSQL("DROP INDEX ZONAA");
  SilentProgress progress;
  reorganise(*db_, {topic("Cadastros")}, false, progress);
  EXPECT_EQ(db_->catalog().index("ZONAA")->fields, QStringList{"ZONA_DESCRICAO"});

  QFile::rename(folder_->filePath("SITUAOS.DB"), folder_->filePath("SITUAOS.BAK"));
  QFile::remove(folder_->filePath("ORDSERV.PX"));
  try {
    reorganise(*db_, {topic("OS")}, false, progress);
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Tabela SituaOS.DB não encontrada");
  }
  EXPECT_TRUE(QFile::exists(folder_->filePath("ORDSERV.PX")));
  QFile::rename(folder_->filePath("SITUAOS.BAK"), folder_->filePath("SITUAOS.DB"));
}

TEST(ReorgCatalogueTest, EveryTopicTableIsInTheCatalogueAndTheBarsMatchTheirCounts) {
  ASSERT_EQ(reorgTopics().size(), 15u);
  ASSERT_EQ(reorgTables().size(), 141u);
  int patterns = 0;
  for (const char* t : reorgTopics()[4].tables) {
    ASSERT_NE(findReorgTable(t), nullptr) << t;
    patterns += int(indexPatterns(t).size());
  }
  EXPECT_EQ(patterns, 121);  // "Pedidos": three per table, one for the size-grid fulfilment
  EXPECT_EQ(QString::fromLatin1(findReorgTable("ADINF")->primaryName), QStringLiteral("ADINF"));
  EXPECT_TRUE(findReorgTable("Auxili22")->secondary[0].descending);
}

}  // namespace
}  // namespace vd::util::local::test
