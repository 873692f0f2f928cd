// The change-queue triggers: each queued table tells the points of sale (CARGAPDV) and/or the web shop
// (CARGAWEB) about its changed rows, and the tables that move stock write TRANSACAO rows.
#include "util/triggers.h"

#include <QRegularExpression>

#include "util/engine.h"
#include "util/mixfiscal_triggers.h"

namespace vd::util {

namespace {

// Trigger texts break their lines with a bare carriage return. createTriggers compares a new text
// with the stored source character for character apart from the ends, so another line break here
// would make the triggers built with it look changed and be created again.
const QString CR = QStringLiteral("\r");

// Says which table owns the trigger being written. That is not always the table named in the
// queue: PEDIVEV queues its customer as CLIENTE, yet the key column must be looked up in PEDIVEV.
// The catalogue is held by reference and must outlive this object.
struct Ctx {
  Catalog& cat;
  QString table;
  // A key value as the queue stores it: text columns as they are, other types as text, so that the
  // comparison with the queue's text columns never tries to read a queue text as a date or number.
  QString key(const QString& rowAlias, const QString& column) const {
    // A key written in quotes is a constant, not a column, so it gets no row alias. INF_CLIENTE
    // uses this: its queue key is the literal '1' for any row.
    if (column.startsWith(QLatin1Char('\''))) return column;
    const ColumnType t = cat.columnType(table, column);
    const QString ref = rowAlias + QLatin1Char('.') + column;
    // A column the catalogue does not know is treated like a text column and referenced bare,
    // without a cast.
    if (!t.exists || t.fieldType == 14 || t.fieldType == 37) return ref;
    // For a numeric SGRU_CODIGO and the alias new this gives CAST(new.SGRU_CODIGO AS VARCHAR(20)).
    // The same expression serves the pending test and the insert, so a queued key is found again
    // in the form it was stored.
    return QStringLiteral("CAST(%1 AS VARCHAR(20))").arg(ref);
  }
};

// Contains no carriage return, and callers put one right after it. The steps below that swap in
// their own header rely on this: they cut at the first carriage return and keep the rest.
QString header(const QString& trigger, const QString& table) {
  return QStringLiteral("CREATE TRIGGER \"%1\" FOR \"%2\" ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 1 AS ")
      .arg(trigger, table);
}

// ContRegistro holds the count from the latest pending test and is shared by the point-of-sale and
// web parts; i and ContPDV drive the loop over the points of sale. Extra declarations must come in
// here, because the body's begin follows directly.
QString variables(const QStringList& extra = {}) {
  QString s = QStringLiteral("DECLARE VARIABLE ContRegistro Integer; ") + CR +
              QStringLiteral("DECLARE VARIABLE i Integer; ") + CR +
              QStringLiteral("DECLARE VARIABLE ContPDV Integer; ") + CR;
  for (const QString& e : extra) s += e + CR;
  return s;
}

// The pending test and insert for one point of sale and one event.
QString pdvPart(const Ctx& c, const QString& queued, const QStringList& keys, const QString& alias, int op,
                bool testOperation, const QString& extraCondition = {}) {
  // Condition, column and value lists grow together, one entry per key, so their order must stay
  // in step. For SGRUPO, key 1 becomes CPDV_CHAVE1 from SGRU_GRUPO and key 2 becomes CPDV_CHAVE2
  // from SGRU_CODIGO.
  QStringList conds{QStringLiteral("(CPDV_PDV = :i)"), QStringLiteral("(CPDV_TABELA = '%1')").arg(queued)};
  QStringList cols{QStringLiteral("CPDV_PDV"), QStringLiteral("CPDV_TABELA")};
  QStringList vals{QStringLiteral(":i"), QStringLiteral("'%1'").arg(queued)};
  for (int k = 0; k < keys.size(); ++k) {
    const QString v = c.key(alias, keys[k]);
    conds << QStringLiteral("(CPDV_CHAVE%1 = %2)").arg(k + 1).arg(v);
    cols << QStringLiteral("CPDV_CHAVE%1").arg(k + 1);
    vals << v;
  }
  // With the test on, a pending change (1) and a pending delete (3) of the same key are separate
  // rows. With it off, one waiting row of either operation stops a second one.
  if (testOperation) conds << QStringLiteral("(CPDV_OPERACAO = %1)").arg(op);
  cols << QStringLiteral("CPDV_OPERACAO");
  vals << QString::number(op);
  // The extra condition goes into the insert decision only, not into the pending count, so a
  // refused row still lets the loop move on to the next point of sale.
  QString cond = QStringLiteral("(:ContRegistro = 0)");
  if (!extraCondition.isEmpty()) cond = QStringLiteral("(%1 and %2)").arg(cond, extraCondition);
  // Points of sale are numbered from 1 to ContPDV and each gets its own queue row. With ContPDV =
  // 3 the loop runs for 1, 2 and 3 and inserts only where nothing equal is waiting. The increment
  // stands outside the If; otherwise a pending row would make the loop endless.
  return QStringLiteral("    While (:i <= :ContPDV) do ") + CR + QStringLiteral("    begin ") + CR +
         QStringLiteral("      Select count(*) from CARGAPDV where %1 into :ContRegistro; ").arg(conds.join(" and ")) +
         CR + QStringLiteral("      If %1 then ").arg(cond) + CR +
         QStringLiteral("        Insert into CARGAPDV (%1) values (%2); ").arg(cols.join(", "), vals.join(", ")) + CR +
         QStringLiteral("      i = i + 1; ") + CR + QStringLiteral("    end ") + CR;
}

// The defaults suit an ordinary table: queue when there is at least one point of sale, keep
// operations apart, and mark a delete with 3. A guard replaces the default as a whole, so it has
// to repeat the ContPDV test itself.
struct PdvOptions {
  QString guard = QStringLiteral("(:ContPDV > 0)");
  bool testOperation = true;
  bool deleteOperation3 = true;  // PEDIVEV sends its customer with operation 1 on delete too
  QString extraNew, extraOld;    // extra insert conditions (PEDIVEV's walk-in customer)
};

// Sets up the loop variables and must come before the text of pdvEvents, which tests ContPDV in
// its guard. The zero matters: a select that finds no row leaves its target unchanged, so without
// the parameter row ContPDV stays 0 and nothing is queued.
QString pdvBlock(const Ctx& c, const QString& queued, const QStringList& keys, const PdvOptions& o = {}) {
  QString s = QStringLiteral("i=1; ") + CR + QStringLiteral("ContPDV=0; ") + CR +
              QStringLiteral("Select PARG_STATUS from PARAMG where (PARG_CODIGO = '4.18.001') into :ContPDV; ") + CR;
  return s;
}

// Insert and update share one branch on the new row, delete has its own on the old row, since new
// is null there. One firing enters just one branch, so both can use the same i without setting it
// back to 1.
QString pdvEvents(const Ctx& c, const QString& queued, const QStringList& keys, const PdvOptions& o) {
  QString s = QStringLiteral("If %1 then ").arg(o.guard) + CR + QStringLiteral("begin ") + CR;
  s += QStringLiteral("  If (Inserting or Updating) then ") + CR + QStringLiteral("  begin ") + CR +
       pdvPart(c, queued, keys, QStringLiteral("new"), 1, o.testOperation, o.extraNew) + QStringLiteral("  end ") + CR;
  s += QStringLiteral("  If (Deleting) then ") + CR + QStringLiteral("  begin ") + CR +
       pdvPart(c, queued, keys, QStringLiteral("old"), o.deleteOperation3 ? 3 : 1, o.testOperation, o.extraOld) +
       QStringLiteral("  end ") + CR;
  return s + QStringLiteral("end ") + CR;
}

// Unlike the points of sale, the web shop has one queue without a loop or guard, and it tells
// insert, update and delete apart by the letters I, U and D.
QString webPart(const Ctx& c, const QString& queued, const QStringList& keys) {
  QString s;
  const std::tuple<const char*, const char*, const char*> events[] = {
      {"Inserting", "new", "I"}, {"Updating", "new", "U"}, {"Deleting", "old", "D"}};
  for (const auto& [ev, alias, op] : events) {
    QStringList conds{QStringLiteral("(CWEB_TABELA = '%1')").arg(queued)};
    QStringList cols{QStringLiteral("CWEB_TABELA")};
    QStringList vals{QStringLiteral("'%1'").arg(queued)};
    for (int k = 0; k < keys.size(); ++k) {
      const QString v = c.key(QLatin1String(alias), keys[k]);
      conds << QStringLiteral("(CWEB_CHAVE%1 = %2)").arg(k + 1).arg(v);
      cols << QStringLiteral("CWEB_CHAVE%1").arg(k + 1);
      vals << v;
    }
    conds << QStringLiteral("(CWEB_OPERACAO = '%1')").arg(QLatin1String(op));
    cols << QStringLiteral("CWEB_OPERACAO");
    vals << QStringLiteral("'%1'").arg(QLatin1String(op));
    s += QStringLiteral("If (%1) then ").arg(QLatin1String(ev)) + CR + QStringLiteral("begin ") + CR +
         QStringLiteral("  Select count(*) from CARGAWEB where %1 into :ContRegistro; ").arg(conds.join(" and ")) + CR +
         QStringLiteral("  If (:ContRegistro = 0) then ") + CR +
         QStringLiteral("    Insert into CARGAWEB (%1) values (%2); ").arg(cols.join(", "), vals.join(", ")) + CR +
         QStringLiteral("end ") + CR;
  }
  return s;
}

// Column names for one stock-moving table. Origins are SQL literals with their quotes included,
// because they are put into the insert as they stand.
struct Movement {
  QString company, product, barcode, quantity;
  QString origins[3];     // insert, update, delete; empty: nothing on that event
  QString secondProduct;  // PEDIVMP writes a second row with another product
};

// Builds the trigger body alone, without variables: a movement is written for each firing, with no
// pending test, since two equal movements are two real events and must not be merged.
QString movementText(const Movement& m) {
  QString s = QStringLiteral("begin ") + CR;
  const std::pair<const char*, const char*> events[] = {{"Inserting", "new"}, {"Updating", "new"}, {"Deleting", "old"}};
  for (int e = 0; e < 3; ++e) {
    // An empty origin leaves out the whole branch for that event. PRODUCLOCAL uses this to write
    // nothing on update.
    if (m.origins[e].isEmpty()) continue;
    const QString a = QLatin1String(events[e].second);
    auto row = [&](const QString& product) {
      // A quoted barcode is a constant for tables without such a column and must not get a row
      // alias in front of it.
      const QString barcode = m.barcode.startsWith(QLatin1Char('\'')) ? m.barcode : a + QLatin1Char('.') + m.barcode;
      return QStringLiteral(
                 "  Insert into TRANSACAO (TRA_EMPRESA, TRA_NUMERO, TRA_DATA, TRA_PRODUTO, TRA_CODIGOBARRA, "
                 "TRA_ORIGEM, TRA_QTDE, TRA_PROCESSADO) values (%1.%2, 0, current_date, %1.%3, %4, %5, "
                 "%1.%6, 'False'); ")
                 .arg(a, m.company, product, barcode, m.origins[e], m.quantity) +
             CR;
    };
    s += QStringLiteral("If (%1) then ").arg(QLatin1String(events[e].first)) + CR + QStringLiteral("begin ") + CR +
         row(m.product);
    // The second row repeats company, barcode, origin and quantity and differs only in the
    // product. One PEDIVMP insert thus writes two movements of PMP_CONSUMO, one for PMP_PRODUTO
    // and one for PMP_MATERIA.
    if (!m.secondProduct.isEmpty()) s += row(m.secondProduct);
    s += QStringLiteral("end ") + CR;
  }
  return s + QStringLiteral("end");
}

}  // namespace

// Returns the steps in the order createTriggers works through them. Nothing is changed in the
// database here; the catalogue is only asked about tables and column types. The local helpers
// cover the usual shapes: both queues, points of sale only, web only, stock movement, and removal.
std::vector<TriggerStep> changeQueueTriggers(Catalog& cat) {
  std::vector<TriggerStep> steps;
  auto Q = [&](const char* trig, const char* table, const char* queued, QStringList keys,
               const char* webQueued = nullptr, QStringList webKeys = {}, PdvOptions o = {}, bool pdv = true,
               bool web = true) {
    Ctx c{cat, QString::fromLatin1(table)};
    TriggerStep st{QString::fromLatin1(trig), QString::fromLatin1(table), {}};
    if (pdv) st.needs << QStringLiteral("PARAMG") << QStringLiteral("CARGAPDV");
    if (web) st.needs << QStringLiteral("CARGAWEB");
    // The step is still returned, with an empty text, so that createTriggers can report the
    // missing table instead of passing over it silently.
    if (!cat.tableExists(st.table)) {
      steps.push_back(st);
      return;
    }
    QString body = variables();
    body += QStringLiteral("begin ") + CR;
    if (pdv) {
      body += pdvBlock(c, QString::fromLatin1(queued), keys, o);
      body += pdvEvents(c, QString::fromLatin1(queued), keys, o);
    } else {
      body += QStringLiteral("i=1; ") + CR;
    }
    // The web part comes after the guarded block, so it runs even when no point of sale is
    // configured or the guard refuses the row. Without its own name or keys it uses those of the
    // points of sale.
    if (web)
      body += webPart(c, QString::fromLatin1(webQueued ? webQueued : queued), webKeys.isEmpty() ? keys : webKeys);
    body += QStringLiteral("end");
    st.text = header(st.name, st.table) + CR + body;
    steps.push_back(st);
  };
  // Points of sale only, queued under the table's own name.
  auto P = [&](const char* trig, const char* table, QStringList keys, PdvOptions o = {}) {
    Q(trig, table, table, keys, nullptr, {}, o, true, false);
  };
  // Web shop only. The queued name is separate from the table because TRANSACAO reports its rows
  // as PRODUTO.
  auto W = [&](const char* trig, const char* table, const char* queued, QStringList keys) {
    Q(trig, table, queued, keys, queued, keys, {}, false, true);
  };
  // Stock movements only. The step needs TRANSACAO, where its rows are written, but neither queue
  // table: the web shop hears of the movement through the trigger on TRANSACAO itself.
  auto T = [&](const char* trig, const char* table, Movement m) {
    TriggerStep st{QString::fromLatin1(trig), QString::fromLatin1(table), {}};
    st.needs << QStringLiteral("TRANSACAO");
    if (cat.tableExists(st.table)) st.text = header(st.name, st.table) + CR + movementText(m);
    steps.push_back(st);
  };
  // Table and text stay empty, so such a step is recognised by its flag alone.
  auto dropOnly = [&](const char* trig) { steps.push_back({QString::fromLatin1(trig), {}, {}, true}); };

  Q("CLIENTE_AIUDO", "CLIENTE", "CLIENTE", {"CLI_CODIGO"});
  Q("CLICOM_AIUDO", "CLICOM", "CLICOM", {"CLI_CODIGO"});
  {
    PdvOptions o;
    // A change of stock alone is not sent to the points of sale. An update from 10 to 8 fails the
    // guard, while a price change with stock 10 before and after passes. On delete new is null, so
    // the second half lets it through. The web part is not held back by this.
    o.guard = QStringLiteral(
        "((:ContPDV > 0) and ((old.PRO_ESTOQUEATUAL=new.PRO_ESTOQUEATUAL) or "
        "(new.PRO_ESTOQUEATUAL is null)))");
    Q("PRODUTO_AIUDO", "PRODUTO", "PRODUTO", {"PRO_EMPRESA", "PRO_CODIGO"}, nullptr, {}, o);
  }
  // Four key columns, the most any table here sends to the points of sale, so CARGAPDV needs
  // CPDV_CHAVE1 to CPDV_CHAVE4.
  P("PRODUTOG_AIUDO", "PRODUTOG", {"PRG_EMPRESA", "PRG_PRODUTO", "PRG_GRADE", "PRG_COR"});
  {
    TriggerStep st{QStringLiteral("PRODUTOG_BU0"), QStringLiteral("PRODUTOG"), {}};
    if (cat.tableExists(st.table))
      st.text = QStringLiteral("CREATE OR ALTER TRIGGER PRODUTOG_BU0 FOR PRODUTOG") + CR +
                QStringLiteral("ACTIVE BEFORE UPDATE POSITION 0") + CR + QStringLiteral("AS") + CR +
                QStringLiteral("begin") + CR + QStringLiteral("  if (old.prg_valorvenda <> new.prg_valorvenda) then") +
                CR + QStringLiteral("    new.PRG_DATAULTAUMENTO = current_date;") + CR + QStringLiteral("end");
    steps.push_back(st);
  }
  Q("LOG_AIUDO", "LOG", "LOG", {"LOG_USUARIO", "LOG_NIVEL"});
  Q("GRUPO_AIUDO", "GRUPO", "GRUPO", {"GRU_CODIGO"});
  P("SGRUPO_AIUDO", "SGRUPO", {"SGRU_GRUPO", "SGRU_CODIGO"});
  Q("LOCAL_AIUDO", "LOCAL", "LOCAL", {"LOC_CODIGO"});
  P("PARAMG_AIUDO", "PARAMG", {"PARG_CODIGO"});
  P("GRADEG_AIUDO", "GRADEG", {"GRG_EMPRESA", "GRG_CODIGO"});
  P("CORG_AIUDO", "CORG", {"CRG_EMPRESA", "CRG_CODIGO"});
  P("NEGOCIA_AIUDO", "NEGOCIA", {"NEG_DESCRICAO"});
  P("INF_CLIENTE_AIUDO", "INF_CLIENTE", {"'1'"});
  dropOnly("PARAMP_AIUDO");
  Q("REPRESE_AIUDO", "REPRESE", "REPRESE", {"REP_CODIGO"});
  dropOnly("DEPTOFIS_AIUDO");
  {
    // The customer of a payment row goes to the points of sale (operation 1 whatever the event), never
    // the walk-in customer, and only while 4.18.239 says so; the web shop gets the payment row itself.
    PdvOptions o;
    o.guard = QStringLiteral("((:ContPDV > 0) and (:ContCLIENTE > 0))");
    // Insert, update and delete now all look for the same pending row: a payment that is changed
    // and then deleted leaves one customer row per point of sale, not two.
    o.deleteOperation3 = false;
    o.extraNew = QStringLiteral("(:ClienteConsumidor <> new.PEDVV_CLIENTE)");
    o.extraOld = QStringLiteral("(:ClienteConsumidor <> old.PEDVV_CLIENTE)");
    Ctx c{cat, QStringLiteral("PEDIVEV")};
    TriggerStep st{QStringLiteral("PEDIVEV_AIUDO"), QStringLiteral("PEDIVEV"), {}};
    st.needs << QStringLiteral("PARAMG") << QStringLiteral("CARGAPDV") << QStringLiteral("CARGAWEB")
             << QStringLiteral("INF_CLIENTE");
    if (cat.tableExists(st.table)) {
      QString body = variables({QStringLiteral("DECLARE VARIABLE ContCLIENTE Integer; "),
                                QStringLiteral("DECLARE VARIABLE ClienteConsumidor Char(6); ")});
      // The parameters and the walk-in customer are read before the guarded block that uses them.
      // A count always returns a row, so ContCLIENTE is 1 or more when the setting matches and 0
      // otherwise.
      body += QStringLiteral("begin ") + CR + pdvBlock(c, {}, {}, o) + QStringLiteral("ContCLIENTE=0; ") + CR +
              QStringLiteral(
                  "Select COUNT(*) as REGISTRO from PARAMG where ((PARG_CODIGO = '4.18.239') and "
                  "(PARG_STATUS= 'CLIENTE')) into :ContCLIENTE; ") +
              CR + QStringLiteral("Select CLIENTEVISTA from INF_CLIENTE into :ClienteConsumidor; ") + CR;
      body += pdvEvents(c, QStringLiteral("CLIENTE"), {QStringLiteral("PEDVV_CLIENTE")}, o);
      body +=
          webPart(c, QStringLiteral("PEDIVEV"),
                  {QStringLiteral("PEDVV_EMPRESA"), QStringLiteral("PEDVV_NUMEROPED"), QStringLiteral("PEDVV_CLIENTE"),
                   QStringLiteral("PEDVV_VENCDATA"), QStringLiteral("PEDVV_DOCTO")});
      st.text = header(st.name, st.table) + CR + body + QStringLiteral("end");
    }
    steps.push_back(st);
  }
  W("TRANSACAO_AIUDO", "TRANSACAO", "PRODUTO", {"TRA_EMPRESA", "TRA_PRODUTO"});
  T("PEDIVEI_AIUDO", "PEDIVEI",
    {"PEDVI_EMPRESA", "PEDVI_PRODUTO", "PEDVI_CODIGOBARRA", "PEDVI_QTDE", {"'PE'", "'PE'", "'PE'"}, {}});
  T("ATENDIM_AIUDO", "ATENDIM",
    {"ATEND_EMPRESA", "ATEND_PRODUTO", "ATEND_CODIGOBARRA", "ATEND_QTDE", {"'AT'", "'AT'", "'AT'"}, {}});
  T("ENTRAP_AIUDO", "ENTRAP",
    {"ENTP_EMPRESA", "ENTP_PRODUTO", "ENTP_CODIGOBARRA", "ENTP_QUANTIDADE", {"'EN'", "'EN'", "'EN'"}, {}});
  T("ACERTOE_AIUDO", "ACERTOE",
    {"ACER_EMPRESA", "ACER_PRODUTO", "ACER_CODIGOBARRA", "ACER_QTDE", {"'AC'", "'AC'", "'AC'"}, {}});
  P("CLASFIS_AIUDO", "CLASFIS", {"CFIS_CODIGO"});
  T("PEDIVMP_AIUDO", "PEDIVMP",
    {"PMP_EMPRESA", "PMP_PRODUTO", "''", "PMP_CONSUMO", {"'PE'", "'PE'", "'PE'"}, "PMP_MATERIA"});
  W("CONTA_AIUDO", "CONTA", "CONTA", {"CON_EMPRESA", "CON_CODIGO"});
  P("TABELAPRECO_AIUDO", "TABELAPRECO", {"TP_EMPRESA", "TP_ID"});
  P("TABELAPRECOPRODUTOS_AIUDO", "TABELAPRECOPRODUTOS", {"TPP_EMPRESA", "TPP_IDTABELAPRECO", "TPP_PRODUTO"});
  T("PRODUC_AIUDO", "PRODUC",
    {"PROD_EMPRESA", "PROD_PRODUTO", "PROD_CODIGOBARRAS", "PROD_QTDE", {"'PD'", "'AT'", "'AT'"}, {}});
  T("PRODUCLOCAL_AIUDO", "PRODUCLOCAL",
    {"PRODL_EMPRESA", "PRODL_PRODUTO", "PRODL_CODIGOBARRA", "PRODL_QTDE", {"'PD'", "", "'AT'"}, {}});
  W("TRANSP_AIUDO", "TRANSP", "TRANSP", {"TRA_CODIGO"});
  {
    // Written like the others but with its own header words.
    const size_t at = steps.size();
    P("NCMIMPOSTOMETRO_AIUDO", "NCMIMPOSTOMETRO", {"NCM_ID"});
    // Taken only after the step was added, because adding to the vector can move its elements and
    // leave an earlier reference dangling.
    TriggerStep& st = steps[at];
    if (!st.text.isEmpty()) {
      // Finds the end of the generated header. The text kept from there starts with the carriage
      // return, so the new header must end in AS without one.
      const int as = st.text.indexOf(CR);
      st.text = QStringLiteral("CREATE trigger NCMIMPOSTOMETRO_AIUDO for ncmimpostometro") + CR +
                QStringLiteral("active after insert or update or delete position 1") + CR + QStringLiteral("AS") +
                st.text.mid(as);
    }
  }
  W("COBRA_AIUDO", "COBRA", "COBRA", {"COB_DESCRICAO"});
  const QStringList mixFiscalNeeds{QStringLiteral("PRODUTO"), QStringLiteral("LOGOPERACAO"), QStringLiteral("CLASFIS"),
                                   QStringLiteral("TABGENERICAI"), QStringLiteral("DEPTOFIS")};
  // This text is made without asking the catalogue, so it is never empty for a missing table. That
  // is why the trigger's own table is listed among its needs as well.
  steps.push_back({QStringLiteral("MXF_TMP_PIS_COFINS_AIUO"), QStringLiteral("MXF_TMP_PIS_COFINS"),
                   mixFiscalPisCofinsTrigger(), false, true,
                   mixFiscalNeeds + QStringList{QStringLiteral("MXF_TMP_PIS_COFINS")}});
  steps.push_back({QStringLiteral("MXF_TMP_ICMS_SAIDA_AIUO"), QStringLiteral("MXF_TMP_ICMS_SAIDA"),
                   mixFiscalIcmsSaidaTrigger(), false, true,
                   mixFiscalNeeds + QStringList{QStringLiteral("MXF_TMP_ICMS_SAIDA")}});
  W("SGAPEDIVE_AIUDO", "SGAPEDIVE", "SGAPEDIVE", {"SPEDV_EMPRESA", "SPEDV_PEDIDO"});
  W("SGAATENDIM_AIUDO", "SGAATENDIM", "SGAATENDIM",
    {"SATEND_EMPRESA", "SATEND_PEDIDO", "SATEND_PRODUTO", "SATEND_SEQUENCIA", "SATEND_DATA", "SATEND_SEQUENCIAL"});
  // Seven key columns, as for SGAATENDCONFERENCIA, so CARGAWEB has to offer CWEB_CHAVE1 to
  // CWEB_CHAVE7.
  W("SGAATENDSEPARACAO_AIUDO", "SGAATENDSEPARACAO", "SGAATENDSEPARACAO",
    {"SSATEND_EMPRESA", "SSATEND_PEDIDO", "SSATEND_PRODUTO", "SSATEND_SEQUENCIA", "SSATEND_DATA", "SSATEND_SEQUENCIAL",
     "SSATEND_ID"});
  W("SGAATENDCONFERENCIA_AIUDO", "SGAATENDCONFERENCIA", "SGAATENDCONFERENCIA",
    {"SCATEND_EMPRESA", "SCATEND_PEDIDO", "SCATEND_PRODUTO", "SCATEND_SEQUENCIA", "SCATEND_DATA", "SCATEND_SEQUENCIAL",
     "SCATEND_ID"});
  W("TERMINAIS_AIUDO", "TERMINAIS", "TERMINAIS", {"TER_ID"});
  W("USUARIOEMPRESA_AIUDO", "USUARIOEMPRESA", "USUARIOEMPRESA", {"USE_USUARIO"});
  for (const auto& [trig, table, keys] :
       {std::tuple<const char*, const char*, QStringList>{
            "NFSERIESAT_BIUD0", "NFSERIESAT", {"NFSS_EMPRESA", "NFSS_SERIESAT", "NFSS_TIPO"}},
        std::tuple<const char*, const char*, QStringList>{"EMPRESA_BIUD0", "EMPRESA", {"EMP_CODIGO"}}}) {
    PdvOptions o;
    // For these two tables a waiting row of either operation is enough, so the pending test looks
    // at point of sale, table and key only.
    o.testOperation = false;
    const size_t at = steps.size();
    P(trig, table, keys, o);
    TriggerStep& st = steps[at];
    if (!st.text.isEmpty()) {
      const int as = st.text.indexOf(CR);
      st.text =
          QStringLiteral("CREATE OR ALTER TRIGGER %1 FOR %2 ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 0 AS")
              .arg(QLatin1String(trig), QLatin1String(table)) +
          st.text.mid(as);
    }
  }
  W("RECLAMACAO_AIUDO", "RECLAMACAO", "RECLAMACAO", {"REC_ID"});
  W("RECLAMACAOHIST_AIUDO", "RECLAMACAOHIST", "RECLAMACAOHIST", {"RECH_IDRECLAMACAO", "RECH_ID"});
  Q("TPRECOS_AIUDO", "TPRECOS", "TPRECOS", {"PRE_ID"});
  return steps;
}

// The word boundaries keep AS from matching inside names such as CLASFIS. The first match counts,
// so a header must not hold a separate word AS earlier. A text without it comes back whole.
QString triggerBody(const QString& text) {
  static const QRegularExpression as(QStringLiteral("\\bAS\\b"), QRegularExpression::CaseInsensitiveOption);
  const auto m = as.match(text);
  return m.hasMatch() ? text.mid(m.capturedStart()) : text;
}

void SchemaEngine::createTriggers() {
  Transaction all(db_);
  for (const TriggerStep& st : changeQueueTriggers(catalog_)) {
    // Counted before any check, so skipped steps move the progress display too.
    progress_.step();
    progress_.chama(QStringLiteral("Trigger ") + st.name);
    // With the switch off, a Mix Fiscal trigger that already exists is neither updated nor
    // removed.
    if (st.mixFiscal && !options_.mixFiscal) continue;
    const bool exists = catalog_.triggerExists(st.name);
    // Has to be settled before the table checks: these steps have no table and no text, so they
    // would pass as complete and an empty statement would be run.
    if (st.dropOnly) {
      if (exists) exec(QStringLiteral("DROP TRIGGER \"%1\"").arg(st.name));
      continue;
    }
    // An empty text means the trigger's own table is missing. Otherwise the needed tables are
    // tried in order and the first absent one is named in the note.
    QString missing = st.text.isEmpty() ? st.table : QString();
    for (const QString& t : st.needs)
      if (missing.isEmpty() && !catalog_.tableExists(t)) missing = t;
    if (!missing.isEmpty()) {
      // Only a partial catalogue (tests, a database of another product line) lacks these tables.
      note(QStringLiteral("Trigger %1: tabela %2 não existe").arg(st.name, missing));
      continue;
    }
    // Only the part from AS on is compared, as that is what the catalogue keeps. An equal trigger
    // is left alone, which makes a repeated run cheap; a change in the header words alone does not
    // count as a difference.
    if (exists && catalog_.triggerSource(st.name).trimmed() == triggerBody(st.text).trimmed()) continue;
    // Dropped and created in one transaction: a refused text leaves the old trigger in place.
    Transaction tx(db_);
    if (exists) exec(QStringLiteral("DROP TRIGGER \"%1\"").arg(st.name));
    exec(st.text);
    commit(tx, st.text);
  }
  commit(all, QStringLiteral("CREATE TRIGGER"));
}

}  // namespace vd::util
