/*
 * Finds register openings in CAIXALA and decides from them whether a register may be opened. The
 * check first looks at the company's latest opening, then at the opening kept for the day or the
 * register, and finally at whether the register already has rows on that date. It only reads; the
 * caller acts on the refusal.
 */
#include "riziza/caixa.h"

namespace riziza {

namespace {
// Only the exact text "True" counts as closed; anything else reads as open.
AberturaCaixa deLinha(const Row& r) {
  return {asText(r.value(QStringLiteral("CXLA_EMPRESA"))), asText(r.value(QStringLiteral("CXLA_CAIXA"))),
          asDate(r.value(QStringLiteral("CXLA_DATA"))), asText(r.value(QStringLiteral("CXLA_FECHADO"))) == u"True"};
}
}  // namespace

std::optional<AberturaCaixa> ultimaAbertura(const Database& db, const QString& filtro, const QVariantMap& params) {
  const QString colunas = QStringLiteral("CXLA_EMPRESA, CXLA_CAIXA, CXLA_DATA, CXLA_ORDEM, CXLA_FECHADO");
  // The filter is joined to further conditions with AND, so one containing OR needs its own
  // parentheses.
  const QString base = QStringLiteral("FROM CAIXALA WHERE ") + filtro;
  // Every row of the range lies at or before its last row, so the nearest opening going back is the
  // greatest row of order 1.
  if (auto r = db.selectFirst(colunas,
                              base + QStringLiteral(" AND CXLA_ORDEM = 1 ORDER BY CXLA_EMPRESA DESC, CXLA_DATA DESC, "
                                                    "CXLA_CAIXA DESC, CXLA_ORDEM DESC"),
                              params)) {
    return deLinha(*r);
  }
  if (auto r = db.selectFirst(
          colunas, base + QStringLiteral(" ORDER BY CXLA_EMPRESA, CXLA_DATA, CXLA_CAIXA, CXLA_ORDEM"), params)) {
    return deLinha(*r);
  }
  return std::nullopt;
}

ConferenciaCaixa confereAberturaCaixa(const Database& db, const QString& empresa, const QString& pdv,
                                      const QString& codigo, const QDate& data, bool umCaixaAberto, bool porCaixa) {
  ConferenciaCaixa r;
  r.ultima = ultimaAbertura(db, QStringLiteral("CXLA_EMPRESA = :E"), {{QStringLiteral("E"), empresa}});
  // A company with no rows at all has nothing to conflict with, so nothing is refused.
  if (!r.ultima) return r;
  // With point of sale "1", a latest opening of "101" still open refuses "102" but lets "101"
  // itself through.
  if (umCaixaAberto && !r.ultima->fechado && r.ultima->caixa.startsWith(pdv) && r.ultima->caixa != codigo) {
    r.recusa = ConferenciaCaixa::Recusa::OutroCaixaAberto;
    return r;
  }
  const auto doDia = porCaixa ? ultimaAbertura(db, QStringLiteral("CXLA_EMPRESA = :E AND CXLA_CAIXA = :C"),
                                               {{QStringLiteral("E"), empresa}, {QStringLiteral("C"), codigo}})
                              : ultimaAbertura(db, QStringLiteral("CXLA_EMPRESA = :E AND CXLA_DATA = :D"),
                                               {{QStringLiteral("E"), empresa}, {QStringLiteral("D"), data}});
  const QString guardado = doDia ? doDia->caixa : QString();
  const bool usadoHoje =
      db.selectFirst(QStringLiteral("CXLA_CAIXA"),
                     QStringLiteral("FROM CAIXALA WHERE CXLA_EMPRESA = :E AND CXLA_DATA = :D AND CXLA_CAIXA = :C"),
                     {{QStringLiteral("E"), empresa}, {QStringLiteral("D"), data}, {QStringLiteral("C"), codigo}})
          .has_value();
  // By date, the row kept is that of the highest register: with "101" and "102" both used today,
  // "102" passes and "101" is refused. By register, the row found is that of `codigo` itself, so a
  // register used today passes.
  if (usadoHoje && guardado != codigo) r.recusa = ConferenciaCaixa::Recusa::EncerradoHoje;
  return r;
}

}  // namespace riziza
