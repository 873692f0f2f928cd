// Seeding of the general parameters: every default the installation lacks is inserted, some names are
// refreshed, retired codes go, one parameter moves to a new code, a misnamed row is replaced, and every
// name ends in upper case. A value that an installation has set is never overwritten.
#include <set>

#include "util/schema/system/system_repairs.h"
#include "util/schema/system/system_tables.h"

namespace vd::schema {

namespace repair {

namespace {

const char* const kMovedCode = "4.18.454";
const char* const kMovedTo = "4.18.455";
const char* const kMovedName = "ATUALIZA VALORES DOS PRODUTOS EM TODAS FILIAIS NA ENTRADA DE PRODUTO";
const char* const kMovedCodeNewName = "RELACIONA COD. BARRAS E DESCRIÇÃO NA IMPORTAÇÃO XML";
const char* const kMisnamedCode = "4.18.562";
const char* const kMisnamedName = "PERMITIR TRABALHAR COM MAIS DE UM CAIXA EM ABERTO TORQUIM";

QString str(const char* s) {
  return QString::fromUtf8(s);
}

QVariant valueOf(const char* s) {
  return s ? QVariant(str(s)) : QVariant();
}

}  // namespace

ParameterRows seededParameters(const ParameterRows& before) {
  ParameterRows rows = before;
  std::set<QString> refreshed;
  for (const char* code : parameterCodesWithRefreshedName()) refreshed.insert(str(code));

  for (const char* code : retiredParameterCodes()) rows.erase(str(code));

  for (const ParameterDefault& d : parameterDefaults()) {
    const QString code = str(d.code);
    if (code == QLatin1String(kMovedCode)) {
      // The parameter that stood at 4.18.454 moves to 4.18.455 with its value; 4.18.454 takes a new one.
      auto it = rows.find(code);
      if (it == rows.end()) {
        rows[code] = {str(d.name), valueOf(d.value)};
      } else if (it->second.name == QLatin1String(kMovedName)) {
        const QVariant kept = it->second.value;
        it->second = {str(kMovedCodeNewName), QVariant(QStringLiteral("Não"))};
        rows[str(kMovedTo)] = {str(kMovedName), kept};
      }
      continue;
    }
    if (code == QLatin1String(kMisnamedCode)) {
      auto it = rows.find(code);
      if (it != rows.end() && it->second.name == QLatin1String(kMisnamedName)) rows.erase(it);
    }
    auto it = rows.find(code);
    if (it == rows.end())
      rows[code] = {str(d.name), valueOf(d.value)};
    else if (refreshed.count(code))
      it->second.name = str(d.name);
  }

  for (auto& [code, row] : rows) row.name = upperCaseAnsi(row.name);
  return rows;
}

}  // namespace repair

// Reads the table once, works out the result, and writes only the rows that differ, in one transaction.
void seedGeneralParameters(RepairContext& ctx, const TableDef& table) {
  const QString t = QString::fromUtf8(table.name);
  ctx.checkpoint();  // the table may have been created in this block
  repair::ParameterRows before;
  for (const QVariantList& r : ctx.query(QStringLiteral("SELECT PARG_CODIGO, PARG_NOME, PARG_STATUS FROM %1").arg(t))) {
    const QVariant name = r.value(1);
    before[r.value(0).toString()] = {name.isNull() ? QString() : name.toString(), r.value(2)};
  }
  const repair::ParameterRows after = repair::seededParameters(before);

  ctx.begin();
  try {
    for (const auto& [code, row] : before)
      if (!after.count(code)) ctx.exec(QStringLiteral("DELETE FROM %1 WHERE PARG_CODIGO = ?").arg(t), {code});
    for (const auto& [code, row] : after) {
      auto old = before.find(code);
      if (old == before.end()) {
        ctx.exec(QStringLiteral("INSERT INTO %1 (PARG_CODIGO, PARG_NOME, PARG_STATUS) VALUES (?, ?, ?)").arg(t),
                 {code, row.name, row.value});
      } else if (!(old->second == row)) {
        ctx.exec(QStringLiteral("UPDATE %1 SET PARG_NOME = ?, PARG_STATUS = ? WHERE PARG_CODIGO = ?").arg(t),
                 {row.name, row.value, code});
      }
    }
    ctx.commit();
  } catch (...) {
    ctx.rollback();
    throw;
  }
}

}  // namespace vd::schema
