/*
 * Emulates the Urano library by turning its text arguments into calls on a shared
 * FiscalPrinterCore and the core's answers into integer codes. Most calls go through run(), which
 * logs the call, checks that the library was opened and maps the answer with codigo(). Opening,
 * closing and the state query do those steps themselves because their results are not plain
 * answers. InicializaDLL has to come first; until then the other calls return 2. Text given to
 * Propaganda waits in the object until FechaCupom prints it.
 */
#include "platform/devices/urano.h"

#include "platform/core/clock.h"

namespace vd::devices {

// NoAnswer and Busy share code 8, so a caller cannot tell them apart. The switch has no default
// label, which lets a compiler warn when a new enumerator has no code here.
int EmulatedUrano::codigo(FiscalAnswer a) {
  switch (a) {
    case FiscalAnswer::Ok:
      return 0;
    case FiscalAnswer::NoAnswer:
    case FiscalAnswer::Busy:
      return 8;
    case FiscalAnswer::PaperOut:
      return 87;
    case FiscalAnswer::WrongState:
      return 52;
    case FiscalAnswer::InvalidArgument:
      return 108;
    case FiscalAnswer::TaxNotProgrammed:
      return 36;
    case FiscalAnswer::PaymentFormNotProgrammed:
      return 94;
    case FiscalAnswer::PaymentNotFinished:
      return 54;
    case FiscalAnswer::DayClosed:
      return 51;
    case FiscalAnswer::ZPending:
      return 50;
    case FiscalAnswer::Refused:
      return 29;
  }
  return 29;
}

// The log entry comes before the check for an open library, so refused calls are recorded too. The
// command runs only when the library is open, and inside attempt(), whose final answer becomes the
// code. The template body is in this source file, so it can only be instantiated from here.
template <typename F>
int EmulatedUrano::run(const QString& call, F&& command) {
  log().add(call);
  if (!inicializada_) return 2;
  return codigo(attempt(command));
}

int EmulatedUrano::InicializaDLL(const QString& porta) {
  log().add(QStringLiteral("InicializaDLL(%1)").arg(porta));
  // A second opening reports 1 and leaves the library open, so one FinalizaDLL is enough to close
  // it.
  if (inicializada_) return 1;
  inicializada_ = true;
  return 0;
}

int EmulatedUrano::FinalizaDLL() {
  log().add(QStringLiteral("FinalizaDLL"));
  if (!inicializada_) return 2;
  inicializada_ = false;
  return 0;
}

// Does not use run() because success here is a state code rather than 0. The checks go from most
// to least urgent: communication, paper, open document, then the fiscal day, and the first that
// applies decides the result.
int EmulatedUrano::EstadoImpressora() {
  log().add(QStringLiteral("EstadoImpressora"));
  if (!inicializada_) return 2;
  FiscalPrinterCore& ecf = core();
  const FiscalAnswer a = attempt([&] { return ecf.ask(); });
  if (a != FiscalAnswer::Ok) return codigo(a);
  // The paper sensor is part of the state: a printer without paper says so before anything is sent.
  if (ecf.paperOut()) return codigo(FiscalAnswer::PaperOut);
  // An open document hides the day checks below: a coupon still open past midnight reports 119 or
  // 120, not 50.
  switch (ecf.openDocument()) {
    case OpenDocument::LinkedVoucher:
    case OpenDocument::NonFiscalReceipt:
      return 127;
    case OpenDocument::ManagerialReport:
      return 126;
    case OpenDocument::Coupon:
      return ecf.couponState() == CouponState::Selling ? 119 : 120;
    case OpenDocument::None:
      break;
  }
  const QDate hoje = vd::clock().now().date();
  // A day opened on the 10th and still open on the 11th gives 50. With no day open and a last Z
  // dated the 11th, the result is 124 on the 11th and 118 from the 12th on.
  if (ecf.dayOpen() && ecf.dayDate() < hoje) return 50;
  if (!ecf.dayOpen() && ecf.lastZDate().isValid() && ecf.lastZDate() >= hoje) return 124;
  return 118;
}

int EmulatedUrano::LeRegistrador(const QString& registrador, QString& valor) {
  return run(QStringLiteral("LeRegistrador(%1)").arg(registrador), [&] {
    FiscalPrinterCore& ecf = core();
    const FiscalAnswer a = ecf.ask();
    // The printer must answer before the register name is even looked at; on every failure `valor`
    // keeps what the caller had in it.
    if (a != FiscalAnswer::Ok) return a;
    int n = 0;
    if (registrador == u"18")
      n = ecf.counters().coo;
    else if (registrador == u"19")
      n = ecf.counters().ccf;
    else
      return FiscalAnswer::InvalidArgument;
    // Six digits with leading zeros, then blanks up to 25 characters: 123 becomes "000123" and 19
    // blanks.
    valor = QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')).leftJustified(25, u' ');
    return FiscalAnswer::Ok;
  });
}

int EmulatedUrano::VendaItem(const QString& codigo, const QString& descricao, const QString& quantidade,
                             const QString& preco, const QString& aliquota, const QString& unidade,
                             const QString& casas) {
  // All seven texts go into one arg() call, which substitutes in a single pass, so a description
  // containing "%1" is logged as it is.
  const QString call = QStringLiteral("VendaItem(%1|%2|%3|%4|%5|%6|%7)")
                           .arg(codigo, descricao, quantidade, preco, aliquota, unidade, casas);
  return run(call, [&] {
    const auto qtd = libraryNumber(quantidade, 3);
    // `casas` chooses the decimals of the price only; the quantity has three in both cases. The
    // next line refuses any value other than "0" or "1", so the two-decimal fallback here never
    // reaches a sale.
    const auto unitario = libraryNumber(preco, casas == u"1" ? 3 : 2);
    if (!qtd || !unitario || (casas != u"0" && casas != u"1")) return FiscalAnswer::InvalidArgument;
    return vendeItem(codigo, descricao, aliquota, unidade, *qtd, *unitario);
  });
}

int EmulatedUrano::CancelaItem(const QString& texto, const QString& item) {
  return run(QStringLiteral("CancelaItem(%1|%2)").arg(texto, item), [&] {
    bool ok = false;
    const int n = item.trimmed().toInt(&ok);
    // The number is tested through `ok` because toInt() returns 0 for text that is not a number.
    return ok ? core().cancelItem(n) : FiscalAnswer::InvalidArgument;
  });
}

int EmulatedUrano::CancelaCupom() {
  return run(QStringLiteral("CancelaCupom"), [&] { return core().cancelCoupon(); });
}

int EmulatedUrano::AcrescimoSubtotal(const QString& tipo, const QString& texto, const QString& valor) {
  return run(QStringLiteral("AcrescimoSubtotal(%1|%2|%3)").arg(tipo, texto, valor), [&] {
    const auto v = libraryNumber(valor, 2);
    // The surcharge is the first argument of startClosing and the discount, in DescontoSubtotal,
    // the second; the other one stays empty. `tipo` and `texto` only reach the log.
    return v ? core().startClosing(*v, {}) : FiscalAnswer::InvalidArgument;
  });
}

int EmulatedUrano::DescontoSubtotal(const QString& tipo, const QString& texto, const QString& valor) {
  return run(QStringLiteral("DescontoSubtotal(%1|%2|%3)").arg(tipo, texto, valor), [&] {
    const auto v = libraryNumber(valor, 2);
    return v ? core().startClosing({}, *v) : FiscalAnswer::InvalidArgument;
  });
}

int EmulatedUrano::Pagamento(const QString& forma, const QString& texto, const QString& valor, const QString& via) {
  return run(QStringLiteral("Pagamento(%1|%2|%3|%4)").arg(forma, texto, valor, via), [&] {
    const auto v = libraryNumber(valor, 2);
    return v ? pagaTotalizando(forma, *v) : FiscalAnswer::InvalidArgument;
  });
}

int EmulatedUrano::AbreGaveta() {
  return run(QStringLiteral("AbreGaveta"), [&] { return core().openDrawer(); });
}

int EmulatedUrano::Propaganda(const QString& tipo, const QString& texto) {
  return run(QStringLiteral("Propaganda(%1|%2)").arg(tipo, texto), [&] {
    FiscalPrinterCore& ecf = core();
    const FiscalAnswer a = ecf.ask();
    if (a != FiscalAnswer::Ok) return a;
    // The text is accepted only while the coupon is in payment. Nothing is printed yet, and a
    // later call replaces the earlier text.
    if (ecf.couponState() != CouponState::Paying) return FiscalAnswer::WrongState;
    // Printed with the coupon's closing.
    propaganda_ = texto;
    return FiscalAnswer::Ok;
  });
}

int EmulatedUrano::FechaCupom(const QString& vendedor) {
  return run(QStringLiteral("FechaCupom(%1)").arg(vendedor), [&] {
    // The seller goes on a line of its own under the stored text: "OBRIGADO" and " 7 " give
    // "OBRIGADO", a line break and "7". A blank seller adds no line.
    const QString texto = propaganda_ + (vendedor.trimmed().isEmpty() ? QString() : u'\n' + vendedor.trimmed());
    const FiscalAnswer a = core().finishClosing(texto);
    // Cleared only on success, so a failed closing can be repeated with the same text.
    if (a == FiscalAnswer::Ok) propaganda_.clear();
    return a;
  });
}

int EmulatedUrano::EmiteVinculado(const QString& coo, const QString& forma) {
  return run(QStringLiteral("EmiteVinculado(%1|%2)").arg(coo, forma), [&] {
    FiscalPrinterCore& ecf = core();
    bool ok = false;
    // toInt() runs first and sets `ok`. Both tests are needed: unreadable text gives 0, which
    // could equal a counter that is still 0.
    if (coo.trimmed().toInt(&ok) != ecf.coupon().coo || !ok) return FiscalAnswer::InvalidArgument;
    // The voucher is tied to the form given, or to the coupon's last payment when that form was not paid.
    const QString nome = formaPorCodigo(forma);
    for (const CouponPayment& p : ecf.coupon().payments)
      if (p.form == nome) return ecf.openLinkedVoucher(nome);
    // Guards the back() below, which must not be called on an empty list.
    if (ecf.coupon().payments.empty()) return FiscalAnswer::WrongState;
    return ecf.openLinkedVoucher(ecf.coupon().payments.back().form);
  });
}

int EmulatedUrano::LinhasLivres(const QString& texto) {
  return run(QStringLiteral("LinhasLivres(%1)").arg(texto), [&] {
    FiscalPrinterCore& ecf = core();
    // Without an open linked voucher the text goes to the managerial report, whatever else is
    // open; the core's answer decides the result.
    return ecf.openDocument() == OpenDocument::LinkedVoucher ? ecf.printLinkedVoucher(texto)
                                                             : ecf.printManagerialReport(texto);
  });
}

int EmulatedUrano::AvancaLinhas(const QString& linhas) {
  return run(QStringLiteral("AvancaLinhas(%1)").arg(linhas), [&] {
    FiscalPrinterCore& ecf = core();
    bool ok = false;
    const int n = linhas.toInt(&ok);
    if (!ok || n < 0) return FiscalAnswer::InvalidArgument;
    // Paper fed outside a document prints nothing.
    if (ecf.openDocument() != OpenDocument::LinkedVoucher && ecf.openDocument() != OpenDocument::ManagerialReport)
      return ecf.ask();
    // Each line is an empty text printed to the open document. The first failure ends the loop,
    // with the earlier lines already sent; 0 lines gives Ok without printing.
    for (int i = 0; i < n; ++i) {
      const FiscalAnswer a = ecf.openDocument() == OpenDocument::LinkedVoucher ? ecf.printLinkedVoucher({})
                                                                               : ecf.printManagerialReport({});
      if (a != FiscalAnswer::Ok) return a;
    }
    return FiscalAnswer::Ok;
  });
}

int EmulatedUrano::FinalizaRelatorio(const QString& texto) {
  return run(QStringLiteral("FinalizaRelatorio(%1)").arg(texto), [&] {
    FiscalPrinterCore& ecf = core();
    return ecf.openDocument() == OpenDocument::LinkedVoucher ? ecf.closeLinkedVoucher() : ecf.closeManagerialReport();
  });
}

int EmulatedUrano::Relatorio_XZ(const QString& tipo) {
  const int r = run(QStringLiteral("Relatorio_XZ(%1)").arg(tipo), [&] {
    if (tipo == u"0") return core().xReport();
    if (tipo == u"1") return core().zReduction();
    return FiscalAnswer::InvalidArgument;
  });
  // Only success is renumbered, from 0 to 33; the code 2 of an unopened library and the core's
  // refusals pass through unchanged.
  return r == 0 ? 33 : r;
}

int EmulatedUrano::ProgramaRelogio(const QString& modo, const QString& data, const QString& hora) {
  return run(QStringLiteral("ProgramaRelogio(%1|%2|%3)").arg(modo, data, hora), [&] {
    if (modo != u"1" && modo != u"2") return FiscalAnswer::InvalidArgument;
    // Mode "1" passes true and "2" passes false; the date and time texts are only logged.
    return core().setSummerTime(modo == u"1");
  });
}

}  // namespace vd::devices
