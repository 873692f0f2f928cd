#pragma once
#include <QString>

namespace funcoes {

// Estimates the federal, state and municipal taxes contained in the order's items from the rates of
// their tax classification, into contexto().Tributo*, ChaveIBPT and FonteIBPT.
void CalculaTributosAproximados(const QString& pedido);

}  // namespace funcoes
