#include "riziza/operacoesfiscais.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_cupom.h"
#include "riziza/gravacao.h"
#include "riziza/printouts/cancelamentonaofiscal.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/lancadores.h"
#include "shared/pedidos.h"

namespace riziza::operacoesfiscais {

namespace {

const QString kTitulo = QStringLiteral("Venda Balcão");
const QString kDireito = QStringLiteral("4.19.02.005");

QString campo(const Row& r, const char* nome) {
  return r.value(QString::fromLatin1(nome)).toString().trimmed();
}

void erro(const QString& texto) {
  vd::inputGate().unblock();
  vd::messageBox(texto, kTitulo, vd::BoxIcon::Error);
}

// The user who released the cancellation when the operator lacks the right; empty otherwise.
QString supervisor(TFVendaRiziza& v, bool automatico) {
  if (automatico) return {};
  const QString quem =
      ::funcoes::VerificaPermissaoSupervisor(kDireito, QStringLiteral("Usuário sem permissão para Cancelar Cupom!"));
  return quem.compare(v.sessao().UsuarioLogado, Qt::CaseInsensitive) == 0 ? QString() : quem;
}

// Whether the order was paid on a form that prints a card or credit voucher after the coupon.
bool pagoComVinculado(TFVendaRiziza& v, const QString& empresa, const QString& numero) {
  return v.db()
      .selectFirst(QStringLiteral("PEDVV_NUMEROPED"),
                   QStringLiteral("FROM PEDIVEV JOIN COBRA ON COB_DESCRICAO = PEDVV_COBRANCA WHERE PEDVV_EMPRESA = :E "
                                  "AND PEDVV_NUMEROPED = :P AND (COB_IMPRIMEVINCULADO = 'True' OR COB_HABILITATEF = "
                                  "'True' OR COB_TRNCENTRE = 'True')"),
                   {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), numero}})
      .has_value();
}

// The printer's coupon that a cancellation would hit must be the order's: the open one when the order's
// coupon never closed, else the last one, whose number was recorded with the order. The vouchers of an order
// paid on such a form follow its coupon: then the printer's coupon counter (CCF) must be the order's, and the
// printer itself refuses the cancellation when anything else was printed after the coupon.
bool cupomDoPedido(TFVendaRiziza& v, const Row& pedido, QString& coo) {
  const QString gravado = campo(pedido, "PEDV_COO");
  if (const auto aberto = CupomAbertoNaImpressora(v)) {
    coo = *aberto;
    return gravado.isEmpty() || gravado == coo;
  }
  coo = UltimoCooImpressora(v).value_or(QString());
  if (!gravado.isEmpty() && gravado == coo) return true;
  const int ccf = campo(pedido, "PEDV_CCF").toInt();
  if (gravado.isEmpty() || ccf <= 0 ||
      !pagoComVinculado(v, campo(pedido, "PEDV_EMPRESA"), campo(pedido, "PEDV_NUMERO")))
    return false;
  if (ContadorCupomImpressora(v) != ccf) return false;
  coo = gravado;
  return true;
}

}  // namespace

bool CancelaUltimoCupom(TFVendaRiziza& v, bool automatico, const TelaRelatorio& tela) {
  for (QWidget* campo : {static_cast<QWidget*>(v.VPedvi_Qtde), static_cast<QWidget*>(v.VPedvi_ValorUnit),
                         static_cast<QWidget*>(v.VPedvi_ValorTotal)})
    campo->setEnabled(true);
  const QString liberou = supervisor(v, automatico);
  const bool corVermelha = v.estacao().ImpressoraConectada;
  if (!automatico) {
    vd::inputGate().unblock();
    if (!::funcoes::PerguntaSimNao(kTitulo, corVermelha
                                                ? QStringLiteral("Você tem certeza de que deseja cancelar o último "
                                                                 "Cupom emitido ?")
                                                : QStringLiteral("Você tem certeza de que deseja cancelar o último "
                                                                 "Pedido ?")))
      return false;
  }
  // Only this register's orders: another register's later sale is not ours to undo.
  const QString caixa = v.panel(1).trimmed();
  const QString empresa = v.sessao().Empresa;
  const auto pedido = v.db().selectFirst(
      QStringLiteral("*"),
      QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_CAIXA = :C ORDER BY PEDV_NUMERO DESC"),
      {{QStringLiteral("E"), empresa}, {QStringLiteral("C"), caixa}});
  if (!pedido) {
    erro(QStringLiteral("Não há pedido do caixa ") + caixa + QStringLiteral(" para cancelar."));
    return false;
  }
  const QString numero = campo(*pedido, "PEDV_NUMERO");
  if (campo(*pedido, "PEDV_STATUS") == u"C") {
    erro(QStringLiteral("O último pedido do caixa (") + numero + QStringLiteral(") já está cancelado."));
    return false;
  }
  // On a SAT workstation the order's CF-e goes first: the SAT package cancels one it issued (a refusal is told
  // by the package and leaves the order); the row of one never issued goes with the order.
  const bool sat = v.estacao().ModeloImpressora.trimmed() == u"SAT";
  DocumentoCancelado documento;
  bool cfeCancelado = false;
  if (sat) {
    documento.tipo = QStringLiteral("SA");
    if (campo(*pedido, "PEDV_NOTAFISCAL").isEmpty()) {
      documento.apaga = true;
    } else {
      cfeCancelado = ::funcoes::CarregaBPL(::funcoes::kPacoteSat, numero, {}, {}, QStringLiteral("C"), false);
      vd::inputGate().unblock();
      if (!cfeCancelado) return false;
    }
  }
  const bool fiscal = !sat && (corVermelha || !::funcoes::PedidoSemCupom(numero));
  QString coo;
  const bool naImpressora = fiscal && v.estacao().ImpressoraConectada;
  if (naImpressora) {
    if (!cupomDoPedido(v, *pedido, coo)) {
      erro(QStringLiteral("O último cupom da impressora (COO ") + (coo.isEmpty() ? QStringLiteral("?") : coo) +
           QStringLiteral(") não é o do pedido ") + numero + QStringLiteral(". Nada foi cancelado."));
      return false;
    }
    // A refusal is shown by the printer routine and ends here, the order untouched.
    CancelaUltimoCupomImpressora(v, numero, tela);
  }
  // Without a coupon cancelled on the printer the text printer gets a receipt, read before the reversal takes
  // the instalments away and printed only once the order is reversed, so paper never says more than the rows.
  std::optional<impressao::CancelamentoNaoFiscal> recibo;
  if (!naImpressora && !sat) recibo = impressao::DadosCancelamentoNaoFiscal(v, numero);
  GravacaoRiziza gravacao;
  try {
    if (!gravacao.CancelaPedido(v, numero, documento)) return false;
  } catch (const vd::SilentAbort&) {
    throw;
  } catch (const std::exception& e) {
    const QString cancelado =
        cfeCancelado    ? QStringLiteral("O CF-e foi cancelado no SAT, mas ")
        : coo.isEmpty() ? QString()
                        : QStringLiteral("O cupom ") + coo + QStringLiteral(" foi cancelado na impressora, mas ");
    erro(cancelado + QStringLiteral("o pedido ") + numero + QStringLiteral(" não pôde ser estornado: ") +
         QString::fromUtf8(e.what()));
    return false;
  }
  if (recibo) {
    try {
      impressao::ImprimeCancelamentoNaoFiscal(v, *recibo);
    } catch (const vd::SilentAbort&) {
      throw;
    } catch (const std::exception&) {
      // A printer failing on the receipt does not undo a cancellation already recorded.
    }
  }
  const QString cliente = campo(*pedido, "PEDV_CLIENTE");
  if (!liberou.isEmpty())
    ::funcoes::GravaAtendimentoPedido(
        empresa, numero, liberou,
        ::funcoes::TextoLiberacaoSupervisor(v.sessao().UsuarioLogado, QStringLiteral("cancelar cupom"), liberou));
  if (automatico)
    gravacao.LogOperacao(
        v, numero, cliente,
        QStringLiteral("Cancelamento automático do cupom COO ") + coo + QStringLiteral(" do pedido ") + numero,
        QStringLiteral("Venda Balcão "));
  // The sale screen starts afresh: no pharmacy-programme sale pending, the next order number read again.
  v.sale.VendaPopular = false;
  v.Timer1Timer();
  v.sale.NovoNumeroPedido = true;
  vd::inputGate().unblock();
  vd::messageBox(sat      ? QStringLiteral("Último Cupom Fiscal Eletrônico Cancelado com Sucesso!")
                 : fiscal ? QStringLiteral("Último Cupom Cancelado com Sucesso!")
                          : QStringLiteral("Último Pedido Cancelado com Sucesso!"),
                 kTitulo, vd::BoxIcon::Information);
  return true;
}

}  // namespace riziza::operacoesfiscais
