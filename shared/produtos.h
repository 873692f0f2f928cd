#pragma once
// The product lookups of the sale screens and the sale rules that read a product: the product and
// grade rows by code or bar code, the price of a price table and the item total of a weighed-item label.
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class QWidget;

namespace funcoes {

// A row read by the lookups: column name (upper case) to value.
using Registro = QVariantMap;

// The product of the company by code and/or bar code (a blank one is not compared; both blank finds
// nothing), with the columns asked for ("PRO_CODIGO, PRO_CODIGOBARRA" when none).
// `expressoes`: the caller's own fixed column expressions ("(SELECT ...) AS NAME"), read with the row.
std::optional<Registro> ConsultaProduto(const QString& codigo, const QString& codigoBarra,
                                        const QStringList& colunas = {}, const QStringList& expressoes = {});
// The grade (size and colour) row by product and/or grade bar code.
std::optional<Registro> ConsultaProdutoGrade(const QString& produto, const QString& codigoBarra,
                                             const QStringList& colunas = {});
// The product's price in a price table as stored, empty when the table has no row for it.
QString LePrecoTabela(int idTabela, const QString& produto);
// The product's price in the sale's price table. When the table has no price for it the sale goes on
// without a price table (`idTabela` becomes 0) at the default price.
double PrecoTabelaProduto(int& idTabela, const QString& produto, const QString& cliente, double padrao);
// The ICMS rate a tax-base reduction leaves (rate - rate x reduction / 100, kept to two decimals) and the index of
// the fiscal department that holds it: an empty index for a rate of 0 or less; `cadastrada` false when no
// department holds the reduced rate, which the item cannot then be sold at.
struct AliquotaReduzida {
  QString indice;
  double aliquota = 0;
  bool cadastrada = true;
};
AliquotaReduzida IndiceAliquotaReduzida(double reducao, double aliquota);
// The operator's notice of a product whose reduced rate no department holds.
QString MensagemAliquotaReduzidaAusente(const QString& produto, double reducao, double aliquota, double reduzida);

// The product rules of a sale (regrasproduto.cpp); they reach the sale screen through the context's hooks.
// Whether `quantidade` more of the product may be sold at its promotional price: its promotion's quantity limit
// (PRO_QTDEPROMOCAO; none at 0 or less) against what the orders and tabs of the company sold at that price in the
// promotion's period. False for a product that is not registered. Over the limit: unless `silencioso`, the
// operator is told how many remain or, when none remain, that the product leaves the promotion, which it then does
// (PRO_PROMOCAO "False", with an audit row of the order given). Sets the context's ProdutoComLimitePromocao.
bool VerificaLimitePromocao(const QString& produto, const QString& pedido, bool silencioso, double quantidade);
// Whether the customer may buy the product: its row of the customer's black list (Firebird only) refuses it, unless
// the row lets a password release it and the user holds 4.01.11.028 or a supervisor who holds it releases it.
bool VerificaListaNegra(const QString& cliente, const QString& produto);
// A user who sells only his own products (the context's TemProdutoUsuario) sells another only with 4.01.12.023 or
// a supervisor's release, which is audited; refused: the notice, the product field emptied and focused, and the
// caller's operation ends silently.
void ValidaProdutoUsuario(const QString& produto);
// A product that blocks sales beyond its free stock (PRO_BLOQVDASEMESTLIVRE) refuses a quantity above it: the
// notice, the focus on `campo` (else on `outro`, when given) and the caller's operation ends silently.
void VerificaEstoqueLivre(const QString& empresa, const QString& produto, QWidget* campo, QWidget* outro,
                          double quantidade);

// The amount a weighed-item label carries (characters 6 to 12, in cents) in reais. Throws
// std::invalid_argument when those characters are not a number.
double ValorEtiqueta(const QString& etiqueta);
// The item total of a weighed-item label (characters 6 to 12: the amount in cents). Throws
// std::invalid_argument when those characters are not a number.
double ValorEtiquetaBalanca(const QString& etiqueta, double valorUnitario, double quantidade);

}  // namespace funcoes
