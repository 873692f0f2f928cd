#include "shared/contexto.h"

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
void reiniciaContexto() {
  slot() = std::make_unique<Contexto>();
}

}  // namespace funcoes
