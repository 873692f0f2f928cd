/*
 * Turns the text arguments of the emulated libraries into amounts and printer lines, and hands
 * back the first answer of the printer core that is not Ok.
 */
#include "platform/devices/emulatedargs.h"

#include "platform/devices/emulatedecf.h"

namespace vd::devices {

std::optional<Currency> libraryValueOrPercent(const QString& kind, const QString& text, Currency base) {
  const auto v = libraryNumber(text, 2);
  if (!v) return std::nullopt;
  if (kind.trimmed() == u"$") return v;
  if (kind.trimmed() != u"%") return std::nullopt;
  // Raw values are ten-thousandths, so 10% of 50.00 is 500000 * 100000 / 1000000 = 50000, or 5.00;
  // the division drops any remainder.
  return Currency::fromRaw(base.raw() * v->raw() / (100 * Currency::kScale));
}

FiscalAnswer libraryPrint(FiscalPrinterCore& ecf, const QString& text, OpenDocument doc) {
  QString t = text;
  // CR LF has to be replaced first, or it would count as two line breaks.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  if (t.endsWith(u'\n')) t.chop(1);
  for (const QString& l : t.split(u'\n')) {
    const FiscalAnswer a =
        doc == OpenDocument::LinkedVoucher ? ecf.printLinkedVoucher(l.left(48)) : ecf.printManagerialReport(l.left(48));
    if (a != FiscalAnswer::Ok) return a;
  }
  return FiscalAnswer::Ok;
}

FiscalAnswer libraryOpenReport(FiscalPrinterCore& ecf) {
  if (ecf.couponOpen() || ecf.openDocument() != OpenDocument::None) return FiscalAnswer::WrongState;
  // Printing an empty line is what opens the report.
  return ecf.printManagerialReport(QString());
}

}  // namespace vd::devices
