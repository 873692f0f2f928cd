// What the "ORBE" printer prints after the coupon it closed: the contra-vale of the change a payment form turns into
// store credit. Each document is a managerial report tried again while the operator asks for it.
#include <functional>
#include <optional>

#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/devices/orbeecf.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_p.h"
#include "riziza/gravacaovenda.h"
#include "riziza/orbefuncoes.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"
#include "shared/dispositivos.h"
#include "shared/texto.h"

namespace riziza::ecf {

namespace {

using vd::devices::FiscalPrinterError;

const QString kContraVale = QStringLiteral("CONTRA-VALE");

vd::devices::OrbeECF& orbe(TFVendaRiziza& v) {
  return *v.devices.orbe;
}

QString texto(const FiscalPrinterError& e) {
  return QString::fromUtf8(e.what());
}

// The report's lines `copias` times, each copy a report of its own; the printer's text when it refused.
std::optional<QString> relatorio(TFVendaRiziza& v, const QStringList& linhas, int copias) {
  auto& ecf = orbe(v);
  try {
    for (int i = 0; i < copias; ++i) {
      for (const QString& l : linhas) ecf.LinhaRelatorioGerencial(l);
      ecf.FechaRelatorio();
    }
    return std::nullopt;
  } catch (const FiscalPrinterError& e) {
    return texto(e);
  }
}

// A report a refused attempt left open is closed before the next one.
void fechaRelatorioAberto(TFVendaRiziza& v) {
  auto& ecf = orbe(v);
  try {
    if (ecf.Estado() == vd::devices::EstadoOrbe::Relatorio) ecf.FechaRelatorio();
  } catch (const FiscalPrinterError&) {
  }
}

}  // namespace

bool ImprimeDocumentoOrbe(TFVendaRiziza& v, const std::function<std::optional<QString>()>& tentativa,
                          const QString& titulo, const std::function<QString(const QString&)>& pergunta) {
  for (;;) {
    fechaRelatorioAberto(v);
    const std::optional<QString> erro = tentativa();
    if (!erro) {
      UOrbeFuncoes::AvancaFiscNET(v);
      UOrbeFuncoes::AcionaGuilhotina(v);
      ::funcoes::AtualizaMensagemECF();
      return true;
    }
    vd::inputGate().unblock();
    if (!::funcoes::PerguntaSimNao(titulo, pergunta(*erro))) return false;
    vd::inputGate().block();
    vd::sleeper().sleepMs(5000);
    UOrbeFuncoes::AguardaECFEmLinha(v, 3);
  }
}

namespace {

// The printer's payment form of the contra-vale, programmed after the last one when the printer does not hold it.
// False, the operator told why, when it cannot be found or programmed.
bool formaContraVale(TFVendaRiziza& v) {
  auto& ecf = orbe(v);
  auto erro = [](const QString& t) {
    vd::inputGate().unblock();
    ::funcoes::CaixaDialogo(t, vd::MsgDlgType::Error, {vd::MsgDlgBtn::OK}, 0, vd::mrOk);
    return false;
  };
  try {
    ecf.CarregaFormasPagamento();
    if (ecf.AchaFPGDescricao(kContraVale, false, true)) return true;
    const QList<vd::devices::FormaPagamentoOrbe> formas = ecf.FormasPagamento();
    const QString posicao =
        formas.isEmpty() ? QString() : QStringLiteral("%1").arg(formas.last().Indice.toInt() + 1, 2, 10, QChar(u'0'));
    ecf.ProgramaFormaPagamento(kContraVale, true, posicao);
    vd::sleeper().sleepMs(5000);
    ecf.CarregaFormasPagamento();
    if (ecf.AchaFPGDescricao(kContraVale, false, true)) return true;
    return erro(QStringLiteral("Forma de Pagamento: \nCONTRA-VALE não encontrada nos meio de pagamento da ECF. "
                               "Cadastre manualmente pelo ECFSETUP ! Venda Balcão"));
  } catch (const FiscalPrinterError& e) {
    return erro(QStringLiteral("Erro ao tentar gravar meio de pagamento na ECF, não será possível emitir o "
                               "CONTRA-VALE. \r") +
                texto(e));
  }
}

// The contra-vale's lines: the coupon it refers to, the amount in figures and words, the customer (who signs when
// the sale is the walk-in customer's), the order, the form's message, the cashier's signature and the seller.
QStringList linhasContraVale(TFVendaRiziza& v, double valor, const QString& mensagem, int w) {
  const auto inf = v.db().selectFirst(QStringLiteral("CLIENTEVISTA"), QStringLiteral("FROM INF_CLIENTE"));
  const QString vista = inf ? Texto(*inf, "CLIENTEVISTA") : QString();
  auto pedacos = [&](QStringList& l, const QString& t) {
    l << t.left(w);
    for (int i = 1; i < 3; ++i)
      if (!t.mid(i * w, w).isEmpty()) l << t.mid(i * w, w);
  };
  const QString assinatura = QStringLiteral("       ---------------------------------------       ");
  QStringList l{QStringLiteral("          CONTRA-VALE          "), QString(),
                QStringLiteral("REFERENTE AO CUPOM NRO. ") + v.dev.NumeroCupomFiscal,
                QStringLiteral("VALOR DO DOCUMENTO: ") + vd::currToStrF(vd::Currency::fromDouble(valor), 2, true)};
  pedacos(l, ::funcoes::ValorPorExtenso(valor).toUpper());
  l << (QStringLiteral("CLIENTE: ") + v.panel(10)).left(w);
  if (!vista.isEmpty() && v.panel(10).left(6) == vista)
    l << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ") << assinatura
      << QStringLiteral("                   NOME DO CLIENTE                   ") << QStringLiteral(" ")
      << QStringLiteral(" ");
  l << QStringLiteral("PEDIDO : ") + v.sale.NumeroPedido + QStringLiteral(" DATA: ") + v.panel(6);
  if (!mensagem.trimmed().isEmpty()) pedacos(l, mensagem);
  l << QStringLiteral(" ") << QStringLiteral(" ") << assinatura
    << QStringLiteral("                   FISCAL DE CAIXA                   ") << QStringLiteral(" ")
    << LinhaVendedor(v, w, 0) << QStringLiteral(" ");
  return l;
}

}  // namespace

void ContraValeOrbe(TFVendaRiziza& v, const Row& cobranca, double troco, int w) {
  auto& pg = v.sale.pagamento;
  if (Texto(cobranca, "COB_HABILITACONTRAVALE") == u"True") {
    pg.EmiteContraVale = true;
    const QString mensagem = Texto(cobranca, "COB_MENSAGEM");
    if (!mensagem.isEmpty()) pg.MensagemContraVale = mensagem;
  }
  troco = Centavos(troco);
  if (!pg.EmiteContraVale || troco <= 0) {
    pg.EmiteContraVale = false;
    return;
  }
  pg.EmiteContraVale = formaContraVale(v);
  if (!pg.EmiteContraVale) return;
  pg.ValorContraVale = vd::Currency::fromDouble(troco).rounded(2);
  const QStringList linhas = linhasContraVale(v, troco, pg.MensagemContraVale, w);
  if (!ImprimeDocumentoOrbe(
          v, [&] { return relatorio(v, linhas, 2); }, QStringLiteral("VENDRINO - BALCÃO"),
          [](const QString&) { return QStringLiteral("Falha durante impressão do CONTRA-VALE. Tentar novamente ?"); }))
    pg.EmiteContraVale = false;
  // The audit row tells the voucher was due, printed or given up.
  if (v.gravacao)
    v.gravacao->LogOperacao(v, v.sale.NumeroPedido, v.VPedv_Cliente->text().trimmed(),
                            QStringLiteral("Impressão do CONTRA-VALE de valor : ") + vd::formatFloat(u",0.00", troco) +
                                QStringLiteral(" ocorrida em : ") +
                                vd::clock().now().date().toString(QStringLiteral("dd/MM/yyyy")),
                            QStringLiteral("Venda Balcão "));
}

}  // namespace riziza::ecf
