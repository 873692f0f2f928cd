// The unit price of the item: base, promotion, negotiation, covenant and birthday discounts, the item
// discount typed before the product with its margin and supervisor release, the price index of the sale
// and, on Firebird, the customer's price table.
#include "platform/core/format.h"
#include "platform/ui/guard.h"
#include "riziza/entradaitens_p.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"
#include "shared/produtos.h"

namespace riziza {

using namespace itens;

namespace {

// What the price steps read besides the product row.
struct DadosPreco {
  // Each row stays empty when its query finds nothing, so every reader below tests it before
  // taking a column.
  std::optional<Row> paramp, inf, cliente;
  std::optional<Row> grade;  // the price columns of the grade row of the product text
  QDate hoje;
};

// Both end dates count: a promotion from 01/05 to 10/05 holds on each of those days and is over on
// 11/05. A price of zero or less means no promotion even with the flag set.
bool promocaoValida(const QVariantMap& p, QDate hoje) {
  return numero(p, "PRO_VALORPROMOCAO") > 0 && dataColuna(p, "PRO_DATAPROMOCAO") <= hoje &&
         hoje <= dataColuna(p, "PRO_DATAFINAL") && verdadeiro(p, "PRO_PROMOCAO");
}

// A missing grade row counts as no promotion. Only the flag and the two inclusive dates are tested
// here, not the promotion price.
bool promocaoGradeValida(const std::optional<Row>& g, QDate hoje) {
  return g && verdadeiro(*g, "PRG_PROMOCAO") && dataColuna(*g, "PRG_DATAINICIOPROMOCAO") <= hoje &&
         hoje <= dataColuna(*g, "PRG_DATAFIMPROMOCAO");
}

}  // namespace

// Works out the unit price in successive steps on a local value and writes it to the field once,
// at the end. A later step may replace the result of an earlier one, so their order matters. The
// two entry paths, chosen by caminhoBarra, differ in starting price and discounts; the steps after
// them are shared. Discount amounts are also kept in the item, because the last steps subtract
// them again from a rebuilt price.
void TFVendaRiziza::AplicaPrecoProduto(const QString& texto, bool caminhoBarra) {
  const QVariantMap& p = item.Produto;
  DadosPreco d;
  // The date shown on the screen's panel decides promotions and birthdays, not the system clock.
  d.hoje = QDate::fromString(panel(6), QStringLiteral("dd/MM/yyyy"));
  d.paramp = linhaParametros("PARAMP");
  d.inf = linhaParametros("INF_CLIENTE");
  const QString clienteCodigo = VPedv_Cliente->text().trimmed();
  d.cliente = clienteDoItem(clienteCodigo);
  const auto grade = gradeDoItem(texto);
  if (grade) d.grade = *grade;
  auto paramp = [&](const char* c) { return d.paramp ? itens::texto(*d.paramp, c) : QString(); };
  // A resumed order keeps the unit price already in the field: the base, promotion and discount
  // steps are skipped for it, though a service price or the final steps can still change it.
  const bool retomado = !sale.PedidoRetomado.isEmpty();
  // Stops the discounts and the price index for this product, but not its promotion price.
  const bool bloqueia = verdadeiro(p, "PRO_BLOQUEIADESCONTO");
  const bool promocao = promocaoValida(p, d.hoje);
  const double vista = numero(p, "PRO_VALORVISTA");
  const double desconto = numero(p, "PRO_DESCONTO");
  // Tells how PRO_DESCONTO is read: with "P", 10 on a price of 50 gives 45; otherwise it is an
  // amount and gives 40.
  const bool percentual = paramp("PAR_DESCVP") == u"P";

  // The base price: the grade's, the wholesale one for a wholesale customer, or the retail one.
  double base = vista;
  // A grade price wins over the wholesale one. A grade row with a zero sale price is passed over,
  // even if it has a promotion, and the customer's type decides.
  if (d.grade && numero(*d.grade, "PRG_VALORVENDA") > 0)
    base = promocaoGradeValida(d.grade, d.hoje) ? numero(*d.grade, "PRG_VALORPROMOCAO")
                                                : numero(*d.grade, "PRG_VALORVENDA");
  else if (d.cliente && itens::texto(*d.cliente, "CLI_ATACADOVAREJO") == u"A" && numero(p, "PRO_VENDAATAC") > 0)
    base = numero(p, "PRO_VENDAATAC");

  // An empty result means no price type or no such row, which callers treat as "leave the price
  // alone"; an index of zero is returned as a real value.
  auto indicePreco = [&](const QString& tipo) -> std::optional<double> {
    if (tipo.trimmed().isEmpty()) return std::nullopt;
    const auto r = db().selectFirst(QStringLiteral("PRE_INDICE"),
                                    QStringLiteral("FROM TPRECOS WHERE PRE_DESCRICAO = :D"), {{"D", tipo}});
    if (!r) return std::nullopt;
    return numero(*r, "PRE_INDICE");
  };
  auto aplicaIndice = [&](double preco) {
    if (verdadeiro(p, "PRO_BLOQUEIAJUROS") || bloqueia) return preco;
    const auto indice = indicePreco(sale.TabelaPrecoIndice);
    if (!indice) return preco;
    // Formatting with the unit-price mask and reading back rounds to the decimals the mask allows.
    // Index 1.10 on 50 gives 55; if the text cannot be read back, the price stays without the
    // index.
    return vd::strToFloat(vd::formatFloat(ws.MascaraValorUnitario, *indice * preco)).value_or(preco);
  };
  // The negotiation is read only when there is a discount it could give.
  auto negociaDesconto = [&](const QString& negociacao) {
    if (desconto <= 0) return false;
    const auto n = negociacaoDoItem(negociacao);
    return n && verdadeiro(*n, "NEG_DESCONTO");
  };
  // The covenant's percentage for the product: the cash discount of the covenant, else its group's.
  auto percentualConvenio = [&]() -> std::optional<double> {
    // An empty result at any step means no covenant discount: product not entitled, customer
    // without covenant, or covenant or group row not found.
    if (!verdadeiro(p, "PRO_DESCTOCONV")) return std::nullopt;
    const auto clicom = db().selectFirst(QStringLiteral("CLI_CONVENIO"),
                                         QStringLiteral("FROM CLICOM WHERE CLI_CODIGO = :C"), {{"C", clienteCodigo}});
    if (!clicom || itens::texto(*clicom, "CLI_CONVENIO").isEmpty()) return std::nullopt;
    const QString convenio = itens::texto(*clicom, "CLI_CONVENIO");
    const auto conv = db().selectFirst(QStringLiteral("CONV_DESCONTOVISTA"),
                                       QStringLiteral("FROM CONVENIO WHERE CONV_CODIGO = :C"), {{"C", convenio}});
    if (!conv) return std::nullopt;
    // A cash discount of zero does not end the search; it hands over to the percentage of the
    // product's group.
    if (numero(*conv, "CONV_DESCONTOVISTA") != 0) return numero(*conv, "CONV_DESCONTOVISTA");
    const auto g = db().selectFirst(QStringLiteral("CONVG_DESCONTO"),
                                    QStringLiteral("FROM CONVENIOGRUPO WHERE CONVG_CONVENIO = :C AND CONVG_GRUPO = :G"),
                                    {{"C", convenio}, {"G", itens::texto(p, "PRO_GRUPO")}});
    if (!g) return std::nullopt;
    return numero(*g, "CONVG_DESCONTO");
  };
  // The birthday percentage when the customer was born in the month of the sale; 0 otherwise.
  auto percentualAniversario = [&]() {
    if (!d.cliente) return 0.0;
    if (!aniversariante(*d.cliente, d.hoje)) return 0.0;
    // A parameter that is not a number counts as 0, which callers take as no birthday discount.
    return vd::strToFloat(::funcoes::LeParametroG(QStringLiteral("4.18.279"))).value_or(0);
  };

  // Read before anything else, since for a resumed order this is the price the steps carry
  // forward.
  double preco = valorCampo(VPedvi_ValorUnit);
  if (caminhoBarra) {
    if (!retomado) preco = base;
    // Unless PAR_PEDREPRE is "True", the negotiation comes from INF_CLIENTE, the budget one first
    // and the general one when that is empty; otherwise it is the sale's own.
    const QString negociacao = paramp("PAR_PEDREPRE") != u"True"
                                   ? (d.inf && !itens::texto(*d.inf, "NEGOCIACAORIZIZAORCAMENTO").isEmpty()
                                          ? itens::texto(*d.inf, "NEGOCIACAORIZIZAORCAMENTO")
                                          : (d.inf ? itens::texto(*d.inf, "NEGOCIACAO") : QString()))
                                   : sale.Negociacao;
    if (!retomado && !bloqueia) {
      if (negociaDesconto(negociacao)) preco = percentual ? preco - preco * desconto / 100 : preco - desconto;
      // Reset first because the final steps take any non-zero value here as the price to discount
      // from.
      item.ValorPromocao = 0;
      if (promocao) {
        // The promotion price replaces the negotiated one; the two do not add up.
        item.ValorPromocao = numero(p, "PRO_VALORPROMOCAO");
        preco = item.ValorPromocao;
        item.PrecoPromocional = true;
      }
      if (const auto conv = percentualConvenio()) {
        // The amount is stored as well as subtracted, so the final steps can apply it again after
        // the price has been rebuilt from the base.
        item.DescontoConvenio = Arredonda(*conv * preco / 100, 2);
        preco -= item.DescontoConvenio;
      }
      item.DescontoAniversario = 0;
      if (const double pa = percentualAniversario(); pa > 0) {
        const auto indice = indicePreco(sale.TipoPrecoNegociacao);
        item.DescontoAniversario = indice ? Arredonda(*indice * (preco * pa) / 100, 2) : Arredonda(preco * pa / 100, 2);
        preco -= Arredonda(preco * pa / 100, 2);
      }
    } else if (!retomado && promocao) {
      // Products with blocked discounts still get their promotion, without covenant or birthday
      // discounts on top.
      preco = numero(p, "PRO_VALORPROMOCAO");
      item.PrecoPromocional = true;
    }
  } else {
    // The code path starts from the registered price, as the field bound to the product showed it.
    if (!retomado) preco = vista;
    if (!bloqueia) {
      item.ValorPromocao = 0;
      if (promocao) {
        if (!retomado) {
          item.ValorPromocao = numero(p, "PRO_VALORPROMOCAO");
          preco = item.ValorPromocao;
          item.PrecoPromocional = true;
        }
      } else if (desconto > 0 && !retomado) {
        preco -= desconto * preco / 100;
      } else if (!retomado) {
        // On this path the covenant amount is only stored; the final steps take it off the price.
        if (const auto conv = percentualConvenio()) item.DescontoConvenio = *conv * preco / 100;
      }
      if (!retomado) {
        item.DescontoAniversario = 0;
        if (const double pa = percentualAniversario(); pa > 0) {
          if (const auto indice = indicePreco(sale.TipoPrecoNegociacao))
            item.DescontoAniversario = Arredonda(*indice * (preco * pa) / 100, 2);
          preco -= Arredonda(preco * pa / 100, 3);
        }
      }
    } else if (verdadeiro(p, "PRO_PROMOCAO") && dataColuna(p, "PRO_DATAFINAL") >= d.hoje && !retomado) {
      preco = numero(p, "PRO_VALORPROMOCAO");
      item.PrecoPromocional = true;
    }
  }

  // The negotiation of the sale.
  if (!retomado && negociaDesconto(sale.Negociacao.toUpper()))
    preco = percentual ? base - base * desconto / 100 : base - desconto;

  // The item discount typed before the product, within the margin or released by a supervisor.
  auto recusaDesconto = [&](const QString& texto, bool limpa) {
    // The discount is zeroed before RecusaProduto is called, so a refused value is already gone
    // whatever that call does.
    item.DescontoItem = 0;
    if (limpa) sale.FaseEntrada.clear();
    RecusaProduto(texto, limpa);
  };
  // The flag alone decides here, without the dates: a flagged product takes no typed item
  // discount.
  if (!verdadeiro(p, "PRO_PROMOCAO")) {
    // Without a PARAMP row the margin is 0, so any positive discount asks for a supervisor.
    const double margem = d.paramp ? numero(*d.paramp, "PAR_MARGEMSUP") : 0;
    const QString descvp = paramp("PAR_DESCVP");
    if (descvp == u"V" || descvp == u"P") {
      // With "V" the typed amount is held against the margin's share of the cash price: margin 10
      // on 50 lets 5.00 through and 5.01 asks for release. With "P" the two percentages are
      // compared directly, so 10 passes and 10.5 asks. A discount equal to the margin never asks.
      const bool excede = descvp == u"V" ? Arredonda(item.DescontoItem, 2) > Arredonda(margem * vista / 100, 2)
                                         : item.DescontoItem > margem;
      if (excede) {
        const auto lib = ::funcoes::PedeSenhaSupervisor(QStringLiteral("4.01.10.008"),
                                                        QStringLiteral("VENDRINO - Valor do desconto ultrapassado"));
        if (!lib.Liberado) recusaDesconto(QStringLiteral("Desconto superior ao permitido!"), true);
        LiberacaoDescontoItem(lib.UsuarioSupervisor, descvp == u"P");
      }
      if (descvp == u"V") {
        // Checked even after a supervisor's release, and against the cash price rather than the
        // base. A discount equal to the price is refused too.
        if (vista <= item.DescontoItem)
          RecusaProduto(
              QStringLiteral("O desconto do item tem que ser menor que seu valor unitário!\rDesconto Cancelado!"));
        // Starts again from the base and drops the reductions made so far; covenant and birthday
        // come back below from their stored amounts. Base 100 with a stored covenant of 5 and no
        // item discount is 100 here and 95 at the end.
        if (!retomado) preco = aplicaIndice(base - item.DescontoItem);
      } else if (!retomado) {
        // The percentage comes off before the index: base 80 with 5% is 76, and the index
        // multiplies that 76.
        preco = aplicaIndice(base - base * item.DescontoItem / 100);
      }
    }
  } else if (item.DescontoItem > 0) {
    // Passing false leaves FaseEntrada as it was; only the discount is cleared.
    recusaDesconto(QStringLiteral("Não é possível dar desconto em produtos com promoção!"), false);
  } else if (promocaoGradeValida(d.grade, d.hoje)) {
    preco = numero(p, "PRO_VALORPROMOCAO");
  }

  // Steps of both engines: the service's price, the covenant and birthday discounts on the promotion or
  // the price, and the customer's price table.
  if (item.ValorServico != 0) preco = item.ValorServico;
  if (!bloqueia) {
    // The rounded amounts serve only as tests, so less than half a cent counts as no discount; the
    // subtractions use the stored values.
    const double conv = Arredonda(item.DescontoConvenio, 2);
    const double aniv = Arredonda(item.DescontoAniversario, 2);
    if (conv > 0)
      preco = item.ValorPromocao != 0 ? item.ValorPromocao - item.DescontoConvenio : preco - item.DescontoConvenio;
    if (aniv > 0)
      preco = item.ValorPromocao != 0 ? Arredonda(item.ValorPromocao - item.DescontoAniversario, 2)
                                      : Arredonda(preco - item.DescontoAniversario, 2);
    // On a promotion each step above starts again from the promotion price, so the birthday step
    // overwrites the covenant's. This one joins them: promotion 40, covenant 2 and birthday 4 go
    // through 38 and 36 to 34. Off promotion no joining is needed, as both already came off the
    // running price: 50, 48, 44.
    if (conv > 0 && aniv > 0 && item.ValorPromocao != 0)
      preco = Arredonda(item.ValorPromocao - (item.DescontoAniversario + item.DescontoConvenio), 2);
  }
  if (db().isFirebird() && sale.IdTabelaPreco > 0) {
    // Runs last and receives the price worked out so far, so the customer's table has the final
    // word over every discount above.
    preco = ::funcoes::PrecoTabelaProduto(sale.IdTabelaPreco, itens::texto(p, "PRO_CODIGO"), clienteCodigo, preco);
    // Rounds the table's result to the unit-price mask, keeping it unrounded if the text does not
    // read back as a number.
    preco = vd::strToFloat(vd::formatFloat(ws.MascaraValorUnitario, preco)).value_or(preco);
  }
  // The only write to the field in this method; until here the screen keeps the earlier price.
  defineCampo(VPedvi_ValorUnit, preco);
}

// Called while the released discount is still in the item, since the text takes the percentage
// from there. A discount typed as an amount leaves no row, and neither does a sale without a
// recording object.
void TFVendaRiziza::LiberacaoDescontoItem(const QString& supervisor, bool percentual) {
  // A released percentage is written to the sale's audit rows, with the supervisor, never a password.
  if (!percentual || !gravacao) return;
  gravacao->LogOperacao(
      *this, sale.NumeroPedido, VPedv_Cliente->text().trimmed(),
      QStringLiteral("Permissão concedida pelo usuário: ") + supervisor + QStringLiteral(" para dar um desconto de ") +
          vd::formatFloat(u"#,#0.00", item.DescontoItem) + QStringLiteral("% no produto ") + PProduto->text() +
          QStringLiteral(" ocorrido em ") + panel(6) + QStringLiteral(" ref. Pedido ") + sale.NumeroPedido,
      QStringLiteral("Venda Balcão "));
}

}  // namespace riziza
