// Rule lookup: the rule chosen by the caller, the invoice or the product, then resolved against the fiscal
// exception of the product's tax group, the person's state and the person's tax group.
#include "nfevendrino/tributacao.h"

#include "nfevendrino/comunsnfe.h"
#include "nfevendrino/registro.h"
#include "platform/core/format.h"
#include "shared/contexto.h"

namespace nfevendrino {

namespace {

double R(double v) {
  return vd::roundDecimalText(v, 2);
}

// A text made only of blanks counts as empty, so a padded column does not pass for a filled one.
bool vazio(const QString& t) {
  return t.trimmed().isEmpty();
}

bool verdadeiro(const Linha& l, const char* coluna) {
  return l.s(QString::fromLatin1(coluna)) == u"True";
}

// Pads on the left without cutting: "5" with width 2 gives "05", and a longer text stays whole. An
// empty text becomes all zeros, so test for emptiness before calling this.
QString zeros(const QString& t, int largura) {
  return t.trimmed().rightJustified(largura, u'0');
}

QString semRegra(const Linha& produto) {
  return QString::fromUtf8("Não há regras de Tributações aplicada ao Produto: ") + produto.s("PRO_CODIGO") +
         QStringLiteral(" - ") + produto.s("PRO_NOMEREDUZIDO") + QString::fromUtf8(". Esse produto não será alterado");
}

// `deQue` is put right after the group's name; RetornaTES passes "" for a product without a tax
// group and " de Saída" when no rule row was found.
QString semGrupo(const Linha& produto, const char* deQue) {
  return QStringLiteral("Produto: ") + produto.s("PRO_CODIGO") + QStringLiteral(" - ") + produto.s("PRO_NOMEREDUZIDO") +
         QString::fromUtf8(" está sem Grupo Tributário") + QString::fromUtf8(deQue) +
         QString::fromUtf8(". Esse produto não será alterado");
}

// The message of an exception row that lacks its CFOP or its CST/CSOSN; empty when the row is usable.
QString falhaExcecao(const Linha& exf, bool simples) {
  // The tax regime decides which code is required: CSOSN for the simple regime, CST otherwise. The
  // other code is not checked, so its absence does not reject the row.
  const QString nomeCodigo = simples ? QStringLiteral("CSOSN") : QStringLiteral("CST");
  const bool semCodigo = vazio(exf.s(simples ? "EXF_CSOSN" : "EXF_CST"));
  const bool semCfop = vazio(exf.s("EXF_CFOP"));
  if (!semCodigo && !semCfop) return {};
  QString m = QString::fromUtf8("Exceção Fiscal relacionada ao Grupo Tributário: ") +
              zeros(exf.s("EXF_IDGRUPOTRIBPRODUTO"), 6) + QString::fromUtf8(", Sequência: ") + exf.s("EXF_ID");
  if (semCodigo && semCfop)
    m += QStringLiteral(", está com falha em seu cadastro. Verifique os seguintes campos: ") + u' ' + nomeCodigo +
         QStringLiteral(" e CFOP ");
  else
    m += QStringLiteral(", está com falha em seu cadastro. Verifique o seguinte campo: ") + u' ' +
         (semCodigo ? nomeCodigo : QStringLiteral("CFOP")) + u' ';
  return m + QString::fromUtf8(". Esse produto não será alterado");
}

// The IPI situation and the PIS/COFINS situation, rates and amounts of the rule's direction, read from the
// rule (prefix "TES_") or the exception ("EXF_").
void carregaDirecao(TES& t, const Linha& regra, const Linha& fonte, const QString& prefixo) {
  // Reads t.Tipo, which the caller must have set before. The type completes the column names: "E"
  // with prefix "EXF_" reads EXF_CSTPISENTRADA. With a type other than "S" or "E" the fields keep
  // their defaults.
  QString sufixo;
  if (t.Tipo == u"S")
    sufixo = QStringLiteral("SAIDA");
  else if (t.Tipo == u"E")
    sufixo = QStringLiteral("ENTRADA");
  else
    return;
  // The IPI situation comes from the rule even when an exception is the source of everything else
  // here.
  t.CSTIPI = regra.s(QStringLiteral("TES_CSTIPI") + sufixo);
  t.CSTPIS = fonte.s(prefixo + QStringLiteral("CSTPIS") + sufixo);
  t.AliqPIS = fonte.d(prefixo + QStringLiteral("PORPIS") + sufixo);
  t.ValorPIS = fonte.d(prefixo + QStringLiteral("VLRPIS") + sufixo);
  t.CSTCOFINS = fonte.s(prefixo + QStringLiteral("CSTCOFINS") + sufixo);
  t.AliqCOFINS = fonte.d(prefixo + QStringLiteral("PORCOFINS") + sufixo);
  t.ValorCOFINS = fonte.d(prefixo + QStringLiteral("VLRCOFINS") + sufixo);
}

// The rates and flags whose columns share their names between the rule and the exception.
void carregaTaxas(TES& t, const Linha& f, const QString& p) {
  // `d` and `b` build the column name from the prefix, so one list serves both tables. A flag is
  // true only for the exact text "True". The ICMS rate is absent because its columns are named
  // differently in the two tables.
  auto d = [&](const char* c) { return f.d(p + QString::fromLatin1(c)); };
  auto b = [&](const char* c) { return f.s(p + QString::fromLatin1(c)) == u"True"; };
  t.AliqIPI = d("PORIPI");
  t.AliqISS = d("PORISS");
  t.PercRedBCICMS = d("PORREDBCICMS");
  t.PercMVAST = d("PORIVAST");
  t.AliqICMSST = d("PORICMSST");
  t.PercRedBCICMSST = d("PORREDBCICMSST");
  t.PercDeducaoICMSST = d("PORDEDUCAOICMSST");
  t.PercDescSuframa = d("PORDESCSUFRAMA");
  t.PercICMSFrete = d("PORICMSFRETE");
  t.DescSuframaICMS = b("DESCSUFRAMAICMS");
  t.DescSuframaICMSST = b("DESCSUFRAMAICMSST");
  t.DescSuframaIPI = b("DESCSUFRAMAIPI");
  t.DescSuframaPIS = b("DESCSUFRAMAPIS");
  t.DescSuframaCOFINS = b("DESCSUFRAMACOFINS");
  t.SomaIPIBCICMS = b("SOMAIPIBCICMS");
}

}  // namespace

// The switch between the rule-based calculation and the older item, CFOP and product columns. A
// parameter that is not set counts as no.
bool UsaTributacaoES(vd::Connection& c, const QString& tipoBanco) {
  if (tipoBanco != funcoes::kBancoFirebird) return false;
  const QString v = ParametroNFe(c, QStringLiteral("4.18.465")).value_or(QString());
  return v == u"Sim" || v == QString::fromUtf8("Somente saídas");
}

// Resolves in steps: company, invoice and product are read, the rule id is chosen, the rule and a
// matching exception are read, and one of the two fills the result. Encontrada becomes true only
// when that filling happened. The failures met along the way set Mensagem and leave the rates at
// their defaults, so a caller that needs to tell a zero rate from an absent rule must look at
// Encontrada.
TES RetornaTES(vd::Connection& c, int modo, const QString& empresa, const QString& tipoBanco, const QString& nota,
               const QString& produto, const QString& idTES, const QString& tipo) {
  TES t;
  // Any other mode or database gets a default TES, with no query and no message.
  if (modo != 1 || tipoBanco != funcoes::kBancoFirebird) return t;
  const Linha emp = umaLinha(c,
                             QStringLiteral("SELECT EMP_ESTADO, EMP_CRT, EMP_TIPONOTA FROM EMPRESA WHERE EMP_CODIGO "
                                            "= :EMPRESA"),
                             {{"EMPRESA", empresa}})
                        .value_or(Linha());
  // NF_CLIENTE may hold a customer's or a supplier's code, so both tables are joined and the
  // return flag below decides which side is read. An empty `tipo` falls back to the company's own
  // invoice type.
  const Linha nf =
      umaLinha(c,
               QStringLiteral("SELECT NF_NUMERO, NF_IDTIPOES, NF_DEVOLUCAO, NF_CLIENTE, CLI_ESTADO, "
                              "CLI_IDGRUPOTRIBPESSOA, FOR_ESTADO, FOR_IDGRUPOTRIBPESSOA FROM NFISCAL LEFT JOIN CLIENTE "
                              "ON (CLI_CODIGO = NF_CLIENTE) LEFT JOIN FORNECE ON (FOR_CODIGO = NF_CLIENTE) WHERE "
                              "NF_EMPRESA = :EMPRESA AND NF_NUMERO = :NOTAFIS AND NF_TIPO = :TIPO"),
               {{"EMPRESA", empresa}, {"NOTAFIS", nota}, {"TIPO", tipo.isEmpty() ? emp.s("EMP_TIPONOTA") : tipo}})
          .value_or(Linha());
  const Linha pro =
      umaLinha(
          c,
          QStringLiteral("SELECT PRO_CODIGO, PRO_NOMEREDUZIDO, PRO_IDGRUPOTRIBPRODUTO, PRO_IDTIPOESSAIDA, "
                         "PRO_ORIGEMMERCADORIA FROM PRODUTO WHERE PRO_EMPRESA = :EMPRESA AND PRO_CODIGO = :PRODUTO"),
          {{"EMPRESA", empresa}, {"PRODUTO", produto}})
          .value_or(Linha());
  const QString dev = nf.s("NF_DEVOLUCAO").trimmed();
  // Any text other than blank or "False" marks a return, whose other party is then read as a
  // supplier.
  const bool devolucao = !dev.isEmpty() && dev != u"False";
  const QString grupoPessoa = nf.s(devolucao ? "FOR_IDGRUPOTRIBPESSOA" : "CLI_IDGRUPOTRIBPESSOA").trimmed();

  // The rule's id: the caller's, else the invoice's when it has one, else the product's exit rule.
  const bool semGrupoProduto = vazio(pro.s("PRO_IDGRUPOTRIBPRODUTO"));
  QVariant id;
  // An id of zero or less counts as no rule on the invoice.
  const bool notaTemRegra = !vazio(nf.s("NF_IDTIPOES")) && nf.v("NF_IDTIPOES").toInt() > 0;
  // Exceptions are looked up by the product's tax group, so a product without one stops here, even
  // when the caller or the invoice names a rule.
  if (semGrupoProduto) {
    t.Mensagem = semGrupo(pro, "");
    return t;
  }
  // The caller's id wins in both branches: with idTES "12" and 7 on the invoice, rule 12 is read.
  if (notaTemRegra)
    id = !vazio(idTES) ? QVariant(idTES.trimmed().toInt()) : nf.v("NF_IDTIPOES");
  else
    id = !vazio(idTES) ? QVariant(idTES.trimmed().toInt()) : pro.v("PRO_IDTIPOESSAIDA");
  const auto regraLida =
      umaLinha(c, QStringLiteral("SELECT * FROM TIPOES WHERE TES_EMPRESA = :EMPRESA AND TES_ID = :IDTES"),
               {{"EMPRESA", empresa}, {"IDTES", id}});
  // A rule that is not found ends the search only when the invoice names none. Otherwise the work
  // goes on with an empty row, whose switch is neither "True" nor "False", and ends in the
  // semRegra message.
  if (!regraLida && !notaTemRegra) {
    t.Mensagem = semGrupo(pro, " de Saída");
    return t;
  }
  const Linha regra = regraLida.value_or(Linha());

  const Linha pessoa =
      umaLinha(c,
               devolucao
                   ? QStringLiteral("SELECT FOR_IDGRUPOTRIBPESSOA, FOR_ESTADO FROM FORNECE WHERE FOR_CODIGO = :CODIGO")
                   : QStringLiteral("SELECT CLI_IDGRUPOTRIBPESSOA, CLI_ESTADO FROM CLIENTE WHERE CLI_CODIGO = :CODIGO"),
               {{"CODIGO", nf.v("NF_CLIENTE")}})
          .value_or(Linha());
  // This state selects the exception and, compared with the company's, the columns for inside or
  // outside the state.
  const QString uf = pessoa.s(devolucao ? "FOR_ESTADO" : "CLI_ESTADO");

  // A person with a tax group never falls back to the exceptions without one.
  QString sql = QStringLiteral(
      "SELECT * FROM EXCECAOFISCAL WHERE EXF_EMPRESA = :EMPRESA AND EXF_IDGRUPOTRIBPRODUTO = :TRIBPRODUTO AND "
      "EXF_UF = :ESTADO");
  vd::Params p{{"EMPRESA", empresa}, {"TRIBPRODUTO", pro.v("PRO_IDGRUPOTRIBPRODUTO")}, {"ESTADO", uf}};
  // The group condition is added in one of two forms, because a comparison with NULL matches no
  // row in SQL: a person without a group needs IS NULL.
  if (!grupoPessoa.isEmpty()) {
    sql += QStringLiteral(" AND EXF_IDGRUPOTRIBPESSOA = :TRIBPESSOA");
    p.set(QStringLiteral("TRIBPESSOA"), grupoPessoa.toInt());
  } else {
    sql += QStringLiteral(" AND (EXF_IDGRUPOTRIBPESSOA IS NULL)");
  }
  const auto excecao = umaLinha(c, sql, p);

  const QString habilita = regra.s("TES_HABILITAIMPOSTOTES");
  const bool outraUF = emp.s("EMP_ESTADO") != uf;
  // What the rule gives even under an exception, and what the source (rule or exception) gives alike.
  auto carrega = [&](const Linha& fonte, const QString& prefixo) {
    // Tipo has to be set before carregaDirecao, which picks its columns by it; moved after, the
    // PIS, COFINS and IPI situations would stay empty.
    t.Tipo = regra.s("TES_TIPO");
    t.Origem = pro.s("PRO_ORIGEMMERCADORIA");
    carregaTaxas(t, fonte, prefixo);
    // The base calculation modes come from the rule under either source.
    t.ModBCICMS = regra.s("TES_MODDETBCICMS");
    t.ModBCICMSST = regra.s("TES_MODDETBCICMSST");
    t.CEnqIPI = fonte.s(prefixo + QStringLiteral("IPICENQ"));
    carregaDirecao(t, regra, fonte, prefixo);
    t.Encontrada = true;
  };
  // "True" means the rule's own taxes apply, and an exception found above is ignored. With a
  // company in SP and a customer in RJ the CFOP comes from TES_CFOPFORAUF and the rate from
  // TES_PORICMSFUF.
  if (habilita == u"True") {
    carrega(regra, QStringLiteral("TES_"));
    t.CST = regra.s("TES_CST");
    t.CSOSN = regra.s("TES_CSOSN");
    t.CFOP = regra.s(outraUF ? "TES_CFOPFORAUF" : "TES_CFOPDENTROUF");
    t.AliqICMS = regra.d(outraUF ? "TES_PORICMSFUF" : "TES_PORICMSDUF");
  } else if (habilita == u"False" && excecao &&
             (excecao->nulo("EXF_IDGRUPOTRIBPESSOA") || (excecao->v("EXF_IDGRUPOTRIBPESSOA").toInt() > 0 &&
                                                         excecao->s("EXF_IDGRUPOTRIBPESSOA") == grupoPessoa))) {
    const Linha& exf = *excecao;
    const QString falha = falhaExcecao(exf, emp.s("EMP_CRT") == u"1");
    // An exception without its required code or CFOP is not used even in part: the message is set
    // and no rate is loaded.
    if (!falha.isEmpty()) {
      t.Mensagem = falha;
    } else {
      carrega(exf, QStringLiteral("EXF_"));
      t.CST = zeros(exf.s("EXF_CST"), 2);
      t.CSOSN = zeros(exf.s("EXF_CSOSN"), 3);
      t.CFOP = exf.s("EXF_CFOP");
      // The query tied EXF_UF to the person's state, so this comparison picks the same side as
      // outraUF does for a rule.
      t.AliqICMS = exf.d(emp.s("EMP_ESTADO") != exf.s("EXF_UF") ? "EXF_PORICMSFORAUF" : "EXF_PORICMSDENTROUF");
      t.ExcecaoAplicada = true;
      t.DadosExcecao = {zeros(exf.s("EXF_IDGRUPOTRIBPRODUTO"), 6), exf.v("EXF_ID").toInt()};
    }
  } else {
    t.Mensagem = semRegra(pro);
  }

  // A rule that does not show a tax also takes away the rates an exception brought for it.
  if (regra.s("TES_DESTACAICMS") == u"False") {
    // Runs after the loading above, which would otherwise write the rates back. Only the text
    // "False" takes a tax away; an empty column leaves it as loaded.
    t.AliqICMS = t.PercRedBCICMS = t.PercICMSFrete = 0;
    t.DestacaICMS = false;
  }
  if (regra.s("TES_DESTACAICMSST") == u"False") {
    t.PercMVAST = t.AliqICMSST = t.PercRedBCICMSST = t.PercDeducaoICMSST = 0;
    t.DestacaICMSST = false;
  }
  if (regra.s("TES_DESTACAIPI") == u"False") {
    t.AliqIPI = 0;
    t.DestacaIPI = false;
  }
  return t;
}

// Works out one item's taxes from its stored value and rates, the invoice's percentages and the
// rule's flags. The order matters: the ICMS base and amount come first, because the ICMS-ST
// subtracts that amount, and the results are filled in last. When the invoice or the item is not
// found, the result keeps its defaults.
TImpostosItem CalculaImpostosItem(vd::Connection& c, const QString& empresa, const QString& nota, const QString& tipo,
                                  int sequencia, int modo, const QString& tipoBanco, const QString& produto) {
  TImpostosItem r;
  const Linha emp =
      umaLinha(c, QStringLiteral("SELECT EMP_CRT, EMP_ICMSSIMPLESNACIONAL FROM EMPRESA WHERE EMP_CODIGO = :E"),
               {{"E", empresa}})
          .value_or(Linha());
  const bool simples = emp.s("EMP_CRT").trimmed() == u"1";
  const auto nf = umaLinha(c,
                           QStringLiteral("SELECT NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PORFRETE, NF_PORDESCONTO, "
                                          "NF_DESCSUFRAMA FROM NFISCAL WHERE NF_EMPRESA = :EMPRESA AND NF_NUMERO = "
                                          ":NUMERO AND NF_TIPO = :TIPO"),
                           {{"EMPRESA", empresa}, {"NUMERO", nota}, {"TIPO", tipo}});
  if (!nf) return r;
  const auto item = umaLinha(c,
                             QStringLiteral("SELECT * FROM NFITENS WHERE NFI_EMPRESA = :E AND NFI_CODIGO = :N AND "
                                            "NFI_TIPO = :T AND NFI_PRODUTO = :P AND NFI_SEQI = :S"),
                             {{"E", empresa}, {"N", nota}, {"T", tipo}, {"P", produto}, {"S", sequencia}});
  if (!item) return r;
  // The item's own rule is passed as the caller's choice, so it comes before the invoice's and the
  // product's.
  const TES tes = RetornaTES(c, modo, empresa, tipoBanco, nota, produto, item->s("NFI_IDTIPOES"), tipo);
  const Linha sit = umaLinha(c,
                             QStringLiteral("SELECT STRI_DESABDEDUCAOICMS, STRI_TRATASUBTRIB FROM SITTRIB WHERE "
                                            "STRI_CODIGO = :CODIGO"),
                             {{"CODIGO", item->s("NFI_SITUACAO")}})
                        .value_or(Linha());
  const double VT = item->d("NFI_VLRTOTAL"), PF = nf->d("NF_PORFRETE"), PD = nf->d("NF_PORDESCONTO"),
               PS = nf->d("NF_DESCSUFRAMA");
  const double AI = item->d("NFI_ALIQUOTAICMS"), AIPI = item->d("NFI_ALIQUOTAIPI"),
               AST = item->d("NFI_ALIQUOTAICMSSUBST"), MVA = item->d("NFI_IVAST"), RB = item->d("NFI_REDBASECALCULO");

  // The IPI share that can enter the ICMS and ICMS-ST bases.
  auto parteIPI = [&] {
    // Each reduction applies to what the previous one left: VT 1000 at 10% is 100.00, PS 7 leaves
    // 93.00 and PD 10 leaves 83.70.
    double i = R(VT * AIPI / 100);
    if (PS != 0 && tes.DescSuframaIPI) i -= R(i * PS / 100);
    if (PD > 0) i -= R(PD * i / 100);
    return i;
  };
  double B;
  // The IPI joins the base only when the rule both adds and shows it, and then the reduction
  // covers the sum: 1000 + 100 with RB 20 gives 880, against 800 without the IPI.
  if (tes.SomaIPIBCICMS && tes.DestacaIPI) {
    const double i = parteIPI();
    B = (VT + i) - R(RB / 100 * (VT + i));
  } else {
    B = VT - R(VT * RB / 100);
  }
  r.VSuframa = R(VT * PS / 100);
  // With both percentages in force each is taken from the same B, not in sequence: 800 with PS 7
  // and PD 10 gives 800 - 56 - 80 = 664.
  if (PD > 0)
    B = PS != 0 && tes.DescSuframaICMS ? (B - R(PS * B / 100)) - R(B * PD / 100) : B - R(PD * B / 100);
  else if (PS != 0 && tes.DescSuframaICMS)
    B = B - R(PS * B / 100);
  const bool desabDeducao = sit.s("STRI_DESABDEDUCAOICMS") == u"True";
  // For the simple regime V is the deduction at the rule's rate, unless the situation disables it;
  // otherwise it is the own ICMS at the item's rate. It stays unrounded until it is stored.
  double V = simples && !desabDeducao ? tes.PercDeducaoICMSST / 100 * B : AI / 100 * B;

  if (tes.DestacaIPI) {
    // The discount is taken from what the Suframa reduction left, in amount and base alike: VT
    // 1000, PS 7, PD 10 and a 10% rate give 83.70 on a base of 837.00.
    if (PS != 0 && tes.DescSuframaIPI) {
      r.VIPI = R((VT - VT * PS / 100) * AIPI / 100);
      if (PD > 0) r.VIPI -= R(PD * r.VIPI / 100);
      r.BCIPI = VT - R(VT * PS / 100);
      if (PD > 0) r.BCIPI -= R(PD * r.BCIPI / 100);
    } else {
      r.VIPI = PD > 0 ? R((VT - VT * PD / 100) * AIPI / 100) : R(VT * AIPI / 100);
      r.BCIPI = R(VT);
      if (PD > 0) r.BCIPI -= R(PD * r.BCIPI / 100);
    }
  }
  r.VFrete = R(VT * PF / 100);
  double S = 0, ST = 0;
  // For a situation without tax substitution S and ST stay 0.
  if (sit.s("STRI_TRATASUBTRIB") == u"True") {
    if (PD > 0)
      S = PS != 0 && tes.DescSuframaICMSST ? (VT - R(PS * VT / 100)) - R(VT * PD / 100) : VT - R(PD * VT / 100);
    else
      S = PS != 0 && tes.DescSuframaICMSST ? VT - R(PS * VT / 100) : VT;
    // A shown IPI always enters the ICMS-ST base; SomaIPIBCICMS governs the own ICMS base alone.
    if (tes.DestacaIPI) S += parteIPI();
    S += r.VFrete;
    // The margin covers goods, IPI and freight, so it must follow those sums: 1000 + 100 of IPI
    // with MVA 40 gives 1540. The base reduction comes after the margin.
    S += R(MVA / 100 * S);
    S -= R(S * tes.PercRedBCICMSST / 100);
    // Continuing the example without a reduction, 18% of 1540 is 277.20, and less an own ICMS of
    // 180 it leaves 97.20. V must still hold its amount here, which is why it is cleared for the
    // simple regime only afterwards.
    ST = AST / 100 * S - V;
  }
  // Simples Nacional shows no own ICMS; the deduction above only lowers the ICMS-ST.
  if (simples && !desabDeducao) B = V = 0;

  // A tax the rule does not show keeps the default values in the result, though its amounts were
  // computed above.
  if (tes.DestacaICMS) {
    r.BCICMS = R(B);
    r.VICMS = R(V);
  }
  if (tes.DestacaICMSST) {
    r.BCICMSST = R(S);
    r.VICMSST = R(ST);
  }
  r.PRedBC = RB;
  r.PRedBCST = tes.PercRedBCICMSST;
  r.PMVAST = MVA;
  r.VItem = VT;
  r.VDesc = R(VT * PD / 100);
  // The rule's percentage only switches the reduction on; the percentage applied is the invoice's.
  // VT 1000 with PS 7 gives a base of 930.00. The invoice discount does not lower the PIS and
  // COFINS bases.
  const bool suframaPisCofins = tes.PercDescSuframa != 0;
  r.BCPIS = suframaPisCofins && tes.DescSuframaPIS ? VT - R(VT * PS / 100) : VT;
  r.PPIS = tes.AliqPIS;
  r.VPIS = R(tes.AliqPIS / 100 * r.BCPIS);
  r.BCCOFINS = suframaPisCofins && tes.DescSuframaCOFINS ? VT - R(VT * PS / 100) : VT;
  r.PCOFINS = tes.AliqCOFINS;
  r.VCOFINS = R(tes.AliqCOFINS / 100 * r.BCCOFINS);
  // The credit is worked out on the value less the discount, whatever the company's regime: 2% on
  // 1000 with PD 10 gives 18.00.
  r.VCredICMSSN = emp.d("EMP_ICMSSIMPLESNACIONAL") / 100 * (VT - R(VT * PD / 100));
  return r;
}

// Takes the situations and rates from the first source that applies: the taxation rules, then the
// item's own fiscal data, then the CFOP and product rows. `cfop` matters only for the last.
PisCofinsIpiItem CarregaPisCofinsIpiItem(vd::Connection& c, const QString& tipoBanco, const QString& empresa,
                                         const Linha& nota, const Linha& item, const QString& cfop) {
  PisCofinsIpiItem r;
  if (UsaTributacaoES(c, tipoBanco)) {
    // The rule passed as the caller's choice is the invoice's here, while CalculaImpostosItem
    // passes the item's.
    const TES t = RetornaTES(c, 1, empresa, tipoBanco, item.s("NFI_CODIGO"), item.s("NFI_PRODUTO"),
                             nota.s("NF_IDTIPOES"), item.s("NFI_TIPO"));
    r.CSTPISItem = zeros(t.CSTPIS, 2);
    r.CSTCOFINSItem = zeros(t.CSTCOFINS, 2);
    r.AliqPISItem = t.AliqPIS;
    r.ValorPISItem = t.ValorPIS;
    r.AliqCOFINSItem = t.AliqCOFINS;
    r.ValorCOFINSItem = t.ValorCOFINS;
    // A rule has one direction and TES holds one IPI situation, so both fields receive it and the
    // caller may read either.
    r.CSTIPIEntradaItem = r.CSTIPISaidaItem = zeros(t.CSTIPI, 2);
    r.AliqISSItem = t.AliqISS;
    // Returns before the company's ISS rate is read, so under the rules the ISS rate is the
    // rule's.
    return r;
  }
  const auto proprios = retornaNFItensDadosNFe(c, tipoBanco == funcoes::kBancoFirebird,
                                               {item.s("NFI_EMPRESA"), item.s("NFI_CODIGO"), item.s("NFI_TIPO"),
                                                item.v("NFI_SEQI").toInt(), item.s("NFI_PRODUTO")});
  const auto nat = umaLinha(c, QStringLiteral("SELECT * FROM NATOPER WHERE NAT_CODIGO = :C"), {{"C", cfop}});
  const auto pro = umaLinha(c, QStringLiteral("SELECT * FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGO = :P"),
                            {{"E", empresa}, {"P", item.s("NFI_PRODUTO")}});
  // The item's data hold ids; the first argument selects the generic table whose text gives the
  // situation.
  auto tabela = [&](int t, const QVariant& id) { return RetornaTabGenericaI(c, t, id.toInt()).trimmed(); };
  if (proprios) {
    r.CSTPISItem = tabela(5, proprios->cstPISSaida);
    r.AliqPISItem = proprios->aliqPISSaida;
    r.ValorPISItem = proprios->valorPISSaida;
    r.CSTCOFINSItem = tabela(6, proprios->cstCOFINSSaida);
    r.AliqCOFINSItem = proprios->aliqCOFINSSaida;
    r.ValorCOFINSItem = proprios->valorCOFINSSaida;
    // The IPI texts are cut to their first two characters, where the code stands; the PIS and
    // COFINS texts are kept whole.
    r.CSTIPIEntradaItem = tabela(3, proprios->cstIPIEntrada).left(2);
    r.CSTIPISaidaItem = tabela(4, proprios->cstIPISaida).left(2);
  } else {
    // The CFOP's situation before the product's, tax by tax; nothing when neither has a row.
    auto carrega = [&](const char* tributo, QString& cst, double& aliq, double& valor) {
      const QString t = QString::fromLatin1(tributo);
      // Situation, rate and amount come from the same row, so they never mix sources. For "PIS"
      // the columns are NAT_STPIS, NAT_ALIQUOTAPIS and NAT_VALORPIS. A CFOP row with a blank
      // situation gives way to the product, so PIS may come from the CFOP and COFINS from the
      // product.
      if (nat && !vazio(nat->s(QStringLiteral("NAT_ST") + t))) {
        cst = nat->s(QStringLiteral("NAT_ST") + t);
        aliq = nat->d(QStringLiteral("NAT_ALIQUOTA") + t);
        valor = nat->d(QStringLiteral("NAT_VALOR") + t);
      } else if (pro) {
        cst = pro->s(QStringLiteral("PRO_ST") + t);
        aliq = pro->d(QStringLiteral("PRO_ALIQUOTA") + t);
        valor = pro->d(QStringLiteral("PRO_VALOR") + t);
      }
    };
    carrega("PIS", r.CSTPISItem, r.AliqPISItem, r.ValorPISItem);
    carrega("COFINS", r.CSTCOFINSItem, r.AliqCOFINSItem, r.ValorCOFINSItem);
    // On this path the IPI situations have the product as their only source; the CFOP row is not
    // consulted.
    if (pro) {
      r.CSTIPIEntradaItem = pro->s("PRO_STIPIENTRADA").trimmed().left(2);
      r.CSTIPISaidaItem = pro->s("PRO_STIPISAIDA").trimmed().left(2);
    }
  }
  if (const auto emp =
          umaLinha(c, QStringLiteral("SELECT EMP_ISS FROM EMPRESA WHERE EMP_CODIGO = :E"), {{"E", empresa}}))
    r.AliqISSItem = emp->d("EMP_ISS");
  return r;
}

bool NaturezaDevolucao(vd::Connection& c, const QString& cfop) {
  const auto nat =
      umaLinha(c, QStringLiteral("SELECT NAT_HABILITADEVOLMERC FROM NATOPER WHERE NAT_CODIGO = :C"), {{"C", cfop}});
  // An unknown CFOP answers false, the same as one whose flag is off.
  return nat && nat->s("NAT_HABILITADEVOLMERC") == u"True";
}

}  // namespace nfevendrino
