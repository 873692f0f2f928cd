#pragma once
// The instalment generator of an order: the due dates of a schedule (days such as 30.60.90, or a plan of
// monthly dates) by the rules of its price type, the values that add up exactly to the order, and the
// replacement of the order's instalment rows, checked whole before anything old is deleted and written in
// one transaction.
#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/core/currency.h"
#include "riziza/db.h"

namespace riziza {

// The rules of a price type (TPRECOS) that decide the due dates.
struct TipoPreco {
  QString descricao;
  QString parcelas;  // PRE_DESCREC: "30.60.90"
  bool dataFixa = false;
  int nroParcelas = 0;
  bool mensal = false;  // PRE_DIASVENCTO "30"
  int diaFixo = 0;      // PRE_HABILITADIAFIXO "True" with PRE_DIAFIXO
  bool periodos = false;
  struct Periodo {
    int inicio = 0, fim = 0, carencia = 0, dia = 0;
  } periodo1, periodo2;
};

// A refusal of the generation: the message the operator sees; nothing was changed.
struct RecusaVencimentos : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The day of that month, lowered to the month's last day when the month is shorter.
QDate diaNoMes(int ano, int mes, int dia);

// The numbers of a schedule ("30.60.90"); a number that is not whole refuses the generation.
std::vector<int> numerosDoCronograma(const QString& cronograma);

// What the dates depend on.
struct EntradaDatas {
  QDate venda;     // the sale date
  QDate primeira;  // the date of the first instalment the operator accepted
  bool comEntrada = false;
};

struct Vencimento {
  QDate data;
  int dias = 0;          // PEDVV_VENCDIAS
  bool entrada = false;  // the down payment's row
};

// The due dates of a schedule by the price type's rules, in order; a date already taken by an earlier
// row is not repeated (the instalment rows are keyed by their date).
std::vector<Vencimento> calculaVencimentos(const TipoPreco& tipo, const QString& cronograma, const EntradaDatas& e);

// Values of the rows: the down payment on the first when given, the rest split evenly in cents, the last
// row absorbing the rounding so the rows add up to `total` exactly.
std::vector<vd::Currency> divideValores(vd::Currency total, vd::Currency entrada, size_t linhas);

// Everything the generation of an order needs.
struct PedidoVencimentos {
  QString empresa, pedido, cliente, usuario;
  QDate venda, primeira;
  QString cronograma;
  vd::Currency entrada;
  QString cobranca, cobrancaEntrada, portador, documento;
  QString dependente;  // the customer's dependant chosen on the sale form
  // Writes one audit row inside the generation's transaction: the deletion of each old row and the
  // inclusion of each new one.
  std::function<void(const QString& texto)> auditoria;
};

// Replaces the order's instalment rows. Every check (payment forms, bearer, the down payment against the
// order's value, the schedule) runs before the old rows are deleted; the deletion, the new rows, their audit
// rows and the order's schedule and price type are one transaction; open rows left at zero are removed. Throws
// RecusaVencimentos with the operator's message. Answers the rows written.
std::vector<Vencimento> geraVencimentos(Database& db, const PedidoVencimentos& p);

}  // namespace riziza
