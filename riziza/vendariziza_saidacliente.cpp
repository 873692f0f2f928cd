// Leaving the customer field settles the customer side of the sale before its first item: the code typed,
// the customer's availability and dependant, the negotiation, the open cash register and its date, the
// restriction, the birthday notice, the price table and the credit limit.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/core/format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/carencia.h"
#include "riziza/entradaitens_p.h"
#include "riziza/senhariziza.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/lancadores.h"
#include "shared/parametros.h"
#include "shared/pedidos.h"

namespace riziza {

using namespace itens;

namespace {

const QString kDireitoCaixa = QStringLiteral("4.19.02.013");
const QString kDireitoRestricao = QStringLiteral("4.01.12.013");
const QString kDireitoLimite = QStringLiteral("4.01.11.016");
const QString kDireitoCarencia = QStringLiteral("4.01.11.018");
const QString kSemCaixa = QStringLiteral("Não é possível fazer vendas sem um caixa aberto!");

// The input box of the vehicle plate: the answer, empty when cancelled.
QString pedePlaca() {
  return ::funcoes::CaixaEntrada(QStringLiteral("VENDRINO"), QStringLiteral("Digite a placa"));
}

bool habilitado(const std::optional<Row>& r, const char* coluna) {
  return r && itens::texto(*r, coluna) == u"True";
}

}  // namespace

TFVendaRiziza::LiberacaoRestricao TFVendaRiziza::ConfereRestricaoCliente(const Row& cli) {
  auto& ctx = sessao();
  LiberacaoRestricao r;
  const QString tipo = itens::texto(cli, "CLI_TIPORESTRICAO");
  if (!itens::verdadeiro(cli, "CLI_RESTRICAO")) {
    if (!tipo.isEmpty()) ::funcoes::MensagemSistema(QStringLiteral("Restrição: ") + tipo);
    return r;
  }
  r.achado = true;
  ::funcoes::MensagemSistema(tipo.isEmpty() ? QStringLiteral("Restrição ao Cliente")
                                            : QStringLiteral("Restrição: ") + tipo);
  // The dialog's restriction mode logs the supervisor in for the check; the operator comes back after it.
  login.UsuarioAnterior = ctx.UsuarioLogado;
  r.liberado = ::funcoes::PedeSenhaSupervisor(QString(), TFSenhaRiziza::kRestricaoCliente).Liberado;
  r.permitido = ::funcoes::TemPermissao(ctx.UsuarioLogado, kDireitoRestricao);
  r.supervisor = ctx.UsuarioLogado;
  ctx.UsuarioLogado = login.UsuarioAnterior;
  return r;
}

TFVendaRiziza::LiberacaoRestricao TFVendaRiziza::ConfereCarencia(const Row& cli) {
  auto& ctx = sessao();
  LiberacaoRestricao r;
  const auto emp = db().selectFirst(QStringLiteral("EMP_CARVENDA"),
                                    QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"), {{"E", ctx.Empresa}});
  const double carencia = emp ? numero(*emp, "EMP_CARVENDA") : 0;
  if (carencia == 0 || !itens::verdadeiro(cli, "CLI_VCARENCIA")) return r;
  const QDate hoje = QDate::fromString(panel(6), QStringLiteral("dd/MM/yyyy"));
  const auto abertos = db().select(
      QStringLiteral("SELECT PEDVV_VENCDATA FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_CLIENTE = :C AND "
                     "PEDVV_BAIXADOSN = 'N' ORDER BY PEDVV_EMPRESA, PEDVV_CLIENTE, PEDVV_VENCDATA"),
      {{"E", ctx.Empresa}, {"C", itens::texto(cli, "CLI_CODIGO")}});
  for (const Row& p : abertos) {
    const QDate vencimento = dataColuna(p, "PEDVV_VENCDATA");
    if (vencimento.isValid() && vencimento.daysTo(hoje) > carencia) {
      r.achado = true;
      break;
    }
  }
  if (!r.achado || ::funcoes::TemPermissao(ctx.UsuarioLogado, kDireitoCarencia)) return r;
  ::funcoes::MensagemSistema(QStringLiteral("Pedido Recusado,\rDébitos vencidos maior que a carência."));
  const auto lib = ::funcoes::PedeSenhaSupervisor(kDireitoCarencia);
  r.permitido = lib.Liberado && ::funcoes::TemPermissao(lib.UsuarioSupervisor, kDireitoCarencia);
  r.liberado = r.permitido;
  if (r.liberado) r.supervisor = lib.UsuarioSupervisor;
  return r;
}

void RegistraCarenciaLiberada(TFVendaRiziza& venda, const QString& supervisor, const QString& pedidoAuditoria,
                              const QString& cliente, const QString& pedidoAtendimento) {
  if (!pedidoAtendimento.isEmpty()) {
    const auto& ctx = ::funcoes::contexto();
    ::funcoes::GravaAtendimentoPedido(
        ctx.Empresa, pedidoAtendimento, supervisor,
        ::funcoes::TextoLiberacaoSupervisor(ctx.UsuarioLogado,
                                            QStringLiteral("vender à cliente com carência ultrapassada"), supervisor));
  }
  if (venda.gravacao)
    venda.gravacao->LogOperacao(venda, pedidoAuditoria, cliente,
                                QStringLiteral("Permissão concedida pelo usuário: ") + supervisor +
                                    QStringLiteral(" para vender com Débitos vencidos."),
                                QStringLiteral("Venda Balcão "));
}

namespace {

// A click that would take the focus out of the customer field leaves it as Enter does: the checks run once
// and choose the next field themselves, and the click itself moves no focus. The press is seen at the
// window, before Qt hands the focus to the widget under the mouse, so no other field's enter or exit
// event runs for a focus it never keeps.
class SaidaClientePeloMouse final : public QObject {
 public:
  explicit SaidaClientePeloMouse(TFVendaRiziza& v) : QObject(&v), v_(v) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick) return false;
    if (saindo_ || vd::inputGate().isBlocked() || !v_.windowHandle() || watched != v_.windowHandle() ||
        !v_.VPedv_Cliente->hasFocus())
      return false;
    const auto* clique = static_cast<QMouseEvent*>(e);
    if (!levaFoco(v_.childAt(v_.mapFromGlobal(clique->globalPosition().toPoint())))) return false;
    saindo_ = true;
    vd::runGuarded([this] { v_.VPedv_ClienteExit(); });
    saindo_ = false;
    return true;
  }

 private:
  // Whether a click there would move the focus: as Qt gives it, to the first widget up from the one under
  // the mouse that takes the focus by click, other than the customer field.
  bool levaFoco(QWidget* w) const {
    while (w && w != &v_ && !(w->focusPolicy() & Qt::ClickFocus)) w = w->parentWidget();
    return w && w != &v_ && w != v_.VPedv_Cliente && w->isEnabled() && w->isVisible();
  }
  TFVendaRiziza& v_;
  bool saindo_ = false;
};

}  // namespace

void TFVendaRiziza::LigaSaidaClientePeloMouse() {
  // Seen for the application, because the form's window exists only once the form is shown.
  qApp->installEventFilter(new SaidaClientePeloMouse(*this));
}

void TFVendaRiziza::VPedv_ClienteExit() {
  BloqueioEntrada bloqueio;
  Database& d = db();
  auto para = [this] {
    FocaCliente();
    vd::abortSilently();
  };
  sale.ValorFuncionalCard = 0;
  esqueceClienteDaVenda();  // the customer's register is read afresh when it is confirmed
  fundoBranco(VPedv_Cliente);

  // The code typed, where the installation lets it be typed.
  if (::funcoes::LeParametroG(QStringLiteral("4.18.187")) != u"Sim") {
    VPedv_Cliente->setReadOnly(true);
  } else {
    VPedv_Cliente->setReadOnly(false);
    const QString digitado = VPedv_Cliente->text().trimmed();
    if (digitado.isEmpty()) {
      FocaCliente();
      VPedv_Cliente->clear();
    } else {
      bool numero = false;
      const qlonglong n = digitado.toLongLong(&numero);
      if (numero) {
        VPedv_Cliente->setText(vd::formatFloat(u"000000", double(n)));
      } else {
        ::funcoes::MensagemSistema(QStringLiteral("Só é permitido números!"));
        VPedv_Cliente->clear();
      }
      const auto cli =
          d.selectFirst(QStringLiteral("CLI_INDISPONIVEL"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                        {{"C", VPedv_Cliente->text()}});
      if (!cli) {
        ::funcoes::MensagemSistema(QStringLiteral("Cliente não encontrado, por favor verifique!"));
        FocaCliente();
        VPedv_Cliente->clear();
      } else if (habilitado(cli, "CLI_INDISPONIVEL")) {
        ::funcoes::MensagemSistema(QStringLiteral("Cliente indisponível para vendas!"));
        para();
      }
    }
  }
  const QString cliente = VPedv_Cliente->text().trimmed();

  // A dependant who buys in the customer's name, asked once per sale.
  if (sale.CodigoDependente.trimmed().isEmpty() && !cliente.isEmpty() &&
      d.selectFirst(QStringLiteral("CLID_CODIGO"), QStringLiteral("FROM CLIDEPENDENTE WHERE CLID_CLIENTE = :C"),
                    {{"C", cliente}})) {
    sale.ChamadorDependente = QStringLiteral("FVendaRiziza");
    AbreTela(QStringLiteral("TFDependente"));
    const auto dep = d.selectFirst(QStringLiteral("CLID_DESCRICAO"),
                                   QStringLiteral("FROM CLIDEPENDENTE WHERE CLID_CLIENTE = :C AND CLID_CODIGO = :D"),
                                   {{"C", cliente}, {"D", sale.CodigoDependente}});
    sale.NomeDependente = dep ? itens::texto(*dep, "CLID_DESCRICAO") : QString();
  }

  if (!cliente.isEmpty()) {
    sale.EtapaEntrada.clear();
    sale.NoCampoCliente = false;
    const auto inf = linhaParametros("INF_CLIENTE");
    const auto paramp = linhaParametros("PARAMP");
    if (inf && itens::texto(*inf, "TIPOEMPRESA") == u"P") sale.Placa = pedePlaca();
    const bool preVenda = ::funcoes::LeParametroG(QStringLiteral("4.18.313")) == u"Não";
    auto negocia = [&](const QString& codigo) {
      return d.selectFirst(QStringLiteral("*"), QStringLiteral("FROM NEGOCIA WHERE NEG_DESCRICAO = :N"),
                           {{"N", codigo}});
    };
    if (habilitado(paramp, "PAR_PEDREPRE") && preVenda) {
      sale.Placa.clear();
      sale.Negociacao.clear();
      sale.ValorSubsidio = 0;
      sale.HabilitaTrnCentre = sale.HabilitaPharmaLink = sale.HabilitaEPharma = false;
      sale.ClienteNegociacao = cliente;
      Timer2->stop();
      sale.NegociacaoCancelada = false;
      AbreTela(QStringLiteral("TFNegociaB"));
      if (sale.NegociacaoCancelada) para();
      const auto n = negocia(sale.Negociacao);
      sale.HabilitaTrnCentre = habilitado(n, "NEG_HABILITATRNCENTRE");
      sale.HabilitaEPharma = habilitado(n, "NEG_HABILITAEPHARMA");
      sale.HabilitaPharmaLink = habilitado(n, "NEG_HABPHARMALINK");
    } else {
      const QString orcamento = inf ? itens::texto(*inf, "NEGOCIACAORIZIZAORCAMENTO") : QString();
      sale.Negociacao = !orcamento.isEmpty() ? orcamento : inf ? itens::texto(*inf, "NEGOCIACAO") : QString();
      sale.TabelaPrecoIndice.clear();
      sale.ValorSubsidio = 0;
      const auto n = negocia(sale.Negociacao);
      sale.HabilitaTrnCentre = habilitado(n, "NEG_HABILITATRNCENTRE");
      sale.HabilitaEPharma = habilitado(n, "NEG_HABILITAEPHARMA");
    }
    if (habilitado(paramp, "PAR_TELEMAR")) AbreTela(QStringLiteral("TFDadosVenda"));
    if (::funcoes::LeParametroG(QStringLiteral("4.18.098")) == u"Sim" && preVenda && !EmPagamento()) MostraVendedor();
  }

  if (::funcoes::LeParametroG(QStringLiteral("4.18.103")) == u"Sim" && !TrataCaixaSaidaCliente()) return;

  // The customer's restriction, before the first item: a notice, or a supervisor who holds the right.
  const auto cli =
      d.selectFirst(QStringLiteral("*"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"), {{"C", cliente}});
  if (cli && PedidoSemItens()) {
    if (!ConfereRestricaoCliente(*cli).permitido) {
      ::funcoes::MensagemSistema(QStringLiteral("Usuário sem Permissão!"));
      para();
    }
  }

  // The birthday notice of the month.
  if (cli) {
    const QString desconto = ::funcoes::LeParametroG(QStringLiteral("4.18.279"));
    const auto valor = vd::strToFloat(desconto);
    const bool temDesconto = valor ? *valor > 0 : desconto != u"0,00";
    const QDate fundacao = dataColuna(*cli, "CLI_FUNDACAO");
    if (temDesconto && fundacao.isValid() &&
        fundacao.toString(QStringLiteral("dd/MM/yyyy")).mid(3, 2) == panel(6).mid(3, 2))
      ::funcoes::MensagemSistema(QStringLiteral("Parabéns! Este mês é seu aniversário, você ganhará desconto!"));
  }

  confereSATSaidaCliente();

  Timer2->stop();
  if (Timer2->interval() == 9999999) Timer2->setInterval(500);
  TrataCabecalho(QStringLiteral("PRODUTO"));
  LbClienteProd->setText(TabelaPrecoCliente(LbClienteProd->text(), cliente));
  if (VPedvi_Produto->isEnabled() && VPedvi_Produto->isVisible())
    VPedvi_Produto->setFocus();
  else if (VPedv_Cliente->isEnabled() && VPedv_Cliente->isVisible())
    VPedv_Cliente->setFocus();

  if (cli && ::funcoes::LeParametroG(QStringLiteral("4.18.565")) == u"Sim" && d.isFirebird())
    LimiteCreditoSaidaCliente(cliente);
  sale.ClienteConfirmado = true;
  if (!confereServidorSATPendente()) {
    FocaCliente();
    vd::abortSilently();
  }
}

// A fiscal sale on the SAT device needs the device ready and no sale of this register pending on it.
void TFVendaRiziza::confereSATSaidaCliente() {
  if (estacao().ModeloImpressora != u"SAT" || !estacao().ImpressoraConectada) return;
  if (const auto& mostra = sessao().exibeMensagemSAT) mostra(QStringLiteral("Validando SAT..."));
  if (!::funcoes::CarregaBPL(::funcoes::kPacoteSat, QString(), QString(), QString(), QStringLiteral("S"), false)) {
    ::funcoes::MensagemSistema(QStringLiteral("Não é possível fazer vendas com o equipamento SAT desconectado!"));
    FocaCliente();
    vd::abortSilently();
  }
  if (!::funcoes::CarregaBPL(::funcoes::kPacoteSat, panel(1), QString(), QString(), QStringLiteral("ValPed"), false)) {
    ::funcoes::MensagemSistema(QStringLiteral("Não é possível inicializar uma nova operação com venda pendente!"));
    FocaCliente();
    Panel7Click();
    vd::abortSilently();
  }
}

// The open instalments of the customer in every company against its credit limit (0: no limit); beyond it
// only a supervisor who holds the right lets the sale go on, and the release is kept in the order's
// attendance and the audit, with the supervisor's name.
void TFVendaRiziza::LimiteCreditoSaidaCliente(const QString& cliente) {
  const auto cli = db().selectFirst(QStringLiteral("CLI_CODIGO, CLI_VALORLIMITE"),
                                    QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"), {{"C", cliente}});
  if (!cli) return;
  const double limite = numero(*cli, "CLI_VALORLIMITE");
  const auto soma = db().select(
      QStringLiteral("Select sum(pedvv_valor) as ValorTotalLimite from pedivev where pedvv_baixadosn = :baixados "
                     "and pedvv_cliente = :cli "),
      {{"baixados", QStringLiteral("N")}, {"cli", itens::texto(*cli, "CLI_CODIGO")}});
  const double aberto = soma.empty() ? 0 : numero(soma.front(), "VALORTOTALLIMITE");
  if (limite <= 0 || aberto <= limite) return;
  ::funcoes::MensagemSistema(QStringLiteral("Pedido Recusado,\rO Cliente não tem mais limite para compras."));
  const auto lib = ::funcoes::PedeSenhaSupervisor(kDireitoLimite);
  if (!lib.Liberado || !::funcoes::TemPermissao(lib.UsuarioSupervisor, kDireitoLimite)) {
    ::funcoes::MensagemSistema(QStringLiteral("Usuário sem permissão!"));
    FocaCliente();
    vd::abortSilently();
  }
  auto& ctx = sessao();
  ::funcoes::GravaAtendimentoPedido(
      ctx.Empresa, sale.PedidoAtual, lib.UsuarioSupervisor,
      ::funcoes::TextoLiberacaoSupervisor(
          ctx.UsuarioLogado,
          QStringLiteral("vender à cliente, que o valor dos vencimentos em aberto é maior que seu limite de crédito"),
          lib.UsuarioSupervisor));
  sale.ChecaLimiteCredito = false;
  if (gravacao)
    gravacao->LogOperacao(*this, sale.PedidoAtual, cliente,
                          QStringLiteral("Permissão concedida pelo usuário: ") + lib.UsuarioSupervisor +
                              QStringLiteral(" para vender acima do limite de crédito."),
                          QStringLiteral("Venda Balcão "));
}

// The cash register of status panel 1 must be open, and open on the sale's date. False ends the exit at
// once (a closed register the operator would not reopen).
bool TFVendaRiziza::TrataCaixaSaidaCliente() {
  auto& ctx = sessao();
  Database& d = db();
  const QString caixa = panel(1);
  const QString titulo = ::funcoes::kTituloVendaBalcao;
  auto pergunta = [&] {
    vd::inputGate().unblock();
    return ::funcoes::PerguntaSimNao(titulo,
                                     QStringLiteral("Não existe nenhum caixa aberto!\rDeseja abrir um caixa agora?"));
  };
  auto direito = [&] {
    if (::funcoes::TemPermissao(ctx.UsuarioLogado, kDireitoCaixa)) return;
    const auto lib = ::funcoes::PedeSenhaSupervisor(kDireitoCaixa);
    if (lib.Liberado && ::funcoes::TemPermissao(lib.UsuarioSupervisor, kDireitoCaixa)) return;
    ::funcoes::MensagemSistema(QStringLiteral("Usuário sem permissão para Abrir a tela de Movimento de Caixa"));
    FocaCliente();
    vd::abortSilently();
  };
  auto semCaixa = [&] {
    ::funcoes::MensagemSistema(kSemCaixa);
    FocaCliente();
    vd::abortSilently();
  };
  const QString colunas = QStringLiteral("CXLA_ORDEM, CXLA_FECHADO, CXLA_DATA, CXLA_CAIXA");
  auto registros = [&] {
    return d.select(QStringLiteral("SELECT ") + colunas +
                        QStringLiteral(" FROM CAIXALA WHERE CXLA_EMPRESA = :E AND CXLA_CAIXA = :C "
                                       "ORDER BY CXLA_EMPRESA, CXLA_CAIXA, CXLA_DATA, CXLA_ORDEM"),
                    {{"E", ctx.Empresa}, {"C", caixa}});
  };
  // The opening entry: from the last row back to the first one of order 1.
  auto abertura = [](const std::vector<Row>& linhas) {
    for (size_t i = linhas.size(); i-- > 0;)
      if (linhas[i].value(QStringLiteral("CXLA_ORDEM")).toInt() == 1) return linhas[i];
    return linhas.front();
  };
  // The operator may leave the cash screen without opening the register: no sale goes on without one.
  auto registroAberto = [&] {
    const std::vector<Row> linhas = registros();
    if (linhas.empty() || itens::texto(abertura(linhas), "CXLA_FECHADO") == u"True") semCaixa();
    return abertura(linhas);
  };
  std::vector<Row> linhas = registros();
  if (linhas.empty()) {
    if (!pergunta()) semCaixa();
    direito();
    AbreTelaMovimentoCaixa();
    registroAberto();
    FocaCliente();
    return true;
  }
  const QDate movimento = QDate::fromString(panel(6), QStringLiteral("dd/MM/yyyy"));
  if (::funcoes::LeParametroG(QStringLiteral("4.18.060")) != u"Sim") {
    linhas = d.select(QStringLiteral("SELECT ") + colunas +
                          QStringLiteral(" FROM CAIXALA WHERE CXLA_EMPRESA = :E AND CXLA_DATA = :D AND CXLA_CAIXA = "
                                         ":C ORDER BY CXLA_EMPRESA, CXLA_DATA, CXLA_CAIXA, CXLA_ORDEM"),
                      {{"E", ctx.Empresa}, {"D", movimento}, {"C", caixa}});
    if (linhas.empty()) {
      if (!pergunta()) semCaixa();
      direito();
      AbreTelaMovimentoCaixa();
      FocaCliente();
      vd::abortSilently();
    }
  }
  Row linha = abertura(linhas);
  if (itens::texto(linha, "CXLA_FECHADO") == u"True") {
    if (!pergunta()) {
      ::funcoes::MensagemSistema(kSemCaixa);
      FocaCliente();
      return false;
    }
    direito();
    AbreTelaMovimentoCaixa();
    linha = registroAberto();
    FocaCliente();
  }
  const QDate dataCaixa = dataColuna(linha, "CXLA_DATA");
  const QDate referencia = ::funcoes::LeParametroG(QStringLiteral("4.18.355")) == u"Não"
                               ? QDate::fromString(login.DataMovimento, QStringLiteral("dd/MM/yyyy"))
                               : QDate::currentDate();
  if (dataCaixa != referencia) {
    vd::inputGate().unblock();
    const bool fecha = ::funcoes::PerguntaSimNao(
        titulo, QStringLiteral("A data do caixa nº ") + ctx.Caixa.mid(1, 2) +
                    QStringLiteral(" aberto é diferente da data de hoje.\rDeseja efetuar o fechamento de caixa?"));
    const bool mesmoCaixa = itens::texto(linha, "CXLA_CAIXA").mid(1, 2) == ctx.Caixa.mid(1, 2);
    if (fecha && !mesmoCaixa) {
      MostraVendedor();
    } else if (fecha) {
      direito();
      AbreTelaMovimentoCaixa();
    } else {
      ::funcoes::MensagemSistema(QStringLiteral("Não é possível fazer vendas em um caixa com a data desatualizada!"));
    }
    FocaCliente();
  }
  return true;
}

}  // namespace riziza
