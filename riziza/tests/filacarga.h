#pragma once
// Rows written by a test into register tables whose triggers queue the change for the registers (CARGAPDV,
// CARGAWEB): the queue keeps one pending change per table, so each change is taken alone.
#include "riziza/db.h"

namespace riziza::teste {

inline void execSemFila(Database& db, const QString& sql, const QVariantMap& params = {}) {
  db.exec(sql, params);
  db.exec(QStringLiteral("DELETE FROM CARGAPDV"));
  db.exec(QStringLiteral("DELETE FROM CARGAWEB"));
}

}  // namespace riziza::teste
