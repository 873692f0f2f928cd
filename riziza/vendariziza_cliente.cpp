// New sale and the customer field.
#include <QApplication>

#include "core/format.h"
#include "dialogs.h"
#include "shared/parametros.h"
#include "vendariziza.h"

namespace riziza {

void TFVendaRiziza::DefineModoFiscal(bool fiscal) {
  ws.ImpressoraConectada = fiscal;
  atualizaTela();
}

void TFVendaRiziza::TrataCabecalho(const QString& etapa) {
  const bool cliente = etapa != u"PRODUTO";
  LbClienteProd->setText(cliente ? QStringLiteral("Cliente") : QStringLiteral("Produto"));
  VPedv_Cliente->setVisible(cliente);
  PCliente->setVisible(cliente);
  VPedvi_Produto->setVisible(!cliente);
  PProduto->setVisible(!cliente);
}

void TFVendaRiziza::VPedv_ClienteEnter() {
  if (!Conexao) return;
  InputGate::block();
  Database& d = db();
  sale.ClienteConfirmado = false;
  auto inf = d.selectFirst(QStringLiteral("SELECT * FROM INF_CLIENTE"));
  auto infTexto = [&](const char* col) { return inf ? asText(inf->value(QString::fromLatin1(col))) : QString(); };

  VPedvi_ValorUnit->setReadOnly(infTexto("VLRUNITARIO") != u"True");
  VPedvi_ValorTotal->setReadOnly(infTexto("VLRTOTAL") != u"True");
  sale.IdTabelaPreco = 0;
  sale.PrimeiroProduto = true;
  sale.PagamentoTEFNoECF = false;
  sale.CodigoDependente.clear();
  sale.NomeDependente.clear();
  sale.PedidoAtual.clear();
  if (::funcoes::LeParametroG(QStringLiteral("4.18.281")) == u"Não") {
    PTotal->setText(vd::currToStrF(vd::Currency(), 2, true));
  }
  sale.UltimoPedidoGravado = QStringLiteral("Inicio");
  item.DescontoConvenio = 0;
  sale.CarneImpresso = false;
  sale.ValorNotaGerada = 0;
  sale.CnpjCpfCupom.clear();
  sale.DescricaoTipoComanda.clear();
  sale.NumeroComanda.clear();

  if (sale.RetornaPagamento) {
    sale.RetornaPagamento = false;
    VPedvv_Valor->setFocus();
    abortSilently();
  }

  if (ws.PDVOffLineConfigurado) ws.PDVOffLine = true;

  MemItens->clear();
  sale.EtapaEntrada = QStringLiteral("CLIENTE");
  sale.NoCampoCliente = true;
  sale.NovoNumeroPedido = true;
  item.DescontoItemInformado = 0;
  sale.AcrescimoDescontoPercentual = true;
  sale.ContadorItensDigiarte = 0;
  Timer2->stop();

  VPedv_Cliente->setText(infTexto("CLIENTEVISTA"));
  VPedv_PorDesconto->setText(QStringLiteral("0"));
  sale.AcrescimoDescontoVenda = vd::Currency();
  sale.RecuperaPedido = false;
  VPedv_PorDesconto->setEnabled(ws.UsaDesconto == u"True");
  sale.NumeroPedido.clear();
  VPedvi_Produto->setMaxLength(infTexto("CODIGORIZIZA") == u"B" ? 13 : 7);

  PCliente->clear();
  VPedvi_Produto->clear();
  PProduto->clear();
  for (QLineEdit* e : {VPedvi_Qtde, VPedvi_ValorUnit, VPedvi_ValorTotal}) e->setText(QStringLiteral("0"));

  VPedvv_Cobranca->clear();
  if (d.tableExists(QStringLiteral("COBRA"))) {
    for (const Row& r : d.select(QStringLiteral("SELECT COB_DESCRICAO, COB_OCULTARIZIZA, COB_TIPOCOB FROM COBRA ORDER BY "
                                                "COB_DESCRICAO"))) {
      if (asText(r.value(QStringLiteral("COB_OCULTARIZIZA"))) != u"True") {
        VPedvv_Cobranca->addItem(asText(r.value(QStringLiteral("COB_DESCRICAO"))));
      }
    }
    const int idx = VPedvv_Cobranca->findText(infTexto("COBRANCA"));
    if (idx >= 0) VPedvv_Cobranca->setCurrentIndex(idx);
    auto cob = d.selectFirst(QStringLiteral("SELECT COB_TIPOCOB FROM COBRA WHERE COB_DESCRICAO = :D"),
                             {{QStringLiteral("D"), VPedvv_Cobranca->currentText()}});
    if (cob) {
      Pagamento->setText(asText(cob->value(QStringLiteral("COB_TIPOCOB"))) == u"AV" ? QStringLiteral("VISTA")
                                                                                      : QStringLiteral("PRAZO"));
    }
  }
  VPedvv_Valor->setText(QStringLiteral("0"));
  sale.TipoComanda.clear();

  if (::funcoes::LeParametroG(QStringLiteral("4.18.059")) == u"Sim") Timer4->start(); else Timer4->stop();
  if (::funcoes::LeParametroG(QStringLiteral("4.18.187")) == u"Sim") VPedv_Cliente->selectAll();
  if (!item.QtdeVisitada) DefineModoFiscal(::funcoes::LeParametroG(QStringLiteral("4.18.276")) != u"Sim");
  InputGate::unblock();
}

}  // namespace riziza
