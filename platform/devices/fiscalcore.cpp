/*
 * Emulates a fiscal printer as a state machine whose memory survives restarts. A printing command
 * asks admit() first, then checks the document, the coupon or receipt state and often the fiscal
 * day; only then does it change counters and totals and add lines to the document in progress. It
 * ends in commit(), which logs what changed before the command answers Ok. When the object is
 * built, load() reads the whole memory, replays the log over it and hands the result to restore().
 * A refused command returns before it touches counters or paper, so checks must stay ahead of
 * changes.
 */
#include "platform/devices/fiscalcore.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <stdexcept>

#include "platform/core/format.h"
#include "platform/core/paths.h"

namespace vd::devices {

namespace {

// Columns of one printed line. The alignment helpers and the wrapping in paperLines() all measure
// against it.
constexpr int kWidth = 48;
// Shared by programPaymentForm() and formOnUse(), so forms added by a payment fill the same table
// as forms that were programmed.
constexpr int kMaxForms = 20;
constexpr int kMaxTaxes = 16;
// load() refuses a state file that carries another number, so raising it makes existing memories
// unreadable unless load() learns to convert them.
constexpr int kStateVersion = 1;

QString money(Currency c) {
  return formatCurr(u",0.00", c);
}

// Currency counts ten-thousandths, so a thousandth of a unit is ten raw steps: 1500 milli becomes
// raw 15000, which is 1.5.
QString quantity(int64_t milli) {
  return formatCurr(u"0.000", Currency::fromRaw(milli * 10));
}

// Zero-padded to six places, and a longer number is not cut: 42 gives 000042. Journal file names
// are built from it too.
QString digits6(int n) {
  return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// Text at the left, value at the right of one printed line.
QString leftRight(const QString& left, const QString& right) {
  // At least one blank must separate the two texts. With 10 and 8 characters the gap is 30; when
  // the gap falls below one, the texts are joined by a single blank and the line is cut at the
  // paper's width.
  const int gap = kWidth - int(left.size()) - int(right.size());
  if (gap < 1) return (left + u' ' + right).left(kWidth);
  return left + QString(gap, u' ') + right;
}

QString centred(const QString& text) {
  // An odd blank falls to the right: a text of 45 gets one blank before it and two after. Texts of
  // 47 or more get no padding and are cut at the width.
  const int pad = (kWidth - int(text.size())) / 2;
  return pad > 0 ? QString(pad, u' ') + text : text.left(kWidth);
}

QString rule() {
  return QString(kWidth, u'-');
}

// A text of the program may carry line breaks; each part is printed as lines of the paper's width.
QStringList paperLines(const QString& text) {
  // The pair CR LF is replaced before the lone CR; the other way round, one Windows line break
  // would turn into two lines.
  QString t = text;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
  QStringList out;
  for (const QString& part : t.split(u'\n')) {
    QString rest = part;
    // A part of exactly 48 characters stays one line, while 100 characters give pieces of 48, 48
    // and 4. The cut is by count, not at word ends.
    while (rest.size() > kWidth) {
      out << rest.left(kWidth);
      rest = rest.mid(kWidth);
    }
    // An empty part is kept as an empty line, so blank lines inside a text are printed.
    out << rest;
  }
  while (out.size() > 1 && out.last().trimmed().isEmpty()) out.removeLast();
  // Holds at least one line even for an empty text, because the trimming of trailing blanks stops
  // at the last remaining one. Callers that want no blank line filter it themselves, as
  // finishClosing() does.
  return out;
}

// Makes "Dinheiro " and "DINHEIRO" the same form. The length is not limited here; the callers cut
// to, or check for, the 16 characters the table holds.
QString normalForm(const QString& form) {
  return form.trimmed().toUpper();
}

// Money is saved as its raw count, not as a decimal fraction. A double holds whole numbers exactly
// up to 2^53, so amounts up to roughly 900 billion come back unchanged.
QJsonValue cur(Currency c) {
  return QJsonValue(double(c.raw()));
}
// The inverse of the overload above; a missing key reads as zero.
Currency cur(const QJsonValue& v) {
  return Currency::fromRaw(int64_t(v.toDouble()));
}

// These words are what the state file holds. Changing one makes stateFrom() throw on memories
// already written with the old word.
const char* stateName(CouponState s) {
  switch (s) {
    case CouponState::Idle:
      return "idle";
    case CouponState::Selling:
      return "selling";
    case CouponState::Subtotalled:
      return "subtotalled";
    case CouponState::Paying:
      return "paying";
    case CouponState::Closed:
      return "closed";
  }
  return "idle";
}
// Searches through stateName() instead of keeping a second table, so writing and reading can't
// drift apart. A new state must be added to this list as well, or a memory saved in it can't be
// loaded.
CouponState stateFrom(const QString& s) {
  for (CouponState c :
       {CouponState::Idle, CouponState::Selling, CouponState::Subtotalled, CouponState::Paying, CouponState::Closed})
    if (s == QLatin1String(stateName(c))) return c;
  // A missing or unknown word stops the loading; falling back to idle would forget an open coupon.
  throw std::runtime_error("unknown coupon state in the printer's state file: " + s.toStdString());
}

}  // namespace

// The texts are for people. Code that has to decide should compare the enum value.
QString fiscalAnswerText(FiscalAnswer a) {
  switch (a) {
    case FiscalAnswer::Ok:
      return QStringLiteral("Ok");
    case FiscalAnswer::NoAnswer:
      return QStringLiteral("Impressora não responde");
    case FiscalAnswer::Busy:
      return QStringLiteral("Impressora ocupada");
    case FiscalAnswer::PaperOut:
      return QStringLiteral("Fim de papel");
    case FiscalAnswer::WrongState:
      return QStringLiteral("Comando fora de sequência");
    case FiscalAnswer::InvalidArgument:
      return QStringLiteral("Parâmetro inválido");
    case FiscalAnswer::TaxNotProgrammed:
      return QStringLiteral("Alíquota não programada");
    case FiscalAnswer::PaymentFormNotProgrammed:
      return QStringLiteral("Forma de pagamento não programada");
    case FiscalAnswer::PaymentNotFinished:
      return QStringLiteral("Forma de pagamento não finalizada");
    case FiscalAnswer::DayClosed:
      return QStringLiteral("Redução Z do dia já emitida");
    case FiscalAnswer::ZPending:
      return QStringLiteral("Redução Z pendente");
    case FiscalAnswer::Refused:
      return QStringLiteral("Comando recusado");
  }
  return {};
}

// Cancelled items remain in the list and are skipped here, so the item numbers already printed
// stay valid.
Currency Coupon::itemsTotal() const {
  Currency t;
  for (const CouponItem& i : items)
    if (!i.cancelled) t += i.total;
  return t;
}

// Items of 100.00 with a surcharge of 5.00 and a discount of 10.00 give 95.00. Until
// startClosing() sets the two adjustments, this equals itemsTotal().
Currency Coupon::total() const {
  return itemsTotal() + subtotalSurcharge - subtotalDiscount;
}

Currency Coupon::paid() const {
  Currency t;
  for (const CouponPayment& p : payments) t += p.amount;
  return t;
}

// Not negative: 50.00 paid on a total of 47.30 gives 2.70, and a coupon not yet covered gives
// zero.
Currency Coupon::change() const {
  const Currency c = paid() - total();
  return c > Currency() ? c : Currency();
}

FiscalPrinterCore::FiscalPrinterCore(const QString& folder, std::shared_ptr<const Clock> clock)
    : folder_(folder), clock_(std::move(clock)) {
  // Creating the journal folder also creates its parent, where the state file and the log live, so
  // this has to come before load(), which writes there even on first use.
  if (!QDir().mkpath(journalFolder()))
    throw std::runtime_error("cannot create the printer's folder " + journalFolder().toStdString());
  // From here on the object holds the memory of the previous run, including a document that was
  // left open.
  load();
}

QString FiscalPrinterCore::journalFolder() const {
  return folder_ + QStringLiteral("/ECF-EMULADOR/fita");
}

// One file per document, named by its COO, so writing the same document again lands on the same
// file.
QString FiscalPrinterCore::journalFile(int coo) const {
  return journalFolder() + u'/' + digits6(coo) + QStringLiteral(".txt");
}

// Works for the document in progress too, since commit() keeps its file up to date. A file that
// can't be opened gives an empty list.
QStringList FiscalPrinterCore::journalLines(int coo) const {
  QFile f(journalFile(coo));
  if (!f.open(QIODevice::ReadOnly)) return {};
  QString text = QString::fromUtf8(f.readAll());
  // The stored text ends in a line break; without removing it, split() would report one more,
  // empty line.
  if (text.endsWith(u'\n')) text.chop(1);
  return text.split(u'\n');
}

// Bypasses admit(), so no injected fault applies. The header of the next document shows the new
// identity; one already begun keeps its old header.
void FiscalPrinterCore::setIdentity(const QString& model, const QString& serialNumber) {
  model_ = model;
  serial_ = serialNumber;
  commit();
}

// A clock handed to the constructor wins over the program's own, which lets one printer live on a
// different date.
QDateTime FiscalPrinterCore::now() const {
  return clock_ ? clock_->now() : vd::clock().now();
}

QDate FiscalPrinterCore::today() const {
  return now().date();
}

OpenDocument FiscalPrinterCore::openDocument() const {
  return doc_;
}

// Speaks of the coupon alone. Whether it is also the document on the paper is doc_'s matter, which
// is why cancelCoupon() tests both.
bool FiscalPrinterCore::couponOpen() const {
  return coupon_.state == CouponState::Selling || coupon_.state == CouponState::Subtotalled ||
         coupon_.state == CouponState::Paying;
}

// Every command passes here first: the injected faults, then the paper for the commands that print.
FiscalAnswer FiscalPrinterCore::admit(bool prints) {
  // The later steps of one command the printer already took.
  if (oneCommand_ > 0 && oneCommandAdmitted_) return prints && paperOut_ ? FiscalAnswer::PaperOut : FiscalAnswer::Ok;
  // Silence comes first: while it is set, neither the busy count nor the refusal count advances.
  if (faults_.noAnswer) return FiscalAnswer::NoAnswer;
  // With busyTimes at 2, two commands answer Busy and the third goes on. Those two don't count
  // towards refuseCommand below.
  if (faults_.busyTimes > 0) {
    --faults_.busyTimes;
    return FiscalAnswer::Busy;
  }
  // The count rises only while a refusal is armed: with refuseCommand at 3, two commands pass and
  // the third is refused. The order of the two operands matters, because the increment must not
  // run when nothing is armed.
  if (faults_.refuseCommand > 0 && ++commandsSinceFaults_ == faults_.refuseCommand) {
    // Disarmed once used, so the same command succeeds when it is repeated.
    faults_.refuseCommand = 0;
    return FiscalAnswer::Refused;
  }
  // Tested after the faults, so a command stopped for paper has already been counted above.
  if (prints && paperOut_) return FiscalAnswer::PaperOut;
  // Set only once the first step of a grouped command has passed. Its later steps then return at
  // the top and can't be answered Busy or Refused halfway through.
  oneCommandAdmitted_ = oneCommand_ > 0;
  return FiscalAnswer::Ok;
}

void FiscalPrinterCore::setFaults(const FiscalFaults& f) {
  faults_ = f;
  // Makes refuseCommand count from this call, not from commands given under earlier settings.
  commandsSinceFaults_ = 0;
}

// A fiscal document may be printed only on an open day of today's date.
FiscalAnswer FiscalPrinterCore::dayCheck() {
  // A day opened on the 1st and still open on the 2nd blocks documents until its Z reduction.
  if (dayOpen_ && dayDate_ < today()) return FiscalAnswer::ZPending;
  // A Z reduction dated today, or later if the clock was set back, ends the day for good.
  if (!dayOpen_ && lastZ_.isValid() && lastZ_ >= today()) return FiscalAnswer::DayClosed;
  // A closed day without a Z reduction of today is accepted too. This check doesn't open the day;
  // openCoupon() does that.
  return FiscalAnswer::Ok;
}

// Callers raise their own counters (CCF, GNF, CRZ) before calling, because the header prints the
// CCF. The COO is advanced here and is only known afterwards through docCoo_.
void FiscalPrinterCore::beginDocument(const QString& title, OpenDocument kind, LastDocument last) {
  ++counters_.coo;
  docCoo_ = counters_.coo;
  // What is open on the paper now; endDocument() sets it back to none. lastDoc_ below outlives the
  // document, so that the last one's type can still be asked for.
  doc_ = kind;
  lastDoc_ = last;
  docLines_.clear();
  const QDateTime now = clock_ ? clock_->now() : vd::clock().now();
  docLines_ << centred(model_ + QStringLiteral(" - IMPRESSORA FISCAL EMULADA"))
            << centred(QStringLiteral("*** SEM VALOR FISCAL - TREINAMENTO ***")) << QStringLiteral("FAB: ") + serial_
            << rule()
            << leftRight(
                   now.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
                   (kind == OpenDocument::Coupon ? QStringLiteral("CCF:") + digits6(counters_.ccf) + u' ' : QString()) +
                       QStringLiteral("COO:") + digits6(counters_.coo))
            << centred(title);
}

// Reaches memory only. The text gets to the disk with commit(), or with endDocument() when the
// document closes.
void FiscalPrinterCore::printLine(const QString& text) {
  docLines_ << paperLines(text);
}

void FiscalPrinterCore::printLines(const QStringList& lines) {
  for (const QString& l : lines) printLine(l);
}

// The caller must still commit(). The closed text is written before the memory knows of it: if the
// process dies in between, a document that was open is still open at the next start and load()
// writes its text again, while one begun and ended in a single command leaves its COO unused for
// the next document, which takes over the file.
void FiscalPrinterCore::endDocument() {
  docLines_ << rule() << leftRight(QStringLiteral("FIM DO DOCUMENTO"), QStringLiteral("COO:") + digits6(docCoo_))
            << QString();
  writeFileAtomic(journalFile(docCoo_), docLines_.join(u'\n').toUtf8());
  doc_ = OpenDocument::None;
  // Cleared so that the memory and the log carry only the lines of a document in progress.
  docLines_.clear();
}

Currency FiscalPrinterCore::roundMoney(Currency c) const {
  return c.rounded(2);
}

// The first coupon of a day is what opens the fiscal day. Nothing is changed until the three
// checks have passed.
FiscalAnswer FiscalPrinterCore::openCoupon(const QString& buyerId, const QString& buyerName,
                                           const QString& buyerAddress) {
  if (FiscalAnswer a = admit(true); a != FiscalAnswer::Ok) return a;
  if (doc_ != OpenDocument::None) return FiscalAnswer::WrongState;
  if (FiscalAnswer a = dayCheck(); a != FiscalAnswer::Ok) return a;
  // Stays open until zReduction(). Receipts, reports and cash movements don't open the day.
  if (!dayOpen_) {
    dayOpen_ = true;
    dayDate_ = today();
  }
  // Raised ahead of beginDocument(), whose header prints it beside the COO.
  ++counters_.ccf;
  // Forgets the previous coupon whole. From here on that one can neither be cancelled nor get a
  // voucher.
  coupon_ = Coupon{};
  coupon_.ccf = counters_.ccf;
  coupon_.state = CouponState::Selling;
  coupon_.buyerId = buyerId.trimmed();
  coupon_.buyerName = buyerName.trimmed();
  coupon_.buyerAddress = buyerAddress.trimmed();
  beginDocument(QStringLiteral("CUPOM FISCAL"), OpenDocument::Coupon, LastDocument::Coupon);
  // Can only be filled now, since beginDocument() has just assigned the number.
  coupon_.coo = docCoo_;
  // This flag and the list below decide whether the coupon can still be cancelled once closed, so
  // both start afresh with each coupon.
  printedSinceCoupon_ = false;
  vouchersToReverse_.clear();
  if (!coupon_.buyerId.isEmpty()) printLine(QStringLiteral("CPF/CNPJ consumidor: ") + coupon_.buyerId);
  if (!coupon_.buyerName.isEmpty()) printLine(QStringLiteral("Nome: ") + coupon_.buyerName);
  if (!coupon_.buyerAddress.isEmpty()) printLine(QStringLiteral("Endereço: ") + coupon_.buyerAddress);
  printLine(QStringLiteral("ITEM CÓDIGO DESCRIÇÃO"));
  printLine(leftRight(QStringLiteral("     QTD UN x VL UNIT(R$) ST"), QStringLiteral("VL ITEM(R$)")));
  printLine(rule());
  commit();
  return FiscalAnswer::Ok;
}

// Turns a code from the program into the one printed on the item, such as 01T or 04S. `ok` is
// written on every path and must not be null. It looks at the table as it stands now; the item
// keeps the resulting text.
QString FiscalPrinterCore::taxFor(const QString& code, bool* ok) const {
  const QString c = code.trimmed().toUpper();
  *ok = true;
  // The variants with 1 fall together with the doubled letter: F1 and FF both give FF.
  if (c == u"FF" || c == u"II" || c == u"NN" || c == u"F1" || c == u"I1" || c == u"N1") return c.left(1) + c.left(1);
  bool number = false;
  const int n = c.toInt(&number);
  // Two digits are a position in the table, counted from 1: with the initial table, 01 gives 01T.
  if (number && c.size() == 2 && n >= 1 && n <= int(taxes_.size()))
    return QStringLiteral("%1%2").arg(c, taxes_[n - 1].second ? QStringLiteral("S") : QStringLiteral("T"));
  // Four digits are a rate in hundredths of a percent: 1800 finds the first entry of 18 percent
  // and gives 01T in the initial table, 0500 gives 04S. When a rate is in the table twice, the
  // first entry wins.
  if (number && c.size() == 4)
    for (size_t i = 0; i < taxes_.size(); ++i)
      if (taxes_[i].first == n)
        return QStringLiteral("%1%2").arg(int(i + 1), 2, 10, QLatin1Char('0')).arg(taxes_[i].second ? u'S' : u'T');
  *ok = false;
  return {};
}

// Validates everything, tax included, before the item enters the coupon, so a refused sale leaves
// no trace in the totals or on the paper.
FiscalAnswer FiscalPrinterCore::sellItem(const ItemSale& item, int* number) {
  if (FiscalAnswer a = admit(true); a != FiscalAnswer::Ok) return a;
  if (coupon_.state != CouponState::Selling || doc_ != OpenDocument::Coupon) return FiscalAnswer::WrongState;
  // A unit price of zero is accepted, but the quantity must be above zero.
  if (item.quantityMilli <= 0 || item.unitPrice < Currency() || item.surcharge < Currency() ||
      item.discount < Currency() || item.description.trimmed().isEmpty())
    return FiscalAnswer::InvalidArgument;
  bool ok = false;
  const QString tax = taxFor(item.taxCode, &ok);
  if (!ok) return FiscalAnswer::TaxNotProgrammed;
  CouponItem it;
  // Items are not removed from the list, so the number is the position plus one. cancelItem()
  // relies on that.
  it.number = int(coupon_.items.size()) + 1;
  it.code = item.code.trimmed();
  it.description = item.description.trimmed();
  it.taxCode = tax;
  it.unit = item.unit.trimmed().isEmpty() ? QStringLiteral("UN") : item.unit.trimmed();
  it.quantityMilli = item.quantityMilli;
  it.unitPrice = item.unitPrice;
  it.surcharge = roundMoney(item.surcharge);
  it.discount = roundMoney(item.discount);
  // The quantity is scaled to Currency's four decimals for the product: 1250 milli at 2.59 is
  // 3.2375, rounded to 3.24. Rounding before the surcharge and discount keeps the printed lines
  // adding up to the item's total.
  const Currency gross = roundMoney(item.unitPrice * Currency::fromRaw(item.quantityMilli * 10));
  // A discount may equal the whole value and leave a total of zero; adjustLastItem() is stricter.
  if (it.discount > gross + it.surcharge) return FiscalAnswer::InvalidArgument;
  it.total = gross + it.surcharge - it.discount;
  coupon_.items.push_back(it);
  // Grand total and day's sales take the value net of the item's discount. Item discounts
  // therefore don't appear in dayDiscounts_, which gathers those on the subtotal.
  counters_.grandTotal += it.total;
  daySales_ += it.total;
  printLine(QStringLiteral("%1 %2 %3").arg(it.number, 3, 10, QLatin1Char('0')).arg(it.code, it.description));
  // The unit price may show up to four decimals, since it isn't rounded to cents as the line's
  // value is.
  printLine(leftRight(QStringLiteral("     %1 %2 x %3 %4")
                          .arg(quantity(it.quantityMilli), it.unit, formatCurr(u",0.00##", it.unitPrice), tax),
                      money(gross)));
  if (it.surcharge > Currency()) printLine(leftRight(QStringLiteral("     acréscimo item"), money(it.surcharge)));
  if (it.discount > Currency()) printLine(leftRight(QStringLiteral("     desconto item"), u'-' + money(it.discount)));
  // Optional result: the caller may pass null when it has no use for the number.
  if (number) *number = it.number;
  commit();
  return FiscalAnswer::Ok;
}

// Changes the item sold last after it was printed, so the totals are corrected by the difference
// instead of being counted again.
FiscalAnswer FiscalPrinterCore::adjustLastItem(Currency surcharge, Currency discount) {
  if (FiscalAnswer a = admit(true); a != FiscalAnswer::Ok) return a;
  if (coupon_.state != CouponState::Selling || doc_ != OpenDocument::Coupon || coupon_.items.empty())
    return FiscalAnswer::WrongState;
  // The last one in the list, even if cancelled. A cancelled last item refuses the command; it
  // doesn't reach back to an earlier one.
  CouponItem& it = coupon_.items.back();
  // One adjustment per item, and none at all if the sale already came with a surcharge or
  // discount.
  if (it.cancelled || it.surcharge != Currency() || it.discount != Currency()) return FiscalAnswer::WrongState;
  // Rounded before the test below, so an amount of 0.004 becomes zero and is refused as missing.
  surcharge = roundMoney(surcharge);
  discount = roundMoney(discount);
  // The comparison of the two equalities asks for exactly one amount: both zero or both given are
  // refused. A discount must leave something of the item, and an item with a total of zero is
  // refused in either direction.
  if (surcharge < Currency() || discount < Currency() || (surcharge == Currency()) == (discount == Currency()) ||
      discount >= it.total)
    return FiscalAnswer::InvalidArgument;
  it.surcharge = surcharge;
  it.discount = discount;
  // Signed: a discount of 2.00 gives -2.00 and lowers the item, the grand total and the day's
  // sales alike.
  const Currency diferenca = surcharge - discount;
  it.total += diferenca;
  counters_.grandTotal += diferenca;
  daySales_ += diferenca;
  if (surcharge > Currency()) printLine(leftRight(QStringLiteral("     acréscimo item"), money(surcharge)));
  if (discount > Currency()) printLine(leftRight(QStringLiteral("     desconto item"), u'-' + money(discount)));
  commit();
  return FiscalAnswer::Ok;
}

// Works only while items are being sold; after startClosing() the whole coupon has to be cancelled
// instead.
FiscalAnswer FiscalPrinterCore::cancelItem(int number) {
  if (FiscalAnswer a = admit(true); a != FiscalAnswer::Ok) return a;
  if (coupon_.state != CouponState::Selling || doc_ != OpenDocument::Coupon) return FiscalAnswer::WrongState;
  if (number < 1 || number > int(coupon_.items.size())) return FiscalAnswer::InvalidArgument;
  CouponItem& it = coupon_.items[size_t(number - 1)];
  if (it.cancelled) return FiscalAnswer::WrongState;
  // Only marked, so the numbers of the other items don't shift. From now on itemsTotal() skips it.
  it.cancelled = true;
  // The day's sales and the grand total keep the item. The reports show cancellations apart and
  // subtract them there.
  dayCancelled_ += it.total;
  printLine(
      leftRight(QStringLiteral("CANCELAMENTO ITEM %1").arg(number, 3, 10, QLatin1Char('0')), u'-' + money(it.total)));
  commit();
  return FiscalAnswer::Ok;
}

// Walks back from the end to the newest item still standing, so calling it repeatedly cancels
// items in reverse order.
FiscalAnswer FiscalPrinterCore::cancelLastItem() {
  // cancelItem() does the admitting. Calling admit() here as well would use up two busy answers or
  // counts for one command.
  for (int n = int(coupon_.items.size()); n >= 1; --n)
    if (!coupon_.items[size_t(n - 1)].cancelled) return cancelItem(n);
  // With nothing left to cancel, the command still passes admit(), so a silent or busy printer
  // answers as such and not with WrongState.
  if (FiscalAnswer a = admit(true); a != FiscalAnswer::Ok) return a;
  return FiscalAnswer::WrongState;
}

// Ends the selling and fixes the total. Called with two zeros it closes without adjustment, which
// is still needed before pay() accepts anything.
FiscalAnswer FiscalPrinterCore::startClosing(Currency surcharge, Currency discount) {
  if (FiscalAnswer a = admit(true); a != FiscalAnswer::Ok) return a;
  if (coupon_.state != CouponState::Selling || doc_ != OpenDocument::Coupon) return FiscalAnswer::WrongState;
  surcharge = roundMoney(surcharge);
  discount = roundMoney(discount);
  if (surcharge < Currency() || discount < Currency()) return FiscalAnswer::InvalidArgument;
  const Currency items = coupon_.itemsTotal();
  // A coupon without items, with all of them cancelled, or with only items of value zero can't be
  // closed.
  if (items <= Currency()) return FiscalAnswer::WrongState;
  // The total must stay above zero: items of 100.00 with a surcharge of 5.00 allow a discount of
  // 104.99 but not 105.00.
  if (discount >= items + surcharge) return FiscalAnswer::InvalidArgument;
  coupon_.subtotalSurcharge = surcharge;
  coupon_.subtotalDiscount = discount;
  coupon_.state = CouponState::Subtotalled;
  // The subtotal discount is gathered apart and subtracted in the reports, while the surcharge
  // goes straight into the sales and the grand total.
  dayDiscounts_ += discount;
  counters_.grandTotal += surcharge;
  daySales_ += surcharge;
  printLine(rule());
  printLine(leftRight(QStringLiteral("SUBTOTAL R$"), money(items)));
  if (surcharge > Currency()) printLine(leftRight(QStringLiteral("Acréscimo sobre subtotal"), money(surcharge)));
  if (discount > Currency()) printLine(leftRight(QStringLiteral("Desconto sobre subtotal"), u'-' + money(discount)));
  printLine(leftRight(QStringLiteral("TOTAL R$"), money(coupon_.total())));
  commit();
  return FiscalAnswer::Ok;
}

// Adds to the end of the table, since the position is the form's code for paymentFormByCode().
FiscalAnswer FiscalPrinterCore::programPaymentForm(const QString& form) {
  if (FiscalAnswer a = admit(false); a != FiscalAnswer::Ok) return a;
  const QString f = normalForm(form);
  // A name above 16 characters is refused here, whereas pay() cuts it.
  if (f.isEmpty() || f.size() > 16) return FiscalAnswer::InvalidArgument;
  // Programming a known form again succeeds, even with the table full, and writes nothing.
  if (forms_.contains(f)) return FiscalAnswer::Ok;
  if (forms_.size() >= kMaxForms) return FiscalAnswer::PaymentFormNotProgrammed;
  forms_ << f;
  commit();
  return FiscalAnswer::Ok;
}

QStringList FiscalPrinterCore::paymentForms() const {
  return forms_;
}

// A number is taken as a position from 1: 01 gives DINHEIRO in a new memory. Other text comes back
// trimmed as the form's name. A number outside the table gives an empty text, which pay() refuses
// as an invalid argument.
QString FiscalPrinterCore::paymentFormByCode(const QString& code) const {
  bool index = false;
  const int n = code.trimmed().toInt(&index);
  if (!index) return code.trimmed();
  return n >= 1 && n <= forms_.size() ? forms_[n - 1] : QString();
}

// The rate is in hundredths of a percent, so 1800 is 18 percent and the accepted range runs from
// 0.01 to 99.99 percent.
FiscalAnswer FiscalPrinterCore::programTax(int rateHundredths, bool service) {
  if (FiscalAnswer a = admit(false); a != FiscalAnswer::Ok) return a;
  if (rateHundredths <= 0 || rateHundredths >= 10000) return FiscalAnswer::InvalidArgument;
  if (int(taxes_.size()) >= kMaxTaxes) return FiscalAnswer::InvalidArgument;
  // The same rate may be added again. Its two-digit code reaches the second entry, while a
  // four-digit code in taxFor() stops at the first.
  taxes_.emplace_back(rateHundredths, service);
  commit();
  return FiscalAnswer::Ok;
}

// The number in front is the two-digit code taxFor() accepts. A rate of 1800 times 100 is raw
// 180000, which is 18 in Currency.
QStringList FiscalPrinterCore::taxTable() const {
  QStringList out;
  for (size_t i = 0; i < taxes_.size(); ++i)
    out << QStringLiteral("%1 %2 %3%")
               .arg(int(i + 1), 2, 10, QLatin1Char('0'))
               .arg(taxes_[i].second ? u'S' : u'T')
               .arg(formatCurr(u"0.00", Currency::fromRaw(int64_t(taxes_[i].first) * 100)));
  return out;
}

// Takes part payments one after another until the total is covered. The last may exceed it, and
// the excess becomes the change.
FiscalAnswer FiscalPrinterCore::pay(const QString& form, Currency amount, const QString& description) {
  if (FiscalAnswer a = admit(true); a != FiscalAnswer::Ok) return a;
  if ((coupon_.state != CouponState::Subtotalled && coupon_.state != CouponState::Paying) ||
      doc_ != OpenDocument::Coupon)
    return FiscalAnswer::WrongState;
  amount = roundMoney(amount);
  const QString f = normalForm(form);
  if (amount <= Currency() || f.isEmpty()) return FiscalAnswer::InvalidArgument;
  // Stands before formOnUse(), which may add a form to the table: a refused payment must not leave
  // a new form behind.
  if (coupon_.paid() >= coupon_.total()) return FiscalAnswer::WrongState;
  if (!formOnUse(f)) return FiscalAnswer::PaymentFormNotProgrammed;
  // Stored cut to 16 characters. openLinkedVoucher() cuts the form it is given in the same way, so
  // the two still match.
  coupon_.payments.push_back({f.left(16), description.trimmed(), amount});
  coupon_.state = CouponState::Paying;
  printLine(leftRight(f.left(16) + (description.trimmed().isEmpty() ? QString() : u' ' + description.trimmed()),
                      money(amount)));
  commit();
  return FiscalAnswer::Ok;
}

// A form not yet known is programmed on the spot while there is room; false means the table is
// full. The new entry isn't saved here, so the caller has to commit.
bool FiscalPrinterCore::formOnUse(const QString& form) {
  if (forms_.contains(form.left(16))) return true;
  if (forms_.size() >= kMaxForms) return false;
  forms_ << form.left(16);
  return true;
}

// Closes a coupon whose payments cover its total.
FiscalAnswer FiscalPrinterCore::finishClosing(const QString& message) {
  if (FiscalAnswer a = admit(true); a != FiscalAnswer::Ok) return a;
  if (doc_ != OpenDocument::Coupon) return FiscalAnswer::WrongState;
  // A subtotalled coupon without payments passes this test and is stopped by the next one, as
  // startClosing() guarantees a total above zero.
  if (coupon_.state == CouponState::Selling) return FiscalAnswer::WrongState;
  if (coupon_.paid() < coupon_.total()) return FiscalAnswer::PaymentNotFinished;
  coupon_.message = message;
  if (coupon_.change() > Currency()) printLine(leftRight(QStringLiteral("TROCO R$"), money(coupon_.change())));
  printLine(rule());
  // Blank lines of the message are dropped, so an empty message prints nothing.
  for (const QString& l : paperLines(message))
    if (!l.trimmed().isEmpty()) printLine(l);
  // The closed coupon stays in memory until the next one opens, because vouchers and a later
  // cancellation still need it.
  coupon_.state = CouponState::Closed;
  endDocument();
  commit();
  return FiscalAnswer::Ok;
}

// Has two ways: an open coupon is cancelled on its own paper, and a closed one by a further
// document with its own COO.
FiscalAnswer FiscalPrinterCore::cancelCoupon() {
  if (FiscalAnswer a = admit(true); a != FiscalAnswer::Ok) return a;
  if (couponOpen() && doc_ == OpenDocument::Coupon) {
    // Items cancelled earlier are already in dayCancelled_, and itemsTotal() leaves them out, so
    // none is counted twice.
    dayCancelled_ += coupon_.itemsTotal() + coupon_.subtotalSurcharge;
    coupon_.cancelled = true;
    coupon_.state = CouponState::Closed;
    ++counters_.cancelledCoupons;
    printLine(rule());
    printLine(centred(QStringLiteral("*** CUPOM FISCAL CANCELADO ***")));
    printLine(leftRight(QStringLiteral("VALOR CANCELADO R$"), money(coupon_.total())));
    endDocument();
    commit();
    return FiscalAnswer::Ok;
  }
  // A card voucher of the coupon stands until it is reversed: the coupon is cancelled after it.
  if (doc_ != OpenDocument::None || coupon_.state != CouponState::Closed || coupon_.cancelled ||
      printedSinceCoupon_ || !vouchersToReverse_.isEmpty())
    return FiscalAnswer::WrongState;
  // Needed only on this path, because a new document is started. Cancelling an open coupon works
  // even after its day has passed.
  if (FiscalAnswer a = dayCheck(); a != FiscalAnswer::Ok) return a;
  // Begun and ended within this command, so the report kind is not seen from outside; the header
  // then leaves out the CCF, which a coupon's would print.
  beginDocument(QStringLiteral("CANCELAMENTO DE CUPOM FISCAL"), OpenDocument::ManagerialReport,
                LastDocument::ManagerialReport);
  printLine(leftRight(QStringLiteral("COO do cupom cancelado:"), digits6(coupon_.coo)));
  printLine(leftRight(QStringLiteral("CCF do cupom cancelado:"), digits6(coupon_.ccf)));
  printLine(leftRight(QStringLiteral("VALOR CANCELADO R$"), money(coupon_.total())));
  endDocument();
  dayCancelled_ += coupon_.itemsTotal() + coupon_.subtotalSurcharge;
  // Blocks a second cancellation, and vouchers for this coupon as well.
  coupon_.cancelled = true;
  ++counters_.cancelledCoupons;
  commit();
  return FiscalAnswer::Ok;
}

// The voucher belongs to the last document paid: the coupon, or a non-fiscal receipt closed after it.
int FiscalPrinterCore::linkedVoucherDocument() const {
  // The higher COO is the later document: with the coupon at 10 and a receipt at 12 it is 12, and
  // once a coupon 13 opens it is 13. A cancelled receipt also counts as closed;
  // openLinkedVoucher() turns that one away.
  return nonFiscal_.state == NonFiscalReceipt::State::Closed && nonFiscal_.coo > coupon_.coo ? nonFiscal_.coo
                                                                                              : coupon_.coo;
}

// Opens the voucher and leaves it open. Its text follows through printLinkedVoucher(), and
// closeLinkedVoucher() ends it.
FiscalAnswer FiscalPrinterCore::openLinkedVoucher(const QString& form) {
  if (FiscalAnswer a = admit(true); a != FiscalAnswer::Ok) return a;
  if (doc_ != OpenDocument::None) return FiscalAnswer::WrongState;
  const bool recibo = linkedVoucherDocument() != coupon_.coo;
  // The conditional takes in the whole rest of the line: a receipt is only tested for being
  // cancelled, since being closed is already settled, while a coupon must be closed and not
  // cancelled.
  if (recibo ? nonFiscal_.cancelled : coupon_.state != CouponState::Closed || coupon_.cancelled)
    return FiscalAnswer::WrongState;
  const QString f = normalForm(form).left(16);
  // The loop doesn't stop at the first match, so with two payments in the same form the later one
  // gives the amount. It points into the payment list, which isn't changed while the pointer is in
  // use.
  const CouponPayment* paid = nullptr;
  for (const CouponPayment& p : recibo ? nonFiscal_.payments : coupon_.payments)
    if (p.form == f) paid = &p;
  if (!paid) return FiscalAnswer::InvalidArgument;
  ++counters_.gnf;
  ++counters_.cdc;
  voucherForm_ = f;
  beginDocument(QStringLiteral("COMPROVANTE CRÉDITO OU DÉBITO"), OpenDocument::LinkedVoucher,
                LastDocument::LinkedVoucher);
  printLine(leftRight(recibo ? QStringLiteral("COO do comprovante:") : QStringLiteral("COO do cupom:"),
                      digits6(recibo ? nonFiscal_.coo : coupon_.coo)));
  printLine(leftRight(f, money(paid->amount)));
  printLine(rule());
  // Done after beginDocument(), because docCoo_ is now the voucher's own number. Vouchers of a
  // receipt are left out; the list only holds back the cancellation of a coupon.
  if (!recibo) vouchersToReverse_.append({docCoo_, f});
  commit();
  return FiscalAnswer::Ok;
}

// Opens the reversal of the coupon's newest voucher still standing. Several vouchers are therefore
// reversed from the last to the first.
FiscalAnswer FiscalPrinterCore::openVoucherReversal(int voucherCoo, const QString& buyerId, const QString& buyerName,
                                                    const QString& buyerAddress) {
  if (FiscalAnswer a = admit(true); a != FiscalAnswer::Ok) return a;
  if (doc_ != OpenDocument::None || coupon_.state != CouponState::Closed || coupon_.cancelled ||
      vouchersToReverse_.isEmpty())
    return FiscalAnswer::WrongState;
  // Copies the entry, so both names remain valid after it is taken off the list below.
  const auto [coo, form] = vouchersToReverse_.last();
  // Zero means whichever voucher is next. Any other number must name that one, or nothing is
  // reversed.
  if (voucherCoo != 0 && voucherCoo != coo) return FiscalAnswer::InvalidArgument;
  if (FiscalAnswer a = dayCheck(); a != FiscalAnswer::Ok) return a;
  Currency amount;
  for (const CouponPayment& p : coupon_.payments)
    if (p.form == form) amount = p.amount;
  // Taken off at the opening, not at the closing. Cancelling the coupon still has to wait, because
  // the open reversal occupies the paper.
  vouchersToReverse_.removeLast();
  ++counters_.gnf;
  // Opened as a linked voucher, so printLinkedVoucher() and closeLinkedVoucher() serve it
  // unchanged; only lastDoc_ tells it apart.
  beginDocument(QStringLiteral("ESTORNO DE COMPROVANTE CRÉDITO OU DÉBITO"), OpenDocument::LinkedVoucher,
                LastDocument::VoucherReversal);
  if (!buyerId.trimmed().isEmpty()) printLine(QStringLiteral("CPF/CNPJ consumidor: ") + buyerId.trimmed());
  if (!buyerName.trimmed().isEmpty()) printLine(QStringLiteral("Nome: ") + buyerName.trimmed());
  if (!buyerAddress.trimmed().isEmpty()) printLine(QStringLiteral("Endereço: ") + buyerAddress.trimmed());
  printLine(leftRight(QStringLiteral("COO do cupom:"), digits6(coupon_.coo)));
  printLine(leftRight(QStringLiteral("COO do comprovante estornado:"), digits6(coo)));
  printLine(leftRight(form + QStringLiteral(" ESTORNADO R$"), money(amount)));
  printLine(rule());
  commit();
  return FiscalAnswer::Ok;
}

FiscalAnswer FiscalPrinterCore::reverseLinkedVoucher(int voucherCoo) {
  // Joins both steps into one command for admit(): once the opening is accepted, the closing can't
  // be answered Busy or Refused and leave the reversal open. It needs a name, since an unnamed
  // object would be gone at the end of this line.
  OneCommand one(*this);
  if (FiscalAnswer a = openVoucherReversal(voucherCoo); a != FiscalAnswer::Ok) return a;
  return closeLinkedVoucher();
}

// Serves vouchers and their reversals alike, and may be called as often as the text needs.
FiscalAnswer FiscalPrinterCore::printLinkedVoucher(const QString& text) {
  if (FiscalAnswer a = admit(true); a != FiscalAnswer::Ok) return a;
  if (doc_ != OpenDocument::LinkedVoucher) return FiscalAnswer::WrongState;
  printLine(text);
  commit();
  return FiscalAnswer::Ok;
}

FiscalAnswer FiscalPrinterCore::closeLinkedVoucher() {
  if (FiscalAnswer a = admit(true); a != FiscalAnswer::Ok) return a;
  if (doc_ != OpenDocument::LinkedVoucher) return FiscalAnswer::WrongState;
  endDocument();
  commit();
  return FiscalAnswer::Ok;
}

// There is no separate opening: the first text starts the report and later ones continue it, until
// closeManagerialReport().
FiscalAnswer FiscalPrinterCore::printManagerialReport(const QString& text) {
  if (FiscalAnswer a = admit(true); a != FiscalAnswer::Ok) return a;
  if (doc_ == OpenDocument::None) {
    // Asked only at the opening, so a report begun before midnight can still be continued and
    // closed.
    if (FiscalAnswer a = dayCheck(); a != FiscalAnswer::Ok) return a;
    ++counters_.gnf;
    // From now on the last coupon can't be cancelled, because it is no longer the last thing
    // printed.
    printedSinceCoupon_ = true;
    beginDocument(QStringLiteral("RELATÓRIO GERENCIAL"), OpenDocument::ManagerialReport,
                  LastDocument::ManagerialReport);
  } else if (doc_ != OpenDocument::ManagerialReport) {
    return FiscalAnswer::WrongState;
  }
  printLine(text);
  commit();
  return FiscalAnswer::Ok;
}

FiscalAnswer FiscalPrinterCore::closeManagerialReport() {
  if (FiscalAnswer a = admit(true); a != FiscalAnswer::Ok) return a;
  if (doc_ != OpenDocument::ManagerialReport) return FiscalAnswer::WrongState;
  endDocument();
  commit();
  return FiscalAnswer::Ok;
}

Currency NonFiscalReceipt::total() const {
  Currency t;
  for (const Entry& e : entries) t += e.amount;
  return t;
}

Currency NonFiscalReceipt::paid() const {
  Currency t;
  for (const CouponPayment& p : payments) t += p.amount;
  return t;
}

// Starts a receipt that goes through registering, subtotal, payment and closing, in the order the
// states enforce.
FiscalAnswer FiscalPrinterCore::openNonFiscal() {
  if (FiscalAnswer a = admit(true); a != FiscalAnswer::Ok) return a;
  if (doc_ != OpenDocument::None) return FiscalAnswer::WrongState;
  if (FiscalAnswer a = dayCheck(); a != FiscalAnswer::Ok) return a;
  ++counters_.gnf;
  printedSinceCoupon_ = true;
  beginDocument(QStringLiteral("COMPROVANTE NÃO-FISCAL"), OpenDocument::NonFiscalReceipt,
                LastDocument::NonFiscalReceipt);
  // The previous receipt is dropped only now. Its number is taken from docCoo_, which
  // beginDocument() has just set.
  nonFiscal_ = NonFiscalReceipt{};
  nonFiscal_.coo = docCoo_;
  nonFiscal_.state = NonFiscalReceipt::State::Registering;
  commit();
  return FiscalAnswer::Ok;
}

// Each entry is above zero after rounding, so a receipt with entries has a total above zero.
FiscalAnswer FiscalPrinterCore::registerNonFiscal(const QString& totaliser, Currency amount, const QString& text) {
  if (FiscalAnswer a = admit(true); a != FiscalAnswer::Ok) return a;
  if (doc_ != OpenDocument::NonFiscalReceipt || nonFiscal_.state != NonFiscalReceipt::State::Registering)
    return FiscalAnswer::WrongState;
  amount = roundMoney(amount);
  if (amount <= Currency() || totaliser.trimmed().isEmpty()) return FiscalAnswer::InvalidArgument;
  nonFiscal_.entries.push_back({totaliser.trimmed(), amount});
  printLine(leftRight(totaliser.trimmed(), money(amount)));
  if (!text.trimmed().isEmpty()) printLine(text);
  commit();
  return FiscalAnswer::Ok;
}

// No more entries after this; payments may begin.
FiscalAnswer FiscalPrinterCore::subtotalNonFiscal() {
  if (FiscalAnswer a = admit(true); a != FiscalAnswer::Ok) return a;
  if (doc_ != OpenDocument::NonFiscalReceipt || nonFiscal_.state != NonFiscalReceipt::State::Registering ||
      nonFiscal_.entries.empty())
    return FiscalAnswer::WrongState;
  nonFiscal_.state = NonFiscalReceipt::State::Subtotalled;
  printLine(leftRight(QStringLiteral("TOTAL R$"), money(nonFiscal_.total())));
  commit();
  return FiscalAnswer::Ok;
}

// Follows the rules of pay(): the same table of forms, names cut to 16, nothing accepted once the
// total is covered.
FiscalAnswer FiscalPrinterCore::payNonFiscal(const QString& form, Currency amount, const QString& text) {
  if (FiscalAnswer a = admit(true); a != FiscalAnswer::Ok) return a;
  if (doc_ != OpenDocument::NonFiscalReceipt || (nonFiscal_.state != NonFiscalReceipt::State::Subtotalled &&
                                                 nonFiscal_.state != NonFiscalReceipt::State::Paying))
    return FiscalAnswer::WrongState;
  amount = roundMoney(amount);
  const QString f = normalForm(form);
  if (amount <= Currency() || f.isEmpty()) return FiscalAnswer::InvalidArgument;
  if (nonFiscal_.paid() >= nonFiscal_.total()) return FiscalAnswer::WrongState;
  if (!formOnUse(f)) return FiscalAnswer::PaymentFormNotProgrammed;
  nonFiscal_.payments.push_back({f.left(16), text.trimmed(), amount});
  nonFiscal_.state = NonFiscalReceipt::State::Paying;
  printLine(leftRight(f.left(16), money(amount)));
  if (!text.trimmed().isEmpty()) printLine(text);
  commit();
  return FiscalAnswer::Ok;
}

// Needs at least one payment, and the payments must reach the total; any excess is printed as
// change.
FiscalAnswer FiscalPrinterCore::closeNonFiscal(const QString& message) {
  if (FiscalAnswer a = admit(true); a != FiscalAnswer::Ok) return a;
  if (doc_ != OpenDocument::NonFiscalReceipt || nonFiscal_.state != NonFiscalReceipt::State::Paying)
    return FiscalAnswer::WrongState;
  if (nonFiscal_.paid() < nonFiscal_.total()) return FiscalAnswer::PaymentNotFinished;
  const Currency troco = nonFiscal_.paid() - nonFiscal_.total();
  if (troco > Currency()) printLine(leftRight(QStringLiteral("TROCO R$"), money(troco)));
  printLine(rule());
  for (const QString& l : paperLines(message))
    if (!l.trimmed().isEmpty()) printLine(l);
  nonFiscal_.state = NonFiscalReceipt::State::Closed;
  endDocument();
  commit();
  return FiscalAnswer::Ok;
}

// An open receipt is cancelled on its own paper in whichever state it is. A closed one gets a
// cancellation document.
FiscalAnswer FiscalPrinterCore::cancelNonFiscal() {
  if (FiscalAnswer a = admit(true); a != FiscalAnswer::Ok) return a;
  if (doc_ == OpenDocument::NonFiscalReceipt) {
    printLine(rule());
    printLine(centred(QStringLiteral("*** COMPROVANTE NÃO-FISCAL CANCELADO ***")));
    printLine(leftRight(QStringLiteral("VALOR CANCELADO R$"), money(nonFiscal_.total())));
    endDocument();
  } else {
    // Only the last document printed can still be cancelled.
    if (doc_ != OpenDocument::None || nonFiscal_.state != NonFiscalReceipt::State::Closed || nonFiscal_.cancelled ||
        nonFiscal_.coo != counters_.coo)
      return FiscalAnswer::WrongState;
    // The test against counters_.coo had to come first, since beginDocument() advances that
    // counter. A voucher printed for the receipt advances it too, after which the receipt can't be
    // cancelled.
    ++counters_.gnf;
    beginDocument(QStringLiteral("CANCELAMENTO DE COMPROVANTE NÃO-FISCAL"), OpenDocument::ManagerialReport,
                  LastDocument::ManagerialReport);
    printLine(leftRight(QStringLiteral("COO do comprovante cancelado:"), digits6(nonFiscal_.coo)));
    printLine(leftRight(QStringLiteral("VALOR CANCELADO R$"), money(nonFiscal_.total())));
    endDocument();
  }
  // Sets the state for the open receipt as well, so both ways end closed and cancelled.
  nonFiscal_.state = NonFiscalReceipt::State::Closed;
  nonFiscal_.cancelled = true;
  commit();
  return FiscalAnswer::Ok;
}

// Prints a whole document in one command. The amount is only printed and doesn't enter the day's
// sales, and `form` is text here, not checked against the table.
FiscalAnswer FiscalPrinterCore::cashMovement(CashMovement kind, Currency amount, const QString& form,
                                             const QString& text) {
  if (FiscalAnswer a = admit(true); a != FiscalAnswer::Ok) return a;
  if (doc_ != OpenDocument::None) return FiscalAnswer::WrongState;
  if (amount <= Currency()) return FiscalAnswer::InvalidArgument;
  if (FiscalAnswer a = dayCheck(); a != FiscalAnswer::Ok) return a;
  ++counters_.gnf;
  printedSinceCoupon_ = true;
  const bool supply = kind == CashMovement::Supply;
  // The kind matters only while the document is open, which ends within this command; the
  // last-document type is what remains to be asked for, and there it is a non-fiscal receipt.
  beginDocument(supply ? QStringLiteral("SUPRIMENTO") : QStringLiteral("SANGRIA"), OpenDocument::ManagerialReport,
                LastDocument::NonFiscalReceipt);
  printLine(leftRight(supply ? QStringLiteral("Suprimento R$") : QStringLiteral("Sangria R$"), money(roundMoney(amount))));
  if (!form.trimmed().isEmpty()) printLine(leftRight(QStringLiteral("Forma de pagamento"), form.trimmed()));
  if (!text.trimmed().isEmpty()) printLine(text);
  endDocument();
  commit();
  return FiscalAnswer::Ok;
}

FiscalAnswer FiscalPrinterCore::xReport() {
  if (FiscalAnswer a = admit(true); a != FiscalAnswer::Ok) return a;
  if (doc_ != OpenDocument::None) return FiscalAnswer::WrongState;
  // Looser than dayCheck(): after today's Z reduction a reading is still allowed, and only a day
  // left open from an earlier date stops it.
  if (dayOpen_ && dayDate_ < today()) return FiscalAnswer::ZPending;
  // Raised before the lines are built, so the GNF printed below includes this reading.
  ++counters_.gnf;
  printedSinceCoupon_ = true;
  beginDocument(QStringLiteral("LEITURA X"), OpenDocument::ManagerialReport, LastDocument::XReport);
  printLine(leftRight(QStringLiteral("Venda bruta do dia R$"), money(daySales_)));
  printLine(leftRight(QStringLiteral("Cancelamentos R$"), money(dayCancelled_)));
  printLine(leftRight(QStringLiteral("Descontos R$"), money(dayDiscounts_)));
  // Sales of 150.00 with 20.00 cancelled and 5.00 discounted leave 125.00. The day's totals are
  // read and not changed.
  printLine(leftRight(QStringLiteral("Venda líquida R$"), money(daySales_ - dayCancelled_ - dayDiscounts_)));
  printLine(leftRight(QStringLiteral("Grande total R$"), money(counters_.grandTotal)));
  printLine(leftRight(QStringLiteral("CCF / GNF / CRZ"), QStringLiteral("%1 / %2 / %3")
                                                             .arg(digits6(counters_.ccf), digits6(counters_.gnf))
                                                             .arg(counters_.crz, 4, 10, QLatin1Char('0'))));
  endDocument();
  commit();
  return FiscalAnswer::Ok;
}

// Closes the fiscal day. dayCheck() can't be used here, as it would refuse the very day left open
// that this command has to close.
FiscalAnswer FiscalPrinterCore::zReduction() {
  if (FiscalAnswer a = admit(true); a != FiscalAnswer::Ok) return a;
  if (doc_ != OpenDocument::None) return FiscalAnswer::WrongState;
  if (!dayOpen_ && lastZ_.isValid() && lastZ_ >= today()) return FiscalAnswer::DayClosed;
  // A day left open is reduced under its own date: yesterday's day reduced today sets lastZ_ to
  // yesterday, and today can still open. With no day open the reduction counts for today and
  // closes it.
  const QDate day = dayOpen_ ? dayDate_ : today();
  ++counters_.gnf;
  ++counters_.crz;
  printedSinceCoupon_ = true;
  beginDocument(QStringLiteral("REDUÇÃO Z"), OpenDocument::ManagerialReport, LastDocument::ZReduction);
  printLine(leftRight(QStringLiteral("Movimento do dia"), day.toString(QStringLiteral("dd/MM/yyyy"))));
  printLine(leftRight(QStringLiteral("CRZ"), QStringLiteral("%1").arg(counters_.crz, 4, 10, QLatin1Char('0'))));
  printLine(leftRight(QStringLiteral("Venda bruta do dia R$"), money(daySales_)));
  printLine(leftRight(QStringLiteral("Cancelamentos R$"), money(dayCancelled_)));
  printLine(leftRight(QStringLiteral("Descontos R$"), money(dayDiscounts_)));
  printLine(leftRight(QStringLiteral("Venda líquida R$"), money(daySales_ - dayCancelled_ - dayDiscounts_)));
  printLine(leftRight(QStringLiteral("Grande total R$"), money(counters_.grandTotal)));
  endDocument();
  // Only after the printing, which reads these totals. The grand total runs on across days.
  daySales_ = dayCancelled_ = dayDiscounts_ = Currency();
  dayOpen_ = false;
  lastZ_ = day;
  commit();
  return FiscalAnswer::Ok;
}

// Accepted only with the day closed and no document open. It keeps the flag; now() doesn't look at
// it.
FiscalAnswer FiscalPrinterCore::setSummerTime(bool on) {
  if (FiscalAnswer a = admit(false); a != FiscalAnswer::Ok) return a;
  if (dayOpen_ || doc_ != OpenDocument::None) return FiscalAnswer::WrongState;
  summerTime_ = on;
  commit();
  return FiscalAnswer::Ok;
}

// Asks admit() as a command that doesn't print, so the drawer also opens without paper.
FiscalAnswer FiscalPrinterCore::openDrawer() {
  if (FiscalAnswer a = admit(false); a != FiscalAnswer::Ok) return a;
  drawerOpen_ = true;
  commit();
  return FiscalAnswer::Ok;
}

// Something done to the printer, not a command sent to it, so no fault can refuse it.
void FiscalPrinterCore::closeDrawerByHand() {
  drawerOpen_ = false;
  commit();
}

void FiscalPrinterCore::setPaperLow(bool low) {
  paperLow_ = low;
  commit();
}

// Saved like the rest of the memory, so a printer without paper is still without it after a
// restart. It is read by admit(), whereas the low-paper flag doesn't stop commands.
void FiscalPrinterCore::setPaperOut(bool out) {
  paperOut_ = out;
  commit();
}

namespace {

// Log lines allowed before the memory is written whole. It bounds what load() has to replay; a
// higher value makes the full writing rarer and the start longer.
constexpr int kRecordsBeforeWhole = 256;

// restore() reads these keys by name. A field added to the item has to be added in both places, or
// it is lost at the next start.
QJsonObject itemJson(const CouponItem& i) {
  return QJsonObject{{"n", i.number},
                     {"codigo", i.code},
                     {"descricao", i.description},
                     {"aliquota", i.taxCode},
                     {"unidade", i.unit},
                     {"qtd", double(i.quantityMilli)},
                     {"unitario", cur(i.unitPrice)},
                     {"acrescimo", cur(i.surcharge)},
                     {"desconto", cur(i.discount)},
                     {"total", cur(i.total)},
                     {"cancelado", i.cancelled}};
}

// Where two sequences part: the index of the first element that differs, the shorter one's size when one
// begins the other.
template <typename List>
qsizetype firstDifference(const List& a, const List& b) {
  // Comparing [A, B, C] with [A, B] gives 2, and two equal lists give their size. A result equal
  // to both sizes therefore means no change.
  const qsizetype n = std::min<qsizetype>(qsizetype(a.size()), qsizetype(b.size()));
  for (qsizetype i = 0; i < n; ++i)
    if (!(a[size_t(i)] == b[size_t(i)])) return i;
  return n;
}

// A list of the whole memory with its elements from `from` replaced by `tail`.
QJsonArray spliced(const QJsonArray& list, qsizetype from, const QJsonArray& tail) {
  // With [a, b, c], from 2 and the tail [d, e], the result is [a, b, d, e]. An empty tail just
  // cuts the list at `from`.
  QJsonArray out;
  for (qsizetype i = 0; i < from && i < list.size(); ++i) out.append(list.at(i));
  for (const QJsonValue& v : tail) out.append(v);
  return out;
}

// A command's line of the log laid over the whole memory.
void applyRecord(QJsonObject& root, const QJsonObject& record) {
  // Holds only the top-level keys that changed, each with its full new value.
  const QJsonObject changed = record.value("estado").toObject();
  for (auto it = changed.begin(); it != changed.end(); ++it) {
    if (it.key() == u"cupom") {
      QJsonObject cup = it.value().toObject();
      // The logged coupon comes without its items, as fixedState() leaves them out. Without
      // carrying the present ones over, each change of the coupon would wipe them.
      cup.insert("itens", root.value("cupom").toObject().value("itens"));
      root.insert("cupom", cup);
    } else {
      root.insert(it.key(), it.value());
    }
  }
  // Must follow the loop above. For a new coupon the loop first keeps the old items, and this
  // part, with from 0 and an empty list, then clears them.
  if (record.contains("itens")) {
    const QJsonObject i = record.value("itens").toObject();
    QJsonObject cup = root.value("cupom").toObject();
    cup.insert("itens", spliced(cup.value("itens").toArray(), i.value("de").toInteger(), i.value("lista").toArray()));
    root.insert("cupom", cup);
  }
  if (record.contains("linhas")) {
    const QJsonObject l = record.value("linhas").toObject();
    root.insert("documentoLinhas", spliced(root.value("documentoLinhas").toArray(), l.value("de").toInteger(),
                                           l.value("lista").toArray()));
  }
}

}  // namespace

// All that is saved except the coupon's items and the document's lines: those grow with each
// command, so commit() logs only their changed ends. A new member has to be added here and in
// restore(), otherwise it is neither noticed as changed nor kept.
QJsonObject FiscalPrinterCore::fixedState() const {
  QJsonObject c{{"coo", counters_.coo},           {"ccf", counters_.ccf}, {"gnf", counters_.gnf},
                {"crz", counters_.crz},           {"cdc", counters_.cdc}, {"cancelados", counters_.cancelledCoupons},
                {"gt", cur(counters_.grandTotal)}};
  QJsonArray pays;
  for (const CouponPayment& p : coupon_.payments)
    pays.append(QJsonObject{{"forma", p.form}, {"descricao", p.description}, {"valor", cur(p.amount)}});
  QJsonObject cup{{"coo", coupon_.coo},
                  {"ccf", coupon_.ccf},
                  {"estado", QString::fromLatin1(stateName(coupon_.state))},
                  {"cancelado", coupon_.cancelled},
                  {"cpf", coupon_.buyerId},
                  {"nome", coupon_.buyerName},
                  {"endereco", coupon_.buyerAddress},
                  {"acrescimo", cur(coupon_.subtotalSurcharge)},
                  {"desconto", cur(coupon_.subtotalDiscount)},
                  {"pagamentos", pays},
                  {"mensagem", coupon_.message}};
  QJsonArray nfEntries, nfPays;
  for (const NonFiscalReceipt::Entry& e : nonFiscal_.entries)
    nfEntries.append(QJsonObject{{"totalizador", e.totaliser}, {"valor", cur(e.amount)}});
  for (const CouponPayment& p : nonFiscal_.payments)
    nfPays.append(QJsonObject{{"forma", p.form}, {"descricao", p.description}, {"valor", cur(p.amount)}});
  // This state, the open document and the last document's type are stored as numbers, so
  // reordering those enums changes the meaning of saved memories.
  QJsonObject naoFiscal{{"coo", nonFiscal_.coo},
                        {"estado", int(nonFiscal_.state)},
                        {"cancelado", nonFiscal_.cancelled},
                        {"registros", nfEntries},
                        {"pagamentos", nfPays}};
  QJsonArray taxes;
  for (const auto& [rate, service] : taxes_) taxes.append(QJsonObject{{"taxa", rate}, {"iss", service}});
  QJsonArray estornos;
  for (const auto& [coo, form] : vouchersToReverse_) estornos.append(QJsonObject{{"coo", coo}, {"forma", form}});
  return QJsonObject{{"versao", kStateVersion},
                     {"modelo", model_},
                     {"fabricacao", serial_},
                     {"contadores", c},
                     {"cupom", cup},
                     {"naoFiscal", naoFiscal},
                     {"documento", int(doc_)},
                     {"documentoCoo", docCoo_},
                     {"formaVinculado", voucherForm_},
                     {"vinculadosAEstornar", estornos},
                     {"ultimoDocumento", int(lastDoc_)},
                     {"impressoDepoisDoCupom", printedSinceCoupon_},
                     {"diaAberto", dayOpen_},
                     {"dia", dayDate_.toString(Qt::ISODate)},
                     {"ultimaZ", lastZ_.toString(Qt::ISODate)},
                     {"vendaBrutaDia", cur(daySales_)},
                     {"canceladoDia", cur(dayCancelled_)},
                     {"descontoDia", cur(dayDiscounts_)},
                     {"aliquotas", taxes},
                     {"formas", QJsonArray::fromStringList(forms_)},
                     {"gaveta", drawerOpen_},
                     {"poucoPapel", paperLow_},
                     {"semPapel", paperOut_},
                     {"horarioVerao", summerTime_}};
}

// The memory whole, replaced at once and on the disk, with the number of the last command it holds; then the log
// is emptied. A death between the two leaves lines the memory already holds, which the next opening skips.
void FiscalPrinterCore::writeWhole() {
  const QJsonObject fixed = fixedState();
  QJsonObject root = fixed;
  QJsonObject cup = root.value("cupom").toObject();
  QJsonArray items;
  for (const CouponItem& i : coupon_.items) items.append(itemJson(i));
  cup.insert("itens", items);
  root.insert("cupom", cup);
  root.insert("documentoLinhas", QJsonArray::fromStringList(docLines_));
  // load() skips log lines up to this number.
  root.insert("registro", double(lastRecord_));
  const QString folder = folder_ + QStringLiteral("/ECF-EMULADOR/");
  // Must be complete before the log is emptied; in the other order, a death in between would lose
  // the commands that only the log held.
  writeFileAtomic(folder + QStringLiteral("estado.json"), QJsonDocument(root).toJson());
  QFile log(folder + QStringLiteral("estado.log"));
  if (log.exists() && !log.resize(0))
    throw std::runtime_error("cannot empty the printer's log " + log.fileName().toStdString() + ": " +
                             log.errorString().toStdString());
  recordsInLog_ = 0;
  // The saved copies are what the next commit() compares against, so they must match exactly what
  // is now on the disk.
  savedState_ = fixed;
  savedItems_ = coupon_.items;
  savedDocCoo_ = docCoo_;
  savedDocLines_ = docLines_;
}

// What the command changed goes as one line at the end of the log, on the disk before the command answers; then
// the text of the document in progress, which the memory can always write again, so it is not waited for.
void FiscalPrinterCore::commit() {
  // The 257th change since the last whole writing takes this way instead of adding a line to the
  // log.
  if (recordsInLog_ >= kRecordsBeforeWhole) {
    // The whole writing stands for this command and takes its number, so the next log line
    // continues without a gap, which load() would treat as damage.
    ++lastRecord_;
    writeWhole();
    if (doc_ != OpenDocument::None) writeDocumentText(0);
    return;
  }
  // Compared key by key at the top level: when only the COO rises, the whole group of counters is
  // logged, but not the tables or the day's totals.
  const QJsonObject fixed = fixedState();
  QJsonObject changed;
  for (auto it = fixed.begin(); it != fixed.end(); ++it)
    if (savedState_.value(it.key()) != it.value()) changed.insert(it.key(), it.value());
  // The number is provisional; lastRecord_ itself moves only after the line is on the disk.
  QJsonObject record{{"n", double(lastRecord_ + 1)}, {"estado", changed}};
  const qsizetype itemsFrom = firstDifference(coupon_.items, savedItems_);
  // The second test catches a list that only got shorter. Selling a fourth item logs just that one
  // from 3, while cancelling the first of four logs all four from 0.
  if (itemsFrom < qsizetype(coupon_.items.size()) || coupon_.items.size() != savedItems_.size()) {
    QJsonArray tail;
    for (size_t i = size_t(itemsFrom); i < coupon_.items.size(); ++i) tail.append(itemJson(coupon_.items[i]));
    record.insert("itens", QJsonObject{{"de", double(itemsFrom)}, {"lista", tail}});
  }
  // A new document is logged from its first line, even where its header starts like the previous
  // one.
  const qsizetype linesFrom = docCoo_ == savedDocCoo_ ? firstDifference(docLines_, savedDocLines_) : 0;
  if (linesFrom < docLines_.size() || docLines_.size() != savedDocLines_.size())
    record.insert("linhas", QJsonObject{{"de", double(linesFrom)},
                                        {"lista", QJsonArray::fromStringList(docLines_.mid(linesFrom))}});
  QFile log(folder_ + QStringLiteral("/ECF-EMULADOR/estado.log"));
  // Compact JSON escapes line breaks inside texts, so a record fills exactly one line. load()
  // depends on that when it splits the log.
  const QByteArray line = QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n';
  // Flushing hands the bytes to the system, and fdatasync() waits until they are on the disk. A
  // failure at any point throws, so the command doesn't answer Ok for something that may be
  // forgotten.
  if (!log.open(QIODevice::WriteOnly | QIODevice::Append) || log.write(line) != line.size() || !log.flush() ||
      ::fdatasync(log.handle()) != 0)
    throw std::runtime_error("cannot write the printer's log " + log.fileName().toStdString() + ": " +
                             log.errorString().toStdString());
  log.close();
  ++lastRecord_;
  ++recordsInLog_;
  savedState_ = fixed;
  savedItems_ = coupon_.items;
  // Must be asked before savedDocCoo_ is overwritten in the next line.
  const bool sameDocument = savedDocCoo_ == docCoo_;
  savedDocCoo_ = docCoo_;
  savedDocLines_ = docLines_;
  if (doc_ != OpenDocument::None) writeDocumentText(sameDocument ? linesFrom : 0);
}

// `from` is the first line not yet in the file, and 0 asks for the whole text. Within a document,
// lines are only added, so appending is enough.
void FiscalPrinterCore::writeDocumentText(qsizetype from) {
  const QString path = journalFile(docCoo_);
  if (from > 0 && from == docLines_.size()) return;
  if (from > 0) {
    // Only lines added at the end: they are appended to what the file holds.
    QFile f(path);
    // The file already ends in a line break, so the added lines start on a line of their own.
    const QByteArray tail = docLines_.mid(from).join(u'\n').toUtf8() + '\n';
    if (f.open(QIODevice::WriteOnly | QIODevice::Append) && f.write(tail) == tail.size() && f.flush()) return;
  }
  // Reached for a whole text and also when appending failed; a partly written end is replaced
  // along with the rest.
  replaceFile(path, docLines_.join(u'\n').toUtf8() + '\n');
}

void FiscalPrinterCore::load() {
  QFile f(folder_ + QStringLiteral("/ECF-EMULADOR/estado.json"));
  // First use: one payment form and four rates, of 18, 12, 7 and 5 percent, the last one for
  // services. They are written at once, so the next start takes the normal way.
  if (!f.exists()) {
    forms_ << QStringLiteral("DINHEIRO");
    taxes_ = {{1800, false}, {1200, false}, {700, false}, {500, true}};
    writeWhole();
    return;
  }
  if (!f.open(QIODevice::ReadOnly))
    throw std::runtime_error("cannot read the printer's state " + f.fileName().toStdString());
  QJsonParseError err{};
  QJsonObject root = QJsonDocument::fromJson(f.readAll(), &err).object();
  if (err.error != QJsonParseError::NoError || root.value("versao").toInt() != kStateVersion)
    throw std::runtime_error("the printer's state " + f.fileName().toStdString() + " is damaged");
  lastRecord_ = root.value("registro").toInteger();
  QFile log(folder_ + QStringLiteral("/ECF-EMULADOR/estado.log"));
  if (log.open(QIODevice::ReadOnly)) {
    // After a complete last line, split() leaves an empty final element. A final element with
    // content is therefore a line that never got its line break.
    const QList<QByteArray> lines = log.readAll().split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (lines[i].isEmpty()) continue;
      const QJsonObject record = QJsonDocument::fromJson(lines[i], &err).object();
      if (err.error != QJsonParseError::NoError || !record.contains("n")) {
        // The line of a command cut off as it was written: that command never answered.
        if (i == lines.size() - 1) break;
        throw std::runtime_error("the printer's log " + log.fileName().toStdString() + " is damaged");
      }
      // Numbers must follow on without a gap. A missing one means a lost command, and the later
      // ones can't be laid over a memory that lacks it.
      const qint64 n = record.value("n").toInteger();
      if (n <= lastRecord_) continue;  // already in the whole memory
      if (n != lastRecord_ + 1)
        throw std::runtime_error("the printer's log " + log.fileName().toStdString() + " is damaged");
      applyRecord(root, record);
      lastRecord_ = n;
    }
  }
  // The log is applied to the JSON first and the members are filled once, so the reading code
  // exists in a single place.
  restore(root, f.fileName());
  // Folds the log into the whole memory and empties it, so a cut-off last line can't run into the
  // next record. It also sets the saved copies that commit() compares with.
  writeWhole();
  // The text of the document in progress may be older than the memory when the process died in between.
  if (doc_ != OpenDocument::None) writeDocumentText(0);
}

// Reads the keys written by fixedState() and writeWhole(). Missing values mostly become zero,
// false or empty; unknown states throw with the file's name or the odd word.
void FiscalPrinterCore::restore(const QJsonObject& root, const QString& source) {
  const std::string file = source.toStdString();
  // When the key is missing, the model and serial number keep the values the object already had.
  model_ = root.value("modelo").toString(model_);
  serial_ = root.value("fabricacao").toString(serial_);
  const QJsonObject c = root.value("contadores").toObject();
  counters_.coo = c.value("coo").toInt();
  counters_.ccf = c.value("ccf").toInt();
  counters_.gnf = c.value("gnf").toInt();
  counters_.crz = c.value("crz").toInt();
  counters_.cdc = c.value("cdc").toInt();
  counters_.cancelledCoupons = c.value("cancelados").toInt();
  counters_.grandTotal = cur(c.value("gt"));
  const QJsonObject cup = root.value("cupom").toObject();
  coupon_ = Coupon{};
  coupon_.coo = cup.value("coo").toInt();
  coupon_.ccf = cup.value("ccf").toInt();
  coupon_.state = stateFrom(cup.value("estado").toString());
  coupon_.cancelled = cup.value("cancelado").toBool();
  coupon_.buyerId = cup.value("cpf").toString();
  coupon_.buyerName = cup.value("nome").toString();
  coupon_.buyerAddress = cup.value("endereco").toString();
  for (const QJsonValue& v : cup.value("itens").toArray()) {
    const QJsonObject o = v.toObject();
    CouponItem i;
    i.number = o.value("n").toInt();
    i.code = o.value("codigo").toString();
    i.description = o.value("descricao").toString();
    i.taxCode = o.value("aliquota").toString();
    i.unit = o.value("unidade").toString();
    i.quantityMilli = int64_t(o.value("qtd").toDouble());
    i.unitPrice = cur(o.value("unitario"));
    i.surcharge = cur(o.value("acrescimo"));
    i.discount = cur(o.value("desconto"));
    i.total = cur(o.value("total"));
    i.cancelled = o.value("cancelado").toBool();
    // The order in the file is the order of sale, and cancelItem() finds an item by that position.
    coupon_.items.push_back(i);
  }
  coupon_.subtotalSurcharge = cur(cup.value("acrescimo"));
  coupon_.subtotalDiscount = cur(cup.value("desconto"));
  for (const QJsonValue& v : cup.value("pagamentos").toArray()) {
    const QJsonObject o = v.toObject();
    coupon_.payments.push_back({o.value("forma").toString(), o.value("descricao").toString(), cur(o.value("valor"))});
  }
  coupon_.message = cup.value("mensagem").toString();
  const QJsonObject nf = root.value("naoFiscal").toObject();
  nonFiscal_ = NonFiscalReceipt{};
  nonFiscal_.coo = nf.value("coo").toInt();
  const int nfEstado = nf.value("estado").toInt();
  // Checked before the cast, since a number outside the enum would give a state no command
  // expects. A value added beyond the last one needs this limit moved; the same goes for the two
  // checks below.
  if (nfEstado < int(NonFiscalReceipt::State::Idle) || nfEstado > int(NonFiscalReceipt::State::Closed))
    throw std::runtime_error("the printer's state " + file + " is damaged");
  nonFiscal_.state = NonFiscalReceipt::State(nfEstado);
  nonFiscal_.cancelled = nf.value("cancelado").toBool();
  for (const QJsonValue& v : nf.value("registros").toArray())
    nonFiscal_.entries.push_back({v.toObject().value("totalizador").toString(), cur(v.toObject().value("valor"))});
  for (const QJsonValue& v : nf.value("pagamentos").toArray()) {
    const QJsonObject o = v.toObject();
    nonFiscal_.payments.push_back(
        {o.value("forma").toString(), o.value("descricao").toString(), cur(o.value("valor"))});
  }
  const int doc = root.value("documento").toInt();
  if (doc < int(OpenDocument::None) || doc > int(OpenDocument::NonFiscalReceipt))
    throw std::runtime_error("the printer's state " + file + " is damaged");
  doc_ = OpenDocument(doc);
  docCoo_ = root.value("documentoCoo").toInt();
  docLines_.clear();
  for (const QJsonValue& v : root.value("documentoLinhas").toArray()) docLines_ << v.toString();
  voucherForm_ = root.value("formaVinculado").toString();
  vouchersToReverse_.clear();
  for (const QJsonValue& v : root.value("vinculadosAEstornar").toArray())
    vouchersToReverse_.append({v.toObject().value("coo").toInt(), v.toObject().value("forma").toString()});
  const int last = root.value("ultimoDocumento").toInt();
  if (last < int(LastDocument::None) || last > int(LastDocument::ZReduction))
    throw std::runtime_error("the printer's state " + file + " is damaged");
  lastDoc_ = LastDocument(last);
  printedSinceCoupon_ = root.value("impressoDepoisDoCupom").toBool();
  dayOpen_ = root.value("diaAberto").toBool();
  // A date that was not set comes back as an invalid one. dayCheck() and zReduction() test lastZ_
  // for that and take it as no Z reduction yet.
  dayDate_ = QDate::fromString(root.value("dia").toString(), Qt::ISODate);
  lastZ_ = QDate::fromString(root.value("ultimaZ").toString(), Qt::ISODate);
  daySales_ = cur(root.value("vendaBrutaDia"));
  dayCancelled_ = cur(root.value("canceladoDia"));
  dayDiscounts_ = cur(root.value("descontoDia"));
  // The order of rates and forms has to be kept, because their codes are positions in these
  // tables.
  taxes_.clear();
  for (const QJsonValue& v : root.value("aliquotas").toArray())
    taxes_.emplace_back(v.toObject().value("taxa").toInt(), v.toObject().value("iss").toBool());
  forms_.clear();
  for (const QJsonValue& v : root.value("formas").toArray()) forms_ << v.toString();
  drawerOpen_ = root.value("gaveta").toBool();
  paperLow_ = root.value("poucoPapel").toBool();
  paperOut_ = root.value("semPapel").toBool();
  summerTime_ = root.value("horarioVerao").toBool();
}

}  // namespace vd::devices
