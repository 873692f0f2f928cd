// The PIS group (Q with Q02, Q03, Q04, or Q05 and Q07) and the COFINS group (S with S02 to S07) of an item,
// by the item's situation of each tax.
#include "nfevendrino/geradortxt.h"
#include "platform/core/format.h"

namespace nfevendrino {

namespace {

double centavos(double v) {
  return vd::roundDecimalText(v, 2);
}

enum class GrupoContribuicao { Nenhum, Aliquota, Quantidade, NaoTributado, Outras };

GrupoContribuicao grupo(const QString& cst) {
  static const QStringList naoTributado{"04", "05", "06", "07", "08", "09"};
  static const QStringList outras{"49", "50", "51", "52", "53", "54", "55", "56", "60", "61", "62", "63",
                                  "64", "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"};
  if (cst == u"01" || cst == u"02") return GrupoContribuicao::Aliquota;
  if (cst == u"03") return GrupoContribuicao::Quantidade;
  if (naoTributado.contains(cst)) return GrupoContribuicao::NaoTributado;
  if (outras.contains(cst)) return GrupoContribuicao::Outras;
  return GrupoContribuicao::Nenhum;
}

// One contribution of the item (PIS or COFINS) as its records take it.
struct Contribuicao {
  QString letra;  // "Q" or "S"
  QString cst;
  double aliquota = 0, valorUnidade = 0;
  double baseRegra = 0, valorRegra = 0;  // computed by the item's taxation rule
  bool reduzQuantidade = false;          // the header discount also reduces the amount per unit
};

}  // namespace

QStringList GeradorTXT::registrosPISCOFINS(const Linha& nota, const Linha& item, const TributosItem& t) {
  const double qtde = item.d("NFI_QTDE");
  const double bruto = qtde * item.d("NFI_VLRUNIT");
  const bool descontoReduz = !t.porRegra && parametroSim("4.18.516");
  const double pd = nota.d("NF_PORDESCONTO");
  // The parameter variant's base: the item's value less its share of the header discount, in cents.
  const double base = descontoReduz && pd > 0 ? bruto - centavos(bruto * pd / 100) : bruto;

  auto escreve = [&](const Contribuicao& k) {
    QStringList linhas{k.letra};
    const auto g = grupo(k.cst);
    // Every amount in cents, as the reader takes it and the totals add it up.
    const double b = t.porRegra ? k.baseRegra : base;
    const double valor = t.porRegra ? k.valorRegra : centavos(centavos(b) * k.aliquota / 100);
    double escrito = 0;
    auto registro = [&](const char* id, const QStringList& campos) {
      return k.letra + QString::fromLatin1(id) + campos.join(u'|');
    };
    if (g == GrupoContribuicao::Aliquota) {
      linhas << registro("02|", {k.cst, decimal(centavos(b)), decimal(k.aliquota), decimal(valor)});
      escrito = valor;
    } else if (g == GrupoContribuicao::Quantidade) {
      // The amount per unit times the quantity.
      double v = centavos(qtde * k.valorUnidade);
      if (k.reduzQuantidade && descontoReduz) v -= centavos(v * pd / 100);
      linhas << registro("03|", {k.cst, decimal(qtde), decimal(k.valorUnidade), decimal(v)});
      escrito = v;
    } else if (g == GrupoContribuicao::NaoTributado) {
      linhas << registro("04|", {k.cst});
    } else if (g == GrupoContribuicao::Outras) {
      linhas << registro("05|", {k.cst, decimal(valor)});
      linhas << registro("07|", {decimal(centavos(b)), decimal(k.aliquota)});
      escrito = valor;
    }
    return std::pair{linhas, t.porRegra ? k.valorRegra : escrito};
  };

  const auto [pis, vPIS] = escreve({QStringLiteral("Q"), t.dados.CSTPISItem.left(2), t.dados.AliqPISItem,
                                    t.dados.ValorPISItem, t.valores.BCPIS, t.valores.VPIS, true});
  const auto [cofins, vCOFINS] = escreve({QStringLiteral("S"), t.dados.CSTCOFINSItem.left(2), t.dados.AliqCOFINSItem,
                                          t.dados.ValorCOFINSItem, t.valores.BCCOFINS, t.valores.VCOFINS, false});
  somas_.PIS += vPIS;
  somas_.COFINS += vCOFINS;
  return pis + cofins;
}

}  // namespace nfevendrino
