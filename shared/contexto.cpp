/*
 * Holds the one state object the routines share; reiniciaContexto destroys it, so references taken
 * from contexto() before that call must not be used afterwards.
 */
#include "shared/contexto.h"

#include <stdexcept>

namespace funcoes {

namespace {
std::unique_ptr<Contexto>& slot() {
  static std::unique_ptr<Contexto> c = std::make_unique<Contexto>();
  return c;
}
}  // namespace

Contexto& contexto() {
  return *slot();
}
vd::Connection& banco() {
  auto& c = slot()->conexao;
  if (!c) throw std::runtime_error("Nenhuma conexão com o banco de dados");
  return *c;
}

void reiniciaContexto() {
  slot() = std::make_unique<Contexto>();
}

}  // namespace funcoes
