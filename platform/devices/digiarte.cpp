/*
 * Offers a fiscal printer as plain functions that take mostly text arguments and answer with a
 * small integer. Nearly every function passes its log text and a lambda to run, which logs the
 * call, executes the lambda through attempt and converts the core's answer with codigo. The
 * lambdas parse and check arguments first, then make the call on the printer core. The class adds
 * no fields of its own: coupon, payments and open document live in the core, so the order of calls
 * is judged there.
 */
#include "platform/devices/digiarte.h"

#include "platform/core/clock.h"

namespace vd::devices {

// Several answers share one code, so callers cannot tell a silent printer from a busy one (1), or
// a closed day from a pending Z (7).
int EmulatedDigiarte::codigo(FiscalAnswer a) {
  switch (a) {
    case FiscalAnswer::Ok:
      return 0;
    case FiscalAnswer::NoAnswer:
    case FiscalAnswer::Busy:
      return 1;
    case FiscalAnswer::PaperOut:
      return 2;
    case FiscalAnswer::WrongState:
    case FiscalAnswer::PaymentNotFinished:
      return 3;
    case FiscalAnswer::InvalidArgument:
      return 4;
    case FiscalAnswer::TaxNotProgrammed:
      return 5;
    case FiscalAnswer::PaymentFormNotProgrammed:
      return 6;
    case FiscalAnswer::DayClosed:
    case FiscalAnswer::ZPending:
      return 7;
    case FiscalAnswer::Refused:
      return 9;
  }
  return 9;
}

// The template can be defined in this source file because it is private and its uses are all here.
// The call is logged before the command runs, so failed calls appear in the log too.
template <typename F>
int EmulatedDigiarte::run(const QString& call, F&& command) {
  log().add(call);
  return codigo(attempt(command));
}

// Opening the library opens the port: a printer that does not answer fails it.
int EmulatedDigiarte::OpenCif() {
  return run(QStringLiteral("OpenCif"), [&] { return core().ask(); });
}

// Does not ask the printer, so closing succeeds even when the printer no longer answers.
int EmulatedDigiarte::CloseCif() {
  log().add(QStringLiteral("CloseCif"));
  return 0;
}

// The caller's string is assigned only after the printer has answered; on failure it keeps its
// former content.
int EmulatedDigiarte::TransStatus(int modo, QString& status) {
  FiscalPrinterCore& ecf = core();
  return run(QStringLiteral("TransStatus(%1)").arg(modo), [&] {
    const FiscalAnswer a = ecf.ask();
    if (a != FiscalAnswer::Ok) return a;
    QString s(32, u'0');
    // Positions count from 1 and string indexes from 0, hence the subtraction.
    auto marca = [&s](int posicao, bool ligado) { s[posicao - 1] = ligado ? u'1' : u'0'; };
    marca(8, ecf.couponOpen());
    // A day opened on the 4th and still open when the clock shows the 5th sets this flag; on the
    // 4th itself it stays "0".
    marca(3, ecf.dayOpen() && ecf.dayDate() < vd::clock().now().date());
    marca(18, ecf.paperLow());
    marca(29, ecf.paperOut());
    const auto seis = [](int n) { return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')); };
    // The 32 flags are followed by two numbers padded with zeros to six digits: a COO of 57 fills
    // positions 33 to 38 with "000057".
    status = s + seis(ecf.counters().coo) + seis(ecf.counters().ccf);
    return FiscalAnswer::Ok;
  });
}

int EmulatedDigiarte::AbreCupomFiscalCPF_CNPJ(const QString& consumidor) {
  FiscalPrinterCore& ecf = core();
  return run(QStringLiteral("AbreCupomFiscalCPF_CNPJ(%1)").arg(consumidor),
             [&] { return ecf.openCoupon(consumidor.trimmed()); });
}

// The mode, code type and complement are only logged. The parameter codigo hides the static method
// of that name here, but run does the conversion outside this scope.
int EmulatedDigiarte::VendaItem(int modo, const QString& quantidade, const QString& preco, const QString& aliquota,
                                int tipoDesconto, const QString& desconto, const QString& unidade,
                                const QString& codigo, int tipoCodigo, const QString& descricao,
                                const QString& complemento) {
  FiscalPrinterCore& ecf = core();
  return run(QStringLiteral("VendaItem(%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11)")
                 .arg(modo)
                 .arg(quantidade, preco, aliquota)
                 .arg(tipoDesconto)
                 .arg(desconto, unidade, codigo)
                 .arg(tipoCodigo)
                 .arg(descricao, complemento),
             [&] {
               // The second argument is the number of implied decimals: "1500" is a quantity of
               // 1.5 and "250" a price of 2.50.
               const auto qtd = libraryNumber(quantidade, 3);
               const auto unitario = libraryNumber(preco, 2);
               const auto ajuste = libraryNumber(desconto, 2);
               // All three numbers must be readable, the adjustment included, before anything is
               // sold.
               if (!qtd || !unitario || !ajuste) return FiscalAnswer::InvalidArgument;
               FiscalPrinterCore::ItemSale it;
               it.code = codigo.trimmed();
               it.description = descricao;
               it.taxCode = aliquota.trimmed();
               it.unit = unidade.trimmed();
               // A quantity of 1.5 has the raw value 15000, which becomes 1500 thousandths.
               it.quantityMilli = qtd->raw() / 10;
               it.unitPrice = *unitario;
               (tipoDesconto == 'A' ? it.surcharge : it.discount) = *ajuste;
               return ecf.sellItem(it);
             });
}

int EmulatedDigiarte::CancelamentoItem(const QString& item) {
  FiscalPrinterCore& ecf = core();
  return run(QStringLiteral("CancelamentoItem(%1)").arg(item), [&] {
    bool ok = false;
    const int n = item.trimmed().toInt(&ok);
    return ok ? ecf.cancelItem(n) : FiscalAnswer::InvalidArgument;
  });
}

// The text is only logged.
int EmulatedDigiarte::TotalizarCupom(int tipo, int modo, const QString& valor, const QString& texto) {
  FiscalPrinterCore& ecf = core();
  return run(QStringLiteral("TotalizarCupom(%1|%2|%3|%4)").arg(tipo).arg(modo).arg(valor, texto), [&] {
    const auto v = libraryNumber(valor, 2);
    if (!v) return FiscalAnswer::InvalidArgument;
    Currency ajuste = *v;
    // In percentage mode "1000" means 10.00, so items of 50.00 give an adjustment of 5.00, rounded
    // to cents.
    if (modo == '%') ajuste = (ecf.coupon().itemsTotal() * *v / Currency::fromUnits(100)).rounded(2);
    // At most one of the two amounts is filled; any other kind starts the closing with both at
    // zero.
    return ecf.startClosing(tipo == 'A' ? ajuste : Currency(), tipo == 'D' ? ajuste : Currency());
  });
}

// The change amount is only logged; the form and the amount go to the core's payment.
int EmulatedDigiarte::Pagamento(const QString& forma, const QString& valor, const QString& troco) {
  return run(QStringLiteral("Pagamento(%1|%2|%3)").arg(forma, valor, troco), [&] {
    const auto v = libraryNumber(valor, 2);
    return v ? pagaTotalizando(forma, *v) : FiscalAnswer::InvalidArgument;
  });
}

// Does not go through run because -98 is not the code of a core answer and has to be chosen before
// codigo is applied.
int EmulatedDigiarte::FechaCupomFiscal(const QString& modo, const QString& mensagem) {
  FiscalPrinterCore& ecf = core();
  log().add(QStringLiteral("FechaCupomFiscal(%1|%2)").arg(modo, mensagem));
  const FiscalAnswer a = attempt([&] {
    // Asking first makes a printer that does not answer give 1, even when the coupon is already
    // closed.
    const FiscalAnswer pode = ecf.ask();
    if (pode != FiscalAnswer::Ok) return pode;
    if (!ecf.couponOpen() && ecf.couponState() == CouponState::Closed) return FiscalAnswer::WrongState;
    return ecf.finishClosing(mensagem);
  });
  // The coupon state is tested again because WrongState can also come from finishClosing, for
  // example when payments have not started; that case gives 3.
  if (a == FiscalAnswer::WrongState && !ecf.couponOpen() && ecf.couponState() == CouponState::Closed) return -98;
  return codigo(a);
}

int EmulatedDigiarte::CancelaCupomFiscal() {
  FiscalPrinterCore& ecf = core();
  return run(QStringLiteral("CancelaCupomFiscal"), [&] { return ecf.cancelCoupon(); });
}

int EmulatedDigiarte::AbrirGaveta(int a, int b, int c) {
  FiscalPrinterCore& ecf = core();
  return run(QStringLiteral("AbrirGaveta(%1|%2|%3)").arg(a).arg(b).arg(c), [&] { return ecf.openDrawer(); });
}

int EmulatedDigiarte::LeituraX(int modo) {
  return run(QStringLiteral("LeituraX(%1)").arg(modo), [&] { return core().xReport(); });
}

int EmulatedDigiarte::ImprimeLinhaNaoFiscal(int colunas, const QString& linha) {
  return run(QStringLiteral("ImprimeLinhaNaoFiscal(%1|%2)").arg(colunas).arg(linha), [&] {
    FiscalPrinterCore& ecf = core();
    // The width must be positive because QString::left returns the whole text for a negative
    // count.
    if (colunas <= 0) return FiscalAnswer::InvalidArgument;
    if (ecf.couponOpen()) return FiscalAnswer::WrongState;
    if (ecf.openDocument() == OpenDocument::LinkedVoucher) return ecf.printLinkedVoucher(linha.left(colunas));
    return ecf.printManagerialReport(linha.left(colunas));
  });
}

int EmulatedDigiarte::EncerraCupomNaoFiscal() {
  return run(QStringLiteral("EncerraCupomNaoFiscal"), [&] {
    FiscalPrinterCore& ecf = core();
    // With no linked voucher open the call goes to the managerial report, and the core decides
    // whether there is one to close.
    return ecf.openDocument() == OpenDocument::LinkedVoucher ? ecf.closeLinkedVoucher() : ecf.closeManagerialReport();
  });
}

int EmulatedDigiarte::AbreCupomVinculado() {
  return run(QStringLiteral("AbreCupomVinculado"), [&] {
    FiscalPrinterCore& ecf = core();
    const auto& pagamentos = ecf.coupon().payments;
    // Reading the last payment needs at least one, so a coupon without payments stops here with 3.
    if (pagamentos.empty()) return FiscalAnswer::WrongState;
    return ecf.openLinkedVoucher(pagamentos.back().form);
  });
}

int EmulatedDigiarte::ReducaoZ(int modo) {
  return run(QStringLiteral("ReducaoZ(%1)").arg(modo), [&] { return core().zReduction(); });
}

int EmulatedDigiarte::ProgramaHorarioVerao(int codigo) {
  return run(QStringLiteral("ProgramaHorarioVerao(%1)").arg(codigo), [&] {
    // The argument is a character code: 43 for '+' and 45 for '-'.
    if (codigo != '+' && codigo != '-') return FiscalAnswer::InvalidArgument;
    return core().setSummerTime(codigo == '+');
  });
}

}  // namespace vd::devices
