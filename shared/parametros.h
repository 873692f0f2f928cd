#pragma once
// General parameters and the small data-access helpers.
#include <QString>
#include <QVariant>

#include "platform/data/connection.h"

namespace funcoes {

// Whether general parameter `codigo` holds exactly `valor` (case and accents count).
bool ParametroIgual(const QString& codigo, const QString& valor);
// The parameter's text, empty when there is no row.
QString LeParametroG(const QString& codigo);
// The parameter's value in the column's own type, the empty text when there is no row.
QVariant LeParametro(const QString& codigo);
// One "0" per price decimal of the installation (empty for 0 or less).
QString MascaraDecimaisPreco();
// The unit price rounded to the installation's price decimals (2 -> "0.00", 3 and 4 -> "0.000").
double ArredondaPrecoMascara(double preco);

// Whether the Firebird catalogue lists columns of the table (name as stored: upper case).
bool ExisteTabelaFB(const QString& tabela);

QString IncluiBarraFinal(const QString& pasta);
}  // namespace funcoes
