/*
 * Looks up the customer's CNPJ among the registered companies, asks the operator and launches the
 * import program; a false result stands alike for no match, a No and a failed start.
 */
#include "nfevendrino/filial.h"

#include <QDir>

#include "shared/dialogos.h"
#include "shared/lancadores.h"

namespace nfevendrino {

bool ImportaNotaFilial(vd::Connection& c, const QString& pastaPrograma, const NotaFilial& n) {
  const auto r = c.select(QStringLiteral("SELECT EMP_CODIGO, EMP_DESCRICAO FROM EMPRESA WHERE EMP_CGC = :CGC"),
                          {{"CGC", n.cnpjCliente}});
  if (r.rows.isEmpty()) return false;
  // Only the first matching company is used. Its trimmed code appears in the question and is also
  // the first argument.
  const QString filial = r.rows[0][0].toString().trimmed();
  if (!funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"),
                               QStringLiteral("Atenção! O CNPJ desse cliente é igual ao CNPJ da Empresa ") + filial +
                                   QStringLiteral(" - ") + r.rows[0][1].toString().trimmed() +
                                   QStringLiteral(". Deseja importar automaticamente a NF-e para a devida filial?")))
    return false;
  // The order of the arguments matters: the branch code comes first and the note's own company
  // last.
  const QStringList argumentos{filial,   n.usuario, n.tipoBanco, QStringLiteral("tpFornecedor"), QStringLiteral("True"),
                               n.numero, n.tipo,    n.empresa};
  return funcoes::ExecutaShell(QDir(pastaPrograma).filePath(QStringLiteral("NfeImportTool")), argumentos,
                               pastaPrograma, false) == 0;
}

}  // namespace nfevendrino
