#pragma once
// The order printed through a report template, kept as a PDF file when it is not shown on screen:
// "Pedido de Venda <order>.PDF" in the installation's "PedidoVendaPDF" folder.
#include <QString>

#include "platform/report/prepare.h"

namespace riziza::impressao {

// "PedidoVendaPDF" of the installation folder `pastaPrograma`.
QString PastaPedidoPDF(const QString& pastaPrograma);

// Writes the prepared order as "Pedido de Venda <pedido>.PDF" in that folder, whole or not at all, and answers
// its path. The folder is not created: a missing folder, like any failed write, throws vd::report::ReportError
// with the reason.
QString ExportaPedidoPDF(const vd::report::PreparedReport& relatorio, const QString& pastaPrograma,
                         const QString& pedido);

}  // namespace riziza::impressao
