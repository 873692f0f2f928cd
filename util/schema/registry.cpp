// The whole catalogue in the update's fixed builder order.
#include "util/schema/register/register_tables.h"
#include "util/schema/system/system_tables.h"
#include "util/schema/tabledef.h"

namespace vd::schema {

// Ties every builder of the schema update to its name, its table list and an optional extra
// function, in one constant vector whose order is the order of the update. The vector is built on
// the first call, which also calls all the listed table functions. Later calls return the same
// object.
const std::vector<BuilderDef>& allBuilders() {
  // Each row stores the address of the list that the table function returns by reference, so those
  // lists must outlive this vector. The last field is null except for Operacoes8, which passes
  // operacoes8After, so code using it has to test for null. None of the table functions may call
  // allBuilders, because re-entering the initialisation of a static is undefined behaviour.
  static const std::vector<BuilderDef> builders = {
      {Builder::Cadastro1, "AtualizaTabelasCadastro1", &cadastro1Tables(), nullptr},
      {Builder::Cadastro2, "AtualizaTabelasCadastro2", &cadastro2Tables(), nullptr},
      {Builder::Cadastro3, "AtualizaTabelasCadastro3", &cadastro3Tables(), nullptr},
      {Builder::Cadastro4, "AtualizaTabelasCadastro4", &cadastro4Tables(), nullptr},
      {Builder::Auxiliar, "AtualizaTabelasAuxiliar", &auxiliarTables(), nullptr},
      {Builder::Operacoes1, "AtualizaTabelasOperacoes1", &operacoes1Tables(), nullptr},
      {Builder::Operacoes2, "AtualizaTabelasOperacoes2", &operacoes2Tables(), nullptr},
      {Builder::Operacoes3, "AtualizaTabelasOperacoes3", &operacoes3Tables(), nullptr},
      {Builder::Operacoes4, "AtualizaTabelasOperacoes4", &operacoes4Tables(), nullptr},
      {Builder::Operacoes5, "AtualizaTabelasOperacoes5", &operacoes5Tables(), nullptr},
      {Builder::Operacoes6, "AtualizaTabelasOperacoes6", &operacoes6Tables(), nullptr},
      {Builder::Operacoes7, "AtualizaTabelasOperacoes7", &operacoes7Tables(), nullptr},
      {Builder::Operacoes8, "AtualizaTabelasOperacoes8", &operacoes8Tables(), &operacoes8After},
      {Builder::Utilitario1, "AtualizaTabelasUtilitario1", &utilitario1Tables(), nullptr},
      {Builder::Utilitario2, "AtualizaTabelasUtilitario2", &utilitario2Tables(), nullptr},
      {Builder::Tabela1, "AtualizaTabelasTabela1", &tabela1Tables(), nullptr},
      {Builder::Tabela2, "AtualizaTabelasTabela2", &tabela2Tables(), nullptr},
      {Builder::Tabela3, "AtualizaTabelasTabela3", &tabela3Tables(), nullptr},
      {Builder::Tabela4, "AtualizaTabelasTabela4", &tabela4Tables(), nullptr},
      {Builder::Producao, "AtualizaTabelasProducao", &producaoTables(), nullptr},
      {Builder::Modulos, "AtualizaTabelasModulos", &modulosTables(), nullptr},
  };
  return builders;
}

}  // namespace vd::schema
