// The buttons of the sale screen's function-key column. The keys of the screen run the same handlers, so a
// key, its button and its mini-keyboard character reach one operation.
#include <QMouseEvent>
#include <QTimer>

#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/entradaitens_p.h"
#include "riziza/portaserial.h"
#include "riziza/vendariziza.h"
#include "riziza/vendedor.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace riziza {

using namespace itens;

namespace {

// Panel6Click demands this right of the logged-in user before TFIF opens.
const QString kDireitoOperacoes = QStringLiteral("4.19.01.001");
// Checked twice in Panel8Click: first for the logged-in user, then for the supervisor who releases
// the drawer.
const QString kDireitoGaveta = QStringLiteral("4.19.02.019");

}  // namespace

// Input is unblocked first because a caller may hold it blocked, and the screen opened here needs
// it. Names starting with TFCons_ go to the abreConsulta hook when one is set; TFDesconto, for
// example, goes to telas either way.
void TFVendaRiziza::AbreTela(const QString& nome) {
  vd::inputGate().unblock();
  if (abreConsulta && nome.startsWith(QLatin1String("TFCons_"))) {
    abreConsulta(nome);
    return;
  }
  telas.abre(nome);
}

// Before any item is listed, and outside the PRODUTO stage, the button serves the customer field;
// otherwise it opens the product lookup, provided the field label starts with "Produto".
void TFVendaRiziza::Panel4Click() {
  if (sale.EtapaEntrada != u"PRODUTO" && MemItens->toPlainText().trimmed().isEmpty()) {
    if (sale.EtapaEntrada != u"CLIENTE") return;
    BotaoPressionado botao(Panel1, "Panel4");
    const QString modelo = ::funcoes::LeParametroG(QStringLiteral("4.18.277"));
    // Any other parameter value opens no lookup, yet the blank-field default below still applies.
    if (modelo == u"Simples" || modelo == u"Completa") {
      sale.FormOrigemConsulta =
          modelo == u"Simples" ? QStringLiteral("FVendaRiziza") : QStringLiteral("FVendaRizizaCompleta");
      AbreTela(modelo == u"Simples" ? QStringLiteral("TFCons_ClientesB") : QStringLiteral("TFCons_Clientes"));
      TrataCabecalho(QStringLiteral("CLIENTE"));
      VPedv_Cliente->setFocus();
      VPedv_Cliente->selectAll();
    }
    // A customer field left blank takes CLIENTEVISTA from INF_CLIENTE, or stays empty when that
    // row does not exist.
    if (VPedv_Cliente->text().trimmed().isEmpty()) {
      const auto inf = linhaParametros("INF_CLIENTE");
      VPedv_Cliente->setText(inf ? itens::texto(*inf, "CLIENTEVISTA") : QString());
    }
    return;
  }
  if (LbClienteProd->text().startsWith(QLatin1String("Produto"))) {
    BotaoPressionado botao(Panel1, "Panel4");
    AbreTela(QStringLiteral("TFCons_ProdutoB"));
  }
}

void TFVendaRiziza::MostraVendedor() {
  vd::inputGate().unblock();
  TFVendedor vendedor(*this);
  if (mostraVendedor) {
    mostraVendedor(vendedor);
  } else {
    // exec blocks until the dialog closes, so FormActivate is queued beforehand and runs inside
    // the dialog's event loop. With the dialog as context object, the call is dropped if the
    // dialog is destroyed first. runGuarded keeps an abort from escaping into Qt.
    QTimer::singleShot(0, &vendedor, [&vendedor] { vd::runGuarded([&vendedor] { vendedor.FormActivate(); }); });
    vd::dialogHost().exec(vendedor);
  }
}

void TFVendaRiziza::TrocaVendedor() {
  // Once the order has items the change is refused, and the operator is put back in the product
  // field.
  if (!PedidoSemItens()) {
    ::funcoes::MensagemSistema(
        QStringLiteral("Não é permitido trocar de vendedor ou caixa no meio de uma venda! Verifique!"));
    TrataCabecalho(QStringLiteral("PRODUTO"));
    VPedvi_Produto->setFocus();
    // The abort unwinds out of the handler, so neither the seller dialog nor the return to the
    // customer field below is reached.
    vd::abortSilently();
  }
  {
    // The inner block ends the button's pressed state before the focus moves.
    BotaoPressionado botao(Panel1, "Panel2");
    MostraVendedor();
  }
  TrataCabecalho(QStringLiteral("CLIENTE"));
  VPedv_Cliente->setFocus();
}

void TFVendaRiziza::Panel2Click() {
  if (sale.EtapaEntrada == u"CLIENTE" || sale.EtapaEntrada == u"PRODUTO") TrocaVendedor();
}

void TFVendaRiziza::Panel10Click() {
  BotaoPressionado botao(Panel1, "Panel10");
  AbreTela(QStringLiteral("TFDesconto"));
}

void TFVendaRiziza::Panel7Click() {
  // The lookup opens only while the sale is still in the customer field.
  if (!sale.NoCampoCliente) return;
  BotaoPressionado botao(Panel1, "Panel7");
  // The customer of the last order in the order of company, register, issue date and load, for the lookup.
  const auto ultimo = db().selectFirst(QStringLiteral("PEDV_CLIENTE"),
                                       QStringLiteral("FROM PEDIVE ORDER BY PEDV_EMPRESA DESC, PEDV_CAIXA DESC, "
                                                      "PEDV_DATAEMISSAO DESC, PEDV_CARGA DESC"));
  // With no order on file the value becomes empty, so none remains from an earlier press.
  sale.ClienteUltimoPedido = ultimo ? itens::texto(*ultimo, "PEDV_CLIENTE") : QString();
  AbreTela(QStringLiteral("TFCons_PedidoB"));
}

void TFVendaRiziza::Panel6Click() {
  if (sale.EtapaEntrada != u"CLIENTE") return;
  if (!::funcoes::TemPermissao(sessao().UsuarioLogado, kDireitoOperacoes)) {
    BotaoPressionado botao(Panel1, "Panel6");
    ::funcoes::MensagemSistema(QStringLiteral("Operação Bloqueada."));
    // Leaves before TFIF can open; the button's pressed state ends as the stack unwinds.
    vd::abortSilently();
  }
  {
    BotaoPressionado botao(Panel1, "Panel6");
    AbreTela(QStringLiteral("TFIF"));
  }
  TrataCabecalho(QStringLiteral("CLIENTE"));
  VPedv_Cliente->setFocus();
}

void TFVendaRiziza::Panel3Click() {
  BotaoPressionado botao(Panel1, "Panel3");
  if (::funcoes::LeParametroG(QStringLiteral("4.18.304")) == u"Sim") {
    sale.ModoConsultaProduto = QStringLiteral("Consulta");
    // Only "Não" selects TFCons_ProdutoB; an empty or different value selects TFCons_ProdutoCustB.
    AbreTela(::funcoes::LeParametroG(QStringLiteral("4.18.049")) == u"Não" ? QStringLiteral("TFCons_ProdutoB")
                                                                           : QStringLiteral("TFCons_ProdutoCustB"));
  } else {
    AbreTela(QStringLiteral("TFTiraTeima"));
  }
}

void TFVendaRiziza::Panel5Click() {
  BotaoPressionado botao(Panel1, "Panel5");
  close();
}

void TFVendaRiziza::Panel8Click() {
  auto& ctx = sessao();
  // The payment phase releases the drawer for itself; otherwise the right, or a supervisor's release,
  // which is audited with the supervisor's name (never the password).
  if (!sale.GavetaLiberada) {
    vd::inputGate().unblock();
    if (!::funcoes::TemPermissao(ctx.UsuarioLogado, kDireitoGaveta)) {
      login.UsuarioAnterior = ctx.UsuarioLogado;
      const auto lib = ::funcoes::PedeSenhaSupervisor(kDireitoGaveta);
      // The release flag alone is not enough: the supervisor named must also hold the drawer
      // right.
      if (lib.Liberado && ::funcoes::TemPermissao(lib.UsuarioSupervisor, kDireitoGaveta)) {
        if (gravacao)
          gravacao->LogOperacao(*this, {}, {},
                                QStringLiteral("Permissão concedida pelo usuário: ") + lib.UsuarioSupervisor +
                                    QStringLiteral(" para abrir a gaveta, ocorrido em ") + panel(6),
                                QStringLiteral("Venda Balcão"));
      } else {
        ::funcoes::MensagemSistema(
            QStringLiteral("Usuário sem permissão para abrir gaveta! - (4.19.02.019 - Permite abrir gaveta no "
                           "balcão/orçamento)"));
        // A refusal restores the user saved before the password prompt.
        ctx.UsuarioLogado = login.UsuarioAnterior;
        return;
      }
    }
  }
  BotaoPressionado botao(Panel1, "Panel8");
  const QString modelo = estacao().ModeloImpressora;
  const QString porta = estacao().PortaGaveta.trimmed();
  try {
    // The first match wins: a serial drawer port, then a connected printer with a drawer, then the
    // printer model. ORBE with GavetaOrbe set opens GavetaImpressora, while SAT and NFC-e open
    // GavetaPosPrinter. If nothing matches, no drawer is opened and no message appears.
    if (UsaGavetaSerial(porta)) {
      AbreGavetaSerial(*this);
    } else if (estacao().ImpressoraConectada && estacao().UsaGaveta) {
      AbreTela(QStringLiteral("GavetaImpressora"));
    } else if ((modelo == u"ORBE" && ws.GavetaOrbe) || modelo == u"SAT" || modelo == u"NFC-e") {
      AbreTela(modelo == u"ORBE" ? QStringLiteral("GavetaImpressora") : QStringLiteral("GavetaPosPrinter"));
    }
  } catch (const std::exception& e) {
    // After a failure the release is withdrawn, so the next press goes through the permission
    // check again.
    sale.GavetaLiberada = false;
    ::funcoes::MensagemSistema(QStringLiteral("Erro ao abrir gaveta: ") + QString::fromUtf8(e.what()));
  }
}

}  // namespace riziza
