// The ICMS group of an item, after its record M: the line "N" and the record of the item's CST (or CSOSN
// for a Simples Nacional company). In the taxation-rule variant its values come from the item's rule and its
// computed tax amounts; otherwise they are computed from the parameters (icmsparametros.cpp).
#include <algorithm>

#include "nfevendrino/geradortxt.h"
#include "nfevendrino/icmsparametros.h"
#include "nfevendrino/tributacao.h"
#include "shared/contexto.h"

namespace nfevendrino {

QStringList GeradorTXT::registrosICMS(const Linha& nota, const Linha& item, const Linha& empresa) {
  const QString situacao = item.s("NFI_SITUACAO");
  if (situacao.trimmed().isEmpty()) return {};
  QStringList linhas{QStringLiteral("N")};
  const bool porRegra = UsaTributacaoES(c_, tipoBanco_);
  TES tes;
  TImpostosItem valores;
  if (porRegra) {
    // Looked up for every item, services included.
    tes = RetornaTES(c_, 1, a_.Empresa, tipoBanco_, item.s("NFI_CODIGO"), item.s("NFI_PRODUTO"), nota.s("NF_IDTIPOES"),
                     item.s("NFI_TIPO"));
    valores = CalculaImpostosItem(c_, item.s("NFI_EMPRESA"), item.s("NFI_CODIGO"), item.s("NFI_TIPO"),
                                  item.v("NFI_SEQI").toInt(), 1, tipoBanco_, item.s("NFI_PRODUTO"));
    // An own ICMS above the substituted tax leaves nothing to substitute: the record never shows a negative
    // amount.
    valores.VICMSST = std::max(valores.VICMSST, 0.0);
  }
  if (item.s("NFI_PRODUTOSERVICO").left(3) != u"P") return linhas;
  const bool simples = empresa.s("EMP_CRT") == u"1";
  if (simples || !porRegra) {
    ICMSParametros calculo(c_, a_.Empresa, opcoes.decimais, nota, item, empresa, tipoBanco_ == funcoes::kBancoFirebird);
    const QString linha = !simples   ? calculo.registroCST()
                          : porRegra ? calculo.registroCSOSN(&tes, &valores)
                                     : calculo.registroCSOSN();
    if (!linha.isEmpty()) linhas << linha;
    return linhas;
  }

  const QString codigo = situacao.left(3);
  if (codigo.size() < 3 || codigo[0] < u'0' || codigo[0] > u'8') return linhas;
  const QString cst = codigo.mid(1, 2);
  const QStringList base{codigo.left(1), cst};
  const QStringList icms{tes.ModBCICMS, decimal(valores.BCICMS), decimal(item.d("NFI_ALIQUOTAICMS")),
                         decimal(valores.VICMS)};
  const QStringList reduzido{tes.ModBCICMS, decimal(item.d("NFI_REDBASECALCULO")), decimal(valores.BCICMS),
                             decimal(item.d("NFI_ALIQUOTAICMS")), decimal(valores.VICMS)};
  const QStringList st{tes.ModBCICMSST,
                       decimal(item.d("NFI_IVAST")),
                       decimal(tes.PercRedBCICMSST),
                       decimal(valores.BCICMSST),
                       decimal(item.d("NFI_ALIQUOTAICMSSUBST")),
                       decimal(valores.VICMSST)};
  auto registro = [](const char* id, const QStringList& campos) {
    return QString::fromLatin1(id) + u'|' + campos.join(u'|') + u'|';
  };
  if (cst == u"00")
    linhas << registro("N02", base + icms);
  else if (cst == u"10")
    linhas << registro("N03", base + icms + st);
  else if (cst == u"20")
    linhas << registro("N04", base + reduzido);
  else if (cst == u"30")
    linhas << registro("N05", base + st);
  else if (cst == u"40" || cst == u"41" || cst == u"50") {
    // Ends with its last field; the exempted amount is told only for a SUFRAMA discount.
    QStringList campos = base;
    if (valores.VSuframa > 0) campos << QStringLiteral("0") << QStringLiteral("7");
    linhas << QStringLiteral("N06|") + campos.join(u'|');
  } else if (cst == u"51")
    linhas << registro("N07", base + reduzido);
  else if (cst == u"60")
    linhas << registro("N08", base + QStringList{decimal(valores.BCICMSST), decimal(valores.VICMSST)});
  else if (cst == u"70")
    linhas << registro("N09", base + reduzido + st);
  else if (cst == u"90")
    linhas << registro("N10", base + reduzido + st);
  return linhas;
}

}  // namespace nfevendrino
