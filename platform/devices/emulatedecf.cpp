/*
 * Reads numbers given as text and runs the sale and payment steps that need more than one call to
 * the printer core. A sale opens the coupon when none is open, and a payment totals it when it is
 * still selling; both stop at the first answer that is not Ok.
 */
#include "platform/devices/emulatedecf.h"

#include "platform/core/clock.h"
#include "platform/core/paths.h"

namespace vd::devices {

std::optional<Currency> libraryNumber(const QString& text, int decimals) {
  const QString t = text.trimmed();
  // A blank text is zero, not an error.
  if (t.isEmpty()) return Currency();
  bool digitsOnly = true;
  for (QChar c : t) digitsOnly = digitsOnly && c.isDigit();
  if (digitsOnly) {
    if (t.size() > 15) return std::nullopt;
    int64_t raw = t.toLongLong();
    // Raw values have four places: "1500" with 3 decimals becomes 15000, or 1.5. Above four
    // decimals the extra digits are cut instead.
    for (int i = decimals; i < 4; ++i) raw *= 10;
    for (int i = 4; i < decimals; ++i) raw /= 10;
    return Currency::fromRaw(raw);
  }
  QString d = t;
  // With a comma present the dots are thousands separators: "1.234,56" becomes "1234.56". Without
  // one, a dot stays the decimal point.
  if (d.contains(u',')) d.remove(u'.').replace(u',', u'.');
  return Currency::parse(d);
}

FiscalPrinterCore& EmulatedFiscalLibrary::core() {
  if (!core_) core_ = std::make_shared<FiscalPrinterCore>(folder_.isEmpty() ? vd::programFolder() : folder_);
  return *core_;
}

QString EmulatedFiscalLibrary::formaPorCodigo(const QString& codigo) {
  return core().paymentFormByCode(codigo);
}

FiscalAnswer EmulatedFiscalLibrary::vendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                                              const QString& unidade, Currency quantidade, Currency unitario,
                                              const QString& consumidor) {
  FiscalPrinterCore& ecf = core();
  // Only a closed coupon is opened, so a repeated call goes straight to the sale.
  if (!ecf.couponOpen())
    if (FiscalAnswer a = ecf.openCoupon(consumidor); a != FiscalAnswer::Ok) return a;
  FiscalPrinterCore::ItemSale it;
  it.code = codigo;
  it.description = descricao;
  it.taxCode = aliquota;
  it.unit = unidade;
  // From ten-thousandths to thousandths: 1.5 is 15000 raw and 1500 here.
  it.quantityMilli = quantidade.raw() / 10;
  it.unitPrice = unitario;
  return ecf.sellItem(it);
}

FiscalAnswer EmulatedFiscalLibrary::pagaTotalizando(const QString& codigo, Currency valor) {
  FiscalPrinterCore& ecf = core();
  const QString forma = formaPorCodigo(codigo);
  // The form is checked before totalling, so an unknown code leaves the coupon in its items.
  if (forma.isEmpty()) return FiscalAnswer::PaymentFormNotProgrammed;
  if (ecf.couponState() == CouponState::Selling && ecf.openDocument() == OpenDocument::Coupon)
    if (FiscalAnswer a = ecf.startClosing({}, {}); a != FiscalAnswer::Ok) return a;
  return ecf.pay(forma, valor);
}

void EmulatedFiscalLibrary::pause() {
  vd::sleeper().sleepMs(kBusyPauseMs);
}

}  // namespace vd::devices
