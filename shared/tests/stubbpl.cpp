// Stand-ins for the suite's plug-in packages: each call is written with its arguments, one line, to
// the file named by VD_STUB_LOG, and answered as VD_STUB_MODO says ("true", "false" or "erro": throws).
// Built four times: the SAT package (STUB_SAT), the instalment package (STUB_VENCIMENTOS), the tab lookup
// package (STUB_COMANDA) and a library with none of the entry points (none of them).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "shared/bplapi.h"

// C linkage keeps each name unmangled, so it can be looked up by its plain text, and default
// visibility exports it even from a build that hides symbols.
#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The variable is read at each call, so a test can change the mode between calls; unset means
// "true". The helpers are marked maybe_unused because the variant without entry points calls none
// of them.
[[maybe_unused]] std::string modo() {
  const char* m = std::getenv("VD_STUB_MODO");
  return m ? m : "true";
}

// The file is opened for appending and closed on each call, so a test can read the line as soon as
// the call returns. With no file named, or one that does not open, the call goes unrecorded.
[[maybe_unused]] void registra(const std::string& linha) {
  const char* arq = std::getenv("VD_STUB_LOG");
  if (!arq) return;
  if (FILE* f = std::fopen(arq, "a")) {
    std::fputs(linha.c_str(), f);
    std::fputc('\n', f);
    std::fclose(f);
  }
}

// Keeps a null argument apart from an empty text in the log.
[[maybe_unused]] std::string s(const char* t) {
  return t ? t : "(null)";
}
// Logs only whether a handle was given, since its address would differ from run to run.
[[maybe_unused]] std::string p(const void* v) {
  return v ? "conexao" : "nenhuma";
}

// The capacity counts the terminator, which strncpy leaves out when it cuts: a capacity of 4 turns
// "abcdef" into "abc".
[[maybe_unused]] void escreve(VdTextoBpl* t, const char* valor) {
  if (!t || !t->dados || t->capacidade <= 0) return;
  std::strncpy(t->dados, valor, t->capacidade - 1);
  t->dados[t->capacidade - 1] = '\0';
}

// Entry points call this after registra, so a call that fails is still in the log.
[[maybe_unused]] void talvezFalhe() {
  if (modo() == "erro") throw std::runtime_error("falha simulada");
}

}  // namespace

#if defined(STUB_SAT)
STUB_EXPORT bool fncExecutaBPL(const char* empresa, const char* pedido, const char* tipoBanco, void* conexaoFB,
                               void* bancoLocal, const char* tipo, const char* operacao, const char* modulo,
                               const char* usuario, const char* pasta, int valor) {
  registra("fncExecutaBPL|" + s(empresa) + "|" + s(pedido) + "|" + s(tipoBanco) + "|" + p(conexaoFB) + "|" +
           p(bancoLocal) + "|" + s(tipo) + "|" + s(operacao) + "|" + s(modulo) + "|" + s(usuario) + "|" + s(pasta) +
           "|" + std::to_string(valor));
  // Comes before the answer of a single operation is looked up, so the mode "erro" throws even for
  // an operation with a variable of its own.
  talvezFalhe();
  // One operation may answer apart ("VD_STUB_MODO_ValPed=false"), the others as the mode says.
  if (const char* m = std::getenv(("VD_STUB_MODO_" + s(operacao)).c_str())) return std::string(m) == "true";
  return modo() == "true";
}

STUB_EXPORT bool fncExecutaBPL_Val(const char* empresa, const char* produto, const char* codigoDigitado,
                                   const char* tipoBanco, const char* tipo, void** conexaoFB, void** bancoLocal) {
  // Handles arrive here by address; a null address and an address holding null are both logged as
  // "nenhuma".
  registra("fncExecutaBPL_Val|" + s(empresa) + "|" + s(produto) + "|" + s(codigoDigitado) + "|" + s(tipoBanco) + "|" +
           s(tipo) + "|" + p(conexaoFB ? *conexaoFB : nullptr) + "|" + p(bancoLocal ? *bancoLocal : nullptr));
  talvezFalhe();
  return modo() == "true";
}

STUB_EXPORT void fncRetornaNumeroCFe_By_Pedido(VdTextoBpl* numero, const char* empresa, const char* pedido,
                                               const char* tipoBanco, const char* tipo, void* conexaoFB,
                                               void* bancoLocal) {
  registra("fncRetornaNumeroCFe_By_Pedido|" + s(empresa) + "|" + s(pedido) + "|" + s(tipoBanco) + "|" + s(tipo) + "|" +
           p(conexaoFB) + "|" + p(bancoLocal));
  talvezFalhe();
  // The answer is built from the order, so a test can tell which one was asked: order 000123 gives
  // "CFe000123".
  escreve(numero, ("CFe" + s(pedido)).c_str());
}

STUB_EXPORT void fncRetornaNumeroSerieSAT(VdTextoBpl* serie) {
  registra("fncRetornaNumeroSerieSAT");
  talvezFalhe();
  escreve(serie, "900004019");
}
#elif defined(STUB_VENCIMENTOS)
STUB_EXPORT void fncExecutaBPL(VdTextoBpl* retorno, const char* empresa, const char* usuario, const char* texto1,
                               const char* texto2, const char* pasta, void* conexaoFB, void* conexaoFB2, double valor,
                               int numero, bool flag) {
  char v[64];
  // Two fixed decimals keep the logged line predictable: 10.5 is written as "10.50".
  std::snprintf(v, sizeof v, "%.2f", valor);
  // "vazio" records that the caller handed over an emptied return buffer; text left in it, or no
  // buffer at all, gives "sujo". "mesma" means both connection arguments are the same pointer,
  // which two nulls also satisfy.
  registra("fncExecutaBPL|" + std::string(retorno && retorno->dados && !retorno->dados[0] ? "vazio" : "sujo") + "|" +
           s(empresa) + "|" + s(usuario) + "|" + s(texto1) + "|" + s(texto2) + "|" + s(pasta) + "|" + p(conexaoFB) +
           "|" + std::string(conexaoFB == conexaoFB2 ? "mesma" : "outra") + "|" + v + "|" + std::to_string(numero) +
           "|" + (flag ? "True" : "False"));
  talvezFalhe();
  escreve(retorno, "ok");
}
#elif defined(STUB_COMANDA)
// The tab chosen comes from VD_STUB_COMANDA ("company|type|number|sequence"); none chosen when unset.
STUB_EXPORT void fncCarregaBPLConsultaComanda(VdResultadoConsultaComanda* r, const char* empresa, const char* usuario,
                                              void* conexaoFB) {
  registra("fncCarregaBPLConsultaComanda|" + s(empresa) + "|" + s(usuario) + "|" + p(conexaoFB));
  talvezFalhe();
  const char* escolha = std::getenv("VD_STUB_COMANDA");
  // With no choice set, the result is left exactly as the caller prepared it.
  if (!escolha || !r) return;
  std::string campos[4];
  std::string resto = escolha;
  // "01|2|15|3" splits into "01", "2", "15" and "3". When the bars run out the remaining fields
  // stay empty, and text after a fourth bar is dropped.
  for (int i = 0; i < 4; ++i) {
    const size_t fim = resto.find('|');
    campos[i] = resto.substr(0, fim);
    resto = fim == std::string::npos ? std::string() : resto.substr(fim + 1);
  }
  escreve(&r->empresa, campos[0].c_str());
  escreve(&r->tipoComanda, campos[1].c_str());
  escreve(&r->comanda, campos[2].c_str());
  // A missing or non-numeric sequence becomes 0.
  r->sequencia = std::atoi(campos[3].c_str());
}
#else
// Its name matches no entry point of the packages, so a lookup of any of those in this library
// finds nothing.
STUB_EXPORT int vdStubSemEntradas() {
  return 0;
}
#endif
