#pragma once
// General parameters and the small data-access helpers.
#include <QString>
#include <QVariant>
#include <functional>

#include "platform/data/connection.h"

namespace funcoes {

// The parameter cache. While it is on, each general parameter and each one-row parameter table is read
// once and kept until EsqueceParametros; the sale screen forgets them at each new sale and each activation,
// so a parameter changed elsewhere takes effect at the next sale. Off (the default), every read asks the
// database.
void GuardaParametros(bool ligado);
void EsqueceParametros();
// The value kept under `chave`, read by `le` the first time (every time while the cache is off, or after
// the session changed).
QVariant Lembrado(const QString& chave, const std::function<QVariant()>& le);

// Whether general parameter `codigo` holds exactly `valor` (case and accents count).
bool ParametroIgual(const QString& codigo, const QString& valor);
// The parameter's text, empty when there is no row.
QString LeParametroG(const QString& codigo);
// The parameter's value in the column's own type, the empty text when there is no row.
QVariant LeParametro(const QString& codigo);
// The installation's price decimals (MASCVALORPRO of INF_CLIENTE; 0 when unset).
int DecimaisPreco();
// One "0" per price decimal of the installation (empty for 0 or less).
QString MascaraDecimaisPreco();
// The unit price rounded to the installation's price decimals (2 -> "0.00", 3 and 4 -> "0.000").
double ArredondaPrecoMascara(double preco);

// Whether the Firebird catalogue lists columns of the table (name as stored: upper case).
bool ExisteTabelaFB(const QString& tabela);

QString IncluiBarraFinal(const QString& pasta);
}  // namespace funcoes
