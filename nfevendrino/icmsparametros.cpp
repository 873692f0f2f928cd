// The ICMS and ICMS-ST of an item by its CST when no taxation rule applies, and what the Simples Nacional
// computations share with them.
#include "nfevendrino/icmsparametros.h"

#include <stdexcept>

#include "nfevendrino/comunsnfe.h"
#include "nfevendrino/textotxt.h"
#include "platform/core/format.h"

namespace nfevendrino {

namespace {

QString linhaRegistro(const char* id, const QStringList& campos) {
  return QString::fromLatin1(id) + u'|' + campos.join(u'|') + u'|';
}

}  // namespace

ICMSParametros::ICMSParametros(vd::Connection& c, QString empresa, int decimais, const Linha& nota, const Linha& item,
                               const Linha& emp, bool firebird)
    : c_(c), empresa_(std::move(empresa)), decimais_(decimais), nota_(nota), item_(item), emp_(emp) {
  ValorIPIBase = sim("4.18.225") ? R(item_.d("NFI_TOTALIPI")) : 0;
  // The item's own NF-e tax data win over the product's modes.
  const auto proprios = retornaNFItensDadosNFe(c_, firebird,
                                               {item_.s("NFI_EMPRESA"), item_.s("NFI_CODIGO"), item_.s("NFI_TIPO"),
                                                item_.v("NFI_SEQI").toInt(), item_.s("NFI_PRODUTO")});
  if (proprios) {
    modBC = RetornaTabGenericaI(c_, 1, proprios->modBCICMS.toInt()).trimmed().left(1);
    modBCST = RetornaTabGenericaI(c_, 2, proprios->modBCICMSST.toInt()).trimmed().left(1);
  } else if (const auto pro = produto()) {
    modBC = pro->s("PRO_MODBCICMS").trimmed().left(1);
    modBCST = pro->s("PRO_MODBCICMSST").trimmed().left(1);
  }
}

std::optional<QString> ICMSParametros::parametro(const char* codigo) const {
  return ParametroNFe(c_, QString::fromLatin1(codigo));
}

std::optional<int> ICMSParametros::percentualDeducao() const {
  const auto texto = parametro("4.18.186");
  if (!texto) return std::nullopt;
  const auto n = vd::strToInt(*texto);
  if (!n)
    throw std::runtime_error(
        QStringLiteral("Parâmetro 4.18.186 (PORCENTAGEM DEDUÇÃO DA SUB. TRIBUTÁRIA): '%1' is not a valid integer value")
            .arg(*texto)
            .toStdString());
  return *n;
}

// Each row is read once for the item: its records ask for the same parameters and registers again and again.
std::optional<Linha> ICMSParametros::linha(const QString& sql, const vd::Params& params) const {
  QString chave = sql;
  for (const auto& [nome, valor] : params.items()) chave += u'\x1f' + valor.toString();
  const auto lida = lidas_.constFind(chave);
  if (lida != lidas_.constEnd()) return *lida;
  return *lidas_.insert(chave, umaLinha(c_, sql, params));
}

std::optional<Linha> ICMSParametros::cliente() const {
  return linha(QStringLiteral("SELECT * FROM CLIENTE WHERE CLI_CODIGO = :C"), {{"C", nota_.s("NF_CLIENTE")}});
}

std::optional<Linha> ICMSParametros::produto() const {
  return linha(QStringLiteral("SELECT * FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGO = :P"),
               {{"E", empresa_}, {"P", item_.s("NFI_PRODUTO")}});
}

std::optional<Linha> ICMSParametros::situacao() const {
  return linha(QStringLiteral("SELECT * FROM SITTRIB WHERE STRI_CODIGO = :C"), {{"C", item_.s("NFI_SITUACAO")}});
}

// A return of goods is marked by any text but "False": the boolean column's false is no return.
bool ICMSParametros::devolucao() const {
  const QString d = nota_.s("NF_DEVOLUCAO").trimmed();
  return !d.isEmpty() && d != u"False";
}

bool ICMSParametros::exibeICMS() const {
  if (sim("4.18.178")) {
    const auto uf = linha(QStringLiteral("SELECT EST_HABILITAICMS FROM ESTADOS WHERE EST_SIGLA = :S"),
                          {{"S", nota_.s("NF_CLIUF")}});
    return uf && (uf->s("EST_HABILITAICMS") == u"True" || uf->s("EST_HABILITAICMS") == u"Sim");
  }
  return emp_.s("EMP_OCULTARICMS") == u"False";
}

// The customer, the product and the tax situation must all let ICMS-ST apply; a customer with it switched
// off still gets it on a return of goods.
bool ICMSParametros::aplicaSubstituicao() const {
  const auto cli = cliente();
  if (!cli) return false;
  if (cli->s("CLI_DESABILITASUBTRIB") != u"False" && !devolucao()) return false;
  const auto pro = produto();
  if (!pro || pro->s("PRO_TIPO") != u"P") return false;
  const auto sit = situacao();
  return sit && sit->s("STRI_TRATASUBTRIB") == u"True";
}

// The value net of the invoice discount, then of the SUFRAMA discount on what is left, each in cents.
double ICMSParametros::liquido(double valor) const {
  const double a = valor - R(nota_.d("NF_PORDESCONTO") / 100 * valor);
  return a - R(nota_.d("NF_DESCSUFRAMA") / 100 * a);
}

double ICMSParametros::R(double valor) {
  return vd::roundDecimalText(valor, 2);
}

QString ICMSParametros::fdt(double valor) const {
  return FormataDecimaisTXT(decimais_, valor);
}

// All three percentages are taken of the same gross value.
void ICMSParametros::calculaBaseICMS() {
  const double G = item_.d("NFI_QTDE") * item_.d("NFI_VLRUNIT");
  double b = G - G * nota_.d("NF_DESCSUFRAMA") / 100 - G * nota_.d("NF_PORDESCONTO") / 100;
  if (nota_.d("NF_ICMSFRETE") > 0) b += G * nota_.d("NF_PORFRETE") / 100;
  BaseICMS = R(b);
}

// The ICMS-ST of a CST record, from `BaseICMS` as the own fields left it.
void ICMSParametros::calculaSubstituicao(bool x10) {
  BaseICMSProprio = ValorICMSProprio = BaseICMSST = BaseICMSSTReduzida = ValorICMSST = 0;
  const double T = item_.d("NFI_VLRTOTAL"), RED = item_.d("NFI_REDBASECALCULO"), ALIQ = item_.d("NFI_ALIQUOTAICMS"),
               IVA = item_.d("NFI_IVAST"), ALIQST = item_.d("NFI_ALIQUOTAICMSSUBST");
  const double PF = nota_.d("NF_PORFRETE"), PS = nota_.d("NF_DESCSUFRAMA"), PD = nota_.d("NF_PORDESCONTO");
  const bool freteEmitente = nota_.s("NF_TIPOFRETE") == u"0";
  const double V = T + ValorIPIBase;
  auto descontos = [&] {
    const double S = R(PS * BaseICMSST / 100), D = R(PD * BaseICMSST / 100);
    BaseICMSST = BaseICMSST - S - D;
  };
  if (aplicaSubstituicao()) {
    const auto metodo = parametro("4.18.224");
    if (metodo == QString::fromUtf8("Padrão")) {
      BaseICMSProprio = x10 ? BaseICMS : BaseICMS - (RED / 100) * BaseICMS;
      ValorICMSProprio = (ALIQ / 100) * BaseICMSProprio;
      BaseICMSST = V + (IVA / 100) * V;
      // The issuer's freight enters the ST base of every group, 10 as well, as in the other method.
      if (freteEmitente) BaseICMSST = BaseICMSST + PF * BaseICMSST / 100;
      descontos();
      if (sim("4.18.262")) BaseICMSSTReduzida = BaseICMSST - (RED / 100) * BaseICMSST;
      const auto pro = produto();
      ValorICMSST = pro && pro->s("PRO_NAOSUBRBCICMSSUB") == u"True"
                        ? (ALIQST / 100) * BaseICMSST - ValorICMSProprio
                        : (ALIQST / 100) * ((100 - RED) / 100 * BaseICMSST) - ValorICMSProprio;
    }
    if (metodo == QStringLiteral("Red. Base ICMS-ST")) {
      BaseICMSProprio = x10 ? BaseICMS : BaseICMS + ValorIPIBase;
      ValorICMSProprio = (ALIQ / 100) * BaseICMSProprio;
      BaseICMSST = R(V + (IVA / 100) * V);
      if (freteEmitente) BaseICMSST = BaseICMSST + R(PF * BaseICMSST / 100);
      descontos();
      BaseICMSST = BaseICMSST - (RED / 100) * BaseICMSST;
      // This method's base is already the reduced one: it is the base written whatever 4.18.262 says.
      if (sim("4.18.262")) BaseICMSSTReduzida = BaseICMSST;
      ValorICMSST = R((ALIQST / 100) * BaseICMSST) - ValorICMSProprio;
    }
  }
  DeducaoICMSST = 0;
  if (const auto n = percentualDeducao(); n && *n != 0) DeducaoICMSST = *n / 100.0 * BaseICMSProprio;
  if (DeducaoICMSST > 0) ValorICMSST = ValorICMSST - DeducaoICMSST;
  // An own ICMS larger than the substituted tax leaves nothing to substitute, never a negative amount.
  if (ValorICMSST < 0) ValorICMSST = 0;
}

QString ICMSParametros::registroCST() {
  const QString situacao = item_.s("NFI_SITUACAO");
  const QString codigo = situacao.left(3);
  if (codigo.size() < 3 || codigo[0] < u'0' || codigo[0] > u'8') return {};
  const QString cst = codigo.mid(1, 2);
  static const QStringList grupos{QStringLiteral("00"), QStringLiteral("10"), QStringLiteral("20"),
                                  QStringLiteral("30"), QStringLiteral("51"), QStringLiteral("60"),
                                  QStringLiteral("70"), QStringLiteral("90")};
  const QStringList base{codigo.left(1), cst};
  if (cst == u"40" || cst == u"41" || cst == u"50") return QStringLiteral("N06|") + base.join(u'|');
  if (!grupos.contains(cst)) return {};

  const double RED = item_.d("NFI_REDBASECALCULO"), ALIQ = item_.d("NFI_ALIQUOTAICMS");
  const QString zero = QStringLiteral("0.00");
  BaseICMS = 0;
  calculaBaseICMS();
  const bool exibe = exibeICMS();
  const bool subtrai = sim("4.18.170");

  // x00 and x10: the reduction by 4.18.170 comes before the record, shown or hidden, so that the own ICMS
  // that the substituted tax deducts never depends on whether the amounts are shown.
  auto integral = [&] {
    if (subtrai) BaseICMS = BaseICMS - (RED / 100) * BaseICMS;
    ValorICMS = R(BaseICMS) * ALIQ / 100;
    return QStringList{modBC, exibe ? fdt(R(BaseICMS)) : zero, exibe ? fdt(ALIQ) : zero, exibe ? fdt(ValorICMS) : zero};
  };
  // x20, x51, x70, x90: the amount always comes from the reduced base.
  auto reduzido = [&](bool sempreReduzida, const QString& percentual) {
    BaseICMSReduzida = R(BaseICMS) * (100 - RED) / 100;
    ValorICMS = ALIQ * BaseICMSReduzida / 100;
    const double escrita = sempreReduzida || !nao("4.18.170") ? BaseICMSReduzida : R(BaseICMS);
    return QStringList{modBC, percentual, exibe ? fdt(escrita) : zero, exibe ? fdt(ALIQ) : zero,
                       exibe ? fdt(ValorICMS) : zero};
  };
  const double IVA = item_.d("NFI_IVAST"), ALIQST = item_.d("NFI_ALIQUOTAICMSSUBST");
  const bool trata = sim("4.18.112");
  auto st = [&](bool x10, const QString& percentualST) {
    if (!trata) return QStringList{modBCST, QString(), QString(), zero, zero, zero};
    calculaSubstituicao(x10);
    const double baseST = sim("4.18.262") ? BaseICMSSTReduzida : BaseICMSST;
    return QStringList{modBCST, fdt(IVA), percentualST, fdt(baseST), fdt(ALIQST), fdt(ValorICMSST)};
  };
  const QString redSeNaoZero = RED != 0 ? fdt(RED) : QString();

  if (cst == u"00") return linhaRegistro("N02", base + integral());
  if (cst == u"10") {
    const QStringList proprio = integral();
    return linhaRegistro("N03", base + proprio + st(true, subtrai ? redSeNaoZero : QString()));
  }
  if (cst == u"20") return linhaRegistro("N04", base + reduzido(false, fdt(RED)));
  if (cst == u"30") return linhaRegistro("N05", base + st(false, redSeNaoZero));
  if (cst == u"51") return linhaRegistro("N07", base + reduzido(false, RED != 0 ? fdt(RED) : zero));
  if (cst == u"60") {
    if (!trata) return linhaRegistro("N08", base + QStringList{zero, zero});
    calculaSubstituicao(false);
    const QString baseRetida = sim("4.18.262") ? fdt(BaseICMSSTReduzida) : vd::floatToStr(BaseICMSST);
    return linhaRegistro("N08", base + QStringList{baseRetida, vd::floatToStr(ValorICMSST)});
  }
  if (cst == u"70") {
    const QStringList proprio = reduzido(false, fdt(RED));
    return linhaRegistro("N09", base + proprio + st(false, fdt(RED)));
  }
  const QStringList proprio = reduzido(true, redSeNaoZero);
  return linhaRegistro("N10", base + proprio + st(false, redSeNaoZero));
}

}  // namespace nfevendrino
