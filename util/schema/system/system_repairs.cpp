// Repair steps of the operations and system tables.
#include "util/schema/system/system_repairs.h"

#include <QRegularExpression>
#include <QStringList>
#include <cstring>

#include "util/schema/system/system_tables.h"

namespace vd::schema {

namespace {

QString str(const char* s) {
  return QString::fromUtf8(s);
}

const ColumnDef* findColumn(const TableDef& table, const char* column) {
  for (const ColumnDef& c : table.columns)
    if (std::strcmp(c.name, column) == 0) return &c;
  return nullptr;
}

bool inPrimaryKey(const TableDef& table, const char* column) {
  for (const char* k : table.primaryKey)
    if (std::strcmp(k, column) == 0) return true;
  return false;
}

// The column's type as the definition declares it, without NOT NULL.
QString definedType(const TableDef& table, const char* column) {
  const ColumnDef* c = findColumn(table, column);
  if (!c || !c->createType) return {};
  QString t = str(c->createType);
  t.replace(QLatin1String(" NOT NULL"), QString(), Qt::CaseInsensitive);
  return t.trimmed();
}

bool isTextType(const QString& storedType) {
  const QString t = storedType.trimmed().toUpper();
  return t.startsWith(QLatin1String("VARCHAR")) || t.startsWith(QLatin1String("CHAR"));
}

}  // namespace

// ---- shared helpers -------------------------------------------------------------------------------------
namespace repair {

int declaredLength(const QString& type) {
  static const QRegularExpression re(QStringLiteral("^\\s*(?:VAR)?CHAR\\s*\\(\\s*(\\d+)\\s*\\)"),
                                     QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = re.match(type);
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

bool widenTextColumn(RepairContext& ctx, const TableDef& table, const char* column,
                     std::initializer_list<const char*> triggers) {
  const QString t = str(table.name);
  const QString c = str(column);
  const QString type = definedType(table, column);
  const int wanted = declaredLength(type);
  if (wanted <= 0) return false;
  const QString stored = ctx.storedType(t, c);
  if (stored.isEmpty() || !isTextType(stored)) return false;
  if (ctx.fieldLength(t, c) >= wanted) return false;

  // Before-insert and change-queue triggers name the column; the update creates them again later.
  if (triggers.size() > 0) {
    for (const char* trigger : triggers)
      if (ctx.triggerExists(str(trigger))) ctx.exec(QStringLiteral("DROP TRIGGER %1").arg(str(trigger)));
    ctx.reopen();
  }
  // Firebird refuses to retype a column under its key constraint.
  const QString keyName = primaryKeyNameOf(table);
  if (inPrimaryKey(table, column) && ctx.indexExists(keyName)) {
    ctx.dropConstraints(keyName);
    ctx.checkpoint();
  }
  ctx.exec(QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE %3").arg(t, c, type));
  return true;
}

void dropObsoleteColumn(RepairContext& ctx, const TableDef& table, const QString& column) {
  const QString t = str(table.name);
  const QList<QVariantList> indices =
      ctx.query(QStringLiteral("SELECT DISTINCT TRIM(I.RDB$INDEX_NAME), TRIM(COALESCE(C.RDB$CONSTRAINT_NAME, '')) "
                               "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                               "LEFT JOIN RDB$RELATION_CONSTRAINTS C ON C.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                               "WHERE I.RDB$RELATION_NAME = ? AND S.RDB$FIELD_NAME = ?"),
                {t, column});
  for (const QVariantList& r : indices) {
    const QString index = r.value(0).toString().trimmed();
    const QString constraint = r.value(1).toString().trimmed();
    if (!constraint.isEmpty())
      ctx.dropConstraints(constraint);
    else if (ctx.indexExists(index))
      ctx.exec(QStringLiteral("DROP INDEX %1").arg(index));
  }
  for (const QString& trigger : {t + QStringLiteral("_BI0"), t + QStringLiteral("_AIUDO")})
    if (ctx.triggerExists(trigger)) ctx.exec(QStringLiteral("DROP TRIGGER %1").arg(trigger));
  ctx.checkpoint();
  ctx.exec(QStringLiteral("ALTER TABLE %1 DROP %2").arg(t, column));
  ctx.checkpoint();
}

bool layoutOutdated(RepairContext& ctx, const TableDef& table) {
  const QString t = str(table.name);
  const QList<QVariantList> rows =
      ctx.query(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? "
                               "ORDER BY RDB$FIELD_POSITION"),
                {t});
  QStringList stored;
  for (const QVariantList& r : rows) stored << r.value(0).toString().trimmed();
  QStringList defined;
  for (const ColumnDef& c : table.columns)
    if (c.createType) defined << str(c.name);
  if (stored != defined) return true;
  for (const ColumnDef& c : table.columns) {
    if (!c.createType) continue;
    const int len = declaredLength(str(c.createType));
    if (len > 0 && ctx.fieldLength(t, str(c.name)) != len) return true;
  }
  return false;
}

const char* signColumnOf(const char* table) {
  static const struct {
    const char* table;
    const char* column;
  } signs[] = {
      {"LHH", "LHH_EMPRESA"},
      {"LMC", "LMC_EMPRESA"},
      {"LFISICA", "LFIS_EMPRESA"},
      {"LEITURAE", "LEE_EMPRESA"},
      {"LEITURAB", "LB_EMPRESA"},
      {"AFERIR", "AFE_EMPRESA"},
      {"NFITENSCUPOM", "NFC_NFTIPO"},
      {"CTEFATURAENTRADA", "CTEFE_ID"},
      {"CTEENTRADA", "CTEE_IDCTEFATURA"},
      {"CTEENTRADAPESSOAS", "CTEEP_IDCTEFATURA"},
      {"CTEENTRADAOBSCONTRIBUINTE", "CTEEOC_IDCTEFATURA"},
      {"CTEENTRADAOBSFISCO", "CTEEOF_IDCTEFATURA"},
      {"CTEENTRADASERVICOS", "CTEES_IDCTEFATURA"},
      {"CTEENTRADAINFCARGA", "CTEIC_IDCTEFATURA"},
      {"CTEENTRADAINFDOCNF", "CTEIDNF_IDCTEFATURA"},
      {"CTEENTRADAINFDOCNFE", "CTEIDNFE_IDCTEFATURA"},
      {"CTEENTRADAINFDOCOUTROS", "CTEIDOUT_IDCTEFATURA"},
      {"COBRADESCO", "BRA_CAMINHOARQUIVO"},
  };
  for (const auto& s : signs)
    if (std::strcmp(s.table, table) == 0) return s.column;
  return nullptr;
}

QString upperCaseAnsi(const QString& text) {
  QString out = text;
  for (QChar& ch : out) {
    const QChar up = ch.toUpper();
    const char16_t u = up.unicode();
    // Latin-1 letters, and the four Windows-1252 extras with an upper case in the same code page.
    if (u < 0x100 || u == 0x0160 || u == 0x0152 || u == 0x017D || u == 0x0178) ch = up;
  }
  return out;
}

}  // namespace repair

// ---- generic steps --------------------------------------------------------------------------------------

// An empty table of an older layout is dropped so that the block creates it in the current one. A table
// already in the current layout stays, so that a second run changes nothing.
void rebuildWhenEmptyAndOutdated(RepairContext& ctx, const TableDef& table) {
  const QString t = str(table.name);
  if (!ctx.tableExists(t) || ctx.hasRows(t)) return;
  if (repair::layoutOutdated(ctx, table)) {
    ctx.exec(QStringLiteral("DROP TABLE %1").arg(t));
    ctx.checkpoint();
  }
}

// The older layout lacks the sign column; while such a table is empty it is dropped and created anew.
// With rows it stays: the block adds the missing columns, and the key step makes the key columns NOT NULL
// (empty cells get the validation pass's default) before it builds the key.
void rebuildWhenEmptyWithoutSignColumn(RepairContext& ctx, const TableDef& table) {
  const char* sign = repair::signColumnOf(table.name);
  const QString t = str(table.name);
  if (!sign || !ctx.tableExists(t) || ctx.columnExists(t, str(sign))) return;
  if (!ctx.hasRows(t)) {
    ctx.exec(QStringLiteral("DROP TABLE %1").arg(t));
    ctx.checkpoint();
  }
}

// Key columns an older table just gained must be committed before the key step fills and locks them.
void commitAddedColumns(RepairContext& ctx, const TableDef&) {
  ctx.checkpoint();
}

// ---- operations tables ----------------------------------------------------------------------------------

// NF_CHAVEACESSONFECANCELADA gave way to NF_CHAVEACESSONFECANC: the values move over before the old column
// goes. A value too long for the new column keeps the old column in place.
void moveNfiscalCancelledKey(RepairContext& ctx, const TableDef& table) {
  const QString t = str(table.name);
  const QString oldColumn = QStringLiteral("NF_CHAVEACESSONFECANCELADA");
  const QString newColumn = QStringLiteral("NF_CHAVEACESSONFECANC");
  if (!ctx.tableExists(t) || !ctx.columnExists(t, oldColumn)) return;
  const QString newType = definedType(table, "NF_CHAVEACESSONFECANC");
  if (!ctx.columnExists(t, newColumn)) {
    ctx.exec(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(t, newColumn, newType));
    ctx.checkpoint();
  }
  const int room = ctx.fieldLength(t, newColumn);
  const QList<QVariantList> tooLong =
      ctx.query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CHAR_LENGTH(%2) > ?").arg(t, oldColumn), {room});
  if (!tooLong.isEmpty() && tooLong.first().value(0).toLongLong() > 0) return;
  ctx.exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL AND %3 IS NOT NULL").arg(t, newColumn, oldColumn));
  repair::dropObsoleteColumn(ctx, table, oldColumn);
}

void widenNfiscalBairro(RepairContext& ctx, const TableDef& table) {
  repair::widenTextColumn(ctx, table, "NF_CLIBAIRRO", {"NFISCAL_BI0"});
}

void widenNfitensSituacao(RepairContext& ctx, const TableDef& table) {
  repair::widenTextColumn(ctx, table, "NFI_SITUACAO");
}

void widenEntracReprese(RepairContext& ctx, const TableDef& table) {
  repair::widenTextColumn(ctx, table, "ENTC_REPRESE", {"ENTRAC_BI0"});
}

void widenEntracRateio(RepairContext& ctx, const TableDef& table) {
  repair::widenTextColumn(ctx, table, "ENTC_RATEIAFRETEEMITENTE", {"ENTRAC_BI0"});
}

void widenEntrapSitTrib(RepairContext& ctx, const TableDef& table) {
  repair::widenTextColumn(ctx, table, "ENTP_SITTRIB");
}

// Items without a converted quantity take their quantity. The fill is a convenience: when it cannot run,
// the update goes on without it, and nothing is half-done since it is one statement.
void fillEntrapConvertedQuantity(RepairContext& ctx, const TableDef& table) {
  const QString t = str(table.name);
  ctx.checkpoint();
  try {
    const QString missing = QStringLiteral("ENTP_QTDECONVERSAO IS NULL AND ENTP_QUANTIDADE IS NOT NULL");
    if (!ctx.query(QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2").arg(t, missing)).isEmpty())
      ctx.exec(QStringLiteral("UPDATE %1 SET ENTP_QTDECONVERSAO = ENTP_QUANTIDADE WHERE %2").arg(t, missing));
  } catch (...) {
  }
}

void widenPediveiColumns(RepairContext& ctx, const TableDef& table) {
  repair::widenTextColumn(ctx, table, "PEDVI_SITTRIB");
  repair::widenTextColumn(ctx, table, "PEDVI_TELEFONE");
}

void widenPedivevCobranca(RepairContext& ctx, const TableDef& table) {
  repair::widenTextColumn(ctx, table, "PEDVV_COBRANCA", {"PEDIVEV_AIUDO", "PEDIVEV_BI0"});
}

void widenTermoGarantiaTexts(RepairContext& ctx, const TableDef& table) {
  repair::widenTextColumn(ctx, table, "TERI_CODIGO");
  repair::widenTextColumn(ctx, table, "TERI_DESCRICAO");
}

namespace {
// Whether LEITURAB had its text copy of the quantity before this run's add list ran.
bool leiturabHadTextQuantity = true;
}  // namespace

void noteLeiturabTextQuantity(RepairContext& ctx, const TableDef& table) {
  const QString t = str(table.name);
  leiturabHadTextQuantity = !ctx.tableExists(t) || ctx.columnExists(t, QStringLiteral("LB_QTDES"));
}

void widenLeiturabHora(RepairContext& ctx, const TableDef& table) {
  const QString t = str(table.name);
  if (!ctx.storedType(t, QStringLiteral("LB_HORA")).isEmpty() &&
      ctx.fieldLength(t, QStringLiteral("LB_HORA")) < repair::declaredLength(definedType(table, "LB_HORA")) &&
      ctx.indexExists(QStringLiteral("LEITURABA")))
    ctx.exec(QStringLiteral("DROP INDEX LEITURABA"));
  repair::widenTextColumn(ctx, table, "LB_HORA", {"LEITURAB_BI0"});
}

// LB_QTDES, just added, takes the quantity with three decimals as text in every existing row.
void fillLeiturabTextQuantity(RepairContext& ctx, const TableDef& table) {
  if (leiturabHadTextQuantity) return;
  leiturabHadTextQuantity = true;
  ctx.checkpoint();
  ctx.exec(QStringLiteral("UPDATE %1 SET LB_QTDES = CAST(LB_QTDE AS NUMERIC(15,3))").arg(str(table.name)));
}

// Older queues carried CWEBCHAVE6 and CPDV_OPERACAO in place of CWEB_CHAVE6 and CWEB_OPERACAO. Their
// values move over (operation 1 of the point-of-sale queue is a change, 3 a deletion) before they go.
void moveCargawebOldColumns(RepairContext& ctx, const TableDef& table) {
  const QString t = str(table.name);
  if (!ctx.tableExists(t)) return;
  struct Move {
    const char* oldColumn;
    const char* newColumn;
    const char* value;
  };
  static const Move moves[] = {
      {"CWEBCHAVE6", "CWEB_CHAVE6", "%1"},
      {"CPDV_OPERACAO", "CWEB_OPERACAO",
       "CASE TRIM(CAST(%1 AS VARCHAR(20))) WHEN '1' THEN 'U' WHEN '3' THEN 'D' WHEN 'I' THEN 'I' "
       "WHEN 'U' THEN 'U' WHEN 'D' THEN 'D' END"},
  };
  for (const Move& m : moves) {
    const QString oldColumn = str(m.oldColumn);
    const QString newColumn = str(m.newColumn);
    if (!ctx.columnExists(t, oldColumn)) continue;
    if (!ctx.columnExists(t, newColumn)) {
      ctx.exec(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(t, newColumn, definedType(table, m.newColumn)));
      ctx.checkpoint();
    }
    const QString value = str(m.value).arg(oldColumn);
    ctx.exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL AND %4 IS NOT NULL")
                 .arg(t, newColumn, value, oldColumn));
    repair::dropObsoleteColumn(ctx, table, oldColumn);
  }
}

// ---- system tables --------------------------------------------------------------------------------------

void fillPermissionCatalogue(RepairContext& ctx, const TableDef&) {
  ctx.checkpoint();  // the rows go into a table this block may just have created
  if (seedHooks().insereNiveis) seedHooks().insereNiveis(ctx);
  if (seedHooks().insereNiveis2) seedHooks().insereNiveis2(ctx);
}

void fillParameterHelpTexts(RepairContext& ctx, const TableDef&) {
  ctx.checkpoint();  // the rows go into a table this block may just have created
  if (seedHooks().processaParamGModulo) seedHooks().processaParamGModulo(ctx);
}

// Menu entries written before the entry kind existed are reports.
void defaultMenuEntryKind(RepairContext& ctx, const TableDef& table) {
  const QString t = str(table.name);
  ctx.checkpoint();
  if (!ctx.query(QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE MENREL_TIPO IS NULL").arg(t)).isEmpty())
    ctx.exec(QStringLiteral("UPDATE %1 SET MENREL_TIPO = ? WHERE MENREL_TIPO IS NULL").arg(t),
             {QStringLiteral("RELATORIO")});
}

}  // namespace vd::schema
