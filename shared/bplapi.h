#pragma once
// How the suite's plug-in libraries are called. Texts are UTF-8 and zero-terminated; a text the plug-in
// returns is written into the caller's buffer (at most `capacidade` bytes with the terminating zero).
// Connections are the caller's vd::Connection objects, handed over as opaque pointers (null where the
// program has none). A plug-in reports a failure of its own by throwing a std::exception.
#include <cstddef>

extern "C" {

struct VdTextoBpl {
  char* dados;
  int capacidade;
};

// Instalment generation: fncExecutaBPL of the instalment package.
typedef void (*VdFncExecutaBPLVencimentos)(VdTextoBpl* retorno, const char* empresa, const char* usuario,
                                           const char* texto1, const char* texto2, const char* pastaCompartilhada,
                                           void* conexaoFB, void* conexaoFB2, double valor, int numero, bool flag);
// SAT manager: fncExecutaBPL of the SAT package.
typedef bool (*VdFncExecutaBPLSat)(const char* empresa, const char* pedido, const char* tipoBanco, void* conexaoFB,
                                   void* bancoLocal, const char* tipo, const char* operacao, const char* modulo,
                                   const char* usuario, const char* pastaCompartilhada, int valor);
// SAT data validator: fncExecutaBPL_Val.
typedef bool (*VdFncExecutaBPLVal)(const char* empresa, const char* produto, const char* codigoDigitado,
                                   const char* tipoBanco, const char* tipo, void** conexaoFB, void** bancoLocal);
// fncRetornaNumeroCFe_By_Pedido.
typedef void (*VdFncRetornaNumeroCFe)(VdTextoBpl* numero, const char* empresa, const char* pedido,
                                      const char* tipoBanco, const char* tipo, void* conexaoFB, void* bancoLocal);
// fncRetornaNumeroSerieSAT.
typedef void (*VdFncRetornaNumeroSerieSAT)(VdTextoBpl* serie);
// Tab lookup: fncCarregaBPLConsultaComanda shows the plug-in's lookup and fills the record with the tab chosen
// (company, tab type, tab number, sequence); the texts stay empty when none was chosen.
struct VdResultadoConsultaComanda {
  VdTextoBpl empresa;
  VdTextoBpl tipoComanda;
  VdTextoBpl comanda;
  int sequencia;
};
typedef void (*VdFncCarregaBPLConsultaComanda)(VdResultadoConsultaComanda* resultado, const char* empresa,
                                               const char* usuario, void* conexaoFB);
}
