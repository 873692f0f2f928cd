#pragma once
// The products of one family share their costs, margins, prices and promotion: after a product is saved the
// operator may copy its values to the whole family (of every company, or of the current one only when
// general parameter 4.18.455 is "Não"). Firebird only; nothing on the local engine.
#include <QString>
#include <functional>

namespace funcoes {

// Writes one audit row of the family update (its text).
using AuditoriaFamilia = std::function<void(const QString& texto)>;

// Offers to copy the saved product's prices, costs and margins to its family, then runs
// AtualizaPromocaoFamilia whatever the answer. A product that is missing or has no family asks nothing.
void AtualizaPrecosFamilia(const QString& produto, const AuditoriaFamilia& auditoria);
// Offers to switch the family's promotion on with the saved product's (when it is on promotion), or off
// when it is not and other products of the family still are.
void AtualizaPromocaoFamilia(const QString& produto, const AuditoriaFamilia& auditoria);

}  // namespace funcoes
