/*
 * Emulates the printer by translating between its text commands and the fiscal core. TXRX logs the
 * command, has executa parse it and run it on the core, and turns the resulting FiscalAnswer into
 * a line that responde writes to the answer file. The return value tells only whether the exchange
 * took place: a refused command also returns 0, with its error code in the file.
 */
#include "platform/devices/quattro.h"

#include "platform/core/cp1252.h"
#include "platform/core/paths.h"

namespace vd::devices {

namespace {

// Answers without a code of their own, WrongState among them, become 19.
int codigoErro(FiscalAnswer a) {
  switch (a) {
    case FiscalAnswer::TaxNotProgrammed:
      return 9;
    case FiscalAnswer::InvalidArgument:
      return 13;
    case FiscalAnswer::PaymentFormNotProgrammed:
      return 55;
    case FiscalAnswer::DayClosed:
      return 61;
    case FiscalAnswer::ZPending:
      return 44;
    case FiscalAnswer::PaperOut:
      return 68;
    default:
      return 19;
  }
}

}  // namespace

// The text before the code is 20 characters long, which puts the zero-padded code at positions 21
// and 22: 9 is written as "09".
QString EmulatedQuattro::erro(int codigo) {
  return QStringLiteral(".-0000ERRO CODIGO = %1").arg(codigo, 2, 10, QLatin1Char('0'));
}

void EmulatedQuattro::responde(const QString& linha) {
  vd::writeFileAtomic(vd::programFile(QStringLiteral("RespAPF.Txt")),
                      vd::cp1252::encode(linha + QStringLiteral("\r\n")));
}

int EmulatedQuattro::TXRX(int porta, int tempo, const QString& comando) {
  log().add(QStringLiteral("TXRX(%1|%2|%3)").arg(porta).arg(tempo).arg(comando));
  FiscalPrinterCore& ecf = core();
  const FiscalAnswer a = attempt([&] { return executa(comando); });
  // Nothing is written here, so the file may still hold an earlier command's answer; callers must
  // look at the return value first.
  if (a == FiscalAnswer::NoAnswer || a == FiscalAnswer::Refused) return 1;
  // Tested before the result, so a status query gets the status line even when ask did not return
  // Ok.
  if (comando == u".23") {
    const auto seis = [](int n) { return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')); };
    // With paper, no coupon open, COO 123 and CCF 45 the line is " +P  0 F 000123 000045".
    responde(QString(u' ') + QChar(ecf.paperOut() ? u'-' : u'+') + QStringLiteral("P  0 ") +
             QChar(ecf.couponOpen() ? u'A' : u'F') + u' ' + seis(ecf.counters().coo) + u' ' + seis(ecf.counters().ccf));
  } else if (a == FiscalAnswer::Ok) {
    // Selling with no coupon open has its own code, 17; other wrong states fall to the general 19.
    responde(QStringLiteral(".+OK"));
  } else if (a == FiscalAnswer::WrongState && comando.startsWith(QLatin1String(".01")) && !ecf.couponOpen()) {
    responde(erro(17));
  } else {
    responde(erro(codigoErro(a)));
  }
  return 0;
}

FiscalAnswer EmulatedQuattro::executa(const QString& c) {
  FiscalPrinterCore& ecf = core();
  if (c == u".23") return ecf.ask();
  if (c == u".17") return ecf.openCoupon();
  if (c == u".21") return ecf.openDrawer();
  if (c == u".04") return ecf.cancelLastItem();
  if (c == u".05") return ecf.cancelCoupon();
  if (c == u".13") return ecf.xReport();
  if (c == u".14") return ecf.zReduction();
  if (c == u".36") return ecf.toggleSummerTime();
  // For example ".11D000000000250" is a discount of 2.50; with "A" the same amount is a surcharge.
  if (c.startsWith(QLatin1String(".11")) && c.size() == 3 + 1 + 12) {
    const auto v = libraryNumber(c.mid(4, 12), 2);
    if (!v || (c[3] != u'D' && c[3] != u'A')) return FiscalAnswer::InvalidArgument;
    return ecf.startClosing(c[3] == u'A' ? *v : Currency(), c[3] == u'D' ? *v : Currency());
  }
  if (c.startsWith(QLatin1String(".01"))) {
    // The code has no fixed width: the fields are read from the end.
    constexpr int kCampos = 7 + 9 + 12 + 24 + 3;
    // The fields take 55 characters, so with the command and at least one character of code the
    // shortest sale has 59.
    if (c.size() < 3 + 1 + kCampos) return FiscalAnswer::InvalidArgument;
    const QString campos = c.right(kCampos);
    const auto qtd = libraryNumber(campos.mid(0, 7), 3);
    const auto preco = libraryNumber(campos.mid(7, 9), 2);
    const auto total = libraryNumber(campos.mid(16, 12), 2);
    if (!qtd || !preco || !total) return FiscalAnswer::InvalidArgument;
    FiscalPrinterCore::ItemSale it;
    it.code = c.mid(3, c.size() - 3 - kCampos);
    it.description = campos.mid(28, 24);
    it.taxCode = campos.mid(52, 3).trimmed();
    // raw() counts ten-thousandths: 1.500 is 15000 raw and 1500 thousandths.
    it.quantityMilli = qtd->raw() / 10;
    it.unitPrice = *preco;
    const Currency bruto = (*preco * Currency::fromRaw(it.quantityMilli * 10)).rounded(2);
    // Two units at 5.00 make 10.00: a total of 9.00 gives a discount of 1.00, while 10.01 or zero
    // is refused.
    if (*total > bruto || *total <= Currency()) return FiscalAnswer::InvalidArgument;
    it.discount = bruto - *total;
    return ecf.sellItem(it);
  }
  if (c.startsWith(QLatin1String(".10")) && c.size() == 3 + 2 + 12) {
    const auto v = libraryNumber(c.mid(5, 12), 2);
    return v ? pagaTotalizando(c.mid(3, 2), *v) : FiscalAnswer::InvalidArgument;
  }
  if (c.startsWith(QLatin1String(".121"))) return ecf.finishClosing(c.mid(4));
  return FiscalAnswer::InvalidArgument;
}

}  // namespace vd::devices
