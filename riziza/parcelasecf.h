#pragma once
// The order's instalments printed on the "ORBE" fiscal printer as a managerial report titled "PARCELAS", two
// copies, after a fiscal sale closes: the instalments of the payment forms that ask for it (COB_IMPPARCECF).
#include <QString>
#include <QStringList>

namespace riziza {

class Database;
class TFVendaRiziza;

// The report's lines for the order's instalments whose form prints them; empty when there is none. An
// instalment due on the working date (dd/MM/yyyy) and already settled reads "A VISTA".
QStringList LinhasParcelasECF(const Database& db, const QString& empresa, const QString& pedido, const QString& caixa,
                              const QString& dataTrabalho);

// Prints the lines on the printer; a report the printer refuses asks "Falha durante impressão do Vinculado.
// Tentar novamente ?" (No leaves the instalments unprinted). A report left open on the printer is closed first.
void ImprimeParcelasECF(TFVendaRiziza& venda, const QString& empresa, const QString& pedido, const QString& caixa);

}  // namespace riziza
