// The issue of an order's NFC-e: checks, the rows through the invoice-row store, the counter, the order's
// link, and the issuing program.
#include <QDialog>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTime>
#include <stdexcept>

#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/core/paths.h"
#include "platform/core/plugin.h"
#include "platform/devices/tefdiscado.h"
#include "platform/ui/guard.h"
#include "riziza/armazemnotas.h"
#include "riziza/funcoesnfce.h"
#include "riziza/printouts/dadosrelatorio.h"
#include "shared/dialogos.h"
#include "shared/lancadores.h"

namespace riziza {

namespace {

const QString kTituloProgresso = QStringLiteral("Vendrino - Gerando NFC-e");
const QString kMesmoEstado = QStringLiteral(
    "Atenção!\rGeração e Emissão de NFC-e permitida apenas para clientes da mesma Unidade Federativa (mesmo "
    "estado).\rOperação de NFC-e será cancelada. Gere a NF-e para esse cliente via retaguarda");

// Trimming here lets later comparisons with short flags such as "S", "C" or "NS" hold even when
// the column comes back padded with blanks.
QString texto(const Row& r, const char* coluna) {
  return asText(r.value(QString::fromLatin1(coluna))).trimmed();
}

// A missing row and an empty column both come out as an empty string, so a caller that must tell
// them apart has to test the optional itself, as TotaisPedidoNFCe does.
QString campo(const std::optional<Row>& r, const char* coluna) {
  return r ? texto(*r, coluna) : QString();
}

// Throws rather than returning a status, so a check that fails deep inside the issue leaves every
// caller at once, including the transaction block in GeraNFCePedido. The text reaches whoever
// catches it through what(), in UTF-8.
[[noreturn]] void erro(const QString& mensagem) {
  throw std::runtime_error(mensagem.toStdString());
}

// A company that is not found, or one with no rate filled in, gives 0, and the ISS worked out from
// it is then 0 as well.
double aliquotaIss(const Database& db, const QString& empresa) {
  return db
      .selectFirst(QStringLiteral("EMP_ISS"), QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"),
                   {{QStringLiteral("E"), empresa}})
      .value_or(Row())
      .value(QStringLiteral("EMP_ISS"))
      .toDouble();
}

// INF_CLIENTE is read without a condition, so the code comes from the first row the query gives;
// with no row the answer is empty.
QString clienteVista(const Database& db) {
  return campo(db.selectFirst(QStringLiteral("ClienteVista"), QStringLiteral("FROM INF_CLIENTE")), "CLIENTEVISTA");
}

// Runs the store's statements on the database; a refused statement answers -1.
int executaNaBase(void* contexto, const char* sql, const VdValorNota* valores, int quantidade) {
  // The context is the Database pointer that the callers put in VdBaseNota. The statement
  // therefore runs on the same connection object as the rest of the issue, and inside its
  // transaction when one is open.
  auto* db = static_cast<Database*>(contexto);
  QVariantMap p;
  for (int i = 0; i < quantidade; ++i) {
    const VdValorNota& v = valores[i];
    const QString t = QString::fromUtf8(v.texto ? v.texto : "");
    // Text is the default and the three typed cases replace it. An empty date or time becomes a
    // null value, while empty text stays an empty string; a null text pointer has already been
    // turned into an empty string above.
    QVariant valor = t;
    if (v.tipo == VdNotaNumero) valor = v.numero;
    if (v.tipo == VdNotaData) valor = t.isEmpty() ? QVariant() : QVariant(QDate::fromString(t, Qt::ISODate));
    if (v.tipo == VdNotaHora) valor = t.isEmpty() ? QVariant() : QVariant(QTime::fromString(t, u"hh:mm:ss"));
    p.insert(QString::fromUtf8(v.nome), valor);
  }
  // The caller is a loaded library that knows only the int result, so a standard exception is
  // stopped here and does not unwind through it. The store learns of the failure only from the -1.
  try {
    return db->exec(QString::fromUtf8(sql), p);
  } catch (const std::exception&) {
    return -1;
  }
}

// The store's entry point, loaded from the program's folder; null after its message when it cannot be had.
template <typename Fn>
Fn entradaArmazem(vd::Plugin& p, const QString& arquivo, const char* funcao) {
  const QString caminho = vd::programFolder() + u'/' + arquivo;
  // A missing file ends the operation through abortSilently, whereas a file that does not load or
  // lacks the function gives a null pointer that the caller has to test.
  if (!QFileInfo(caminho).isFile()) {
    ::funcoes::MensagemSistema(QStringLiteral("Atenção!\rBiblioteca [") + arquivo +
                               QStringLiteral("] não localizada na pasta do aplicativo.\rOperacação Cancelada"));
    vd::abortSilently();
  }
  if (!p.load(caminho)) {
    ::funcoes::MensagemSistema(QStringLiteral("BPL: ") + arquivo +
                               QStringLiteral(" não encontrada no diretório, por favor verifique!"));
    return nullptr;
  }
  // The pointer leads into the library held by p. The caller owns p and keeps it in scope for as
  // long as it calls the function.
  auto fn = p.resolveAs<Fn>(funcao);
  if (!fn)
    ::funcoes::MensagemSistema(QStringLiteral("Função ") + QString::fromLatin1(funcao) +
                               QStringLiteral(" não encontrada na BPL ") + arquivo + QStringLiteral("!"));
  return fn;
}

// Customer data of the header; the cash-sale customer's document is the one typed for the sale.
QStringList DadosClienteNFCe(const Database& db, const EmissaoNFCe& e) {
  // Nine entries whose positions matter: index 5 is the state tested below, and
  // ExecutaServiceNoteStore copies the list by index into dadosCliente. For an unregistered
  // customer all nine stay empty.
  QStringList d(9);
  const auto c = db.selectFirst(QStringLiteral("CLI_RAZAO, CLI_ENDERECO, CLI_NUMERO, CLI_BAIRRO, CLI_CEP, CLI_CIDADE, "
                                               "CLI_ESTADO, CLI_IE, CLI_CGCCPF, CLI_TELEFONE"),
                                QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :CLIENTE"),
                                {{QStringLiteral("CLIENTE"), e.cliente}});
  if (!c) {
    ::funcoes::MensagemSistema(QStringLiteral("Cliente não cadastrado!"));
  } else {
    const QString vista = clienteVista(db);
    const QString documento =
        e.cliente == vista
            ? campo(
                  db.selectFirst(QStringLiteral("PEDV_CNPJCPF"),
                                 QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :EMPRESA AND PEDV_NUMERO = :PEDIDO"),
                                 {{QStringLiteral("EMPRESA"), e.empresa}, {QStringLiteral("PEDIDO"), e.pedido}}),
                  "PEDV_CNPJCPF")
            : texto(*c, "CLI_CGCCPF");
    // The order is name, street with number, district, postal code, city, state, registration,
    // document and telephone. Moving an entry here changes which header field it lands in.
    d = {texto(*c, "CLI_RAZAO"),   texto(*c, "CLI_ENDERECO") + QStringLiteral(", ") + texto(*c, "CLI_NUMERO"),
         texto(*c, "CLI_BAIRRO"),  texto(*c, "CLI_CEP"),
         texto(*c, "CLI_CIDADE"),  texto(*c, "CLI_ESTADO"),
         texto(*c, "CLI_IE"),      documento,
         texto(*c, "CLI_TELEFONE")};
  }
  const QString uf =
      campo(db.selectFirst(QStringLiteral("EMP_ESTADO"), QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"),
                           {{QStringLiteral("E"), e.empresa}}),
            "EMP_ESTADO");
  if (uf.isEmpty())
    erro(
        QStringLiteral("Atenção!\rUF [Estado] da empresa não está preenchido.\rCorrija o cadastro para dar "
                       "continuidade."));
  // "EX" is let through whatever the company's state is. A customer that was not found has an
  // empty state, which cannot equal the filled one tested just above, so after its message the
  // issue still ends here.
  if (uf != d[5] && d[5] != u"EX")
    erro(
        QStringLiteral("Atenção!\rGeração e Emissão de NFC-e permitida apenas para clientes da mesma Unidade "
                       "Federativa (mesmo estado).\rOperação será cancelada."));
  return d;
}

// All amounts start at zero, which is also the full answer when the issue has no order number.
// desconto is an amount and porDesconto a percentage.
struct Totais {
  double liquido = 0, porDesconto = 0, desconto = 0, acrescimo = 0, aliquotaIss = 0, valorIss = 0;
};

// Checks the order against the issue before summing it: it must exist, belong to e.cliente and not
// be cancelled, or the call throws. e.tipo must be set beforehand because it decides which lines
// are counted.
Totais TotaisPedidoNFCe(const Database& db, const EmissaoNFCe& e) {
  Totais t;
  if (e.pedido.isEmpty()) return t;
  const QVariantMap chave{{QStringLiteral("EMPRESA"), e.empresa}, {QStringLiteral("NUMERO"), e.pedido}};
  const auto p =
      db.selectFirst(QStringLiteral("PEDV_CLIENTE, PEDV_STATUS, PEDV_PORDESCONTO"),
                     QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :EMPRESA AND PEDV_NUMERO = :NUMERO"), chave);
  if (!p)
    erro(QStringLiteral("Atenção!\rPedido de Vendas informado não foi localizado no sistema\rPor favor verifique!"));
  // GeraNFCePedido writes the customer into the order before this runs, except for the cash-sale
  // customer. An order that still names somebody else is therefore refused here when it is issued
  // to the cash-sale customer.
  if (texto(*p, "PEDV_CLIENTE") != e.cliente)
    erro(
        QStringLiteral("Atenção!\rCliente do Pedido de Vendas selecionado está diferente do Cliente informado.\rPor "
                       "favor verifique!"));
  if (texto(*p, "PEDV_STATUS") == u"C")
    erro(QStringLiteral(
        "Atenção!\rPedido de Vendas selecionado está cancelado.\rNão será possível continuar o processo!"));
  t.porDesconto = std::max(0.0, p->value(QStringLiteral("PEDV_PORDESCONTO")).toDouble());
  QVariantMap params = chave;
  QString servicos;
  // Type "NS" counts only products of type "S", the same choice GravaItensNFCe makes for the
  // items, so header total and items cover the same kind of lines.
  if (e.tipo == u"NS") {
    servicos = QStringLiteral(" AND PRO_TIPO = :TIPO");
    params.insert(QStringLiteral("TIPO"), QStringLiteral("S"));
  }
  // The order's discount percentage is applied line by line inside the sum. The inner join to
  // PRODUTO leaves out lines whose product is not registered. An order with no matching lines
  // gives null sums, which read as 0.
  const auto s = db.selectFirst(
      QStringLiteral("SUM(PEDVI_QTDE * PEDVI_VALORUNIT) AS BRUTO, "
                     "SUM(PEDVI_QTDE * PEDVI_VALORUNIT * COALESCE(PEDV_PORDESCONTO, 0) / 100) AS DESCONTO"),
      QStringLiteral("FROM PEDIVE INNER JOIN PEDIVEI ON PEDVI_EMPRESA = PEDV_EMPRESA AND PEDVI_NUMEROPED = PEDV_NUMERO "
                     "INNER JOIN PRODUTO ON PRO_EMPRESA = PEDVI_EMPRESA AND PRO_CODIGO = PEDVI_PRODUTO "
                     "WHERE PEDV_EMPRESA = :EMPRESA AND PEDV_NUMERO = :NUMERO") +
          servicos,
      params);
  const double bruto = s ? s->value(QStringLiteral("BRUTO")).toDouble() : 0;
  t.desconto = s ? s->value(QStringLiteral("DESCONTO")).toDouble() : 0;
  // With 10 units at 5.00 and a discount of 10, the gross is 50.00, the discount 5.00 and the net
  // 45.00; an ISS rate of 2 then gives 0.90.
  t.liquido = bruto - t.desconto;
  // A negative percentage is a surcharge. With a gross of 100.00 and -5, the discount is -5.00,
  // the net 105.00 and this field 5.00, while porDesconto was held at 0 above.
  t.acrescimo = t.desconto > 0 ? 0 : -t.desconto;
  t.aliquotaIss = aliquotaIss(db, e.empresa);
  t.valorIss = t.liquido * t.aliquotaIss / 100;
  return t;
}

// Month first: the fifth of March starts with "03/05". The day comes from the program's clock, the
// same source as the header's time.
QString DataNFCe() {
  return vd::clock().now().date().toString(u"MM/dd/yyyy");
}

QString CFOPNFCe(const Database& db) {
  return campo(db.selectFirst(QStringLiteral("CFOP_NFCE"), QStringLiteral("FROM INF_CLIENTE")), "CFOP_NFCE");
}

}  // namespace

// Every value other than exactly "Sim" throws. GeraNFCePedido calls it before asking for card data
// and before its transaction, so a refusal costs the operator no typing and leaves no rows.
void ExigeEmissaoNFCe(const Database& db) {
  if (impressao::ParametroOuVazio(db, QStringLiteral("4.18.519")) != u"Sim")
    erro(
        QStringLiteral("Atenção!\rSistema está parâmetrizado para não emitir NFC-e.\rQualquer duvida entre em contato "
                       "com a Norvik Sistemas de Informação"));
}

// Besides its answer it fills in e.empresa, resolved from the given company and the user, and
// tipoEmpresa. Both are set even when the answer is false, and the later steps of the issue rely
// on them.
bool MesmoEstadoNFCe(const Database& db, EmissaoNFCe& e, const QString& empresa, QString& tipoEmpresa) {
  const QString ufCliente =
      campo(db.selectFirst(QStringLiteral("CLI_ESTADO"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :CLIENTE"),
                           {{QStringLiteral("CLIENTE"), e.cliente}}),
            "CLI_ESTADO");
  e.empresa = EmpresaUsuarioNFCe(db, empresa, e.usuario);
  const auto emp = db.selectFirst(QStringLiteral("EMP_ESTADO, EMP_TIPONFCE"),
                                  QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :EMPRESA"),
                                  {{QStringLiteral("EMPRESA"), e.empresa}});
  tipoEmpresa = campo(emp, "EMP_TIPONFCE");
  // Unlike DadosClienteNFCe this does not throw: it shows the message and lets the caller stop.
  // Two empty states count as equal here, and DadosClienteNFCe is the one that refuses a company
  // without a state.
  if (campo(emp, "EMP_ESTADO") != ufCliente && ufCliente != u"EX") {
    ::funcoes::MensagemSistema(kMesmoEstado);
    return false;
  }
  return true;
}

namespace {

// Pairs the payment row as read with the card answers, so that GravaVencimentosNFCe can write both
// later without asking the operator anything inside the transaction.
struct Vencimento {
  Row linha;
  ::funcoes::TTrCartaoNFce cartao;
};

// The order's payments that become due dates (a repeated document, date and value only once), with the card
// data asked before anything is written.
std::vector<Vencimento> vencimentosDoPedido(const Database& db, const EmissaoNFCe& e) {
  std::vector<Vencimento> lista;
  const auto linhas =
      db.select(QStringLiteral("SELECT * FROM PEDIVEV WHERE PEDVV_EMPRESA = :EMPRESA AND PEDVV_NUMEROPED = :NUMEROPED "
                               "ORDER BY PEDVV_VENCDATA, PEDVV_DOCTO"),
                {{QStringLiteral("EMPRESA"), e.empresa}, {QStringLiteral("NUMEROPED"), e.pedido}});
  // These names are compared with COB_FORMPAGNFCE, the form registered for the payment's
  // collection type, and must match it exactly. A collection type that is not registered gives an
  // empty form and no question.
  const QStringList cartoes = {QStringLiteral("Cartao Credito"), QStringLiteral("Cartao Debito"),
                               QStringLiteral("Vale Alimentacao"), QStringLiteral("Vale Refeicao")};
  for (const Row& r : linhas) {
    auto chave = [](const Row& x) {
      return QStringList{texto(x, "PEDVV_DOCTO"),
                         asDate(x.value(QStringLiteral("PEDVV_VENCDATA"))).toString(Qt::ISODate),
                         asText(x.value(QStringLiteral("PEDVV_VALOR")))};
    };
    // The test comes before the card question, so a repeated row does not ask the operator twice.
    // Two instalments with the same document but different dates or values are both kept.
    if (std::any_of(lista.begin(), lista.end(), [&](const Vencimento& v) { return chave(v.linha) == chave(r); }))
      continue;
    Vencimento v{r, {}};
    const QString forma = campo(
        db.selectFirst(QStringLiteral("COB_FORMPAGNFCE"), QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :COBRA"),
                       {{QStringLiteral("COBRA"), texto(r, "PEDVV_COBRANCA")}}),
        "COB_FORMPAGNFCE");
    if (cartoes.contains(forma)) {
      try {
        ::funcoes::PedeTextoLimitado(QStringLiteral("Vendrino - Sistemas Comerciais"),
                                     QStringLiteral("Informe o código de autorização do cartão"),
                                     QStringLiteral("Escolha a bandeira do cartão"), {}, {}, 30,
                                     {QStringLiteral("Outros"), QStringLiteral("Visa"), QStringLiteral("MasterCard"),
                                      QStringLiteral("American Express"), QStringLiteral("Sorocred")},
                                     v.cartao);
      } catch (const std::exception&) {
        // When the question ends in an exception, the due date is kept with empty card data, and
        // any half-filled answer is thrown away. The issue goes on.
        v.cartao = {};
      }
    }
    lista.push_back(v);
  }
  return lista;
}

// Needs e.numero and e.tipo, so it must follow ExecutaServiceNoteStore. Each payment becomes an
// NFVENCS row, and the order's own payment row is then renamed and tied to the invoice.
void GravaVencimentosNFCe(Database& db, const EmissaoNFCe& e, const std::vector<Vencimento>& vencimentos) {
  for (const Vencimento& v : vencimentos) {
    const Row& r = v.linha;
    const QString antigo = texto(r, "PEDVV_DOCTO");
    // The order number inside the document is replaced by the invoice number: document "001234/1"
    // of order "001234" becomes "000057/1" for invoice "000057". A document that does not contain
    // the order number keeps its text.
    const QString docto = QString(antigo).replace(texto(r, "PEDVV_NUMEROPED"), e.numero);
    // Due dates without card data get a single blank in both card columns instead of an empty
    // string.
    const auto brancoSeVazio = [](const QString& t) { return t.isEmpty() ? QStringLiteral(" ") : t; };
    db.insere(QStringLiteral("NFVENCS"), {{QStringLiteral("NFV_EMPRESA"), texto(r, "PEDVV_EMPRESA")},
                                          {QStringLiteral("NFV_NF"), e.numero},
                                          {QStringLiteral("NFV_TIPO"), e.tipo},
                                          {QStringLiteral("NFV_DOCTO"), docto},
                                          {QStringLiteral("NFV_VENCDATA"), r.value(QStringLiteral("PEDVV_VENCDATA"))},
                                          {QStringLiteral("NFV_VALOR"), r.value(QStringLiteral("PEDVV_VALOR"))},
                                          {QStringLiteral("NFV_COBRANCA"), texto(r, "PEDVV_COBRANCA")},
                                          {QStringLiteral("NFV_SUBTRIB"), QStringLiteral("False")},
                                          {QStringLiteral("NFV_CAUTCARTAO"), brancoSeVazio(v.cartao.Autorizacao)},
                                          {QStringLiteral("NFV_BANDEIRACAR"), brancoSeVazio(v.cartao.Bandeira)}});
    // The row is found by its old document, which is why that text was kept before the
    // replacement. Date and value are not in the condition, so repeated rows that
    // vencimentosDoPedido dropped are linked to the invoice too.
    db.exec(QStringLiteral("UPDATE PEDIVEV SET PEDVV_NOTAFISCAL = :NOTAFISCAL, PEDVV_TIPONF = :TIPO, PEDVV_DOCTO = "
                           ":DOCTO WHERE PEDVV_EMPRESA = :EMPRESA AND PEDVV_NUMEROPED = :PEDIDO AND PEDVV_DOCTO = "
                           ":DOCTOOLD"),
            {{QStringLiteral("NOTAFISCAL"), e.numero},
             {QStringLiteral("TIPO"), e.tipo},
             {QStringLiteral("DOCTO"), docto},
             {QStringLiteral("EMPRESA"), texto(r, "PEDVV_EMPRESA")},
             {QStringLiteral("PEDIDO"), texto(r, "PEDVV_NUMEROPED")},
             {QStringLiteral("DOCTOOLD"), antigo}});
  }
}

// One invoice item through the store; false when it was not written.
bool gravaItem(Database& db, const VdItemNota& item) {
  // The library holder lives only for this call, so each item resolves the entry point anew. base
  // lends the database to the store, which writes through executaNaBase.
  vd::Plugin p;
  auto fn = entradaArmazem<VdFncGravaNFItens>(p, kArmazemNotas, "fncGravaNFItensFB");
  const VdBaseNota base{&db, &executaNaBase};
  return fn && fn(&item, &base);
}

// Walks the order lines in sequence, and that order matters: a line with a negative quantity looks
// for an item already written, so the line it takes back must have come first.
void GravaItensNFCe(Database& db, const EmissaoNFCe& e) {
  if (e.pedido.isEmpty()) return;
  const double iss = aliquotaIss(db, e.empresa);
  const auto itens = db.select(QStringLiteral("SELECT * FROM PEDIVEI WHERE PEDVI_EMPRESA = :EMPRESA AND "
                                              "PEDVI_NUMEROPED = :PEDIDO ORDER BY PEDVI_SEQUENCIA"),
                               {{QStringLiteral("EMPRESA"), e.empresa}, {QStringLiteral("PEDIDO"), e.pedido}});
  for (const Row& i : itens) {
    const QString produto = texto(i, "PEDVI_PRODUTO");
    const auto pro = db.selectFirst(
        QStringLiteral("PRO_DESCRICAO, PRO_CLASFISCAL, PRO_SITTRIB, PRO_UNIDADE, PRO_TIPO, PRO_CODIGOBARRA"),
        QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :EMPRESA AND PRO_CODIGO = :CODIGO"),
        {{QStringLiteral("EMPRESA"), e.empresa}, {QStringLiteral("CODIGO"), produto}});
    // Type "NC" takes every line and "NS" only those whose product is a service; with another type
    // nothing is written. A product that is not found has an empty type and is therefore left out
    // under "NS".
    if (!(e.tipo == u"NC" || (e.tipo == u"NS" && campo(pro, "PRO_TIPO") == u"S"))) continue;
    const double qtde = i.value(QStringLiteral("PEDVI_QTDE")).toDouble();
    QVariantMap chave{{QStringLiteral("EMPRESA"), texto(i, "PEDVI_EMPRESA")},
                      {QStringLiteral("NUMERO"), e.numero},
                      {QStringLiteral("TIPO"), e.tipo},
                      {QStringLiteral("PRODUTO"), produto}};
    if (qtde < 0) {
      // A line that takes back an earlier one takes its invoice item away.
      chave.insert(QStringLiteral("QTDE"), -qtde);
      const auto anterior = db.selectFirst(
          QStringLiteral("NFI_SEQI, NFI_VLRUNIT"),
          QStringLiteral("FROM NFITENS WHERE NFI_EMPRESA = :EMPRESA AND NFI_CODIGO = :NUMERO AND NFI_TIPO = :TIPO AND "
                         "NFI_PRODUTO = :PRODUTO AND NFI_QTDE = :QTDE"),
          chave);
      if (!anterior) continue;
      // The DELETE has no :QTDE, so the map is cut back to the names it uses. The sequence and
      // unit price of the item just found keep other items of the same product out of reach.
      chave.remove(QStringLiteral("QTDE"));
      chave.insert(QStringLiteral("SEQI"), anterior->value(QStringLiteral("NFI_SEQI")));
      chave.insert(QStringLiteral("VLRUNIT"), anterior->value(QStringLiteral("NFI_VLRUNIT")));
      db.exec(QStringLiteral("DELETE FROM NFITENS WHERE NFI_EMPRESA = :EMPRESA AND NFI_CODIGO = :NUMERO AND NFI_TIPO "
                             "= :TIPO AND NFI_SEQI = :SEQI AND NFI_PRODUTO = :PRODUTO AND NFI_VLRUNIT = :VLRUNIT"),
              chave);
      continue;
    }
    chave.insert(QStringLiteral("SEQI"), i.value(QStringLiteral("PEDVI_SEQUENCIA")));
    // NumeroNFCeLivre accepts a number already held by the same order, so items may exist from
    // before. One with the same product and sequence is kept as it is and not written twice.
    if (db.selectFirst(QStringLiteral("NFI_SEQI"),
                       QStringLiteral("FROM NFITENS WHERE NFI_EMPRESA = :EMPRESA AND NFI_CODIGO = :NUMERO AND "
                                      "NFI_TIPO = :TIPO AND NFI_PRODUTO = :PRODUTO AND NFI_SEQI = :SEQI"),
                       chave))
      continue;
    // The pieces are joined in PEDVIC_ORDEM order with nothing between them. They are read with
    // asText and not texto, so blanks at the ends of a piece are not trimmed here and can separate
    // the words.
    QString complemento;
    for (const Row& c : db.select(
             QStringLiteral("SELECT PEDVIC_DESCRICAO FROM PEDIVEICOMP WHERE PEDVIC_EMPRESA = :EMPRESA AND "
                            "PEDVIC_NUMEROPED = :PEDIDO AND PEDVIC_PRODUTO = :PRODUTO AND PEDVIC_SEQUENCIA = :SEQI "
                            "ORDER BY PEDVIC_ORDEM"),
             {{QStringLiteral("EMPRESA"), texto(i, "PEDVI_EMPRESA")},
              {QStringLiteral("PEDIDO"), e.pedido},
              {QStringLiteral("PRODUTO"), produto},
              {QStringLiteral("SEQI"), i.value(QStringLiteral("PEDVI_SEQUENCIA"))}}))
      complemento += asText(c.value(QStringLiteral("PEDVIC_DESCRICAO")));
    const QString descricao = campo(pro, "PRO_DESCRICAO");
    const double unitario = i.value(QStringLiteral("PEDVI_VALORUNIT")).toDouble();
    // VdItemNota receives bare pointers into these byte arrays, so they must outlive the gravaItem
    // call below. The entries are matched by index, and inserting one means renumbering the list
    // that follows.
    const QByteArray t[] = {texto(i, "PEDVI_EMPRESA").toUtf8(),
                            e.numero.toUtf8(),
                            e.tipo.toUtf8(),
                            produto.toUtf8(),
                            descricao.toUtf8(),
                            campo(pro, "PRO_CLASFISCAL").toUtf8(),
                            campo(pro, "PRO_SITTRIB").toUtf8(),
                            campo(pro, "PRO_UNIDADE").toUtf8(),
                            campo(pro, "PRO_TIPO").toUtf8(),
                            texto(i, "PEDVI_NATUREZAOPERACAO").toUtf8(),
                            campo(pro, "PRO_CODIGOBARRA").toUtf8(),
                            texto(i, "PEDVI_LOCALIZACAO").toUtf8(),
                            complemento.toUtf8(),
                            (QStringLiteral("Inclusão do Serviço:") + produto + QStringLiteral(" - ") + descricao +
                             QStringLiteral(" Nota Fiscal de Serviço (Nota Fiscal - Serviços Prestados)"))
                                .toUtf8()};
    // The values go in by position, so their order has to follow the struct's declaration. The
    // line total is quantity times unit price, 3 at 2.50 giving 7.50, without the order's
    // discount, which only the header carries.
    const VdItemNota item{t[0].constData(),
                          t[1].constData(),
                          t[2].constData(),
                          t[3].constData(),
                          t[4].constData(),
                          t[5].constData(),
                          t[6].constData(),
                          t[7].constData(),
                          t[8].constData(),
                          t[9].constData(),
                          t[10].constData(),
                          t[11].constData(),
                          t[12].constData(),
                          t[13].constData(),
                          i.value(QStringLiteral("PEDVI_SEQUENCIA")).toInt(),
                          unitario,
                          qtde,
                          qtde * unitario,
                          iss};
    gravaItem(db, item);  // an item the store refuses is left out
  }
}

// The registration row as it stands, to tell whether the operator changed it.
std::optional<Row> linhaCliente(const Database& db, const QString& cliente) {
  return db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                        {{QStringLiteral("C"), cliente}});
}

}  // namespace

// Reads the company's counter and adds one: 41 gives "000042", and an empty or unreadable counter
// gives "000001". Nothing is reserved by the call; the counter moves only in IncrementaNumeroNFCe.
QString ProximoNumeroNFCe(const Database& db, const QString& empresa, const QString& /*usuario*/) {
  bool ok = false;
  const qint64 n = campo(db.selectFirst(QStringLiteral("MAX(EMP_NUMERONFCE) AS EMP_NUMERONFCE"),
                                        QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :EMPRESA"),
                                        {{QStringLiteral("EMPRESA"), empresa}}),
                         "EMP_NUMERONFCE")
                       .toLongLong(&ok);
  return vd::formatFloat(u"000000", double((ok ? n : 0) + 1));
}

// Works the number out again from the stored counter instead of taking the one in use. It must
// therefore run once per issue and after the header has drawn its number, so that both calls start
// from the same counter value.
void IncrementaNumeroNFCe(Database& db, const QString& empresa) {
  db.exec(QStringLiteral("UPDATE EMPRESA SET EMP_NUMERONFCE = :NUMNFC WHERE EMP_CODIGO = :EMPRESA"),
          {{QStringLiteral("NUMNFC"), ProximoNumeroNFCe(db, empresa, {})}, {QStringLiteral("EMPRESA"), empresa}});
}

// A number counts as free when no header has it, or when the header that has it belongs to this
// same order, which lets an order be issued again under its number.
bool NumeroNFCeLivre(const Database& db, const QString& empresa, const QString& numero, const QString& tipo,
                     const QString& pedido) {
  const auto r = db.selectFirst(
      QStringLiteral("NF_PEDIDO"),
      QStringLiteral("FROM NFISCAL WHERE NF_EMPRESA = :EMPRESA AND NF_NUMERO = :NUMERO AND NF_TIPO = :TIPO"),
      {{QStringLiteral("EMPRESA"), empresa}, {QStringLiteral("NUMERO"), numero}, {QStringLiteral("TIPO"), tipo}});
  return !r || texto(*r, "NF_PEDIDO") == pedido;
}

// Gathers every gap before showing one message, so the operator can correct them all in a single
// pass. The state is not among the fields, since MesmoEstadoNFCe compares it on its own.
bool ValidaCadastroClienteNFCe(const Database& db, const QString& cliente) {
  const auto c = linhaCliente(db, cliente);
  if (!c) {
    ::funcoes::MensagemSistema(QStringLiteral("Cliente não cadastrado!"));
    return false;
  }
  QStringList faltas;
  // The document checks run only when this parameter is "Não". They look at the stored length
  // alone, at least 11 characters for type "F" and 14 for "J", punctuation included; other types
  // are not checked.
  if (impressao::ParametroOuVazio(db, QStringLiteral("4.18.228")) == u"Não") {
    const QString tipo = texto(*c, "CLI_TIPOCGCCPF"), doc = texto(*c, "CLI_CGCCPF");
    const bool semIe = texto(*c, "CLI_IE").isEmpty();
    if (tipo == u"F") {
      if (doc.size() < 11) faltas << QStringLiteral("CPF ");
      if (semIe) faltas << QStringLiteral("RG ");
    } else if (tipo == u"J") {
      if (doc.size() < 14) faltas << QStringLiteral("CNPJ ");
      if (semIe) faltas << QStringLiteral("IE ");
    }
  }
  const std::pair<const char*, const char*> obrigatorios[] = {
      {"CLI_RAZAO", "Razao "}, {"CLI_ENDERECO", "Endereço "}, {"CLI_NUMERO", "Numero "},    {"CLI_BAIRRO", "Bairro "},
      {"CLI_CEP", "Cep "},     {"CLI_CIDADE", "Cidade "},     {"CLI_TELEFONE", "Telefone "}};
  for (const auto& [coluna, rotulo] : obrigatorios)
    if (texto(*c, coluna).isEmpty()) faltas << QString::fromUtf8(rotulo);
  if (faltas.isEmpty()) return true;
  QStringList linhas{QStringLiteral("Atenção!"), QStringLiteral("Cadastro do Cliente está incompleto.")};
  for (const QString& f : faltas) linhas << f + QStringLiteral(" inválido(a) ou não cadastrado(a) !");
  ::funcoes::MensagemSistemaLista(linhas, ::funcoes::Alinhamento::Centro);
  return false;
}

// Operation 5 creates the header and draws its number; any other value alters the header whose
// number the caller already put in e. It leaves e.tipo, and for a new header e.numero, set for the
// indicators, items and due dates that follow.
bool ExecutaServiceNoteStore(Database& db, const QString& arquivo, EmissaoNFCe& e, int operacao) {
  const bool novo = operacao == 5;
  vd::Plugin p;
  auto fn = entradaArmazem<VdFncGravaNFs>(p, arquivo, novo ? "fncGravaNFsBPL" : "fncAlterarNFiscalFB");
  if (!fn) return false;
  // The type has to be known before the totals, which filter on it, and before the check that the
  // number is free, which searches by it.
  e.tipo = TipoNFCeEmpresa(db, e.empresa, e.usuario);
  const QStringList cliente = DadosClienteNFCe(db, e);
  const Totais t = TotaisPedidoNFCe(db, e);
  if (novo) {
    e.numero = ProximoNumeroNFCe(db, e.empresa, e.usuario);
    if (!NumeroNFCeLivre(db, e.empresa, e.numero, e.tipo, e.pedido)) {
      ::funcoes::MensagemSistema(
          QStringLiteral("Atenção!\r\nJá existe um outro pedido vinculado a numeração de NFC-e: ") + e.numero +
          QStringLiteral(".\r\nValide a numeração da NFC-e no cadastro de "
                         "empresa.\r\nOperação será cancelada."));
      return false;
    }
  }
  // Holds the bytes behind the header's text pointers and must live until fn returns. Positions 0
  // to 10 are the fixed values and 11 to 19 the nine customer entries, so a new fixed value shifts
  // the base used in the copy loop.
  std::vector<QByteArray> t8;
  for (const QString& x :
       QStringList{e.empresa, e.numero, e.tipo, CFOPNFCe(db), e.pedido, e.cliente,
                   vd::clock().now().time().toString(u"hh:mm:ss"), novo ? QStringLiteral(" ") : QString(),
                   QStringLiteral("Nt Fiscal"),
                   QStringLiteral("Inclusão Nota Fiscal de Consumidor (Nota Fiscal - NFC-e)"), DataNFCe()} +
           cliente)
    t8.push_back(x.toUtf8());
  // The braces clear the whole struct first, so a field not assigned below reaches the store as
  // zero or null and not as leftover memory.
  VdCabecalhoNota c{};
  c.empresa = t8[0].constData();
  c.numero = t8[1].constData();
  c.tipo = t8[2].constData();
  c.cfop = t8[3].constData();
  c.pedido = t8[4].constData();
  c.cliente = t8[5].constData();
  c.hora = t8[6].constData();
  for (int i = 0; i < 9; ++i) c.dadosCliente[i] = t8[11 + i].constData();
  c.chaveAcesso = t8[7].constData();
  c.especie = t8[8].constData();
  c.historico = t8[9].constData();
  c.data = t8[10].constData();
  c.totalLiquido = c.totalNota = t.liquido;
  c.porDesconto = t.porDesconto;
  c.desconto = t.desconto;
  c.acrescimo = t.acrescimo;
  c.aliquotaIss = t.aliquotaIss;
  c.valorIss = t.valorIss;
  const VdBaseNota base{&db, &executaNaBase};
  return fn(&c, &base);
}

// The window belongs to the returned pointer and disappears when that is destroyed, so a caller
// must keep the result for as long as the step lasts. The memo and bar are its children and go
// with it.
std::unique_ptr<QWidget> MostraProgressoNFCe(const QString& titulo, const QString& texto, int passo, int passos) {
  // With only the title hint set the window has no close button, so the operator cannot dismiss it
  // in the middle of a step.
  auto w = std::make_unique<QWidget>(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  w->setWindowTitle(titulo);
  w->setFixedSize(729, 110);
  auto* memo = new QPlainTextEdit(texto, w.get());
  memo->setObjectName(QStringLiteral("Memo"));
  memo->setGeometry(2, 2, 725, 35);
  memo->setReadOnly(true);
  memo->setFocusPolicy(Qt::NoFocus);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QFont f = memo->font();
  f.setBold(true);
  f.setPointSize(10);
  memo->setFont(f);
  auto* barra = new QProgressBar(w.get());
  barra->setObjectName(QStringLiteral("Progresso"));
  barra->setGeometry(2, 48, 724, 25);
  barra->setMaximum(passos);
  barra->setValue(passo);
  vd::dialogHost().showModeless(*w);
  // Lets the window paint now, because the database work that follows keeps the interface thread
  // busy.
  vd::dialogHost().processEvents();
  return w;
}

// Updates the header row that ExecutaServiceNoteStore has written, found by company, number and
// type. It must run after that call, because without the row the statement changes nothing.
void GravaIndicadoresNFCe(Database& db, const EmissaoNFCe& e) {
  db.exec(QStringLiteral("UPDATE NFISCAL SET NF_INDPRES = :INDPRES, NF_INDPAG = :INDPAG, NF_ADICIONAISCORPO = "
                         ":ADICIONAIS WHERE NF_EMPRESA = :EMPRESA AND NF_NUMERO = :NUMERO AND NF_TIPO = :TIPO"),
          {{QStringLiteral("INDPRES"), QStringLiteral("Operação presencial")},
           {QStringLiteral("INDPAG"), QStringLiteral("2")},
           {QStringLiteral("ADICIONAIS"), QStringLiteral("PEDIDO DE VENDAS: ") + e.pedido},
           {QStringLiteral("EMPRESA"), e.empresa},
           {QStringLiteral("NUMERO"), e.numero},
           {QStringLiteral("TIPO"), e.tipo}});
}

// Looks for the current program first and for the older one only when the caller allows it. With
// no file found the answer is false and nothing is started.
bool ExecutaProgramaNFe(const QStringList& valores, bool aceitaAntigo) {
  QString programa = vd::devices::fileNoCase(vd::programFolder(), kProgramaNFe);
  if (!QFileInfo(programa).isFile() && aceitaAntigo)
    programa = vd::devices::fileNoCase(vd::programFolder(), kProgramaNFeAntigo);
  return QFileInfo(programa).isFile() && ::funcoes::ExecutaEAguarda(programa, valores);
}

void GeraNFCePedido(Database& db, const QString& cliente, const QString& empresa, const QString& usuario,
                    const QString& pedido, double troco, QDialog& cadastro) {
  // Company, type and number start empty: MesmoEstadoNFCe fills the company, and
  // ExecutaServiceNoteStore the other two. Steps that use them cannot be moved ahead of those
  // calls.
  EmissaoNFCe e{cliente, {}, usuario, pedido, {}, {}};
  QString tipoEmpresa;
  // Each round repeats the state check as well, since the operator may have changed the customer's
  // state in the registration just closed. The loop ends with a complete record, a refused state
  // or an unchanged record.
  for (;;) {
    if (!MesmoEstadoNFCe(db, e, empresa, tipoEmpresa)) return;
    if (ValidaCadastroClienteNFCe(db, cliente)) break;
    // The registration comes back while the operator corrects the record; left unchanged, the issue ends.
    const auto antes = linhaCliente(db, cliente);
    vd::dialogHost().exec(cadastro);
    if (linhaCliente(db, cliente) == antes) return;
  }
  // An installation that does not issue NFC-e writes none of its rows.
  ExigeEmissaoNFCe(db);
  const std::vector<Vencimento> vencimentos = vencimentosDoPedido(db, e);
  // Header, items, due dates, counter and the order's link are one piece of work: a failure leaves none of them,
  // and a second station drawing the same number waits for this one's counter.
  db.transaction([&] {
    // The order and its payments take the chosen customer before the header is written, because
    // TotaisPedidoNFCe refuses an order whose customer differs. For the cash-sale customer both
    // are left as they are.
    if (cliente != clienteVista(db)) {
      const QVariantMap p{{QStringLiteral("CLIENTE"), cliente},
                          {QStringLiteral("EMPRESA"), e.empresa},
                          {QStringLiteral("PEDIDO"), pedido}};
      db.exec(QStringLiteral("UPDATE PEDIVE SET PEDV_CLIENTE = :CLIENTE WHERE PEDV_EMPRESA = :EMPRESA AND "
                             "PEDV_NUMERO = :PEDIDO"),
              p);
      db.exec(QStringLiteral("UPDATE PEDIVEV SET PEDVV_CLIENTE = :CLIENTE WHERE PEDVV_EMPRESA = :EMPRESA AND "
                             "PEDVV_NUMEROPED = :PEDIDO"),
              p);
    }
    {
      // The inner block bounds the window's life: it closes at the brace, also when an exception
      // leaves the step, before the next window opens.
      const auto progresso = MostraProgressoNFCe(kTituloProgresso, QStringLiteral("Gravando Cabeçalho da NFC-e"), 1, 3);
      // A false answer has to leave the work here, since going on would write items and due dates
      // for a header that was not stored.
      if (!ExecutaServiceNoteStore(db, kArmazemNotas, e, 5)) vd::abortSilently();
    }
    GravaIndicadoresNFCe(db, e);
    {
      const auto progresso = MostraProgressoNFCe(kTituloProgresso, QStringLiteral("Gravando Itens da NFC-e"), 2, 3);
      GravaItensNFCe(db, e);
    }
    {
      const auto progresso = MostraProgressoNFCe(kTituloProgresso, QStringLiteral("Gravando Itens da NFC-e"), 3, 3);
      GravaVencimentosNFCe(db, e, vencimentos);
    }
    // Comes after the header, which drew its number from the counter's old value; moved ahead of
    // it, the header would take the following number.
    IncrementaNumeroNFCe(db, e.empresa);
    db.exec(
        QStringLiteral(
            "UPDATE PEDIVE SET PEDV_NOTAFISCAL = :NOTAFISCAL WHERE PEDV_EMPRESA = :EMPRESA AND PEDV_NUMERO = :PEDIDO"),
        {{QStringLiteral("NOTAFISCAL"), e.numero},
         {QStringLiteral("EMPRESA"), e.empresa},
         {QStringLiteral("PEDIDO"), pedido}});
  });
  // Started after the transaction has ended, since a separate process cannot count on seeing rows
  // that are not yet committed. Its answer is not used, so the invoice rows stay whether or not
  // the program ran.
  ExecutaProgramaNFe({e.empresa, e.numero, tipoEmpresa, QStringLiteral("1"), usuario, vd::formatFloat(u"0.00", troco)},
                     true);
}

}  // namespace riziza
