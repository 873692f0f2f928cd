/*
 * Sums an invoice's approximate taxes and its Simples Nacional ICMS credit from database rows, and
 * looks up the CEST and NCM of a classification. The overload that takes an invoice key only loads
 * the discount and the items, then hands them to the overload that takes items already read, so
 * both give the same figures. The credit calculation runs its own queries but takes off the
 * discount through the same helper. These functions only read, and they share no state between
 * calls. Each item costs further queries, for its CFOP and, where needed, its classification and
 * rate table.
 */
#include "nfevendrino/cargatributaria.h"

#include "nfevendrino/registro.h"

namespace nfevendrino {

namespace {

double descontoNota(vd::Connection& c, const QString& empresa, const QString& numero, const QString& tipo) {
  // A NULL percent converts to 0, which liquido reads as no discount.
  return c
      .selectValue(QStringLiteral("SELECT NF_PORDESCONTO FROM NFISCAL WHERE NF_EMPRESA = :EMP AND NF_NUMERO = :NOTA "
                                  "AND NF_TIPO = :TIPO"),
                   {{"EMP", empresa}, {"NOTA", numero}, {"TIPO", tipo}})
      .toDouble();
}

double liquido(double valor, double desconto) {
  // The discount is a percentage, not an amount: 200.00 with a discount of 10 gives 200 - 200 * 10
  // / 100 = 180.00.
  return desconto != 0 ? valor - valor * desconto / 100 : valor;
}

// Origins 0, 3, 4 and 5 are national goods; an empty situation too.
bool importado(const QString& situacao) {
  // Only the first character left after trimming decides: "060" starts with 0 and is national,
  // "160" starts with 1 and is imported. The empty test has to come first because s[0] needs a
  // character to read.
  const QString s = situacao.trimmed();
  return !s.isEmpty() && !QStringLiteral("0345").contains(s[0]);
}

}  // namespace

TributosAproximados CalculaTributosAproximados(vd::Connection& c, const QString& empresa, const QString& numero,
                                               const QString& tipo) {
  const double desconto = descontoNota(c, empresa, numero, tipo);
  // The order matters to the result: the key and source come from the last item that qualifies.
  const vd::ResultSet lidos = c.select(
      QStringLiteral("SELECT NFI_PRODUTO, NFI_VLRTOTAL, NFI_SITUACAO, NFI_CLASFIS, NFI_NATUREZAOPERACAO FROM NFITENS "
                     "WHERE NFI_EMPRESA = :EMP AND NFI_CODIGO = :NOTA AND NFI_TIPO = :TIPO ORDER BY NFI_SEQI"),
      {{"EMP", empresa}, {"NOTA", numero}, {"TIPO", tipo}});
  std::vector<Linha> itens;
  for (int i = 0; i < lidos.rows.size(); ++i) itens.emplace_back(lidos, i);
  return CalculaTributosAproximados(c, desconto, itens);
}

TributosAproximados CalculaTributosAproximados(vd::Connection& c, double desconto, const std::vector<Linha>& itens) {
  TributosAproximados t;
  for (const Linha& item : itens) {
    const auto nat = umaLinha(c, QStringLiteral("SELECT NAT_IGNORACARGATRIBNFE FROM NATOPER WHERE NAT_CODIGO = :COD"),
                              {{"COD", item.s("NFI_NATUREZAOPERACAO")}});
    // An item whose CFOP has no NATOPER row is skipped just like one flagged to be ignored, so it
    // reaches neither the base nor the taxes.
    if (!nat || nat->s("NAT_IGNORACARGATRIBNFE") == u"True") continue;
    const auto clas = umaLinha(c,
                               QStringLiteral("SELECT CFIS_NUMERO, CFIS_ALIQNACIONAL, CFIS_ALIQIMPORTADO, "
                                              "CFIS_ALIQESTADUAL, CFIS_ALIQMUNICIPAL FROM CLASFIS WHERE CFIS_CODIGO = "
                                              ":COD"),
                               {{"COD", item.s("NFI_CLASFIS")}});
    const double valor = liquido(item.d("NFI_VLRTOTAL"), desconto);
    // Added before the classification is tested, so an item without a CLASFIS row still counts in
    // the base although it adds no tax.
    t.Base += valor;
    if (!clas) continue;
    // The origin changes the federal rate alone; the state and municipal rates are the same for
    // national and imported goods.
    const double federal =
        importado(item.s("NFI_SITUACAO")) ? clas->d("CFIS_ALIQIMPORTADO") : clas->d("CFIS_ALIQNACIONAL");
    // Rates are percentages of the discounted value: 180.00 at 13.45 adds 24.21.
    t.Federais += valor * federal / 100;
    t.Estaduais += valor * clas->d("CFIS_ALIQESTADUAL") / 100;
    t.Municipais += valor * clas->d("CFIS_ALIQMUNICIPAL") / 100;
    const auto tabela =
        umaLinha(c, QStringLiteral("SELECT NCM_CHAVE, NCM_FONTE FROM NCMIMPOSTOMETRO WHERE NCM_CODIGO = :COD"),
                 {{"COD", clas->s("CFIS_NUMERO")}});
    // Both texts are required so that the pair always comes from one row. A row with either one
    // blank leaves the pair of an earlier item in place.
    if (tabela && !tabela->s("NCM_CHAVE").trimmed().isEmpty() && !tabela->s("NCM_FONTE").trimmed().isEmpty()) {
      t.Chave = tabela->s("NCM_CHAVE");
      t.Fonte = tabela->s("NCM_FONTE");
    }
  }
  return t;
}

CreditoICMSSimples CalculaCreditoICMSSimples(vd::Connection& c, const QString& empresa, const QString& numero,
                                             const QString& tipo) {
  CreditoICMSSimples r;
  // The LEFT JOIN keeps the invoice row when its customer is missing; the customer type is then
  // NULL, fails the "J" test below and the result stays at zero.
  const auto nota = umaLinha(c,
                             QStringLiteral("SELECT N.NF_PORDESCONTO, N.NF_NATUREZA, C.CLI_TIPOCGCCPF FROM NFISCAL N "
                                            "LEFT JOIN CLIENTE C ON C.CLI_CODIGO = N.NF_CLIENTE WHERE N.NF_EMPRESA = "
                                            ":EMP AND N.NF_NUMERO = :NOTA AND N.NF_TIPO = :TIPO"),
                             {{"EMP", empresa}, {"NOTA", numero}, {"TIPO", tipo}});
  if (!nota || nota->s("CLI_TIPOCGCCPF") != u"J") return r;
  const vd::ResultSet itens =
      c.select(QStringLiteral("SELECT NFI_NATUREZAOPERACAO, NFI_VLRTOTAL FROM NFITENS WHERE NFI_EMPRESA = :EMP AND "
                              "NFI_CODIGO = :NOTA AND NFI_TIPO = :TIPO AND NFI_PRODUTOSERVICO = 'P' ORDER BY NFI_SEQI"),
               {{"EMP", empresa}, {"NOTA", numero}, {"TIPO", tipo}});
  for (int i = 0; i < itens.rows.size(); ++i) {
    const Linha item(itens, i);
    QString cfop = item.s("NFI_NATUREZAOPERACAO");
    // The fallback is chosen item by item, so one invoice can mix items with their own CFOP and
    // items that use the invoice's.
    if (cfop.trimmed().isEmpty()) cfop = nota->s("NF_NATUREZA");
    const QString credito =
        c.selectValue(QStringLiteral("SELECT NAT_CREDITOICMSSN FROM NATOPER WHERE NAT_CODIGO = :C"), {{"C", cfop}})
            .toString();
    if (credito == u"True") r.Elegivel += liquido(item.d("NFI_VLRTOTAL"), nota->d("NF_PORDESCONTO"));
  }
  const double aliquota =
      c.selectValue(QStringLiteral("SELECT EMP_ICMSSIMPLESNACIONAL FROM EMPRESA WHERE EMP_CODIGO = :C"),
                    {{"C", empresa}})
          .toDouble();
  // The rate is a percentage: 1.25 on an eligible 1000.00 gives a credit of 12.50.
  r.Credito = aliquota / 100 * r.Elegivel;
  return r;
}

QString RetornaCEST(vd::Connection& c, const QString& codigo, const QString& numero) {
  // The number takes precedence and the code is used only when the number is blank. The condition
  // is one of two fixed texts, while the value itself is always bound as :V.
  QString condicao = QStringLiteral("CFIS_NUMERO = :V");
  QString valor = numero;
  if (numero.trimmed().isEmpty()) {
    if (codigo.trimmed().isEmpty()) {
      // With both arguments blank the search still runs, by this number, and finds a CEST only if
      // a classification carries it.
      valor = QStringLiteral("99999999");
    } else {
      condicao = QStringLiteral("CFIS_CODIGO = :V");
      valor = codigo;
    }
  }
  // The value found is cut to its last seven characters and then padded on the left: 123456
  // becomes 0123456, and 00123456 also becomes 0123456.
  const QVariant cest = c.selectValue(
      c.selectFirst(1, QStringLiteral("CFIS_IDTABGENERICAICEST"), QStringLiteral("FROM CLASFIS WHERE ") + condicao),
      {{"V", valor}});
  // A classification without its CEST entry has none: no zeros for a missing value.
  return cest.isNull() ? QString() : cest.toString().right(7).rightJustified(7, u'0');
}

QString RetornaNCM(vd::Connection& c, const QString& codigo) {
  const auto l =
      umaLinha(c, QStringLiteral("SELECT CFIS_NUMERO FROM CLASFIS WHERE CFIS_CODIGO = :CODIGO"), {{"CODIGO", codigo}});
  return l ? l->s("CFIS_NUMERO") : QString();
}

}  // namespace nfevendrino
