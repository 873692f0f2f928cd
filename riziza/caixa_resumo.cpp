/*
 * Turns the order items of a period into totals by fiscal department, group and subgroup, and
 * those totals into report lines. The calculation reads the items with one query, adds them up in
 * a map keyed by the three codes and then sorts the result by description. The line functions do
 * no sorting or adding; they print a department heading whenever the code changes, so they rely on
 * the rows of a department being next to each other.
 */
#include "riziza/caixa_resumo.h"

#include <QMap>
#include <algorithm>

#include "platform/core/format.h"
#include "riziza/caixa_livro.h"

namespace riziza {

// Both end dates are included. The left joins keep items whose product, department, group or
// subgroup is missing, so their value still counts, under "OUTROS".
std::vector<LinhaResumoVendas> calculaResumoVendas(const Database& db, const QString& empresa, const QDate& inicio,
                                                   const QDate& fim) {
  const auto itens = db.select(
      QStringLiteral(
          "SELECT I.PEDVI_VALORTOTAL, P.PRO_CODIGO, P.PRO_DEPTOFIS, P.PRO_GRUPO, P.PRO_SUBGRUPO, D.DFIS_CODIGO, "
          "D.DFIS_DESCRICAO, D.DFIS_ALIQUOTA, G.GRU_CODIGO, G.GRU_DESCRICAO, S.SGRU_CODIGO, S.SGRU_DESCRICAO "
          "FROM PEDIVE V JOIN PEDIVEI I ON I.PEDVI_EMPRESA = V.PEDV_EMPRESA AND I.PEDVI_NUMEROPED = V.PEDV_NUMERO "
          "LEFT JOIN PRODUTO P ON P.PRO_EMPRESA = V.PEDV_EMPRESA AND P.PRO_CODIGO = I.PEDVI_PRODUTO "
          "LEFT JOIN DEPTOFIS D ON D.DFIS_CODIGO = P.PRO_DEPTOFIS "
          "LEFT JOIN GRUPO G ON G.GRU_CODIGO = P.PRO_GRUPO "
          "LEFT JOIN SGRUPO S ON S.SGRU_GRUPO = P.PRO_GRUPO AND S.SGRU_CODIGO = P.PRO_SUBGRUPO "
          "WHERE V.PEDV_EMPRESA = :E AND V.PEDV_DATA >= :I AND V.PEDV_DATA <= :F"),
      {{QStringLiteral("E"), empresa}, {QStringLiteral("I"), inicio}, {QStringLiteral("F"), fim}});
  QMap<QString, LinhaResumoVendas> porChave;
  for (const Row& r : itens) {
    auto t = [&](const char* c) { return asText(r.value(QString::fromLatin1(c))); };
    LinhaResumoVendas l;
    // Found means that the joined table has the row: a product carrying a department code that
    // DEPTOFIS lacks counts as not found.
    l.deptoAchado = !t("DFIS_CODIGO").isEmpty();
    l.grupoAchado = !t("GRU_CODIGO").isEmpty();
    l.sgrupoAchado = !t("SGRU_CODIGO").isEmpty();
    l.deptoFis = l.deptoAchado ? t("DFIS_CODIGO") : QStringLiteral("--");
    l.grupo = l.grupoAchado ? t("GRU_CODIGO") : QStringLiteral("--");
    l.sgrupo = l.sgrupoAchado ? t("SGRU_CODIGO") : QStringLiteral("--");
    l.descrDeptoFis = l.deptoAchado ? t("DFIS_DESCRICAO") : QStringLiteral("OUTROS");
    // With a two-character code and its hyphen, 21 characters fill the report's 24-column cell
    // exactly.
    l.descrGrupo = l.grupoAchado ? t("GRU_DESCRICAO").left(21) : QStringLiteral("OUTROS");
    l.descrSgrupo = l.sgrupoAchado ? t("SGRU_DESCRICAO").left(21) : QStringLiteral("OUTROS");
    // The rate is a percentage: an item of 200.00 at 18 carries 200.00 * 18 / 100 = 36.00 of tax.
    // It is worked out per item and summed afterwards.
    l.totalVendido = valorCaixa(r.value(QStringLiteral("PEDVI_VALORTOTAL")));
    // An item without its department has no rate of its own: it counts with its total only.
    if (l.deptoAchado)
      l.imposto = l.totalVendido * valorCaixa(r.value(QStringLiteral("DFIS_ALIQUOTA"))) / vd::Currency::fromUnits(100);
    // Keyed by code, so two departments with the same description stay apart, while items without
    // a department share "--".
    const QString chave = l.deptoFis + u'|' + l.grupo + u'|' + l.sgrupo;
    auto it = porChave.find(chave);
    if (it == porChave.end()) {
      porChave.insert(chave, l);
    } else {
      it->totalVendido += l.totalVendido;
      it->imposto += l.imposto;
    }
  }
  std::vector<LinhaResumoVendas> r(porChave.begin(), porChave.end());
  auto chave = [](const LinhaResumoVendas& l) {
    // False sorts before true, which puts the rows not found last. The code after each description
    // breaks ties and keeps equally named departments from mixing.
    return std::make_tuple(!l.deptoAchado, l.descrDeptoFis.toUpper(), l.deptoFis, !l.grupoAchado,
                           l.descrGrupo.toUpper(), l.grupo, !l.sgrupoAchado, l.descrSgrupo.toUpper(), l.sgrupo);
  };
  std::stable_sort(r.begin(), r.end(), [&](const auto& a, const auto& b) { return chave(a) < chave(b); });
  return r;
}

QStringList linhasLinhasResumo(const std::vector<LinhaResumoVendas>& linhas) {
  QStringList r;
  // Longer text is kept whole and pushes the second column to the right.
  auto coluna = [](const QString& t) { return t.size() >= 24 ? t : t.leftJustified(24); };
  QString deptoAnterior;
  for (size_t i = 0; i < linhas.size(); ++i) {
    const LinhaResumoVendas& l = linhas[i];
    if (i > 0) r << QString();
    // The first row always opens a heading. A later department gets two blank lines before it, one
    // from the row separator and one from the heading.
    if (i == 0 || l.deptoFis != deptoAnterior) {
      r << QString() << l.descrDeptoFis << QStringLiteral("Grupo                   Subgrupo")
        << QStringLiteral("Vlr. Total Vendido      Imposto") << QString(48, u'-');
    }
    deptoAnterior = l.deptoFis;
    const QString grupo = l.grupo == u"--" ? QStringLiteral("OUTROS") : l.grupo + u'-' + l.descrGrupo;
    const QString sgrupo = l.sgrupo == u"--" ? QStringLiteral("OUTROS") : l.sgrupo + u'-' + l.descrSgrupo;
    r << coluna(grupo) + sgrupo;
    r << coluna(vd::formatCurr(u",0.00", l.totalVendido)) + vd::formatCurr(u",0.00", l.imposto);
  }
  return r;
}

QStringList linhasResumoVendas(const std::vector<LinhaResumoVendas>& linhas, const QString& inicio,
                               const QString& fim) {
  // The period must stay the third line (index 2), because the BEMATECH branch of
  // `TFGerResumoVendas::imprime` gives that position a different ending.
  QStringList r{QString(), QStringLiteral("                RESUMO DE VENDAS            "),
                QStringLiteral("        PERÍODO: ") + inicio + QStringLiteral(" À ") + fim, QString()};
  r << linhasLinhasResumo(linhas);
  r << QString() << QString();
  return r;
}

}  // namespace riziza
