/*
 * Answers the Elgin library calls by turning their text arguments into operations on the shared
 * fiscal printer core. Nearly every call goes through run, which logs it, repeats it through
 * attempt, and reduces the core's answer to 1 or 0 while keeping an error number in erro_.
 * Elgin_RetornoImpressora reads that number afterwards, so it must be called before the next
 * command replaces it. Both item calls build an ItemElgin and meet in vende, where quantities,
 * prices, discounts and surcharges are settled. The department names are the only printer data
 * kept in this object; coupon, counters and day state come from the core.
 */
#include "platform/devices/elgin.h"

#include "platform/core/clock.h"
#include "platform/devices/emulatedargs.h"

namespace vd::devices {

namespace {

// Pads to six digits with zeros: 123 gives "000123". A longer number is not cut.
QString six(int n) {
  return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// Maps the core's answer to the library's error number. kErroDepartamento has no answer of its own
// here; the department sale sets it through run's `proprio`. There is no default case, so a
// compiler can warn when an answer is added without a number.
int erroDe(FiscalAnswer a) {
  switch (a) {
    case FiscalAnswer::Ok:
      return EmulatedElgin::kSemErro;
    case FiscalAnswer::NoAnswer:
    // Busy reaches this point only when the retries have ended without another answer, so the
    // program sees it as no response.
    case FiscalAnswer::Busy:
      return EmulatedElgin::kErroSemResposta;
    case FiscalAnswer::PaperOut:
      return EmulatedElgin::kErroPapel;
    case FiscalAnswer::WrongState:
      return EmulatedElgin::kErroEstado;
    case FiscalAnswer::InvalidArgument:
      return EmulatedElgin::kErroParametro;
    case FiscalAnswer::TaxNotProgrammed:
      return EmulatedElgin::kErroAliquota;
    case FiscalAnswer::PaymentFormNotProgrammed:
      return EmulatedElgin::kErroFormaPagamento;
    case FiscalAnswer::PaymentNotFinished:
      return EmulatedElgin::kErroPagamento;
    case FiscalAnswer::DayClosed:
      return EmulatedElgin::kErroDiaFechado;
    case FiscalAnswer::ZPending:
      return EmulatedElgin::kErroReducaoPendente;
    case FiscalAnswer::Refused:
      break;
  }
  return EmulatedElgin::kErroRecusado;
}

}  // namespace

QString EmulatedElgin::textoErro(int erro) {
  switch (erro) {
    case kSemErro:
      return QStringLiteral("Sem erro");
    case kErroSemResposta:
      return QStringLiteral("Impressora não responde");
    case kErroPapel:
      return QStringLiteral("Fim de papel");
    case kErroEstado:
      return QStringLiteral("Comando não permitido no estado atual da impressora");
    case kErroParametro:
      return QStringLiteral("Parâmetro inválido");
    case kErroAliquota:
      return QStringLiteral("Alíquota não programada");
    case kErroFormaPagamento:
      return QStringLiteral("Forma de pagamento não programada");
    case kErroPagamento:
      return QStringLiteral("Pagamento não concluído");
    case kErroDiaFechado:
      return QStringLiteral("Redução Z do dia já emitida");
    case kErroReducaoPendente:
      return QStringLiteral("Redução Z pendente");
    case kErroDepartamento:
      return QStringLiteral("Departamento não programado");
    // Covers kErroRecusado as well as numbers outside the list.
    default:
      return QStringLiteral("Comando recusado");
  }
}

// One call: logged, retried while the printer is busy (a bounded wait); 1 when carried out, else 0 with the
// error kept for Elgin_RetornoImpressora. `command` may name an error of its own.
template <typename F>
int EmulatedElgin::run(const QString& call, F&& command) {
  log().add(call);
  int proprio = kSemErro;
  const FiscalAnswer a = attempt([&] {
    // Cleared on each try, so an error named by an earlier try cannot outlive it.
    proprio = kSemErro;
    return command(proprio);
  });
  // Success clears the last error. On failure the command's own error wins over the general one:
  // an unknown department answers InvalidArgument, which alone would give 4, but is reported as
  // 11.
  erro_ = a == FiscalAnswer::Ok ? kSemErro : proprio != kSemErro ? proprio : erroDe(a);
  return a == FiscalAnswer::Ok ? 1 : 0;
}

// Only asks whether the printer answers; no open port is recorded, and the other calls here do not
// check for one.
int EmulatedElgin::Elgin_AbrePortaSerial() {
  return run(QStringLiteral("Elgin_AbrePortaSerial"), [&](int&) { return core().ask(); });
}

int EmulatedElgin::Elgin_FechaPortaSerial() {
  // Logged directly instead of through run, so closing neither asks the printer nor changes the
  // last error.
  log().add(QStringLiteral("Elgin_FechaPortaSerial"));
  return 1;
}

int EmulatedElgin::Elgin_VerificaImpressoraLigada() {
  // Turns run's 0 into this call's own -6; the reason is still kept in erro_.
  return run(QStringLiteral("Elgin_VerificaImpressoraLigada"), [&](int&) { return core().ask(); }) == 1 ? 1 : -6;
}

int EmulatedElgin::Elgin_VerificaEstadoImpressora(int& ack, int& st1, int& st2) {
  // Cleared first, so a failed call leaves three zeros and not the caller's old values.
  ack = st1 = st2 = 0;
  return run(QStringLiteral("Elgin_VerificaEstadoImpressora"), [&](int&) {
    FiscalPrinterCore& ecf = core();
    const FiscalAnswer a = ecf.ask();
    if (a == FiscalAnswer::Ok) {
      ack = 6;
      // The paper states are not added together: a printer both out of paper and low on it gives
      // 128, not 192.
      st1 = ecf.paperOut() ? 128 : ecf.paperLow() ? 64 : 0;
    }
    return a;
  });
}

int EmulatedElgin::Elgin_RetornoImpressora(int& erro, QString& texto) {
  // Does not go through run, whose success would overwrite the very error being asked for. Reading
  // does not clear it, so a second read gives the same answer.
  log().add(QStringLiteral("Elgin_RetornoImpressora"));
  erro = erro_;
  texto = textoErro(erro_);
  return 1;
}

int EmulatedElgin::Elgin_FlagsFiscais(int& flags) {
  return run(QStringLiteral("Elgin_FlagsFiscais"), [&](int&) {
    FiscalPrinterCore& ecf = core();
    const FiscalAnswer a = ecf.ask();
    // On failure `flags` keeps the caller's value; it is reset only once the printer has answered.
    if (a != FiscalAnswer::Ok) return a;
    flags = 0;
    if (ecf.couponOpen()) flags |= 1;
    // Added to the 1 above: a coupon still selling gives 1, one in its closing gives 3.
    if (ecf.couponOpen() && ecf.couponState() != CouponState::Selling) flags |= 2;
    // The day's Z issued: no sale until tomorrow.
    if (!ecf.dayOpen() && ecf.lastZDate().isValid() && ecf.lastZDate() >= vd::clock().now().date()) flags |= 8;
    return a;
  });
}

int EmulatedElgin::Elgin_AbreCupomMFD(const QString& cpfCnpj, const QString& nome, const QString& endereco) {
  // The log keeps the texts as passed, while the core gets them trimmed, so a field of blanks
  // arrives empty.
  return run(QStringLiteral("Elgin_AbreCupomMFD(%1|%2|%3)").arg(cpfCnpj, nome, endereco),
             [&](int&) { return core().openCoupon(cpfCnpj.trimmed(), nome.trimmed(), endereco.trimmed()); });
}

int EmulatedElgin::Elgin_NumeroCupom(QString& numero) {
  return run(QStringLiteral("Elgin_NumeroCupom"), [&](int&) {
    const FiscalAnswer a = core().ask();
    // An open coupon gives its own number; otherwise the printer's counter is used. `numero` is
    // left alone when the printer does not answer.
    if (a == FiscalAnswer::Ok) numero = six(core().couponOpen() ? core().coupon().coo : core().counters().coo);
    return a;
  });
}

int EmulatedElgin::Elgin_ContadorCupomFiscal(QString& contador) {
  return run(QStringLiteral("Elgin_ContadorCupomFiscal"), [&](int&) {
    const FiscalAnswer a = core().ask();
    // The same choice as in Elgin_NumeroCupom, for the CCF.
    if (a == FiscalAnswer::Ok) contador = six(core().couponOpen() ? core().coupon().ccf : core().counters().ccf);
    return a;
  });
}

// Common end of both item calls. The coupon state is checked before the arguments, so a bad item
// with no coupon open is reported as a wrong state. A quantity or price its caller could not read
// arrives here as an empty optional and is refused as an invalid argument.
FiscalAnswer EmulatedElgin::vende(const ItemElgin& item) {
  FiscalPrinterCore& ecf = core();
  if (!ecf.couponOpen()) return FiscalAnswer::WrongState;
  if (!item.quantidade || !item.preco || item.descricao.trimmed().isEmpty()) return FiscalAnswer::InvalidArgument;
  FiscalPrinterCore::ItemSale it;
  it.code = item.codigo.trimmed();
  it.description = item.descricao.trimmed();
  it.taxCode = item.aliquota.trimmed();
  // A blank unit leaves the default of ItemSale in place.
  if (!item.unidade.trimmed().isEmpty()) it.unit = item.unidade.trimmed();
  // Raw amounts count ten-thousandths and the core wants thousandths: 1,5 is raw 15000 and becomes
  // 1500.
  it.quantityMilli = item.quantidade->raw() / 10;
  it.unitPrice = *item.preco;
  // The gross that the discount is worked out against. Price 2,00 (raw 20000) times 1500
  // thousandths, divided by 1000, is raw 30000, or 3,00. The division drops any remainder: 1,99
  // times 0,333 gives raw 6626, not 6626,7.
  const Currency bruto = Currency::fromRaw(item.preco->raw() * it.quantityMilli / 1000);
  const auto d = libraryValueOrPercent(item.tipoDesconto, item.desconto, bruto);
  const auto acrescimo = libraryNumber(item.acrescimo, 2);
  if (!d || !acrescimo || *acrescimo < Currency()) return FiscalAnswer::InvalidArgument;
  // A discount below zero is the item's surcharge.
  if (*d < Currency())
    it.surcharge = Currency() - *d;
  else
    it.discount = *d;
  // Added and not assigned, because a negative discount may already have set a surcharge: a
  // discount of -0,50 with a surcharge of 0,20 makes 0,70.
  it.surcharge += *acrescimo;
  return ecf.sellItem(it);
}

int EmulatedElgin::Elgin_VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                                   const QString& tipoQuantidade, const QString& quantidade, int casasDecimais,
                                   const QString& valorUnitario, const QString& tipoDesconto,
                                   const QString& valorDesconto) {
  const QString call = QStringLiteral("Elgin_VendeItem(%1|%2|%3|%4|%5|%6|%7|%8|%9)")
                           .arg(codigo, descricao, aliquota, tipoQuantidade, quantidade)
                           .arg(casasDecimais)
                           .arg(valorUnitario, tipoDesconto, valorDesconto);
  return run(call, [&](int&) {
    // This call has no unit or surcharge, so the unit stays empty and the surcharge is "0".
    // Quantity and price start empty and are filled below only when their kind is known.
    ItemElgin it{codigo, descricao, aliquota, {}, {}, {}, tipoDesconto, valorDesconto, QStringLiteral("0")};
    const QString t = tipoQuantidade.trimmed();
    // Another kind, lower case included, leaves the quantity empty, and vende then refuses the
    // item.
    if (t == u"I" || t == u"F") it.quantidade = libraryNumber(quantidade, t == u"I" ? 0 : 3);
    // Prices have two or three decimals; any other count leaves the price empty, with the same
    // result.
    if (casasDecimais == 2 || casasDecimais == 3) it.preco = libraryNumber(valorUnitario, casasDecimais);
    return vende(it);
  });
}

int EmulatedElgin::Elgin_VendeItemDepartamento(const QString& codigo, const QString& descricao, const QString& aliquota,
                                               const QString& valorUnitario, const QString& quantidade,
                                               const QString& acrescimo, const QString& desconto,
                                               const QString& departamento, const QString& unidade) {
  const QString call =
      QStringLiteral("Elgin_VendeItemDepartamento(%1|%2|%3|%4|%5|%6|%7|%8|%9)")
          .arg(codigo, descricao, aliquota, valorUnitario, quantidade, acrescimo, desconto, departamento, unidade);
  return run(call, [&](int& erro) {
    bool ok = false;
    const int n = departamento.trimmed().toInt(&ok);
    // Departments are numbered from 1, so with two named "01" and "02" pass while "00" and "03"
    // are refused. This comes before vende, so an unknown department is reported even when no
    // coupon is open.
    if (!ok || n < 1 || n > departamentos_.size()) {
      erro = kErroDepartamento;
      return FiscalAnswer::InvalidArgument;
    }
    // Here the discount is always an amount, hence the fixed "$"; the surcharge comes as its own
    // argument.
    ItemElgin it{codigo,
                 descricao,
                 aliquota,
                 unidade,
                 libraryNumber(quantidade, 3),
                 libraryNumber(valorUnitario, 2),
                 QStringLiteral("$"),
                 desconto,
                 acrescimo};
    return vende(it);
  });
}

int EmulatedElgin::Elgin_NomeiaDepartamento(int indice, const QString& nome) {
  return run(QStringLiteral("Elgin_NomeiaDepartamento(%1|%2)").arg(indice).arg(nome), [&](int&) {
    const FiscalAnswer a = core().ask();
    if (a != FiscalAnswer::Ok) return a;
    // An index may rename an existing department or be the next free one, so the list never has
    // gaps. With two departments, 2 renames, 3 appends and 4 is refused.
    if (indice < 1 || indice > departamentos_.size() + 1 || nome.trimmed().isEmpty())
      return FiscalAnswer::InvalidArgument;
    if (indice > departamentos_.size())
      departamentos_ << nome.trimmed();
    else
      departamentos_[indice - 1] = nome.trimmed();
    return a;
  });
}

int EmulatedElgin::Elgin_CancelaItemGenerico(const QString& numeroItem) {
  return run(QStringLiteral("Elgin_CancelaItemGenerico(%1)").arg(numeroItem), [&](int&) {
    bool ok = false;
    const int n = numeroItem.trimmed().toInt(&ok);
    // Only text that is not a number is refused here; whether the item exists is left to the core.
    return ok ? core().cancelItem(n) : FiscalAnswer::InvalidArgument;
  });
}

int EmulatedElgin::Elgin_IniciaFechamentoCupom(const QString& acrescimoDesconto, const QString& tipo,
                                               const QString& valor) {
  const QString call = QStringLiteral("Elgin_IniciaFechamentoCupom(%1|%2|%3)").arg(acrescimoDesconto, tipo, valor);
  return run(call, [&](int&) {
    FiscalPrinterCore& ecf = core();
    // The base is the sum of the items, so a percentage is taken on that and not on a total
    // already adjusted.
    const auto v = libraryValueOrPercent(tipo, valor, ecf.coupon().itemsTotal());
    const QString ad = acrescimoDesconto.trimmed().toUpper();
    // The direction comes only from "A" or "D", in either case, so a negative amount is refused
    // here, unlike an item's discount.
    if (!v || *v < Currency() || (ad != u"A" && ad != u"D")) return FiscalAnswer::InvalidArgument;
    // startClosing takes the surcharge first and the discount second; the one not asked for is
    // passed as zero.
    return ad == u"A" ? ecf.startClosing(*v, Currency()) : ecf.startClosing(Currency(), *v);
  });
}

int EmulatedElgin::Elgin_EfetuaFormaPagamento(const QString& forma, const QString& valor) {
  return run(QStringLiteral("Elgin_EfetuaFormaPagamento(%1|%2)").arg(forma, valor), [&](int&) {
    const auto v = libraryNumber(valor, 2);
    // The amount is checked before the form, so when both are wrong the error is the invalid
    // parameter.
    if (!v) return FiscalAnswer::InvalidArgument;
    const QString nome = formaPorCodigo(forma);
    // An empty name means the form was not found in the table.
    return nome.isEmpty() ? FiscalAnswer::PaymentFormNotProgrammed : core().pay(nome, *v);
  });
}

int EmulatedElgin::Elgin_TerminaFechamentoCupom(const QString& mensagem) {
  return run(QStringLiteral("Elgin_TerminaFechamentoCupom(%1)").arg(mensagem),
             [&](int&) { return core().finishClosing(mensagem); });
}

int EmulatedElgin::Elgin_SubTotal(QString& subtotal) {
  return run(QStringLiteral("Elgin_SubTotal"), [&](int&) {
    FiscalPrinterCore& ecf = core();
    const FiscalAnswer a = ecf.ask();
    if (a != FiscalAnswer::Ok) return a;
    // Raw ten-thousandths divided by 100 are cents: 12,34 is raw 123400, giving 1234 and the text
    // "00000000001234". With no coupon open the answer is fourteen zeros and still a success.
    const int64_t centavos = ecf.couponOpen() ? ecf.coupon().total().raw() / 100 : 0;
    subtotal = QStringLiteral("%1").arg(centavos, 14, 10, QLatin1Char('0'));
    return a;
  });
}

int EmulatedElgin::Elgin_CancelaCupom() {
  return run(QStringLiteral("Elgin_CancelaCupom"), [&](int&) { return core().cancelCoupon(); });
}

int EmulatedElgin::Elgin_AcionaGaveta() {
  return run(QStringLiteral("Elgin_AcionaGaveta"), [&](int&) { return core().openDrawer(); });
}

int EmulatedElgin::Elgin_AbreComprovanteNaoFiscalVinculado(const QString& forma, const QString& valor,
                                                           const QString& numeroCupom) {
  const QString call =
      QStringLiteral("Elgin_AbreComprovanteNaoFiscalVinculado(%1|%2|%3)").arg(forma, valor, numeroCupom);
  // Only the form reaches the core, as a name found from its number or name; the amount and the
  // coupon number are just logged.
  return run(call, [&](int&) { return core().openLinkedVoucher(formaPorCodigo(forma)); });
}

int EmulatedElgin::Elgin_UsaComprovanteNaoFiscalVinculado(const QString& texto) {
  // The document kind tells the shared print helper which open document the text belongs to;
  // Elgin_RelatorioGerencial uses the same helper with the report's kind.
  return run(QStringLiteral("Elgin_UsaComprovanteNaoFiscalVinculado(%1)").arg(texto),
             [&](int&) { return libraryPrint(core(), texto, OpenDocument::LinkedVoucher); });
}

int EmulatedElgin::Elgin_FechaComprovanteNaoFiscalVinculado() {
  return run(QStringLiteral("Elgin_FechaComprovanteNaoFiscalVinculado"),
             [&](int&) { return core().closeLinkedVoucher(); });
}

int EmulatedElgin::Elgin_EstornoNaoFiscalVinculadoMFD(const QString& cpfCnpj, const QString& nome,
                                                       const QString& endereco) {
  return run(QStringLiteral("Elgin_EstornoNaoFiscalVinculadoMFD(%1|%2|%3)").arg(cpfCnpj, nome, endereco),
             [&](int&) { return core().openVoucherReversal(0, cpfCnpj, nome, endereco); });
}

int EmulatedElgin::Elgin_AbreRelatorioGerencial() {
  return run(QStringLiteral("Elgin_AbreRelatorioGerencial"), [&](int&) { return libraryOpenReport(core()); });
}

int EmulatedElgin::Elgin_RelatorioGerencial(const QString& texto) {
  return run(QStringLiteral("Elgin_RelatorioGerencial(%1)").arg(texto),
             [&](int&) { return libraryPrint(core(), texto, OpenDocument::ManagerialReport); });
}

int EmulatedElgin::Elgin_FechaRelatorioGerencial() {
  return run(QStringLiteral("Elgin_FechaRelatorioGerencial"), [&](int&) { return core().closeManagerialReport(); });
}

int EmulatedElgin::Elgin_LeituraX() {
  return run(QStringLiteral("Elgin_LeituraX"), [&](int&) { return core().xReport(); });
}

int EmulatedElgin::Elgin_Suprimento(const QString& valor, const QString& forma) {
  return run(QStringLiteral("Elgin_Suprimento(%1|%2)").arg(valor, forma), [&](int&) {
    const auto v = libraryNumber(valor, 2);
    // The form is passed on as given, without the table lookup that payments use, so it has to be
    // a name and not a number.
    return v ? core().cashMovement(FiscalPrinterCore::CashMovement::Supply, *v, forma) : FiscalAnswer::InvalidArgument;
  });
}

int EmulatedElgin::Elgin_Sangria(const QString& valor) {
  return run(QStringLiteral("Elgin_Sangria(%1)").arg(valor), [&](int&) {
    const auto v = libraryNumber(valor, 2);
    // An unreadable amount is refused before any cash movement is made.
    return v ? core().cashMovement(FiscalPrinterCore::CashMovement::Bleed, *v) : FiscalAnswer::InvalidArgument;
  });
}

int EmulatedElgin::Elgin_FechamentoDoDia() {
  return run(QStringLiteral("Elgin_FechamentoDoDia"), [&](int&) { return core().zReduction(); });
}

int EmulatedElgin::Elgin_ProgramaHorarioVerao() {
  // A toggle, so repeating the call after a success switches the clock back.
  return run(QStringLiteral("Elgin_ProgramaHorarioVerao"), [&](int&) { return core().toggleSummerTime(); });
}

}  // namespace vd::devices
