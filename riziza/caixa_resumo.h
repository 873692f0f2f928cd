#pragma once
// The sales summary of a period: the value sold and the tax contained in it by fiscal department, product
// group and subgroup, over every order of the company dated in the period whatever its status, and its
// report lines as the printers print them.
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/core/currency.h"
#include "riziza/db.h"

namespace riziza {

// One line of the summary: a department, group and subgroup ("--" and "OUTROS" when not found).
struct LinhaResumoVendas {
  QString deptoFis, grupo, sgrupo;
  QString descrDeptoFis, descrGrupo, descrSgrupo;
  bool deptoAchado = true, grupoAchado = true, sgrupoAchado = true;
  vd::Currency totalVendido, imposto;
};

// The summary's lines in the report's order: departments by description with those not found last, within
// each the groups likewise, within each group the subgroups likewise.
std::vector<LinhaResumoVendas> calculaResumoVendas(const Database& db, const QString& empresa, const QDate& inicio,
                                                   const QDate& fim);

// The report's lines: heading, rows and the two end lines; the dates as typed ("dd/mm/yyyy").
QStringList linhasResumoVendas(const std::vector<LinhaResumoVendas>& linhas, const QString& inicio, const QString& fim);
// The report's rows without the heading and the end lines (the printers that write their own heading).
QStringList linhasLinhasResumo(const std::vector<LinhaResumoVendas>& linhas);

}  // namespace riziza
