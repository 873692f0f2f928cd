/*
 * Emulates the Epson library on top of the shared printer core, translating text arguments into
 * core calls and core answers into the library's result codes. Most functions go through run(),
 * which logs the call, demands an open port, repeats a busy command and keeps the result in
 * ultimo_. The port functions, the two settings and the printer state stay outside it and leave
 * ultimo_ alone. The port has to be opened first, and again after a printer that did not answer. A
 * coupon's message is held in mensagem_ from the call that sets it until the coupon is closed or
 * cancelled.
 */
#include "platform/devices/epson.h"

namespace vd::devices {

namespace {

// The result the library gives for a command sent through a closed port.
constexpr int kPortaFechada = 0x0217;
// The result of a command the printer did not answer.
constexpr int kNaoPronta = 0x0302;

// Four upper-case hex digits, such as 8 as "0008"; the mask keeps a negative number from growing
// past four.
QString hex4(int n) {
  return QStringLiteral("%1").arg(n & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
}

// Pads to six digits, 42 as "000042"; a longer number is not cut.
QString six(int n) {
  return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// From ten-thousandths to the core's thousandths: 1.5 is 15000 raw and 1500 here. A fourth decimal
// is dropped.
int64_t milli(Currency c) {
  return c.raw() / 10;
}

}  // namespace

// Gives the library's code for a core answer. Through run() a Busy has already become NoAnswer in
// attempt(), so both share one code. There is no default case, which lets a compiler warn when an
// answer is added to the enum without a code.
int EmulatedEpson::codigo(FiscalAnswer a) {
  switch (a) {
    case FiscalAnswer::Ok:
      return 0;
    case FiscalAnswer::NoAnswer:
    case FiscalAnswer::Busy:
      return kNaoPronta;
    case FiscalAnswer::PaperOut:
      return 0x0304;  // "Falta de papel"
    case FiscalAnswer::WrongState:
      return 0x0101;  // "Comando inválido para o estado atual"
    case FiscalAnswer::InvalidArgument:
      return 0x0208;  // "Campo numérico inválido"
    case FiscalAnswer::TaxNotProgrammed:
      return 0x090F;  // "Alíquota não encontrada"
    case FiscalAnswer::PaymentFormNotProgrammed:
      return 0x0908;  // "Meio de pagamento não encontrado"
    case FiscalAnswer::PaymentNotFinished:
      return 0x0A09;  // "Registro de pagamento incompleto"
    case FiscalAnswer::DayClosed:
      return 0x0801;  // "Comando inválido com jornada fiscal fechada"
    case FiscalAnswer::ZPending:
      return 0x0804;  // "Jornada fiscal deve ser fechada"
    case FiscalAnswer::Refused:
      return 0x0001;  // "Erro interno"
  }
  return 0x0001;
}

// The command may run up to kBusyTries times, so whatever it does before a Busy answer must bear
// being done again. Output arguments are filled inside the command, and so stay untouched when the
// port is closed.
template <typename F>
int EmulatedEpson::run(const QString& call, F&& command) {
  // Logged before the port check, so calls refused on a closed port appear in the log too.
  log().add(call);
  if (!portOpen_) return ultimo_ = kPortaFechada;
  const FiscalAnswer a = attempt(command);
  // A printer that stopped answering drops the link: the port has to be opened again.
  if (a == FiscalAnswer::NoAnswer) portOpen_ = false;
  // Kept for EPSON_Obter_Estado_Impressora, which reports the result of the last command.
  return ultimo_ = codigo(a);
}

// The forced bits are added to the real ones, so they can raise a condition but cannot hide that
// the paper is out.
int EmulatedEpson::statusWord() {
  return (core().paperOut() ? 0x0008 : 0) | palavraForcada_;
}

// Here 1 means open and 0 closed, unlike the functions where 0 means success.
int EmulatedEpson::EPSON_Serial_Obter_Estado_Com() {
  log().add(QStringLiteral("EPSON_Serial_Obter_Estado_Com"));
  return portOpen_ ? 1 : 0;
}

int EmulatedEpson::EPSON_Serial_Abrir_PortaEx() {
  log().add(QStringLiteral("EPSON_Serial_Abrir_PortaEx"));
  // A failed opening leaves the port as it was.
  if (core().faults().noAnswer) return 1;
  portOpen_ = true;
  return 0;
}

int EmulatedEpson::EPSON_Serial_Fechar_Porta() {
  log().add(QStringLiteral("EPSON_Serial_Fechar_Porta"));
  portOpen_ = false;
  return 0;
}

int EmulatedEpson::EPSON_Config_Operador(const QString& operador) {
  log().add(QStringLiteral("EPSON_Config_Operador(%1)").arg(operador));
  if (!portOpen_) return 1;  // the library refuses a command on a closed port
  operador_ = operador;
  return 0;
}

// Accepted on a closed port as well, unlike the operator setting.
int EmulatedEpson::EPSON_Config_Corte_Papel(int corta) {
  log().add(QStringLiteral("EPSON_Config_Corte_Papel(%1)").arg(corta));
  cortaPapel_ = corta != 0;
  return 0;
}

// Returns the status word itself, so a value other than 0 may come with a state that was read; the
// caller recognises a failure by estado left as it was. It does not use run(), which would
// overwrite the very ultimo_ it has to report.
int EmulatedEpson::EPSON_Obter_Estado_Impressora(QString& estado) {
  log().add(QStringLiteral("EPSON_Obter_Estado_Impressora"));
  if (!portOpen_ || (core().faults().noAnswer)) return 1;  // no answer through a closed port
  const int palavra = statusWord();
  // Twenty characters: the status word is at the 9th to 12th and the last result at the 17th to
  // 20th. After a command refused for lack of paper it reads "00000000" "0008" "0000" "0304".
  estado = QStringLiteral("00000000") + hex4(palavra) + QStringLiteral("0000") + hex4(ultimo_);
  return palavra;
}

int EmulatedEpson::EPSON_Obter_Estado_Cupom(QString& estado) {
  return run(QStringLiteral("EPSON_Obter_Estado_Cupom"), [&] {
    FiscalPrinterCore& ecf = core();
    // The queries ask the printer first and hand on any answer but Ok, so a printer in trouble
    // gives an error instead of data.
    const FiscalAnswer a = ecf.ask();
    if (a != FiscalAnswer::Ok) return a;
    const OpenDocument d = ecf.openDocument();
    // An open voucher or report is tested before the coupon and decides the code when it is there.
    const char* codigo = d == OpenDocument::LinkedVoucher      ? "02"
                         : d == OpenDocument::ManagerialReport ? "04"
                         : ecf.couponOpen()                    ? "01"
                                                               : "00";
    estado = QString::fromLatin1(codigo).leftJustified(56, u' ');
    return a;
  });
}

int EmulatedEpson::EPSON_Obter_Contadores(QString& contadores) {
  return run(QStringLiteral("EPSON_Obter_Contadores"), [&] {
    FiscalPrinterCore& ecf = core();
    const FiscalAnswer a = ecf.ask();
    if (a != FiscalAnswer::Ok) return a;
    const FiscalCounters& c = ecf.counters();
    // The four counters take 6 + 6 + 6 + 4 = 22 characters, padded to 72; the first counter is
    // then repeated from the 73rd, for 84 in all. A reader goes by position, so the widths must
    // not change.
    contadores = (six(c.coo) + six(c.ccf) + six(c.gnf) + QStringLiteral("%1").arg(c.crz, 4, 10, QLatin1Char('0')))
                     .leftJustified(72, u' ') +
                 six(c.coo).leftJustified(12, u' ');
    return a;
  });
}

int EmulatedEpson::EPSON_Obter_Tabela_Pagamentos(QString& tabela) {
  return run(QStringLiteral("EPSON_Obter_Tabela_Pagamentos"), [&] {
    FiscalPrinterCore& ecf = core();
    const FiscalAnswer a = ecf.ask();
    if (a != FiscalAnswer::Ok) return a;
    QStringList meios;
    const QStringList formas = ecf.paymentForms();
    // Entries are numbered from 1, as EPSON_Fiscal_Pagamento expects them: "01 " and the first
    // form's name, then "|" and the next.
    for (int i = 0; i < formas.size(); ++i)
      meios << QStringLiteral("%1 %2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(formas[i]);
    tabela = meios.join(u'|');
    return a;
  });
}

int EmulatedEpson::EPSON_Fiscal_Abrir_Cupom(const QString& identificacao, const QString& nome, const QString& endereco,
                                            const QString& endereco2, int modo) {
  const QString call = QStringLiteral("EPSON_Fiscal_Abrir_Cupom(%1|%2|%3|%4|%5)")
                           .arg(identificacao, nome, endereco, endereco2)
                           .arg(modo);
  return run(call, [&] {
    // Mode 1 opens without a buyer, whatever the other fields hold; any other mode passes them on
    // trimmed.
    if (modo == 1) return core().openCoupon();
    return core().openCoupon(identificacao.trimmed(), nome.trimmed(), endereco.trimmed());
  });
}

int EmulatedEpson::EPSON_Fiscal_Vender_Item(const QString& codigo, const QString& descricao, const QString& quantidade,
                                            int casasQuantidade, const QString& unidade, const QString& precoUnitario,
                                            int casasPreco, const QString& aliquota, int linhas) {
  const QString call = QStringLiteral("EPSON_Fiscal_Vender_Item(%1|%2|%3|%4|%5|%6|%7|%8|%9)")
                           .arg(codigo, descricao, quantidade)
                           .arg(casasQuantidade)
                           .arg(unidade, precoUnitario)
                           .arg(casasPreco)
                           .arg(aliquota)
                           .arg(linhas);
  return run(call, [&] {
    // Each number comes with its own count of implied decimals: "1500" with 3 is 1.5 units, "250"
    // with 2 is a price of 2.50.
    const auto qtde = libraryNumber(quantidade, casasQuantidade);
    const auto preco = libraryNumber(precoUnitario, casasPreco);
    // Refused before the core is called, so an unreadable number leaves the coupon unchanged.
    if (!qtde || !preco) return FiscalAnswer::InvalidArgument;
    FiscalPrinterCore::ItemSale it;
    it.code = codigo;
    it.description = descricao;
    it.taxCode = aliquota;
    it.unit = unidade;
    it.quantityMilli = milli(*qtde);
    it.unitPrice = *preco;
    // The coupon is not opened here, unlike in vendeItem(); the core's answer is returned as it
    // is.
    return core().sellItem(it);
  });
}

int EmulatedEpson::EPSON_Fiscal_Desconto_Acrescimo_Item(const QString& valor, int casas, int desconto, int percentual) {
  const QString call = QStringLiteral("EPSON_Fiscal_Desconto_Acrescimo_Item(%1|%2|%3|%4)")
                           .arg(valor)
                           .arg(casas)
                           .arg(desconto)
                           .arg(percentual);
  return run(call, [&] {
    const auto v = libraryNumber(valor, casas);
    // Only amounts are taken, not percentages, and zero is refused because it would adjust
    // nothing.
    if (!v || percentual != 0 || *v <= Currency()) return FiscalAnswer::InvalidArgument;
    // The core takes the surcharge first and the discount second; the one not meant is passed as
    // zero.
    return desconto == 1 ? core().adjustLastItem(Currency(), *v) : core().adjustLastItem(*v, Currency());
  });
}

int EmulatedEpson::EPSON_Fiscal_Cancelar_Item(const QString& numeroItem) {
  return run(QStringLiteral("EPSON_Fiscal_Cancelar_Item(%1)").arg(numeroItem), [&] {
    bool ok = false;
    // "003" is item 3; an empty or non-numeric text is refused instead of being read as item 0.
    const int n = numeroItem.trimmed().toInt(&ok);
    return ok ? core().cancelItem(n) : FiscalAnswer::InvalidArgument;
  });
}

int EmulatedEpson::EPSON_Fiscal_Desconto_Acrescimo_Subtotal(const QString& valor, int casas, int desconto,
                                                            int percentual) {
  const QString call = QStringLiteral("EPSON_Fiscal_Desconto_Acrescimo_Subtotal(%1|%2|%3|%4)")
                           .arg(valor)
                           .arg(casas)
                           .arg(desconto)
                           .arg(percentual);
  return run(call, [&] {
    const auto v = libraryNumber(valor, casas);
    // Zero is allowed here, unlike for an item: the call also starts the closing, which may come
    // without any adjustment.
    if (!v || percentual != 0 || *v < Currency()) return FiscalAnswer::InvalidArgument;
    return desconto == 1 ? core().startClosing(Currency(), *v) : core().startClosing(*v, Currency());
  });
}

// Pays with a form given by its place in the table, counted from 1: "3" is formas[2]. The form and
// the amount are both checked before the totalling, so a wrong argument leaves the coupon open for
// more items. The coupon state is read on each run, so a payment repeated after Busy totals only a
// coupon still in its items.
int EmulatedEpson::EPSON_Fiscal_Pagamento(const QString& meio, const QString& valor, int casas,
                                          const QString& descricao1, const QString& descricao2) {
  const QString call =
      QStringLiteral("EPSON_Fiscal_Pagamento(%1|%2|%3|%4|%5)").arg(meio, valor).arg(casas).arg(descricao1, descricao2);
  return run(call, [&] {
    FiscalPrinterCore& ecf = core();
    bool ok = false;
    const int n = meio.trimmed().toInt(&ok);
    const QStringList formas = ecf.paymentForms();
    if (!ok || n < 1 || n > formas.size()) return FiscalAnswer::PaymentFormNotProgrammed;
    const auto v = libraryNumber(valor, casas);
    if (!v) return FiscalAnswer::InvalidArgument;
    // The first payment ends the item phase when no subtotal adjustment did.
    if (ecf.couponState() == CouponState::Selling)
      if (FiscalAnswer a = ecf.startClosing(Currency(), Currency()); a != FiscalAnswer::Ok) return a;
    return ecf.pay(formas[n - 1], *v, descricao1.trimmed());
  });
}

// Nothing is printed yet: the text waits in mensagem_ for EPSON_Fiscal_Fechar_Cupom, and a second
// call replaces the first.
int EmulatedEpson::EPSON_Fiscal_Imprimir_Mensagem(const QStringList& oitoLinhas) {
  return run(QStringLiteral("EPSON_Fiscal_Imprimir_Mensagem(%1)").arg(oitoLinhas.join(u'|')), [&] {
    FiscalPrinterCore& ecf = core();
    const FiscalAnswer a = ecf.ask();
    if (a != FiscalAnswer::Ok) return a;
    // More than eight lines gives the same answer as a coupon that is not open.
    if (oitoLinhas.size() > 8 || !ecf.couponOpen()) return FiscalAnswer::WrongState;
    QStringList linhas;
    // Longer lines are cut to 56 characters, not wrapped.
    for (const QString& l : oitoLinhas) linhas << l.left(56);
    mensagem_ = linhas.join(u'\n');
    return a;
  });
}

int EmulatedEpson::EPSON_Fiscal_Fechar_Cupom(int corta, int cupomAdicional) {
  return run(QStringLiteral("EPSON_Fiscal_Fechar_Cupom(%1|%2)").arg(corta).arg(cupomAdicional), [&] {
    const FiscalAnswer a = core().finishClosing(mensagem_);
    // Cleared only on success, so a closing that failed can be tried again with its message.
    if (a == FiscalAnswer::Ok) mensagem_.clear();
    return a;
  });
}

int EmulatedEpson::EPSON_Fiscal_Cancelar_Cupom() {
  return run(QStringLiteral("EPSON_Fiscal_Cancelar_Cupom"), [&] {
    // Dropped before the cancellation and whatever its answer, so that the message cannot be
    // printed on the next coupon.
    mensagem_.clear();
    return core().cancelCoupon();
  });
}

int EmulatedEpson::EPSON_NaoFiscal_Abrir_CCD(const QString& meio, const QString& valor, int casas,
                                             const QString& parcelas) {
  const QString call =
      QStringLiteral("EPSON_NaoFiscal_Abrir_CCD(%1|%2|%3|%4)").arg(meio, valor).arg(casas).arg(parcelas);
  return run(call, [&] {
    FiscalPrinterCore& ecf = core();
    bool ok = false;
    const int n = meio.trimmed().toInt(&ok);
    const QStringList formas = ecf.paymentForms();
    // The payment is named by its method number or by its description.
    const QString forma = ok && n >= 1 && n <= formas.size() ? formas[n - 1] : meio.trimmed();
    return ecf.openLinkedVoucher(forma);
  });
}

int EmulatedEpson::EPSON_NaoFiscal_Abrir_Relatorio_Gerencial(const QString& numero) {
  return run(QStringLiteral("EPSON_NaoFiscal_Abrir_Relatorio_Gerencial(%1)").arg(numero), [&] {
    FiscalPrinterCore& ecf = core();
    // The same core call also adds a line to a report already open, so the state is checked first;
    // the empty line then opens the report.
    if (ecf.openDocument() != OpenDocument::None || ecf.couponOpen()) return FiscalAnswer::WrongState;
    return ecf.printManagerialReport(QString());
  });
}

// Sends the line to whichever document is open. Without one it is refused, because printing a
// report line would open a new report.
int EmulatedEpson::EPSON_NaoFiscal_Imprimir_Linha(const QString& linha) {
  return run(QStringLiteral("EPSON_NaoFiscal_Imprimir_Linha(%1)").arg(linha), [&] {
    FiscalPrinterCore& ecf = core();
    switch (ecf.openDocument()) {
      case OpenDocument::LinkedVoucher:
        return ecf.printLinkedVoucher(linha.left(56));
      case OpenDocument::ManagerialReport:
        return ecf.printManagerialReport(linha.left(56));
      default:
        return FiscalAnswer::WrongState;
    }
  });
}

// Prints each line as a command of its own, with its own log entry and its own retries. When one
// fails the rest are not sent, and the lines before it stay printed. An empty list returns 0
// without reaching the printer.
int EmulatedEpson::EPSON_NaoFiscal_Imprimir_15Linhas(const QStringList& linhas) {
  // Refused before the port is looked at and without a log entry, but ultimo_ is still set so that
  // the printer state reports it.
  if (linhas.size() > 15) return ultimo_ = 0x0203;  // "Campos em excesso"
  for (const QString& l : linhas)
    if (const int r = EPSON_NaoFiscal_Imprimir_Linha(l); r != 0) return r;
  return 0;
}

int EmulatedEpson::EPSON_NaoFiscal_Fechar_CCD(int corta) {
  return run(QStringLiteral("EPSON_NaoFiscal_Fechar_CCD(%1)").arg(corta), [&] { return core().closeLinkedVoucher(); });
}

int EmulatedEpson::EPSON_Obter_Informacao_Ultimo_Documento(QString& informacao) {
  return run(QStringLiteral("EPSON_Obter_Informacao_Ultimo_Documento"), [&] {
    FiscalPrinterCore& ecf = core();
    const FiscalAnswer a = ecf.ask();
    if (a != FiscalAnswer::Ok) return a;
    // Stays "00" when there is no last document.
    const char* tipo = "00";
    switch (ecf.lastDocument()) {
      case LastDocument::None:
        break;
      case LastDocument::Coupon:
        tipo = "01";
        break;
      case LastDocument::LinkedVoucher:
        tipo = "27";
        break;
      case LastDocument::VoucherReversal:
        tipo = "28";
        break;
      case LastDocument::ManagerialReport:
        tipo = "20";
        break;
      case LastDocument::NonFiscalReceipt:
        tipo = "21";
        break;
      case LastDocument::XReport:
        tipo = "10";
        break;
      case LastDocument::ZReduction:
        tipo = "11";
        break;
    }
    // Two characters of type and six of counter, padded to 30: a coupon with counter 42 gives
    // "01000042" and 22 spaces.
    informacao = (QString::fromLatin1(tipo) + six(ecf.counters().coo)).leftJustified(30, u' ');
    return a;
  });
}

int EmulatedEpson::EPSON_NaoFiscal_Cancelar_CCD(const QString& meio, const QString& valor, int casas,
                                                const QString& parcelas, const QString& coo) {
  const QString call = QStringLiteral("EPSON_NaoFiscal_Cancelar_CCD(%1|%2|%3|%4|%5)")
                           .arg(meio, valor)
                           .arg(casas)
                           .arg(parcelas, coo);
  return run(call, [&] {
    bool ok = false;
    const int n = coo.trimmed().toInt(&ok);
    // The voucher is chosen by coo alone: "000123" is 123, while zero, a negative number or an
    // unreadable text is refused.
    return ok && n > 0 ? core().openVoucherReversal(n) : FiscalAnswer::InvalidArgument;
  });
}

int EmulatedEpson::EPSON_NaoFiscal_Fechar_Relatorio_Gerencial(int corta) {
  return run(QStringLiteral("EPSON_NaoFiscal_Fechar_Relatorio_Gerencial(%1)").arg(corta),
             [&] { return core().closeManagerialReport(); });
}

int EmulatedEpson::EPSON_NaoFiscal_Fundo_Troco(const QString& valor, int casas) {
  return run(QStringLiteral("EPSON_NaoFiscal_Fundo_Troco(%1|%2)").arg(valor).arg(casas), [&] {
    const auto v = libraryNumber(valor, casas);
    // "10000" with 2 decimals puts 100.00 in. A blank amount reads as zero and is left to the core
    // to judge.
    return v ? core().cashMovement(FiscalPrinterCore::CashMovement::Supply, *v) : FiscalAnswer::InvalidArgument;
  });
}

int EmulatedEpson::EPSON_NaoFiscal_Sangria(const QString& valor, int casas) {
  return run(QStringLiteral("EPSON_NaoFiscal_Sangria(%1|%2)").arg(valor).arg(casas), [&] {
    const auto v = libraryNumber(valor, casas);
    // The same reading as for EPSON_NaoFiscal_Fundo_Troco, with the movement going the other way.
    return v ? core().cashMovement(FiscalPrinterCore::CashMovement::Bleed, *v) : FiscalAnswer::InvalidArgument;
  });
}

int EmulatedEpson::EPSON_Impressora_Cortar_Papel() {
  // The emulation has no paper to cut, so the call only tells whether the printer answers.
  return run(QStringLiteral("EPSON_Impressora_Cortar_Papel"), [&] { return core().ask(); });
}

int EmulatedEpson::EPSON_Impressora_Abrir_Gaveta() {
  return run(QStringLiteral("EPSON_Impressora_Abrir_Gaveta"), [&] { return core().openDrawer(); });
}

int EmulatedEpson::EPSON_Obter_Dados_Jornada(QString& dados) {
  return run(QStringLiteral("EPSON_Obter_Dados_Jornada"), [&] {
    FiscalPrinterCore& ecf = core();
    const FiscalAnswer a = ecf.ask();
    if (a != FiscalAnswer::Ok) return a;
    // True when the last Z reduction is dated today or later by the printer's own clock. A printer
    // without one has no valid date and counts as not reduced.
    const bool reduzido = ecf.lastZDate().isValid() && ecf.lastZDate() >= ecf.now().date();
    // Only two places carry information: the 65th character is 1 while the day is open, and the
    // 67th is 1 while today's reduction is still to be made. The others stay 0 to keep these
    // positions.
    dados = QString(67, u'0');
    dados[64] = ecf.dayOpen() ? u'1' : u'0';
    dados[66] = reduzido ? u'0' : u'1';
    return a;
  });
}

int EmulatedEpson::EPSON_RelatorioFiscal_Abrir_Dia() {
  // The day is opened by an X report, the same core call as EPSON_RelatorioFiscal_LeituraX.
  return run(QStringLiteral("EPSON_RelatorioFiscal_Abrir_Dia"), [&] { return core().xReport(); });
}

int EmulatedEpson::EPSON_RelatorioFiscal_LeituraX() {
  return run(QStringLiteral("EPSON_RelatorioFiscal_LeituraX"), [&] { return core().xReport(); });
}

int EmulatedEpson::EPSON_Obter_Hora_Relogio(QString& relogio) {
  return run(QStringLiteral("EPSON_Obter_Hora_Relogio"), [&] {
    FiscalPrinterCore& ecf = core();
    const FiscalAnswer a = ecf.ask();
    // Fourteen digits without separators: 5 March 2024 at 14:07:09 is "05032024140709". On any
    // other answer relogio keeps its content.
    if (a == FiscalAnswer::Ok) relogio = ecf.now().toString(QStringLiteral("ddMMyyyyHHmmss"));
    return a;
  });
}

// Makes the Z reduction and, for mode 'E' or 'S', then switches summer time on or off; mode 32, a
// space, leaves the clock alone. The order matters: the clock is changed only when the reduction
// succeeded or the day was already closed.
int EmulatedEpson::EPSON_RelatorioFiscal_RZ(const QString& data, const QString& hora, int modo, QString& resposta) {
  return run(QStringLiteral("EPSON_RelatorioFiscal_RZ(%1|%2|%3)").arg(data, hora).arg(modo), [&] {
    // Checked first, so that a wrong mode does not close the day.
    if (modo != 32 && modo != 'E' && modo != 'S') return FiscalAnswer::InvalidArgument;
    FiscalPrinterCore& ecf = core();
    FiscalAnswer a = ecf.zReduction();
    // With the day already closed the clock can still be changed, so a fresh answer from the
    // printer replaces DayClosed. With mode 32 there is nothing left to do and DayClosed is
    // returned.
    if (a == FiscalAnswer::DayClosed && modo != 32) a = ecf.ask();
    if (a == FiscalAnswer::Ok && modo != 32) a = ecf.setSummerTime(modo == 'E');
    // The reduction counter in four digits, 57 as "0057", written only when every step succeeded.
    if (a == FiscalAnswer::Ok) resposta = QStringLiteral("%1").arg(ecf.counters().crz, 4, 10, QLatin1Char('0'));
    return a;
  });
}

}  // namespace vd::devices
