// The product rules of a sale: promotion quantity limit, the customer's black list, the products related to a
// user and the free-stock block.
#include <QWidget>

#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/ui/guard.h"
#include "shared/acesso.h"
#include "shared/contexto.h"
#include "shared/dialogos.h"
#include "shared/produtos.h"

namespace funcoes {

namespace {

// Each of these two codes serves twice in its rule: it is looked up among the user's own rights
// and then named again in the supervisor prompt.
const QString kListaNegra = QStringLiteral("4.01.11.028");
const QString kProdutoSemRelacao = QStringLiteral("4.01.12.023");

// The comparison is case-sensitive after trimming, so "true" or "1" counts as false, and so does a
// null, whose text is empty.
bool verdadeiro(const QVariant& v) {
  return v.toString().trimmed() == u"True";
}

// What the company's orders and tabs of the period sold of the product at its promotional price.
double vendidoEmPromocao(const QString& produto, const QDate& inicio, const QDate& fim) {
  // One set of bindings serves both sums, so orders and tabs are counted over the same period;
  // BETWEEN takes in both of its dates.
  const vd::Params p{{"EMPRESA", contexto().Empresa}, {"PRODUTO", produto}, {"INICIO", inicio}, {"FIM", fim}};
  const QVariant pedidos = banco().selectValue(
      QStringLiteral("SELECT SUM(PEDVI_QTDE) FROM PEDIVEI INNER JOIN PEDIVE ON PEDV_EMPRESA = PEDVI_EMPRESA AND "
                     "PEDV_NUMERO = PEDVI_NUMEROPED WHERE PEDV_EMPRESA = :EMPRESA AND PEDV_DATA BETWEEN :INICIO AND "
                     ":FIM AND PEDVI_PRODUTO = :PRODUTO AND PEDVI_PROMOCAO = 'True'"),
      p);
  // An item is matched to its tab by company, type, number and sequence together, and the date
  // tested is the tab's.
  const QVariant comandas = banco().selectValue(
      QStringLiteral("SELECT SUM(COMI_QTDE) FROM COMANDAI INNER JOIN COMANDA ON COMI_EMPRESA = COM_EMPRESA AND "
                     "COMI_TIPOCOMANDA = COM_TIPOCOMANDA AND COMI_COMANDA = COM_COMANDA AND COMI_SEQUENCIA = "
                     "COM_SEQUENCIA WHERE COM_EMPRESA = :EMPRESA AND COM_DATA BETWEEN :INICIO AND :FIM AND "
                     "COMI_PRODUTO = :PRODUTO AND COMI_PROMOCAO = 'True'"),
      p);
  return pedidos.toDouble() + comandas.toDouble();
}

// The hook is optional: without it nothing is recorded and the caller's rule goes on as usual.
void registraAuditoria(const QString& pedido, const QString& cliente, const QString& texto, const QString& modulo) {
  if (contexto().logOperacao) contexto().logOperacao(pedido, cliente, texto, modulo);
}

}  // namespace

bool VerificaLimitePromocao(const QString& produto, const QString& pedido, bool silencioso, double quantidade) {
  auto& ctx = contexto();
  const vd::Params chave{{"EMPRESA", ctx.Empresa}, {"PRODUTO", produto}};
  const vd::ResultSet rs = banco().select(
      QStringLiteral("SELECT PRO_DESCRICAO, PRO_QTDEPROMOCAO, PRO_DATAPROMOCAO, PRO_DATAFINAL FROM PRODUTO WHERE "
                     "PRO_EMPRESA = :EMPRESA AND PRO_CODIGO = :PRODUTO"),
      chave);
  // This return comes before the context flag is written, so for an unregistered product
  // ProdutoComLimitePromocao keeps the value it had.
  if (rs.rows.isEmpty()) return false;
  const QVariantList& p = rs.rows.first();
  const double limite = p.value(1).toDouble();
  // Written before the test below, so that a product without a limit clears what an earlier
  // product left in the context.
  ctx.ProdutoComLimitePromocao = limite > 0;
  if (limite <= 0) return true;

  const double vendido = vendidoEmPromocao(produto, p.value(2).toDate(), p.value(3).toDate());
  // Reaching the limit exactly is allowed: with a limit of 10 and 8 sold, 2 more pass, while 3
  // make 11 and are refused with 2 remaining.
  if (vendido + quantidade <= limite) return true;
  // A silent check has to leave here, before the notices and before the update that ends the
  // promotion.
  if (silencioso) return false;
  const double resta = limite - vendido;
  // While some units remain the product stays in promotion, as a smaller quantity could still be
  // sold. With a limit of 10 and 10 or 12 sold, the rest is 0 or -2 and the promotion ends below.
  if (resta > 0) {
    MensagemSistema(QStringLiteral("Atenção! Resta(m) apenas ") + vd::floatToStr(resta) +
                    QStringLiteral(" unidade(s) deste item em promoção.\rAltere a quantidade na venda ou a quantidade "
                                   "em promoção, para vendê-lo com valor promocional."));
    return false;
  }
  MensagemSistema(
      QStringLiteral("Atenção! Qtde. máxima de promoção já foi atiginda!\rO produto sairá da promoção para que seja "
                     "vendido com preço normal."));
  // The customer goes in blank, because this rule is given only the order.
  registraAuditoria(pedido, {},
                    QStringLiteral("Produto: ") + produto + QStringLiteral(" - ") + p.value(0).toString().trimmed() +
                        QStringLiteral(" saiu de promoção por atingir a quantidade máxima de ") +
                        vd::floatToStr(limite) + QStringLiteral(" unidade(s) vendida(s)."),
                    QStringLiteral("Riziza"));
  // Only the promotion flag changes; the limit and the dates stay in the row. Sharing `chave` with
  // the first query keeps the update on the product that was read.
  banco().execSQL(
      QStringLiteral(
          "UPDATE PRODUTO SET PRO_PROMOCAO = 'False' WHERE PRO_EMPRESA = :EMPRESA AND PRO_CODIGO = :PRODUTO"),
      chave);
  return false;
}

bool VerificaListaNegra(const QString& cliente, const QString& produto) {
  auto& ctx = contexto();
  if (ctx.ehParadox()) return true;
  const vd::ResultSet rs = banco().select(
      QStringLiteral("SELECT LNP_PERMITECOMSENHA FROM LISTANEGRAPRODUTO WHERE LNP_EMPRESA = :EMPRESA AND LNP_CLIENTE = "
                     ":CLIENTE AND LNP_PRODUTO = :PRODUTO"),
      {{"EMPRESA", ctx.Empresa}, {"CLIENTE", cliente}, {"PRODUTO", produto}});
  // The list holds refusals, so a customer and product without a row are free to trade.
  if (rs.rows.isEmpty()) return true;
  // A row that does not allow a password refuses at once, with no notice from here and without
  // asking for a supervisor, whatever rights the user holds.
  if (!verdadeiro(rs.rows.first().value(0))) return false;
  if (TemPermissao(ctx.UsuarioLogado, kListaNegra)) return true;
  const Liberacao l = PedeSenhaSupervisor(kListaNegra, QStringLiteral("PRODUTO NA LISTA NEGRA"));
  if (l.Liberado) return true;
  MensagemSistema(QStringLiteral("Usuário sem permissão para vender produtos da lista negra."));
  return false;
}

// Acceptance is a plain return and there is no result to test, so callers place this call before
// the work it protects.
void ValidaProdutoUsuario(const QString& produto) {
  auto& ctx = contexto();
  if (!ctx.TemProdutoUsuario) return;
  const bool relacionado =
      !banco()
           .select(QStringLiteral("SELECT PROUS_PRODUTO FROM PRODUTOUSUARIO WHERE PROUS_EMPRESA = :EMP AND "
                                  "PROUS_PRODUTO = :PROD AND PROUS_USUARIO = :USER"),
                   {{"EMP", ctx.Empresa}, {"PROD", produto}, {"USER", ctx.UsuarioLogado}})
           .rows.isEmpty();
  // The supervisor is asked only when both tests fail; a related product skips the lookup of the
  // right.
  if (relacionado || TemPermissao(ctx.UsuarioLogado, kProdutoSemRelacao)) return;
  const Liberacao l = PedeSenhaSupervisor(kProdutoSemRelacao, QStringLiteral("Produto sem relação com o usuário"));
  // The release counts only from a supervisor who holds the right himself.
  if (l.Liberado && !l.UsuarioSupervisor.trimmed().isEmpty() && TemPermissao(l.UsuarioSupervisor, kProdutoSemRelacao)) {
    // Without the hook a default PedidoNaTela is used, so the release is still passed to the
    // audit.
    const Contexto::PedidoNaTela pedido = ctx.pedidoNaTela ? ctx.pedidoNaTela() : Contexto::PedidoNaTela{};
    // The text quotes what the product field shows rather than `produto`, and leaves that part
    // empty when the hook is not set. The date comes from the platform clock, not straight from
    // the system.
    registraAuditoria(pedido.numero, pedido.cliente,
                      QStringLiteral("Permissão concedida pelo usuário:") + l.UsuarioSupervisor +
                          QStringLiteral(" para vender item sem relação com o usuário do produto ") +
                          (ctx.textoProduto ? ctx.textoProduto() : QString()) + QStringLiteral(" ocorrido em ") +
                          vd::clock().now().date().toString(QStringLiteral("dd/MM/yyyy")),
                      QStringLiteral("Venda Balcão"));
    return;
  }
  MensagemSistema(
      QStringLiteral("Operação Bloqueada. Usuário sem permissão para vender item sem relação com o usuário logado!"));
  // The field is emptied before the abort, which ends the operation and leaves no later chance to
  // do it.
  if (ctx.limpaProduto) ctx.limpaProduto();
  vd::abortSilently();
}

// The company comes from the caller here, while the other rules take it from the context.
void VerificaEstoqueLivre(const QString& empresa, const QString& produto, QWidget* campo, QWidget* outro,
                          double quantidade) {
  const vd::ResultSet rs =
      banco().select(QStringLiteral("SELECT PRO_DESCRICAO,PRO_BLOQVDASEMESTLIVRE,PRO_ESTOQUELIVRE FROM PRODUTO WHERE "
                                    "PRO_EMPRESA=:EMPRESA AND PRO_CODIGO=:PRODUTO"),
                     {{"EMPRESA", empresa}, {"PRODUTO", produto}});
  if (rs.rows.isEmpty()) return;
  const QVariantList& p = rs.rows.first();
  const double livre = p.value(2).toDouble();
  // Using up the free stock exactly is allowed: 5 free and 5 asked leave 0 and pass, 6 leave -1
  // and are refused. A null stock reads as 0, so a blocking product then refuses any positive
  // quantity.
  if (!verdadeiro(p.value(1)) || livre - quantidade >= 0) return;
  MensagemSistemaLista({QStringLiteral("Atenção!"),
                        QStringLiteral("Produto ") + produto + QStringLiteral(" - ") + p.value(0).toString().trimmed() +
                            QStringLiteral(" está parâmetrizado para Bloquear Venda sem Estoque Livre."),
                        QStringLiteral("A Quantidade atual da Venda: ") + vd::formatFloat(u",0.00", quantidade) +
                            QStringLiteral(" é maior que o estoque Livre do Produto: ") +
                            vd::formatFloat(u",0.00", livre) + QStringLiteral(". A operação será Cancelada!")},
                       Alinhamento::Centro);
  // `outro` matters only when `campo` is null; with neither, the focus stays where it is. This
  // also has to come before the abort.
  if (campo)
    campo->setFocus();
  else if (outro)
    outro->setFocus();
  vd::abortSilently();
}

}  // namespace funcoes
