/*
 * Answers the Bematech_FI_ calls by parsing their text arguments, passing the command to a
 * FiscalPrinterCore and turning its FiscalAnswer into an integer code. Most calls go through
 * run(), which logs the call, retries while the printer is busy, remembers the answer in last_ and
 * rewrites STATUS.RET. Calls that return a counter also write it to Retorno.txt.
 * Bematech_FI_RetornoImpressora reports on last_, so it has to come straight after the command it
 * is asked about. TEF printing depends on a mode switched on by an earlier call.
 */
#include "platform/devices/bematech.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

#include "platform/core/clock.h"
#include "platform/core/cp1252.h"
#include "platform/core/inifile.h"
#include "platform/core/paths.h"
#include "platform/devices/emulatedecf.h"

namespace vd::devices {

namespace {

// Tells a text written with a separator or a minus sign from plain digits: "1,50", "1.50" and
// "-150" are decimal forms, "150" is not. Bematech_FI_VendeItem uses this to decide whether the
// sign of an adjustment has a meaning.
bool decimalForm(const QString& text) {
  return text.contains(u',') || text.contains(u'.') || text.trimmed().startsWith(u'-');
}

// Drops the last digit of the raw value by integer division, so 15000 becomes 1500. The sale calls
// use the result as quantityMilli.
int64_t milli(Currency c) {
  return c.raw() / 10;
}

// Pads with zeros on the left, 42 becoming "000042". Six is a minimum width: a longer number keeps
// all its digits.
QString six(int n) {
  return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

}  // namespace

// The core is made on first use and then kept, so folder_ counts only at that moment; an empty one
// means the program folder. Reach the core through this method, since core_ may still be null.
FiscalPrinterCore& EmulatedBematech::core() {
  if (!core_) core_ = std::make_shared<FiscalPrinterCore>(folder_.isEmpty() ? vd::programFolder() : folder_);
  return *core_;
}

// Success is 1 alone; 0 means that no answer came. Several answers share a code, for instance a
// closed day and a pending Z both give -27, so the code cannot be turned back into the answer.
// That is why run() keeps the answer itself in last_.
int EmulatedBematech::codigo(FiscalAnswer a) {
  switch (a) {
    case FiscalAnswer::Ok:
      return 1;
    case FiscalAnswer::NoAnswer:
    case FiscalAnswer::Busy:
      return 0;
    case FiscalAnswer::PaperOut:
      return 128;
    case FiscalAnswer::InvalidArgument:
    case FiscalAnswer::PaymentFormNotProgrammed:
      return -2;
    case FiscalAnswer::TaxNotProgrammed:
      return -3;
    case FiscalAnswer::PaymentNotFinished:
      return -36;
    case FiscalAnswer::WrongState:
    case FiscalAnswer::DayClosed:
    case FiscalAnswer::ZPending:
    case FiscalAnswer::Refused:
      return -27;
  }
  // The switch has no default, so a compiler can warn when a new FiscalAnswer is not handled; a
  // value outside the cases counts as no answer.
  return 0;
}

// One call: logged, retried while the printer is busy (a bounded wait), the status file rewritten.
template <typename F>
FiscalAnswer EmulatedBematech::attempt(F&& command) {
  FiscalAnswer a = command();
  // The first call counts as a try and the pause comes only before a repeat, so a limit of 3 would
  // mean at most three calls and two pauses. A printer still busy after that is reported as
  // NoAnswer, so callers of attempt() never see Busy.
  for (int tries = 1; a == FiscalAnswer::Busy && tries < kBusyTries; ++tries) {
    vd::sleeper().sleepMs(kBusyPauseMs);
    a = command();
  }
  return a == FiscalAnswer::Busy ? FiscalAnswer::NoAnswer : a;
}

template <typename F>
int EmulatedBematech::run(const QString& call, F&& command) {
  // Logged before the command runs and outside the retry loop, so a call appears once however many
  // tries it takes, and also when its arguments are refused.
  log_->add(call);
  const FiscalAnswer a = attempt(command);
  // Stored before the code is worked out, because Bematech_FI_RetornoImpressora needs the full
  // answer and not the shared code.
  last_ = a;
  writeStatus(a);
  return codigo(a);
}

// Builds the status file from two sources: the open coupon and low paper come from the printer's
// present state, the last message from the answer just received. Several lines can appear
// together, for example an open coupon with little paper.
void EmulatedBematech::writeStatus(FiscalAnswer last) {
  FiscalPrinterCore& ecf = core();
  QStringList messages;
  if (ecf.couponOpen()) messages << QStringLiteral("Cupom Fiscal Aberto!");
  if (ecf.paperLow()) messages << QStringLiteral("Pouco Papel!");
  if (last == FiscalAnswer::PaperOut)
    messages << QStringLiteral("Fim de Papel!");
  else if (last != FiscalAnswer::Ok)
    messages << fiscalAnswerText(last) + u'!';
  const QString stamp = vd::clock().now().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" - ");
  QString text;
  for (const QString& m : messages) text += stamp + m + QStringLiteral("\r\n");
  // The file is replaced even when there is nothing to say, so after a plain Ok it is empty and an
  // older message does not linger.
  vd::replaceFile(vd::programFile(QStringLiteral("STATUS.RET")), vd::cp1252::encode(text));
}

// Puts the number where the library's ini file says the return file belongs. An existing ini is
// respected; only a missing one is created, with a default Path, and the value is then read back
// in the same way for both cases.
void EmulatedBematech::writeNumber(const QString& number) {
  vd::IniFile ini(vd::mapWindowsPath(QStringLiteral("C:\\Windows\\System32\\BemaFI32.ini")));
  if (!QFileInfo::exists(ini.path())) {
    QDir().mkpath(QFileInfo(ini.path()).absolutePath());
    ini.writeString(QStringLiteral("Sistema"), QStringLiteral("Path"), QStringLiteral("C:\\dravo\\bematechmfd"));
  }
  QString path = ini.readString(QStringLiteral("Sistema"), QStringLiteral("Path")).trimmed();
  // An ini that exists but has no Path, or a blank one, falls back to the same folder that a new
  // ini would name.
  if (path.isEmpty()) path = QStringLiteral("C:\\dravo\\bematechmfd");
  const QString folder = vd::mapWindowsPath(path);
  // The folder may not exist yet, whether it comes from the ini or from the default, so it is made
  // before the file is written.
  QDir().mkpath(folder);
  vd::replaceFile(folder + QStringLiteral("/Retorno.txt"), vd::cp1252::encode(number + QStringLiteral("\r\n")));
}

// Opening and closing the port bypass run(): they send nothing to the core, succeed in every case
// and leave last_ and STATUS.RET as the previous command left them.
int EmulatedBematech::Bematech_FI_AbrePortaSerial() {
  log_->add(QStringLiteral("Bematech_FI_AbrePortaSerial"));
  portaAberta_ = true;
  return 1;
}

int EmulatedBematech::Bematech_FI_FechaPortaSerial() {
  log_->add(QStringLiteral("Bematech_FI_FechaPortaSerial"));
  portaAberta_ = false;
  return 1;
}

int EmulatedBematech::Bematech_FI_AbreCupom(const QString& cpfCnpj) {
  return run(QStringLiteral("Bematech_FI_AbreCupom(%1)").arg(cpfCnpj), [&] { return core().openCoupon(cpfCnpj); });
}

int EmulatedBematech::Bematech_FI_AbreCupomMFD(const QString& cpfCnpj, const QString& nome, const QString& endereco) {
  return run(QStringLiteral("Bematech_FI_AbreCupomMFD(%1|%2|%3)").arg(cpfCnpj, nome, endereco),
             [&] { return core().openCoupon(cpfCnpj, nome, endereco); });
}

int EmulatedBematech::Bematech_FI_NumeroCupom(QString& numero) {
  const int r = run(QStringLiteral("Bematech_FI_NumeroCupom"), [&] { return core().ask(); });
  // The counter is read only after the printer has answered. On any other code numero and
  // Retorno.txt keep what they had, so a caller must check the result before using the number.
  if (r == 1) {
    numero = six(core().counters().coo);
    writeNumber(numero);
  }
  return r;
}

int EmulatedBematech::Bematech_FI_FlagsFiscais(int& flags) {
  const int r = run(QStringLiteral("Bematech_FI_FlagsFiscais"), [&] { return core().ask(); });
  if (r == 1) {
    const CouponState e = core().couponState();
    // Bit 1 means a coupon is open and bit 2 that its closing has begun. An open coupon still
    // taking items gives 1, one in payment gives 3. The || binds tighter than the ?:, so either
    // closing state sets bit 2.
    flags = (core().couponOpen() ? 1 : 0) | (e == CouponState::Subtotalled || e == CouponState::Paying ? 2 : 0);
  }
  return r;
}

int EmulatedBematech::Bematech_FI_ContadorCupomFiscalMFD(QString& numero) {
  const int r = run(QStringLiteral("Bematech_FI_ContadorCupomFiscalMFD"), [&] { return core().ask(); });
  if (r == 1) {
    // Same path as the coupon number but with the ccf counter. Both calls write the same
    // Retorno.txt, so the file holds the number asked for last.
    numero = six(core().counters().ccf);
    writeNumber(numero);
  }
  return r;
}

int EmulatedBematech::Bematech_FI_AumentaDescricaoItem(const QString& descricao) {
  return run(QStringLiteral("Bematech_FI_AumentaDescricaoItem(%1)").arg(descricao), [&] {
    // A blank text or one over 200 characters is refused before the printer is asked. The limit
    // counts the text as given, with its outer spaces.
    if (descricao.trimmed().isEmpty() || descricao.size() > 200) return FiscalAnswer::InvalidArgument;
    const FiscalAnswer a = core().ask();
    // Kept only when the printer answers Ok; after a failed call the earlier value of
    // descricaoAumentada_ stays.
    if (a == FiscalAnswer::Ok) descricaoAumentada_ = descricao;
    return a;
  });
}

int EmulatedBematech::Bematech_FI_VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                                            const QString& tipoQuantidade, const QString& quantidade, int casasDecimais,
                                            const QString& valorUnitario, const QString& tipoDesconto,
                                            const QString& desconto) {
  const QString call = QStringLiteral("Bematech_FI_VendeItem(%1|%2|%3|%4|%5|%6|%7|%8|%9)")
                           .arg(codigo, descricao, aliquota, tipoQuantidade, quantidade)
                           .arg(casasDecimais)
                           .arg(valorUnitario, tipoDesconto, desconto);
  return run(call, [&] {
    const QString extended = std::exchange(descricaoAumentada_, QString());
    // A quantity of type "I" is read with no decimals and any other with three; a type that is
    // neither "I" nor "F" is turned away just below, together with numbers that could not be read.
    const auto qty = libraryNumber(quantidade, tipoQuantidade == u"I" ? 0 : 3);
    const auto price = libraryNumber(valorUnitario, casasDecimais);
    const auto disc = libraryNumber(desconto, 2);
    // The letters and signs must match exactly, so a lower-case "f" is refused. Checking
    // everything here means the core never receives a half-filled item.
    if ((tipoQuantidade != u"I" && tipoQuantidade != u"F") || (casasDecimais != 2 && casasDecimais != 3) ||
        (tipoDesconto != u"$" && tipoDesconto != u"%") || !qty || !price || !disc)
      return FiscalAnswer::InvalidArgument;
    FiscalPrinterCore::ItemSale it;
    it.code = codigo;
    it.description = extended.isEmpty() ? descricao : extended;
    it.taxCode = aliquota;
    it.quantityMilli = milli(*qty);
    it.unitPrice = *price;
    if (tipoDesconto == u"%") {
      // The item total is rounded to cents before the percentage is taken, and the discount is
      // rounded again. With a price of 2.50, a quantity of 3 and 10 per cent, that is 7.50 and
      // then 0.75.
      const Currency gross = (*price * *qty).rounded(2);
      it.discount = (gross * *disc / Currency::fromUnits(100)).rounded(2);
    } else if (decimalForm(desconto) && *disc > Currency()) {
      it.surcharge = *disc;  // a signed text: positive is a surcharge
    } else {
      // Plain digits and negative amounts both end up as a discount, stored without the sign. So
      // "150" and "-1,50" reduce the price, while "1,50" was taken as a surcharge above.
      it.discount = *disc < Currency() ? -*disc : *disc;
    }
    return core().sellItem(it);
  });
}

int EmulatedBematech::Bematech_FI_VendeItemDepartamento(const QString& codigo, const QString& descricao,
                                                        const QString& aliquota, const QString& valorUnitario,
                                                        const QString& quantidade, const QString& acrescimo,
                                                        const QString& desconto, const QString& indiceDepartamento,
                                                        const QString& unidadeMedida) {
  const QString call = QStringLiteral("Bematech_FI_VendeItemDepartamento(%1|%2|%3|%4|%5|%6|%7|%8|%9)")
                           .arg(codigo, descricao, aliquota, valorUnitario, quantidade, acrescimo, desconto,
                                indiceDepartamento, unidadeMedida);
  return run(call, [&] {
    const QString extended = std::exchange(descricaoAumentada_, QString());
    // Price and quantity both have three decimals here, with no argument to choose them, and the
    // price comes before the quantity, the other way round from Bematech_FI_VendeItem.
    const auto price = libraryNumber(valorUnitario, 3);
    const auto qty = libraryNumber(quantidade, 3);
    const auto acr = libraryNumber(acrescimo, 2);
    const auto dsc = libraryNumber(desconto, 2);
    if (!price || !qty || !acr || !dsc) return FiscalAnswer::InvalidArgument;
    FiscalPrinterCore::ItemSale it;
    it.code = codigo;
    it.description = extended.isEmpty() ? descricao : extended;
    it.taxCode = aliquota;
    it.unit = unidadeMedida;
    it.quantityMilli = milli(*qty);
    it.unitPrice = *price;
    // Surcharge and discount have an argument each, so the sign carries no meaning and is dropped.
    // Both may be set on the same item.
    it.surcharge = *acr < Currency() ? -*acr : *acr;
    it.discount = *dsc < Currency() ? -*dsc : *dsc;
    return core().sellItem(it);
  });
}

int EmulatedBematech::Bematech_FI_CancelaItemGenerico(const QString& numeroItem) {
  return run(QStringLiteral("Bematech_FI_CancelaItemGenerico(%1)").arg(numeroItem), [&] {
    bool ok = false;
    // Spaces around the number are accepted, so " 12 " is item 12, but an empty text or "1a" is an
    // invalid argument and the core is not asked. Whether that item can be cancelled is for the
    // core to say.
    const int n = numeroItem.trimmed().toInt(&ok);
    return ok ? core().cancelItem(n) : FiscalAnswer::InvalidArgument;
  });
}

int EmulatedBematech::Bematech_FI_CancelaCupom() {
  return run(QStringLiteral("Bematech_FI_CancelaCupom"), [&] { return core().cancelCoupon(); });
}

int EmulatedBematech::Bematech_FI_CancelaCupomMFD(const QString& cpfCnpj, const QString& nome,
                                                  const QString& endereco) {
  return run(QStringLiteral("Bematech_FI_CancelaCupomMFD(%1|%2|%3)").arg(cpfCnpj, nome, endereco),
             [&] { return core().cancelCoupon(); });
}

int EmulatedBematech::Bematech_FI_EstornoNaoFiscalVinculadoMFD(const QString& cpfCnpj, const QString& nome,
                                                               const QString& endereco) {
  const QString call = QStringLiteral("Bematech_FI_EstornoNaoFiscalVinculadoMFD(%1|%2|%3)").arg(cpfCnpj, nome, endereco);
  // Nothing to reverse is told apart from a printer that refuses: the command is not carried out.
  if (core().voucherToReverse() == 0 && core().openDocument() == OpenDocument::None) {
    // These lines repeat what run() does, because the result needed here, -1, is a code that
    // codigo() never gives. The printer is still asked, so a printer that does not answer is
    // reported as such before "nothing to reverse" is.
    log_->add(call);
    const FiscalAnswer a = attempt([&] { return core().ask(); });
    last_ = a;
    writeStatus(a);
    return a == FiscalAnswer::Ok ? -1 : codigo(a);
  }
  return run(call, [&] { return core().openVoucherReversal(0, cpfCnpj, nome, endereco); });
}

namespace {

// The subtotal adjustment: "$" an amount in cents, "%" hundredths of a per cent of the items total.
std::optional<Currency> adjustment(const QString& tipo, const QString& valor, Currency itemsTotal) {
  const auto v = libraryNumber(valor, 2);
  if (!v || (tipo != u"$" && tipo != u"%")) return std::nullopt;
  // The direction comes from the caller's other arguments, so a minus sign is ignored and the
  // result is never negative.
  const Currency a = *v < Currency() ? -*v : *v;
  // With items of 50.00 and the text "1000", read as 10.00 per cent, the adjustment is 5.00,
  // rounded to cents.
  if (tipo == u"%") return (itemsTotal * a / Currency::fromUnits(100)).rounded(2);
  return a;
}

}  // namespace

int EmulatedBematech::Bematech_FI_IniciaFechamentoCupom(const QString& acrescimoDesconto, const QString& tipo,
                                                        const QString& valor) {
  return run(QStringLiteral("Bematech_FI_IniciaFechamentoCupom(%1|%2|%3)").arg(acrescimoDesconto, tipo, valor), [&] {
    // The items total is read from the coupon inside the command, because a percentage has to be
    // worked out on the items sold so far.
    const auto v = adjustment(tipo, valor, core().coupon().itemsTotal());
    if (!v || (acrescimoDesconto != u"A" && acrescimoDesconto != u"D")) return FiscalAnswer::InvalidArgument;
    // startClosing takes the surcharge first and the discount second; the letter decides which
    // place gets the amount, and the other is left at zero.
    return acrescimoDesconto == u"A" ? core().startClosing(*v, {}) : core().startClosing({}, *v);
  });
}

int EmulatedBematech::Bematech_FI_IniciaFechamentoCupomMFD(const QString& acrescimoDesconto, const QString& tipo,
                                                           const QString& valorAcrescimo,
                                                           const QString& valorDesconto) {
  const QString call = QStringLiteral("Bematech_FI_IniciaFechamentoCupomMFD(%1|%2|%3|%4)")
                           .arg(acrescimoDesconto, tipo, valorAcrescimo, valorDesconto);
  return run(call, [&] {
    const Currency items = core().coupon().itemsTotal();
    const auto acr = adjustment(tipo, valorAcrescimo, items);
    const auto dsc = adjustment(tipo, valorDesconto, items);
    // Both amounts are passed on together, so the letter is only checked and does not choose
    // between them. One tipo applies to both texts: a percentage for one is a percentage for the
    // other.
    if (!acr || !dsc || (acrescimoDesconto != u"A" && acrescimoDesconto != u"D")) return FiscalAnswer::InvalidArgument;
    return core().startClosing(*acr, *dsc);
  });
}

int EmulatedBematech::Bematech_FI_EfetuaFormaPagamento(const QString& forma, const QString& valor) {
  return run(QStringLiteral("Bematech_FI_EfetuaFormaPagamento(%1|%2)").arg(forma, valor), [&] {
    const auto v = libraryNumber(valor, 2);
    // An unreadable amount gives -2 without reaching the core, so no payment is recorded for it.
    return v ? core().pay(forma, *v) : FiscalAnswer::InvalidArgument;
  });
}

int EmulatedBematech::Bematech_FI_EfetuaFormaPagamentoMFD(const QString& forma, const QString& valor,
                                                          const QString& parcelas, const QString& descricao) {
  const QString call =
      QStringLiteral("Bematech_FI_EfetuaFormaPagamentoMFD(%1|%2|%3|%4)").arg(forma, valor, parcelas, descricao);
  return run(call, [&] {
    const auto v = libraryNumber(valor, 2);
    return v ? core().pay(forma, *v, descricao) : FiscalAnswer::InvalidArgument;
  });
}

int EmulatedBematech::Bematech_FI_TerminaFechamentoCupom(const QString& mensagem) {
  return run(QStringLiteral("Bematech_FI_TerminaFechamentoCupom(%1)").arg(mensagem),
             [&] { return core().finishClosing(mensagem); });
}

int EmulatedBematech::Bematech_FI_AbreComprovanteNaoFiscalVinculado(const QString& forma, const QString& valor,
                                                                    const QString& numeroCupom) {
  return run(QStringLiteral("Bematech_FI_AbreComprovanteNaoFiscalVinculado(%1|%2|%3)").arg(forma, valor, numeroCupom),
             [&] { return core().openLinkedVoucher(forma); });
}

int EmulatedBematech::Bematech_FI_AbreComprovanteNaoFiscalVinculadoMFD(const QString& forma, const QString& valor,
                                                                       const QString& numeroCupom, const QString& cpf,
                                                                       const QString& nome, const QString& endereco) {
  const QString call = QStringLiteral("Bematech_FI_AbreComprovanteNaoFiscalVinculadoMFD(%1|%2|%3|%4|%5|%6)")
                           .arg(forma, valor, numeroCupom, cpf, nome, endereco);
  return run(call, [&] { return core().openLinkedVoucher(forma); });
}

int EmulatedBematech::Bematech_FI_UsaComprovanteNaoFiscalVinculado(const QString& texto) {
  return run(QStringLiteral("Bematech_FI_UsaComprovanteNaoFiscalVinculado(%1)").arg(texto),
             [&] { return core().printLinkedVoucher(texto); });
}

int EmulatedBematech::Bematech_FI_FechaComprovanteNaoFiscalVinculado() {
  return run(QStringLiteral("Bematech_FI_FechaComprovanteNaoFiscalVinculado"),
             [&] { return core().closeLinkedVoucher(); });
}

int EmulatedBematech::Bematech_FI_IniciaModoTEF() {
  return run(QStringLiteral("Bematech_FI_IniciaModoTEF"), [&] {
    const FiscalAnswer a = core().ask();
    // The mode changes only when the printer answers, here and in Bematech_FI_FinalizaModoTEF.
    // After a failed call the earlier mode still holds.
    if (a == FiscalAnswer::Ok) modoTEF_ = true;
    return a;
  });
}

int EmulatedBematech::Bematech_FI_FinalizaModoTEF() {
  return run(QStringLiteral("Bematech_FI_FinalizaModoTEF"), [&] {
    const FiscalAnswer a = core().ask();
    if (a == FiscalAnswer::Ok) modoTEF_ = false;
    return a;
  });
}

int EmulatedBematech::Bematech_FI_UsaComprovanteNaoFiscalVinculadoTEF(const QString& texto) {
  return run(QStringLiteral("Bematech_FI_UsaComprovanteNaoFiscalVinculadoTEF(%1)").arg(texto), [&] {
    // Outside TEF mode the text is refused with -27 before the core sees it; inside, it prints
    // exactly as Bematech_FI_UsaComprovanteNaoFiscalVinculado does.
    if (!modoTEF_) return FiscalAnswer::WrongState;
    return core().printLinkedVoucher(texto);
  });
}

int EmulatedBematech::Bematech_FI_RelatorioGerencial(const QString& texto) {
  return run(QStringLiteral("Bematech_FI_RelatorioGerencial(%1)").arg(texto),
             [&] { return core().printManagerialReport(texto); });
}

int EmulatedBematech::Bematech_FI_FechaRelatorioGerencial() {
  return run(QStringLiteral("Bematech_FI_FechaRelatorioGerencial"), [&] { return core().closeManagerialReport(); });
}

int EmulatedBematech::Bematech_FI_Suprimento(const QString& valor, const QString& forma) {
  return run(QStringLiteral("Bematech_FI_Suprimento(%1|%2)").arg(valor, forma), [&] {
    const auto v = libraryNumber(valor, 2);
    // Supply and bleed are one core operation told apart by the kind, so the amount is given
    // without a sign for the direction. Only a supply names a payment form.
    return v ? core().cashMovement(FiscalPrinterCore::CashMovement::Supply, *v, forma) : FiscalAnswer::InvalidArgument;
  });
}

int EmulatedBematech::Bematech_FI_Sangria(const QString& valor) {
  return run(QStringLiteral("Bematech_FI_Sangria(%1)").arg(valor), [&] {
    const auto v = libraryNumber(valor, 2);
    return v ? core().cashMovement(FiscalPrinterCore::CashMovement::Bleed, *v) : FiscalAnswer::InvalidArgument;
  });
}

int EmulatedBematech::Bematech_FI_LeituraX() {
  return run(QStringLiteral("Bematech_FI_LeituraX"), [&] { return core().xReport(); });
}

int EmulatedBematech::Bematech_FI_ReducaoZ(const QString& data, const QString& hora) {
  // The date and time appear in the log only; zReduction() is called without them.
  return run(QStringLiteral("Bematech_FI_ReducaoZ(%1|%2)").arg(data, hora), [&] { return core().zReduction(); });
}

int EmulatedBematech::Bematech_FI_ProgramaHorarioVerao() {
  return run(QStringLiteral("Bematech_FI_ProgramaHorarioVerao"), [&] { return core().toggleSummerTime(); });
}

int EmulatedBematech::Bematech_FI_AcionaGaveta() {
  return run(QStringLiteral("Bematech_FI_AcionaGaveta"), [&] { return core().openDrawer(); });
}

int EmulatedBematech::Bematech_FI_RetornoImpressora(int& ack, int& st1, int& st2) {
  // The status read reports the command before it and leaves the status file as that command left it.
  log_->add(QStringLiteral("Bematech_FI_RetornoImpressora"));
  FiscalPrinterCore& ecf = core();
  // This call never assigns last_ and never rewrites STATUS.RET, so it can be repeated and still
  // describe the same command.
  const FiscalAnswer last = last_;
  const FiscalAnswer a = attempt([&] { return ecf.ask(); });
  if (a != FiscalAnswer::Ok) {
    // When the printer does not answer now, the three values are cleared so that a caller does not
    // read old ones, and the code tells why.
    ack = st1 = st2 = 0;
    return codigo(a);
  }
  ack = last == FiscalAnswer::Ok ? 6 : 21;
  // These bits describe the printer at this moment, not the last command: little paper with an
  // open coupon gives 64 + 2 = 66.
  st1 = (ecf.paperOut() ? 128 : 0) | (ecf.paperLow() ? 64 : 0) | (ecf.couponOpen() ? 2 : 0);
  st2 = 0;
  // This value describes the last command: 0 after Ok, 16 + 1 = 17 for a tax that is not
  // programmed, 128 + 1 = 129 for an invalid argument, and 1 for any other failure. It separates
  // failures that share a return code.
  if (last == FiscalAnswer::TaxNotProgrammed) st2 |= 16;
  if (last == FiscalAnswer::InvalidArgument) st2 |= 128;
  if (last != FiscalAnswer::Ok) st2 |= 1;  // command not carried out
  // The result speaks for the status read itself, so it is 1 even when the command before it
  // failed; that failure shows in ack and st2.
  return 1;
}

}  // namespace vd::devices
