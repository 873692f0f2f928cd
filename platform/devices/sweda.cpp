/*
 * Emulates a Sweda fiscal printer's text protocol on top of a FiscalPrinterCore. AbrePorta must
 * come first; EnviaComando then checks the ESC prefix and passes the rest to executa, which cuts
 * fixed-position fields out of the command, calls the core and turns its answer into a reply
 * string through resposta. Two values live between commands: ultima_, the last recorded answer,
 * which the 23 query reports, and imprimindo_, the number of 28 queries still to time out after a
 * document is closed.
 */
#include "platform/devices/sweda.h"

#include "platform/devices/emulatedargs.h"

namespace vd::devices {

namespace {

// Two characters, ESC and a point; EnviaComando strips exactly that many before executa sees the
// command.
const QString kEsc = QStringLiteral("\x1b.");

// Pads with zeros to six digits, 42 giving "000042"; a longer number is not cut.
QString six(int n) {
  return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

}  // namespace

bool EmulatedSweda::AbrePorta(int porta, int parametro) {
  // Logged before the checks, so refused attempts show in the log too. Opening the port that is
  // already open is refused as well.
  log().add(QStringLiteral("AbrePorta(%1,%2)").arg(porta).arg(parametro));
  // One port at a time, and only one that exists.
  if (portaAberta_ != 0 || !portasExistentes.count(porta)) return false;
  portaAberta_ = porta;
  return true;
}

bool EmulatedSweda::FechaPorta(int porta) {
  log().add(QStringLiteral("FechaPorta(%1)").arg(porta));
  // Naming another port leaves the open one as it is, and the call still returns true.
  if (portaAberta_ == porta) portaAberta_ = 0;
  return true;
}

QString EmulatedSweda::EnviaComando(const QString& comando) {
  QString visivel = comando;
  visivel.replace(u'\x1b', QStringLiteral("ESC"));
  log().add(QStringLiteral("EnviaComando(%1)").arg(visivel));
  // A closed port answers before anything is recorded, so ultima_ keeps the state of the last
  // command that got through. A missing prefix, on the next line, is recorded as an invalid
  // argument.
  if (portaAberta_ == 0) return QStringLiteral(".-P002}");
  if (!comando.startsWith(kEsc)) return resposta(FiscalAnswer::InvalidArgument);
  return executa(comando.mid(2));
}

QString EmulatedSweda::resposta(FiscalAnswer a) {
  // Every answer passing through here becomes the state that 23 reports. Replies that must not
  // disturb that state are returned as plain strings instead.
  ultima_ = a;
  switch (a) {
    case FiscalAnswer::Ok:
      return QStringLiteral(".+}");
    case FiscalAnswer::NoAnswer:
    case FiscalAnswer::Busy:
      return QStringLiteral(".-P006}");
    default:
      break;
  }
  // Answers without a case of their own keep this general refusal code.
  int codigo = kErroRecusado;
  switch (a) {
    case FiscalAnswer::WrongState:
      codigo = kErroSequencia;
      break;
    case FiscalAnswer::InvalidArgument:
      codigo = kErroParametro;
      break;
    case FiscalAnswer::TaxNotProgrammed:
      codigo = kErroAliquota;
      break;
    case FiscalAnswer::PaperOut:
      codigo = kErroPapel;
      break;
    case FiscalAnswer::PaymentFormNotProgrammed:
      codigo = kErroFormaPagamento;
      break;
    case FiscalAnswer::PaymentNotFinished:
      codigo = kErroPagamento;
      break;
    case FiscalAnswer::DayClosed:
      codigo = kErroDiaFechado;
      break;
    case FiscalAnswer::ZPending:
      codigo = kErroReducaoPendente;
      break;
    default:
      break;
  }
  return QStringLiteral(".-E%1}").arg(codigo, 3, 10, QLatin1Char('0'));
}

QString EmulatedSweda::estado28() {
  FiscalPrinterCore& ecf = core();
  // Fields are found by position, so the length of 255 and the indexes must stay as they are;
  // places not set below read as '0'.
  QString r(255, u'0');
  r[0] = u'.';
  r[1] = u'+';
  r[9] = ecf.couponOpen() ? u'A' : u'C';
  r[45] = u'!';
  r[95] = ecf.paperLow() ? u'S' : u'N';
  // The letters run opposite to the paper-low field: here 'N' means the paper is out.
  r[124] = ecf.paperOut() ? u'N' : u'S';
  r[254] = u'}';
  return r;
}

QString EmulatedSweda::executa(const QString& c) {
  FiscalPrinterCore& ecf = core();
  // Runs a core command and records its answer, success included. The 28, 23, 271 and 272 queries
  // do not use it, so a successful query does not wipe out an earlier refusal.
  auto roda = [&](auto&& comando) { return resposta(attempt(comando)); };
  auto valor = [](const QString& digitos, int casas) { return libraryNumber(digitos, casas); };

  if (c == u"28}") {
    const FiscalAnswer a = attempt([&] { return ecf.ask(); });
    if (a != FiscalAnswer::Ok) return resposta(a);
    // Still printing the document just closed: the query times out, the last command's state stays.
    if (imprimindo_ > 0) {
      // With consultasImprimindo at 2, the first two queries after a close time out and the third
      // returns the state.
      --imprimindo_;
      return QStringLiteral(".-P006}");
    }
    return estado28();
  }
  if (c == u"23}") {
    const FiscalAnswer a = attempt([&] { return ecf.ask(); });
    if (a != FiscalAnswer::Ok) return resposta(a);
    // The state of the last command: a refusal stays until a command is accepted.
    return ultima_ == FiscalAnswer::Ok ? QStringLiteral(".+0000}") : resposta(ultima_);
  }
  if (c == u"271}" || c == u"272}") {
    const FiscalAnswer a = attempt([&] { return ecf.ask(); });
    if (a != FiscalAnswer::Ok) return resposta(a);
    // While a coupon is open its own number is given, otherwise the counter's. For 271 and number
    // 42 the reply is ".+271", eight zeros, "000042" and "}".
    const int n = c == u"271}" ? (ecf.couponOpen() ? ecf.coupon().coo : ecf.counters().coo)
                               : (ecf.couponOpen() ? ecf.coupon().ccf : ecf.counters().ccf);
    return QStringLiteral(".+") + c.left(3) + QString(8, u'0') + six(n) + u'}';
  }
  if (c.startsWith(QLatin1String("17")) && c.endsWith(u'}'))
    return roda([&] { return ecf.openCoupon(c.mid(2, c.size() - 3).trimmed()); });
  if (c.startsWith(QLatin1String("01")) && c.endsWith(u'}')) {
    // code 13, quantity 7, unit price 9, total 12, description 24, tax index 3, then the complement.
    if (c.size() < 2 + 13 + 7 + 9 + 12 + 24 + 3 + 1) return resposta(FiscalAnswer::InvalidArgument);
    // Offsets count from the two command digits: code at 2, quantity 15, price 22, total 31,
    // description 43, tax index 67. The total is not read.
    const QString descricao = c.mid(43, 24);
    // A leading '~' gives the price three decimals: "000001234" is then 1.234 instead of 12.34.
    // The mark is cut from the description passed on.
    const bool tresCasas = descricao.startsWith(u'~');
    const auto qtd = valor(c.mid(15, 7), 3);
    const auto preco = valor(c.mid(22, 9), tresCasas ? 3 : 2);
    if (!qtd || !preco) return resposta(FiscalAnswer::InvalidArgument);
    FiscalPrinterCore::ItemSale it;
    it.code = c.mid(2, 13).trimmed();
    it.description = tresCasas ? descricao.mid(1) : descricao;
    it.taxCode = c.mid(67, 3).trimmed();
    it.quantityMilli = qtd->raw() / 10;
    it.unitPrice = *preco;
    return roda([&] { return ecf.sellItem(it); });
  }
  if (c.startsWith(QLatin1String("020000")) && c.endsWith(u'}')) {
    // Twelve digits with two decimals: "000000000150" is 1.50.
    const auto v = valor(c.mid(6, 12), 2);
    return v ? roda([&] { return ecf.discountLastItem(*v); }) : resposta(FiscalAnswer::InvalidArgument);
  }
  if (c.startsWith(QLatin1String("030000")) && c.endsWith(QLatin1String("S}"))) {
    const auto v = valor(c.mid(6, 12), 2);
    // This command and 1152 both start the closing, but fill opposite arguments of startClosing;
    // swapping them would change the meaning of the amount.
    return v ? roda([&] { return ecf.startClosing({}, *v); }) : resposta(FiscalAnswer::InvalidArgument);
  }
  if (c.startsWith(QLatin1String("1152")) && c.endsWith(QLatin1String("S}"))) {
    const auto v = valor(c.mid(8, 11), 2);
    return v ? roda([&] { return ecf.startClosing(*v, {}); }) : resposta(FiscalAnswer::InvalidArgument);
  }
  if (c == u"21}") return roda([&] { return ecf.openDrawer(); });
  // Three digits for the item: "04005}" cancels item 5.
  if (c.startsWith(QLatin1String("04")) && c.endsWith(u'}') && c.size() == 6) {
    bool ok = false;
    const int n = c.mid(2, 3).toInt(&ok);
    return ok ? roda([&] { return ecf.cancelItem(n); }) : resposta(FiscalAnswer::InvalidArgument);
  }
  if (c == u"05}") return roda([&] { return ecf.cancelCoupon(); });
  // Form code, then amount: "1001000000001000}" pays 10.00 with form "01".
  if (c.startsWith(QLatin1String("10")) && c.endsWith(u'}') && c.size() == 2 + 2 + 12 + 1) {
    const auto v = valor(c.mid(4, 12), 2);
    if (!v) return resposta(FiscalAnswer::InvalidArgument);
    return roda([&] { return pagaTotalizando(c.mid(2, 2), *v); });
  }
  if ((c.startsWith(QLatin1String("12S0")) || c.startsWith(QLatin1String("12SN0"))) && c.endsWith(u'}')) {
    // The message starts after four characters for "12S0" and five for "12SN0"; the closing brace
    // is dropped.
    const QString mensagem = c.mid(c.startsWith(QLatin1String("12S0")) ? 4 : 5).chopped(1);
    return roda([&] { return ecf.finishClosing(mensagem); });
  }
  if (c.startsWith(QLatin1String("1900")) && (c.endsWith(QLatin1String("01")) || c.endsWith(QLatin1String("01}")))) {
    // COO (4) + payment form (2) + customer (20) + "01".
    const QString campos = c.endsWith(u'}') ? c.chopped(1) : c;
    bool numero = false;
    const int coo = campos.mid(4, 4).toInt(&numero);
    // The command has room for only four digits of the document number, so 123456 is matched as
    // 3456. The customer field counts towards the length but is not read.
    if (campos.size() != 4 + 4 + 2 + 20 + 2 || !numero || coo != ecf.linkedVoucherDocument() % 10000)
      return resposta(FiscalAnswer::InvalidArgument);
    return roda([&] { return ecf.openLinkedVoucher(formaPorCodigo(campos.mid(8, 2))); });
  }
  const auto emDocumento = [&] {
    return ecf.openDocument() == OpenDocument::LinkedVoucher || ecf.openDocument() == OpenDocument::ManagerialReport;
  };
  // Whatever is not a linked voucher goes to the report call, so with neither open the core's
  // answer to that call is the reply.
  const auto imprimeTexto = [&](const QString& texto) {
    return ecf.openDocument() == OpenDocument::LinkedVoucher ? ecf.printLinkedVoucher(texto)
                                                             : ecf.printManagerialReport(texto);
  };
  auto imprime = [&](const QString& texto) { return roda([&] { return imprimeTexto(texto); }); };
  if (c == u"0893" || c == u"0893}") return imprime(QString());
  if (c == u"0897")
    return roda([&] {
      if (!emDocumento()) {
        // The printer is asked first, so a failure of its own is reported ahead of the wrong
        // state.
        const FiscalAnswer a = ecf.ask();
        return a == FiscalAnswer::Ok ? FiscalAnswer::WrongState : a;
      }
      // Eight empty lines, one command for the printer.
      FiscalPrinterCore::OneCommand um(ecf);
      FiscalAnswer a = FiscalAnswer::Ok;
      // Stops at the first line refused and returns that answer.
      for (int i = 0; i < 8 && a == FiscalAnswer::Ok; ++i) a = imprimeTexto(QString());
      return a;
    });
  if (c == u"088") return roda([&] { return ecf.ask(); });
  // The end of a free text: the open voucher or report ends with it; on an idle printer it only answers.
  if (c == u"08}") return roda([&] { return emDocumento() ? fechaDocumento() : ecf.ask(); });
  // The brace matters: "12}" on an idle printer succeeds, and with some other document open, such
  // as a coupon, it is a wrong state. A bare "12" goes on to the report close when no voucher is
  // open.
  if (c == u"12}")
    return roda([&] {
      if (emDocumento()) return fechaDocumento();
      const FiscalAnswer a = ecf.ask();
      return a == FiscalAnswer::Ok && ecf.openDocument() != OpenDocument::None ? FiscalAnswer::WrongState : a;
    });
  if (c == u"12")
    return roda([&] {
      // A report closed by this branch goes straight to the core, so it does not start the count
      // of timed-out queries that fechaDocumento sets.
      return ecf.openDocument() == OpenDocument::LinkedVoucher ? fechaDocumento() : ecf.closeManagerialReport();
    });
  // Without the brace this opens a report for text to follow; with it, the next line runs an X
  // report.
  if (c == u"13S") return roda([&] { return libraryOpenReport(ecf); });
  if (c == u"13S}" || c == u"13N}") return roda([&] { return ecf.xReport(); });
  // The Z reduction carries the day (ddmmyy) and, on the MFD printers, the time (hhmmss).
  if (c.startsWith(QLatin1String("14N")) && c.endsWith(u'}') && (c.size() == 3 + 6 + 1 || c.size() == 3 + 12 + 1)) {
    bool ok = false;
    // Only checks that the field is a number; its value is not used. Twelve digits would overflow
    // an int, hence the long long.
    c.mid(3, c.size() - 4).toLongLong(&ok);
    return ok ? roda([&] { return ecf.zReduction(); }) : resposta(FiscalAnswer::InvalidArgument);
  }
  if (c == u"36S}" || c == u"36N}") return roda([&] { return ecf.setSummerTime(c[2] == u'S'); });
  // Free text, with or without the command's closing brace.
  if (c.startsWith(QLatin1String("080"))) return imprime(c.endsWith(u'}') ? c.mid(3).chopped(1) : c.mid(3));
  // Commands matching no form above are recorded as invalid arguments, so 23 reports them too.
  return resposta(FiscalAnswer::InvalidArgument);
}

// Callers make sure a voucher or a report is open, so whatever is not a voucher is closed as a
// report.
FiscalAnswer EmulatedSweda::fechaDocumento() {
  FiscalPrinterCore& ecf = core();
  const FiscalAnswer a = ecf.openDocument() == OpenDocument::LinkedVoucher ? ecf.closeLinkedVoucher()
                                                                           : ecf.closeManagerialReport();
  // Only a close that succeeded makes the following 28 queries time out; a refused one leaves the
  // count alone.
  if (a == FiscalAnswer::Ok) imprimindo_ = consultasImprimindo;
  return a;
}

}  // namespace vd::devices
