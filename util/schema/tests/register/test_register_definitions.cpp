// Consistency of the register, work, tax and production table definitions, without a database.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <map>

#include "platform/core/cp1252.h"
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"

using namespace vd::schema;
using vd::schema::reg::textTypeLength;

namespace {

// Each row is what the first test expects of one builder. The row holds the builder's address
// rather than its result, so filling the array calls no builder; the lists are first asked for
// when a test runs.
struct BuilderList {
  const char* name;
  const std::vector<const TableDef*>& (*tables)();
  size_t count;
  const char* first;
  const char* last;
};

// The row order is also the order of everyTable(). The counts add up to 36+54+18+11+70+41+5+1+8+31
// = 275, and cadastro1, cadastro3 and cadastro4 alone to 36+18+11 = 65. A table added to a builder
// therefore changes its count here and the total in the first test, the 65 as well if it joins one
// of those three, and first or last if it goes to an end.
const BuilderList kBuilders[] = {
    {"cadastro1", &cadastro1Tables, 36, "CLIPLACA", "FORNECECONTABANCARIA"},
    {"cadastro2", &cadastro2Tables, 54, "TURMA", "CODECF"},
    {"cadastro3", &cadastro3Tables, 18, "PRODUTOINFNUTR", "PRODUTOUSUARIO"},
    {"cadastro4", &cadastro4Tables, 11, "TERMINAIS", "PRODUTOICMSUFDESTINO"},
    {"auxiliar", &auxiliarTables, 70, "AUXILI10", "MXF_TMP_ICMS_ENTRADA"},
    {"tabela1", &tabela1Tables, 41, "TELEMAR", "TIPOSEDEX"},
    {"tabela2", &tabela2Tables, 5, "RELACAOCFOPENTSAI", "TABGENERICAI"},
    {"tabela3", &tabela3Tables, 1, "EXCECAOFISCAL", "EXCECAOFISCAL"},
    {"tabela4", &tabela4Tables, 8, "TIPOOPCARTAO", "ENCERRANTES"},
    {"producao", &producaoTables, 31, "CARGA", "PRODUCLOCAL"},
};

std::vector<const TableDef*> everyTable() {
  std::vector<const TableDef*> all;
  // tables() is called twice for one insert. That works because the builder returns a reference:
  // begin and end have to belong to the same vector, and two copies would give an invalid range.
  for (const auto& b : kBuilders) all.insert(all.end(), b.tables().begin(), b.tables().end());
  return all;
}

// Throws on an unknown name, so a misspelt table fails the test with its name instead of handing
// out a null pointer. The reference outlives the temporary list from everyTable(), since that list
// holds only pointers to the definitions.
const TableDef& table(const char* name) {
  for (const TableDef* t : everyTable())
    if (QLatin1String(t->name) == QLatin1String(name)) return *t;
  throw std::runtime_error(std::string("no table ") + name);
}

// Gives nullptr when the table has no such column, and callers assert on it before reading through
// it. The pointer leads into t.columns, so it must not be kept beyond a change to that vector. The
// comparison is case sensitive.
const ColumnDef* column(const TableDef& t, const QString& name) {
  for (const ColumnDef& c : t.columns)
    if (name == QLatin1String(c.name)) return &c;
  return nullptr;
}

// The seed texts contain accented letters in UTF-8, so a Latin-1 conversion would turn each of
// them into two characters and spoil both comparisons and lengths. A null pointer becomes a null
// QString.
QString s(const char* p) {
  return QString::fromUtf8(p);
}

// Types the definitions may use, with or without NOT NULL.
const QRegularExpression kType(
    QStringLiteral("^(VARCHAR\\(\\d+\\)|CHAR\\(\\d+\\)|INTEGER|BIGINT|NUMERIC\\(\\d+\\)|DATE|TIME|VALOR|BOLEANO|HORA|"
                   "BLOB SUB_TYPE 1 SEGMENT SIZE 80|BLOB SUB_TYPE TEXT SEGMENT SIZE 80|BLOB)( NOT NULL)?$"));

}  // namespace

TEST(RegisterDefinitions, BuildersHoldTheirTablesInOrder) {
  size_t total = 0;
  for (const auto& b : kBuilders) {
    SCOPED_TRACE(b.name);
    const auto& tables = b.tables();
    // Stops the test on a wrong size before front() and back() are used, which are undefined on an
    // empty vector. The expected counts are all at least 1, so passing this line proves there is
    // an element.
    ASSERT_EQ(tables.size(), b.count);
    EXPECT_STREQ(tables.front()->name, b.first);
    EXPECT_STREQ(tables.back()->name, b.last);
    total += tables.size();
  }
  EXPECT_EQ(total, 275u);
  // The three register builders of the first group together step the bar 65 times.
  EXPECT_EQ(cadastro1Tables().size() + cadastro3Tables().size() + cadastro4Tables().size(), 65u);
}

TEST(RegisterDefinitions, NamesAreUniqueAndFitTheCatalogue) {
  // Table names and object names are kept in two sets because a key may bear the name of its own
  // table, as the key of PRODUTO does. In one shared set that permitted case would be reported as
  // a duplicate.
  QSet<QString> tables, objects;
  for (const TableDef* t : everyTable()) {
    SCOPED_TRACE(t->name);
    const QString name = s(t->name);
    EXPECT_FALSE(tables.contains(name)) << "table twice";
    tables.insert(name);
    // 31 characters is the classic Firebird limit for the name of a table, column or index. The
    // same limit is applied to columns and indices below.
    EXPECT_LE(name.size(), 31);
    EXPECT_EQ(name, name.toUpper());
    // Starts empty for each table: a column name has to be unique within its table only and may
    // occur again in another one.
    QSet<QString> cols;
    for (const ColumnDef& c : t->columns) {
      const QString cn = s(c.name);
      EXPECT_LE(cn.size(), 31) << cn.toStdString();
      EXPECT_EQ(cn, cn.toUpper());
      EXPECT_FALSE(cols.contains(cn)) << "column twice: " << cn.toStdString();
      cols.insert(cn);
      // An assertion, because the next line streams the raw pointer and matches its text; a
      // missing type has to end the test before that.
      ASSERT_TRUE(c.createType) << cn.toStdString();
      // The pattern is anchored at both ends, so the whole type has to be in the list. CHAR(2) NOT
      // NULL passes, while VARCHAR (10) with a blank before the bracket does not.
      EXPECT_TRUE(kType.match(s(c.createType)).hasMatch()) << cn.toStdString() << " " << c.createType;
      // An empty add type marks a column that is left out when an existing table is brought up to
      // date, so there is nothing to match against the pattern.
      const QString add = addTypeOf(c);
      if (!add.isEmpty()) {
        EXPECT_TRUE(kType.match(add).hasMatch()) << cn.toStdString() << " " << add.toStdString();
      }
    }
    // Key and index objects share one name space in the catalogue.
    if (!t->primaryKey.empty()) {
      // The name is asked for rather than taken from the table, because a table can name its key
      // differently: PRODUTOG has the key PRODUTOG0. A table without a key claims no name.
      const QString pk = primaryKeyNameOf(*t);
      EXPECT_FALSE(objects.contains(pk)) << pk.toStdString();
      objects.insert(pk);
    }
    for (const IndexDef& ix : t->indices) {
      const QString in = s(ix.name);
      EXPECT_LE(in.size(), 31);
      EXPECT_FALSE(objects.contains(in)) << in.toStdString();
      objects.insert(in);
    }
  }
}

TEST(RegisterDefinitions, KeysAndIndicesNameExistingColumns) {
  for (const TableDef* t : everyTable()) {
    SCOPED_TRACE(t->name);
    for (const char* k : t->primaryKey) {
      const ColumnDef* c = column(*t, s(k));
      ASSERT_TRUE(c) << k;
      // A key column is NOT NULL in a new table.
      EXPECT_TRUE(s(c->createType).endsWith(QLatin1String(" NOT NULL"))) << k;
    }
    for (const IndexDef& ix : t->indices) {
      EXPECT_FALSE(ix.columns.empty()) << ix.name;
      for (const char* c : ix.columns) EXPECT_TRUE(column(*t, s(c))) << ix.name << " " << c;
    }
    // A table may leave addOrder empty. Once it is given, it has to list each column exactly once.
    // Sorting both lists makes them comparable whatever their order: for columns A, B, C the order
    // C, A, B passes, while A, A, C fails although its length is right.
    if (!t->addOrder.empty()) {
      QStringList order, rows;
      for (const char* c : t->addOrder) order << s(c);
      for (const ColumnDef& c : t->columns) rows << s(c.name);
      std::sort(order.begin(), order.end());
      std::sort(rows.begin(), rows.end());
      EXPECT_EQ(order, rows) << "add order is not a permutation of the columns";
    }
    for (const RepairStep& r : t->repairs) {
      EXPECT_TRUE(r.run) << r.name;
      // For this place the position is an index into the columns, so the last valid value is size
      // minus one: 32 for a table of 33 columns. For other places the position is not checked. The
      // cast keeps the comparison between signed numbers.
      if (r.place == RepairPlace::AfterColumn) {
        EXPECT_LT(r.position, int(t->columns.size())) << r.name;
      }
    }
  }
}

TEST(RegisterDefinitions, AnchorsOfTheLayout) {
  struct Anchor {
    const char* table;
    size_t columns;
    // The value -1u means that the key size is not checked, as for AUXILI22. It is an unsigned
    // int, 4294967295, and widens to the same size_t here and in the comparison below. Writing
    // size_t(-1) in only one of the two places would give a different number where size_t has 64
    // bits.
    size_t keyColumns;
    size_t indices;
  };
  // Fixed sizes, in the order columns, key columns, indices. They are written out by hand and not
  // derived, so adding a column or an index to one of these tables has to be matched here.
  const Anchor anchors[] = {
      {"CLIENTE", 141, 1, 12},   {"EMPRESA", 118, 1, 1},      {"PRODUTO", 208, 3, 16},     {"PRODUTOG", 24, 4, 6},
      {"VISITAS", 33, 3, 6},     {"ESTADOS", 17, 1, 3},       {"PRECOBRANCA", 14, 2, 0},   {"TPRECOS", 29, 1, 0},
      {"TIPOCOMANDA", 16, 1, 0}, {"NEGOCIA", 42, 1, 1},       {"MOVPROG", 123, 3, 2},      {"CONFORCAMENTO", 3, 0, 0},
      {"RECADOS", 1, 0, 0},      {"AUXILI47", 4, 0, 0},       {"PRODUC", 28, 6, 5},        {"PRISREF", 15, 8, 4},
      {"OPREQUI", 12, 8, 6},     {"AUXILI14", 42, 9, 2},      {"AUXILI37", 29, 2, 5},      {"AUXILI22", 6, -1u, 6},
      {"RAMO", 1, 1, 0},         {"TIMES", 1, 1, 0},          {"CONTASPRODUTO", 12, 7, 0}, {"SITTRIB", 6, 1, 1},
      {"TABGENERICAI", 4, 2, 2}, {"CORREIOINTERNO", 7, 1, 1}, {"EXCECAOFISCAL", 43, 3, 0}, {"TIPOOPCARTAO", 19, 2, 2},
      {"TIPOES", 51, 2, 1},      {"FUNCION", 32, 1, 3},
  };
  for (const Anchor& a : anchors) {
    SCOPED_TRACE(a.table);
    const TableDef& t = table(a.table);
    EXPECT_EQ(t.columns.size(), a.columns);
    if (a.keyColumns != -1u) {
      EXPECT_EQ(t.primaryKey.size(), a.keyColumns);
    }
    EXPECT_EQ(t.indices.size(), a.indices);
  }

  // Named odd cases.
  const TableDef& correio = table("CORREIOINTERNO");
  // Position 0 exists because the row above expects exactly one index for this table.
  EXPECT_STREQ(correio.indices[0].name, "CORREIOINTERNOA");
  EXPECT_TRUE(correio.indices[0].descending);
  EXPECT_EQ(primaryKeyNameOf(table("PRODUTOG")), QStringLiteral("PRODUTOG0"));
  EXPECT_EQ(primaryKeyNameOf(table("PRODUTO")), QStringLiteral("PRODUTO"));
  EXPECT_STREQ(table("FUNCION").columns.back().name, "FUNC_DIAPAGTO");
  // A reference to the vector inside the definition. The iterator found below and its neighbour
  // stay valid because nothing here copies or changes that vector.
  const auto& cli = table("CLIENTE").columns;
  const auto indie = std::find_if(cli.begin(), cli.end(), [](const ColumnDef& c) {
    return QLatin1String(c.name) == QLatin1String("CLI_INDIEDEST");
  });
  // Has to come before the iterator is read. The neighbour check after it pins the place of the
  // column as well as its type: a column put between the two would fail it.
  ASSERT_NE(indie, cli.end());
  EXPECT_STREQ(indie->createType, "INTEGER");
  EXPECT_STREQ((indie + 1)->name, "CLI_MENSADICIONALNFE");
  EXPECT_STREQ(table("TURMA").columns[1].createType, "VARCHAR(50) NOT NULL");
  EXPECT_STREQ(table("CERTIFICADOI").columns[0].createType, "CHAR(2) NOT NULL");
  EXPECT_STREQ(table("OPERADORACELULAR").columns[0].createType, "VALOR NOT NULL");
  EXPECT_STREQ(table("PRODUTO").indices.back().name, "PRODUTOQ");

  // Keys and indices that an update leaves alone once they exist.
  for (const char* kept : {"CLIPLACA", "TIPOENDERECO", "CLIENTEAPARELHO", "LISTANEGRAPRODUTO", "TABELAPRECO",
                           "TABELAPRECOPRODUTOS", "PRODUTOUSUARIO", "EMPRESAEST", "PRODEMPEST", "PRODEMPESTI",
                           "APARELHOMARCA", "APARELHOMODELO", "APARELHOMODELOITENS", "APARELHOMODELOITENSCUSTO",
                           "HOSPITAL", "CID", "TERMINAIS", "LOGIMPORTACAOWEBSITE", "PEDIVEICOMPLEMENTO"})
    EXPECT_EQ(table(kept).keyMode, KeyMode::Kept) << kept;
  // The counterpart to the list above: an ordinary table has its key rebuilt. Without it the test
  // would also pass if all tables were marked as kept.
  EXPECT_EQ(table("CLIENTE").keyMode, KeyMode::Rebuilt);
  for (const char* keptIndex : {"CLIPLACA", "APARELHOMODELO", "HOSPITAL"})
    EXPECT_EQ(table(keptIndex).indices[0].mode, KeyMode::Kept) << keptIndex;
  // The mode of the key and the mode of an index are set separately. CLIENTEAPARELHO keeps its
  // key, as checked above, while its first index is rebuilt.
  EXPECT_EQ(table("CLIENTEAPARELHO").indices[0].mode, KeyMode::Rebuilt);

  // Tables whose existing columns are declared again on every update.
  for (const char* re : {"EMPRESAICMSINTERPART", "CLIENTECOBRA", "RECLAMACAO", "RECLAMACAOHIST", "PRODUTOICMSUFDESTINO",
                         "TIPOESICMSUFDESTINO", "ENCERRANTES", "CLASFISICMSUFDESTINO"})
    EXPECT_EQ(table(re).existing, ExistingColumns::Redeclared) << re;

  for (const char* mxf : {"MXF_TMP_PIS_COFINS", "MXF_TMP_ICMS_SAIDA", "MXF_TMP_ICMS_ENTRADA"})
    EXPECT_EQ(table(mxf).condition, Condition::MixFiscal) << mxf;
  EXPECT_EQ(table("AUXILI10").condition, Condition::Always);
}

// Pins the type a column gets when it is added to an existing table, which may differ from the
// type in a new one. Some rows hold a real difference, others make sure that a type stays wide
// enough for the data already in use.
TEST(RegisterDefinitions, AddListDeviations) {
  struct Case {
    const char* table;
    const char* column;
    const char* add;  // empty: never added
  };
  const Case cases[] = {
      {"EMPRESA", "EMP_CLASSECONSUMOSPED", "CHAR(2)"},
      {"CLIENTE", "CLI_IERGNFE", "CHAR(5)"},
      {"CLIENTE", "CLI_IGNORAPRECOBRANCA", "VARCHAR(5)"},
      {"CLIENTE", "CLI_EMAIL", "VARCHAR(255)"},
      {"RECLAMACAO", "REC_CONTATO", ""},
      {"RECLAMACAOHIST", "RECH_HISTORICO", ""},
      {"CUSTOPRODUTO", "CUS_IRVALVAREJO", ""},
      {"CONVENIO", "CONV_COBRANCA", "CHAR(15)"},
      {"APARELHOMODELOITENS", "AMODI_DESCRICAO", "VARCHAR(200)"},
      {"PRODUTOSANP", "PROANP_SUBGRUPO", "CHAR(50)"},
      {"TERMINAIS", "TER_ID", "INTEGER"},
      // A narrower add type would cut codes: upgraded databases get the create type.
      {"TRANSP", "TRA_CODIGOANTT", "VARCHAR(20)"},
      // A whole-number add type would cut quantities.
      {"AUXPRODUC", "AUX_QTDPREVISTA", "VALOR"},
      {"AUXPRODUC", "AUX_CODPROD", "CHAR(7)"},
      {"GRUPOTRIBPESSOA", "GTPS_MENSAGEMADICIONALNFE", "VARCHAR(250)"},
      {"COBRA", "COB_IGNORAPRECOBRANCA", "VARCHAR(5)"},
      {"NATOPER", "NAT_TRATACIAP", "CHAR(1)"},
      {"NATOPER", "NAT_TRATAANP", "CHAR(1)"},
      {"MOVPROG", "MPG_ENT24", "VALOR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + "." + c.column);
    const ColumnDef* col = column(table(c.table), s(c.column));
    ASSERT_TRUE(col);
    // QString treats a null and an empty string as equal, so the rows with "" match whichever of
    // the two addTypeOf returns for a column that is not added.
    EXPECT_EQ(addTypeOf(*col), s(c.add));
  }
  // Older databases gained these columns first in this order.
  const TableDef& cliente = table("CLIENTE");
  const auto& order = cliente.addOrder;
  // Gives the position in the add order. A name that is absent yields order.size(), one past the
  // last position, so the comparison below fails if its first column is gone.
  auto at = [&](const char* n) {
    return std::find_if(order.begin(), order.end(),
                        [&](const char* x) { return QLatin1String(x) == QLatin1String(n); }) -
           order.begin();
  };
  EXPECT_LT(at("CLI_VENCIMENTO1"), at("CLI_CARENCIAMES1"));

  auto orderOf = [](const char* name) {
    QStringList out;
    for (const char* c : table(name).addOrder) out << s(c);
    return out;
  };
  const QStringList aux31 = orderOf("AUXILI31");
  // Demands direct succession, not just a later place: with AUX_RECBTO at 4, AUX_TOTAL has to be
  // at 5. If AUX_TOTAL were absent, indexOf would give -1, which the right side, at least 0,
  // cannot equal.
  EXPECT_EQ(aux31.indexOf("AUX_TOTAL"), aux31.indexOf("AUX_RECBTO") + 1);
  const QStringList aux27 = orderOf("AUXILI27");
  EXPECT_LT(aux27.indexOf("AUX_BAIXADOS"), aux27.indexOf("AUX_VENCIDOS"));
  const QStringList movprog = orderOf("MOVPROG");
  // The size fits three key columns followed by 24 groups of five: 3 + 24 × 5 = 123. The first
  // eight names below are the key and group 1, and the last name closes group 24.
  ASSERT_EQ(movprog.size(), 123);
  EXPECT_EQ(movprog.mid(0, 8), QStringList({"MPG_EMPRESA", "MPG_PRODUTO", "MPG_DATA", "MPG_TAM1", "MPG_ANT1",
                                            "MPG_ENT1", "MPG_SAI1", "MPG_ATU1"}));
  EXPECT_EQ(movprog.last(), "MPG_ATU24");
}

namespace {

// Width in bytes that a value takes in a column of the given type; -1 when it does not fit the type's kind.
bool fits(const QString& type, const char* value) {
  // NULL is accepted for any type. Whether the column allows it is not looked at here.
  if (!value) return true;
  const QString v = QString::fromUtf8(value);
  const int len = textTypeLength(type);
  // Length is counted in code page 1252, where a letter takes one byte: SERVIÇO needs 7, though
  // its UTF-8 form has 8. The round trip through encode and decode has to give the same text back,
  // which catches characters that the code page cannot hold.
  if (len >= 0) return vd::cp1252::encode(v).size() <= len && vd::cp1252::decode(vd::cp1252::encode(v)) == v;
  // Only the start is compared, because the create type may end in NOT NULL. An empty string does
  // not convert to a number and is refused, unlike NULL.
  if (type.startsWith(QLatin1String("INTEGER"))) {
    bool ok = false;
    v.toInt(&ok);
    return ok;
  }
  if (type.startsWith(QLatin1String("BOLEANO"))) return v == QLatin1String("True") || v == QLatin1String("False");
  if (type.startsWith(QLatin1String("VALOR"))) {
    bool ok = false;
    v.toDouble(&ok);
    return ok;
  }
  // Types such as DATE, NUMERIC or BLOB get no check of their own.
  return true;
}

}  // namespace

TEST(RegisterDefinitions, SeedRowsFitTheirColumns) {
  struct Expect {
    const char* table;
    size_t rows;
  };
  const Expect expects[] = {{"PAIS", 245},    {"ESTADOS", 28},     {"CODECF", 74},
                            {"SITTRIB", 189}, {"TABGENERICA", 11}, {"TABGENERICAI", 245}};
  for (const Expect& e : expects) {
    SCOPED_TRACE(e.table);
    const TableDef& t = table(e.table);
    ASSERT_FALSE(t.seeds.empty());
    size_t rows = 0;
    // Declared outside the loop over the seeds, so a key must not occur again in a later seed
    // block of the same table either.
    QSet<QString> keys;
    for (const SeedDef& seed : t.seeds) {
      // The first keyCount columns form the key. With a count of 0 every row would have the same
      // empty key and the second one would be reported as a duplicate.
      ASSERT_GE(seed.keyCount, 1);
      std::vector<const ColumnDef*> cols;
      for (const char* c : seed.columns) {
        cols.push_back(column(t, s(c)));
        ASSERT_TRUE(cols.back()) << c;
      }
      for (const char* c : seed.updateColumns) EXPECT_TRUE(column(t, s(c))) << c;
      for (const auto& row : seed.rows) {
        // Guards the indexing below: cols was filled in the order of seed.columns, so equal sizes
        // mean that row[i] and cols[i] belong together.
        ASSERT_EQ(row.size(), seed.columns.size());
        QStringList key;
        // The parts are joined with a bar so that different keys stay different: {"1", "028"} and
        // {"10", "28"} would both read 1028 without it, but give 1|028 and 10|28.
        for (int i = 0; i < seed.keyCount; ++i) key << s(row[i]);
        EXPECT_FALSE(keys.contains(key.join(u'|'))) << key.join(u'|').toStdString();
        keys.insert(key.join(u'|'));
        for (size_t i = 0; i < row.size(); ++i)
          EXPECT_TRUE(fits(s(cols[i]->createType), row[i])) << seed.columns[i] << " = " << (row[i] ? row[i] : "NULL");
        ++rows;
      }
    }
    EXPECT_EQ(rows, e.rows);
  }
}

TEST(RegisterDefinitions, SeedDataAnchors) {
  // Returns a copy of the first row whose leading columns equal the key. An unknown key gives an
  // empty row, on which at() throws, so the test fails cleanly instead of reading past the end.
  // The return type is spelt out because it cannot be deduced from the empty braces.
  auto find = [](const TableDef& t, const QStringList& key) -> std::vector<const char*> {
    for (const SeedDef& seed : t.seeds)
      for (const auto& row : seed.rows) {
        QStringList k;
        for (int i = 0; i < seed.keyCount; ++i) k << s(row[i]);
        if (k == key) return row;
      }
    return {};
  };
  EXPECT_STREQ(find(table("PAIS"), {"01058"}).at(1), "BRASIL");
  EXPECT_STREQ(find(table("ESTADOS"), {"PE"}).at(1), "PERNANBUCO");
  EXPECT_STREQ(find(table("ESTADOS"), {"EX"}).at(3), "EXTERIOR");
  EXPECT_STREQ(find(table("CODECF"), {"140702"}).at(2), "ELFIN FIT");
  EXPECT_EQ(
      s(find(table("SITTRIB"), {"120"}).at(1)),
      QStringLiteral("Com redução de base de cálculo. Estrangeira - importação direta, exceto a indicada no código 6"));
  EXPECT_EQ(s(find(table("SITTRIB"), {"1500"}).at(1)),
            QStringLiteral("ICMS cobrado anteriormente por substituição tributária(substituído) ou por antecipação, "
                           "exceto a indicada no código 6"));
  EXPECT_STREQ(find(table("SITTRIB"), {"090"}).at(2), "True");
  EXPECT_EQ(find(table("SITTRIB"), {"000"}).at(2), nullptr);
  int flagged = 0, longest = 0;
  for (const auto& row : table("SITTRIB").seeds.front().rows) {
    // The comparison adds 1 for each row whose third column is not NULL. The size below is taken
    // from the QString, so an accented letter counts once and not as its two UTF-8 bytes.
    flagged += row[2] != nullptr;
    longest = std::max<int>(longest, QString::fromUtf8(row[1]).size());
  }
  EXPECT_EQ(flagged, 72);
  EXPECT_EQ(longest, 245);
  // Item 28 of the IPI framework list keeps code 121 with the text of code 122; item 29 holds 123.
  const auto item28 = find(table("TABGENERICAI"), {"10", "28"});
  EXPECT_STREQ(item28.at(2), "121");
  EXPECT_TRUE(s(item28.at(3)).startsWith(QStringLiteral("MATÉRIAS-PRIMAS (MP)")));
  EXPECT_STREQ(find(table("TABGENERICAI"), {"10", "29"}).at(2), "123");
  EXPECT_STREQ(find(table("TABGENERICAI"), {"10", "125"}).at(2), "999");
  // Double blanks inside the PIS/COFINS texts are data.
  EXPECT_TRUE(s(find(table("TABGENERICAI"), {"6", "10"}).at(3)).contains(QStringLiteral("DIREITO  A CRÉDITO  -")));
  // The std::string on the right makes this a comparison of text. With two plain pointers
  // EXPECT_EQ would compare addresses.
  EXPECT_EQ(find(table("TABGENERICAI"), {"5", "33"}).at(2), std::string("5"));
}

// The length is read in upper or lower case and with blanks around or inside the brackets. A type
// without a length gives -1, the value by which fits() tells text columns from the others.
TEST(RegisterDefinitions, TextTypeLength) {
  EXPECT_EQ(textTypeLength(QStringLiteral("VARCHAR(40)")), 40);
  EXPECT_EQ(textTypeLength(QStringLiteral("CHAR(2) NOT NULL")), 2);
  EXPECT_EQ(textTypeLength(QStringLiteral(" varchar( 800 )")), 800);
  EXPECT_EQ(textTypeLength(QStringLiteral("INTEGER")), -1);
  EXPECT_EQ(textTypeLength(QStringLiteral("BOLEANO")), -1);
  EXPECT_EQ(textTypeLength(QStringLiteral("VALOR")), -1);
}
