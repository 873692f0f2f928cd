// The backup archive and its block compressor: exact blocks, round trips over real files and parts, and
// archives that try to write outside their target folder or break off.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include "util/archiveflag.h"
#include "util/backupfile.h"
#include "util/lzrw1kh.h"

namespace vd::util {
namespace {

// Takes ints because values such as 0x80 would be narrowing errors in a list of char; the cast
// keeps the low eight bits. Zeros are ordinary bytes here, where a C string literal read without a
// length would end at the first one.
QByteArray bytes(std::initializer_list<int> b) {
  QByteArray out;
  for (int v : b) out.append(char(v));
  return out;
}

// The same seed gives the same bytes on each run, so a failure can be repeated. Noise hardly
// compresses, which lets the tests below work out archive and part sizes from the content sizes
// alone.
QByteArray randomBytes(int n, quint32 seed) {
  QRandomGenerator g(seed);
  QByteArray out(n, '\0');
  for (char& c : out) c = char(g.bounded(256));
  return out;
}

TEST(Lzrw1kh, BlocksOfKnownForm) {
  // Twenty equal bytes become a single run item that holds the byte once, so the whole block takes
  // 7 bytes in place of 20.
  EXPECT_EQ(lzrw1kh::compress(QByteArray(20, 'A')), bytes({0x40, 0x80, 0x00, 0x00, 0x00, 0x04, 'A'}));
  const QByteArray noise = randomBytes(100, 7);
  const QByteArray stored = lzrw1kh::compress(noise);
  // Noise offers nothing to shorten, so the block falls back to storing it: one kind byte, 0x80,
  // and then the 100 bytes unchanged, 101 in all.
  EXPECT_EQ(stored.size(), 101);
  EXPECT_EQ(uchar(stored[0]), 0x80);
  EXPECT_EQ(stored.mid(1), noise);
}

TEST(Lzrw1kh, RoundTripsEveryKindOfBlock) {
  QByteArray far = randomBytes(4095, 3);
  far += far.left(40);  // a copy from the greatest distance, longer than one copy item
  // Each turn adds a record of 54 bytes (8 + 37 + 9). Seeding the noise with the size so far makes
  // every tail differ, so copies, runs of blanks and plain bytes alternate through the block. The
  // loop overshoots and the cut brings it back to exactly kMaxBlock, the largest input used here.
  QByteArray mixed;
  while (mixed.size() < lzrw1kh::kMaxBlock) mixed += "CLIENTE;" + QByteArray(37, ' ') + randomBytes(9, mixed.size());
  mixed.truncate(lzrw1kh::kMaxBlock);
  // Very short inputs, one long run, a distant repeat, a full block that compresses and a full
  // block that does not. The last case is 29 bytes: a run of 17 followed at once by a repeat at
  // distance 3, where a copy can overlap the bytes it is still producing.
  const QByteArray cases[] = {
      QByteArray("x"),
      QByteArray("xy"),
      QByteArray(5000, '\0'),
      far,
      mixed,
      randomBytes(lzrw1kh::kMaxBlock, 11),
      QByteArray(17, 'z') + QByteArray("abcabcabcabc"),
  };
  for (const QByteArray& c : cases) {
    SCOPED_TRACE(c.size());
    const QByteArray packed = lzrw1kh::compress(c);
    // Storing costs one kind byte, so that is the most a block may grow: a full block of noise may
    // take kMaxBlock + 1 bytes and no more.
    EXPECT_LE(packed.size(), c.size() + 1);
    EXPECT_EQ(lzrw1kh::decompress(packed), c);
  }
}

// The lengths and distances come from the archive itself, so a damaged block must end in an
// exception before any of them is used to read or write outside the buffers.
TEST(Lzrw1kh, ABrokenBlockIsRefusedNotFollowed) {
  const QByteArray broken[] = {
      bytes({0x40, 0x80, 0x00, 0x01, 0x00}),           // a copy from before the block's start
      bytes({0x40, 0x80, 0x00, 0x00, 0x00}),           // a run item cut short
      bytes({0x40, 0x80, 0x00, 0x00, 0xFF, 0xFF, 1}),  // a run far beyond a block
      bytes({0x41, 1, 2, 3}),                          // no such block kind
  };
  // The hex text names the failing block in the message; the raw bytes hold zeros and would print
  // as nothing useful.
  for (const QByteArray& b : broken) EXPECT_THROW(lzrw1kh::decompress(b), std::runtime_error) << b.toHex().data();
}

// Each test gets its own temporary folder, removed with the fixture, and all names passed to the
// helpers are relative to it.
class Archive : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return dir.filePath(name); }
  // Creates the parent folders and replaces any former content. The file is closed when the
  // function returns, so the code under test sees all the bytes. A failed ASSERT leaves only this
  // helper; the test itself goes on with the failure recorded.
  void put(const QString& name, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path(name)).absolutePath());
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  }
  // The marker tells a file that is not there from one that is empty, a difference the empty
  // PEDIDO.MB and the table of restore modes both depend on.
  QByteArray read(const QString& name) const {
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  QTemporaryDir dir;
};

TEST_F(Archive, BackupAndRestoreGiveBackEveryFileWithItsDate) {
  put("dados/CLIENTE.DB", randomBytes(100000, 1));
  put("dados/PRODUTO.db", QByteArray("PRODUTO ").repeated(3000));
  put("dados/PEDIDO.MB", QByteArray());
  put("dados/OUTRO.TXT", "fora da lista");
  QDir().mkpath(path("dados/PASTA.DB"));  // a folder matching a mask is counted but not archived
  const QDateTime when(QDate(2024, 3, 5), QTime(14, 30, 22));
  // The date can only be set on an open file, and Append opens it without emptying it. Nothing is
  // written afterwards, so closing leaves the date as set.
  for (const char* f : {"dados/CLIENTE.DB", "dados/PRODUTO.db"}) {
    QFile file(path(f));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.setFileTime(when, QFileDevice::FileModificationTime);
  }

  BackupFile b;
  b.backupTitle = "Admin";
  QList<int> percents;
  // Returning true lets the backup go on. The percentages are collected to check that they never
  // fall and that they run from 0 to 100.
  b.onProgress = [&](const QString&, int p) {
    percents << p;
    return true;
  };
  ASSERT_TRUE(b.backup({path("dados/*.db"), path("dados/*.mb")}, path("copia/RUVIROZOR.bck")))
      << b.error().toStdString();
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_EQ(percents.front(), 0);
  EXPECT_EQ(percents.back(), 100);
  EXPECT_FALSE(QFileInfo::exists(path("copia/RUVIROZOR.002")));
  const QByteArray archive = read("copia/RUVIROZOR.bck");
  // The archive opens with the title's length as four little-endian bytes and then the title: 4 +
  // 5 = 9 bytes for Admin. The literal needs its explicit size because it contains zeros.
  EXPECT_EQ(archive.left(9), QByteArray("\x05\0\0\0Admin", 9));
  // Two integers follow the title. At offset 9 stands the sum of the file sizes before
  // compression, 100000 + 8 * 3000 for PRODUTO.db.
  EXPECT_EQ(qFromLittleEndian<qint32>(archive.constData() + 9), 100000 + 24000);
  // The count at offset 13 is 4 although only three files are archived: the folder PASTA.DB
  // matches the mask and is counted too. The restore below therefore returns 3, not 4.
  EXPECT_EQ(qFromLittleEndian<qint32>(archive.constData() + 13), 4);
  EXPECT_LT(archive.size(), 100000 + 24000);

  BackupFile r;
  EXPECT_EQ(r.restore(path("copia/RUVIROZOR.bck"), path("volta")), 3) << r.error().toStdString();
  EXPECT_EQ(read("volta/CLIENTE.DB"), read("dados/CLIENTE.DB"));
  EXPECT_EQ(read("volta/PRODUTO.db"), read("dados/PRODUTO.db"));
  // An empty result proves the file was created, since read() would give its marker for an absent
  // one.
  EXPECT_EQ(read("volta/PEDIDO.MB"), QByteArray());
  EXPECT_FALSE(QFileInfo::exists(path("volta/OUTRO.TXT")));
  EXPECT_EQ(QFileInfo(path("volta/CLIENTE.DB")).lastModified(), when);
  EXPECT_TRUE(r.error().isEmpty());
}

TEST_F(Archive, ASizePerDiskSpreadsTheArchiveOverPartsThatRestoreTogether) {
  put("dados/CLIENTE.DB", randomBytes(150000, 2));
  put("dados/VENDAS.DB", randomBytes(30000, 4));
  BackupFile b;
  b.maxSize = 40000;
  QList<int> disks;
  // Called with the number of the part about to begin. The first part needs no question, so the
  // numbers start at 2; true means the disk is there.
  b.onNeedDisk = [&](int d) {
    disks << d;
    return true;
  };
  ASSERT_TRUE(b.backup({path("dados/*.DB")}, path("copia/RUVIROZOR.bck"))) << b.error().toStdString();
  EXPECT_EQ(disks, (QList<int>{2, 3}));  // two blocks of 32773 bytes fill a part
  for (int d = 2; d <= 3; ++d)
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("copia/RUVIROZOR.%1").arg(d, 3, 10, QChar('0')))));
  // The limit is a threshold for changing parts, not a hard ceiling: a part just under it may
  // still take one whole block. The 100 bytes leave room for headers.
  EXPECT_LE(QFileInfo(path("copia/RUVIROZOR.bck")).size(), 40000 + lzrw1kh::kMaxBlock + 100);

  BackupFile r;
  QList<int> asked;
  r.onNeedDisk = [&](int d) {
    asked << d;
    return true;
  };
  EXPECT_EQ(r.restore(path("copia/RUVIROZOR.bck"), path("volta")), 2) << r.error().toStdString();
  // The restore has to ask for the same parts in the same order as the backup did.
  EXPECT_EQ(asked, disks);
  EXPECT_EQ(read("volta/CLIENTE.DB"), read("dados/CLIENTE.DB"));
  EXPECT_EQ(read("volta/VENDAS.DB"), read("dados/VENDAS.DB"));

  // Nobody to ask for the next disk: the backup is not reported as done.
  BackupFile alone;
  alone.maxSize = 40000;
  EXPECT_FALSE(alone.backup({path("dados/*.DB")}, path("outra/RUVIROZOR.bck")));
  EXPECT_EQ(alone.error(), "Please insert disk 2 and click OK to continue.");
}

// CLIENTE.DB takes three blocks (two of 32768 bytes and one of 4464). The first two fill disk 1;
// the third and the 1000 bytes of VENDAS.DB fit on disk 2, so there is no disk 3 and no list for
// it.
TEST_F(Archive, EachDiskGetsTheListOfTheFilesBegunOnIt) {
  put("dados/CLIENTE.DB", randomBytes(70000, 5));
  put("dados/VENDAS.DB", randomBytes(1000, 6));
  BackupFile b;
  b.maxSize = 40000;
  b.saveFileId = true;
  b.onNeedDisk = [](int) { return true; };
  ASSERT_TRUE(b.backup({path("dados/*.DB")}, path("copia/RUVIROZOR.bck"))) << b.error().toStdString();
  const QString cliente = QFileInfo(path("dados/CLIENTE.DB")).absoluteFilePath();
  const QString vendas = QFileInfo(path("dados/VENDAS.DB")).absoluteFilePath();
  const QList<QByteArray> first = read("copia/FILE001.ID").split('\n');
  // Lines end in CR LF. Splitting at the LF leaves the CR on each piece, which is why the expected
  // texts end in it, and the last break yields an empty fifth piece.
  ASSERT_EQ(first.size(), 5) << read("copia/FILE001.ID").toStdString();  // four lines and the last break
  EXPECT_EQ(first[0], "DISK:1\r");
  // The date and time change from run to run, so only the form is checked: 5 characters of label,
  // 10 of date and the CR make 16, and with 8 of time 14.
  EXPECT_TRUE(first[1].startsWith("DATE:") && first[1].size() == 16) << first[1].toStdString();
  EXPECT_TRUE(first[2].startsWith("TIME:") && first[2].size() == 14) << first[2].toStdString();
  // The path is padded to 45 columns but not cut when longer, so the expected text holds however
  // long the temporary folder's name is.
  EXPECT_EQ(first[3], cliente.leftJustified(45).toUtf8() + " 70000\r");
  // CLIENTE.DB goes on over disk 2, where VENDAS.DB begins: only VENDAS.DB is listed there.
  const QList<QByteArray> second = read("copia/FILE002.ID").split('\n');
  ASSERT_EQ(second.size(), 5) << read("copia/FILE002.ID").toStdString();
  EXPECT_EQ(second[0], "DISK:2\r");
  EXPECT_EQ(second[3], vendas.leftJustified(45).toUtf8() + " 1000\r");
  EXPECT_FALSE(QFileInfo::exists(path("copia/FILE003.ID")));
}

TEST_F(Archive, IncrementalBackupTakesOnlyFilesChangedSinceTheLastWholeArchive) {
  // A probe file: where the flag cannot be stored, unchanged files could not be told from changed
  // ones, and the test is skipped instead of failing.
  put("sonda", "x");
  if (!clearArchiveFlag(path("sonda"))) GTEST_SKIP() << "this file system keeps no extended attributes";
  put("dados/CLIENTE.DB", "clientes");
  put("dados/VENDAS.DB", "vendas");
  BackupFile b;
  b.setBackupMode(BackupFile::BackupMode::Incremental);
  // Choosing the incremental mode also switches on the marking of archived files, without which
  // the next run would take everything again.
  EXPECT_TRUE(b.setArchiveFlag);
  ASSERT_TRUE(b.backup({path("dados/*.DB")}, path("copia/um.bck")));
  BackupFile first;
  // Files that were never archived count as changed, so the first incremental archive holds both.
  EXPECT_EQ(first.restore(path("copia/um.bck"), path("volta1")), 2);

  // One file rewritten and one new make the two files of the second archive; CLIENTE.DB is left
  // out.
  put("dados/VENDAS.DB", "vendas de hoje");
  put("dados/NOVO.DB", "novo");
  ASSERT_TRUE(b.backup({path("dados/*.DB")}, path("copia/dois.bck")));
  BackupFile second;
  EXPECT_EQ(second.restore(path("copia/dois.bck"), path("volta2")), 2);
  EXPECT_FALSE(QFileInfo::exists(path("volta2/CLIENTE.DB"))) << "unchanged since the first archive";
  EXPECT_EQ(read("volta2/VENDAS.DB"), "vendas de hoje");

  // A backup that does not end leaves the flags as they were: the files go into the next one again.
  put("dados/VENDAS.DB", "vendas de amanha");
  BackupFile cancelled;
  cancelled.setBackupMode(BackupFile::BackupMode::Incremental);
  // The call with an empty file name passes, and the first one that names a file returns false,
  // which cancels the backup.
  cancelled.onProgress = [](const QString& file, int) { return file.isEmpty(); };  // stops at the first block
  EXPECT_FALSE(cancelled.backup({path("dados/*.DB")}, path("copia/tres.bck")));
  ASSERT_TRUE(b.backup({path("dados/*.DB")}, path("copia/quatro.bck")));
  BackupFile fourth;
  // Only VENDAS.DB was changed after the second archive. It is still due because the cancelled run
  // did not mark it, while NOVO.DB and CLIENTE.DB were marked by runs that ended well.
  EXPECT_EQ(fourth.restore(path("copia/quatro.bck"), path("volta4")), 1);
  EXPECT_EQ(read("volta4/VENDAS.DB"), "vendas de amanha");

  // Without the switch every file goes in, whatever its flag.
  BackupFile all;
  ASSERT_TRUE(all.backup({path("dados/*.DB")}, path("copia/tudo.bck")));
  BackupFile whole;
  EXPECT_EQ(whole.restore(path("copia/tudo.bck"), path("volta5")), 3);
}

// An archive written record by record, as a hostile or damaged one would be.
struct RawArchive {
  QByteArray data;
  // Keeps the low 32 bits, little-endian, whatever the machine's own byte order. The wide
  // parameter accepts both container sizes and packed dates.
  static QByteArray i32(qint64 v) {
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(quint32(v), b.data());
    return b;
  }
  // An empty title, then zero for both the byte total and the file count. The restores below still
  // deliver their files, so these figures do not limit what is read.
  RawArchive() { data = i32(0) + i32(0) + i32(0); }
  // One file record: the name with its length, the packed date, then a single segment made of the
  // tag, the length of what follows, the block's length and the block. That length is 4 +
  // block.size() because it covers the block's own length field. The content must fit in one
  // block.
  void file(const QByteArray& name, const QByteArray& content) {
    data += i32(name.size()) + name + i32(BackupFile::packedDateTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0))));
    const QByteArray block = lzrw1kh::compress(content);
    data += QByteArray("ECS\0", 4) + i32(4 + block.size()) + i32(block.size()) + block;
  }
  // A zero where the next record would have its name length closes the archive.
  void end() { data += i32(0); }
};

// Seven records, of which only BOM.DB is harmless in both ways of restoring. They climb at the
// start, after a drive, as the last component, after going down first, and with forward slashes;
// the last one passes through a link.
TEST_F(Archive, NamesThatWouldLeaveTheTargetFolderAreNeverWritten) {
  put("alvo/.keep", "");
  QDir().mkpath(path("alvo/DADOS"));
  RawArchive a;
  a.file("..\\..\\fora1.txt", "x");
  a.file("C:\\..\\fora2.txt", "x");
  a.file("C:\\DADOS\\..", "x");
  a.file("C:\\DADOS\\SUB\\..\\..\\..\\fora3.txt", "x");
  a.file("/etc/../../fora4.txt", "x");
  a.file("C:\\DADOS\\BOM.DB", "conteudo");
  a.file("C:\\DADOS\\LIGADO\\VIA.DB", "x");
  a.end();
  put("hostil.bck", a.data);
  QDir().mkpath(path("longe"));
  // The link is made before restoring, so the path of VIA.DB looks as if it stayed inside alvo
  // while it really leads to longe.
  ASSERT_TRUE(QFile::link(path("longe"), path("alvo/DADOS/LIGADO")));

  for (bool fullPath : {false, true}) {
    SCOPED_TRACE(fullPath);
    BackupFile r;
    r.restoreFullPath = fullPath;
    // Relative to alvo, two steps up from ..\\..\\fora1.txt end above the temporary folder, and
    // the three steps up after DADOS\\SUB end directly beside alvo. The places checked after the
    // loop follow from this.
    const int n = r.restore(path("hostil.bck"), path("alvo"));
    // By bare name only ".." is refused (the others land inside the folder); by path every climbing name
    // and the one through a link that leads out of the folder are.
    EXPECT_EQ(n, fullPath ? 1 : 6) << r.error().toStdString();
    // A refused name is no error: it is listed in refused() and the restore goes on, so BOM.DB
    // still arrives although refused records stand before it.
    EXPECT_TRUE(r.error().isEmpty()) << r.error().toStdString();
    EXPECT_FALSE(r.refused().isEmpty());
    EXPECT_EQ(read(fullPath ? "alvo/DADOS/BOM.DB" : "alvo/BOM.DB"), "conteudo");
  }
  for (const char* outside : {"fora1.txt", "fora2.txt", "fora3.txt", "fora4.txt", "longe/VIA.DB", "../fora1.txt"})
    EXPECT_FALSE(QFileInfo::exists(path(outside))) << outside;

  // The last word on a file may not move it out either.
  BackupFile r;
  // The callback may change the target through its reference. Here it sends every record to the
  // same place outside, and the check must apply to the changed path, so nothing is restored.
  r.onRestoreFile = [&](QString& target, const QDateTime&, bool&) { target = path("fora5.txt"); };
  EXPECT_EQ(r.restore(path("hostil.bck"), path("alvo")), 0);
  EXPECT_FALSE(QFileInfo::exists(path("fora5.txt")));
  // Without a target folder nothing is written at all.
  EXPECT_EQ(BackupFile().restore(path("hostil.bck"), QString()), 0);
}

// The existing DOIS.DB must keep its content whenever the archive fails before the new one has
// been read completely.
TEST_F(Archive, ABrokenArchiveKeepsWhatStoodThereAndSaysWhy) {
  RawArchive a;
  a.file("C:\\DADOS\\UM.DB", "primeiro");
  a.file("C:\\DADOS\\DOIS.DB", QByteArray("segundo ").repeated(100));
  put("inteiro.bck", a.data);
  // Losing the last 20 bytes breaks off the record of DOIS.DB only. UM.DB stands before it and is
  // whole, hence one file restored together with an error.
  put("cortado.bck", a.data.left(a.data.size() - 20));
  QByteArray wrongSegment = a.data;
  // Replaces the tag in both records, so the restore already stops at the first and returns 0.
  wrongSegment.replace("ECS", "XYZ");
  put("segmento.bck", wrongSegment);
  put("alvo/DOIS.DB", "antigo");

  struct Case {
    const char* archive;
    int restored;
    const char* error;
  };
  for (const Case& c :
       {Case{"cortado.bck", 1, "Cannot read archive"}, Case{"segmento.bck", 0, "Invalid archive type"}}) {
    SCOPED_TRACE(c.archive);
    BackupFile r;
    EXPECT_EQ(r.restore(path(c.archive), path("alvo")), c.restored);
    EXPECT_EQ(r.error(), c.error);
    EXPECT_EQ(read("alvo/DOIS.DB"), "antigo");
  }
  EXPECT_EQ(BackupFile().restore(path("nao-existe.bck"), path("alvo")), 0);
}

// A skipped file's data still has to be read past to find the next record. NOVO.DB comes first and
// is skipped in three of the modes, so the right content in VELHO.DB and an empty error show that
// reading stayed in step.
TEST_F(Archive, RestoreModesDecideFileByFileAndReadSkippedSegmentsPast) {
  RawArchive a;  // archived as of 2020-01-01
  a.file("C:\\DADOS\\NOVO.DB", "do arquivo");
  a.file("C:\\DADOS\\VELHO.DB", "do arquivo");
  a.file("C:\\DADOS\\AUSENTE.DB", "do arquivo");
  a.file("C:\\DRAVO\\RUVIROZOR\\PEDIVEI.DB", "do arquivo");
  a.end();
  put("modos.bck", a.data);
  // The three texts are the contents expected after the restore: "local" means the file was kept,
  // "do arquivo" that it was replaced.
  struct Case {
    BackupFile::RestoreMode mode;
    const char *novo, *velho, *ausente;
  };
  const Case cases[] = {
      {BackupFile::RestoreMode::All, "do arquivo", "do arquivo", "do arquivo"},
      {BackupFile::RestoreMode::NoOverwrite, "local", "local", "do arquivo"},
      {BackupFile::RestoreMode::Newer, "local", "do arquivo", "do arquivo"},
      {BackupFile::RestoreMode::Existing, "do arquivo", "do arquivo", "<missing>"},
      {BackupFile::RestoreMode::ExistingNewer, "local", "do arquivo", "<missing>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    // Each mode starts from a new folder. Otherwise AUSENTE.DB, restored by the first mode, would
    // be present for the modes that restore existing files only.
    QDir(path("alvo")).removeRecursively();
    put("alvo/NOVO.DB", "local");
    put("alvo/VELHO.DB", "local");
    put("alvo/PEDIVEI.DB", "local");
    // The local dates lie on either side of the archive's 2020: NOVO.DB is newer and must survive
    // the date-based modes, VELHO.DB is older and must be replaced. They are set after put(),
    // because writing changes the date.
    for (const auto& [f, y] : {std::pair{"alvo/NOVO.DB", 2021}, std::pair{"alvo/VELHO.DB", 2019}}) {
      QFile file(path(f));
      ASSERT_TRUE(file.open(QIODevice::Append));
      file.setFileTime(QDateTime(QDate(y, 1, 1), QTime(0, 0)), QFileDevice::FileModificationTime);
    }
    BackupFile r;
    r.restoreMode = c.mode;
    r.restore(path("modos.bck"), path("alvo"));
    EXPECT_TRUE(r.error().isEmpty()) << r.error().toStdString();
    EXPECT_EQ(read("alvo/NOVO.DB"), c.novo);
    EXPECT_EQ(read("alvo/VELHO.DB"), c.velho);
    EXPECT_EQ(read("alvo/AUSENTE.DB"), c.ausente);
    EXPECT_EQ(read("alvo/PEDIVEI.DB"), "local") << "an excluded file is never written";
  }
}

}  // namespace
}  // namespace vd::util
