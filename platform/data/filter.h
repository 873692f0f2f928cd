#pragma once
// The simple filter texts of the forms ("PRO_EMPRESA = '01'", "A = 'X' and B <> 'Y'") turned into a
// WHERE fragment with bound values; field names are checked against the table's columns.
#include "platform/data/types.h"

namespace vd {

struct FilterOptions {
  bool caseInsensitive = false;
  bool noPartialCompare = false;  // when off, a text value ending in '*' matches by prefix
};

inline constexpr int kMaxFilterNesting = 32;

struct SqlCondition {
  QString sql;  // empty: no condition
  QVariantList args;
};

// Grammar: expr := and {OR and}; and := unary {AND unary}; unary := NOT unary | '(' expr ')' | cmp;
// cmp := operand op operand | field IS [NOT] NULL; op := = <> != < > <= >=;
// operand := field name, [field name], 'text', number, NULL. Throws DbError Syntax / FieldNotFound;
// Syntax too when NOT and parentheses nest deeper than kMaxFilterNesting.
// castTextParams: write text values as "CAST(? AS VARCHAR(8000))" (Firebird types a bare "?" like
// the column and refuses a longer value).
SqlCondition compileFilter(const QString& text, const QList<ColumnInfo>& columns, FilterOptions options = {},
                           bool castTextParams = false);

// "text" escaped for LIKE with '\' as the escape character.
QString escapeLike(const QString& text);

}  // namespace vd
