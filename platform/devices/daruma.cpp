/*
 * Carries out the Daruma_ calls by turning their text arguments into commands of the fiscal
 * printer core and the core's answers into return codes. Most calls pass through run, which logs
 * them, executes the command and leaves an error number in erro_. A refused command still returns
 * 1, so a program learns of the refusal from Daruma_FI_RetornaErroExtendido, before its next
 * command overwrites the number. The unit of measure and the buyer's lines are held in members
 * until the sale or the closing that uses them.
 */
#include "platform/devices/daruma.h"

#include "platform/devices/emulatedargs.h"

namespace vd::devices {

namespace {

// Pads with zeros to six digits, 42 giving "000042"; a longer number is not cut.
QString six(int n) {
  return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

}  // namespace

int EmulatedDaruma::erroExtendido(FiscalAnswer a) {
  // There is no default case, so a compiler that checks enum switches can point out a newly added
  // answer; until it has a case of its own it falls through to the 5 at the end.
  switch (a) {
    case FiscalAnswer::Ok:
    case FiscalAnswer::NoAnswer:
    case FiscalAnswer::Busy:
      return 0;
    case FiscalAnswer::PaperOut:
      return 50;  // "Fim da bobina de papel"
    case FiscalAnswer::WrongState:
      return 26;  // "Médoto não pode ser executado"
    case FiscalAnswer::InvalidArgument:
      return 13;  // a number that cannot be read
    case FiscalAnswer::TaxNotProgrammed:
      return 18;
    case FiscalAnswer::PaymentFormNotProgrammed:
      return 49;
    case FiscalAnswer::PaymentNotFinished:
      return 39;
    case FiscalAnswer::DayClosed:
      return 22;
    case FiscalAnswer::ZPending:
      return 23;
    case FiscalAnswer::Refused:
      return 5;  // "Falha mecânica na IF"
  }
  return 5;
}

// One call: logged, retried while the printer is busy (a bounded wait); 0 when the printer does not answer,
// else 1 with the printer's verdict kept for the extended error. `command` may give a code of its own.
template <typename F>
int EmulatedDaruma::run(const QString& call, F&& command) {
  // Logged once, outside attempt, so the tries on a busy printer add no further entries.
  log().add(call);
  int proprio = 0;
  const FiscalAnswer a = attempt([&] {
    // The command may run several times; a code set by a try that met a busy printer must not
    // survive into the next one.
    proprio = 0;
    return command(proprio);
  });
  if (a == FiscalAnswer::NoAnswer) {
    // Silence is told by the return value alone, so the number left by an earlier command is
    // cleared.
    erro_ = 0;
    return 0;
  }
  // A code of the command's own names what was wrong with it; the printer's own state comes first.
  const bool doComando = a == FiscalAnswer::WrongState || a == FiscalAnswer::InvalidArgument;
  // With a coupon already open, Daruma_FI_AbreCupom sets 56: if the core answers WrongState, erro_
  // becomes 56 instead of the general 26, but if it answers DayClosed, erro_ is 22 and the 56 is
  // dropped. Commands may therefore set their code before they know the verdict.
  erro_ = a == FiscalAnswer::Ok ? 0 : proprio != 0 && doComando ? proprio : erroExtendido(a);
  return 1;
}

int EmulatedDaruma::Daruma_Registry_AlteraRegistry(const QString& chave, const QString& valor) {
  log().add(QStringLiteral("Daruma_Registry_AlteraRegistry(%1|%2)").arg(chave, valor));
  // Only stored: the printer is not asked and erro_ keeps the last command's number. A repeated
  // key replaces its value.
  registro_[chave] = valor;
  return 1;
}

int EmulatedDaruma::Daruma_FI_VerificaImpressoraLigada() {
  return run(QStringLiteral("Daruma_FI_VerificaImpressoraLigada"), [&](int&) { return core().ask(); });
}

int EmulatedDaruma::Daruma_FI_StatusCupomFiscal(QString& status) {
  return run(QStringLiteral("Daruma_FI_StatusCupomFiscal"), [&](int&) {
    const FiscalAnswer a = core().ask();
    // Output arguments are written only when the printer answers Ok; otherwise the caller's text
    // stays as it was. The number and counter calls below keep the same rule.
    if (a == FiscalAnswer::Ok) status = core().couponOpen() ? QStringLiteral("1") : QStringLiteral("0");
    return a;
  });
}

int EmulatedDaruma::Daruma_FI_AbreCupom(const QString& cpfCnpj) {
  return run(QStringLiteral("Daruma_FI_AbreCupom(%1)").arg(cpfCnpj), [&](int& codigo) {
    // Set ahead of the core's verdict; run ignores it if the coupon opens or the refusal has
    // another cause.
    if (core().couponOpen() || core().openDocument() != OpenDocument::None) codigo = 56;  // "Documento já aberto"
    return core().openCoupon(cpfCnpj.trimmed());
  });
}

int EmulatedDaruma::Daruma_FI_NumeroCupom(QString& numero) {
  return run(QStringLiteral("Daruma_FI_NumeroCupom"), [&](int&) {
    const FiscalAnswer a = core().ask();
    if (a == FiscalAnswer::Ok) numero = six(core().counters().coo);
    return a;
  });
}

int EmulatedDaruma::Daruma_FI_ContadorCupomFiscal(QString& contador) {
  return run(QStringLiteral("Daruma_FI_ContadorCupomFiscal"), [&](int&) {
    const FiscalAnswer a = core().ask();
    if (a == FiscalAnswer::Ok) contador = six(core().counters().ccf);
    return a;
  });
}

int EmulatedDaruma::Daruma_FI_UsaUnidadeMedida(const QString& unidade) {
  return run(QStringLiteral("Daruma_FI_UsaUnidadeMedida(%1)").arg(unidade), [&](int&) {
    const FiscalAnswer a = core().ask();
    // At most two characters are kept, "UNID" becoming "UN". A blank text leaves no unit, and the
    // next sale then keeps the default unit of ItemSale.
    if (a == FiscalAnswer::Ok) unidade_ = unidade.trimmed().left(2);
    return a;
  });
}

int EmulatedDaruma::Daruma_FI_VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                                        const QString& tipoQuantidade, const QString& quantidade, int casasDecimais,
                                        const QString& valorUnitario, const QString& tipoDesconto,
                                        const QString& valorDesconto) {
  const QString call = QStringLiteral("Daruma_FI_VendeItem(%1|%2|%3|%4|%5|%6|%7|%8|%9)")
                           .arg(codigo, descricao, aliquota, tipoQuantidade, quantidade)
                           .arg(casasDecimais)
                           .arg(valorUnitario, tipoDesconto, valorDesconto);
  const int r = run(call, [&](int& erro) {
    FiscalPrinterCore& ecf = core();
    // Checked before the arguments, so a sale without an open coupon gives 11 even when its
    // numbers are unreadable too.
    if (!ecf.couponOpen()) {
      erro = 11;  // "Documento não foi aberto"
      return FiscalAnswer::WrongState;
    }
    // Only an exact "I" means a whole quantity; any other kind, a small "i" included, is read with
    // three decimals.
    const auto qtde = libraryNumber(quantidade, tipoQuantidade.trimmed() == u"I" ? 0 : 3);
    const auto preco = libraryNumber(valorUnitario, casasDecimais);
    if (!qtde || !preco || (casasDecimais != 2 && casasDecimais != 3) || descricao.trimmed().isEmpty()) {
      erro = 45;  // "Campo obrigatório em branco"
      return FiscalAnswer::InvalidArgument;
    }
    FiscalPrinterCore::ItemSale it;
    it.code = codigo.trimmed();
    it.description = descricao.trimmed();
    it.taxCode = aliquota.trimmed();
    if (!unidade_.isEmpty()) it.unit = unidade_;
    // Currency counts in ten-thousandths, so a quantity of 1.500 has raw 15000 and becomes 1500
    // thousandths.
    it.quantityMilli = qtde->raw() / 10;
    it.unitPrice = *preco;
    // Multiplied before dividing, so the integer division loses only what lies below a
    // ten-thousandth: 2.99 times 1.500 is 29900 * 1500 / 1000 = 44850, that is 4.485. This gross
    // value is the base for a percentage and the limit tested below.
    const Currency bruto = Currency::fromRaw(preco->raw() * it.quantityMilli / 1000);
    const auto desconto = libraryValueOrPercent(tipoDesconto, valorDesconto, bruto);
    if (!desconto) {
      erro = 13;
      return FiscalAnswer::InvalidArgument;
    }
    // A discount below zero is the item's surcharge.
    if (*desconto < Currency())
      it.surcharge = Currency() - *desconto;
    else
      it.discount = *desconto;
    // No return here: the core decides, and the 24 counts only if it refuses with WrongState or
    // InvalidArgument.
    if (it.discount > bruto) erro = 24;
    return ecf.sellItem(it);
  });
  // The unit is for one item.
  unidade_.clear();
  return r;
}

int EmulatedDaruma::Daruma_FI_CancelaItemGenerico(const QString& numeroItem) {
  return run(QStringLiteral("Daruma_FI_CancelaItemGenerico(%1)").arg(numeroItem), [&](int& erro) {
    bool ok = false;
    const int n = numeroItem.trimmed().toInt(&ok);
    // Text that is no number gives the general 13, while a readable number the core rejects gives
    // 15. "003" is read as 3.
    if (!ok) return FiscalAnswer::InvalidArgument;
    const FiscalAnswer a = core().cancelItem(n);
    if (a == FiscalAnswer::InvalidArgument) erro = 15;  // "Item a cancelar não foi encontrado"
    return a;
  });
}

int EmulatedDaruma::Daruma_FI_IniciaFechamentoCupom(const QString& acrescimoDesconto, const QString& tipo,
                                                    const QString& valor) {
  const QString call = QStringLiteral("Daruma_FI_IniciaFechamentoCupom(%1|%2|%3)").arg(acrescimoDesconto, tipo, valor);
  return run(call, [&](int& erro) {
    FiscalPrinterCore& ecf = core();
    // A percentage is taken of the items' total, unlike in the item sale, where the base is the
    // item's own gross value.
    const auto v = libraryValueOrPercent(tipo, valor, ecf.coupon().itemsTotal());
    const QString ad = acrescimoDesconto.trimmed().toUpper();
    // The direction comes from the letter alone, so a negative amount is refused instead of
    // turning a discount into a surcharge. These argument errors come before the test for an open
    // coupon.
    if (!v || *v < Currency() || (ad != u"A" && ad != u"D")) return FiscalAnswer::InvalidArgument;
    if (!ecf.couponOpen()) erro = 11;
    const FiscalAnswer a = ad == u"A" ? ecf.startClosing(*v, Currency()) : ecf.startClosing(Currency(), *v);
    // Replaces an 11 set above. A WrongState while a coupon is open has no code of its own and
    // comes out as 26.
    if (a == FiscalAnswer::InvalidArgument) erro = 24;
    return a;
  });
}

int EmulatedDaruma::Daruma_FI_EfetuaFormaPagamento(const QString& forma, const QString& valor) {
  return run(QStringLiteral("Daruma_FI_EfetuaFormaPagamento(%1|%2)").arg(forma, valor), [&](int& erro) {
    const auto v = libraryNumber(valor, 2);
    if (!v) return FiscalAnswer::InvalidArgument;
    const QString nome = formaPorCodigo(forma);
    // The amount is read first, so an unreadable amount gives 13 even when the form is unknown as
    // well; an unknown form alone gives 49.
    if (nome.isEmpty()) return FiscalAnswer::PaymentFormNotProgrammed;
    const FiscalAnswer a = core().pay(nome, *v);
    if (a == FiscalAnswer::WrongState) erro = 39;  // out of the closing's sequence
    return a;
  });
}

int EmulatedDaruma::Daruma_FI_IdentificaConsumidor(const QString& nome, const QString& endereco,
                                                   const QString& cpfCnpj) {
  const QString call = QStringLiteral("Daruma_FI_IdentificaConsumidor(%1|%2|%3)").arg(nome, endereco, cpfCnpj);
  return run(call, [&](int& erro) {
    FiscalPrinterCore& ecf = core();
    // Nothing is sent to the printer in this call, so it is asked explicitly; otherwise a silent
    // printer would go unnoticed. The lines wait in consumidor_ for
    // Daruma_FI_TerminaFechamentoCupom, and a second call replaces them.
    const FiscalAnswer a = ecf.ask();
    if (a != FiscalAnswer::Ok) return a;
    if (!ecf.couponOpen()) {
      erro = 11;
      return FiscalAnswer::WrongState;
    }
    // Printed at the coupon's foot, before the message.
    consumidor_ =
        QStringList{QStringLiteral("CPF/CNPJ: ") + cpfCnpj.trimmed(), QStringLiteral("NOME: ") + nome.trimmed(),
                    QStringLiteral("ENDERECO: ") + endereco.trimmed()}
            .join(u'\n');
    return a;
  });
}

int EmulatedDaruma::Daruma_FI_TerminaFechamentoCupom(const QString& mensagem) {
  return run(QStringLiteral("Daruma_FI_TerminaFechamentoCupom(%1)").arg(mensagem), [&](int& erro) {
    const QString texto = consumidor_.isEmpty() ? mensagem : consumidor_ + u'\n' + mensagem;
    const FiscalAnswer a = core().finishClosing(texto);
    // Kept after a refusal, so that the program can repeat the closing and still have the buyer
    // printed.
    if (a == FiscalAnswer::Ok) consumidor_.clear();
    // The same number erroExtendido gives for PaymentNotFinished, so the program sees 39 in both
    // cases.
    if (a == FiscalAnswer::WrongState) erro = 39;
    return a;
  });
}

int EmulatedDaruma::Daruma_FI_SubTotal(QString& subtotal) {
  return run(QStringLiteral("Daruma_FI_SubTotal"), [&](int&) {
    FiscalPrinterCore& ecf = core();
    const FiscalAnswer a = ecf.ask();
    if (a != FiscalAnswer::Ok) return a;
    // Raw ten-thousandths divided by 100 are cents: 12.34 is raw 123400, then 1234, then
    // "00000000001234". With no coupon open the text is fourteen zeros.
    const int64_t centavos = ecf.couponOpen() ? ecf.coupon().total().raw() / 100 : 0;
    subtotal = QStringLiteral("%1").arg(centavos, 14, 10, QLatin1Char('0'));
    return a;
  });
}

int EmulatedDaruma::Daruma_FI_CancelaCupom() {
  return run(QStringLiteral("Daruma_FI_CancelaCupom"), [&](int& erro) {
    // Dropped whatever the core answers, so that the buyer's lines cannot reach the next coupon.
    consumidor_.clear();
    const FiscalAnswer a = core().cancelCoupon();
    if (a == FiscalAnswer::WrongState) erro = 12;  // "Não existe documento a cancelar"
    return a;
  });
}

int EmulatedDaruma::Daruma_FI_AcionaGaveta() {
  return run(QStringLiteral("Daruma_FI_AcionaGaveta"), [&](int&) { return core().openDrawer(); });
}

int EmulatedDaruma::Daruma_FI_AbreComprovanteNaoFiscalVinculado(const QString& forma, const QString& valor,
                                                                const QString& numeroCupom) {
  const QString call =
      QStringLiteral("Daruma_FI_AbreComprovanteNaoFiscalVinculado(%1|%2|%3)").arg(forma, valor, numeroCupom);
  return run(call, [&](int& erro) {
    // The core is given only the form; the amount and the coupon number go no further than the
    // log.
    const FiscalAnswer a = core().openLinkedVoucher(formaPorCodigo(forma));
    if (a == FiscalAnswer::WrongState) erro = 43;  // "Não pode emitir Comprovante Vinculado"
    return a;
  });
}

int EmulatedDaruma::Daruma_FI_UsaComprovanteNaoFiscalVinculado(const QString& texto) {
  return run(QStringLiteral("Daruma_FI_UsaComprovanteNaoFiscalVinculado(%1)").arg(texto),
             [&](int&) { return libraryPrint(core(), texto, OpenDocument::LinkedVoucher); });
}

int EmulatedDaruma::Daruma_FI_FechaComprovanteNaoFiscalVinculado() {
  return run(QStringLiteral("Daruma_FI_FechaComprovanteNaoFiscalVinculado"),
             [&](int&) { return core().closeLinkedVoucher(); });
}

int EmulatedDaruma::Daruma_FI_AbreRelatorioGerencial() {
  return run(QStringLiteral("Daruma_FI_AbreRelatorioGerencial"), [&](int&) { return libraryOpenReport(core()); });
}

int EmulatedDaruma::Daruma_FI_RelatorioGerencial(const QString& texto) {
  return run(QStringLiteral("Daruma_FI_RelatorioGerencial(%1)").arg(texto),
             [&](int&) { return libraryPrint(core(), texto, OpenDocument::ManagerialReport); });
}

int EmulatedDaruma::Daruma_FI_FechaRelatorioGerencial() {
  return run(QStringLiteral("Daruma_FI_FechaRelatorioGerencial"), [&](int&) { return core().closeManagerialReport(); });
}

int EmulatedDaruma::Daruma_FI_Suprimento(const QString& valor, const QString& forma) {
  return run(QStringLiteral("Daruma_FI_Suprimento(%1|%2)").arg(valor, forma), [&](int& erro) {
    const auto v = libraryNumber(valor, 2);
    // The comma sets the code and then yields the answer to return, in one statement.
    if (!v) return erro = 13, FiscalAnswer::InvalidArgument;
    // The form goes to the core as the program wrote it, not through formaPorCodigo as in a
    // payment.
    return core().cashMovement(FiscalPrinterCore::CashMovement::Supply, *v, forma);
  });
}

int EmulatedDaruma::Daruma_FI_Sangria(const QString& valor) {
  return run(QStringLiteral("Daruma_FI_Sangria(%1)").arg(valor), [&](int& erro) {
    const auto v = libraryNumber(valor, 2);
    if (!v) return erro = 13, FiscalAnswer::InvalidArgument;
    return core().cashMovement(FiscalPrinterCore::CashMovement::Bleed, *v);
  });
}

int EmulatedDaruma::Daruma_FI_LeituraX() {
  return run(QStringLiteral("Daruma_FI_LeituraX"), [&](int&) { return core().xReport(); });
}

int EmulatedDaruma::Daruma_FI_ReducaoZ(const QString& data, const QString& hora) {
  // The date and hour are only logged; the core's reduction takes neither.
  return run(QStringLiteral("Daruma_FI_ReducaoZ(%1|%2)").arg(data, hora), [&](int&) { return core().zReduction(); });
}

int EmulatedDaruma::Daruma_FI_ProgramaHorarioVerao() {
  return run(QStringLiteral("Daruma_FI_ProgramaHorarioVerao"), [&](int&) { return core().toggleSummerTime(); });
}

int EmulatedDaruma::Daruma_FIMFD_AcionarGuilhotina() {
  // No cut is passed to the core; the call only tells whether the printer answers.
  return run(QStringLiteral("Daruma_FIMFD_AcionarGuilhotina"), [&](int&) { return core().ask(); });
}

int EmulatedDaruma::Daruma_TEF_TravarTeclado(const QString& trava) {
  return run(QStringLiteral("Daruma_TEF_TravarTeclado(%1)").arg(trava), [&](int&) {
    const FiscalAnswer a = core().ask();
    // Only "1" sets the lock; any other text releases it. Without an Ok from the printer the
    // former state stays.
    if (a == FiscalAnswer::Ok) teclado_ = trava.trimmed() == u"1";
    return a;
  });
}

int EmulatedDaruma::Daruma_TEF_FechaRelatorio() {
  return run(QStringLiteral("Daruma_TEF_FechaRelatorio"), [&](int& erro) {
    // One call closes either kind of document, chosen by what the core has open at that moment;
    // with anything else open, or nothing, the program gets 11.
    switch (core().openDocument()) {
      case OpenDocument::LinkedVoucher:
        return core().closeLinkedVoucher();
      case OpenDocument::ManagerialReport:
        return core().closeManagerialReport();
      default:
        erro = 11;
        return FiscalAnswer::WrongState;
    }
  });
}

int EmulatedDaruma::Daruma_FI_RetornoImpressora(int& ack, int& st1, int& st2) {
  log().add(QStringLiteral("Daruma_FI_RetornoImpressora"));
  // Does not go through run, so erro_ still holds the last command's number and the program may
  // ask for the status and the extended error in either order.
  FiscalPrinterCore& ecf = core();
  // Zeroed first, so a printer that does not answer Ok leaves all three at 0.
  ack = st1 = st2 = 0;
  if (attempt([&] { return ecf.ask(); }) != FiscalAnswer::Ok) return 0;
  ack = 6;
  // Paper out hides paper low, so the two bits are never set together; st2 stays 0.
  st1 = ecf.paperOut() ? 128 : ecf.paperLow() ? 64 : 0;
  return 1;
}

int EmulatedDaruma::Daruma_FI_RetornaErroExtendido(QString& erro) {
  log().add(QStringLiteral("Daruma_FI_RetornaErroExtendido"));
  // Answered from memory, even when the printer is silent, and without clearing the number, so a
  // second call gives the same text. Three digits: 5 becomes "005".
  erro = QStringLiteral("%1").arg(erro_, 3, 10, QLatin1Char('0'));
  return 1;
}

}  // namespace vd::devices
