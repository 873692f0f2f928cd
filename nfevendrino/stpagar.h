#pragma once
// The ICMS-ST of an authorised invoice owed to the recipient's state, recorded as an account payable (PAGAR) to
// the collector the state's row names, due by the state's rule; states that group their debts gather every
// invoice of one due date into one payable.
#include <QDate>
#include <QString>

#include "nfevendrino/auditoria.h"
#include "nfevendrino/totaisnota.h"
#include "platform/data/connection.h"

namespace nfevendrino {

// The due date of an emission by the state's rule: "EMISSÃO" the emission itself; "ÚLTIMO DIA DO MÊS
// SEQUENTE" / "ÚLTIMO DIA DO MÊS SUBSEQUENTE" the last day of the next / second month, a weekend moved back to
// the Friday; any other rule the due day (0: the emission; on or after the emission's day: that month; before
// it: the next month), a day the month lacks being its last day.
QDate CalculaVencimentoST(int diaVencimento, const QString& regra, const QDate& emissao);
// False only for the rule "VENCIMENTO" without a due day.
bool ConfiguracaoSTValida(const QString& regra, const QString& diaVencimento);

// The whole step for the invoice of that key (its NF_ICMSSUBSTITUICAO greater than 0): the payable written or,
// grouping, added to the one of its due date, in one transaction, then its audit row. A state without
// collector or rule writes nothing; a collector missing from FORNECE is a notice. Any error is caught, leaves
// nothing and is written as an audit row: the caller's transmission goes on.
void GeraContasPagarST(vd::Connection& c, const Auditoria& auditoria, const ChaveNota& chave);

}  // namespace nfevendrino
