#include "riziza/fechamento_documento.h"

#include "platform/ui/inputgate.h"
#include "riziza/caixa_vales.h"
#include "riziza/clienteb.h"
#include "riziza/entradaitens_p.h"
#include "riziza/funcoesnfce.h"
#include "riziza/gravacao_p.h"
#include "riziza/orbe_vinculados.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"
#include "shared/lancadores.h"
#include "shared/parametros.h"

namespace riziza {

namespace {

// The drawer command of the sale screen; the close opens it for itself, without the operator's right.
void abreGaveta(TFVendaRiziza& v) {
  v.sale.GavetaLiberada = true;
  v.Panel8Click();
  v.sale.GavetaLiberada = false;
}

void emiteCFe(TFVendaRiziza& v, const QString& empresa, const QString& pedido) {
  if (!::funcoes::CarregaBPL(::funcoes::kPacoteSat, pedido, {}, {}, QStringLiteral("G"), false)) return;
  const auto inf = v.linhaParametros("INF_CLIENTE");
  if (inf && itens::texto(*inf, "FARMACIA") == u"True") {
    // The PharmaLink confirmation refers to the sale by its CF-e number.
    const QString cfe = ::funcoes::RetornaNumeroCFePedido(::funcoes::kPacoteSat,
                                                          QStringLiteral("fncRetornaNumeroCFe_By_Pedido"), pedido);
    if (v.sale.VinculadoPharmaLinkPendente) v.dev.CooCupomPBM = cfe;
  }
  UOrbeFuncoes::ImprimeVinculados(v, empresa, pedido);
  ImprimeValesDocumento(v.db(), true, empresa, pedido, true, v.sale.pagamento.EmiteContraVale);
  abreGaveta(v);
}

void emiteNFCe(TFVendaRiziza& v, const QString& empresa, const QString& pedido) {
  Database& db = v.db();
  if (!db.isFirebird()) {
    ::funcoes::MensagemSistema(
        QStringLiteral("Atenção!\rOperação permitida apenas para versão VENDRINO FIREBIRD.\rOperação será cancelada!"));
    return;
  }
  vd::inputGate().unblock();
  v.PMsgEcfTef->clear();
  const auto cab = db.selectFirst(QStringLiteral("PEDV_CLIENTE, PEDV_EMPRESA"),
                                  QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
                                  {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}});
  if (!cab) return;
  TFClienteB cadastro(v);
  // The issuing program takes the sale's change, as the change panel shows it.
  GeraNFCePedido(db, gravacao::texto(*cab, "PEDV_CLIENTE"), gravacao::texto(*cab, "PEDV_EMPRESA"),
                 v.sessao().UsuarioLogado, pedido, v.sale.pagamento.ValorTroco.toDouble(), cadastro);
  // With the simple customer lookup the vouchers and the drawer wait for the tax authority's answer.
  if (::funcoes::LeParametroG(QStringLiteral("4.18.277")) == u"Simples" && !StatusNFCePedido(db, empresa, pedido))
    return;
  ImprimeValesDocumento(db, false, empresa, pedido, true, false);
  abreGaveta(v);
}

}  // namespace

void EmiteDocumentoFechamento(TFVendaRiziza& v) {
  if (!gravacao::fiscal(v)) return;
  const QString modelo = v.estacao().ModeloImpressora.trimmed();
  const QString empresa = v.sessao().Empresa, pedido = v.sale.NumeroPedido;
  if (modelo == u"SAT")
    emiteCFe(v, empresa, pedido);
  else if (modelo == u"NFC-e")
    emiteNFCe(v, empresa, pedido);
}

}  // namespace riziza
