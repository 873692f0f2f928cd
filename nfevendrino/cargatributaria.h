#pragma once
// The approximate tax burden of an invoice (federal, state and municipal shares with the key and source of
// the rate table), the Simples Nacional ICMS credit its recipient may take, and the CEST and NCM of a fiscal
// classification.
#include <QString>

#include <vector>

#include "nfevendrino/registro.h"
#include "platform/data/connection.h"

namespace nfevendrino {

struct TributosAproximados {
  double Federais = 0, Estaduais = 0, Municipais = 0;
  double Base = 0;  // the value of the items that carry a burden
  QString Chave, Fonte;
};

// Over the invoice's items whose CFOP does not ignore the burden: each item's value (less the invoice's
// discount percent) times its classification's rates, the imported rate for goods of foreign origin. The key
// and source are those of the last item whose classification has a rate-table row with both filled. No
// rounding.
TributosAproximados CalculaTributosAproximados(vd::Connection& c, const QString& empresa, const QString& numero,
                                               const QString& tipo);
// The same over items already read (the invoice's own type, in their order) with the invoice's discount percent.
TributosAproximados CalculaTributosAproximados(vd::Connection& c, double desconto, const std::vector<Linha>& itens);

struct CreditoICMSSimples {
  double Elegivel = 0;  // value of the goods a legal-person customer may take the credit on
  double Credito = 0;
};
// The goods items of a legal-person customer whose CFOP (the invoice's when the item has none) allows the
// credit, less the invoice's discount percent, times the company's Simples Nacional rate. No rounding.
CreditoICMSSimples CalculaCreditoICMSSimples(vd::Connection& c, const QString& empresa, const QString& numero,
                                             const QString& tipo);

// The CEST of the classification with that NCM number (or that code when the number is blank), zero-filled
// to seven digits; empty when there is none.
QString RetornaCEST(vd::Connection& c, const QString& codigo, const QString& numero);
// The classification's NCM number; empty when there is none.
QString RetornaNCM(vd::Connection& c, const QString& codigo);

}  // namespace nfevendrino
