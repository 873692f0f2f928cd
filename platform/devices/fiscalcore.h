#pragma once
// An emulated fiscal printer that behaves like a real one: it keeps its counters (COO, CCF, GNF, CRZ,
// grand total), its fiscal day, the coupon in progress, its tax and payment-form tables, the drawer and
// the paper, and prints every document into a journal a person can read. Each maker's library is a thin
// layer over this core in that maker's terms.
//
// The printer lives in a folder (an installation's folder, or a test's temporary one):
//   ECF-EMULADOR/estado.json        the printer's memory as a whole, replaced at once
//   ECF-EMULADOR/estado.log         what each accepted command changed since, one line a command, on the disk
//                                   before the command answers
//   ECF-EMULADOR/fita/NNNNNN.txt    each document as printed, named after its COO
// A command appends only what it changed, so its cost does not grow with the coupon; the memory is written
// whole again, and the log emptied, when the printer opens and every few hundred commands. A process that dies
// between two commands leaves a printer that reopens exactly where the last accepted command left it. The
// memory is the truth: the document in progress is kept in it and its text file is written again when the
// printer reopens.
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/currency.h"

namespace vd::devices {

// The answer to one command.
enum class FiscalAnswer {
  Ok,
  NoAnswer,                  // the printer does not answer (stopped, switched off, cable out)
  Busy,                      // still working on the last command; try again
  PaperOut,                  // nothing was printed
  WrongState,                // the command does not fit what the printer is doing now
  InvalidArgument,           // a value out of range or malformed
  TaxNotProgrammed,          // the item's tax code is not in the tax table
  PaymentFormNotProgrammed,  // the payment form is not in the table and the table is full
  PaymentNotFinished,        // the payments do not yet cover the coupon
  DayClosed,                 // the Z reduction of today was issued: no more sales today
  ZPending,                  // the fiscal day of an earlier date is still open: issue its Z first
  Refused,                   // refused by an injected fault
};

// Text of an answer, for logs and messages of our own ("Ok", "Sem resposta", ...).
QString fiscalAnswerText(FiscalAnswer a);

// Where the coupon is in its life. Closed: the last coupon was closed (it may still be cancelled).
enum class CouponState { Idle, Selling, Subtotalled, Paying, Closed };

// A non-fiscal document open on the printer besides the coupon.
enum class OpenDocument { None, Coupon, LinkedVoucher, ManagerialReport, NonFiscalReceipt };

// What the printer's last document was.
enum class LastDocument {
  None,
  Coupon,            // a fiscal coupon (closed or cancelled)
  LinkedVoucher,     // a credit or debit voucher
  VoucherReversal,   // the reversal of a credit or debit voucher
  ManagerialReport,  // a managerial report, and the cancellation of a closed coupon
  NonFiscalReceipt,  // a non-fiscal receipt, a change fund or a bleed
  XReport,
  ZReduction,
};

struct FiscalCounters {
  int coo = 0;  // every document printed
  int ccf = 0;  // fiscal coupons
  int gnf = 0;  // non-fiscal documents (linked vouchers, managerial reports, X and Z)
  int crz = 0;  // Z reductions
  int cdc = 0;  // linked vouchers (debit/credit vouchers)
  int cancelledCoupons = 0;
  Currency grandTotal;  // sales of the printer's life, never decreases
};

// One item as the printer received it. Quantity in thousandths; the total is price x quantity, rounded
// to the cent (or cut, when the printer truncates), plus surcharge minus discount.
struct CouponItem {
  int number = 0;  // 1, 2, ... on this coupon
  QString code, description, taxCode, unit;
  int64_t quantityMilli = 0;
  Currency unitPrice, surcharge, discount, total;
  bool cancelled = false;
  bool operator==(const CouponItem&) const = default;
};

struct CouponPayment {
  QString form;
  QString description;
  Currency amount;
};

// The coupon in progress, or the last one.
struct Coupon {
  int coo = 0, ccf = 0;
  CouponState state = CouponState::Idle;
  bool cancelled = false;
  QString buyerId, buyerName, buyerAddress;
  std::vector<CouponItem> items;
  Currency subtotalSurcharge, subtotalDiscount;
  std::vector<CouponPayment> payments;
  QString message;

  // Sum of the items not cancelled.
  Currency itemsTotal() const;
  // What the buyer owes: items total + subtotal surcharge - subtotal discount.
  Currency total() const;
  Currency paid() const;
  // Paid beyond the total (0 while not covered).
  Currency change() const;
};

// A non-fiscal receipt (money taken outside a sale, on a non-fiscal totaliser such as "RECEBIMENTO"): its
// entries, subtotal and payments, like a coupon without items or taxes. A linked voucher may follow it.
struct NonFiscalReceipt {
  enum class State { Idle, Registering, Subtotalled, Paying, Closed };
  struct Entry {
    QString totaliser;
    Currency amount;
  };
  int coo = 0;
  State state = State::Idle;
  bool cancelled = false;
  std::vector<Entry> entries;
  std::vector<CouponPayment> payments;

  Currency total() const;
  Currency paid() const;
};

// Faults a test asks of the printer. A command that meets a fault is not carried out.
struct FiscalFaults {
  int refuseCommand = 0;  // the Nth command from now (1 = the next) answers Refused; 0 = none
  int busyTimes = 0;      // the next K commands answer Busy
  bool noAnswer = false;  // every command answers NoAnswer until cleared
};

class FiscalPrinterCore {
 public:
  // Opens the printer kept in `folder` (created when missing); a folder without a printer gets a new one
  // with an empty fiscal memory. `clock` dates the fiscal day and the documents (the suite's clock when
  // null). Throws std::runtime_error when the state file exists but cannot be read.
  explicit FiscalPrinterCore(const QString& folder, std::shared_ptr<const Clock> clock = nullptr);

  // Identification printed at the head of every document.
  QString model() const { return model_; }
  QString serialNumber() const { return serial_; }
  void setIdentity(const QString& model, const QString& serialNumber);

  // Fiscal coupon. Amounts are exact (ten-thousandths); the printer works in cents.
  FiscalAnswer openCoupon(const QString& buyerId = {}, const QString& buyerName = {}, const QString& buyerAddress = {});
  struct ItemSale {
    QString code, description, taxCode, unit = QStringLiteral("UN");
    int64_t quantityMilli = 1000;
    Currency unitPrice, surcharge, discount;
  };
  // The item's number on the coupon in `number` when accepted.
  FiscalAnswer sellItem(const ItemSale& item, int* number = nullptr);
  // A surcharge or discount on the last item sold, given after it (once per item).
  FiscalAnswer adjustLastItem(Currency surcharge, Currency discount);
  // Cancels an item of the open coupon by its number (before the subtotal).
  FiscalAnswer cancelItem(int number);
  FiscalAnswer cancelLastItem();
  // A discount on the last item sold, given after it (the libraries that sell an item and then its
  // discount in a second command); one per item, never above the item's total.
  FiscalAnswer discountLastItem(Currency discount) { return adjustLastItem({}, discount); }
  // Ends the item phase with a surcharge and/or a discount on the subtotal.
  FiscalAnswer startClosing(Currency surcharge, Currency discount);
  // One payment; the form is programmed on first use while the table has room.
  FiscalAnswer pay(const QString& form, Currency amount, const QString& description = {});
  // Prints the message and closes the coupon; the payments must cover the total.
  FiscalAnswer finishClosing(const QString& message);
  // Cancels the open coupon, or the last one when it was closed and nothing was printed after it.
  FiscalAnswer cancelCoupon();

  // Linked voucher tied to a payment form of the last coupon, and the managerial report.
  FiscalAnswer openLinkedVoucher(const QString& form);
  // The COO of the document a linked voucher opened now belongs to: the last coupon, or a non-fiscal receipt
  // closed after it.
  int linkedVoucherDocument() const;
  FiscalAnswer printLinkedVoucher(const QString& text);
  FiscalAnswer closeLinkedVoucher();
  // The reversal of the last coupon's latest linked voucher not yet reversed (the card payment given back):
  // a document of its own, open like a linked voucher until closeLinkedVoucher. A closed coupon whose linked
  // vouchers are not all reversed cannot be cancelled. `voucherCoo`, when not 0, names the voucher, which must
  // be that one (InvalidArgument otherwise); WrongState when the last coupon has no voucher left to reverse.
  FiscalAnswer openVoucherReversal(int voucherCoo = 0, const QString& buyerId = {}, const QString& buyerName = {},
                                   const QString& buyerAddress = {});
  // The reversal printed whole in one command.
  FiscalAnswer reverseLinkedVoucher(int voucherCoo = 0);
  // The COO of the last coupon's latest linked voucher not yet reversed; 0 when none.
  int voucherToReverse() const { return vouchersToReverse_.isEmpty() ? 0 : vouchersToReverse_.last().first; }
  // Opens the report at its first line when none is open.
  FiscalAnswer printManagerialReport(const QString& text);
  FiscalAnswer closeManagerialReport();

  // The non-fiscal receipt: opened, its entries registered, subtotalled, paid and closed; cancelled while open,
  // or when it was the last document printed.
  FiscalAnswer openNonFiscal();
  FiscalAnswer registerNonFiscal(const QString& totaliser, Currency amount, const QString& text = {});
  FiscalAnswer subtotalNonFiscal();
  FiscalAnswer payNonFiscal(const QString& form, Currency amount, const QString& text = {});
  FiscalAnswer closeNonFiscal(const QString& message);
  FiscalAnswer cancelNonFiscal();
  const NonFiscalReceipt& nonFiscal() const { return nonFiscal_; }

  // Money put into the drawer (change fund) or taken out of it outside a sale: a non-fiscal document of its
  // own with the amount, the payment form and the operator's text.
  enum class CashMovement { Supply, Bleed };
  FiscalAnswer cashMovement(CashMovement kind, Currency amount, const QString& form = {}, const QString& text = {});

  // Day reports. The X report reads the day; the Z reduction closes it (one per date).
  FiscalAnswer xReport();
  FiscalAnswer zReduction();

  // The clock's summer time. Like the printers, it moves only between a Z reduction and the day's first
  // document (WrongState otherwise); setting the time it already keeps is accepted and changes nothing.
  FiscalAnswer setSummerTime(bool on);
  // The one command of the printers that switch the clock either way.
  FiscalAnswer toggleSummerTime() { return setSummerTime(!summerTime_); }
  bool summerTime() const { return summerTime_; }

  // Asks the printer for its status (no printing); faults apply as to any command.
  FiscalAnswer ask() { return admit(false); }

  // Drawer: the printer opens it; the operator closes it by hand.
  FiscalAnswer openDrawer();
  void closeDrawerByHand();
  bool drawerOpen() const { return drawerOpen_; }

  // Paper, as the operator loads it. Paper out refuses every printing command.
  void setPaperLow(bool low);
  void setPaperOut(bool out);
  bool paperLow() const { return paperLow_; }
  bool paperOut() const { return paperOut_; }

  // Tables. Tax codes: "FF", "II", "NN" (substitution, exempt, not taxed) always; programmed rates are
  // addressed by their two-digit index ("01") or their rate in hundredths ("1800").
  FiscalAnswer programTax(int rateHundredths, bool service = false);
  QStringList taxTable() const;  // "01 T 18,00%"...
  FiscalAnswer programPaymentForm(const QString& form);
  QStringList paymentForms() const;
  // The form a payment names by its index in the table ("01" the first); a code that is not an index is the
  // form's own name. Empty for an index beyond the table.
  QString paymentFormByCode(const QString& code) const;

  // One command of a library that the printer carries out as a whole although it takes several steps here (the
  // payment that also closes the coupon): while it runs, an injected fault meets only its first step, so that a
  // refused command leaves nothing of it done.
  class OneCommand {
   public:
    explicit OneCommand(FiscalPrinterCore& core) : core_(core) {
      if (core_.oneCommand_++ == 0) core_.oneCommandAdmitted_ = false;
    }
    ~OneCommand() { --core_.oneCommand_; }
    OneCommand(const OneCommand&) = delete;
    OneCommand& operator=(const OneCommand&) = delete;

   private:
    FiscalPrinterCore& core_;
  };

  // Faults for tests; kept in memory only.
  // Faults count commands from the moment they are set.
  void setFaults(const FiscalFaults& f);
  const FiscalFaults& faults() const { return faults_; }

  // What the printer holds.
  const FiscalCounters& counters() const { return counters_; }
  const Coupon& coupon() const { return coupon_; }  // the open coupon, or the last one
  CouponState couponState() const { return coupon_.state; }
  OpenDocument openDocument() const;
  // The kind of the document with the highest COO (the one open, or the last printed).
  LastDocument lastDocument() const { return lastDoc_; }
  bool couponOpen() const;
  // The fiscal day: open from the first sale until its Z reduction.
  bool dayOpen() const { return dayOpen_; }
  QDate dayDate() const { return dayDate_; }
  QDate lastZDate() const { return lastZ_; }
  // The printer's clock.
  QDateTime now() const;
  Currency daySales() const { return daySales_; }
  Currency dayCancelled() const { return dayCancelled_; }
  Currency dayDiscounts() const { return dayDiscounts_; }

  // Journal: the folder of the printed documents and the text of one document.
  QString folder() const { return folder_; }
  QString journalFolder() const;
  QString journalFile(int coo) const;
  QStringList journalLines(int coo) const;  // empty when never printed

 private:
  FiscalAnswer admit(bool prints);
  FiscalAnswer dayCheck();
  void beginDocument(const QString& title, OpenDocument kind, LastDocument last);
  void printLine(const QString& text);
  void printLines(const QStringList& lines);
  void endDocument();
  // Called by every command that changed the printer: its changes reach the disk before it answers.
  void commit();
  void load();
  // The memory without the coupon's items and the document's lines, which grow with the coupon.
  QJsonObject fixedState() const;
  // Sets the memory from its whole form; `source` names the file in errors.
  void restore(const QJsonObject& root, const QString& source);
  // Writes the memory whole and empties the log.
  void writeWhole();
  // The document in progress as its text file, from its line `from` (the lines before it are in the file).
  void writeDocumentText(qsizetype from);
  QDate today() const;
  QString taxFor(const QString& code, bool* ok) const;
  Currency roundMoney(Currency c) const;
  // Programs a payment form on its first use while the table has room; false when it is full.
  bool formOnUse(const QString& form);

  QString folder_;
  std::shared_ptr<const Clock> clock_;
  QString model_ = QStringLiteral("EMULADOR ECF");
  QString serial_ = QStringLiteral("EMU000000000001");
  FiscalCounters counters_;
  Coupon coupon_;
  NonFiscalReceipt nonFiscal_;
  OpenDocument doc_ = OpenDocument::None;
  int docCoo_ = 0;
  QStringList docLines_;
  QString voucherForm_;
  // The last coupon's linked vouchers still to reverse before it can be cancelled: COO and payment form.
  QList<std::pair<int, QString>> vouchersToReverse_;
  LastDocument lastDoc_ = LastDocument::None;
  bool printedSinceCoupon_ = false;
  bool dayOpen_ = false;
  QDate dayDate_, lastZ_;
  Currency daySales_, dayCancelled_, dayDiscounts_;
  std::vector<std::pair<int, bool>> taxes_;  // rate in hundredths, service
  QStringList forms_;
  bool drawerOpen_ = false;
  bool paperLow_ = false;
  bool paperOut_ = false;
  bool summerTime_ = false;
  FiscalFaults faults_;
  int commandsSinceFaults_ = 0;
  int oneCommand_ = 0;
  bool oneCommandAdmitted_ = false;
  // The memory as the disk holds it, to find what a command changed.
  QJsonObject savedState_;
  std::vector<CouponItem> savedItems_;
  int savedDocCoo_ = 0;
  QStringList savedDocLines_;
  qint64 lastRecord_ = 0;  // number of the last command written, kept on in the whole memory
  int recordsInLog_ = 0;
};

}  // namespace vd::devices
