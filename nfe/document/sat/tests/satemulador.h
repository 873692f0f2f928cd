#pragma once
// The SAT emulator the tests load as the device maker's library: the fifteen operations with the
// published reply codes over a state of its own (activation and its code, the program's associated
// signature, block, network settings, software version, the last sale, each call's reply, a log),
// each returned CF-e signed with the test key below (DigestValue = SHA-256 of the infCFe group,
// SignatureValue = HMAC-SHA-256 of the digest).
inline constexpr char kChaveTesteSAT[] = "chave de teste do emulador SAT";
inline constexpr int kSerieEmulador = 900004019;
