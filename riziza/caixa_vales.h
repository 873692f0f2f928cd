#pragma once
// The vouchers of an order on the receipt printer of an NFC-e or SAT workstation: a debit voucher for each
// instalment the customer still owes on a payment form that prints them, signed by the customer, and a
// contra-vale for each negative instalment (a credit the store owes), printed twice; and the cash drawer
// opened through the receipt printer.
#include <QString>
#include <QStringList>

#include "riziza/db.h"

namespace riziza {

// The debit vouchers' text (company header, one voucher per instalment above zero, a full cut and the header
// again between them); empty when general parameter 4.18.107 is not "Sim" or nothing is owed.
QStringList LinhasComprovanteDebito(const Database& db, const QString& empresa, const QString& pedido);
// The contra-vales' text (header, one voucher per negative instalment); empty when there is none.
QStringList LinhasContraVale(const Database& db, const QString& empresa, const QString& pedido);

// Prints the order's debit vouchers in one job. `modoSat`: the workstation issues CF-e SAT (its printer
// settings in "ParamSAT.ini"), else NFC-e ("ParamNFCe.ini"). Printer errors reach the caller.
void ImprimeComprovanteDebito(const Database& db, bool modoSat, const QString& empresa, const QString& pedido);
// Prints the order's contra-vales twice, as two jobs. Printer errors reach the caller.
void ImprimeContraVale(const Database& db, bool modoSat, const QString& empresa, const QString& pedido);
// The vouchers that follow an issued CF-e or NFC-e: the debit vouchers when `debito`, then the contra-vales when
// `contraVale`. A printer failure ends the prints; it is shown to the operator and does not stop the caller.
void ImprimeValesDocumento(const Database& db, bool modoSat, const QString& empresa, const QString& pedido, bool debito,
                           bool contraVale);
// Opens the cash drawer through the receipt printer when the settings enable it ("Gaveta"); an error is shown
// to the operator.
void AbreGavetaPosPrinter(bool modoSat);

}  // namespace riziza
