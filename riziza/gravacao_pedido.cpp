// The order header (PEDIVE) written at the sale's first item. The number is taken and the header written in
// one transaction that first takes the order counter's row (ULTCODPED), so two registers never take the same
// number; a register that loses the race takes the next number.
#include "platform/core/clock.h"
#include "platform/data/dberror.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/dadosvenda.h"
#include "riziza/gravacao.h"
#include "riziza/gravacao_p.h"
#include "riziza/selcnpjcpf.h"
#include "riziza/senhacartao.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"
#include "shared/pedidos.h"

namespace riziza {

using gravacao::numero;
using gravacao::texto;

namespace {

// The salesperson's percent for the header, or nothing when the column is left unset.
QVariant comissaoCabecalho(TFVendaRiziza& v, const QString& representante, const QString& cliente) {
  const auto rep =
      v.db().selectFirst(QStringLiteral("REP_PORCENTAGEM, REP_RATEIACOMISSAO"),
                         QStringLiteral("FROM REPRESE WHERE REP_CODIGO = :R"), {{QStringLiteral("R"), representante}});
  if (!rep) return 0.0;
  const double pct = numero(*rep, "REP_PORCENTAGEM");
  if (!(pct > 0) || texto(*rep, "REP_RATEIACOMISSAO") != u"True") return {};
  const auto cli = v.db().selectFirst(QStringLiteral("*"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                                      {{QStringLiteral("C"), cliente}});
  const double doCliente = cli ? numero(*cli, "CLI_PORCOMISSAOREPRESE") : 0;
  if (doCliente == 0) return pct;
  return representante != texto(*cli, "CLI_REPRESENTANTE") ? pct : doCliente;
}

QString negociacaoCabecalho(TFVendaRiziza& v) {
  const auto paramp = v.db().selectFirst(QStringLiteral("PAR_PEDREPRE"), QStringLiteral("FROM PARAMP"));
  if (!paramp || texto(*paramp, "PAR_PEDREPRE") != u"True") {
    const auto inf = v.db().selectFirst(QStringLiteral("*"), QStringLiteral("FROM INF_CLIENTE"));
    if (!inf) return {};
    const QString orcamento = texto(*inf, "NEGOCIACAORIZIZAORCAMENTO");
    return orcamento.isEmpty() ? texto(*inf, "NEGOCIACAO") : orcamento;
  }
  return v.sale.VendaPopular ? QStringLiteral("FARM. POPULAR") : v.sale.Negociacao;
}

bool cabecalhoExiste(Database& db, const QString& empresa, const QString& pedido) {
  return db
      .selectFirst(QStringLiteral("PEDV_NUMERO"),
                   QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
                   {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}})
      .has_value();
}

// Takes the counter's row (it stays locked until the transaction ends) and the company's next free number.
QString reservaNumero(Database& db, const QString& empresa) {
  if (db.exec(QStringLiteral("UPDATE ULTCODPED SET ULTIMOCODIGO = COALESCE(ULTIMOCODIGO, 0)")) == 0)
    db.exec(QStringLiteral("INSERT INTO ULTCODPED (ULTIMOCODIGO) VALUES (0)"));
  const auto r =
      db.selectFirst(QStringLiteral("MAX(PEDV_NUMERO) AS ULTIMO"),
                     QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E"), {{QStringLiteral("E"), empresa}});
  bool ok = false;
  qlonglong n = r ? texto(*r, "ULTIMO").toLongLong(&ok) : 0;
  if (!ok) n = 0;
  QString proximo;
  do {
    proximo = QStringLiteral("%1").arg(++n, 6, 10, QLatin1Char('0'));
  } while (cabecalhoExiste(db, empresa, proximo));
  return proximo;
}

// A supervisor's release of a rule of the order's start, for its attendance text once the order has its number.
struct LiberacaoPedido {
  QString supervisor, texto;
};

// The stock rules of the order's first product: beyond its current stock (4.18.063) or its free stock (4.18.402)
// a user without the rule's right sells only on a supervisor's release, asked once an order for both rules.
std::vector<LiberacaoPedido> liberaEstoque(TFVendaRiziza& v) {
  struct Regra {
    const char *parametro, *coluna, *direito;
    QString aviso, recusa, falta;
  };
  const Regra regras[] = {
      {"4.18.063", "PRO_ESTOQUEATUAL", "4.01.11.013",
       QStringLiteral("Este produto não possui saldo em estoque o suficiente para efetuar a venda!"),
       QStringLiteral("Usuário sem permissão para efetuar venda sem estoque!"),
       QStringLiteral(", pois não há quantidade suficiente em estoque. ")},
      {"4.18.402", "PRO_ESTOQUELIVRE", "4.01.12.022",
       QStringLiteral("Este produto não possui estoque livre o suficiente para efetuar a venda!"),
       QStringLiteral("Usuário sem permissão para efetuar venda sem estoque livre!"),
       QStringLiteral(", pois não há quantidade suficiente em estoque livre. ")},
  };
  const QString usuario = v.sessao().UsuarioLogado;
  const double qtde = TFVendaRiziza::valorCampo(v.VPedvi_Qtde);
  std::vector<LiberacaoPedido> liberacoes;
  auto recusa = [&](const QString& mensagem) {
    ::funcoes::MensagemSistema(mensagem);
    v.TrataCabecalho(QStringLiteral("PRODUTO"));
    v.VPedvi_Produto->setFocus();
    vd::abortSilently();
  };
  for (const Regra& r : regras) {
    if (!::funcoes::ParametroIgual(QString::fromLatin1(r.parametro), QStringLiteral("Sim")) ||
        !(qtde > numero(v.item.Produto, r.coluna)))
      continue;
    const QString direito = QString::fromLatin1(r.direito);
    if (v.sale.MarcaEstoqueLiberado == u"VESTOQUE" || ::funcoes::TemPermissao(usuario, direito)) continue;
    ::funcoes::MensagemSistema(r.aviso);
    vd::inputGate().unblock();
    const auto lib = ::funcoes::PedeSenhaSupervisor(direito);
    if (!lib.Liberado) recusa(QStringLiteral("Senha incorreta, não é possível continuar!"));
    if (!::funcoes::TemPermissao(lib.UsuarioSupervisor, direito)) recusa(r.recusa);
    // Marked only once released: a refused release leaves the next try to ask again.
    v.sale.MarcaEstoqueLiberado = QStringLiteral("VESTOQUE");
    const QChar aspas(u'"');
    liberacoes.push_back({lib.UsuarioSupervisor,
                          QStringLiteral("Motivo: Usuário ") + aspas + usuario + aspas +
                              QStringLiteral(" sem permissão para efetuar venda do item ") + aspas +
                              v.VPedvi_Produto->text().trimmed() + QStringLiteral(" - ") + v.PProduto->text() + aspas +
                              r.falta + QStringLiteral("Ação: Permissão concedida pelo usuário ") + aspas +
                              lib.UsuarioSupervisor + aspas + QStringLiteral(" mediante digitação de senha.")});
  }
  return liberacoes;
}

// The buyer's document for the coupon, asked at the order's start (4.18.143). With 4.18.276 a sale that names a buyer
// becomes fiscal, "0" standing for a fiscal coupon without one.
void identificaComprador(TFVendaRiziza& v, const QString& cliente) {
  v.sale.CnpjCpfCupom.clear();
  if (::funcoes::ParametroIgual(QStringLiteral("4.18.143"), QStringLiteral("Sim"))) {
    vd::inputGate().unblock();
    PedeCpfCnpjConsumidor(v.db(), cliente, v.sale.CnpjCpfCupom, &v);
  }
  if (!::funcoes::ParametroIgual(QStringLiteral("4.18.276"), QStringLiteral("Sim")) || v.sale.CnpjCpfCupom.isEmpty())
    return;
  v.DefineModoFiscal(true);
  if (v.sale.CnpjCpfCupom == u"0") v.sale.CnpjCpfCupom.clear();
}

// The first item against the customer's credit limit, once an order: its open debt (the open instalments, or its
// open balance with 4.18.239 "CLIENTE"), the order's items and the first item's value beyond the limit go on only on
// a supervisor's release, kept for the order's attendance text.
std::vector<LiberacaoPedido> confereCredito(TFVendaRiziza& v, const QString& cliente) {
  if (!v.sale.ChecaLimiteCredito) return {};
  Database& db = v.db();
  const auto cli =
      db.selectFirst(QStringLiteral("CLI_VERCREDITO, CLI_VALORLIMITE, CLI_SALDOABERTO"),
                     QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"), {{QStringLiteral("C"), cliente}});
  if (!cli || texto(*cli, "CLI_VERCREDITO") != u"True" || !(numero(*cli, "CLI_VALORLIMITE") > 0)) return {};
  const QString empresa = v.sessao().Empresa;
  double debito = 0;
  if (::funcoes::LeParametroG(QStringLiteral("4.18.239")) == u"CLIENTE") {
    debito = numero(*cli, "CLI_SALDOABERTO");
  } else {
    const auto aberto =
        db.selectFirst(QStringLiteral("SUM(PEDVV_VALOR) AS TOTAL"),
                       QStringLiteral("FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_CLIENTE = :C AND "
                                      "PEDVV_BAIXADOSN = 'N'"),
                       {{QStringLiteral("E"), empresa}, {QStringLiteral("C"), cliente}});
    debito = aberto ? numero(*aberto, "TOTAL") : 0;
  }
  if (!v.sale.NumeroPedido.trimmed().isEmpty()) debito += ::funcoes::TotalItensPedido(empresa, v.sale.NumeroPedido);
  // The first item's value by the installation's choice: its unit price or its total as typed, else the product's
  // cash price.
  const auto inf = v.linhaParametros("INF_CLIENTE");
  const double qtde = TFVendaRiziza::valorCampo(v.VPedvi_Qtde);
  if (inf && texto(*inf, "VLRTOTAL") == u"True")
    debito += TFVendaRiziza::valorCampo(v.VPedvi_ValorTotal);
  else if (inf && texto(*inf, "VLRUNITARIO") == u"True")
    debito += TFVendaRiziza::valorCampo(v.VPedvi_ValorUnit) * qtde;
  else
    debito += numero(v.item.Produto, "PRO_VALORVISTA") * qtde;
  if (!(numero(*cli, "CLI_VALORLIMITE") < debito)) return {};
  const QString direito = QStringLiteral("4.01.11.016");
  vd::inputGate().unblock();
  auto aviso = [](const QString& texto) {
    ::funcoes::CaixaDialogo(texto, vd::MsgDlgType::Warning, {vd::MsgDlgBtn::OK}, 0, vd::mrOk);
  };
  aviso(QStringLiteral("Pedido Recusado,\rO Valor do débito + o valor do produto: ") +
        texto(v.item.Produto, "PRO_DESCRICAO") + QStringLiteral(" é maior que o Valor limite do mesmo."));
  const auto lib = ::funcoes::PedeSenhaSupervisor(direito);
  if (!lib.Liberado) {
    aviso(QStringLiteral("Usuário sem permissão!"));
    v.PProduto->clear();
    v.TrataCabecalho(QStringLiteral("PRODUTO"));
    v.VPedvi_Produto->clear();
    v.VPedvi_Produto->setFocus();
    vd::abortSilently();
  }
  v.sale.ChecaLimiteCredito = false;
  v.gravacao->LogOperacao(v, {}, cliente,
                          QStringLiteral("Permissão concedida pelo usuário: ") + lib.UsuarioSupervisor +
                              QStringLiteral(" para vender acima do limite de crédito."),
                          QStringLiteral("Venda Balcão "));
  return {{lib.UsuarioSupervisor,
           ::funcoes::TextoLiberacaoSupervisor(
               v.sessao().UsuarioLogado,
               QStringLiteral("vender à cliente, que o valor dos vencimentos em aberto é maior que seu limite de "
                              "crédito"),
               lib.UsuarioSupervisor)}};
}

void gravaLiberacoes(const QString& empresa, const QString& pedido, const std::vector<LiberacaoPedido>& liberacoes) {
  for (const LiberacaoPedido& l : liberacoes) ::funcoes::GravaAtendimentoPedido(empresa, pedido, l.supervisor, l.texto);
}

}  // namespace

namespace gravacao {

QString gravaPedidoNumerado(Database& db, const QString& empresa, bool contador,
                            const std::function<void(const QString& numero)>& grava) {
  return gravaPedidoNumerado(db, empresa, contador, {}, grava);
}

QString gravaPedidoNumerado(Database& db, const QString& empresa, bool contador,
                            const std::function<QString()>& numera,
                            const std::function<void(const QString& numero)>& grava) {
  for (int tentativa = 0;; ++tentativa) {
    try {
      QString pedido;
      db.transaction([&] {
        pedido = numera ? numera() : QString();
        if (pedido.isEmpty()) pedido = reservaNumero(db, empresa);
        if (contador)
          db.exec(QStringLiteral("UPDATE ULTCODPED SET ULTIMOCODIGO = :N"), {{QStringLiteral("N"), pedido.toInt()}});
        grava(pedido);
      });
      return pedido;
    } catch (const vd::DbError& e) {
      // Another register took the counter or the number first: the next attempt reads its row, after a short
      // pause that lets the other register's transaction end (the engine does not wait for locks).
      const bool corrida = e.code() == vd::DbErrorCode::RecordLocked || e.code() == vd::DbErrorCode::KeyViolation;
      if (!corrida || tentativa >= 100) throw;
      vd::sleeper().sleepMs(5 * (1 + tentativa % 10));
    }
  }
}

}  // namespace gravacao

QString gravacao::Processa_NumeroPedidoNeg(TFVendaRiziza& v, const QString& negociacao) {
  Database& db = v.db();
  const auto neg = db.selectFirst(QStringLiteral("NEG_LETRAPEDIDO, NEG_ULTIMOPEDIDO"),
                                  QStringLiteral("FROM NEGOCIA WHERE NEG_DESCRICAO = :N"),
                                  {{QStringLiteral("N"), negociacao}});
  if (!neg) return {};
  auto recusa = [&](const QString& inicio, vd::BoxIcon icone) {
    vd::inputGate().unblock();
    vd::messageBox(inicio + v.sale.TipoPrecoNegociacao + QStringLiteral(" !"), QStringLiteral("VENDRINO"), icone);
    vd::abortSilently();
  };
  const QString letra = texto(*neg, "NEG_LETRAPEDIDO").trimmed();
  if (letra.isEmpty())
    recusa(QStringLiteral("Letra não cadastrada no campo \"Letra\", no cadastro da negociação "),
           vd::BoxIcon::Warning);
  bool numero = false;
  const int ultimo = texto(*neg, "NEG_ULTIMOPEDIDO").trimmed().toInt(&numero);
  // A last number that is no number is as good as none: the order would get a number nobody can follow.
  if (!numero)
    recusa(QStringLiteral("Número não cadastrado no campo \"Ultimo Pedido\", no cadastro da negociação "),
           vd::BoxIcon::Error);
  const QString seguinte = QStringLiteral("%1").arg(ultimo + 1, 5, 10, QLatin1Char('0'));
  db.exec(QStringLiteral("UPDATE NEGOCIA SET NEG_ULTIMOPEDIDO = :U WHERE NEG_DESCRICAO = :N"),
          {{QStringLiteral("U"), seguinte}, {QStringLiteral("N"), negociacao}});
  return letra + seguinte;
}

void GravacaoRiziza::GravarPedido(TFVendaRiziza& v) {
  Database& db = v.db();
  const QString empresa = v.sessao().Empresa;
  const QString cliente = v.VPedv_Cliente->text().trimmed();
  const QString representante = v.panel(3).trimmed();
  const bool existe = !v.sale.NumeroPedido.isEmpty() && cabecalhoExiste(db, empresa, v.sale.NumeroPedido);
  const bool semItens =
      !existe || !db.selectFirst(QStringLiteral("1 AS X"),
                                 QStringLiteral("FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :P"),
                                 {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), v.sale.NumeroPedido}})
                      .has_value();
  if (semItens) v.sale.MarcaEstoqueLiberado.clear();
  std::vector<LiberacaoPedido> liberacoes = liberaEstoque(v);
  for (LiberacaoPedido& l : confereCredito(v, cliente)) liberacoes.push_back(std::move(l));
  // A header already written for this sale (a first item refused after it) is kept.
  if (existe) {
    gravaLiberacoes(empresa, v.sale.NumeroPedido, liberacoes);
    ::funcoes::GravaRateioComissao(empresa, v.sale.NumeroPedido, cliente, representante);
    return;
  }
  // A covenant customer whose class asks for the card shows its password before the order exists.
  if (!PedeSenhaCartao(v)) {
    v.TrataCabecalho(QStringLiteral("CLIENTE"));
    v.VPedv_Cliente->setFocus();
    vd::abortSilently();
  }
  identificaComprador(v, cliente);
  const QDate data = gravacao::dataTrabalho(v);
  const auto clienteRow = db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                                         {{QStringLiteral("C"), cliente}});
  const auto inf = db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM INF_CLIENTE"));
  const bool dependente =
      !v.sale.CodigoDependente.isEmpty() &&
      db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM CLIDEPENDENTE WHERE CLID_CLIENTE = :C"),
                     {{QStringLiteral("C"), cliente}})
          .has_value();
  const bool porNegociacao = ::funcoes::ParametroIgual(QStringLiteral("4.18.266"), QStringLiteral("Sim"));
  QString pedido;
  try {
    // Numbered by its negotiation, the number and the negotiation's last number are taken in the header's own
    // transaction: an order not written takes no number.
    const QString negociacao = negociacaoCabecalho(v);
    auto numeraPorNegociacao = [&] {
      return porNegociacao ? gravacao::Processa_NumeroPedidoNeg(v, negociacao) : QString();
    };
    pedido = gravacao::gravaPedidoNumerado(db, empresa, !porNegociacao, numeraPorNegociacao,
                                           [&](const QString& numeroPedido) {
      const QVariant vazio = db.isFirebird() ? QVariant(QString()) : QVariant();
      db.insere(QStringLiteral("PEDIVE"),
                {{QStringLiteral("PEDV_EMPRESA"), empresa},
                 {QStringLiteral("PEDV_NUMERO"), numeroPedido},
                 {QStringLiteral("PEDV_CLIENTE"), cliente},
                 {QStringLiteral("PEDV_PEDIDOREPRESENTANTE"), v.sale.Placa.left(10)},
                 {QStringLiteral("PEDV_ZONA"), clienteRow ? QVariant(texto(*clienteRow, "CLI_ZONA")) : vazio},
                 {QStringLiteral("PEDV_DATA"), data},
                 {QStringLiteral("PEDV_REPRESENTANTE"), representante},
                 {QStringLiteral("PEDV_COMISSAO"), comissaoCabecalho(v, representante, cliente)},
                 {QStringLiteral("PEDV_NEGOCIACAO"), negociacao},
                 {QStringLiteral("PEDV_TIPOPRECO"), v.sale.TabelaPrecoIndice},
                 {QStringLiteral("PEDV_HORA"), vd::clock().now().time().toString(QStringLiteral("HH:mm:ss"))},
                 {QStringLiteral("PEDV_PRAZOENTREGA"), data},
                 {QStringLiteral("PEDV_NF"), gravacao::fiscal(v) ? QStringLiteral("True") : QStringLiteral("False")},
                 {QStringLiteral("PEDV_ATENDIMENTOPEDIDO"), QStringLiteral("S")},
                 {QStringLiteral("PEDV_DATADIGITACAO"), data},
                 {QStringLiteral("PEDV_APROVADO"), QStringLiteral("A")},
                 {QStringLiteral("PEDV_CORRECAO"), inf ? QVariant(numero(*inf, "INDICECORRECAO")) : QVariant()},
                 {QStringLiteral("PEDV_CAIXA"), v.panel(1).trimmed()},
                 {QStringLiteral("PEDV_DATAEMISSAO"), data},
                 {QStringLiteral("PEDV_CNPJCPF"), v.sale.CnpjCpfCupom.left(14)},
                 {QStringLiteral("PEDV_TIPOCOMANDA"),
                  v.sale.TipoComanda.trimmed().isEmpty() ? vazio : QVariant(v.sale.TipoComanda)},
                 {QStringLiteral("PEDV_NSUTRNCENTRE"), QString()},
                 {QStringLiteral("PEDV_STATUSV"), QStringLiteral("2")},
                 {QStringLiteral("PEDV_NSUPHARMALINK"), QString()},
                 {QStringLiteral("PEDV_CLIAUTORIZADO"), dependente ? QVariant(v.sale.CodigoDependente) : vazio},
                 {QStringLiteral("PEDV_CLIDEPENDENTE"), dependente ? QVariant(v.sale.CodigoDependente) : vazio}});
      GravaDadosVendaPendentes(v, db, numeroPedido, cliente);
    });
  } catch (const vd::DbError& e) {
    // Only a number another register holds is told as such; any other refusal says what the database said.
    const bool corrida = e.code() == vd::DbErrorCode::RecordLocked || e.code() == vd::DbErrorCode::KeyViolation;
    ::funcoes::MensagemSistema(
        corrida ? QStringLiteral(
                      "ATENÇÃO! O número do pedido atual já está sendo gravado por outro usuário! Tente novamente!")
                : QStringLiteral("O pedido não pôde ser gravado: ") + QString::fromUtf8(e.what()));
    v.TrataCabecalho(QStringLiteral("CLIENTE"));
    v.VPedv_Cliente->setFocus();
    vd::abortSilently();
  }
  v.sale.NumeroPedido = v.sale.PedidoAtual = pedido;
  v.sale.NovoNumeroPedido = false;
  DescartaDadosVendaPendentes(v);
  LogOperacao(v, pedido, cliente,
              QStringLiteral("Pedido num. ") + pedido + QStringLiteral(" emitido pelo venda balcão para ") + cliente +
                  QStringLiteral(" - ") + v.PCliente->text() + QStringLiteral(" /Repres. :") + representante,
              QStringLiteral("Venda Balcão "));
  gravaLiberacoes(empresa, pedido, liberacoes);
  ::funcoes::GravaRateioComissao(empresa, pedido, cliente, representante);
}

}  // namespace riziza
