#pragma once
// The SAT emulator the tests load as the device maker's library: activation, status, sale and
// cancellation with the published reply codes, each returned CF-e signed with the test key below
// (DigestValue = SHA-256 of the infCFe group, SignatureValue = HMAC-SHA-256 of the digest).
inline constexpr char kChaveTesteSAT[] = "chave de teste do emulador SAT";
inline constexpr int kSerieEmulador = 900004019;
