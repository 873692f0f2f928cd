// The Mix Fiscal import triggers: a classification received from the service is inserted into a work table;
// its trigger writes the values into the products with that code, records the change in LOGOPERACAO and
// deletes the work row.
#pragma once

#include <QString>

namespace vd::util {

QString mixFiscalPisCofinsTrigger();  // MXF_TMP_PIS_COFINS_AIUO
QString mixFiscalIcmsSaidaTrigger();  // MXF_TMP_ICMS_SAIDA_AIUO

}  // namespace vd::util
