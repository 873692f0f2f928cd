#include "util/schema/register/repairs.h"

#include <QRegularExpression>
#include <QSet>
#include <stdexcept>

#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

namespace {

QString str(const char* s) {
  return QString::fromLatin1(s);
}

bool contains(const std::vector<const char*>& names, const QString& name) {
  for (const char* n : names)
    if (name == QLatin1String(n)) return true;
  return false;
}

bool columnIsNotNull(RepairContext& ctx, const QString& table, const QString& column) {
  const auto rows = ctx.query(QStringLiteral("SELECT RDB$NULL_FLAG FROM RDB$RELATION_FIELDS "
                                             "WHERE RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ?"),
                              {table, column});
  return !rows.isEmpty() && !rows.first().isEmpty() && rows.first().first().toInt() == 1;
}

// Drops T_BI0 when it exists; the validation pass at the end of the update makes it again.
void dropInsertTrigger(RepairContext& ctx, const QString& table) {
  const QString trigger = table + QStringLiteral("_BI0");
  if (ctx.triggerExists(trigger)) {
    ctx.exec(QStringLiteral("DROP TRIGGER ") + trigger);
    ctx.checkpoint();
  }
}

// The company that rows written before a table had a company column belong to: the first company of the
// installation, or an empty code when there is none yet.
QString defaultCompany(RepairContext& ctx) {
  if (!ctx.tableExists(QStringLiteral("EMPRESA"))) return QString();
  const auto rows = ctx.query(QStringLiteral("SELECT MIN(EMP_CODIGO) FROM EMPRESA"));
  if (rows.isEmpty() || rows.first().isEmpty() || rows.first().first().isNull()) return QString();
  return rows.first().first().toString();
}

// Gives a key column a value in the rows that lack it and makes it NOT NULL, so that the primary key can be
// added over it.
void fillKeyColumn(RepairContext& ctx, const QString& table, const QString& column, const QVariant& value) {
  if (!ctx.columnExists(table, column)) return;
  ctx.checkpoint();  // a column added in this block takes values only once it is committed
  ctx.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 IS NULL").arg(table, column), {value});
  if (!columnIsNotNull(ctx, table, column)) {
    ctx.checkpoint();  // the NOT NULL check reads the committed rows
    ctx.exec(QStringLiteral("ALTER TABLE %1 ALTER %2 SET NOT NULL").arg(table, column));
    ctx.checkpoint();
  }
}

// True when the stored columns (names, in position order) are not those of the definition.
bool layoutDiffers(RepairContext& ctx, const TableDef& t) {
  QStringList stored;
  for (const auto& row : ctx.query(QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS "
                                                  "WHERE RDB$RELATION_NAME = ? ORDER BY RDB$FIELD_POSITION"),
                                   {str(t.name)}))
    stored << row.first().toString().trimmed();
  QStringList defined;
  for (const ColumnDef& c : t.columns)
    if (c.createType) defined << str(c.name);
  return stored != defined;
}

GenericListWriter g_list11Writer = nullptr;

}  // namespace

int textTypeLength(const QString& type) {
  static const QRegularExpression re(QStringLiteral("^\\s*(?:VAR)?CHAR\\s*\\(\\s*(\\d+)\\s*\\)"),
                                     QRegularExpression::CaseInsensitiveOption);
  const auto m = re.match(type);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

bool widenTextColumn(RepairContext& ctx, const TableDef& t, const QString& column, int length) {
  const QString table = str(t.name);
  const QString stored = ctx.storedType(table, column);
  const int have = textTypeLength(stored);
  if (have < 0 || have >= length) return false;
  if (contains(t.primaryKey, column)) ctx.dropConstraints(primaryKeyNameOf(t));
  for (const IndexDef& ix : t.indices)
    if (contains(ix.columns, column) && ctx.indexExists(str(ix.name)))
      ctx.exec(QStringLiteral("DROP INDEX ") + str(ix.name));
  dropInsertTrigger(ctx, table);
  ctx.checkpoint();
  ctx.exec(QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE VARCHAR(%3)").arg(table, column).arg(length));
  ctx.checkpoint();
  return true;
}

namespace {

// Type text reduced for comparison: upper case, single blanks, without NOT NULL.
QString plainType(QString type) {
  type = type.toUpper().simplified();
  type.remove(QRegularExpression(QStringLiteral("\\s*NOT NULL$")));
  type.remove(u' ');
  return type;
}

}  // namespace

void redeclaredKeyColumns(RepairContext& ctx, const TableDef& t) {
  const QString table = str(t.name);
  if (t.primaryKey.empty() || !ctx.tableExists(table)) return;
  bool retype = false;
  for (const char* k : t.primaryKey) {
    const ColumnDef* def = nullptr;
    for (const ColumnDef& c : t.columns)
      if (QLatin1String(c.name) == QLatin1String(k)) def = &c;
    const QString stored = ctx.storedType(table, str(k));
    const QString wanted = def ? addTypeOf(*def) : QString();
    if (stored.isEmpty() || wanted.isEmpty() || plainType(stored) == plainType(wanted)) continue;
    const int have = textTypeLength(stored);
    const int want = textTypeLength(wanted);
    if (have > 0 && want > 0 && want < have) continue;  // never narrowed: the column keeps its width
    retype = true;
  }
  if (!retype) return;
  // Firebird refuses to retype a column under its key: the key goes first and comes back after the
  // columns; the insert trigger that reads the column is made again by the validation pass.
  if (ctx.indexExists(primaryKeyNameOf(t))) ctx.dropConstraints(primaryKeyNameOf(t));
  dropInsertTrigger(ctx, table);
  ctx.checkpoint();
}

void empresaCertificado(RepairContext& ctx, const TableDef& t) {
  const QString table = str(t.name);
  if (!ctx.tableExists(table) || !ctx.columnExists(table, QStringLiteral("EMP_NUMEROCERTIFICACAO"))) return;
  if (!ctx.columnExists(table, QStringLiteral("EMP_NUMEROCERTIFICADO"))) {
    ctx.exec(QStringLiteral("ALTER TABLE EMPRESA ALTER EMP_NUMEROCERTIFICACAO TO EMP_NUMEROCERTIFICADO"));
    ctx.checkpoint();
    return;
  }
  // Both exist: the old column's values fill the new one where it is empty before the old one goes.
  ctx.exec(
      QStringLiteral("UPDATE EMPRESA SET EMP_NUMEROCERTIFICADO = EMP_NUMEROCERTIFICACAO "
                     "WHERE EMP_NUMEROCERTIFICADO IS NULL"));
  ctx.checkpoint();  // the values are safe before the old column goes
  ctx.exec(QStringLiteral("ALTER TABLE EMPRESA DROP EMP_NUMEROCERTIFICACAO"));
  ctx.checkpoint();
}

void icmsInterPartRows(RepairContext& ctx, const TableDef&) {
  if (!ctx.tableExists(QStringLiteral("EMPRESA"))) return;
  // The destination state's provisional share of the interstate ICMS (pICMSInterPart) per year.
  static const int years[][2] = {{2016, 40}, {2017, 60}, {2018, 80}, {2019, 100}};
  ctx.checkpoint();  // the table may have been made in this block
  const QString missing = QStringLiteral(
      "FROM EMPRESA E WHERE NOT EXISTS (SELECT 1 FROM EMPRESAICMSINTERPART P "
      "WHERE P.EMPP_EMPRESA = E.EMP_CODIGO AND P.EMPP_ANO = CAST(? AS INTEGER))");
  for (const auto& y : years) {
    // Asked first, so that a run where every company has the year writes nothing.
    if (ctx.query(QStringLiteral("SELECT FIRST 1 1 ") + missing, {y[0]}).isEmpty()) continue;
    ctx.exec(QStringLiteral("INSERT INTO EMPRESAICMSINTERPART (EMPP_EMPRESA, EMPP_ANO, EMPP_ICMSINTERPART) "
                            "SELECT E.EMP_CODIGO, CAST(? AS INTEGER), CAST(? AS DOUBLE PRECISION) ") +
                 missing,
             {y[0], y[1], y[0]});
  }
}

void clienteEmailWidth(RepairContext& ctx, const TableDef& t) {
  widenTextColumn(ctx, t, QStringLiteral("CLI_EMAIL"), 255);
}

void tabprecosLayout(RepairContext& ctx, const TableDef& t) {
  const QString table = str(t.name);
  if (!ctx.tableExists(table)) return;
  const bool hasCompany = ctx.columnExists(table, QStringLiteral("TAB_EMPRESA"));
  const bool hasClass = ctx.columnExists(table, QStringLiteral("TAB_CLASSE"));
  // A repair that stopped half way (columns added, rows not yet filled) is taken up again.
  if (hasCompany && hasClass && columnIsNotNull(ctx, table, QStringLiteral("TAB_EMPRESA")) &&
      columnIsNotNull(ctx, table, QStringLiteral("TAB_CLASSE")))
    return;
  // Added nullable and filled before NOT NULL is set, so that a table with rows takes them too.
  if (!hasCompany) ctx.exec(QStringLiteral("ALTER TABLE TABPRECOS ADD TAB_EMPRESA VARCHAR(2)"));
  if (!hasClass) ctx.exec(QStringLiteral("ALTER TABLE TABPRECOS ADD TAB_CLASSE VARCHAR(2)"));
  ctx.checkpoint();
  fillKeyColumn(ctx, table, QStringLiteral("TAB_EMPRESA"), defaultCompany(ctx));
  fillKeyColumn(ctx, table, QStringLiteral("TAB_CLASSE"), QString());
  static const char* const order[] = {"TAB_EMPRESA", "TAB_ZONA",        "TAB_GRUPO",       "TAB_SGRUPO",
                                      "TAB_CLASSE",  "TAB_VALORVAREJO", "TAB_VALORATACADO"};
  int position = 1;
  for (const char* column : order) {
    if (ctx.columnExists(table, str(column)))
      ctx.exec(QStringLiteral("ALTER TABLE TABPRECOS ALTER %1 POSITION %2").arg(str(column)).arg(position));
    ++position;
  }
  ctx.checkpoint();
}

void terminaisNumbering(RepairContext& ctx, const TableDef& t) {
  const QString table = str(t.name);
  ctx.checkpoint();  // the number column may have been added in this block
  if (!ctx.query(QStringLiteral("SELECT FIRST 1 1 FROM TERMINAIS WHERE TER_ID IS NULL")).isEmpty()) {
    const auto top = ctx.query(QStringLiteral("SELECT COALESCE(MAX(TER_ID), 0) FROM TERMINAIS"));
    const qint64 max = top.isEmpty() ? 0 : top.first().first().toLongLong();
    if (!ctx.generatorExists(QStringLiteral("GN_TERMINAIS"))) ctx.exec(QStringLiteral("CREATE SEQUENCE GN_TERMINAIS"));
    const auto gen = ctx.query(QStringLiteral("SELECT GEN_ID(GN_TERMINAIS, 0) FROM RDB$DATABASE"));
    if (gen.isEmpty() || gen.first().first().toLongLong() < max)
      ctx.exec(QStringLiteral("ALTER SEQUENCE GN_TERMINAIS RESTART WITH %1").arg(max));
    ctx.exec(QStringLiteral("UPDATE TERMINAIS SET TER_ID = GEN_ID(GN_TERMINAIS, 1) WHERE TER_ID IS NULL"));
  }
  if (ctx.columnExists(table, QStringLiteral("TER_ID")) && !columnIsNotNull(ctx, table, QStringLiteral("TER_ID"))) {
    ctx.checkpoint();
    ctx.exec(QStringLiteral("ALTER TABLE TERMINAIS ALTER TER_ID SET NOT NULL"));
    ctx.checkpoint();
  }
}

void produtoIndexP(RepairContext& ctx, const TableDef&) {
  if (!ctx.indexExists(QStringLiteral("PRODUTOP"))) return;
  // Through DDL rather than a write into the system tables, which Firebird 3 refuses.
  if (ctx.columnExists(QStringLiteral("PRODUTO"), QStringLiteral("PRO_CODIGOANP")) &&
      columnIsNotNull(ctx, QStringLiteral("PRODUTO"), QStringLiteral("PRO_CODIGOANP")))
    ctx.exec(QStringLiteral("ALTER TABLE PRODUTO ALTER PRO_CODIGOANP DROP NOT NULL"));
  ctx.exec(QStringLiteral("DROP INDEX PRODUTOP"));
  ctx.checkpoint();
}

void produtoSittribWidth(RepairContext& ctx, const TableDef& t) {
  widenTextColumn(ctx, t, QStringLiteral("PRO_SITTRIB"), 4);
}

void estadosSittribWidth(RepairContext& ctx, const TableDef& t) {
  widenTextColumn(ctx, t, QStringLiteral("EST_SITTRIB"), 4);
}

void estadosHabilitaIcms(RepairContext& ctx, const TableDef&) {
  // Only the states still without the flag are written, so a run over filled rows writes nothing.
  QSet<QString> blank;
  for (const auto& r :
       ctx.query(QStringLiteral("SELECT EST_SIGLA FROM ESTADOS WHERE TRIM(COALESCE(EST_HABILITAICMS, '')) = ''")))
    blank.insert(r.value(0).toString().trimmed());
  const SeedDef seed = estadosSeed();
  for (const auto& row : seed.rows)
    if (blank.contains(QString::fromUtf8(row.front()).trimmed()))
      ctx.exec(QStringLiteral("UPDATE ESTADOS SET EST_HABILITAICMS = ? WHERE EST_SIGLA = ? "
                              "AND TRIM(COALESCE(EST_HABILITAICMS, '')) = ''"),
               {QStringLiteral("Sim"), QString::fromUtf8(row.front())});
}

void dropWhenEmpty(RepairContext& ctx, const TableDef& t) {
  // Only a table of another layout: one already in the current layout has nothing to gain from it.
  if (ctx.tableExists(str(t.name)) && layoutDiffers(ctx, t))
    if (ctx.dropTableIfEmpty(str(t.name))) ctx.checkpoint();
}

void fechacombusRebuild(RepairContext& ctx, const TableDef& t) {
  const QString table = str(t.name);
  if (ctx.tableExists(table) && ctx.fieldLength(table, QStringLiteral("FCOM_COMBUS")) != 1 &&
      ctx.dropTableIfEmpty(table))
    ctx.checkpoint();
  // A wider fuel code in a table with rows stays as it is: narrowing it could cut stored codes.
}

void sgrupoDescricaoWidth(RepairContext& ctx, const TableDef& t) {
  widenTextColumn(ctx, t, QStringLiteral("SGRU_DESCRICAO"), 50);
}

void sittribWidths(RepairContext& ctx, const TableDef& t) {
  // Widened in place: the rows stay (the seed rows only add what is missing).
  widenTextColumn(ctx, t, QStringLiteral("STRI_CODIGO"), 4);
  widenTextColumn(ctx, t, QStringLiteral("STRI_DESCRICAO"), 255);
}

void natoperIndPres(RepairContext& ctx, const TableDef& t) {
  widenTextColumn(ctx, t, QStringLiteral("NAT_INDPRES"), 50);
}

void tipoesIndPres(RepairContext& ctx, const TableDef& t) {
  widenTextColumn(ctx, t, QStringLiteral("TES_INDPRES"), 50);
}

void companyLayoutRebuild(RepairContext& ctx, const TableDef& t) {
  const QString table = str(t.name);
  const QString company = str(t.primaryKey.front());
  if (ctx.tableExists(table) && !ctx.columnExists(table, company) && ctx.dropTableIfEmpty(table)) ctx.checkpoint();
}

void companyOfKeptRows(RepairContext& ctx, const TableDef& t) {
  const QString table = str(t.name);
  const QString company = str(t.primaryKey.front());
  ctx.checkpoint();  // the company column may have been added in this block
  if (!ctx.query(QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2 IS NULL").arg(table, company)).isEmpty())
    fillKeyColumn(ctx, table, company, defaultCompany(ctx));
}

void mixFiscalDropEmpty(RepairContext& ctx, const TableDef& t) {
  const QString table = str(t.name);
  if (ctx.tableExists(table) && !ctx.hasRows(table) && layoutDiffers(ctx, t)) {
    ctx.exec(QStringLiteral("DROP TABLE ") + table);
    ctx.checkpoint();
  }
}

void mixFiscalDropEmptyGuarded(RepairContext& ctx, const TableDef& t) {
  try {
    mixFiscalDropEmpty(ctx, t);
  } catch (const std::exception&) {
    // The entry table is made anew only when it can be; the block goes on with what exists.
  }
}

void tabGenericaiDescricaoWidth(RepairContext& ctx, const TableDef& t) {
  widenTextColumn(ctx, t, QStringLiteral("TGI_DESCRICAO"), 800);
}

void genericList11(RepairContext& ctx, const TableDef&) {
  if (g_list11Writer) g_list11Writer(ctx);
}

void setGenericList11Writer(GenericListWriter writer) {
  g_list11Writer = writer;
}

}  // namespace vd::schema::reg
