/*
 * Builds the data layer's exception and gives each error code a fixed name.
 */
#include "platform/data/dberror.h"

namespace vd {

// The text is stored twice: as a std::string in runtime_error, so what() works in a plain
// std::exception handler, and as a QString for engineText() and message().
DbError::DbError(Code code, const QString& text, long long engineCode, const QString& lockedBy)
    : std::runtime_error(text.toStdString()), code_(code), engineCode_(engineCode), text_(text), lockedBy_(lockedBy) {}

const char* DbError::codeName(Code code) {
  switch (code) {
    case Code::Other:
      return "Other";
    case Code::KeyViolation:
      return "KeyViolation";
    case Code::RecordLocked:
      return "RecordLocked";
    case Code::TableInUse:
      return "TableInUse";
    case Code::FieldNotFound:
      return "FieldNotFound";
    case Code::IndexNotFound:
      return "IndexNotFound";
    case Code::TableNotFound:
      return "TableNotFound";
    case Code::ForeignKey:
      return "ForeignKey";
    case Code::NotNull:
      return "NotNull";
    case Code::Conversion:
      return "Conversion";
    case Code::Syntax:
      return "Syntax";
    case Code::Connection:
      return "Connection";
    case Code::State:
      return "State";
    case Code::NotSupported:
      return "NotSupported";
    case Code::NetworkShare:
      return "NetworkShare";
  }
  // Reached only by a value outside the listed codes. With no default case above, a compiler can
  // warn about an enumerator left out.
  return "?";
}

}  // namespace vd
