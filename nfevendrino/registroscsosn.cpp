// The ICMS record of an item of a Simples Nacional company, by its CSOSN, with the credit fields, and the
// ICMS-ST that the records of such a company carry when no taxation rule applies.
#include "nfevendrino/icmsparametros.h"
#include "nfevendrino/textotxt.h"
#include "platform/core/format.h"

namespace nfevendrino {

namespace {

// The two-decimal text of the suite (comma decimals), which the TXT reader takes as well as the point.
QString duasCasas(double v) {
  return vd::formatFloat(u"0.00", v);
}

}  // namespace

// Steps shared by 201, 202, 203 and 900: the ICMS base and the base of the percentage deduction.
void ICMSParametros::preparaSimples() {
  // The two bases take the same percentages differently. With T = 1000, PD = 10, DS = 5 and an IPI
  // of 100, BaseICMS chains them: 1000 less 10% is 900, less 5% is 855. BaseDeducaoICMSST takes
  // each from the full 1100: 1100 - 55 - 110 = 935. Both are left in members that the next steps
  // read, so this runs first.
  const double T = item_.d("NFI_VLRTOTAL"), PD = nota_.d("NF_PORDESCONTO"), DS = nota_.d("NF_DESCSUFRAMA");
  const double B = T - T * PD / 100;
  BaseICMS = R(B - DS / 100 * B);
  const double E = T + ValorIPIBase;
  BaseDeducaoICMSST = E - R(DS * E / 100) - R(PD * E / 100);
}

// The own base and own ICMS that the substituted tax deducts, or the percentage deduction instead when the
// company hides its ICMS.
void ICMSParametros::proprioSimples(bool n10h) {
  const double T = item_.d("NFI_VLRTOTAL"), RED = item_.d("NFI_REDBASECALCULO");
  const bool porEstado = sim("4.18.178") && sim("4.18.188") && sim("4.18.123");
  // The item's base reduction is skipped when all three state parameters are on or, for 900 alone,
  // when 4.18.170 is off. With T = 200 and RED = 10, liquido receives 200 instead of 180.
  const bool semReducao = porEstado || (n10h && nao("4.18.170"));
  BaseICMSProprio = liquido(semReducao ? T : T - T * RED / 100);
  // For 900 with 4.18.340 on, the base just set is replaced by one that includes freight and other
  // expenses.
  if (n10h && sim("4.18.340")) {
    const int itens =
        c_.selectValue(QStringLiteral("SELECT COUNT(*) FROM NFITENS WHERE NFI_EMPRESA = :E AND "
                                      "NFI_CODIGO = :N AND NFI_TIPO = :T"),
                       {{"E", item_.s("NFI_EMPRESA")}, {"N", item_.s("NFI_CODIGO")}, {"T", item_.s("NFI_TIPO")}})
            .toInt();
    // Expenses are split evenly by item count, not by value: 30 over 3 items gives 10 each. The
    // test keeps a count of zero from dividing.
    RateioOutrasDespesas = itens > 0 ? nota_.d("NF_OUTRASDESPESAS") / itens : 0;
    const double F = nota_.d("NF_PORFRETE") * T / 100;
    const double X = F + (liquido(T) + RateioOutrasDespesas);
    BaseICMSProprio = nao("4.18.170") ? X : X - RED / 100 * X;
  }
  // Cleared because at most one of the two is set below, and substituicaoSimples subtracts both.
  ValorICMSProprio = 0;
  DeducaoICMSST = 0;
  const auto sit = situacao();
  // For 900 a tax situation with STRI_DESABDEDUCAOICMS "True" brings the own ICMS back even when
  // the company hides it. The percentage is tried only when the own ICMS is not deducted.
  const bool deduzProprio =
      emp_.s("EMP_OCULTARICMS") == u"False" || (n10h && sit && sit->s("STRI_DESABDEDUCAOICMS") == u"True");
  if (deduzProprio)
    ValorICMSProprio = item_.d("NFI_ALIQUOTAICMS") / 100 * BaseICMSProprio;
  else if (const auto n = percentualDeducao(); n && *n != 0)
    DeducaoICMSST = *n / 100.0 * BaseDeducaoICMSST;
}

// Needs BaseICMS from preparaSimples and the two deductions from proprioSimples, so it runs after
// both.
void ICMSParametros::substituicaoSimples() {
  const double T = item_.d("NFI_VLRTOTAL"), RED = item_.d("NFI_REDBASECALCULO"), IVA = item_.d("NFI_IVAST"),
               ALIQST = item_.d("NFI_ALIQUOTAICMSSUBST");
  const double V = T + ValorIPIBase;
  const bool porEstado = sim("4.18.178") && sim("4.18.188") && sim("4.18.123");
  const auto cli = cliente();
  // For a customer in PR under the state parameters the base is the margin alone: IVA = 40 on a
  // BaseICMS of 1000 gives 400. Elsewhere the margin is added to the value with IPI, so 1000 gives
  // 1400.
  if (porEstado && cli && cli->s("CLI_ESTADO") == u"PR")
    BaseICMSST = R(IVA / 100 * BaseICMS);
  else
    BaseICMSST = IVA / 100 * V + V;
  // Freight enters as a percentage of the base, before liquido and the reduction act on it: 5% on
  // 1400 makes 1470.
  if (nota_.s("NF_TIPOFRETE") == u"0") BaseICMSST = R(nota_.d("NF_PORFRETE") * BaseICMSST / 100) + BaseICMSST;
  BaseICMSST = liquido(BaseICMSST);
  BaseICMSST = BaseICMSST - RED / 100 * BaseICMSST;
  const auto pro = produto();
  // Both branches use one formula, for instance 18% of 1400 less an own ICMS of 120, which is 132.
  // The product's flag only decides whether the gross tax goes through R before the subtraction.
  ValorICMSST = pro && pro->s("PRO_NAOSUBRBCICMSSUB") == u"True" ? R(ALIQST / 100 * BaseICMSST) - ValorICMSProprio
                                                                 : ALIQST / 100 * BaseICMSST - ValorICMSProprio;
  // A negative percentage deducts nothing, as for the other records: it never raises the tax.
  if (DeducaoICMSST > 0) ValorICMSST = R(ValorICMSST) - R(DeducaoICMSST);
  if (ValorICMSST < 0) ValorICMSST = 0;
}

// CSOSN 500: the ICMS-ST charged before, by the method of 4.18.224, when the customer, the product and the
// tax situation let it apply.
void ICMSParametros::retidoSimples() {
  // Everything starts at zero, so an item the substitution does not apply to, or a method other
  // than the two below, ends with zero base and tax.
  BaseICMSST = ValorICMSST = BaseICMSProprio = ValorICMSProprio = 0;
  const double T = item_.d("NFI_VLRTOTAL"), RED = item_.d("NFI_REDBASECALCULO"), ALIQ = item_.d("NFI_ALIQUOTAICMS"),
               IVA = item_.d("NFI_IVAST"), ALIQST = item_.d("NFI_ALIQUOTAICMSSUBST");
  const double V = T + ValorIPIBase;
  if (aplicaSubstituicao()) {
    const auto metodo = parametro("4.18.224");
    const bool padrao = metodo == QString::fromUtf8("Padrão");
    if (padrao || metodo == QStringLiteral("Red. Base ICMS-ST")) {
      // "Padrão" takes the own base from the reduced value without IPI; the other method takes it
      // from the full value with IPI.
      BaseICMSProprio = padrao ? liquido(T - T * RED / 100) : liquido(V);
      ValorICMSProprio = ALIQ / 100 * BaseICMSProprio;
      BaseICMSST = R(IVA / 100 * V + V);
      if (nota_.s("NF_TIPOFRETE") == u"0") BaseICMSST = BaseICMSST + R(nota_.d("NF_PORFRETE") * BaseICMSST / 100);
      BaseICMSST = liquido(BaseICMSST);
      const auto pro = produto();
      if (!padrao) {
        // Here the reduction changes the base itself, so the record shows the reduced one. Under
        // "Padrão" it touches only the tax: a base of 1000 with RED = 10 and 18% gives 162 before
        // the own ICMS, and the record still shows 1000.
        BaseICMSST = BaseICMSST - RED / 100 * BaseICMSST;
        ValorICMSST = R(ALIQST / 100 * BaseICMSST) - ValorICMSProprio;
      } else if (pro && pro->s("PRO_NAOSUBRBCICMSSUB") == u"True") {
        ValorICMSST = R(ALIQST / 100 * BaseICMSST) - ValorICMSProprio;
      } else {
        ValorICMSST = R(ALIQST / 100 * ((100 - RED) / 100 * BaseICMSST)) - ValorICMSProprio;
      }
    }
  }
  DeducaoICMSST = 0;
  const auto sit = situacao();
  // The percentage applies to the own base computed here, because preparaSimples, which sets
  // BaseDeducaoICMSST, is not run for 500. It comes on top of the own ICMS already subtracted.
  if (!(sit && sit->s("STRI_DESABDEDUCAOICMS") == u"True"))
    if (const auto n = percentualDeducao(); n && *n != 0) DeducaoICMSST = *n / 100.0 * BaseICMSProprio;
  if (DeducaoICMSST > 0) ValorICMSST = ValorICMSST - DeducaoICMSST;
  if (ValorICMSST < 0) ValorICMSST = 0;
}

// pCredSN and vCredICMSSN, only when the tax situation is registered.
QString ICMSParametros::creditoSN(const TImpostosItem* valores) {
  // The text is then wholly empty, bars included, so the record ends before the credit fields.
  if (!situacao()) return {};
  const double aliquota = emp_.d("EMP_ICMSSIMPLESNACIONAL");
  const double T = item_.d("NFI_VLRTOTAL");
  // Ready values win over the calculation. Otherwise, with a rate of 2.5, T = 200 and a 10%
  // discount, the credit is 2.5% of 180, that is 4.50.
  const double credito = valores ? valores->VCredICMSSN : R(aliquota * (T - nota_.d("NF_PORDESCONTO") * T / 100) / 100);
  return fdt(R(aliquota)) + u'|' + fdt(credito) + u'|';
}

// Returns an empty text when the situation yields no known CSOSN. Whoever passes a regra must pass
// valores too, since the branches for a rule read it without a test; valores alone affects just
// the credit fields.
QString ICMSParametros::registroCSOSN(const TES* regra, const TImpostosItem* valores) {
  const QString situacao = item_.s("NFI_SITUACAO");
  const QString codigo = situacao.left(4);
  // The first character must be a digit from 0 to 8 and the next three are the CSOSN: "0101"
  // splits into "0" and "101". Anything after the fourth character is ignored.
  if (codigo.size() < 4 || codigo[0] < u'0' || codigo[0] > u'8') return {};
  const QString csosn = codigo.mid(1, 3);
  const QString inicio = codigo.left(1) + u'|' + csosn + u'|';
  const double IVA = item_.d("NFI_IVAST"), RED = item_.d("NFI_REDBASECALCULO"), ALIQ = item_.d("NFI_ALIQUOTAICMS"),
               ALIQST = item_.d("NFI_ALIQUOTAICMSSUBST");
  const QString zero = QStringLiteral("0.00");
  auto campos = [](const QStringList& l) { return l.join(u'|') + u'|'; };
  // Fields 3 to 8 of 201, 202 and 203.
  auto substituicao = [&]() -> QString {
    if (regra)
      return campos({regra->ModBCICMSST, fdt(IVA), fdt(valores->PRedBCST), fdt(valores->BCICMSST), fdt(ALIQST),
                     fdt(valores->VICMSST)});
    // The three steps pass their results through members, so their order is fixed. The false keeps
    // the special cases of 900 out of the own base.
    preparaSimples();
    proprioSimples(false);
    substituicaoSimples();
    // A tax of zero also blanks the base to 0.00, so the record does not show a base without tax.
    return campos({modBCST, QString(), zero, ValorICMSST <= 0 ? zero : duasCasas(BaseICMSST), fdt(ALIQST),
                   duasCasas(ValorICMSST)});
  };

  if (csosn == u"101") return QStringLiteral("N10c|") + inicio + creditoSN(valores);
  if (csosn == u"102" || csosn == u"103" || csosn == u"300" || csosn == u"400") return QStringLiteral("N10d|") + inicio;
  if (csosn == u"201") {
    const QString st = substituicao();
    return QStringLiteral("N10e|") + inicio + st + creditoSN(valores);
  }
  if (csosn == u"202" || csosn == u"203") return QStringLiteral("N10f|") + inicio + substituicao();
  if (csosn == u"500") {
    // Ends with its last field.
    if (regra)
      return QStringLiteral("N10g|") + inicio +
             QStringList{regra->ModBCICMSST, duasCasas(valores->BCICMSST), duasCasas(valores->VICMSST)}.join(u'|');
    retidoSimples();
    return QStringLiteral("N10g|") + inicio +
           QStringList{modBCST, duasCasas(BaseICMSST), duasCasas(ValorICMSST)}.join(u'|');
  }
  if (csosn != u"900") return {};
  if (regra)
    return QStringLiteral("N10h|") + inicio +
           campos({regra->ModBCICMS, fdt(valores->BCICMS), fdt(RED), fdt(ALIQ), fdt(valores->VICMS), regra->ModBCICMSST,
                   fdt(IVA), fdt(regra->PercRedBCICMSST), duasCasas(valores->BCICMSST), fdt(ALIQST),
                   duasCasas(valores->VICMSST)}) +
           creditoSN(valores);
  preparaSimples();
  proprioSimples(true);
  const auto natureza =
      linha(QStringLiteral("SELECT * FROM NATOPER WHERE NAT_CODIGO = :C"), {{"C", item_.s("NFI_NATUREZAOPERACAO")}});
  // A nature that is not registered counts like one that does not treat substitution: base and tax
  // are zeroed, while the own ICMS computed above stays.
  if (!natureza || natureza->s("NAT_TRATASUBSTITUICAO") == u"False")
    BaseICMSST = ValorICMSST = 0;
  else
    substituicaoSimples();
  // Hides the own base, rate and tax in the record only. An own ICMS that proprioSimples computed
  // for a hiding company has by then already been deducted from the substituted tax.
  const bool oculto =
      natureza && natureza->s("NAT_IGNORAPARAMSIMPLES") != u"True" && emp_.s("EMP_OCULTARICMS") == u"True";
  const QString vBC = oculto || ValorICMSProprio <= 0 ? zero : duasCasas(BaseICMSProprio);
  return QStringLiteral("N10h|") + inicio +
         campos({modBC, vBC, fdt(RED), oculto ? zero : fdt(ALIQ), oculto ? zero : fdt(ValorICMSProprio), modBCST,
                 QString(), zero, ValorICMSST <= 0 ? zero : duasCasas(BaseICMSST), fdt(ALIQST),
                 duasCasas(ValorICMSST)}) +
         creditoSN(valores);
}

}  // namespace nfevendrino
