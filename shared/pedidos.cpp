/*
 * Keeps the books of an order through the shared connection given by banco(): it sums items and
 * payments, hands out the next numbers, and records status, commission split and attendance notes.
 * The company comes either as an argument or from contexto().Empresa, so callers must know which
 * of the two a function uses. Counters, commission split and attendance log are written inside a
 * transaction opened here, while the status update opens none. Optional rules are switched by
 * numbered parameters read with ParametroIgual. Some functions turn an exception into a fallback
 * value such as false, 0 or 1; the others let it reach the caller.
 */
#include "shared/pedidos.h"

#include <stdexcept>

#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "shared/contexto.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"
#include "shared/texto.h"

namespace funcoes {

namespace {

// SUM over no rows yields NULL in SQL, so an order without items or payments totals 0 through
// here.
double valor(const QVariant& v) {
  return v.isNull() ? 0.0 : v.toDouble();
}

// Takes the counter by updating it first, so the row stays locked until the transaction ends; then
// skips numbers that exist already.
qint64 proximoNumero(const QString& empresa, const QString& coluna, const QString& tabelaUsada,
                     const QString& colunaEmpresaUsada, const QString& colunaNumeroUsada, bool zeroComecaEmUm) {
  // With a stored counter of 41, the update makes it 42; if 42 and 43 are already in tabelaUsada,
  // the loop stops at 44, and 44 is both written back and returned.
  vd::Connection& db = banco();
  vd::Transaction t(db);
  // A column name cannot be a bound parameter, so it is placed in the text; the callers here pass
  // literals only. COALESCE lets a counter that was never set start at 1, as NULL + 1 would stay
  // NULL.
  const int n =
      db.execSQL(QStringLiteral("UPDATE EMPRESA SET %1 = COALESCE(%1, 0) + 1 WHERE EMP_CODIGO = :EMP").arg(coluna),
                 {{"EMP", empresa}});
  // No row touched means the company does not exist: nothing is reserved, and 0 tells the caller
  // so.
  if (n == 0) {
    t.rollback();
    return 0;
  }
  qint64 numero = static_cast<qint64>(valor(db.selectValue(
      QStringLiteral("SELECT %1 FROM EMPRESA WHERE EMP_CODIGO = :EMP").arg(coluna), {{"EMP", empresa}})));
  // A NULL or zero counter is already 1 after the update, so this matters only for a negative one:
  // -5 becomes -4 above and then 1.
  if (numero <= 0 && zeroComecaEmUm) numero = 1;
  // An empty table name means there is nothing to compare with, and the number is taken as
  // counted.
  if (!tabelaUsada.isEmpty()) {
    while (!db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :EMP AND %1 = :NUM")
                          .arg(colunaNumeroUsada, tabelaUsada, colunaEmpresaUsada),
                      {{"EMP", empresa}, {"NUM", numero}})
                .rows.isEmpty())
      ++numero;
  }
  // Stores the number after the skips, so the next call starts past them instead of walking over
  // the same used numbers again.
  db.execSQL(QStringLiteral("UPDATE EMPRESA SET %1 = :NUM WHERE EMP_CODIGO = :EMP").arg(coluna),
             {{"NUM", numero}, {"EMP", empresa}});
  t.commit();
  return numero;
}

}  // namespace

double TotalItensPedido(const QString& empresa, const QString& pedido) {
  if (pedido.trimmed().isEmpty()) return 0;
  return valor(banco().selectValue(QStringLiteral("Select SUM(PEDVI_VALORTOTAL) as TOTAL from PEDIVEI where "
                                                  "PEDVI_EMPRESA = :Empresa and PEDVI_NUMEROPED = :Pedido"),
                                   {{"Empresa", empresa}, {"Pedido", pedido}}));
}

// With semTEF the payments are joined to COBRA by description, so a payment whose description has
// no COBRA row drops out of the sum, though it counts without semTEF. The "is null" test is needed
// because NULL <> 'True' is not true in SQL, and such payments would be lost.
double TotalPagamentosPedido(const QString& empresa, const QString& pedido, bool semTEF) {
  if (pedido.trimmed().isEmpty()) return 0;
  const QString sql =
      semTEF ? QStringLiteral(
                   "select SUM(PEDVV_VALOR) as TOTAL from PEDIVEV inner join COBRA on COB_DESCRICAO = PEDVV_COBRANCA "
                   "where PEDVV_EMPRESA = :Empresa and PEDVV_NUMEROPED = :Pedido and "
                   "(cob_habilitatef <> :HabTEF or cob_habilitatef is null) ")
             : QStringLiteral(
                   "select SUM(PEDVV_VALOR) as TOTAL from PEDIVEV where PEDVV_EMPRESA = :Empresa and PEDVV_NUMEROPED = "
                   ":Pedido ");
  vd::Params p{{"Empresa", empresa}, {"Pedido", pedido}};
  // Bound only here because the other statement has no :HabTEF placeholder.
  if (semTEF) p.set("HabTEF", QStringLiteral("True"));
  return valor(banco().selectValue(sql, p));
}

// True means the order now has the status, even when it had it before and nothing was written. A
// missing order and a database error both give false, so the caller cannot tell them apart.
bool AtualizaStatusPedido(const QString& empresa, const QString& pedido, const QString& status) {
  try {
    vd::Connection& db = banco();
    const auto rs =
        db.select(QStringLiteral("SELECT PEDV_STATUS FROM PEDIVE WHERE PEDV_EMPRESA = :EMP AND PEDV_NUMERO = :PED"),
                  {{"EMP", empresa}, {"PED", pedido}});
    if (rs.rows.isEmpty()) return false;
    if (rs.rows.first().value(0).toString() != status)
      db.execSQL(QStringLiteral("UPDATE PEDIVE SET PEDV_STATUS = :ST WHERE PEDV_EMPRESA = :EMP AND PEDV_NUMERO = :PED"),
                 {{"ST", status}, {"EMP", empresa}, {"PED", pedido}});
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

qint64 ReservaNumeroTransacao(const QString& empresa) {
  return proximoNumero(empresa, QStringLiteral("EMP_TRANSACAO"), QStringLiteral("TRANSACAO"),
                       QStringLiteral("TRA_EMPRESA"), QStringLiteral("TRA_NUMERO"), false);
}

// Unlike ReservaNumeroTransacao it names no table of used numbers, so the counter alone decides
// the result.
qint64 ProximoLancamento(const QString& empresa) {
  return proximoNumero(empresa, QStringLiteral("EMP_NUMLANCTO"), {}, {}, {}, true);
}

// Takes the highest order plus one, so gaps are not refilled: items 1, 2 and 5 give 6. The company
// is the one in contexto(), and nothing is reserved until the item is inserted.
int ProximaOrdemItem(const QString& pedido) {
  const QVariant v = banco().selectValue(
      QStringLiteral(
          "SELECT MAX(PEDVI_ORDEM) AS PEDVI_ORDEM FROM PEDIVEI WHERE PEDVI_EMPRESA = :EMP AND PEDVI_NUMEROPED = :PED"),
      {{"EMP", contexto().Empresa}, {"PED", pedido}});
  return v.isNull() ? 1 : v.toInt() + 1;
}

// Numbering restarts at 1 for each company, till and date. A failed query also answers 1, the same
// as a day without entries.
int ProximaOrdemCaixa(const QString& empresa, const QString& caixa, const QDate& data) {
  try {
    const QVariant v =
        banco().selectValue(QStringLiteral("SELECT MAX(CXLA_ORDEM) as ORDEM FROM CAIXALA WHERE CXLA_EMPRESA = :EMP AND "
                                           "CXLA_CAIXA = :CAIXA AND CXLA_DATA = :DATA"),
                            {{"EMP", empresa}, {"CAIXA", caixa}, {"DATA", data}});
    return v.isNull() ? 1 : v.toInt() + 1;
  } catch (const std::exception&) {
    return 1;
  }
}

// Looks from seven days before the sale date up to that date, both ends included: for the 10th,
// the 3rd to the 10th. Only orders with status "F" and pedv_nf "False" count; an empty string
// means none was found.
QString UltimoPedidoCaixa(const QString& caixa) {
  const QDate d = contexto().DataVenda;
  const QVariant v = banco().selectValue(
      QStringLiteral(
          "select max(pedv_numero) as UltPedido from pedive where pedv_empresa = :Empresa and pedv_caixa = :Caixa "
          "and pedv_dataemissao between :DataInicial and :DataFinal and pedv_status = :Status and pedv_nf = :NF"),
      {{"Empresa", contexto().Empresa},
       {"Caixa", caixa},
       {"DataInicial", d.addDays(-7)},
       {"DataFinal", d},
       {"Status", QStringLiteral("F")},
       {"NF", QStringLiteral("False")}});
  return v.isNull() ? QString() : v.toString();
}

// The inner query sums the items of one order and the outer one adds up the orders, so two
// cancelled orders of 10.50 and 5.00 show 15.50 and 2 ped. An order without items still counts,
// but adds nothing to the value.
QString ResumoCuponsCancelados(const QDate& data, const QString& caixa) {
  const auto rs = banco().select(
      QStringLiteral("select count(*) as Qtde, sum((select sum(pedvi_valortotal) from pedivei "
                     "where p.pedv_empresa = pedvi_empresa and p.pedv_numero = pedvi_numeroped "
                     "group by pedvi_empresa, pedvi_numeroped)) as total from pedive p "
                     "where pedv_empresa = :emp and pedv_data = :datai and pedv_caixa = :caixa and pedv_status = :stat "
                     "group by pedv_empresa "),
      {{"emp", contexto().Empresa}, {"datai", data}, {"caixa", caixa}, {"stat", QStringLiteral("C")}});
  // Because of the GROUP BY, a day without cancellations returns no row at all rather than a count
  // of 0; the caller then gets an empty text.
  if (rs.rows.isEmpty() || rs.rows.first().value(0).toInt() == 0) return {};
  const auto& row = rs.rows.first();
  return QStringLiteral("Cupons Cancelados: R$ ") + vd::formatFloat(u",0.00", valor(row.value(1))) +
         QStringLiteral(" (") + QString::number(row.value(0).toInt()) + QStringLiteral(" ped.)");
}

// The key is the description, the same one that payments carry in PEDVV_COBRANCA.
QString TipoCobranca(const QString& cobranca) {
  const QVariant v = banco().selectValue(QStringLiteral("SELECT COB_TIPOCOB FROM COBRA WHERE COB_DESCRICAO = :COBRA"),
                                         {{"COBRA", cobranca}});
  return v.isNull() ? QString() : v.toString();
}

// Counts distinct descriptions, not payments: two payments under the same description give false,
// and a third under another gives true.
bool PedidoTemVariasCobrancas(const QString& empresa, const QString& pedido) {
  const auto rs = banco().select(QStringLiteral("SELECT DISTINCT(PEDVV_COBRANCA) AS COBRANCA FROM PEDIVEV WHERE "
                                                "PEDVV_EMPRESA = :EMP AND PEDVV_NUMEROPED = :PED"),
                                 {{"EMP", empresa}, {"PED", pedido}});
  return rs.rows.size() > 1;
}

// A blank order number answers false, so "no order" is not taken for an order still without its
// "CP" record in NFISCAL.
bool PedidoSemCupom(const QString& pedido) {
  if (pedido.trimmed().isEmpty()) return false;
  return banco()
      .select(
          QStringLiteral(
              "SELECT NF_PEDIDO FROM NFISCAL  WHERE NF_EMPRESA =:EMPRESA AND NF_PEDIDO =:PEDIDO AND NF_TIPO =:TIPO"),
          {{"EMPRESA", contexto().Empresa}, {"PEDIDO", pedido}, {"TIPO", QStringLiteral("CP")}})
      .rows.isEmpty();
}

// Brings the code to the six-digit form used for the lookup, so "123" becomes "000123". This
// happens before the parameter is read, so a code that is not a number throws ErroConversao even
// when the company check is switched off.
bool ValidaClienteEmpresa(const QString& cliente) {
  QString codigo = cliente;
  if (!codigo.trimmed().isEmpty()) {
    const auto n = vd::strToInt64(codigo.trimmed());
    if (!n) throw ErroConversao(codigo);
    codigo = QStringLiteral("%1").arg(*n, 6, 10, QChar(u'0'));
  }
  if (!ParametroIgual(QStringLiteral("4.18.379"), QStringLiteral("Sim"))) return true;
  const auto rs =
      banco().select(QStringLiteral("SELECT CLI_EMPRESA FROM CLIENTE WHERE CLI_CODIGO = :COD"), {{"COD", codigo}});
  // An unknown client is accepted here; only a client found under another company is refused.
  if (rs.rows.isEmpty()) return true;
  const QString empresaCliente = rs.rows.first().value(0).toString();
  if (empresaCliente.trimmed() == contexto().Empresa.trimmed()) return true;
  const QVariant nome = banco().selectValue(QStringLiteral("SELECT EMP_DESCRICAO FROM EMPRESA WHERE EMP_CODIGO = :EMP"),
                                            {{"EMP", empresaCliente}});
  // The user is told here, so a caller that gets false need not show a message of its own.
  MensagemSistema(QStringLiteral("Este cliente pertence a empresa ") + empresaCliente + QStringLiteral(" - ") +
                  (nome.isNull() ? QString() : nome.toString()));
  return false;
}

double CalculaComissao(const QString& produto, const QString& representante, double padrao) {
  if (!ParametroIgual(QStringLiteral("1.01.005"), QStringLiteral("Produto"))) return padrao;
  const double porProduto = valor(banco().selectValue(
      QStringLiteral("SELECT PRO_COMISSAO FROM PRODUTO WHERE PRO_EMPRESA =:EMPRESA AND PRO_CODIGO =:PRODUTO"),
      {{"EMPRESA", contexto().Empresa}, {"PRODUTO", produto}}));
  if (porProduto > 0) return porProduto;
  if (!ParametroIgual(QStringLiteral("4.18.456"), QStringLiteral("Sim"))) return 0;
  return valor(banco().selectValue(QStringLiteral("SELECT REP_PORCENTAGEM FROM REPRESE WHERE REP_CODIGO =:REPRESE"),
                                   {{"REPRESE", representante}}));
}

// Rebuilds the order's split from scratch. With both parameters off, or nobody entitled, the old
// rows are still deleted and the order ends with no split.
void GravaRateioComissao(const QString& empresa, const QString& pedido, const QString& cliente,
                         const QString& representante) {
  vd::Connection& db = banco();
  const bool interno = ParametroIgual(QStringLiteral("4.18.463"), QStringLiteral("Sim"));
  const bool gerente = ParametroIgual(QStringLiteral("4.18.464"), QStringLiteral("Sim"));
  // The old split and the new one are one unit: a failure leaves the old rows in place.
  vd::Transaction t(db);
  db.execSQL(QStringLiteral("DELETE FROM PEDIVEREPRESE WHERE PEDVR_EMPRESA=:EMPRESA AND PEDVR_PEDIDO=:PEDIDO"),
             {{"EMPRESA", empresa}, {"PEDIDO", pedido}});
  // Adds one representative, and silently skips one who is not registered, has no rate above zero,
  // or whose REP_RATEIACOMISSAO is not exactly "True".
  auto insere = [&](const QString& rep) {
    const auto r =
        db.select(QStringLiteral("SELECT REP_PORCENTAGEM, REP_RATEIACOMISSAO FROM REPRESE WHERE REP_CODIGO =:CODIGO"),
                  {{"CODIGO", rep}});
    if (r.rows.isEmpty()) return;
    const double pct = valor(r.rows.first().value(0));
    if (!(pct > 0) || r.rows.first().value(1).toString() != u"True") return;
    const vd::Params chave{{"Empresa", empresa}, {"Pedido", pedido}, {"Cliente", cliente}, {"Represe", rep}};
    // The internal representative and the manager can be the same code; this check keeps the
    // second call from inserting the same key twice.
    if (!db.select(QStringLiteral(
                       "SELECT PEDVR_EMPRESA FROM PEDIVEREPRESE WHERE PEDVR_Empresa=:Empresa AND PEDVR_Pedido=:Pedido "
                       "AND PEDVR_Cliente=:Cliente AND PEDVR_Represe=:Represe"),
                   chave)
             .rows.isEmpty())
      return;
    vd::Params p = chave;
    p.set("Comissao", pct);
    db.execSQL(QStringLiteral(
                   "INSERT INTO PEDIVEREPRESE (PEDVR_Empresa,PEDVR_Pedido,PEDVR_Cliente, PEDVR_Represe,PEDVR_Comissao) "
                   "VALUES (:Empresa,:Pedido,:Cliente,:Represe,:Comissao)"),
               p);
  };
  if (interno) {
    // The internal representative hangs on the client, while the manager below is looked up from
    // the order's representative.
    const QVariant i =
        db.selectValue(QStringLiteral("SELECT CLI_REPRESENTANTEINTERNO FROM CLIENTE WHERE CLI_CODIGO =:CODIGO"),
                       {{"CODIGO", cliente}});
    if (!i.isNull() && !i.toString().isEmpty()) insere(i.toString());
  }
  if (gerente) {
    const QVariant g = db.selectValue(QStringLiteral("SELECT REP_GERENTE FROM REPRESE WHERE REP_CODIGO =:CODIGO"),
                                      {{"CODIGO", representante}});
    if (!g.isNull() && !g.toString().isEmpty()) insere(g.toString());
  }
  t.commit();
}

// Does nothing, without an error, unless the database is Firebird, the order number is filled and
// parameter 4.18.517 is "Sim".
void GravaAtendimentoPedido(const QString& empresa, const QString& pedido, const QString& usuario,
                            const QString& texto) {
  if (!contexto().ehFirebird() || pedido.trimmed().isEmpty()) return;
  if (!ParametroIgual(QStringLiteral("4.18.517"), QStringLiteral("Sim"))) return;
  vd::Connection& db = banco();
  vd::Transaction t(db);
  int seq = 1;
  // If the highest sequence cannot be read, the note is still attempted with sequence 1.
  try {
    const QVariant v = db.selectValue(QStringLiteral("SELECT MAX(PEDVAT_SEQUENCIA) AS SEQ FROM PEDIVEATENDIMENTO WHERE "
                                                     "PEDVAT_EMPRESA=:EMPRESA AND PEDVAT_NUMEROPED=:PEDIDO"),
                                      {{"EMPRESA", empresa}, {"PEDIDO", pedido}});
    if (!v.isNull()) seq = v.toInt() + 1;
  } catch (const std::exception&) {
    seq = 1;
  }
  // Read once, so that date and time belong to the same instant even around midnight.
  const QDateTime agora = vd::clock().now();
  // Cuts the text into columns of 250 characters, counted from 0: 600 characters fill two pieces,
  // leave 100 in the third and nothing in the fourth. Four pieces are stored, so text past
  // character 1000 is not kept. Trimming works per piece, so blanks at a cut are lost too.
  auto pedaco = [&](int n) {
    // Trims blanks and control characters at both ends.
    QString s = texto.mid(n * 250, 250);
    int a = 0, b = int(s.size());
    while (a < b && s[a].unicode() <= 32) ++a;
    while (b > a && s[b - 1].unicode() <= 32) --b;
    return s.mid(a, b - a);
  };
  db.execSQL(
      QStringLiteral("INSERT INTO PEDIVEATENDIMENTO (PEDVAT_EMPRESA, PEDVAT_NUMEROPED, PEDVAT_SEQUENCIA, PEDVAT_DATA, "
                     "PEDVAT_HORA, PEDVAT_USUARIO, PEDVAT_COMENTARIO1, PEDVAT_COMENTARIO2, PEDVAT_COMENTARIO3, "
                     "PEDVAT_COMENTARIO4) VALUES (:AT_EMPRESA, :AT_NUMEROPED, :AT_SEQUENCIA, :AT_DATA, :AT_HORA, "
                     ":AT_USUARIO, :AT_COMENTARIO1, :AT_COMENTARIO2, :AT_COMENTARIO3, :AT_COMENTARIO4)"),
      {{"AT_EMPRESA", empresa},
       {"AT_NUMEROPED", pedido},
       {"AT_SEQUENCIA", seq},
       {"AT_DATA", agora.date()},
       {"AT_HORA", agora.time()},
       {"AT_USUARIO", usuario},
       {"AT_COMENTARIO1", pedaco(0)},
       {"AT_COMENTARIO2", pedaco(1)},
       {"AT_COMENTARIO3", pedaco(2)},
       {"AT_COMENTARIO4", pedaco(3)}});
  t.commit();
}

QString TextoLiberacaoSupervisor(const QString& usuarioLogado, const QString& operacao, const QString& supervisor) {
  return QStringLiteral("Motivo: Usuário \"") + usuarioLogado + QStringLiteral("\" sem permissão para ") + operacao +
         QStringLiteral(". Ação: Permissão concedida pelo usuário \"") + supervisor +
         QStringLiteral("\" mediante digitação de senha.");
}

// The total comes as text from a callback in the context. With no callback set, or with text that
// cannot be converted, the total is 0.
double LeTotalVenda() {
  if (!contexto().textoTotalVenda) return 0;
  try {
    return TextoParaValor(contexto().textoTotalVenda());
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace funcoes
