#pragma once
// The counter's NFC-e rows of an order: the company and the document type they are kept under, and their
// release when the order is cancelled before the tax authority authorised its NFC-e.
#include <QDate>
#include <QString>

#include "riziza/db.h"

namespace riziza {

// The company whose NFC-e the user issues: the given one when the installation does not number invoices by
// user (4.18.270 "Não"), otherwise the user's first company in USUARIOEMPRESA (empty when none).
QString EmpresaUsuarioNFCe(const Database& db, const QString& empresa, const QString& usuario);
// EMP_TIPONFCE of that company: the NF_TIPO of its NFC-e rows; empty when the company is not found.
QString TipoNFCeEmpresa(const Database& db, const QString& empresa, const QString& usuario);

// The company's NFC-e still being typed (kept but never sent to the tax authority) issued on the day before
// `data` or on `data`: a register is not opened or closed over them without a supervisor.
int ContaNFCePendentes(const Database& db, const QString& empresa, const QDate& data);

// Releases the order's NFC-e for the order's cancellation: both status columns of its row become "C" (nothing
// to do when it has none). An NFC-e the tax authority already authorised (printed or cancelled, with its
// protocol) is cancelled where it was issued: the error says so and nothing is written. Runs inside the
// caller's transaction.
void CancelaNFCePedido(Database& db, const QString& empresa, const QString& pedido, const QString& usuario);

// The NFC-e management of the NF-e program (NFeVendrino, or NFeOld where only that one is installed) for the
// company, its NFC-e type and the user, waited for. An installation that does not issue NFC-e (4.18.519) gets
// the error. The name of the program looked for when neither is installed, empty when one ran.
QString GerenciaNFCe(const Database& db, const QString& empresa, const QString& tipo, const QString& usuario);

}  // namespace riziza
