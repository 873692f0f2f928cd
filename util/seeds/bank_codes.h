// The code lists of bank 341's payment files (payment types and forms, DOC and TED purposes, employee
// status, movement types, GPS payment codes, revenue codes and the bank's return occurrences). Each table
// holds exactly these rows after every Firebird update.
#pragma once

#include <vector>

#include "util/schema/tabledef.h"

namespace vd::seeds {

struct CodeRow {
  const char* code;         // a number, or the two characters of an occurrence code
  const char* description;  // UTF-8
};
struct TypeFormRow {
  int id;
  int paymentType;
  int paymentForm;
};

const std::vector<CodeRow>& tipoPagRows();
const std::vector<CodeRow>& formaPagRows();
const std::vector<TypeFormRow>& tipoFormaPagRows();
const std::vector<CodeRow>& finalidadeDocRows();
const std::vector<CodeRow>& finalidadeTedRows();
const std::vector<CodeRow>& statusFuncionarioRows();
const std::vector<CodeRow>& tipoMovimentoRows();
const std::vector<CodeRow>& gpsRows();
const std::vector<CodeRow>& receitaRows();  // federal (DARF) codes, then the São Paulo state (GARE) codes
const std::vector<CodeRow>& ocorrenciaRows();

// Brings the ten tables to their rows, all in one transaction: a table that already holds exactly its rows
// is not written; any other is emptied and filled again, so rows added or changed by hand are gone.
void insereTabelasSisPag(schema::RepairContext& ctx);

}  // namespace vd::seeds
