/*
 * Names the PDF of an order after its number and writes an already prepared report there. The
 * folder is derived from the program folder and checked first, so a missing one is reported with
 * the order's number before a write is tried.
 */
#include "riziza/printouts/pedidopdf.h"

#include <QDir>
#include <QFileInfo>

#include "platform/report/expression.h"
#include "platform/report/render.h"

namespace riziza::impressao {

QString PastaPedidoPDF(const QString& pastaPrograma) {
  return QDir(pastaPrograma).filePath(QStringLiteral("PedidoVendaPDF"));
}

QString ExportaPedidoPDF(const vd::report::PreparedReport& relatorio, const QString& pastaPrograma,
                         const QString& pedido) {
  const QString pasta = PastaPedidoPDF(pastaPrograma);
  if (!QFileInfo(pasta).isDir())
    throw vd::report::ReportError(QStringLiteral("A pasta ") + QDir::toNativeSeparators(pasta) +
                                  QStringLiteral(" não existe: o pedido ") + pedido +
                                  QStringLiteral(" não foi exportado em PDF."));
  const QString arquivo = QDir(pasta).filePath(QStringLiteral("Pedido de Venda ") + pedido + QStringLiteral(".PDF"));
  QString erro;
  // The writer reports failure by its result and fills erro, which becomes the exception's text.
  if (!vd::report::writePdf(relatorio, arquivo, &erro)) throw vd::report::ReportError(erro);
  return arquivo;
}

}  // namespace riziza::impressao
