// The invoice totals: recomputed from the items before the totals records, then W, W02 and W17.
#include "nfevendrino/comunsnfe.h"
#include "nfevendrino/geradortxt.h"
#include "platform/core/format.h"

namespace nfevendrino {

namespace {

double R(double v) {
  return vd::roundDecimalText(v, 2);
}

// Situations whose ICMS is not the invoice's own: "0".."8" followed by 30, 40, 41, 50 or 60.
bool semICMSProprio(const QString& situacao) {
  // Only the first three characters are read: "060" gives "60" and is left out of the ICMS sums,
  // while "000" gives "00" and counts. A text shorter than three characters also answers false, so
  // its item enters the sums.
  const QString s = situacao.left(3);
  if (s.size() < 3 || s[0] < u'0' || s[0] > u'8') return false;
  const QString cst = s.mid(1);
  return cst == u"30" || cst == u"40" || cst == u"41" || cst == u"50" || cst == u"60";
}

}  // namespace

// Each item's ICMS and IPI enter the totals in cents, as its records show them, so the totals agree with the
// items to the cent.
TotaisImpostos GeradorTXT::CalculaTotaisImpostos(const Linha& nota) {
  // Two separate paths. Under taxation rules every amount but Nota comes from CalculaImpostosItem
  // and the method returns early; otherwise the amounts are worked out below from the item columns
  // and the parameters.
  TotaisImpostos t;
  const QString numero = a_.NumeroNota.trimmed();
  if (UsaTributacaoES(c_, tipoBanco_)) {
    const vd::ResultSet itens = c_.select(
        QStringLiteral("SELECT NFI_EMPRESA, NFI_CODIGO, NFI_TIPO, NFI_PRODUTO, NFI_SEQI, NFI_SITUACAO FROM NFITENS "
                       "WHERE NFI_EMPRESA = :EMPRESA AND NFI_CODIGO = :NUMERO AND NFI_TIPO = :TIPO ORDER BY "
                       "NFI_EMPRESA, NFI_CODIGO, NFI_TIPO, NFI_SEQI"),
        {{"EMPRESA", a_.Empresa}, {"NUMERO", numero}, {"TIPO", a_.TipoNota}});
    for (int i = 0; i < itens.rows.size(); ++i) {
      const Linha item(itens, i);
      // The 1 is the mode RetornaTES needs to look a rule up; with another value the item would be
      // computed with a default TES.
      const TImpostosItem v = CalculaImpostosItem(c_, item.s("NFI_EMPRESA"), item.s("NFI_CODIGO"), item.s("NFI_TIPO"),
                                                  item.v("NFI_SEQI").toInt(), 1, tipoBanco_, item.s("NFI_PRODUTO"));
      t.IPI += v.VIPI;
      t.ItensBruto += v.VItem;
      t.Produtos += v.VItem;
      t.PIS += v.VPIS;
      t.COFINS += v.VCOFINS;
      t.Suframa += v.VSuframa;
      // Only the ICMS base and amount depend on the situation; the item has already entered the
      // other sums.
      if (!semICMSProprio(item.s("NFI_SITUACAO"))) {
        t.BaseICMS += v.BCICMS;
        t.ICMS += v.VICMS;
      }
    }
    t.Nota = nota.d("NF_VALOR");
    return t;
  }

  // Here PIS and COFINS are not recomputed but taken from somas_, which fills up while the item
  // records are written, so this must run after them.
  t.PIS = somas_.PIS;
  t.COFINS = somas_.COFINS;
  const auto emp = empresa();
  if (!emp) return t;
  const bool tipoP = tipoEmpresaP();
  const bool nfce = a_.TipoNota == u"NC";
  const vd::ResultSet itens = itensDaNota(numero);
  const bool subtraiReducao = !parametroNao("4.18.170");
  const bool despesasNaBase = parametroSim("4.18.340");
  const double PD = nota.d("NF_PORDESCONTO"), PS = nota.d("NF_DESCSUFRAMA"), PF = nota.d("NF_PORFRETE");
  // The other expenses are split by number of items, not by value: 30.00 over 4 items gives 7.50
  // each. The empty check avoids a division by zero.
  const double D = itens.rows.isEmpty() ? 0 : nota.d("NF_OUTRASDESPESAS") / itens.rows.size();
  for (int i = 0; i < itens.rows.size(); ++i) {
    const Linha item(itens, i);
    const auto produto = this->produto(item.s("NFI_PRODUTO"));
    if (!produto) continue;
    // "A" in the product leaves the values passed to R2 unrounded; any other text rounds them to
    // cents.
    const bool arredonda = produto->s("PRO_ARREDONDATRUNCA") != u"A";
    auto R2 = [&](double v) { return arredonda ? R(v) : v; };
    const double VT = item.d("NFI_VLRTOTAL"), G = item.d("NFI_QTDE") * item.d("NFI_VLRUNIT");
    double V;
    if (PS != 0) {
      // Both percentages are taken from the gross value, not one after the other: VT 200 with PS 7
      // and PD 10 gives 200 - 14 - 20 = 166.
      V = tipoP ? R2((G - R(PS / 100 * G)) - PD / 100 * G) : (VT - R(VT * PS / 100)) - PD * VT / 100;
      if (nota.d("NF_ICMSFRETE") > 0 && nota.d("NF_VLRFRETE") > 0) V += PF * V / 100;
    } else {
      V = tipoP ? R2(G - PD * G / 100) : VT - PD * VT / 100;
    }

    TItensNFCe pedido;
    if (nfce)
      pedido = RetornaValoresItemNFCe(c_, a_.Empresa, numero, a_.TipoNota, item.v("NFI_SEQI").toInt(),
                                      item.s("NFI_PRODUTO"), item.d("NFI_VLRUNIT"), VT);
    if (!tipoP) {
      // The NFC-e discount is added back and the surcharge taken out, which gives the gross value.
      // Services are left out on this branch.
      if (item.s("NFI_PRODUTOSERVICO") == u"P") t.Produtos += VT + pedido.Desconto - pedido.Acrescimo;
    } else {
      t.Produtos += R2(nfce ? item.d("NFI_QTDE") * pedido.ValorUnitario : G);
    }

    const double RB = item.d("NFI_REDBASECALCULO"), AI = item.d("NFI_ALIQUOTAICMS");
    // Here the second percentage applies to what the first left. With VT 200, PD 10, PS 7, PF 5
    // and D 7.50: N = 180, M = 167.40 and K = 10 + 167.40 + 7.50 = 184.90.
    const double N = VT - R(PD / 100 * VT);
    const double M = N - R(PS / 100 * N);
    const double K = PF * VT / 100 + M + D;
    double B;
    if (subtraiReducao && RB != 0)
      B = despesasNaBase ? K - RB / 100 * K : R(V - PS * V / 100) * (100 - RB) / 100;
    else
      B = despesasNaBase ? K : V;
    if (AI > 0) {
      // The tax is taken on the base already rounded, so it matches the base shown: 147.92 at 18%
      // gives 26.63. An item without a rate adds no base either.
      t.BaseICMS += R(B);
      t.ICMS += R(R(B) * AI / 100);
    }

    const PisCofinsIpiItem ipi =
        CarregaPisCofinsIpiItem(c_, tipoBanco_, a_.Empresa, nota, item, item.s("NFI_NATUREZAOPERACAO"));
    // The operation type picks which IPI situation counts: entry for "0", exit for "1". An item in
    // another situation adds no IPI, even when its column holds an amount.
    const bool tributada =
        (a_.TipoOperacao == u"0" &&
         (ipi.CSTIPIEntradaItem.startsWith(u"00") || ipi.CSTIPIEntradaItem.startsWith(u"49"))) ||
        (a_.TipoOperacao == u"1" && (ipi.CSTIPISaidaItem.startsWith(u"50") || ipi.CSTIPISaidaItem.startsWith(u"99")));
    if (tributada) t.IPI += R(item.d("NFI_TOTALIPI"));
    t.ItensBruto += VT;
  }
  // The invoice's value as stored: the items' net total is brought to it by the rounding adjustment.
  t.Nota = nota.d("NF_VALOR");
  return t;
}

// Call it after the item records, since it reads somas_. The recomputed totals stay in totais_
// after the call.
QStringList GeradorTXT::RegistrosTotais(const Linha& nota) {
  totais_ = CalculaTotaisImpostos(nota);
  const TotaisImpostos& t = totais_;
  const auto emp = empresa();
  bool mostraICMS;
  if (parametroSim("4.18.178")) {
    const auto e = estado(nota.s("NF_CLIUF"));
    mostraICMS = e && (e->s("EST_HABILITAICMS") == u"True" || e->s("EST_HABILITAICMS") == u"Sim");
  } else {
    const auto nat = natureza(nota.s("NF_NATUREZA"));
    // ICMS is hidden only when the nature exists without its "True" flag and the company's
    // EMP_OCULTARICMS is anything but "False", an empty text included.
    mostraICMS = !(nat && nat->s("NAT_IGNORAPARAMSIMPLES") != u"True" && emp && emp->s("EMP_OCULTARICMS") != u"False");
  }
  const double desconto =
      nota.d("NF_VLRDESCONTO") + (nota.d("NF_DESCSUFRAMA") != 0 ? t.Suframa : 0) + somas_.DescontoNFCe;
  // The fields go by position, so hidden ICMS leaves two empty fields instead of shortening the
  // record.
  const QStringList w02{mostraICMS ? decimal(t.BaseICMS) : QString(),
                        mostraICMS ? decimal(t.ICMS) : QString(),
                        decimal(nota.d("NF_BASEICMSSUBSTITUICAO")),
                        decimal(nota.d("NF_ICMSSUBSTITUICAO")),
                        decimal(t.Produtos),
                        decimal(nota.d("NF_VLRFRETE")),
                        decimal(nota.d("NF_VALORSEGURO")),
                        decimal(desconto),
                        decimal(somas_.II),
                        decimal(t.IPI),
                        decimal(t.PIS),
                        decimal(t.COFINS),
                        decimal(nota.d("NF_OUTRASDESPESAS")),
                        decimal(t.Nota),
                        decimal(0)};
  // A sum of zero or less becomes an empty field, its separator kept.
  auto positivo = [&](double v) { return v > 0 ? decimal(v) : QString(); };
  const QStringList w17{positivo(somas_.Servicos), positivo(somas_.Servicos), positivo(somas_.ISS),
                        positivo(somas_.PISServicos), positivo(somas_.COFINSServicos)};
  return {QStringLiteral("W"), QStringLiteral("W02|") + w02.join(u'|'), QStringLiteral("W17|") + w17.join(u'|')};
}

}  // namespace nfevendrino
