/*
 * Answers the calls of a serial fiscal printer library from an emulated printer core. Each library
 * call is logged, and those that need the port are refused with -1 while it is closed. Printer
 * commands then go through exec, which turns the core's answer into a result code and keeps the
 * error letter that the next status read reports. The consumer and the message lines are held here
 * between calls: the consumer goes along with the items, the message lines are printed when a
 * payment completes the coupon.
 */
#include "platform/devices/dataregis.h"

#include <utility>

#include "platform/core/clock.h"

namespace vd::devices {

namespace {

// Ok and NoAnswer would also fall into the default letter, so exec deals with both before using
// this.
QChar letraErro(FiscalAnswer a) {
  switch (a) {
    case FiscalAnswer::PaperOut:
      return u'P';
    case FiscalAnswer::WrongState:
    case FiscalAnswer::PaymentNotFinished:
      return u'N';
    case FiscalAnswer::TaxNotProgrammed:
      return u'T';
    case FiscalAnswer::PaymentFormNotProgrammed:
      return u'n';
    case FiscalAnswer::ZPending:
      return u'R';
    case FiscalAnswer::DayClosed:
      return u'Z';
    case FiscalAnswer::InvalidArgument:
      return u'i';
    default:
      return u'C';
  }
}

// Pads with zeros but never cuts: 42 gives "000042". Callers write the result over six characters,
// so their layout holds while the number stays below 1,000,000.
QString seis(int n) {
  return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

}  // namespace

// Logs before the port check in exec, so a call on a closed port still shows in the log.
template <typename F>
int EmulatedDataregis::run(const QString& call, F&& command) {
  log().add(call);
  return exec(command);
}

// Success blanks the stored error letter and a refusal replaces it. With a closed port or a silent
// printer the letter of the last answered command stays.
template <typename F>
int EmulatedDataregis::exec(F&& command) {
  if (!portaAberta_) return -1;
  const FiscalAnswer a = attempt(command);
  if (a == FiscalAnswer::Ok) {
    erro_ = u' ';
    return 0;
  }
  if (a == FiscalAnswer::NoAnswer) return -1;
  if (a == FiscalAnswer::InvalidArgument) {
    erro_ = letraErro(a);
    return -4;
  }
  erro_ = letraErro(a);
  return -3;
}

// The first match wins. An open coupon hides the day's state; a day opened on the 4th and still
// open on the 5th gives 'O'; a closed day whose last Z is dated today or later gives 'Z'.
QString EmulatedDataregis::estado() {
  FiscalPrinterCore& ecf = core();
  const QDate hoje = vd::clock().now().date();
  QChar s = u'L';
  if (ecf.couponOpen())
    s = u'V';
  else if (ecf.dayOpen() && ecf.dayDate() < hoje)
    s = u'O';
  else if (!ecf.dayOpen() && ecf.lastZDate().isValid() && ecf.lastZDate() >= hoje)
    s = u'Z';
  QString r(7, u' ');
  r[0] = s;
  // Lack of paper covers the stored letter without erasing it, so the letter shows again once
  // paper is back.
  r[4] = ecf.paperOut() ? u'P' : erro_;
  return r;
}

int EmulatedDataregis::IF_Abre_Serial(const QString& p) {
  log().add(QStringLiteral("IF_Abre_Serial(%1)").arg(p));
  // Reading the forced result also resets it to 0, so the next call works normally. The port's
  // state and name stay as they were.
  if (const int r = std::exchange(falhaAbertura, 0)) return r;
  portaAberta_ = true;
  porta_ = p;
  return 0;
}

int EmulatedDataregis::IF_Le_Status(QString& st) {
  log().add(QStringLiteral("IF_Le_Status"));
  if (!portaAberta_) return -1;
  // Tested after the port check, so a closed port does not use up the forced failure. An imposed
  // status is still handed over along with the failing result.
  if (const int r = std::exchange(falhaStatus, 0)) {
    if (status) st = status->left(7);
    return r;
  }
  if (status) {
    st = status->left(7);
    return 0;
  }
  // Goes to attempt directly: exec would blank the error letter on success, just before estado has
  // to report it.
  if (attempt([&] { return core().ask(); }) != FiscalAnswer::Ok) return -1;
  st = estado();
  return 0;
}

int EmulatedDataregis::IF_Fecha_Serial() {
  log().add(QStringLiteral("IF_Fecha_Serial"));
  if (const int r = std::exchange(falhaFechamento, 0)) return r;
  portaAberta_ = false;
  return 0;
}

// The line is only stored here, without asking the printer. Lines marked "N" also take one of the
// six places.
int EmulatedDataregis::IF_Prog_Promo(const QString& imprime, const QString& linha) {
  log().add(QStringLiteral("IF_Prog_Promo(%1,%2)").arg(imprime, linha));
  if (!portaAberta_) return -1;
  if (const int r = std::exchange(falhaPromo, 0)) return r;
  // Six lines make the message; a new first line starts it again.
  if (promo_.size() >= 6) promo_.clear();
  promo_ << imprime + u'|' + linha;
  return 0;
}

int EmulatedDataregis::IF_LeituraX_Serial(const QString& serial, QString& texto) {
  return run(QStringLiteral("IF_LeituraX_Serial(%1)").arg(serial), [&] {
    FiscalPrinterCore& ecf = core();
    const FiscalAnswer a = ecf.ask();
    if (a != FiscalAnswer::Ok) return a;
    // Written only after the printer answered, so a failed call leaves the caller's text alone.
    // Index 99 is character 100: a COO of 123 puts "000123" in characters 100 to 105.
    texto = QString(355, u' ');
    texto.replace(99, 6, seis(ecf.counters().coo));
    return FiscalAnswer::Ok;
  });
}

int EmulatedDataregis::IF_Le_ContFisc(QString& texto) {
  return run(QStringLiteral("IF_Le_ContFisc"), [&] {
    FiscalPrinterCore& ecf = core();
    const FiscalAnswer a = ecf.ask();
    if (a != FiscalAnswer::Ok) return a;
    // The two fields fill the tail exactly: 43 + 6 = 49 and 49 + 5 = 54. A CCF above 99999 would
    // lengthen the text.
    texto = QString(54, u'0');
    texto.replace(43, 6, seis(ecf.counters().coo));
    texto.replace(49, 5, QStringLiteral("%1").arg(ecf.counters().ccf, 5, 10, QLatin1Char('0')));
    return FiscalAnswer::Ok;
  });
}

int EmulatedDataregis::IF_LeituraX() {
  return run(QStringLiteral("IF_LeituraX"), [&] { return core().xReport(); });
}

// Performs the Z reduction itself, not just a reading.
int EmulatedDataregis::IF_Leitura_Z() {
  return run(QStringLiteral("IF_Leitura_Z"), [&] { return core().zReduction(); });
}

int EmulatedDataregis::IF_Prog_Hora(int codigo) {
  return run(QStringLiteral("IF_Prog_Hora(%1)").arg(codigo), [&] {
    // The code is compared as a character value; anything but 65 or 68 ends as -4.
    if (codigo != 'A' && codigo != 'D') return FiscalAnswer::InvalidArgument;
    return core().setSummerTime(codigo == 'A');
  });
}

int EmulatedDataregis::IF_Vende_Item(const QString& codigo, const QString& aliquota, const QString& quantidade,
                                     const QString& preco, const QString& casas, const QString& desconto,
                                     const QString& unidade, const QString& tipoDesconto, const QString& tributo,
                                     const QString& descricao, const QString& complemento) {
  const QString call = QStringLiteral("IF_Vende_Item(%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11)")
                           .arg(codigo, aliquota, quantidade, preco, casas, desconto, unidade, tipoDesconto, tributo)
                           .arg(descricao, complemento);
  return run(call, [&] {
    const auto qtd = libraryNumber(quantidade, 3);
    // The same digits depend on casas: "000012345" is 123.45 with "2" and 12.345 with "3". The
    // quantity always has three decimals, so "001500" is 1.500.
    const auto unitario = libraryNumber(preco, casas == u"3" ? 3 : 2);
    if (!qtd || !unitario || (casas != u"2" && casas != u"3") || quantidade.trimmed().isEmpty() ||
        preco.trimmed().isEmpty())
      return FiscalAnswer::InvalidArgument;
    // No separate call opens the coupon, so the consumer stored by IF_Promo_Cliente is passed with
    // each item.
    return vendeItem(codigo, descricao, aliquota, unidade, *qtd, *unitario, consumidor_);
  });
}

int EmulatedDataregis::IF_Cancela_Item(const QString& item) {
  return run(QStringLiteral("IF_Cancela_Item(%1)").arg(item), [&] {
    bool ok = false;
    const int n = item.trimmed().toInt(&ok);
    return ok ? core().cancelItem(n) : FiscalAnswer::InvalidArgument;
  });
}

int EmulatedDataregis::IF_Cancela_Cupom() {
  return run(QStringLiteral("IF_Cancela_Cupom"), [&] { return core().cancelCoupon(); });
}

int EmulatedDataregis::IF_Promo_Cliente(const QString& titulo, const QString& cpfCnpj) {
  return run(QStringLiteral("IF_Promo_Cliente(%1|%2)").arg(titulo, cpfCnpj), [&] {
    const FiscalAnswer a = core().ask();
    // Stored only when the printer answers; a blank number removes the consumer set before.
    if (a == FiscalAnswer::Ok) consumidor_ = cpfCnpj.trimmed();
    return a;
  });
}

// The payment; the one that reaches the total closes the coupon with the programmed message.
int EmulatedDataregis::paga(const QString& forma, Currency valor, Currency acrescimo, Currency desconto) {
  FiscalPrinterCore& ecf = core();
  auto passo = [&]() {
    // The printer takes the payment and closes the coupon it covers in one command.
    const FiscalPrinterCore::OneCommand comando(ecf);
    // Only a coupon still selling starts its closing here, so the surcharge or discount takes
    // effect with the payment that ends the sale of items.
    if (ecf.couponState() == CouponState::Selling)
      if (FiscalAnswer a = ecf.startClosing(acrescimo, desconto); a != FiscalAnswer::Ok) return a;
    if (FiscalAnswer a = pagaTotalizando(forma, valor); a != FiscalAnswer::Ok) return a;
    // With a total of 10.00, a payment of 6.00 returns here and leaves the coupon open; a further
    // 4.00 reaches the total and goes on to close it.
    if (ecf.coupon().paid() < ecf.coupon().total()) return FiscalAnswer::Ok;
    QStringList linhas;
    for (const QString& p : promo_)
      if (p.startsWith(QLatin1String("S|"))) linhas << p.mid(2);
    // Cleared so that the next coupon does not inherit this consumer. The message lines are kept
    // and serve later coupons too.
    consumidor_.clear();
    return ecf.finishClosing(linhas.join(u'\n'));
  };
  return exec(passo);
}

int EmulatedDataregis::IF_Imp_Finalizadora(const QString& forma, const QString& valor) {
  log().add(QStringLiteral("IF_Imp_Finalizadora(%1|%2)").arg(forma, valor));
  const auto v = libraryNumber(valor, 2);
  // The closed port takes precedence over a malformed amount: -1, not -4.
  if (!portaAberta_) return -1;
  if (!v || valor.trimmed().isEmpty()) return -4;
  return paga(forma, *v, {}, {});
}

int EmulatedDataregis::IF_Imp_Finalizadora_Ad(const QString& forma, const QString& valor, const QString& ajuste,
                                              const QString& tipo) {
  log().add(QStringLiteral("IF_Imp_Finalizadora_Ad(%1|%2|%3|%4)").arg(forma, valor, ajuste, tipo));
  const auto v = libraryNumber(valor, 2);
  const auto a = libraryNumber(ajuste, 2);
  if (!portaAberta_) return -1;
  if (!v || !a || valor.trimmed().isEmpty() || (tipo != u"A" && tipo != u"D")) return -4;
  // The adjustment goes in as either surcharge or discount, with the other left at zero.
  return tipo == u"A" ? paga(forma, *v, *a, {}) : paga(forma, *v, {}, *a);
}

int EmulatedDataregis::IF_Abre_Gaveta() {
  return run(QStringLiteral("IF_Abre_Gaveta"), [&] { return core().openDrawer(); });
}

// Opens the voucher for the given payment form. Its lines then come through IF_Imp_Relatorio, and
// IF_Vinculado_Termina closes it.
int EmulatedDataregis::IF_Imp_Comprovante(const QString& forma, const QString& texto) {
  return run(QStringLiteral("IF_Imp_Comprovante(%1|%2)").arg(forma, texto),
             [&] { return core().openLinkedVoucher(formaPorCodigo(forma)); });
}

int EmulatedDataregis::IF_Imp_Relatorio(const QString& forma, const QString& linha) {
  return run(QStringLiteral("IF_Imp_Relatorio(%1|%2)").arg(forma, linha), [&] {
    FiscalPrinterCore& ecf = core();
    // An open voucher takes the line first. Without one, an open coupon refuses it with -3 and the
    // letter 'N', so no report starts in the middle of a sale.
    if (ecf.openDocument() == OpenDocument::LinkedVoucher) return ecf.printLinkedVoucher(linha);
    if (ecf.couponOpen()) return FiscalAnswer::WrongState;
    return ecf.printManagerialReport(linha);
  });
}

int EmulatedDataregis::IF_Vinculado_Termina() {
  return run(QStringLiteral("IF_Vinculado_Termina"), [&] { return core().closeLinkedVoucher(); });
}

int EmulatedDataregis::IF_Relatorio_Termina() {
  return run(QStringLiteral("IF_Relatorio_Termina"), [&] { return core().closeManagerialReport(); });
}

}  // namespace vd::devices
