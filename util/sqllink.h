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
class Transaction {
public:
    explicit Transaction(SqlLink& link) : link_(link) { link_.begin(); }
    ~Transaction()
    {
        if (!done_) {
            try {
                link_.rollback();
            } catch (...) {
            }
        }
    }
    void commit()
    {
        link_.commit();
        done_ = true;
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    SqlLink& link_;
    bool done_ = false;
};

}  // namespace vd::util
