// The quantity field's enter event, which turns the product field's text into an item (scale, product,
// unit price) and completes the entry, and the item total's exit, which hands the item to the recording.
#include <QDateTime>
#include <cmath>

#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/ui/guard.h"
#include "riziza/entradaitens_p.h"
#include "riziza/gradeb.h"
#include "riziza/orbefuncoes.h"
#include "riziza/tcentre_beneficio.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"
#include "shared/pedidos.h"
#include "shared/produtos.h"

namespace riziza {

using namespace itens;

void TFVendaRiziza::VPedvi_QtdeEnter() {
  BloqueioEntrada bloqueio;
  item.PrecoPromocional = false;
  item.QtdeVisitada = true;
  if (UsaGradeTamanhos(*this)) AbreTela(QStringLiteral("TFGradeB"));
  const QString texto = VPedvi_Produto->text().trimmed();
  // A tab brought into the sale.
  if (::funcoes::LeParametroG(QStringLiteral("4.18.036")).left(3) == u"Sim" &&
      GroupBox2->title() == u"Venda com Comanda" && LbClienteProd->text() == u"Venda com Comanda" &&
      !sale.ImportandoComanda)
    ImportaComanda();
  // A stored order or quote typed in quote mode becomes the sale.
  if (sale.PedidoRetomado.isEmpty() && GroupBox2->title() == u"Venda com Orçamento") return ImportaOrcamento();
  // A weighable product (found by its bar code) takes its weight from the scale.
  const auto pesavel = texto.isEmpty() ? std::nullopt : produtoDoItem({}, texto);
  if (estacao().ModeloBalanca != u"NENHUMA" && pesavel && verdadeiro(*pesavel, "PRO_PESAVEL")) LePesoBalanca();
  ConsultaProdutoVenda();
  CompletaEntradaItem();
}

void TFVendaRiziza::CompletaEntradaItem() {
  AplicaPreAutorizacao(*this);
  // A number typed before a product sold by value is its value.
  const QString calcula = itens::texto(item.Produto, "PRO_CALCULAQV").isEmpty()
                              ? QStringLiteral("Q")
                              : itens::texto(item.Produto, "PRO_CALCULAQV");
  if (item.QtdeAntesProduto && calcula == u"V") {
    const double valor = valorCampo(VPedvi_Qtde);
    defineCampo(VPedvi_Qtde, 1);
    defineCampo(VPedvi_ValorUnit, valor);
    defineCampo(VPedvi_ValorTotal, valor);
  }
  const auto paramp = linhaParametros("PARAMP");
  const QString alteraQtde = paramp ? itens::texto(*paramp, "PAR_ALTERAQTDE") : QString();
  item.QtdeAntesProduto = false;
  // The Orbe trace times the way back from the last item recorded to this one.
  item.HoraNovoItem = vd::clock().now();
  UOrbeFuncoes::GravaLogOrbe(*this, QStringLiteral("Voltando para vender um novo item: ") +
                                        item.HoraNovoItem.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
  UOrbeFuncoes::GravaLogOrbe(*this, QStringLiteral("Tempo após gravar o item e voltar para vender um novo : ") +
                                        UOrbeFuncoes::SegundosDesde(item.HoraGravouItem) + QStringLiteral(" segundos"));
  const bool especial = sale.VendaPopular || sale.VendaEPharma || sale.VendaPharmaLink;
  if (alteraQtde == u"True") return;  // the operator confirms or changes the quantity
  if (!VPedvi_ValorUnit->isReadOnly()) {
    if (!sale.VendaPopular) VPedvi_ValorUnit->setFocus();
  } else if (!VPedvi_ValorTotal->isReadOnly()) {
    VPedvi_ValorTotal->setFocus();
    VPedvi_ValorTotal->selectAll();
  } else if (alteraQtde == u"False" && !especial) {
    VPedvi_ValorTotalExit();
  }
}

namespace {
// The item fields' ranges on the sale screen.
constexpr double kQtdeMinima = -9999999, kValorMinimo = -9999999999, kValorMaximo = 9999999999;

// The message, then the focus on the field to correct, its text kept and selected; the entry ends there.
[[noreturn]] void recusaValorItem(QLineEdit* campo, const QString& erro) {
  ::funcoes::MensagemSistema(erro);
  campo->setFocus();
  campo->selectAll();
  vd::abortSilently();
}

void confereLimites(QLineEdit* campo, const QString& nome, double valor, double minimo, double maximo) {
  if (valor >= minimo && valor <= maximo) return;
  recusaValorItem(campo, nome + QStringLiteral(" fora dos limites permitidos (de ") +
                             vd::formatFloat(u",0.##", minimo) + QStringLiteral(" a ") +
                             vd::formatFloat(u",0.##", maximo) + QStringLiteral(")."));
}
}  // namespace

double TFVendaRiziza::valorItem(QLineEdit* campo, const QString& nome, double minimo, double maximo) {
  const QString texto = campo->text().trimmed();
  const auto valor = texto.isEmpty() ? std::optional<double>(0) : vd::strToFloat(texto);
  if (!valor || !std::isfinite(*valor))
    recusaValorItem(campo, u'\'' + texto + QStringLiteral("' não é um valor válido para ") + nome + u'.');
  confereLimites(campo, nome, *valor, minimo, maximo);
  return *valor;
}

void TFVendaRiziza::VPedvi_ValorTotalExit() {
  // Nothing out of range reaches the recording: the quantity, then the prices as typed or computed.
  const double qtde = valorItem(VPedvi_Qtde, QStringLiteral("Quantidade / Peso"), kQtdeMinima, kValorMaximo);
  valorItem(VPedvi_ValorUnit, QStringLiteral("Valor Unitário"), kValorMinimo, kValorMaximo);
  const double total = valorItem(VPedvi_ValorTotal, QStringLiteral("Valor Total"), kValorMinimo, kValorMaximo);
  if (!VPedvi_ValorTotal->isReadOnly() && total != 0 && qtde != 0) {
    const QSignalBlocker semTotal(VPedvi_ValorUnit);  // the total typed stays as typed
    defineCampo(VPedvi_ValorUnit, total / qtde);
  }
  // The recording makes a product's total from the quantity and the unit price, and the total field does not
  // follow a quantity typed after the price was set: that product must fit the total's range as well.
  confereLimites(VPedvi_Qtde, QStringLiteral("Valor Total"), qtde * valorCampo(VPedvi_ValorUnit), kValorMinimo,
                 kValorMaximo);
  fundoBranco(VPedvi_ValorTotal);
  if (!gravacao) {
    ::funcoes::MensagemSistema(QStringLiteral("A gravação da venda não está disponível nesta instalação."));
    VPedvi_Produto->setFocus();
    vd::abortSilently();
  }
  if (sale.GravaCabecalho) {
    sale.FaseEntrada = QStringLiteral("Pedido");
    gravacao->GravarPedido(*this);
    sale.GravaCabecalho = false;
  }
  sale.FaseEntrada = QStringLiteral("Itens");
  item.HoraGravouItem = vd::clock().now();

  ItemEntregue entregue;
  entregue.Produto = VPedvi_Produto->text();
  entregue.CodigoBusca = item.CodigoBusca;
  entregue.ProdutoLinha = item.Produto;
  entregue.Descricao = PProduto->text();
  entregue.Qtde = valorCampo(VPedvi_Qtde);
  entregue.ValorUnit = valorCampo(VPedvi_ValorUnit);
  entregue.ValorTotal = valorCampo(VPedvi_ValorTotal);
  entregue.PrecoPromocional = item.PrecoPromocional;
  entregue.ValorPromocao = item.ValorPromocao;
  entregue.DescontoConvenio = item.DescontoConvenio;
  entregue.DescontoAniversario = item.DescontoAniversario;
  entregue.DescontoItem = item.DescontoItem;
  entregue.TabelaServico = item.TabelaServico;
  entregue.DescricaoServico = item.DescricaoServico;
  entregue.ValorServico = item.ValorServico;
  entregue.FaseEntrada = sale.FaseEntrada;
  entregue.ImportandoComanda = sale.ImportandoComanda;
  entregue.ItemComanda = item.ItemComanda;
  // The product's own columns the sale list reads.
  item.ProValorVista = numero(item.Produto, "PRO_VALORVISTA");
  item.ProBloqueiaDesconto = itens::texto(item.Produto, "PRO_BLOQUEIADESCONTO");
  item.ProDesctoConv = itens::texto(item.Produto, "PRO_DESCTOCONV");
  item.ProGrupo = itens::texto(item.Produto, "PRO_GRUPO");
  item.ProAlteraNomeProdVenda = itens::texto(item.Produto, "PRO_ALTERANOMEPRODVENDA");
  const ItemGravado gravado = gravacao->Edit1Enter(*this, entregue);
  item.SequenciaGravada = gravado.Sequencia;
  InsItem(gravado);
  // What belonged to this item does not carry over to the next one.
  item.DescontoItem = item.DescontoConvenio = item.DescontoAniversario = item.ValorPromocao = item.ValorServico = 0;
  item.TabelaServico.clear();
  item.DescricaoServico.clear();

  if (::funcoes::ParametroIgual(QStringLiteral("4.18.313"), QStringLiteral("Sim")))
    PTotal->setText(vd::currToStrF(
        vd::Currency::fromDouble(::funcoes::TotalItensPedido(sessao().Empresa, sale.NumeroPedido)), 2, true));
  esqueceLeiturasDoItem();
  VPedvi_Produto->clear();
  VPedvi_Produto->setFocus();
}

}  // namespace riziza
