#pragma once
// Small helpers of the sale program: parameters that must exist, decimal cuts, the prefix of scanned
// tab barcodes, and bringing the sale program back to the front after a device took the focus.
#include <QString>
#include <QVariant>
#include <stdexcept>

class QWidget;

namespace riziza {

class Database;

namespace TFuncoesUtil {
// PARG_STATUS of the code; throws std::runtime_error when the parameter does not exist.
QString LeParametro(const Database& db, const QString& codigo);
QVariant IIf(bool condicao, const QVariant& seVerdadeiro, const QVariant& seFalso);
// The value cut (not rounded) after the given decimals, on its decimal text: 2.789 -> 2.78.
double TruncaDecimais(int casas, double valor);
}  // namespace TFuncoesUtil

namespace TFuncoesComanda {
// The prefix of tab barcodes from "CaracterPadraoCodigoBarraComanda.ini" ([CODIGO] CARACTER, "C" by
// default; the file is written with the default when missing).
QString LeCaracterPadrao();
// The six-digit tab number after the prefix; blank for a blank code. Throws std::runtime_error with the
// message for the operator when the prefix differs or the number is not one.
QString ExtraiCodigoComanda(const QString& codigo, const QString& prefixo);
bool IniciaComLetra(const QString& codigo);
bool IniciaComCaracterPadrao(const QString& codigo);
}  // namespace TFuncoesComanda

// Brings the window back to the foreground after a device library took the focus.
void RecuperaFoco(QWidget* janela);

}  // namespace riziza
