/*
 * Runs printer commands that arrive by name with a list of text parameters, and turns each result
 * into a numeric error code and a reply text. A caller starts a channel, clears and adds
 * parameters, executes a command, then reads the code and the reply of that same channel.
 * ExecutaComando hands the work to executa, which reads parameters through param, acts on the
 * printer core and maps its answers with codigo. Parameters, last error and reply belong to one
 * channel, while the printer core, report names, pending coupon text and cheques are shared by all
 * channels.
 */
#include "platform/devices/dataregismfd.h"

#include <utility>

namespace vd::devices {

namespace {

// Internal marker, not an error code: ExecutaComando turns it into its answer 0 and does not store
// it as the channel's error.
constexpr int kOcupada = -1;
const QString kPrefixo = QStringLiteral("ValorInteiro=");

}  // namespace

// Without a default label a compiler can point out a FiscalAnswer added later but not mapped here;
// the return after the switch covers values outside the enumeration.
int EmulatedDLLG2::codigo(FiscalAnswer a) {
  switch (a) {
    case FiscalAnswer::Ok:
      return 0;
    case FiscalAnswer::NoAnswer:
      return 11010;
    case FiscalAnswer::Busy:
      return kOcupada;
    case FiscalAnswer::PaperOut:
      return 7003;
    case FiscalAnswer::WrongState:
      return 8000;
    case FiscalAnswer::InvalidArgument:
      return 11002;
    case FiscalAnswer::TaxNotProgrammed:
      return 8005;
    case FiscalAnswer::PaymentFormNotProgrammed:
      return 8014;
    case FiscalAnswer::PaymentNotFinished:
      return 8017;
    case FiscalAnswer::DayClosed:
      return 15007;
    case FiscalAnswer::ZPending:
      return 15009;
    case FiscalAnswer::Refused:
      return 11007;
  }
  return 11007;
}

int EmulatedDLLG2::DLLG2_IniciaDriver(const QString& porta) {
  log().add(QStringLiteral("DLLG2_IniciaDriver(%1)").arg(porta));
  // The exchange resets the planned failure to 0 as it is read, so the next start succeeds. A
  // failed start creates no channel and uses up no number.
  if (const int r = std::exchange(falhaInicio, 0)) return r;
  // Numbers count up from 0 and are not reused after a channel is closed, so an old number stays
  // unknown instead of reaching a newer channel.
  const int canal = proximo_++;
  canais_[canal] = Canal{};
  return canal;
}

int EmulatedDLLG2::DLLG2_DefineTimeout(int canal, int segundos) {
  log().add(QStringLiteral("DLLG2_DefineTimeout(%1,%2)").arg(canal).arg(segundos));
  const auto it = canais_.find(canal);
  if (it == canais_.end()) return -1;
  it->second.timeout = segundos;
  return 0;
}

int EmulatedDLLG2::DLLG2_SetaArquivoLog(const QString& arquivo) {
  log().add(QStringLiteral("DLLG2_SetaArquivoLog(%1)").arg(arquivo));
  arquivoLog_ = arquivo;
  return 0;
}

int EmulatedDLLG2::DLLG2_EncerraDriver(int canal) {
  log().add(QStringLiteral("DLLG2_EncerraDriver(%1)").arg(canal));
  return canais_.erase(canal) ? 0 : -1;
}

std::set<int> EmulatedDLLG2::canaisAbertos() const {
  std::set<int> r;
  for (const auto& [canal, _] : canais_) r.insert(canal);
  return r;
}

// An unknown channel gives 0, the same as one whose timeout was not set; canaisAbertos tells the
// two apart.
int EmulatedDLLG2::timeout(int canal) const {
  const auto it = canais_.find(canal);
  return it == canais_.end() ? 0 : it->second.timeout;
}

// Parameters survive ExecutaComando, so they must be cleared before the next command is filled in.
// Otherwise param would find the older value of a repeated name first.
void EmulatedDLLG2::DLLG2_LimpaParams(int canal) {
  log().add(QStringLiteral("DLLG2_LimpaParams(%1)").arg(canal));
  const auto it = canais_.find(canal);
  if (it != canais_.end()) it->second.params.clear();
}

// The type is only logged; values stay text until a command converts them.
void EmulatedDLLG2::DLLG2_AdicionaParam(int canal, const QString& nome, const QString& valor, int tipo) {
  log().add(QStringLiteral("DLLG2_AdicionaParam(%1,%2,%3,%4)").arg(canal).arg(nome, valor).arg(tipo));
  const auto it = canais_.find(canal);
  if (it != canais_.end()) it->second.params.emplace_back(nome, valor);
}

int EmulatedDLLG2::DLLG2_ExecutaComando(int canal, const QString& comando) {
  log().add(QStringLiteral("DLLG2_ExecutaComando(%1,%2)").arg(canal).arg(comando));
  const auto it = canais_.find(canal);
  if (it == canais_.end()) return -1;
  Canal& c = it->second;
  // The reply is emptied before the command runs, so a command that fails or has no reply cannot
  // show the previous one's text.
  c.retorno.clear();
  const int erro = executa(c, comando);
  // A busy printer leaves the previous error code and the parameters in place, so the caller can
  // repeat the command without filling the list again.
  if (erro == kOcupada) return 0;
  c.erro = erro;
  return 1;
}

int EmulatedDLLG2::DLLG2_ObtemCodErro(int canal) {
  log().add(QStringLiteral("DLLG2_ObtemCodErro(%1)").arg(canal));
  const auto it = canais_.find(canal);
  return it == canais_.end() ? 0 : it->second.erro;
}

// The length is only logged; the whole reply is returned.
QString EmulatedDLLG2::DLLG2_ObtemRetornos(int canal, int tamanho) {
  log().add(QStringLiteral("DLLG2_ObtemRetornos(%1,%2)").arg(canal).arg(tamanho));
  const auto it = canais_.find(canal);
  return it == canais_.end() ? QString() : it->second.retorno;
}

// The first entry with the name wins. A missing parameter and an empty one both return an empty
// text, so commands that must tell them apart pass existe.
QString EmulatedDLLG2::param(const Canal& c, const QString& nome, bool* existe) const {
  for (const auto& [n, v] : c.params)
    if (n == nome) {
      if (existe) *existe = true;
      return v;
    }
  if (existe) *existe = false;
  return {};
}

// Tries the command names one after another and returns the code of the first match. Most
// parameter checks come before the core is called, so a bad value leaves the printer's state
// alone.
int EmulatedDLLG2::executa(Canal& c, const QString& comando) {
  FiscalPrinterCore& ecf = core();
  auto p = [&](const char* nome, bool* existe = nullptr) { return param(c, QString::fromLatin1(nome), existe); };
  auto texto = [](QString t) { return t.replace(QLatin1String("\\n"), QLatin1String("\n")); };
  // Prints line by line and stops at the first answer that is not Ok. An empty text still counts
  // as one empty line.
  auto imprime = [&](const QString& linhas) {
    for (const QString& l : texto(linhas).split(u'\n')) {
      const FiscalAnswer a =
          ecf.openDocument() == OpenDocument::LinkedVoucher ? ecf.printLinkedVoucher(l) : ecf.printManagerialReport(l);
      if (a != FiscalAnswer::Ok) return a;
    }
    return FiscalAnswer::Ok;
  };
  // Commands that only read or keep something still need a printer that answers.
  const bool leitura = comando == u"LeInteiro" || comando == u"DefineGerencial" || comando == u"CortaPapel" ||
                       (comando == u"ImprimeTexto" && ecf.openDocument() == OpenDocument::Coupon);
  // These commands would otherwise succeed without touching the printer, so it is asked first.
  // ImprimeTexto outside a coupon is left out because its printing calls give their own answer.
  if (leitura)
    if (const FiscalAnswer a = ecf.ask(); a != FiscalAnswer::Ok) return codigo(a);

  if (comando == u"LeInteiro") {
    const QString nome = p("NomeInteiro");
    QString valor;
    if (nome == u"EstadoFiscal") {
      switch (ecf.openDocument()) {
        case OpenDocument::None:
          valor = QStringLiteral("1");
          break;
        case OpenDocument::Coupon:
          valor = ecf.couponState() == CouponState::Selling ? QStringLiteral("2") : QStringLiteral("4");
          break;
        case OpenDocument::ManagerialReport:
          valor = QStringLiteral("32");
          break;
        case OpenDocument::LinkedVoucher:
        case OpenDocument::NonFiscalReceipt:
          valor = QStringLiteral("64");
          break;
      }
    } else if (nome == u"COO") {
      // While a coupon is open its own numbers are reported; otherwise the printer's counters are.
      valor = QString::number(ecf.couponOpen() ? ecf.coupon().coo : ecf.counters().coo);
    } else if (nome == u"CCF") {
      valor = QString::number(ecf.couponOpen() ? ecf.coupon().ccf : ecf.counters().ccf);
    } else if (nome == u"TipoUltimoDocEmitido") {
      switch (ecf.lastDocument()) {
        case LastDocument::None:
          valor = QStringLiteral("0");
          break;
        case LastDocument::Coupon:
          valor = QStringLiteral("1");
          break;
        case LastDocument::LinkedVoucher:
          valor = QStringLiteral("12");
          break;
        case LastDocument::VoucherReversal:
          valor = QStringLiteral("13");
          break;
        case LastDocument::ManagerialReport:
          valor = QStringLiteral("2");
          break;
        case LastDocument::NonFiscalReceipt:
          valor = QStringLiteral("4");
          break;
        case LastDocument::XReport:
          valor = QStringLiteral("5");
          break;
        case LastDocument::ZReduction:
          valor = QStringLiteral("6");
          break;
      }
    } else {
      return 11002;
    }
    c.retorno = kPrefixo + valor;
    return 0;
  }
  if (comando == u"DefineGerencial") {
    // Trimming and upper case make " Vendas " and "VENDAS" the same report.
    const QString nome = p("NomeGerencial").trimmed().toUpper();
    if (nome.isEmpty()) return 8021;
    if (!gerenciais_.contains(nome)) gerenciais_ << nome;
    // The list index starts at 0 and the code at 1, so the first name gives "01". AbreGerencial
    // turns "01" back into index 0, which is why the order of the list must not change.
    c.retorno = kPrefixo + QStringLiteral("%1").arg(gerenciais_.indexOf(nome) + 1, 2, 10, QLatin1Char('0'));
    return 0;
  }
  if (comando == u"AbreGerencial") {
    bool ok = false;
    const int i = p("CodGerencial").trimmed().toInt(&ok);
    // The range is checked before the list is indexed; an undefined report therefore gives 8018
    // even when another document is open.
    if (!ok || i < 1 || i > gerenciais_.size()) return 8018;
    if (ecf.openDocument() != OpenDocument::None) return 8000;
    return codigo(ecf.printManagerialReport(gerenciais_[i - 1]));
  }
  if (comando == u"AbreCupomFiscal")
    return codigo(ecf.openCoupon(p("IdConsumidor"), p("NomeConsumidor"), p("EnderecoConsumidor")));
  if (comando == u"VendeItem") {
    const auto preco = libraryNumber(p("PrecoUnitario"), 0);
    const auto qtd = libraryNumber(p("Quantidade"), 0);
    // Missing or empty values are reported as 11005 before unreadable ones as 11002.
    if (p("CodAliquota").isEmpty() || p("PrecoUnitario").isEmpty() || p("Quantidade").isEmpty()) return 11005;
    if (!preco || !qtd) return 11002;
    FiscalPrinterCore::ItemSale it;
    it.code = p("CodProduto");
    it.description = p("NomeProduto");
    it.taxCode = p("CodAliquota").trimmed();
    it.unit = p("Unidade");
    // The raw value counts ten-thousandths, so a quantity of 1.5 goes from 15000 to 1500
    // thousandths.
    it.quantityMilli = qtd->raw() / 10;
    it.unitPrice = *preco;
    return codigo(ecf.sellItem(it));
  }
  if (comando == u"AcresceItemFiscal") {
    const auto v = libraryNumber(p("ValorAcrescimo"), 0);
    if (!v) return 11002;
    // Only a discount (a negative amount) is taken on an item.
    if (*v >= Currency()) return 8051;
    // The sign is turned because the core takes a discount as a positive amount: -1.50 becomes
    // 1.50. Zero was already refused above.
    return codigo(ecf.discountLastItem(-*v));
  }
  if (comando == u"AcresceSubtotal") {
    // Once the coupon has left its selling state the subtotal has been fixed, so a second
    // adjustment stops here. With no coupon open the core gives the answer.
    if (ecf.openDocument() == OpenDocument::Coupon && ecf.couponState() != CouponState::Selling) return 8078;
    bool absoluto = false;
    // The mere presence of ValorAcrescimo selects an amount, even if it is empty; only when it is
    // absent is ValorPercentual read.
    const QString valor = p("ValorAcrescimo", &absoluto);
    const auto v = libraryNumber(absoluto ? valor : p("ValorPercentual"), 0);
    if (!v) return 11002;
    Currency ajuste = *v;
    // With items of 50.00 and -10 percent the adjustment is -5.00, which the next line passes as a
    // discount of 5.00. A zero adjustment starts the closing with the total unchanged.
    if (!absoluto) ajuste = (ecf.coupon().itemsTotal() * *v / Currency::fromUnits(100)).rounded(2);
    return codigo(ajuste >= Currency() ? ecf.startClosing(ajuste, {}) : ecf.startClosing({}, -ajuste));
  }
  if (comando == u"PagaCupom") {
    const auto v = libraryNumber(p("Valor"), 0);
    return v ? codigo(pagaTotalizando(p("CodMeioPagamento"), *v)) : 11002;
  }
  if (comando == u"ImprimeTexto") {
    // Inside a coupon the text goes with its closing; in a report or voucher it is printed now.
    if (ecf.openDocument() == OpenDocument::Coupon) {
      // Successive texts are joined with nothing between them, so the caller supplies its own line
      // breaks.
      textoCupom_ += texto(p("TextoLivre"));
      return 0;
    }
    if (ecf.openDocument() == OpenDocument::None) return 8000;
    return codigo(imprime(p("TextoLivre")));
  }
  if (comando == u"EncerraDocumento") {
    switch (ecf.openDocument()) {
      case OpenDocument::Coupon: {
        const QString mensagem = textoCupom_ + texto(p("TextoPromocional"));
        const FiscalAnswer a = ecf.finishClosing(mensagem);
        // The collected text is dropped only after a successful closing, so a repeated
        // EncerraDocumento after a busy or failed one still prints it.
        if (a == FiscalAnswer::Ok) textoCupom_.clear();
        return codigo(a);
      }
      case OpenDocument::LinkedVoucher:
        return codigo(ecf.closeLinkedVoucher());
      case OpenDocument::ManagerialReport:
        return codigo(ecf.closeManagerialReport());
      case OpenDocument::NonFiscalReceipt:
        return codigo(ecf.closeNonFiscal({}));
      case OpenDocument::None:
        return 15012;
    }
  }
  if (comando == u"AbreCreditoDebito") return codigo(ecf.openLinkedVoucher(formaPorCodigo(p("CodMeioPagamento"))));
  if (comando == u"CortaPapel") return 0;
  if (comando == u"AbreGaveta") return codigo(ecf.openDrawer());
  if (comando == u"CancelaItemFiscal") {
    bool ok = false;
    const int n = p("NumItem").trimmed().toInt(&ok);
    return ok ? codigo(ecf.cancelItem(n)) : 11002;
  }
  if (comando == u"CancelaCupom") return codigo(ecf.cancelCoupon());
  if (comando == u"EstornaCreditoDebito") {
    bool existe = false;
    const QString coo = p("COO", &existe).trimmed();
    // An absent COO gives 11005; one that is present but empty, not a number or below 1 gives
    // 11002.
    if (!existe) return 11005;
    bool ok = false;
    const int n = coo.toInt(&ok);
    if (!ok || n <= 0) return 11002;
    return codigo(ecf.reverseLinkedVoucher(n));
  }
  if (comando == u"ImprimeCheque" || comando == u"ExpulsaDocumento") {
    if (const FiscalAnswer a = ecf.ask(); a != FiscalAnswer::Ok) return codigo(a);
    if (comando == u"ExpulsaDocumento") {
      ++expulsos_;
      return 0;
    }
    bool valor = false;
    p("Valor", &valor);
    // Only the presence of Valor is checked, not its content.
    if (!valor) return 11005;
    // The whole list is copied, so clearing the channel's parameters later does not change the
    // recorded cheque.
    cheques_.push_back(c.params);
    return 0;
  }
  if (comando == u"EmiteLeituraX") return codigo(ecf.xReport());
  if (comando == u"EmiteReducaoZ") return codigo(ecf.zReduction());
  if (comando == u"AcertaHorarioVerao") {
    bool existe = false;
    const QString entrada = p("EntradaHV", &existe).trimmed();
    if (!existe) return 11005;
    if (entrada != u"1" && entrada != u"0") return 11002;
    return codigo(ecf.setSummerTime(entrada == u"1"));
  }
  // An unknown name still counts as a command taken: ExecutaComando answers 1 and the caller sees
  // 11006 through ObtemCodErro.
  return 11006;
}

}  // namespace vd::devices
