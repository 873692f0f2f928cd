#pragma once
// The data that riziza's report templates read: the order's tables as datasets under the names the
// templates use ("FX_PEDIVE", "FX_CLIENTE", ...), the report variables worked out from the sale
// ("VGTOTAL", "CLIFONE", "VgEndEntrega", ...) and the report functions "valorPorExtenso" and
// "TiraAcento". Values only: nothing a template does can write to the database.
#include <QHash>
#include <QString>
#include <QVariant>

#include "platform/report/prepare.h"
#include "riziza/db.h"

namespace riziza::impressao {

// The report values the sale keeps for its prints, by the variable names of the templates. A name of
// the list that was never given answers an empty text or 0.
struct ValoresRelatorio {
  QHash<QString, QVariant> valores;
  void define(const QString& nome, const QVariant& valor) { valores.insert(nome, valor); }
  QVariant valor(const QString& nome) const { return valores.value(nome); }
};

// The report variables riziza answers (names compared exactly) and whether each is a number.
bool EhVariavelRelatorio(const QString& nome, bool* numero = nullptr);

class DadosRelatorio {
 public:
  // Reads the order (empresa, pedido) with its items, payments, customer, salesperson, company and
  // the products of its items.
  DadosRelatorio(const Database& db, const QString& empresa, const QString& pedido);

  // Adds a dataset from a query; every value of the query is a bound parameter.
  void adicionaConsulta(const QString& nome, const QString& sql, const QVariantMap& parametros);
  // The same over another database (a work table of the program folder).
  void adicionaConsulta(const Database& origem, const QString& nome, const QString& sql,
                        const QVariantMap& parametros);
  void adicionaTabela(const QString& nome, std::shared_ptr<vd::report::TableData> dados);
  const vd::report::TableData* tabela(const QString& nome) const;

  ValoresRelatorio valores;
  // The context a template is prepared with: datasets, the variables above, the report functions.
  const vd::report::ReportContext& contexto();

  const Row& pedido() const { return pedido_; }
  const Row& cliente() const { return cliente_; }
  const QString& empresa() const { return empresa_; }
  const QString& numero() const { return numero_; }

 private:
  const Database& db_;
  QString empresa_, numero_;
  Row pedido_, cliente_;
  std::map<QString, std::shared_ptr<vd::report::TableData>> tabelas_;
  vd::report::ReportContext contexto_;
};

// A general parameter's value; a missing row gives an empty text, which counts as a value other than
// the one a print tests.
QString ParametroOuVazio(const Database& db, const QString& codigo);

// Accented letters to their plain letters, case kept, "º" to "o"; the length never changes.
QString TiraAcentoRelatorio(const QString& texto);
// A CPF (11 characters) or CNPJ (14) with its points, slash and hyphen; any other length gives "".
QString MascaraCpfCnpj(const QString& documento);

}  // namespace riziza::impressao
