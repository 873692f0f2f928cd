#pragma once
// The card managers' exchange component of the sale form and where this workstation keeps its files.
#include <QString>

#include "platform/devices/tefdiscado.h"

namespace riziza {

using TTEF = vd::devices::TTEF;

// Finds a file in a folder without regard to case, as the card managers write either spelling.
inline QString arquivoSemCaixa(const QString& pasta, const QString& nome) {
  return vd::devices::fileNoCase(pasta, nome);
}

// The folder under which the card managers' folders ("tef_dial", "tef_disc", "webpos") and the kept copies
// of their replies ("Dravo") live: EcfSetup.ini [TEF] PastaTEF, the mapped drive C: when unset.
QString RaizTEF();
// Where the copy of a reply of network `rede` is kept while its voucher prints; empty for a network without.
QString PastaCopiaTEF(int rede);

}  // namespace riziza
