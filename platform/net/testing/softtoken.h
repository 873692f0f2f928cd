#pragma once
// A SoftHSM token for tests: its own configuration and token folder in a temporary directory (the
// environment's SOFTHSM2_CONF points there), initialised with a PIN, holding the test PKI's client
// key and certificate under the same id.
#include <QString>

namespace vd::testing {

struct SoftToken {
  QString module;  // the SoftHSM PKCS#11 module
  QString tokenLabel = QStringLiteral("VENDRINO TESTE");
  QString pin = QStringLiteral("1234");
  QString soPin = QStringLiteral("12345678");
  QString keyId = QStringLiteral("01");  // hex id of the client key and certificate
  QString error;

  // One token per test process, made on first use (before any code of the process loads the module).
  static const SoftToken& shared();
};

}  // namespace vd::testing
