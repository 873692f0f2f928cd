#pragma once
// The papers with which the store collects an order's instalments, as page reports over the order: the
// payment booklet (one two-part leaf per instalment), the standard duplicate (the order with up to six
// instalments in its grid, optionally followed by the booklet leaves), the bank duplicate (one per
// instalment, its amount in words) and the receipt of an amount paid at the counter (two copies side by
// side). The layouts are the shipped templates; the values are worked out here.
#include <QDate>
#include <QString>
#include <memory>

#include "platform/report/datasource.h"
#include "platform/report/prepare.h"
#include "riziza/db.h"

namespace riziza::impressao {

// The instalments of the order as the leaves and the bank duplicate show them: contract ("*" before the
// order number when the order has no invoice), "n/N", due date, amount, the customer of each instalment,
// the issuer's line, the amount in words (the amount times the order's correction) and the customer's
// document and identity.
std::shared_ptr<vd::report::TableData> ParcelasDocumento(const Database& db, const QString& empresa,
                                                         const QString& pedido);
// The standard duplicate's one row: the order, the customer with the billing address, the cells
// "Parcela n/N", due date and amount ("0.00") of the first six instalments, and the invoice total of all
// (",0.00").
std::shared_ptr<vd::report::TableData> DuplicataPadrao(const Database& db, const QString& empresa,
                                                       const QString& pedido);

// The first logo file of the database folder ("LOGOREL.JPG", ".BMP", ".JPEG", ".ICO", ".EMF", ".WMF"),
// empty when there is none.
QString LogoDocumentos(const QString& pastaBanco);

enum class Documento { Carne, DuplicataPadrao, DuplicataBanco };
// The prepared report of the order's document; `folhasNaDuplicata` (the settings' Par_CarneDuplicata)
// adds the leaves under the standard duplicate. Throws vd::report::ReportError for a missing template.
vd::report::PreparedReport PreparaDocumento(const Database& db, Documento doc, const QString& empresa,
                                            const QString& pedido, const QString& pastaBanco, bool folhasNaDuplicata);

// The phone of the complete booklet: "( 11 ) 3333 - 4444" from "1133334444"; a shorter text leaves the missing
// parts empty.
QString FoneCarneCompleto(const QString& fone);
// The complete booklet's rows: the order's open instalments, each numbered "n/N" among them, with its
// observation, the company's phone and fax as above and the instalment's customer.
std::shared_ptr<vd::report::TableData> ParcelasCarneCompleto(const Database& db, const QString& empresa,
                                                             const QString& pedido);
// The complete booklet of the order: the cover (unless `capa` is false) and one band per open instalment.
// Throws vd::report::ReportError for a missing template.
vd::report::PreparedReport PreparaCarneCompleto(const Database& db, const QString& empresa, const QString& pedido,
                                                bool capa);

// The receipt: one per copy, the date and the customer as the sale screen shows them, the amount "0.00".
vd::report::PreparedReport PreparaRecibo(const Database& db, const QString& empresa, const QString& data,
                                         const QString& cliente, double valor, int copias = 2);

}  // namespace riziza::impressao
