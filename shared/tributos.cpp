/*
 * Estimates the taxes contained in an order, item by item: product, tax classification, base
 * corrected by surcharge or discount, then three rates applied to that base. Results are added up
 * in the shared Contexto, which also supplies the company and the surcharge settings, so those
 * must be set before the call.
 */
#include "shared/tributos.h"

#include <stdexcept>

#include "platform/ui/dialogs.h"
#include "platform/ui/editmask.h"
#include "shared/contexto.h"
#include "shared/pedidos.h"

namespace funcoes {

namespace {
double numero(const QVariant& v) {
  return v.isNull() ? 0.0 : v.toDouble();
}
QString texto(const QVariant& v) {
  return v.isNull() ? QString() : v.toString();
}
}  // namespace

void CalculaTributosAproximados(const QString& pedido) {
  Contexto& c = contexto();
  vd::Connection& db = banco();
  // The loop only adds, so without this reset a second run would pile onto the first result.
  c.TributoBase = c.TributoFederal = c.TributoEstadual = c.TributoMunicipal = 0;
  const auto itens = db.select(
      QStringLiteral(
          "SELECT PEDVI_PRODUTO, PEDVI_VALORTOTAL FROM PEDIVEI WHERE PEDVI_EMPRESA = :EMP AND PEDVI_NUMEROPED = :PED"),
      {{"EMP", c.Empresa}, {"PED", pedido}});
  double acrescimoDesconto = 0;
  if (c.valorAcrescimoDesconto) acrescimoDesconto = c.valorAcrescimoDesconto();
  const bool emReais = c.ParAcrDesValor == u"True";
  for (const QVariantList& item : itens.rows) {
    const auto produto = db.select(QStringLiteral("SELECT PRO_CODIGO, PRO_SITTRIB, PRO_CLASFISCAL FROM PRODUTO WHERE "
                                                  "PRO_EMPRESA = :EMP AND PRO_CODIGO = :COD"),
                                   {{"EMP", c.Empresa}, {"COD", item.value(0)}});
    // An item whose product isn't found adds nothing, not even to TributoBase; one without a tax
    // classification still adds its base, with rates of 0.
    if (produto.rows.isEmpty()) {
      vd::dialogHost().processEvents();
      continue;
    }
    const QString sitTrib = texto(produto.rows.first().value(1)).trimmed();
    double federal = 0, estadual = 0, municipal = 0;
    const auto classe =
        db.select(QStringLiteral("SELECT CFIS_NUMERO, CFIS_ALIQNACIONAL, CFIS_ALIQIMPORTADO, CFIS_ALIQESTADUAL, "
                                 "CFIS_ALIQMUNICIPAL FROM CLASFIS WHERE CFIS_CODIGO = :COD"),
                  {{"COD", produto.rows.first().value(2)}});
    if (!classe.rows.isEmpty()) {
      const QVariantList& k = classe.rows.first();
      // The first character picks the federal rate: "0102" takes the national one, "1102" the
      // imported one, and a blank value the national one.
      const bool importado = !sitTrib.isEmpty() && !QStringLiteral("0345").contains(sitTrib.at(0));
      federal = numero(importado ? k.value(2) : k.value(1));
      estadual = numero(k.value(3));
      municipal = numero(k.value(4));
    }
    double base = numero(item.value(1));
    if (acrescimoDesconto != 0) {
      double percentual = acrescimoDesconto;
      if (emReais) {
        // An amount becomes its share of the order total, which spreads it in proportion: 50 on a
        // total of 1000 is 5 %. A zero total gives 0 and avoids the division.
        const double total = TotalItensPedido(c.Empresa, pedido);
        percentual = total != 0 ? acrescimoDesconto / total * 100 : 0;
      }
      // The formula below subtracts, so a surcharge is made negative: at 5 %, an item of 200 gives
      // 190 with a discount and 210 with a surcharge.
      if (c.ParAcresDesc == u"A") percentual = -percentual;
      if (percentual != 0) base = base - base * percentual / 100;
    }
    c.TributoBase += base;
    c.TributoFederal += federal / 100 * base;
    c.TributoEstadual += estadual / 100 * base;
    c.TributoMunicipal += municipal / 100 * base;
    if (!classe.rows.isEmpty()) {
      const auto ncm =
          db.select(QStringLiteral("SELECT NCM_CHAVE, NCM_FONTE FROM NCMIMPOSTOMETRO WHERE NCM_CODIGO = :COD"),
                    {{"COD", classe.rows.first().value(0)}});
      if (!ncm.rows.isEmpty()) {
        const QString chave = texto(ncm.rows.first().value(0)), fonte = texto(ncm.rows.first().value(1));
        // Firebird keeps the last table only when both texts are filled; the local tables whenever found.
        if (!c.ehFirebird() || (!chave.trimmed().isEmpty() && !fonte.trimmed().isEmpty())) {
          c.ChaveIBPT = chave;
          c.FonteIBPT = fonte;
        }
      }
    }
    vd::dialogHost().processEvents();
  }
}

}  // namespace funcoes
