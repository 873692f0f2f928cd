// The quantity field's enter event, which turns the product field's text into an item (scale, product,
// unit price) and completes the entry, and the item total's exit, which hands the item to the recording.
#include <QDateTime>

#include "platform/core/format.h"
#include "platform/ui/guard.h"
#include "riziza/entradaitens_p.h"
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
  const QString texto = VPedvi_Produto->text().trimmed();
  // A tab brought into the sale.
  if (::funcoes::LeParametroG(QStringLiteral("4.18.036")).left(3) == u"Sim" &&
      GroupBox2->title() == u"Venda com Comanda" && LbClienteProd->text() == u"Venda com Comanda" &&
      !sale.ImportandoComanda)
    ImportaComanda();
  // A stored quote: its own entry is not part of this program yet.
  if (GroupBox2->title() == u"Venda com Orçamento") {
    ::funcoes::MensagemSistema(QStringLiteral("Importação de orçamento ainda não disponível nesta versão."));
    TrataCabecalho(QStringLiteral("PRODUTO"));
    VPedvi_Produto->setFocus();
    vd::abortSilently();
  }
  // A weighable product (found by its bar code) takes its weight from the scale.
  const auto pesavel =
      texto.isEmpty() ? std::nullopt : ::funcoes::ConsultaProduto({}, texto, {"PRO_PESAVEL", "PRO_ESTOQUEATUAL"});
  if (estacao().ModeloBalanca != u"NENHUMA" && pesavel && verdadeiro(*pesavel, "PRO_PESAVEL")) LePesoBalanca();
  ConsultaProdutoVenda();
  CompletaEntradaItem();
}

void TFVendaRiziza::CompletaEntradaItem() {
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
  const auto paramp = db().selectFirst(QStringLiteral("*"), QStringLiteral("FROM PARAMP"));
  const QString alteraQtde = paramp ? itens::texto(*paramp, "PAR_ALTERAQTDE") : QString();
  item.QtdeAntesProduto = false;
  item.HoraNovoItem = QDateTime::currentDateTime();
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

void TFVendaRiziza::VPedvi_ValorTotalExit() {
  const double total = valorCampo(VPedvi_ValorTotal);
  const double qtde = valorCampo(VPedvi_Qtde);
  if (!VPedvi_ValorTotal->isReadOnly() && total != 0 && qtde != 0) {
    const QSignalBlocker semTotal(VPedvi_ValorUnit);  // the total typed stays as typed
    defineCampo(VPedvi_ValorUnit, total / qtde);
  }
  VPedvi_ValorTotal->setStyleSheet(QStringLiteral("background:white"));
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
  item.HoraGravouItem = QDateTime::currentDateTime();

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
  VPedvi_Produto->clear();
  VPedvi_Produto->setFocus();
}

}  // namespace riziza
