/*
 * Builds the SQL text of two Firebird triggers out of small string helpers. Each trigger declares
 * and clears its variables, looks up the product and the codes that go with the received values,
 * updates the products, writes an audit row and finally deletes the work row. The lookups must
 * come before the update and the audit row, because both read the variables they fill. An empty
 * variable means that nothing was found, and the later statements test for that. Nothing here
 * touches a database; the functions only return text.
 */
#include "util/mixfiscal_triggers.h"

#include <QList>
#include <QStringList>
#include <utility>

namespace vd::util {

namespace {

const QString CR = QStringLiteral("\r");

// The service's product code padded to the seven characters of PRO_CODIGO. A longer code names no product
// (cut to seven digits it would name another one).
const QString kProduct = QStringLiteral("right('0000000'||new.CODIGO_PRODUTO,7)");
// Guards both the lookups and the update. Code 123 becomes '0000123', while 12345678 fails the
// test instead of being cut to '2345678'. A null code fails it too, as a comparison with null is
// not true in SQL.
const QString kCodeFits = QStringLiteral("(new.CODIGO_PRODUTO between 0 and 9999999)");

// A work-row field counts as given when it holds something: neither null nor empty.
QString given(const QString& field) {
  return QStringLiteral("((new.%1 is not null) and (new.%1 <> ''))").arg(field);
}
// For numeric fields, where only null means absent: a received 0 is a value and is written to the
// product.
QString givenNumber(const QString& field) {
  return QStringLiteral("(new.%1 is not null)").arg(field);
}

QString header(const QString& trigger, const QString& table) {
  return QStringLiteral("CREATE TRIGGER \"%1\" FOR \"%2\" ACTIVE AFTER INSERT OR UPDATE POSITION 1 AS ")
             .arg(trigger, table) +
         CR;
}

// PRO_CODIGO is read back although the code is already known: sCodProduto stays '' when no product
// has it, since a select that finds no row leaves its variable unchanged. auditRow relies on this.
// The company is that of one matching product, even when several companies hold the code.
QString productLookups() {
  return QStringLiteral("  if %1 then ").arg(kCodeFits) + CR + QStringLiteral("  begin ") + CR +
         QStringLiteral("    select first 1 PRO_EMPRESA from PRODUTO where PRO_CODIGO = %1 into :sEmpresa; ")
             .arg(kProduct) +
         CR +
         QStringLiteral("    select first 1 PRO_CODIGO from PRODUTO where PRO_CODIGO = %1 into :sCodProduto; ")
             .arg(kProduct) +
         CR + QStringLiteral("  end ") + CR;
}

// One column kept unless its condition holds.
QString keepUnless(const QString& column, const QString& condition, const QString& value) {
  // The ELSE branch assigns the column to itself, so one UPDATE can list every column and still
  // leave alone those for which no value came.
  return QStringLiteral("    %1 = CASE WHEN %2 THEN %3 ELSE %1 END").arg(column, condition, value);
}

// Joining null to a string with || makes the whole result null in SQL, so one missing field would
// wipe out the entire observation. The word 'null' stands in for it, here and in number and
// amount.
QString text(const QString& field) {
  return QStringLiteral("coalesce(new.%1, 'null')").arg(field);
}
QString number(const QString& field) {
  return QStringLiteral("coalesce(cast(new.%1 as varchar(20)), 'null')").arg(field);
}
// The inner cast fixes two decimals, so a rate of 18 is logged as 18.00.
QString amount(const QString& field) {
  return QStringLiteral("coalesce(cast(cast(new.%1 as numeric(12,2)) as varchar(20)), 'null')").arg(field);
}

// The audit row of a product found; the text is cut to the column's width so that a long value never
// refuses the import.
QString auditRow(const QStringList& observation) {
  // The IF has no begin and end, so it governs just the one INSERT that follows; a second
  // statement added here would run even when no product was found.
  return QStringLiteral("  if (:sCodProduto <> '') then ") + CR +
         QStringLiteral(
             "    insert into LOGOPERACAO (LOG_EMPRESA, LOG_CODIGO, LOG_DATA, LOG_HORA, LOG_USUARIO, "
             "LOG_PEDIDO, LOG_OBSERVACAO, LOG_CLIENTE, LOG_MODULO, LOG_MAQUINA, LOG_USUARIOMAQUINA) ") +
         CR +
         QStringLiteral(
             "    values (:sEmpresa, gen_id(GN_LOGOPERACAO, 1), current_date, current_time, "
             "substring(current_user from 1 for 15), '', substring('Update PRODUTO: ' || :sCodProduto || "
             "' MIXFISCAL' || %1 from 1 for 255), '', 'UTIL', '', ''); ")
             .arg(observation.join(QStringLiteral(" || "))) +
         CR;
}

// The label goes between SQL quotes as it is, so it must not contain an apostrophe. A label such
// as ' Pis%E = ' is fine, because QString::arg replaces only a % followed by a digit.
QString labelled(const char* label, const QString& value) {
  return QStringLiteral("'%1' || %2").arg(QLatin1String(label), value);
}

// The products with the work row's code, in every company, each column kept unless its condition holds.
QString productUpdate(const QStringList& sets) {
  // The code test is repeated here because the IF in productLookups covers only the selects.
  // Without it an eight-digit code would update the product that matches its last seven digits.
  return QStringLiteral("  update PRODUTO set ") + CR + sets.join(QStringLiteral(", ") + CR) + CR +
         QStringLiteral("  where PRO_CODIGO = %1 and %2; ").arg(kProduct, kCodeFits) + CR;
}

// The variables of a trigger (the product's company and code first), each declared and then set to ''.
QString variablesAndBegin(const QList<std::pair<const char*, int>>& variables) {
  // Two texts are gathered in one pass because PSQL wants all declarations before begin and the
  // assignments after it. Uncleared variables would start as null, not as the '' that stands for
  // not found. The begin opened here is closed by the 'end' each trigger function appends.
  QString declare, clear;
  for (const auto& [name, width] : variables) {
    declare += QStringLiteral("DECLARE VARIABLE %1 VarChar(%2); ").arg(QLatin1String(name)).arg(width) + CR;
    clear += QStringLiteral("  %1 = ''; ").arg(QLatin1String(name)) + CR;
  }
  return declare + QStringLiteral("begin ") + CR + clear;
}

// Comes last in each trigger, once the values are in the products and the log. It matches by code
// and EAN, so other work rows with the same pair go as well.
QString deleteWorkRow(const QString& table) {
  return QStringLiteral("  delete from %1 where CODIGO_PRODUTO = new.CODIGO_PRODUTO and EAN = new.EAN; ").arg(table) +
         CR;
}

// The list's code is padded to two digits before the comparison, so a stored '1' matches a
// received '01'. The first arg call fills %1 with the list number, and the second fills the two
// markers left.
QString cstDescription(const char* variable, int list, const char* field) {
  return QStringLiteral(
             "  select first 1 TGI_DESCRICAO from TABGENERICAI where (TGI_IDTABGENERICA = %1 and "
             "right('0'||TGI_CODIGO,2) = new.%2) into :%3; ")
             .arg(list)
             .arg(QLatin1String(field), QLatin1String(variable)) +
         CR;
}

// Needs both the code and its description; a code absent from the list leaves the column as it
// was. Code '01' with description 'ABC' is stored as '01 - ABC', cut to 255 characters.
QString cstWithDescription(const char* column, const char* field, const char* variable) {
  return keepUnless(QLatin1String(column),
                    QStringLiteral("%1 and (:%2 <> '')").arg(given(QLatin1String(field)), QLatin1String(variable)),
                    QStringLiteral("substring(new.%1 || ' - ' || :%2 from 1 for 255)")
                        .arg(QLatin1String(field), QLatin1String(variable)));
}

}  // namespace

QString mixFiscalPisCofinsTrigger() {
  QString s = header(QStringLiteral("MXF_TMP_PIS_COFINS_AIUO"), QStringLiteral("MXF_TMP_PIS_COFINS"));
  // The descriptions as wide as the code list's, so that a long description never refuses the import.
  s += variablesAndBegin({{"sEmpresa", 2},
                          {"sCodProduto", 7},
                          {"sCodNCM", 2},
                          {"sCSTPISEnt", 800},
                          {"sCSTPISSaida", 800},
                          {"sCSTCOFINSEnt", 800},
                          {"sCSTCOFINSSaida", 800}});
  s += productLookups();
  s += QStringLiteral("  Select first 1 CFIS_CODIGO from CLASFIS where (CFIS_NUMERO = new.NCM) into :sCodNCM; ") + CR;
  s += cstDescription("sCSTPISEnt", 5, "PIS_CST_E") + cstDescription("sCSTPISSaida", 5, "PIS_CST_S") +
       cstDescription("sCSTCOFINSEnt", 6, "COFINS_CST_E") + cstDescription("sCSTCOFINSSaida", 6, "COFINS_CST_S");
  // Zero clears the column, another given value replaces it and null keeps it. This arg call fills
  // only %1; %2 stays open until the list below puts in each column's own name, so the same text
  // serves both columns.
  const QString natureza = QStringLiteral(
                               "CASE WHEN (new.COD_NATUREZA_RECEITA = 0) THEN null WHEN %1 THEN "
                               "new.COD_NATUREZA_RECEITA ELSE %2 END")
                               .arg(given(QStringLiteral("COD_NATUREZA_RECEITA")));
  const QStringList sets{
      keepUnless(QStringLiteral("PRO_CLASFISCAL"),
                 given(QStringLiteral("NCM")) + QStringLiteral(" and (:sCodNCM <> '')"), QStringLiteral(":sCodNCM")),
      QStringLiteral("    PRO_NATRECEITAISENTAPIS = ") + natureza.arg(QStringLiteral("PRO_NATRECEITAISENTAPIS")),
      QStringLiteral("    PRO_NATRECEITAISENTACOFIN = ") + natureza.arg(QStringLiteral("PRO_NATRECEITAISENTACOFIN")),
      cstWithDescription("PRO_STPISENTRADA", "PIS_CST_E", "sCSTPISEnt"),
      cstWithDescription("PRO_STPIS", "PIS_CST_S", "sCSTPISSaida"),
      keepUnless(QStringLiteral("PRO_ALIQUOTAPISENT"), givenNumber(QStringLiteral("PIS_ALQ_E")),
                 QStringLiteral("new.PIS_ALQ_E")),
      keepUnless(QStringLiteral("PRO_ALIQUOTAPIS"), givenNumber(QStringLiteral("PIS_ALQ_S")),
                 QStringLiteral("new.PIS_ALQ_S")),
      cstWithDescription("PRO_STCOFINSENTRADA", "COFINS_CST_E", "sCSTCOFINSEnt"),
      cstWithDescription("PRO_STCOFINS", "COFINS_CST_S", "sCSTCOFINSSaida"),
      keepUnless(QStringLiteral("PRO_ALIQUOTACOFINSENT"), givenNumber(QStringLiteral("COFINS_ALQ_E")),
                 QStringLiteral("new.COFINS_ALQ_E")),
      keepUnless(QStringLiteral("PRO_ALIQUOTACOFINS"), givenNumber(QStringLiteral("COFINS_ALQ_S")),
                 QStringLiteral("new.COFINS_ALQ_S")),
  };
  s += productUpdate(sets);
  s += auditRow({labelled(" CodProd = ", number(QStringLiteral("CODIGO_PRODUTO"))),
                 labelled(" Ean = ", number(QStringLiteral("EAN"))), labelled(" Ncm = ", text(QStringLiteral("NCM"))),
                 labelled(" NatReceita = ", text(QStringLiteral("COD_NATUREZA_RECEITA"))),
                 labelled(" PisCstE = ", text(QStringLiteral("PIS_CST_E"))),
                 labelled(" PisCstS = ", text(QStringLiteral("PIS_CST_S"))),
                 labelled(" Pis%E = ", amount(QStringLiteral("PIS_ALQ_E"))),
                 labelled(" Pis%S = ", amount(QStringLiteral("PIS_ALQ_S"))),
                 labelled(" CofCstE = ", text(QStringLiteral("COFINS_CST_E"))),
                 labelled(" CofCstS = ", text(QStringLiteral("COFINS_CST_S"))),
                 labelled(" Cof%E = ", amount(QStringLiteral("COFINS_ALQ_E"))),
                 labelled(" Cof%S = ", amount(QStringLiteral("COFINS_ALQ_S")))});
  s += deleteWorkRow(QStringLiteral("MXF_TMP_PIS_COFINS"));
  return s + QStringLiteral("end");
}

QString mixFiscalIcmsSaidaTrigger() {
  QString s = header(QStringLiteral("MXF_TMP_ICMS_SAIDA_AIUO"), QStringLiteral("MXF_TMP_ICMS_SAIDA"));
  s += variablesAndBegin({{"sEmpresa", 2}, {"sCodProduto", 7}, {"sDeptoFis", 2}});
  s += productLookups();
  s += QStringLiteral(
           "  Select first 1 DFIS_CODIGO from DEPTOFIS where (DFIS_ALIQUOTA = new.SNC_ALQ) into :sDeptoFis; ") +
       CR;
  // A received SNC_CST of '60' is stored as '060'. The department changes only when DEPTOFIS has
  // one with exactly the received rate; otherwise the product keeps its own.
  const QStringList sets{
      keepUnless(QStringLiteral("PRO_SITTRIB"), given(QStringLiteral("SNC_CST")), QStringLiteral("'0' || new.SNC_CST")),
      keepUnless(QStringLiteral("PRO_DEPTOFIS"),
                 givenNumber(QStringLiteral("SNC_ALQ")) + QStringLiteral(" and (:sDeptoFis <> '')"),
                 QStringLiteral(":sDeptoFis")),
      keepUnless(QStringLiteral("PRO_ICMSSUBSTITUICAO"), givenNumber(QStringLiteral("SNC_ALQST")),
                 QStringLiteral("new.SNC_ALQST")),
      keepUnless(QStringLiteral("PRO_REDBASECALCULO"), givenNumber(QStringLiteral("SNC_RBC")),
                 QStringLiteral("new.SNC_RBC")),
  };
  s += productUpdate(sets);
  s += auditRow({labelled(" CodProd = ", number(QStringLiteral("CODIGO_PRODUTO"))),
                 labelled(" Ean = ", number(QStringLiteral("EAN"))),
                 labelled(" SNC_CST = ", text(QStringLiteral("SNC_CST"))),
                 labelled(" SNC_ALQ = ", amount(QStringLiteral("SNC_ALQ"))),
                 labelled(" SNC_ALQST = ", amount(QStringLiteral("SNC_ALQST")))});
  s += deleteWorkRow(QStringLiteral("MXF_TMP_ICMS_SAIDA"));
  return s + QStringLiteral("end");
}

}  // namespace vd::util
