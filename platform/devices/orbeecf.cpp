/*
 * Emulates a fiscal printer component on top of a FiscalPrinterCore, which holds the open
 * document, the counters and the payment forms. Most commands go through core(), which logs the
 * call, applies a failure set for that command and returns the core; exige then turns any refusal
 * into an exception. Beside the core stands estado_, a state of the component's own that can block
 * sales while a Z reduction is due, and Estado() combines the two. Totals and report names for
 * non-fiscal work are kept here as lists. Without a linked printer, commands that need core()
 * throw, while the others work on estado_ alone.
 */
#include "platform/devices/orbeecf.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>

#include "platform/core/paths.h"
#include "platform/devices/fiscalcore.h"

namespace vd::devices {

namespace {

// A printer's answer other than Ok as the component's exception.
void exige(FiscalAnswer a) {
  if (a != FiscalAnswer::Ok) throw FiscalPrinterError(fiscalAnswerText(a).toStdString());
}

// Amounts given as doubles are rounded to cents before the core sees them, so 12.3456 arrives as
// 12.35.
Currency valor(double v) {
  return Currency::fromDouble(v).rounded(2);
}

// Pads with zeros on the left, 42 giving 000042; a number of more than six digits is not cut.
QString seisDigitos(int n) {
  return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

QString indiceDoisDigitos(int n) {
  return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

bool mesmaDescricao(const QString& a, const QString& b, bool ignoraCaixa) {
  return a.compare(b, ignoraCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

}  // namespace

// The index is compared as text. The emulator lists its forms as 01, 02 and so on, so "01" finds
// the first form and "1" finds none.
std::optional<FormaPagamentoOrbe> OrbeECF::AchaFPGIndice(const QString& indice) {
  for (const FormaPagamentoOrbe& f : FormasPagamento())
    if (f.Indice == indice.trimmed()) return f;
  return std::nullopt;
}

// Looks for a whole match among all forms first and tries shortened names only after that, so a
// complete name wins over a cut one. A blank search finds nothing, and exata stops the search
// after the first pass.
std::optional<FormaPagamentoOrbe> OrbeECF::AchaFPGDescricao(const QString& descricao, bool exata, bool ignoraCaixa) {
  const QString procurada = descricao.trimmed();
  if (procurada.isEmpty()) return std::nullopt;
  // Read once for both passes, since each FormasPagamento() is a printer command of its own in the
  // emulator.
  const QList<FormaPagamentoOrbe> formas = FormasPagamento();
  for (const FormaPagamentoOrbe& f : formas)
    if (mesmaDescricao(f.Descricao.trimmed(), procurada, ignoraCaixa)) return f;
  if (exata) return std::nullopt;
  // The printer cut a long description to what it keeps.
  for (const FormaPagamentoOrbe& f : formas)
    if (f.Descricao.trimmed().size() == kLarguraFormaOrbe &&
        mesmaDescricao(f.Descricao.trimmed(), procurada.left(kLarguraFormaOrbe), ignoraCaixa))
      return f;
  return std::nullopt;
}

// Each copy is a complete report: 2 copies of 3 lines make two openings, six lines and two
// closings. Zero copies or fewer print nothing.
void OrbeECF::RelatorioGerencial(const QStringList& linhas, int vias, int indice) {
  for (int via = 0; via < vias; ++via) {
    AbreRelatorioGerencial(indice);
    for (const QString& linha : linhas) LinhaRelatorioGerencial(linha);
    FechaRelatorio();
  }
}

// Accepts COM1 to COM99, LPT1 to LPT9 and USB in either letter case, so COM0 and COM100 fail.
// Whatever starts with a slash passes as a path, without a look at whether it exists.
bool portaOrbeValida(const QString& porta) {
  static const QRegularExpression nome(QStringLiteral("^(COM[1-9][0-9]?|LPT[1-9]|USB)$"),
                                       QRegularExpression::CaseInsensitiveOption);
  return nome.match(porta.trimmed()).hasMatch() || porta.startsWith(u'/');
}

// Only the folder is kept here; impressora() builds the core on it at first use.
EmulatedOrbeECF::EmulatedOrbeECF(QString pasta, std::shared_ptr<CallLog> log)
    : log_(std::move(log)), vinculada_(true), pasta_(std::move(pasta)) {}

// The core may be shared with other holders, which then see the same documents and counters as
// this component.
EmulatedOrbeECF::EmulatedOrbeECF(std::shared_ptr<FiscalPrinterCore> core, std::shared_ptr<CallLog> log)
    : log_(std::move(log)), vinculada_(true), core_(std::move(core)) {}

// Null stands for a component without a printer: core() turns that into an exception, while
// Estado, EmLinha and the cancellations carry on without one. Otherwise the core is built once, in
// the program folder when no other was given.
FiscalPrinterCore* EmulatedOrbeECF::impressora() {
  if (!vinculada_) return nullptr;
  if (!core_) core_ = std::make_shared<FiscalPrinterCore>(pasta_.isEmpty() ? vd::programFolder() : pasta_);
  return core_.get();
}

// The call is logged before it can be refused, so the log shows failed attempts too. The failure
// test uses the text before the first parenthesis: VendeItem(123) is looked up as VendeItem, and
// one entry covers whatever arguments come.
FiscalPrinterCore& EmulatedOrbeECF::core(const QString& comando) {
  log_->add(comando);
  confere(comando.section(u'(', 0, 0));
  FiscalPrinterCore* c = impressora();
  if (!c) throw FiscalPrinterError("the component has no printer");
  return *c;
}

// falhas_ holds bare command names, and a name keeps failing for as long as it stays there, since
// nothing is removed here.
void EmulatedOrbeECF::confere(const QString& comando) {
  if (falhas_.contains(comando)) throw FiscalPrinterError(("printer refused " + comando).toStdString());
}

// The component turns inactive first and active only after model, port and printer have passed, so
// a throw on the way leaves it inactive even if it was active before.
void EmulatedOrbeECF::Ativar() {
  log_->add(QStringLiteral("Ativar(%1,%2)").arg(propriedades.modelo).arg(propriedades.porta));
  ativo_ = false;
  confere(QStringLiteral("Ativar"));
  if (propriedades.modelo < kPrimeiroModeloOrbe || propriedades.modelo > kUltimoModeloOrbe)
    throw FiscalPrinterError("Modelo de ECF não definido");
  // The virtual printer writes to a receipt printer or a file, which it opens when it prints.
  if (propriedades.ecfVirtual && propriedades.porta.trimmed().isEmpty())
    throw FiscalPrinterError("Porta da impressora não informada");
  // A physical printer needs a port name of a known form, whereas the virtual one is content with
  // any that is not blank.
  if (!propriedades.ecfVirtual && !portaOrbeValida(propriedades.porta))
    throw FiscalPrinterError(("Porta inválida: " + propriedades.porta).toStdString());
  if (FiscalPrinterCore* c = impressora()) {
    exige(c->ask());
    // Marks where this activation's printing starts; Desativar copies only documents numbered
    // above it.
    cooAtivacao_ = c->counters().coo;
  }
  ativo_ = true;
}

void EmulatedOrbeECF::Desativar() {
  log_->add(QStringLiteral("Desativar"));
  // The virtual printer on a file port: what it printed while active lands in that file, document after document.
  const QString porta = propriedades.porta.trimmed();
  FiscalPrinterCore* c = nullptr;
  // Paths under /dev/ are devices, not files to collect documents in. In the cases with nothing to
  // copy c stays null, which skips the block below.
  if (ativo_ && propriedades.ecfVirtual && porta.startsWith(u'/') && !porta.startsWith(QLatin1String("/dev/")))
    c = impressora();
  if (c && c->counters().coo > cooAtivacao_) {
    QFile arquivo(porta);
    // Appending keeps what earlier activations wrote. If the file does not open, the component is
    // deactivated all the same.
    if (arquivo.open(QIODevice::Append)) {
      // With a counter of 120 at activation and 123 now, documents 121, 122 and 123 are written,
      // each ended by a line feed.
      for (int coo = cooAtivacao_ + 1; coo <= c->counters().coo; ++coo)
        arquivo.write((c->journalLines(coo).join(u'\n') + u'\n').toUtf8());
    }
  }
  // With this cleared, a second Desativar finds nothing to copy, so no document is written twice.
  ativo_ = false;
}

// The core's open document decides first, and estado_ counts only when none is open or no printer
// is linked. A coupon open in the core therefore reads as Venda or Pagamento even while estado_ is
// RequerZ. Unlike the commands, this query leaves no log entry.
EstadoOrbe EmulatedOrbeECF::Estado() {
  confere(QStringLiteral("Estado"));
  FiscalPrinterCore* c = impressora();
  if (!c) return estado_;
  exige(c->ask());
  switch (c->openDocument()) {
    case OpenDocument::Coupon:
      return c->couponState() == CouponState::Selling ? EstadoOrbe::Venda : EstadoOrbe::Pagamento;
    case OpenDocument::ManagerialReport:
      return EstadoOrbe::Relatorio;
    case OpenDocument::NonFiscalReceipt:
      // Once subtotalled a receipt takes its payments, as a coupon does.
      return c->nonFiscal().state == NonFiscalReceipt::State::Registering ? EstadoOrbe::NaoFiscal
                                                                           : EstadoOrbe::Pagamento;
    // A linked voucher gives the same state as a receipt still registering items, so the state
    // alone does not tell them apart.
    case OpenDocument::LinkedVoucher:
      return EstadoOrbe::NaoFiscal;
    // Nothing is open in the core here, so the four states that describe an open document read as
    // Livre.
    case OpenDocument::None:
      break;
  }
  // With no document open the state set aside (a Z reduction due, blocked) still holds.
  return estado_ == EstadoOrbe::Venda || estado_ == EstadoOrbe::Pagamento || estado_ == EstadoOrbe::Relatorio ||
                 estado_ == EstadoOrbe::NaoFiscal
             ? EstadoOrbe::Livre
             : estado_;
}

void EmulatedOrbeECF::TestaPodeAbrirCupom() {
  const EstadoOrbe e = Estado();
  // Livre alone passes; a due Z reduction has its own message so that the caller can tell it from
  // a document left open.
  if (e != EstadoOrbe::Livre) throw FiscalPrinterError(e == EstadoOrbe::RequerZ ? "Requer Z" : "printer not free");
}

void EmulatedOrbeECF::AbreCupom(const QString& documento, const QString& nome, const QString& endereco) {
  FiscalPrinterCore& c = core(QStringLiteral("AbreCupom(%1)").arg(documento));
  // The core is not told of estado_, so the block is applied here, with the answer the core has
  // for a pending reduction.
  if (estado_ == EstadoOrbe::RequerZ || estado_ == EstadoOrbe::Bloqueada) exige(FiscalAnswer::ZPending);
  exige(c.openCoupon(documento, nome, endereco));
}

QString EmulatedOrbeECF::NumCupom() {
  FiscalPrinterCore& c = core(QStringLiteral("NumCupom"));
  exige(c.ask());
  // An open coupon answers with its own number, otherwise the printer's document counter is given.
  return seisDigitos(c.couponOpen() ? c.coupon().coo : c.counters().coo);
}

void EmulatedOrbeECF::VendeItem(const ItemOrbe& item) {
  FiscalPrinterCore& c = core(QStringLiteral("VendeItem(%1)").arg(item.codigo));
  // The component's own checks, before the printer is asked.
  if (item.quantidade <= 0) throw FiscalPrinterError("Quantidade inválida");
  if (item.unitario <= 0) throw FiscalPrinterError("Preço unitário inválido");
  // The amount carries no sign, because tipo gives the direction: 2.00 with D is a discount and
  // with A a surcharge.
  if (item.descontoAcrescimo < 0) throw FiscalPrinterError("Valor de desconto ou acréscimo inválido");
  if (item.aliquota.trimmed().isEmpty()) throw FiscalPrinterError("Alíquota não informada");
  FiscalPrinterCore::ItemSale it;
  it.code = item.codigo;
  it.description = item.descricao;
  it.taxCode = item.aliquota;
  it.unit = item.unidade;
  // The core counts quantity in whole thousandths, 1.255 being 1255. Rounding matters because the
  // product of doubles can land just under the whole number, and truncation would then lose a
  // thousandth.
  it.quantityMilli = std::llround(item.quantidade * 1000);
  // Not rounded to cents as the discount is, because a unit price can have more than two decimals.
  it.unitPrice = Currency::fromDouble(item.unitario);
  // The letters are matched exactly; with another tipo neither field is set and the item goes
  // without adjustment.
  if (item.tipo == u"D") it.discount = valor(item.descontoAcrescimo);
  if (item.tipo == u"A") it.surcharge = valor(item.descontoAcrescimo);
  exige(c.sellItem(it));
}

void EmulatedOrbeECF::CancelaItemFiscal(int numeroItem) {
  exige(core(QStringLiteral("CancelaItemFiscal(%1)").arg(numeroItem)).cancelItem(numeroItem));
}

void EmulatedOrbeECF::SubtotalizaCupom(double acrescimoDesconto) {
  FiscalPrinterCore& c = core(QStringLiteral("SubtotalizaCupom(%1)").arg(acrescimoDesconto, 0, 'f', 2));
  const Currency v = valor(acrescimoDesconto);
  // One signed amount serves both cases: -5.00 becomes a discount of 5.00, and 5.00 a surcharge.
  // Rounding comes before the sign test, so -0.001 counts as zero.
  exige(v < Currency() ? c.startClosing({}, -v) : c.startClosing(v, {}));
}

void EmulatedOrbeECF::EfetuaPagamento(const QString& forma, double v, const QString& observacao) {
  FiscalPrinterCore& c = core(QStringLiteral("EfetuaPagamento(%1,%2)").arg(forma).arg(v, 0, 'f', 2));
  // The form is resolved before the payment is asked, so one that is not programmed throws with
  // nothing paid.
  exige(c.pay(formaDe(c, forma), valor(v), observacao));
}

void EmulatedOrbeECF::FechaCupom(const QString& observacao) {
  exige(core(QStringLiteral("FechaCupom")).finishClosing(observacao));
}

QString EmulatedOrbeECF::NumCCF() {
  FiscalPrinterCore& c = core(QStringLiteral("NumCCF"));
  // Asked before the counter is read, so a printer that refuses raises an exception and no number
  // is returned.
  exige(c.ask());
  return seisDigitos(c.counters().ccf);
}

void EmulatedOrbeECF::AbreGaveta() {
  exige(core(QStringLiteral("AbreGaveta")).openDrawer());
}

void EmulatedOrbeECF::AbreCupomVinculado(const QString& forma) {
  FiscalPrinterCore& c = core(QStringLiteral("AbreCupomVinculado(%1)").arg(forma));
  exige(c.openLinkedVoucher(formaDe(c, forma)));
}

void EmulatedOrbeECF::AbreCupomVinculado(const QString& coo, const QString& indice, double v) {
  FiscalPrinterCore& c =
      core(QStringLiteral("AbreCupomVinculado(%1,%2,%3)").arg(coo, indice).arg(v, 0, 'f', 2));
  // The index is resolved as the form is in the other overload, so both reach the same core call.
  exige(c.openLinkedVoucher(formaDe(c, indice)));
}

void EmulatedOrbeECF::LinhaCupomVinculado(const QString& linha) {
  exige(core(QStringLiteral("LinhaCupomVinculado")).printLinkedVoucher(linha));
}

void EmulatedOrbeECF::FechaCupomVinculado() {
  exige(core(QStringLiteral("FechaCupomVinculado")).closeLinkedVoucher());
}

void EmulatedOrbeECF::LinhaRelatorioGerencial(const QString& linha) {
  FiscalPrinterCore& c = core(QStringLiteral("LinhaRelatorioGerencial"));
  // The virtual printer heads each report with the establishment it prints for.
  if (propriedades.ecfVirtual && ECFVirtual && c.openDocument() != OpenDocument::ManagerialReport) {
    // A copy, so that the line added below does not pile up in the caller's Cabecalho from report
    // to report. The test on the open document keeps the heading to the start of a report.
    QStringList cabecalho = ECFVirtual->Cabecalho;
    // One filled number is enough for the line to be printed; with all three empty the heading is
    // Cabecalho alone.
    if (!ECFVirtual->CNPJ.isEmpty() || !ECFVirtual->IE.isEmpty() || !ECFVirtual->IM.isEmpty())
      cabecalho << QStringLiteral("CNPJ: %1 IE: %2 IM: %3").arg(ECFVirtual->CNPJ, ECFVirtual->IE, ECFVirtual->IM);
    for (const QString& l : cabecalho) exige(c.printManagerialReport(l));
  }
  exige(c.printManagerialReport(linha));
}

// Answers false where other commands throw, both for a failure set on it and for a printer that
// does not answer Ok. An active component without a printer counts as on line.
bool EmulatedOrbeECF::EmLinha(int timeOut) {
  log_->add(QStringLiteral("EmLinha(%1)").arg(timeOut));
  if (!ativo_ || falhas_.contains(QStringLiteral("EmLinha"))) return false;
  FiscalPrinterCore* c = impressora();
  return !c || c->ask() == FiscalAnswer::Ok;
}

void EmulatedOrbeECF::FechaRelatorio() {
  // The component closes whichever report is open: a managerial report or a linked voucher.
  FiscalPrinterCore& c = core(QStringLiteral("FechaRelatorio"));
  // With nothing open the managerial closing is still asked, and the core's answer decides. A
  // refusal throws before estado_ is touched.
  exige(c.openDocument() == OpenDocument::LinkedVoucher ? c.closeLinkedVoucher() : c.closeManagerialReport());
  // The report is over: the printer takes coupons and their cancellation again.
  if (estado_ == EstadoOrbe::Relatorio) estado_ = EstadoOrbe::Livre;
}

namespace {

// The component's call as logged.
QString chamadaMovimento(const char* nome, double v, const QString& descricaoRecibo, const QString& descricaoPagamento,
                         int figura) {
  // The name has to stay in front of the parenthesis, since core() takes it from there to look up
  // a set failure.
  return QStringLiteral("%1(%2,%3,%4,%5)")
      .arg(QLatin1String(nome))
      .arg(v, 0, 'f', 2)
      .arg(descricaoRecibo, descricaoPagamento)
      .arg(figura);
}

// The change fund or bleed; the observation goes without its trailing blanks and line feeds.
void movimento(FiscalPrinterCore& c, FiscalPrinterCore::CashMovement tipo, double v, QString observacao,
               const QString& descricaoPagamento) {
  while (!observacao.isEmpty() && observacao.back().isSpace()) observacao.chop(1);
  exige(c.cashMovement(tipo, valor(v), descricaoPagamento, observacao));
}

}  // namespace

void EmulatedOrbeECF::Sangria(double v, const QString& observacao, const QString& descricaoRecibo,
                              const QString& descricaoPagamento, int figura) {
  // core() runs while the arguments are prepared, so the log entry and the failure test come
  // before any cash is moved.
  movimento(core(chamadaMovimento("Sangria", v, descricaoRecibo, descricaoPagamento, figura)),
            FiscalPrinterCore::CashMovement::Bleed, v, observacao, descricaoPagamento);
}

void EmulatedOrbeECF::Suprimento(double v, const QString& observacao, const QString& descricaoRecibo,
                                 const QString& descricaoPagamento, int figura) {
  movimento(core(chamadaMovimento("Suprimento", v, descricaoRecibo, descricaoPagamento, figura)),
            FiscalPrinterCore::CashMovement::Supply, v, observacao, descricaoPagamento);
}

namespace {

// The component prints a vertical bar (or a carriage return) of an observation as a line break.
QString linhasObservacao(const QString& observacao) {
  // Works on a copy, leaving the caller's text as it was; "a|b" comes out as two lines.
  return QString(observacao).replace(u'|', u'\n').replace(u'\r', u'\n');
}

}  // namespace

void EmulatedOrbeECF::AbreNaoFiscal(const QString& documento, const QString& nome, const QString& endereco) {
  FiscalPrinterCore& c = core(QStringLiteral("AbreNaoFiscal(%1)").arg(documento));
  // Receipts follow the rule of AbreCupom: in these two states the core is not asked to open
  // anything.
  if (estado_ == EstadoOrbe::RequerZ || estado_ == EstadoOrbe::Bloqueada) exige(FiscalAnswer::ZPending);
  exige(c.openNonFiscal());
}

void EmulatedOrbeECF::RegistraItemNaoFiscal(const QString& codigo, double v, const QString& observacao) {
  FiscalPrinterCore& c = core(QStringLiteral("RegistraItemNaoFiscal(%1,%2)").arg(codigo).arg(v, 0, 'f', 2));
  bool ok = false;
  // The code is a position counted from one in totalizadoresNaoFiscais, so "2" and "02" both pick
  // the second entry; text, 0 or a number past the end throws.
  const int indice = codigo.trimmed().toInt(&ok);
  if (!ok || indice < 1 || indice > totalizadoresNaoFiscais.size())
    throw FiscalPrinterError("Totalizador não fiscal não programado");
  // The core is given the total's description, not its position, so the order of the list matters
  // only on this side.
  exige(c.registerNonFiscal(totalizadoresNaoFiscais[indice - 1].descricao, valor(v), linhasObservacao(observacao)));
}

void EmulatedOrbeECF::SubtotalizaNaoFiscal(double desconto, const QString& mensagem) {
  FiscalPrinterCore& c = core(QStringLiteral("SubtotalizaNaoFiscal(%1)").arg(desconto, 0, 'f', 2));
  // Only a zero discount goes on to the core. The test follows core(), so a rejected attempt is
  // logged too.
  if (desconto != 0) throw FiscalPrinterError("Desconto não permitido no comprovante não fiscal");
  exige(c.subtotalNonFiscal());
}

void EmulatedOrbeECF::EfetuaPagamentoNaoFiscal(const QString& forma, double v, const QString& observacao,
                                               bool imprimeVinculado) {
  FiscalPrinterCore& c = core(QStringLiteral("EfetuaPagamentoNaoFiscal(%1,%2)").arg(forma).arg(v, 0, 'f', 2));
  exige(c.payNonFiscal(formaDe(c, forma), valor(v), linhasObservacao(observacao)));
}

void EmulatedOrbeECF::FechaNaoFiscal(const QString& observacao, int figura) {
  exige(core(QStringLiteral("FechaNaoFiscal")).closeNonFiscal(linhasObservacao(observacao)));
}

void EmulatedOrbeECF::CancelaNaoFiscal() {
  exige(core(QStringLiteral("CancelaNaoFiscal")).cancelNonFiscal());
}

namespace {

// The open document's total, or what was paid of it; 0 with none open.
double doDocumentoAberto(FiscalPrinterCore& c, bool pago) {
  exige(c.ask());
  switch (c.openDocument()) {
    case OpenDocument::Coupon:
      return (pago ? c.coupon().paid() : c.coupon().total()).toDouble();
    case OpenDocument::NonFiscalReceipt:
      return (pago ? c.nonFiscal().paid() : c.nonFiscal().total()).toDouble();
    // Managerial reports and linked vouchers come here as well and read as 0.
    default:
      return 0;
  }
}

}  // namespace

double EmulatedOrbeECF::Subtotal() {
  return doDocumentoAberto(core(QStringLiteral("Subtotal")), false);
}

double EmulatedOrbeECF::TotalPago() {
  return doDocumentoAberto(core(QStringLiteral("TotalPago")), true);
}

// Turns a caller's code into the name the core uses. An empty answer means that the form is
// unknown, and throwing here keeps payments and vouchers from reaching the core with it.
QString EmulatedOrbeECF::formaDe(FiscalPrinterCore& c, const QString& forma) {
  const QString f = c.paymentFormByCode(forma);
  if (f.isEmpty()) throw FiscalPrinterError("Forma de pagamento não programada");
  return f;
}

// Only checks that the printer answers. Nothing is cached, because FormasPagamento() reads the
// core's list at each call.
void EmulatedOrbeECF::CarregaFormasPagamento() {
  FiscalPrinterCore& c = core(QStringLiteral("CarregaFormasPagamento"));
  exige(c.ask());
}

QList<FormaPagamentoOrbe> EmulatedOrbeECF::FormasPagamento() {
  QList<FormaPagamentoOrbe> r;
  const QStringList formas = core(QStringLiteral("FormasPagamento")).paymentForms();
  // The index is the place in the core's list counted from one, so the third form is 03.
  for (int i = 0; i < formas.size(); ++i) r.append({indiceDoisDigitos(i + 1), formas[i], true});
  return r;
}

void EmulatedOrbeECF::ProgramaFormaPagamento(const QString& descricao, bool permiteVinculado, const QString& posicao) {
  FiscalPrinterCore& c = core(QStringLiteral("ProgramaFormaPagamento(%1,%2,%3)")
                                  .arg(descricao, permiteVinculado ? QStringLiteral("1") : QStringLiteral("0"), posicao));
  // Cutting the name to the width the printer keeps is what makes the second pass of
  // AchaFPGDescricao necessary.
  exige(c.programPaymentForm(descricao.trimmed().left(kLarguraFormaOrbe)));
}

void EmulatedOrbeECF::CarregaComprovantesNaoFiscais() {
  exige(core(QStringLiteral("CarregaComprovantesNaoFiscais")).ask());
}

// Built from the list held here and not from the core, so it needs no printer and leaves no log
// entry.
QList<ComprovanteNaoFiscalOrbe> EmulatedOrbeECF::ComprovantesNaoFiscais() {
  QList<ComprovanteNaoFiscalOrbe> r;
  for (int i = 0; i < totalizadoresNaoFiscais.size(); ++i)
    r.append({indiceDoisDigitos(i + 1), totalizadoresNaoFiscais[i].descricao, totalizadoresNaoFiscais[i].tipo});
  return r;
}

void EmulatedOrbeECF::ProgramaComprovanteNaoFiscal(const QString& descricao, const QString& tipo,
                                                   const QString& posicao) {
  FiscalPrinterCore& c = core(QStringLiteral("ProgramaComprovanteNaoFiscal(%1,%2,%3)").arg(descricao, tipo, posicao));
  // The printer has to answer before the list may change, although the total itself is kept on
  // this side.
  exige(c.ask());
  if (descricao.trimmed().isEmpty() || (tipo != u"+" && tipo != u"-"))
    throw FiscalPrinterError("Totalizador não fiscal inválido");
  // Added at the end, so positions already handed out still point to the same totals.
  totalizadoresNaoFiscais.append({descricao.trimmed(), tipo});
}

QStringList EmulatedOrbeECF::RelatoriosGerenciais() {
  exige(core(QStringLiteral("RelatoriosGerenciais")).ask());
  return relatoriosGerenciais;
}

void EmulatedOrbeECF::ProgramaRelatoriosGerenciais(const QString& descricao, const QString& posicao) {
  exige(core(QStringLiteral("ProgramaRelatoriosGerenciais(%1,%2)").arg(descricao, posicao)).ask());
  const QString nome = descricao.trimmed();
  bool ok = true;
  const int indice = posicao.trimmed().isEmpty() ? relatoriosGerenciais.size() + 1 : posicao.trimmed().toInt(&ok);
  // With two names in the list, position 3 or a blank one appends, 1 or 2 replaces, and 0 or 4
  // throws, so no gap can arise.
  if (nome.isEmpty() || !ok || indice < 1 || indice > relatoriosGerenciais.size() + 1)
    throw FiscalPrinterError("Relatório gerencial inválido");
  // A known name keeps its place even when another position was asked for, which avoids
  // duplicates.
  if (relatoriosGerenciais.contains(nome)) return;
  if (indice > relatoriosGerenciais.size())
    relatoriosGerenciais.append(nome);
  else
    relatoriosGerenciais[indice - 1] = nome;
}

void EmulatedOrbeECF::SetLinhasEntreCupons(int linhas) {
  // Neither core() nor confere() is called, so this works without a printer and a set failure does
  // not affect it.
  log_->add(QStringLiteral("LinhasEntreCupons(%1)").arg(linhas));
  linhasEntreCupons_ = linhas;
}

void EmulatedOrbeECF::EnviaComando(const QByteArray& comando, int esperaMs) {
  log_->add(QStringLiteral("EnviaComando(%1,%2)").arg(QString::fromLatin1(comando.toHex(' ').toUpper())).arg(esperaMs));
  // A sequence or model that does not match the test below is logged and has no further effect.
  confere(QStringLiteral("EnviaComando"));
  // The Daruma MFD printers cancel the open coupon on this sequence, or the last one as CancelaCupom does.
  if (comando == comandoCancelaCupomDaruma() && modelo_.startsWith(QLatin1String("Daruma"))) {
    // With a printer the core decides and a refusal throws; without one, the sequence counts as a
    // cancellation only while estado_ shows a coupon in progress.
    if (FiscalPrinterCore* c = impressora()) {
      cancelaNaImpressora(*c);
      estado_ = EstadoOrbe::Livre;
      ++cuponsCancelados_;
    } else if (estado_ == EstadoOrbe::Venda || estado_ == EstadoOrbe::Pagamento) {
      estado_ = EstadoOrbe::Livre;
      ++cuponsCancelados_;
    }
  }
}

void EmulatedOrbeECF::cancelaNaImpressora(FiscalPrinterCore& c) {
  // The return matters: going on would cancel a coupon besides the receipt.
  if (c.openDocument() == OpenDocument::NonFiscalReceipt) {
    exige(c.cancelNonFiscal());
    return;
  }
  // The component reverses the last coupon's card vouchers itself before cancelling it.
  while (c.openDocument() == OpenDocument::None && c.voucherToReverse() != 0) exige(c.reverseLinkedVoucher());
  // The loop above ends when no voucher is left or a reversal is refused. With a coupon open it
  // does not run, and that coupon is the one cancelled.
  exige(c.cancelCoupon());
}

void EmulatedOrbeECF::CancelaCupom() {
  log_->add(QStringLiteral("CancelaCupom"));
  confere(QStringLiteral("CancelaCupom"));
  // Tested before the core is asked, since it has no view of estado_. A state of Relatorio set by
  // AbreRelatorioGerencial likewise stops the cancellation until the report is closed.
  if (estado_ == EstadoOrbe::RequerZ || estado_ == EstadoOrbe::Bloqueada)
    throw FiscalPrinterError("printer blocked: a Z reduction is due");
  if (estado_ == EstadoOrbe::Relatorio) throw FiscalPrinterError("a report is open");
  if (FiscalPrinterCore* c = impressora()) cancelaNaImpressora(*c);
  // Outside a coupon the printer cancels the last one issued.
  estado_ = EstadoOrbe::Livre;
  // Reached only when nothing threw, so refused cancellations are not counted.
  ++cuponsCancelados_;
}

void EmulatedOrbeECF::CorrigeEstadoErro(bool reducaoZ) {
  log_->add(QStringLiteral("CorrigeEstadoErro(%1)").arg(reducaoZ ? QStringLiteral("True") : QStringLiteral("False")));
  confere(QStringLiteral("CorrigeEstadoErro"));
  // The core is put right before estado_, so a refusal throws with estado_ still unchanged.
  if (FiscalPrinterCore* c = impressora()) {
    // Whatever is open goes, so that the printer is left free.
    if (c->openDocument() == OpenDocument::Coupon) exige(c->cancelCoupon());
    if (c->openDocument() == OpenDocument::ManagerialReport) exige(c->closeManagerialReport());
    if (c->openDocument() == OpenDocument::LinkedVoucher) exige(c->closeLinkedVoucher());
    if (c->openDocument() == OpenDocument::NonFiscalReceipt) exige(c->cancelNonFiscal());
    // Placed after the closings so that the reduction is asked once the open document has been
    // dealt with. It is made for a due X reading too, but only if the caller allows it.
    if (reducaoZ && (estado_ == EstadoOrbe::RequerZ || estado_ == EstadoOrbe::RequerX)) exige(c->zReduction());
  }
  // Brings estado_ into line, which is all the correction there is without a printer. The count of
  // cancelled coupons follows estado_ here, not the document found in the core.
  switch (estado_) {
    case EstadoOrbe::Venda:
    case EstadoOrbe::Pagamento:
      ++cuponsCancelados_;
      estado_ = EstadoOrbe::Livre;
      break;
    case EstadoOrbe::Relatorio:
    case EstadoOrbe::NaoFiscal:
      estado_ = EstadoOrbe::Livre;
      break;
    case EstadoOrbe::RequerZ:
    case EstadoOrbe::RequerX:
      if (reducaoZ) estado_ = EstadoOrbe::Livre;
      break;
    // Bloqueada ends here unchanged; ReducaoZ is the call that lifts it.
    default:
      break;
  }
}

void EmulatedOrbeECF::LeituraX() {
  // Tested ahead of core(), so a reading refused for this reason leaves no log entry.
  if (estado_ == EstadoOrbe::RequerZ || estado_ == EstadoOrbe::Bloqueada) exige(FiscalAnswer::ZPending);
  exige(core(QStringLiteral("LeituraX")).xReport());
}

void EmulatedOrbeECF::ReducaoZ(const QTime& hora) {
  FiscalPrinterCore& c =
      core(hora.isValid() ? QStringLiteral("ReducaoZ(%1)").arg(hora.toString(QStringLiteral("HH:mm:ss")))
                          : QStringLiteral("ReducaoZ(0)"));
  // A refusal throws here, leaving a due reduction or a block in force.
  exige(c.zReduction());
  // The pending reduction was this one.
  if (estado_ == EstadoOrbe::RequerZ || estado_ == EstadoOrbe::Bloqueada) estado_ = EstadoOrbe::Livre;
}

bool EmulatedOrbeECF::horarioVerao() const {
  // Being const, this cannot have impressora() build the core, so the answer is false until one
  // exists.
  return core_ && core_->summerTime();
}

void EmulatedOrbeECF::MudaHorarioVerao() {
  FiscalPrinterCore& c = core(QStringLiteral("MudaHorarioVerao"));
  const FiscalAnswer a = c.toggleSummerTime();
  // Singled out to tell the caller when the change is possible; other refusals keep their general
  // text.
  if (a == FiscalAnswer::WrongState) throw FiscalPrinterError("Horário de verão só pode ser alterado após a Redução Z");
  exige(a);
}

void EmulatedOrbeECF::AbreRelatorioGerencial(int indice) {
  log_->add(QStringLiteral("AbreRelatorioGerencial(%1)").arg(indice));
  confere(QStringLiteral("AbreRelatorioGerencial"));
  // Relatorio is accepted as well, so opening again during a report does not throw. Only estado_
  // changes here; the core is first reached when a line is printed, and until then Estado() with a
  // printer still answers from the core's document.
  if (estado_ != EstadoOrbe::Livre && estado_ != EstadoOrbe::Relatorio)
    throw FiscalPrinterError("a report needs a free printer");
  estado_ = EstadoOrbe::Relatorio;
}

void EmulatedOrbeECF::PulaLinhas(int linhas) {
  log_->add(QStringLiteral("PulaLinhas(%1)").arg(linhas));
  confere(QStringLiteral("PulaLinhas"));
  linhasAvancadas_ += linhas;
}

void EmulatedOrbeECF::CortaPapel(bool parcial) {
  log_->add(QStringLiteral("CortaPapel(%1)").arg(parcial ? QStringLiteral("parcial") : QStringLiteral("total")));
  confere(QStringLiteral("CortaPapel"));
  // Full and partial cuts share one count; only the log tells them apart.
  ++cortes_;
}

bool EmulatedOrbeECF::ChequePronto() {
  log_->add(QStringLiteral("ChequePronto"));
  confere(QStringLiteral("ChequePronto"));
  return chequeInserido_;
}

QString EmulatedOrbeECF::LeituraCMC7() {
  log_->add(QStringLiteral("LeituraCMC7"));
  confere(QStringLiteral("LeituraCMC7"));
  // Without a cheque the answer is an empty text and not an exception, unlike in ImprimeCheque.
  return chequeInserido_ ? cmc7_ : QString();
}

void EmulatedOrbeECF::ImprimeCheque(const ChequeOrbe& cheque) {
  log_->add(QStringLiteral("ImprimeCheque(%1,%2)").arg(cheque.banco).arg(cheque.valor, 0, 'f', 2));
  confere(QStringLiteral("ImprimeCheque"));
  if (!chequeInserido_) throw FiscalPrinterError("Cheque não inserido");
  cheques_.push_back(cheque);
  // Printing uses up the cheque and the code read from it, so a second print throws until another
  // one is inserted.
  chequeInserido_ = false;
  cmc7_.clear();
}

}  // namespace vd::devices
