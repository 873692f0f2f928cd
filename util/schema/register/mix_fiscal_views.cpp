/*
 * Builds and installs two Firebird views per company that present its products, one for ICMS and
 * one for PIS and COFINS. createMixFiscalViews reads the companies, filters their codes and passes
 * each view to bringView, which runs the statement only if the catalogue text differs. The select
 * text comes from one function and serves both the statement and that comparison, so the two
 * cannot drift apart.
 */
#include "util/schema/register/mix_fiscal_views.h"

#include <QRegularExpression>
#include <exception>

namespace vd::schema::reg {

namespace {

// The company code is placed straight between the quotes, so it must have passed isViewableCompany
// first. A product whose description or barcode is NULL is left out, since a comparison with NULL
// is not true.
QString filter(const QString& company) {
  return QStringLiteral("WHERE PRO_EMPRESA='%1' AND PRO_DESCRICAO <> '' AND PRO_CODIGOBARRA <> ''").arg(company);
}

// The statement from "as" on, as the catalogue keeps a view's source.
QString icmsSelect(const QString& company) {
  QStringList columns{QStringLiteral("PRO_CODIGO"), QStringLiteral("PRO_CODIGOBARRA"),
                      QStringLiteral("substring(Pro_ModBCIcmsST from 1 for 1)"),
                      QStringLiteral("COALESCE(Pro_AliquotaIvast, 0.00)")};
  // Each pass adds five expressions, so the select has 4 + 4 * 5 = 24 columns, matched by position
  // to the 24 names of icmsColumns. All four groups get identical values.
  for (int group = 0; group < 4; ++group)
    columns << QStringLiteral("Pro_SitTrib") << QStringLiteral("COALESCE(DFIS_ALIQUOTA, 0.00)")
            << QStringLiteral("COALESCE(Pro_IcmsSubstituicao, 0.00)")
            << QStringLiteral("COALESCE(Pro_RedBaseCalculo, 0.00)")
            << QStringLiteral(
                   "CASE WHEN Pro_NaoSubRbcIcmsSub = 'True' THEN 0 ELSE COALESCE(Pro_RedBaseCalculo, 0.00) END");
  return QStringLiteral("select %1 from PRODUTO left join deptofis on (DFIS_CODIGO = PRO_DEPTOFIS) %2")
      .arg(columns.join(QStringLiteral(", ")), filter(company));
}

QString icmsColumns() {
  QStringList names{QStringLiteral("codigo_produto"), QStringLiteral("ean"), QStringLiteral("tipo_mva"),
                    QStringLiteral("mva")};
  for (const char* group : {"sac", "sas", "svc", "snc"})
    for (const char* item : {"cst", "alq", "alqst", "rbc", "rbcst"})
      names << QStringLiteral("%1_%2").arg(QLatin1String(group), QLatin1String(item));
  return names.join(QStringLiteral(", "));
}

QString pisCofinsSelect(const QString& company) {
  return QStringLiteral(
             "select PRO_CODIGO, PRO_CODIGOBARRA, PRO_DESCRICAO, CFIS_NUMERO, null, Pro_NaturezaOperacao, 0, "
             "substring(Pro_STPisEntrada from 1 for 2), substring(Pro_STPis from 1 for 2), Pro_AliquotaPISEnt, "
             "Pro_AliquotaPIS, substring(Pro_STCofinsEntrada from 1 for 2), substring(Pro_STCofins from 1 for 2), "
             "Pro_AliquotaCOFINSEnt, Pro_AliquotaCOFINS, null, CLA_DESCRICAO, GRU_DESCRICAO, SGRU_DESCRICAO, "
             "CASE Pro_Inativo WHEN 'True' then 'Inativo' else 'Ativo' End as Pro_Inativo "
             "from PRODUTO left join CLASFIS on (CFIS_CODIGO = Pro_ClasFiscal) left JOIN classe on (cla_grupo = "
             "pro_grupo and cla_subgrupo= pro_subgrupo and cla_codigo =pro_classe) left join grupo on (gru_codigo = "
             "pro_grupo) left join sgrupo on (sgru_grupo = pro_grupo and sgru_codigo = PRO_SUBGRUPO) %1")
      .arg(filter(company));
}

// Twenty names, matched by position to the twenty expressions of pisCofinsSelect: the two nulls
// there fill ncm_ex and depto, and CLA_DESCRICAO fills secao. Insert or move a column in both
// places at once.
const char* const kPisCofinsColumns =
    "codigo_produto, ean, descritivo_produto, ncm, ncm_ex, cod_natureza_receita, credito_presumido, pis_cst_e, "
    "pis_cst_s, pis_alq_e, pis_alq_s, cofins_cst_e, cofins_cst_s, cofins_alq_e, cofins_alq_s, depto, secao, grupo, "
    "subgrupo, status";

QString viewName(const QString& company, const char* suffix) {
  return QStringLiteral("EMP_%1_%2").arg(company, QLatin1String(suffix));
}

QString simplified(QString text) {
  // Makes texts comparable when they differ only in spacing or closing semicolons: "select  1 ; ;"
  // turns into "select 1". Letter case still counts.
  text = text.simplified();
  while (text.endsWith(QLatin1Char(';'))) text = text.chopped(1).trimmed();
  return text;
}

// Creates or alters one view unless the catalogue already holds its text.
void bringView(RepairContext& ctx, const QString& name, const QString& statement, const QString& select) {
  ctx.announce(QStringLiteral("View ") + name);
  const auto stored =
      ctx.query(QStringLiteral("SELECT RDB$VIEW_SOURCE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"), {name});
  // An empty result means the view does not exist yet, so the statement has to run.
  if (!stored.isEmpty() && simplified(stored.first().value(0).toString()) == simplified(select)) return;
  ctx.exec(statement);
}

}  // namespace

bool isViewableCompany(const QString& company) {
  // Exactly two ASCII letters or digits: 01 and A1 pass, 1 and 001 do not.
  static const QRegularExpression code(QStringLiteral("^[A-Za-z0-9]{2}$"));
  return code.match(company).hasMatch();
}

QString mixFiscalIcmsView(const QString& company) {
  return QStringLiteral("CREATE OR ALTER VIEW %1 ( %2)as %3 ;")
      .arg(viewName(company, "MXF_VW_ICMS"), icmsColumns(), icmsSelect(company));
}

QString mixFiscalPisCofinsView(const QString& company) {
  return QStringLiteral("CREATE OR ALTER VIEW %1( %2)as %3 ;")
      .arg(viewName(company, "MXF_VW_PIS_COFINS"), QLatin1String(kPisCofinsColumns), pisCofinsSelect(company));
}

void createMixFiscalViews(RepairContext& ctx, const TableDef&) {
  QList<QVariantList> companies;
  try {
    ctx.checkpoint();  // the work tables of this block come before the views
    companies = ctx.query(QStringLiteral("SELECT EMP_CODIGO,EMP_CGC FROM EMPRESA"));
  } catch (const std::exception&) {
    return;  // no company table: nothing to export
  }
  for (const QVariantList& row : companies) {
    const QString company = row.value(0).toString().trimmed();
    if (!isViewableCompany(company)) continue;
    // The try sits inside the loop so that a failure ends only this company's turn. The ICMS view
    // goes first; if it fails, the PIS and COFINS view of the same company is not attempted.
    try {
      bringView(ctx, viewName(company, "MXF_VW_ICMS"), mixFiscalIcmsView(company), icmsSelect(company));
      bringView(ctx, viewName(company, "MXF_VW_PIS_COFINS"), mixFiscalPisCofinsView(company), pisCofinsSelect(company));
    } catch (const std::exception&) {
      // Export views are an extra of the installation: a company whose views cannot be made stays without
      // them, and the update goes on.
    }
  }
}

}  // namespace vd::schema::reg
