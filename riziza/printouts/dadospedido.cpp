/*
 * Reads one order and what its printouts need into a DadosPedido, through a fixed series of
 * queries. Only a missing order stops the load; other lookups that find nothing leave their fields
 * empty for the printouts to test. Later steps build on earlier ones: the order row gives the
 * customer and salesperson codes, the items must be in place before their components are attached,
 * and the payments before the message is looked up.
 */
#include "riziza/printouts/dadospedido.h"

namespace riziza::impressao {

namespace {

// The general parameters the order printouts test.
const char* const kParametros[] = {"4.18.011", "4.18.021", "4.18.026", "4.18.036", "4.18.050",
                                   "4.18.064", "4.18.097", "4.18.107", "4.18.110", "4.18.244",
                                   "4.18.324", "4.18.326", "4.18.386", "4.18.422", "4.18.518"};

}  // namespace

std::optional<DadosPedido> CarregaPedido(const Database& db, const QString& empresa, const QString& numero,
                                         const QString& clienteDigitado) {
  const QVariantMap chave{{QStringLiteral("EMPRESA"), empresa}, {QStringLiteral("PEDIDO"), numero}};
  auto pedido =
      db.selectFirst(QStringLiteral("*"),
                     QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :EMPRESA AND PEDV_NUMERO = :PEDIDO"), chave);
  if (!pedido) return std::nullopt;
  DadosPedido d;
  d.pedido = *pedido;
  // The customer stored in the order, used for the customer row and the covenant; the points
  // further down use the typed code instead.
  const QString cliente = asText(d.pedido.value(QStringLiteral("PEDV_CLIENTE")));
  if (auto c = db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                              {{QStringLiteral("C"), cliente}})) {
    d.cliente = *c;
    d.clienteEncontrado = true;
  }
  if (auto e = db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :EMPRESA"), chave))
    d.empresa = *e;
  // Read without a condition, so the first row found is taken as the installation's.
  if (auto i = db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM INF_CLIENTE"))) d.instalacao = *i;

  for (const Row& item : db.select(QStringLiteral("SELECT * FROM PEDIVEI WHERE PEDVI_EMPRESA = :EMPRESA AND "
                                                  "PEDVI_NUMEROPED = :PEDIDO ORDER BY PEDVI_ORDEM, PEDVI_PRODUTO, "
                                                  "PEDVI_SEQUENCIA"),
                                   chave)) {
    // The product is looked up item by item. An item without one is kept with an empty `produto`,
    // so its amounts still reach the totals.
    ItemPedido ip{item, db.selectFirst(QStringLiteral("*"),
                                       QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :EMPRESA AND PRO_CODIGO = :P"),
                                       {{QStringLiteral("EMPRESA"), empresa},
                                        {QStringLiteral("P"), item.value(QStringLiteral("PEDVI_PRODUTO"))}})};
    d.itens.push_back(std::move(ip));
  }
  // One query brings the components of the whole order, and each is attached to the item with the
  // same product and sequence. Both are compared because a product can appear twice: product 10 at
  // sequence 2 must not receive the parts of sequence 1. Rows are walked in PEDVIC_ORDEM, which
  // gives each item's list its order.
  for (const Row& c : db.select(QStringLiteral("SELECT PEDVIC_PRODUTO, PEDVIC_SEQUENCIA, PEDVIC_DESCRICAO FROM "
                                               "PEDIVEICOMP WHERE PEDVIC_EMPRESA = :EMPRESA AND PEDVIC_NUMEROPED = "
                                               ":PEDIDO ORDER BY PEDVIC_ORDEM"),
                                chave))
    for (ItemPedido& ip : d.itens)
      if (asText(ip.item.value(QStringLiteral("PEDVI_PRODUTO"))) == asText(c.value(QStringLiteral("PEDVIC_PRODUTO"))) &&
          ip.item.value(QStringLiteral("PEDVI_SEQUENCIA")).toInt() ==
              c.value(QStringLiteral("PEDVIC_SEQUENCIA")).toInt())
        ip.componentes << asText(c.value(QStringLiteral("PEDVIC_DESCRICAO")));
  if (auto r = db.selectFirst(QStringLiteral("REP_NOME"), QStringLiteral("FROM REPRESE WHERE REP_CODIGO = :R"),
                              {{QStringLiteral("R"), d.pedido.value(QStringLiteral("PEDV_REPRESENTANTE"))}}))
    d.vendedor = asText(r->value(QStringLiteral("REP_NOME")));
  // The sort order matters beyond looks: the booklet numbers instalments by position in this list,
  // and the message below belongs to its last row.
  d.pagamentos = db.select(QStringLiteral("SELECT * FROM PEDIVEV WHERE PEDVV_EMPRESA = :EMPRESA AND PEDVV_NUMEROPED = "
                                          ":PEDIDO ORDER BY PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO"),
                           chave);
  // The inner joins leave out payments whose form or customer has no row of its own. The value is
  // renamed, so voucher code must read VALORCOBRANCA, not PEDVV_VALOR.
  d.vinculados = db.select(
      QStringLiteral("SELECT PEDVV_COBRANCA, PEDVV_VALOR AS VALORCOBRANCA, PEDVV_CLIENTE, CLI_RAZAO, CLI_CGCCPF, "
                     "CLI_TIPOCGCCPF, PEDVV_DOCTO FROM PEDIVEV INNER JOIN COBRA ON (PEDVV_COBRANCA = COB_DESCRICAO) "
                     "INNER JOIN CLIENTE ON CLI_CODIGO = PEDVV_CLIENTE WHERE PEDVV_EMPRESA = :EMPRESA AND "
                     "PEDVV_NUMEROPED = :PEDIDO AND COB_IMPRIMEVINCULADO = :VINC ORDER BY PEDVV_DOCTO"),
      {{QStringLiteral("EMPRESA"), empresa},
       {QStringLiteral("PEDIDO"), numero},
       {QStringLiteral("VINC"), QStringLiteral("True")}});
  // back() on an empty vector is undefined, so an order without payments skips the lookup and
  // keeps an empty message.
  if (!d.pagamentos.empty()) {
    const QVariant forma = d.pagamentos.back().value(QStringLiteral("PEDVV_COBRANCA"));
    if (auto c = db.selectFirst(QStringLiteral("COB_MENSAGEM"), QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :F"),
                                {{QStringLiteral("F"), forma}}))
      d.mensagemCobranca = asText(c->value(QStringLiteral("COB_MENSAGEM")));
  }
  // The inner join fills code and description together or not at all, so testing the code for
  // empty is enough.
  if (auto cc = db.selectFirst(QStringLiteral("CLI_CONVENIO, CONV_DESCRICAO"),
                               QStringLiteral("FROM CLICOM INNER JOIN CONVENIO ON CONV_CODIGO = CLI_CONVENIO WHERE "
                                              "CLI_CODIGO = :C"),
                               {{QStringLiteral("C"), cliente}})) {
    d.convenioCodigo = asText(cc->value(QStringLiteral("CLI_CONVENIO")));
    d.convenioDescricao = asText(cc->value(QStringLiteral("CONV_DESCRICAO")));
  }
  for (const Row& p :
       db.select(QStringLiteral("SELECT TPRO_DESCRICAO, TPRO_VALORPONTO, (SELECT SUM(CLIP_PONTOS) FROM "
                                "CLIPROMOCAO WHERE CLIP_CLIENTE = :C AND CLIP_CODPROMOCAO = TPRO_CODIGO) "
                                "AS PONTOS FROM TIPOPROMOCAO WHERE TPRO_STATUS = 'A' ORDER BY TPRO_CODIGO"),
                 {{QStringLiteral("C"), clienteDigitado}}))
    d.pontos.push_back({asText(p.value(QStringLiteral("TPRO_DESCRICAO"))), p.value(QStringLiteral("PONTOS")).toDouble(),
                        p.value(QStringLiteral("TPRO_VALORPONTO")).toDouble()});
  // Only the codes in kParametros are loaded, so a printout that tests a new one needs it added
  // there; otherwise parametro() returns an empty string. A code without a row is not inserted,
  // which lets contains() tell a missing parameter from an empty one.
  for (const char* codigo : kParametros) {
    if (auto r = db.selectFirst(QStringLiteral("PARG_STATUS"), QStringLiteral("FROM PARAMG WHERE PARG_CODIGO = :C"),
                                {{QStringLiteral("C"), QString::fromLatin1(codigo)}}))
      d.parametros.insert(QString::fromLatin1(codigo), asText(r->value(QStringLiteral("PARG_STATUS"))));
  }
  return d;
}

}  // namespace riziza::impressao
