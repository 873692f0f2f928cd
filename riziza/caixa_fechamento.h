#pragma once
// The closing of a register day: what the cash book and the day's payments say the register should hold
// against the amount counted, and the recording of the closing (the day's sales rows per payment form,
// the opening row set closed and its audit row) in one transaction.
#include <QDate>
#include <QString>
#include <QTime>
#include <functional>
#include <vector>

#include "platform/core/currency.h"
#include "riziza/db.h"

namespace riziza {

// One line of the closing list ("Lançamentos à Vista"): cash-book rows, the bleed and reinforcement sums
// and the day's sales per payment form.
struct LinhaFechamento {
  int chave = 0;
  QString descricao;  // at most 30 characters
  QString tipo;       // "À Vista" / "À Prazo" on sales lines
  vd::Currency valor;
  int ordem = 0;  // the cash-book row's order; 0 on sums and sales lines
};

// The day's sales of one payment form.
struct VendaCobranca {
  QString cobranca;
  QString tipoPgto;  // "AV" / "AP"
  bool informativo = false;
  bool informativoFalso = false;  // COB_CAIXAINFORMATIVO is exactly "False"
  vd::Currency valor;
  int qtde = 0;
};

struct CalculoFechamento {
  QDate data;
  vd::Currency SaldoInicial, TotalCreditos, TotalDebitos, VendaBruta, Divergencia;
  vd::Currency Saldo;     // computed balance
  vd::Currency Contagem;  // the counted value (the computed balance plus a recorded divergence when none typed)
  std::vector<LinhaFechamento> linhas;
};

// The day's sales of the register by payment form: payments of orders not cancelled, on account, or in
// cash settled on the day they were made.
std::vector<VendaCobranca> vendasDoDia(const Database& db, const QString& empresa, const QString& caixa,
                                       const QDate& data);

// The closing calculation of the register day. `contagem` zero keeps a divergence recorded in the cash
// book; `vendasNoCaixa` is set when each sale already posts its own cash-book row (the sales are then not
// added from the payments).
CalculoFechamento calculaFechamento(const Database& db, const QString& empresa, const QString& caixa, const QDate& data,
                                    vd::Currency contagem, bool mostraQtdePedidos, bool vendasNoCaixa);

// The sales row's description of a payment form.
QString descricaoVendas(const VendaCobranca& v, bool mostraQtdePedidos);

// Records the closing of the register day in one transaction: replaces an earlier closing's sales and
// divergence rows with the day's sales rows after the last row kept, sets the opening row closed at
// `hora` and writes the audit row through `auditoria` (inside the transaction). Answers whether an
// opening row was there to close.
bool gravaFechamento(Database& db, const QString& empresa, const QString& caixa, const QDate& data,
                     const QString& funcionario, const QString& conta, bool mostraQtdePedidos, const QTime& hora,
                     const std::function<void()>& auditoria);

}  // namespace riziza
