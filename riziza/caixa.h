#pragma once
// Openings of the cash register in CAIXALA: the opening row of a register day has order 1.
#include <QDate>
#include <QString>
#include <optional>

#include "riziza/db.h"

namespace riziza {

struct AberturaCaixa {
  QString empresa;
  QString caixa;  // point of sale digit + two-digit register
  QDate data;
  bool fechado = false;
};

// The latest opening among the rows that `filtro` selects (an SQL condition over bound parameters),
// in (company, date, register, order) order: the last row, then back to the nearest row of order 1,
// or the first row of the range when none has order 1. Nothing when the range is empty.
std::optional<AberturaCaixa> ultimaAbertura(const Database& db, const QString& filtro, const QVariantMap& params);

}  // namespace riziza
