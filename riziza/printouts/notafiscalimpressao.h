#pragma once
// The print of an invoice made from an order ("NotaFiscalRB.fr3"): the issuer, the invoice's number,
// nature and dates, the recipient, each item with its tax data, the due dates, the totals and the
// additional texts, on the paper the installation names (4.18.062). Once it is out, the invoice counts as
// printed.
#include <QSizeF>
#include <QString>

#include "platform/report/prepare.h"
#include "riziza/db.h"

namespace riziza::impressao {

struct ContextoImpressao;

// The page size (mm) of a paper name, names compared exactly: "A4", "Legal", "A5", ...; "Custom" keeps
// the template's own size (an invalid size); any other name, "Default" included, is Letter.
QSizeF PapelNotaFiscal(const QString& nome);

// The prepared invoice (company, number, type); `papel` as above. Throws vd::report::ReportError for a
// missing or damaged template or an invoice that is not there.
vd::report::PreparedReport PreparaNotaFiscal(const Database& db, const QString& empresa, const QString& numero,
                                             const QString& tipo, const QString& papel);

// The invoice shown, written or printed as the context says, on the paper of 4.18.062 when its row
// exists; then marked printed (NF_STATUS "I"). A failure is a notice and answers false, the invoice
// still waiting to be printed.
bool ImprimeNotaFiscal(const ContextoImpressao& ctx, const QString& numero, const QString& tipo);

}  // namespace riziza::impressao
