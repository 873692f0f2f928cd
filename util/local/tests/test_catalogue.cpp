// The update on an empty data folder makes every table of the catalogue as its definition says, and a
// second run leaves the folder as the first left it.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSet>

#include "tests/support/fixtures.h"
#include "util/local/tests/helpers.h"
#include "util/schema/register/seeds.h"
#include "util/seeds/cest.h"

namespace vd::util::local::test {
namespace {

class LocalCatalogueTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new vd::test::TempLocalDataFolder;
    db_ = folder_->connect();
    progress_ = new SilentProgress;
    runUpdate(*db_, progress_);
    first_ = new QStringList(snapshot(*db_));
  }
  static void TearDownTestSuite() {
    delete first_;
    delete progress_;
    db_.reset();
    delete folder_;
  }
  static inline vd::test::TempLocalDataFolder* folder_ = nullptr;
  static inline std::shared_ptr<Connection> db_;
  static inline SilentProgress* progress_ = nullptr;
  static inline QStringList* first_ = nullptr;
};

// The column a field kind gives; a logical field is a 5-character text once the Boolean pass ran.
std::pair<FieldType, int> expectedColumn(const LocalTable& t, const LocalField& f) {
  switch (f.kind[0].unicode()) {
    case u'A':
      return {FieldType::FixedChar, f.kind.mid(1).toInt()};
    case u'N':
      return {FieldType::Float, 0};
    case u'I':
    case u'+':
      return {FieldType::Integer, 0};
    case u'L':
      return (t.steps & kBooleanPass) ? std::pair{FieldType::FixedChar, 5} : std::pair{FieldType::Boolean, 0};
    case u'D':
      return {FieldType::Date, 0};
    case u'T':
      return {FieldType::Time, 0};
    case u'@':
      return {FieldType::DateTime, 0};
    case u'M':
      return {FieldType::Memo, 0};
  }
  return {FieldType::Unknown, 0};
}

TEST_F(LocalCatalogueTest, EveryTableHasTheFieldsKeyAndIndicesOfItsDefinition) {
  ASSERT_GT(localCatalogue().size(), 400u);
  for (const LocalTable* t : localCatalogue()) {
    const QString name = QString::fromLatin1(t->name);
    SCOPED_TRACE(name.toStdString());
    const QList<ColumnDef> columns = db_->catalog().columns(name);
    const QList<LocalField> fields = fieldsOf(*t);
    ASSERT_EQ(columns.size(), fields.size());
    for (int i = 0; i < fields.size(); ++i) {
      const auto [type, length] = expectedColumn(*t, fields[i]);
      EXPECT_EQ(columns[i].name, fields[i].name);
      EXPECT_EQ(columns[i].type, type) << fields[i].name.toStdString();
      EXPECT_EQ(columns[i].length, length) << fields[i].name.toStdString();
    }
    QList<IndexDef> indices = db_->catalog().indices(name);
    if (t->primary) {
      ASSERT_FALSE(indices.isEmpty());
      EXPECT_TRUE(indices[0].primary);
      EXPECT_EQ(indices[0].fields, indexFields(t->primary));
      EXPECT_TRUE(QFileInfo::exists(folder_->filePath(name + ".PX")));
    } else {
      EXPECT_TRUE(indices.isEmpty());
    }
    for (int k = 0; k < int(t->indices.size()); ++k) {
      const LocalIndex& want = t->indices[size_t(k)];
      auto it = std::find_if(indices.begin(), indices.end(),
                             [&](const IndexDef& i) { return i.name == QLatin1String(want.name); });
      ASSERT_NE(it, indices.end()) << want.name;
      EXPECT_EQ(it->fields, indexFields(want.fields));
      EXPECT_EQ(it->descending, want.descending);
      const QString marker = name + (k < 16 ? ".XG" : ".XH") + QString::number(k % 16, 16).toUpper();
      EXPECT_TRUE(QFileInfo::exists(folder_->filePath(marker))) << marker.toStdString();
    }
  }
}

TEST_F(LocalCatalogueTest, TablesThatReadAnotherComeAfterItAndUnbuiltOnesAreLeftOut) {
  QStringList names;
  for (const LocalTable* t : localCatalogue()) names << QString::fromLatin1(t->name);
  EXPECT_LT(names.indexOf("EMPRESA"), names.indexOf("EMPRESAICMSINTERPART"));
  EXPECT_LT(names.indexOf("PRODUTO"), names.indexOf("PRODUTOG"));
  EXPECT_LT(names.indexOf("COMANDA"), names.indexOf("COMANDAI"));
  EXPECT_LT(names.indexOf("VERSAO"), names.indexOf("PARAMG"));
  for (const char* never : {"ACERTOG", "MENURELATORIO", "RELATORIOS", "RELATORIOSACESSO"}) {
    EXPECT_FALSE(names.contains(never)) << never;
    EXPECT_NE(findLocalTable(never), nullptr) << never;
  }
  EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
  // Each table was announced by its file name, and the bar moved once per table.
  EXPECT_EQ(progress_->position(), int(names.size()));
  EXPECT_EQ(progress_->shown.front(), names.first() + ".DB");
  EXPECT_EQ(progress_->shown.back(), names.last() + ".DB");
}

// The generic code lists are written from the same lists as on Firebird: the eleven headers, the items of
// lists 1 to 10 by their rules, and the CEST codes as list 11.
TEST_F(LocalCatalogueTest, TheGenericCodeListsHoldTheHeadersTheItemsAndTheCestCodes) {
  EXPECT_EQ(db_->selectValue("SELECT COUNT(*) FROM TABGENERICA").toInt(), 11);
  QSet<QString> items;
  for (const schema::SeedDef& seed : schema::reg::tabGenericaiSeeds())
    for (const auto& row : seed.rows) items.insert(QString::fromUtf8(row[0]) + u'/' + QString::fromUtf8(row[1]));
  EXPECT_EQ(db_->selectValue("SELECT COUNT(*) FROM TABGENERICAI WHERE TGI_IDTABGENERICA <> 11").toInt(), items.size());
  EXPECT_EQ(db_->selectValue("SELECT COUNT(*) FROM TABGENERICAI WHERE TGI_IDTABGENERICA = 11").toInt(),
            int(seeds::cestEntries().size()));
  const seeds::CestEntry& first = seeds::cestEntries().front();
  EXPECT_EQ(db_->select("SELECT TGI_CODIGO, TGI_DESCRICAO FROM TABGENERICAI WHERE TGI_IDTABGENERICA = 11 AND TGI_ID = "
                        ":I",
                        {{"I", first.id}})
                .rows.value(0),
            (QVariantList{first.code, seeds::cestText(first)}));
}

// A table built by the update gains on its second run only the fields that only the upgrade adds, and
// the renaming steps of the seeds rewrite the captions they rename; from the third run on nothing changes.
TEST_F(LocalCatalogueTest, OnlyTheUpgradeOnlyFieldsAndRenamesChangeOnTheSecondRunAndNothingAfter) {
  runUpdate(*db_);
  const QStringList second = snapshot(*db_);
  QStringList changed;
  for (const QString& line : second)
    if (!first_->contains(line)) changed << line;
  const QStringList expected = {
      "CLICOM.CLI_NATURALIDADE CHAR(50)",
      "CONSIGNACAO.CON_LIMITECREDITO NUMERIC(0)",
      "NATOPER.NAT_TRATAANP CHAR(1)",
      "NIVEIS row 1.10.03.010|         Ocultar grupo Dados SPED|Sim|False",
      "NIVEIS row 1.41|   Parâmetros Comissão|Sim|True",
      "NIVEIS row 4.11.03.163|         Movimento do Almoxarifado|Sim|False",
      "NIVEIS row 4.11.03.165|         Movimento do Almoxarifado por Produto|Sim|False",
      "NIVEIS row 6.05|   Gerenciais|Sim|True",
      "PARAMG row 1.01.005|BASE DE CÁLCULO DA COMISSÃO|Representante",
      "PARAMG row 4.18.556|PERMITIR TRABALHAR COM MAIS DE UM CAIXA EM ABERTO ZELVANO|Sim",
  };
  EXPECT_EQ(changed, expected);
  runUpdate(*db_);
  EXPECT_EQ(snapshot(*db_), second);
}

}  // namespace
}  // namespace vd::util::local::test
