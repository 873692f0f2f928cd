// The Mix Fiscal export views: per company, its products in the layout of the tax-classification service,
// one view for ICMS and one for PIS and COFINS.
#pragma once

#include <QString>

#include "util/schema/tabledef.h"

namespace vd::schema::reg {

// The statements that create or alter the two views of one company ("01" makes EMP_01_MXF_VW_ICMS and
// EMP_01_MXF_VW_PIS_COFINS). The code must be a valid company code (see isViewableCompany).
QString mixFiscalIcmsView(const QString& company);
QString mixFiscalPisCofinsView(const QString& company);
// A company code goes into the views' names and texts: only two letters or digits are taken.
bool isViewableCompany(const QString& company);

// Brings both views of every company in line with the texts above. A view that already has its text is
// not touched; a company whose views cannot be made is skipped and the others still get theirs; nothing
// here stops the update.
void createMixFiscalViews(RepairContext& ctx, const TableDef& table);

}  // namespace vd::schema::reg
