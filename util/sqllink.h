#pragma once
// What the schema engine needs of a database connection. The real one runs over the data layer's
// Firebird session; tests may wrap it to record statements.
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

namespace vd::util {

class SqlLink {
 public:
  virtual ~SqlLink() = default;
  // Runs one statement. Values are bound to its '?' markers in order. Outside begin()/commit() each
  // statement is committed on its own.
  virtual void exec(const QString& sql, const QVariantList& params = {}) = 0;
  virtual QList<QVariantList> query(const QString& sql, const QVariantList& params = {}) = 0;
  virtual void begin() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
  virtual bool inTransaction() const = 0;
  // Closes and opens the connection again (a rolled back transaction, if any, is lost).
  virtual void reopen() = 0;
};

// Commits on commit(), rolls back when left without it (a failed block leaves nothing half done).
// Inside an already active transaction it joins it and leaves the outcome to its owner.
class Transaction {
 public:
  explicit Transaction(SqlLink& link) : link_(link), owner_(!link.inTransaction()) {
    if (owner_) link_.begin();
  }
  ~Transaction() {
    if (owner_ && !done_) {
      try {
        link_.rollback();
      } catch (...) {
      }
    }
  }
  void commit() {
    if (owner_) link_.commit();
    done_ = true;
  }
  // Commits what was done so far and goes on in a new transaction (DDL takes effect at commit).
  void checkpoint() {
    if (link_.inTransaction()) {
      link_.commit();
      link_.begin();
    }
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

 private:
  SqlLink& link_;
  bool owner_;
  bool done_ = false;
};

}  // namespace vd::util
