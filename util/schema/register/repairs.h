// Repair steps of the register, work, tax and production tables: what a table needs beyond the common
// create-or-complete path. Every step is written to be safe on a second run and to keep the rows it finds.
#pragma once

#include "util/schema/tabledef.h"

namespace vd::schema::reg {

// Tables whose columns are declared again on every update: when a key column is to change its type, the key
// is dropped first (the engine adds it again after the columns).
void redeclaredKeyColumns(RepairContext& ctx, const TableDef& t);
// EMPRESA: the certificate-number column once had another name; its values move to the new one.
void empresaCertificado(RepairContext& ctx, const TableDef& t);
// EMPRESAICMSINTERPART: every company gets its interstate ICMS share for 2016 to 2019.
void icmsInterPartRows(RepairContext& ctx, const TableDef& t);
// CLIENTE: older databases have a narrower e-mail column.
void clienteEmailWidth(RepairContext& ctx, const TableDef& t);
// TABPRECOS: the older layout had neither company nor class columns.
void tabprecosLayout(RepairContext& ctx, const TableDef& t);
// TERMINAIS: rows of a table that lacked the terminal number get one from GN_TERMINAIS.
void terminaisNumbering(RepairContext& ctx, const TableDef& t);
// PRODUTO: the index PRODUTOP of older databases goes; the tax situation column is widened.
void produtoIndexP(RepairContext& ctx, const TableDef& t);
void produtoSittribWidth(RepairContext& ctx, const TableDef& t);
// ESTADOS: the tax situation column is widened; the states that lack the ICMS switch get "Sim".
void estadosSittribWidth(RepairContext& ctx, const TableDef& t);
void estadosHabilitaIcms(RepairContext& ctx, const TableDef& t);
// A table of another layout is dropped while it holds no row, so that it is created in its current layout.
void dropWhenEmpty(RepairContext& ctx, const TableDef& t);
// FECHACOMBUS: an empty table whose fuel code is not one character long is made anew.
void fechacombusRebuild(RepairContext& ctx, const TableDef& t);
// SGRUPO: the description is widened to 50 characters.
void sgrupoDescricaoWidth(RepairContext& ctx, const TableDef& t);
// SITTRIB: code and description are widened, keeping the rows.
void sittribWidths(RepairContext& ctx, const TableDef& t);
// NATOPER, TIPOES: the presence indicator is widened to 50 characters.
void natoperIndPres(RepairContext& ctx, const TableDef& t);
void tipoesIndPres(RepairContext& ctx, const TableDef& t);
// COMBUS, TANQUE, BICOS, AUXILI40: a table of the layout without the company column (the first key
// column) is made anew while empty; kept rows get a company so that the key can be added.
void companyLayoutRebuild(RepairContext& ctx, const TableDef& t);
void companyOfKeptRows(RepairContext& ctx, const TableDef& t);
// Mix Fiscal staging tables: made anew while empty and of another layout; the entry table's step swallows
// its own failure.
void mixFiscalDropEmpty(RepairContext& ctx, const TableDef& t);
void mixFiscalDropEmptyGuarded(RepairContext& ctx, const TableDef& t);
// TABGENERICAI: the description is widened to 800 characters; then list 11 is written by its writer.
void tabGenericaiDescricaoWidth(RepairContext& ctx, const TableDef& t);
void genericList11(RepairContext& ctx, const TableDef& t);

// The writer of generic list 11 (the CEST codes), called with TABGENERICAI complete; none by default.
using GenericListWriter = void (*)(RepairContext& ctx);
void setGenericList11Writer(GenericListWriter writer);

// Shared helpers, exposed for the tests.
// Length of a text type ("VARCHAR(40)" -> 40, "CHAR(2)" -> 2); -1 for any other type.
int textTypeLength(const QString& type);
// Widens a text column to VARCHAR(length) when it is a narrower text column; any other type is left as it
// is (a narrowing or a change of kind could lose data). The key and the indices that cover the column and
// the table's "_BI0" trigger are dropped first; the engine and the validation pass make them again.
// Returns true when the column was changed.
bool widenTextColumn(RepairContext& ctx, const TableDef& t, const QString& column, int length);

}  // namespace vd::schema::reg
