#pragma once
// Counts the SQL statements a measured side runs, over every connection the sale form may use (the form, the
// routines it shares with the suite and the recording each may hold one); BENCH_SQL=1 lists them on stderr.
#include <QString>
#include <cstdio>
#include <set>

#include "riziza/tests/vendateste.h"
#include "shared/contexto.h"

namespace bench {

class Comandos {
 public:
  explicit Comandos(riziza::teste::Venda& v) {
    std::set<vd::Connection*> conexoes{&v.inst.db().conexao(), &v.venda->db().conexao(), &::funcoes::banco()};
    if (v.venda->ConexaoBanco) conexoes.insert(&v.venda->ConexaoBanco->conexao());
    const bool lista = qEnvironmentVariableIsSet("BENCH_SQL");
    for (vd::Connection* c : conexoes)
      c->setStatementLog([this, lista](const QString& sql) {
        if (!contando) return;
        ++total;
        if (lista) std::fprintf(stderr, "%s\n", qPrintable(sql));
      });
  }
  bool contando = false;
  long total = 0;
};

}  // namespace bench
