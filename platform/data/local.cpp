#include "platform/data/connection.h"

namespace vd {

std::shared_ptr<Connection> openLocal(const QString& dataFolder) {
  throw DbError(DbErrorCode::NotSupported, QStringLiteral("Local engine not available yet: ") + dataFolder);
}

}  // namespace vd
