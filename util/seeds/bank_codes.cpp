/*
 * Builds the wanted content of the code tables in memory and then makes the database match it. The
 * row lists pass through codeTable() into TableRows, which the public function takes one by one
 * inside a single transaction. holdsExactly() turns stored and wanted rows into text signatures
 * and compares them without regard to order. Only a table that differs goes on to refill().
 */
#include "util/seeds/bank_codes.h"

#include <QSet>

namespace vd::seeds {

namespace {

const QString kBank = QStringLiteral("341");

// The values of a row stand in the order of columns; the SELECT, the INSERT and the comparison
// rely on that order alone.
struct TableRows {
  QString table;
  QStringList columns;
  QList<QVariantList> rows;
};

// As a number "01" becomes 1; as text it stays "01". The choice also fixes the type that stored
// values are converted to before they are compared.
QVariant codeValue(const char* code, bool textCode) {
  return textCode ? QVariant(QString::fromLatin1(code)) : QVariant(QByteArray(code).toInt());
}

// Column names come from the prefix: "SPGTP" with bankBound gives SPGTP_CODBANCO, SPGTP_CODIGO and
// SPGTP_DESCRICAO. bankBound has to add the column and the value together, or the two lists shift
// against each other.
TableRows codeTable(const char* table, const char* prefix, const std::vector<CodeRow>& rows, bool bankBound,
                    bool textCode = false) {
  TableRows t{QString::fromLatin1(table), {}, {}};
  const QString p = QString::fromLatin1(prefix);
  if (bankBound) t.columns << p + QStringLiteral("_CODBANCO");
  t.columns << p + QStringLiteral("_CODIGO") << p + QStringLiteral("_DESCRICAO");
  for (const CodeRow& r : rows) {
    QVariantList v;
    if (bankBound) v << kBank;
    v << codeValue(r.code, textCode) << QString::fromUtf8(r.description);
    t.rows << v;
  }
  return t;
}

QList<TableRows> allTables() {
  // Built by hand because its four columns do not fit the code and description shape of
  // codeTable(); its three numbers are bound as integers.
  TableRows pairs{QStringLiteral("SPGTIPOFORMAPAG"),
                  {QStringLiteral("SPGTFP_CODBANCO"), QStringLiteral("SPGTFP_ID"),
                   QStringLiteral("SPGTFP_CODIGOSPGTIPOPAG"), QStringLiteral("SPGTFP_CODIGOSPGFORMAPAG")},
                  {}};
  for (const TypeFormRow& r : tipoFormaPagRows()) pairs.rows << QVariantList{kBank, r.id, r.paymentType, r.paymentForm};
  return {
      codeTable("SPGTIPOPAG", "SPGTP", tipoPagRows(), true),
      codeTable("SPGFORMAPAG", "SPGFP", formaPagRows(), true),
      pairs,
      codeTable("SPGFINALIDADEDOC", "SPGFDOC", finalidadeDocRows(), true),
      codeTable("SPGFINALIDADETED", "SPGFTED", finalidadeTedRows(), true),
      codeTable("SPGSTATUSFUNCIONARIO", "SPGSF", statusFuncionarioRows(), true),
      codeTable("SPGTIPOMOVIMENTO", "SPGTM", tipoMovimentoRows(), true),
      codeTable("SPGTABELAPAGTOGPS", "SPGGPS", gpsRows(), false),
      codeTable("SPGTABELACODIGORECEITA", "SPGTCR", receitaRows(), false),
      codeTable("SPGOCORRENCIA", "SPGOC", ocorrenciaRows(), true, true),
  };
}

// One row as comparable text: each value's type and text, so 1 and "1" or NULL and "" stay apart.
QString signature(const QVariantList& row) {
  QStringList parts;
  for (const QVariant& v : row)
    parts << (v.isNull() ? QStringLiteral("\x01") : QString::number(v.typeId() == QMetaType::QString) + v.toString());
  return parts.join(QChar(0x1F));
}

// The database may return a column in another type than the seed uses, for example a number as
// text, and signature() would then see a difference. Nulls are left alone so that they keep their
// own mark.
QVariantList normalised(const QVariantList& row, const QVariantList& like) {
  QVariantList out;
  for (int i = 0; i < row.size(); ++i) {
    QVariant v = row[i];
    if (!v.isNull() && i < like.size()) v.convert(like[i].metaType());
    out << v;
  }
  return out;
}

bool holdsExactly(schema::RepairContext& ctx, const TableRows& t) {
  const QList<QVariantList> stored =
      ctx.query(QStringLiteral("SELECT %1 FROM %2").arg(t.columns.join(QStringLiteral(", ")), t.table));
  // With equal counts, finding a partner for each stored row is enough to prove equality. It also
  // keeps first() below from being reached with an empty seed list.
  if (stored.size() != t.rows.size()) return false;
  QMultiHash<QString, int> wanted;
  for (const QVariantList& r : t.rows) wanted.insert(signature(r), 0);
  for (const QVariantList& r : stored) {
    // The first wanted row serves as the type pattern for the whole table, so a column must have
    // one type in all its seed rows.
    const auto it = wanted.find(signature(normalised(r, t.rows.first())));
    if (it == wanted.end()) return false;
    // Each match is used up, so duplicates count: wanted A, A, B against stored A, B, B fails at
    // the second B.
    wanted.erase(it);
  }
  return wanted.isEmpty();
}

// Needs the caller's open transaction: the table is empty between the DELETE and the first INSERT.
void refill(schema::RepairContext& ctx, const TableRows& t) {
  ctx.exec(QStringLiteral("DELETE FROM ") + t.table);
  QStringList marks;
  for (qsizetype i = 0; i < t.columns.size(); ++i) marks << QStringLiteral("?");
  const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(t.table, t.columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
  for (const QVariantList& r : t.rows) ctx.exec(insert, r);
}

}  // namespace

void insereTabelasSisPag(schema::RepairContext& ctx) {
  // Built before the transaction opens, as it needs no database.
  const QList<TableRows> tables = allTables();
  ctx.begin();
  try {
    for (const TableRows& t : tables)
      if (!holdsExactly(ctx, t)) refill(ctx, t);
    ctx.commit();
  } catch (...) {
    ctx.rollback();
    // The error is passed on after the rollback, which also takes back the tables already refilled
    // in this run.
    throw;
  }
}

}  // namespace vd::seeds
