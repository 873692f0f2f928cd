#pragma once
// What the emulated libraries that take their amounts and texts as text arguments (Daruma, Elgin) read from
// them, besides the numbers of libraryNumber.
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/core/currency.h"
#include "platform/devices/fiscalcore.h"

namespace vd::devices {

// An amount of the "$" kind (a value with a decimal comma) or a percentage of `base` of the "%" kind; nothing for
// another kind or an amount that cannot be read.
std::optional<Currency> libraryValueOrPercent(const QString& kind, const QString& text, Currency base);
// Prints a text the library received, line by line (lines separated by CR LF, CR or LF; a last line break ends
// the text; each line cut to 48 columns), in the linked voucher or, for any other `doc`, the managerial report.
FiscalAnswer libraryPrint(FiscalPrinterCore& ecf, const QString& text, OpenDocument doc);
// Opens the managerial report; refused while a coupon or another document is open.
FiscalAnswer libraryOpenReport(FiscalPrinterCore& ecf);

}  // namespace vd::devices
