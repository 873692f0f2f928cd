#pragma once
// What a supervisor's release of a customer with instalments overdue beyond the grace days leaves behind.
#include <QString>

namespace riziza {

class TFVendaRiziza;

// The audit row of the release, for `pedidoAuditoria` (empty before the order has its number); with
// `pedidoAtendimento` also the order's attendance text naming the operator and the supervisor.
void RegistraCarenciaLiberada(TFVendaRiziza& venda, const QString& supervisor, const QString& pedidoAuditoria,
                              const QString& cliente, const QString& pedidoAtendimento = {});

}  // namespace riziza
