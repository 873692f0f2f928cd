#pragma once
// State registration (IE) check: each state's published length, prefix and check digits.
#include <QString>

namespace vd::nfe {

// True for "ISENTO" and for a registration of the state `uf` (upper-case abbreviation) whose check
// digits are right; dots, slashes, hyphens and blanks between the digits are ignored.
bool ValidarInscricaoEstadual(const QString& ie, const QString& uf);

}  // namespace vd::nfe
