// Repair steps of the operations and system tables, and the small helpers they share.
//
// Every repair keeps rows: a column is only ever widened, a key is dropped only around a change of one of its
// columns (the key step of the block adds it again), an old column is dropped only after its values were
// copied, and an empty table is rebuilt only while its layout is an older one.
#pragma once

#include <QString>
#include <QVariant>
#include <initializer_list>
#include <map>

#include "util/schema/tabledef.h"

namespace vd::schema {

// ---- shared helpers -------------------------------------------------------------------------------------
namespace repair {

// The n of "VARCHAR(n)" / "CHAR(n)" (blanks allowed, NOT NULL ignored); 0 for other types.
int declaredLength(const QString& type);

// Widens a text column to the width of its definition when it is stored narrower. Drops the named
// triggers first (when present) and reopens the connection after them; drops the key constraint when the
// column belongs to it (the block's key step adds it again). Returns true when the column was changed.
// A column that is missing, not a text, or already as wide or wider is left alone.
bool widenTextColumn(RepairContext& ctx, const TableDef& table, const char* column,
                     std::initializer_list<const char*> triggers = {});

// Drops a column that the definitions no longer have, after its values were copied elsewhere. Indices
// over it go first (the key too: the block's key step adds it again), and the update's own triggers that
// read it ("_BI0", "_AIUDO", which the update creates again); any other object that depends on it makes
// the drop fail, and the update stops with the database's message.
void dropObsoleteColumn(RepairContext& ctx, const TableDef& table, const QString& column);

// True when an existing table's stored columns differ from the definition: other names or order, or a
// text column of another width.
bool layoutOutdated(RepairContext& ctx, const TableDef& table);

// The column whose absence marks the older layout of a table rebuilt while empty (nullptr: none).
const char* signColumnOf(const char* table);

// Windows ANSI upper-casing of a name: letter by letter, keeping a letter whose upper case has no place in
// the Windows-1252 code page (so "ß" and "µ" stay).
QString upperCaseAnsi(const QString& text);

// A stored general parameter: its name and value (a null QVariant when it has none).
struct StoredParameter {
  QString name;
  QVariant value;
  bool operator==(const StoredParameter&) const = default;
};
using ParameterRows = std::map<QString, StoredParameter>;  // by code

// The general parameters after seeding, given those before: defaults of the missing codes, refreshed
// names, retired codes removed, the moved and the misnamed parameter handled, every name upper-cased.
ParameterRows seededParameters(const ParameterRows& before);

}  // namespace repair

// ---- steps named by the table definitions ---------------------------------------------------------------
void rebuildWhenEmptyAndOutdated(RepairContext& ctx, const TableDef& table);
void rebuildWhenEmptyWithoutSignColumn(RepairContext& ctx, const TableDef& table);
void commitAddedColumns(RepairContext& ctx, const TableDef& table);

void moveNfiscalCancelledKey(RepairContext& ctx, const TableDef& table);
void widenNfiscalBairro(RepairContext& ctx, const TableDef& table);
void widenNfitensSituacao(RepairContext& ctx, const TableDef& table);
void widenEntracReprese(RepairContext& ctx, const TableDef& table);
void widenEntracRateio(RepairContext& ctx, const TableDef& table);
void widenEntrapSitTrib(RepairContext& ctx, const TableDef& table);
void fillEntrapConvertedQuantity(RepairContext& ctx, const TableDef& table);
void widenPediveiColumns(RepairContext& ctx, const TableDef& table);
void widenPedivevCobranca(RepairContext& ctx, const TableDef& table);
void widenTermoGarantiaTexts(RepairContext& ctx, const TableDef& table);
void noteLeiturabTextQuantity(RepairContext& ctx, const TableDef& table);
void widenLeiturabHora(RepairContext& ctx, const TableDef& table);
void fillLeiturabTextQuantity(RepairContext& ctx, const TableDef& table);
void moveCargawebOldColumns(RepairContext& ctx, const TableDef& table);

void seedGeneralParameters(RepairContext& ctx, const TableDef& table);
void fillPermissionCatalogue(RepairContext& ctx, const TableDef& table);
void fillParameterHelpTexts(RepairContext& ctx, const TableDef& table);
void defaultMenuEntryKind(RepairContext& ctx, const TableDef& table);

}  // namespace vd::schema
