#pragma once
// Test certificates made with the openssl command line in a temporary folder: a CA, a server for
// 127.0.0.1, clients with the ICP-Brasil CNPJ otherName, an expired client and an untrusted server.
#include <QString>

namespace vd::testing {

struct TestPki {
  QString dir;
  QString caCert;  // CA that issued everything below except the untrusted server
  QString serverCert, serverKey;
  QString untrustedCert, untrustedKey;  // self-signed, also for 127.0.0.1
  QString clientPfx;                    // EMPRESA TESTE LTDA:12345678000195, AES, password below
  QString clientLegacyPfx;              // same certificate and key, RC2-40 / 3DES as older exports write
  QString clientCertPem, clientKeyPem;
  QString otherPfx;    // CN without CNPJ; CNPJ 98765432000110 only in the otherName
  QString expiredPfx;  // CNPJ 12345678000195, expired in 2021
  QString password = QStringLiteral("senha123");
  QString clientSerial;  // upper-case hex as openssl prints it
  QString otherSerial;
  QString expiredSerial;
  QString error;

  // Creates everything under the folder; false with error set.
  bool create(const QString& folder);
  // One PKI for every test process of the machine, made on first use.
  static const TestPki& shared();
};

}  // namespace vd::testing
