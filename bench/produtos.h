#pragma once
// Products seeded for the sale benchmarks: numbered, with 13-digit bar codes none of which reads as a
// weighed-item label, and every column the sale's product checks ask for, inserted by one statement run by
// the server (one call per product would take longer than the measures).
#include <QString>

#include "riziza/db.h"

namespace bench {

struct Produtos {
  QString prefixoBarra;  // six digits
  int primeiroCodigo = 0;
  QString deptoFiscal;

  QString barra(int i) const { return prefixoBarra + QStringLiteral("%1").arg(i, 7, 10, QChar(u'0')); }

  void semeia(riziza::Database& db, int quantos) const {
    db.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                           "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_CODIGOBARRA, PRO_DESCRICAO, "
                           "PRO_NOMEREDUZIDO, PRO_VALORVISTA, PRO_TRATAGRADE, PRO_DEPTOFIS, PRO_LOCALIZACAO, "
                           "PRO_CLASFISCAL, PRO_PESAVEL, PRO_INATIVO) VALUES ('01', %2 + :I, '%3' || LPAD(:I, 7, "
                           "'0'), 'PRODUTO ' || :I, 'PROD ' || :I, 1.99 + MOD(:I, 100), 'False', '%4', 'A1', '01', "
                           "'False', 'False'); I = I + 1; END END")
                .arg(quantos)
                .arg(primeiroCodigo)
                .arg(prefixoBarra, deptoFiscal));
  }
};

}  // namespace bench
