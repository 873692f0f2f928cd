#pragma once
// The one error type of the data layer: a code the callers can branch on, the engine's own code and
// its text exactly as the engine gave it.
#include <QString>
#include <stdexcept>

namespace vd {

enum class DbErrorCode {
  Other,
  KeyViolation,  // duplicate primary key or unique index value
  RecordLocked,  // another transaction holds the row (lockedBy() names it when known)
  TableInUse,    // the table is open elsewhere and the operation needs it alone
  FieldNotFound,
  IndexNotFound,
  TableNotFound,
  ForeignKey,    // a reference to a missing row, or a delete of a referenced row
  NotNull,       // a required column left empty
  Conversion,    // a value that does not fit the column or the asked type
  Syntax,        // statement or filter text the engine cannot parse
  Connection,    // cannot reach or open the database
  State,         // the operation does not fit the dataset's state (edit outside edit mode, etc.)
  NotSupported,  // the engine has no such feature
  NetworkShare,  // a local data folder on a network filesystem
};

class DbError : public std::runtime_error {
 public:
  using Code = DbErrorCode;

  DbError(Code code, const QString& text, long long engineCode = 0, const QString& lockedBy = {});

  Code code() const { return code_; }
  // The gds code (Firebird) or the extended result code (SQLite); 0 for errors of this layer.
  long long engineCode() const { return engineCode_; }
  // The message as the engine wrote it (or this layer's own text).
  QString engineText() const { return text_; }
  QString message() const { return text_; }
  // Who holds a locked record ("USER" or "USER@host"), empty when unknown.
  QString lockedBy() const { return lockedBy_; }

  static const char* codeName(Code code);

 private:
  Code code_;
  long long engineCode_;
  QString text_;
  QString lockedBy_;
};

}  // namespace vd
