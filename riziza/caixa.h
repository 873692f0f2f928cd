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

// Whether register `codigo` (point of sale digit + two-digit register) of `empresa` may be opened on
// `data`, as both login screens check it: refused while another register of this point of sale is open
// (unless several may be open at once), and refused when it was already closed for good that day.
struct ConferenciaCaixa {
  enum class Recusa { Nenhuma, OutroCaixaAberto, EncerradoHoje };
  std::optional<AberturaCaixa> ultima;  // the company's latest opening, if any
  Recusa recusa = Recusa::Nenhuma;
};
// `umCaixaAberto`: only one register of a point of sale may be open at a time; `porCaixa`: the day's
// opening is looked up by register instead of by date (several registers a day).
ConferenciaCaixa confereAberturaCaixa(const Database& db, const QString& empresa, const QString& pdv,
                                      const QString& codigo, const QDate& data, bool umCaixaAberto, bool porCaixa);

}  // namespace riziza
