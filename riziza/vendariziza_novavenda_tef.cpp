// A card sale that an earlier run left open on the "ORBE" printer: noted at the first show, finished
// at the first new sale.
#include <QApplication>
#include <QFont>
#include <QShowEvent>

#include "platform/core/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/gravacao.h"
#include "riziza/orbefuncoes.h"
#include "riziza/painelaviso.h"
#include "riziza/vendariziza.h"
#include "shared/contexto.h"
#include "shared/dialogos.h"
#include "shared/dispositivos.h"
#include "shared/parametros.h"

namespace riziza {

namespace {

const QString kRequerZ = QStringLiteral("Requer Z");
const QString kRelatorio = QStringLiteral("Relatório");

}  // namespace

void TFVendaRiziza::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (mostrado_ || e->spontaneous()) return;
  mostrado_ = true;
  vd::runGuarded([this] { FormShow(); });
}

void TFVendaRiziza::FormShow() {
  VPedvv_Cobranca->setEnabled(true);
  if (Conexao) {
    ws.TempoDescanso = ::funcoes::LeParametroG(QStringLiteral("4.18.520")).trimmed().toInt() * 1000;
    // The sale list is read from afar when item descriptions are not changed in the sale.
    QFont lista = MemItens->font();
    lista.setPointSize(::funcoes::LeParametroG(QStringLiteral("4.18.291")) == u"Não" ? 20 : 11);
    MemItens->setFont(lista);
    // The customer's number is typed only where the installation allows it.
    const bool digitaCliente = ::funcoes::LeParametroG(QStringLiteral("4.18.187")) == u"Sim";
    VPedv_Cliente->setMaxLength(digitaCliente ? 6 : 14);
    VPedv_Cliente->setReadOnly(!digitaCliente);
  }
  if (estacao().TEFConectado) RecuperaTransacaoTEF();
  if (Conexao) {
    // The pharmacy covenant button works only in a pharmacy.
    const auto inf = linhaParametros("INF_CLIENTE");
    const bool farmacia = inf && asText(inf->value(QStringLiteral("FARMACIA"))) == u"True";
    if (QWidget* botao = findChild<QWidget*>(QStringLiteral("Panel11"))) botao->setEnabled(farmacia);
  }
  // The screen-rest timer counts the idle time afresh.
  login.ContandoDescanso = false;
  if (estacao().ModeloImpressora != u"ORBE") return;
  LigaRotinasComuns();
  UOrbeFuncoes::AtivaECF(*this);
  if (!Conexao || !db().tableExists(QStringLiteral("PEDIVE"))) return;
  sale.CupomTEFPendente = false;
  sale.RelatorioTEFPendente = false;
  const auto ultimo = db().selectFirst(QStringLiteral("PEDV_TRANSACAOSITEF"),
                                       QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E "
                                                      "ORDER BY PEDV_NUMERO DESC"),
                                       {{QStringLiteral("E"), sessao().Empresa}});
  if (!ultimo || asText(ultimo->value(QStringLiteral("PEDV_TRANSACAOSITEF"))) != u"True") return;
  // The printer may still be finishing what the card manager sent it.
  vd::sleeper().sleepMs(500);
  const QString estado = ::funcoes::EstadoECF();
  if (estado == u"Venda" || estado == u"Pagamento")
    sale.CupomTEFPendente = true;
  else if (estado == kRelatorio)
    sale.RelatorioTEFPendente = true;
}

void TFVendaRiziza::CancelaPedido(const QString& pedido) {
  if (cancelaPedido) {
    cancelaPedido(pedido);
    return;
  }
  GravacaoRiziza().CancelaPedido(*this, pedido);
}

void TFVendaRiziza::RecuperaCupomTEF() {
  vd::devices::OrbeECF& ecf = *devices.orbe;
  LigaRotinasComuns();
  // The FiscNET printers feed the gap between coupons only when told to.
  auto avancaFiscNET = [&] {
    if (!ecf.FiscNET()) return;
    ecf.SetLinhasEntreCupons(ws.LinhasEntreCupons);
    ecf.PulaLinhas(ws.LinhasEntreCupons);
  };
  auto esperaSeFalhar = [](const std::function<void()>& passo) {
    try {
      passo();
    } catch (const std::exception&) {
      vd::sleeper().sleepMs(1000);
    }
  };

  if (sale.CupomTEFPendente) {
    sale.CupomTEFPendente = false;
    {
      PainelAviso aviso(PMensagem, QStringLiteral("Aguarde, impressora trabalhando..."));
      UOrbeFuncoes::VerificaPoucoPapel(*this);
      AbreVisoesVenda();
      if (TPedive) {
        TPedive->refresh();
        TPedive->setIndexName(QString());
        TPedive->setRange({sessao().Empresa}, {sessao().Empresa});
        TPedive->last();
        const QString pedido = TPedive->fieldByName(QStringLiteral("PEDV_NUMERO")).asString();
        if (TPedive->fieldByName(QStringLiteral("PEDV_TRANSACAOSITEF")).asString() != u"True") {
          // Not a card sale after all: its coupon is cancelled, and an error here ends the new sale.
          UOrbeFuncoes::CancelaCupomECF(*this);
          CancelaPedido(pedido);
          sale.CupomTEFCancelado = true;
          avancaFiscNET();
          UOrbeFuncoes::AcionaGuilhotina(*this);
          if (::funcoes::EstadoECF() != kRequerZ) {
            esperaSeFalhar([&] {
              ecf.CorrigeEstadoErro(false);
              avancaFiscNET();
              UOrbeFuncoes::AcionaGuilhotina(*this);
            });
          }
        } else if (::funcoes::EstadoECF() == kRelatorio) {
          ecf.AbreRelatorioGerencial(0);
          TPedive->edit();
          TPedive->fieldByName(QStringLiteral("PEDV_STATUS")).setValue(QStringLiteral("F"));
          TPedive->post();
        } else if (::funcoes::EstadoECF() != kRequerZ) {
          esperaSeFalhar([&] {
            // The Daruma MFD printers take their raw cancellation; the others are brought out of the sale.
            if (UOrbeFuncoes::DarumaMFD(*this))
              UOrbeFuncoes::CancelaCupomECF(*this);
            else
              ecf.CorrigeEstadoErro(false);
            CancelaPedido(pedido);
            sale.CupomTEFCancelado = true;
            avancaFiscNET();
            UOrbeFuncoes::AcionaGuilhotina(*this);
          });
        }
      }
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ::funcoes::AtualizaMensagemECF();
  } else if (sale.RelatorioTEFPendente) {
    sale.RelatorioTEFPendente = false;
    {
      PainelAviso aviso(PMensagem, QStringLiteral("Aguarde, impressora trabalhando..."));
      if (::funcoes::EstadoECF() != kRequerZ) esperaSeFalhar([&] { ecf.CorrigeEstadoErro(false); });
      if (ecf.FiscNET()) {
        ecf.PulaLinhas(ws.LinhasEntreCupons);
        ecf.SetLinhasEntreCupons(ws.LinhasEntreCupons);
      }
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ::funcoes::AtualizaMensagemECF();
  }
}

}  // namespace riziza
