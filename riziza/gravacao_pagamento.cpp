// One payment of the sale (stage "Vencimentos" of the hidden field): the open balance rebuilt from the
// database, the payment form's rules, the screen totals, the due date, the fiscal registration, then the
// payment's rows (the PEDIVEV row, the change rows, the commission and the header's state) in one
// transaction and its audit rows after it. A payment whose rows fail leaves none of them.
#include <QApplication>

#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_cupom.h"
#include "riziza/gravacao.h"
#include "riziza/gravacao_p.h"
#include "riziza/opcoesnota.h"
#include "riziza/tcentre_venda.h"
#include "riziza/tef_sitef.h"
#include "riziza/tef_venda.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"
#include "shared/pedidos.h"

namespace riziza {

using gravacao::aoCentavo;
using gravacao::numero;
using gravacao::texto;
using vd::Currency;

namespace {

const QString kModulo = QStringLiteral("Venda Balcão ");

bool sim(const std::optional<Row>& r, const char* coluna) {
  return r && texto(*r, coluna) == u"True";
}

QString dinheiro(Currency c) {
  return vd::formatFloat(u",0.00", c.toDouble());
}

// What one run of the payment stage works on.
struct Pagamento {
  QString empresa, pedido, cliente, forma;
  std::optional<Row> cobra, cabecalho;
  Currency valor;  // the typed amount, to the cent
  gravacao::TotaisPedido totais;
  gravacao::Vencimentos venc;
  // A card paid through the Transaction Centre, or through SiTef with the network and NSU of its card.
  bool trnCentre = false;
  QString bandeiraTEF, codigoTEF;
};

// Refusal with the amount field set to the balance and focused.
[[noreturn]] void recusaSaldo(TFVendaRiziza& v, const Pagamento& p, const QString& mensagem) {
  gravacao::recusaPagamento(v, mensagem, v.VPedvv_Valor, p.totais.saldo);
}
// Refusal with the focus on the payment form; the amount set to the balance unless kept.
[[noreturn]] void recusaForma(TFVendaRiziza& v, const Pagamento& p, const QString& mensagem, bool mantemValor) {
  gravacao::recusaPagamento(v, mensagem, v.VPedvv_Cobranca,
                            mantemValor ? std::optional<Currency>() : std::optional<Currency>(p.totais.saldo));
}

// The payment-form rules that may refuse the payment before anything is printed or written.
void confereRegras(TFVendaRiziza& v, Pagamento& p) {
  if (!p.cobra) return;
  const Row& c = *p.cobra;
  const bool tef = texto(c, "COB_HABILITATEF") == u"True";
  const bool trn = texto(c, "COB_TRNCENTRE") == u"True";
  const bool vinculado = texto(c, "COB_IMPRIMEVINCULADO") == u"True";
  const Currency saldo = p.totais.saldo, valor = p.valor;
  if (tef) {
    const auto vinc = v.db().select(
        QStringLiteral("SELECT PEDVV_DOCTO FROM PEDIVEV INNER JOIN COBRA ON COB_DESCRICAO = PEDVV_COBRANCA WHERE "
                       "PEDVV_EMPRESA = :EMP AND PEDVV_NUMEROPED = :PED AND COB_IMPRIMEVINCULADO = :IMP"),
        {{QStringLiteral("EMP"), p.empresa}, {QStringLiteral("PED"), p.pedido}, {QStringLiteral("IMP"), "True"}});
    if (vinc.size() == 1)
      recusaSaldo(v, p,
                  QStringLiteral("Não é permitido finalizar com TEF após ter efetuado finalização com cobrança "
                                 "vinculada. Por favor efetue pagamento com TEF em primeiro, depois finalize com "
                                 "cobrança vinculada!"));
    if (vinc.size() > 1)
      recusaSaldo(v, p,
                  QStringLiteral("Não é permitido finalizar com TEF após ter efetuado finalizações com cobranças "
                                 "vinculadas. Por favor efetue pagamento com TEF em primeiro, depois finalize com "
                                 "cobranças vinculadas!"));
  }
  const bool parciais = ::funcoes::ParametroIgual(QStringLiteral("4.18.436"), QStringLiteral("Sim"));
  const bool sitef = v.ws.TipoTEF == u"SiTEF";
  const QString vinculadoInferior = QStringLiteral(
      "Não é permitido finalizar com valor inferior ao Saldo em Aberto para finalizadoras com cupom vinculado! "
      "Verifique!");
  // Card and linked-voucher forms give no change and, but for linked vouchers with 4.18.436, pay it all.
  auto valorExato = [&](bool cartao, const QString& nome) {
    if (saldo < valor)
      recusaSaldo(v, p,
                  QStringLiteral("Não é permitido voltar troco para finalizadoras com ") +
                      (cartao ? nome : QStringLiteral("cupom vinculado")) + QStringLiteral("! Verifique!"));
    if (saldo > valor && (cartao || !parciais))
      recusaSaldo(v, p,
                  cartao ? QStringLiteral("Não é permitido finalizar com valor inferior ao Saldo em Aberto para "
                                          "finalizadoras com ") +
                               nome + QStringLiteral("! A aplicação não trabalha com múltiplos cartões! Verifique!")
                         : vinculadoInferior);
  };
  // SiTef takes several cards when its component is set for them; 4.18.436 "Não" still asks for the whole.
  auto valorSiTef = [&] {
    if (saldo < valor)
      recusaSaldo(v, p,
                  QStringLiteral("Não é permitido voltar troco para finalizadoras com ") +
                      (tef ? QStringLiteral("TEF") : QStringLiteral("cupom vinculado")) +
                      QStringLiteral("! Verifique!"));
    if (saldo <= valor) return;
    if (v.orbeSetup.sitef.MultiplosCartoes) {
      if (::funcoes::ParametroIgual(QStringLiteral("4.18.436"), QStringLiteral("Não")))
        recusaSaldo(v, p, vinculadoInferior);
      return;
    }
    if (tef)
      recusaSaldo(v, p,
                  QStringLiteral("Não é permitido finalizar com valor inferior ao Saldo em Aberto para finalizadoras "
                                 "com TEF! A aplicação não está habilitada para múltiplos cartões! Verifique!"));
    if (!parciais) recusaSaldo(v, p, vinculadoInferior);
  };
  if (tef || vinculado) sitef ? valorSiTef() : valorExato(tef, QStringLiteral("TEF"));
  if (((tef && !sitef) || trn) && p.totais.cartoes > 0)
    recusaForma(v, p, QStringLiteral("Não é possível efetuar venda com mais de um cartão!"), true);
  if (trn || vinculado) valorExato(trn, QStringLiteral("TRNCENTRE"));
  if (tef && texto(c, "COB_HABILITACONTRAVALE") == u"True")
    recusaForma(v, p,
                QStringLiteral("Não é possível imprimir CONTRA-VALE com a cobrança TEF habilitada.\rVerifique no "
                               "cadastro de cobrança os parâmetros Habilita TEF e Habilita Contra-Vale NÃO podem "
                               "estar marcados na mesma cobrança."),
                false);
  auto& pg = v.sale.pagamento;
  pg.CobrancaTroco.clear();
  const QString troco = texto(c, "COB_COBRANCATROCO");
  if (troco.isEmpty()) return;
  const bool existe =
      v.db()
          .selectFirst(QStringLiteral("COB_DESCRICAO"), QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :D"),
                       {{QStringLiteral("D"), troco}})
          .has_value();
  if (!existe)
    recusaForma(v, p,
                QStringLiteral("A Cobrança Troco (") + troco + QStringLiteral(") relacionada a está cobrança (") +
                    p.forma +
                    QStringLiteral(") que está sendo finalizada, não está cadastrada. Por favor verifique em cadastro "
                                   "de cobranças."),
                false);
  pg.ValorTrocoCobranca = Currency();
  pg.CobrancaTroco = troco;
  if (saldo > valor)
    recusaSaldo(v, p,
                QStringLiteral("Não é permitido finalizar com valor inferior ao Saldo em Aberto para finalizadoras "
                               "com cobrança troco vinculadas! Verifique!"));
}

// The payment group's panels.
void mostraTotais(TFVendaRiziza& v, const Pagamento& p) {
  const auto& t = p.totais;
  auto mostra = [](QLabel* painel, Currency c) { painel->setText(vd::currToStrF(c, 2, true)); };
  mostra(v.PTotal, t.totalTela(v.sale.AcrescimoDescontoVenda));
  mostra(v.PVista, t.vista);
  mostra(v.PPrazo, t.prazo);
  mostra(v.PSaldo, t.saldo);
  mostra(v.PTroco, p.valor - t.saldo);
  mostra(v.PDesconto, v.sale.AcrescimoDescontoVenda);
}

QString aEsquerda(const QString& s, int largura) {
  return s.rightJustified(largura, u' ');
}

// The payment echoed in the sale list; a card's block is written once the card is taken.
void linhasMemo(TFVendaRiziza& v, const Pagamento& p) {
  if (sim(p.cobra, "COB_HABILITATEF")) return;
  gravacao::LinhasPagamentoNaLista(v, p.forma, p.valor, p.totais.itens, p.totais.pagamentos == 0,
                                   p.valor - p.totais.saldo);
}

// The salary margin of a credit sale: above it, a supervisor holding 4.37 releases the sale.
void margemSalarial(TFVendaRiziza& v, const Pagamento& p) {
  if (!p.cobra || texto(*p.cobra, "COB_TIPOCOB") != u"AP") return;
  const QString param = ::funcoes::LeParametroG(QStringLiteral("4.18.358"));
  if (param.isEmpty() || param == u"Não") return;
  bool ok = false;
  const double porcentagem = param.mid(5, 2).toDouble(&ok);
  if (!ok) return;  // no percentage in the parameter: no margin to hold the sale against
  Database& db = v.db();
  double salario = 0;
  const QString autorizado = p.cabecalho ? texto(*p.cabecalho, "PEDV_CLIAUTORIZADO") : QString();
  if (!autorizado.isEmpty()) {
    const auto d = db.selectFirst(QStringLiteral("CLID_SALARIO"),
                                  QStringLiteral("FROM CLIDEPENDENTE WHERE CLID_CLIENTE = :C AND CLID_CODIGO = :D"),
                                  {{QStringLiteral("C"), p.cliente}, {QStringLiteral("D"), autorizado}});
    if (!d) return;
    salario = numero(*d, "CLID_SALARIO");
  } else {
    const auto c = db.selectFirst(QStringLiteral("CLI_SALARIO"), QStringLiteral("FROM CLICOM WHERE CLI_CODIGO = :C"),
                                  {{QStringLiteral("C"), p.cliente}});
    if (!c) return;
    salario = numero(*c, "CLI_SALARIO");
  }
  const Currency limite = aoCentavo(salario * porcentagem / 100);
  if (p.totais.itens - p.totais.descontoCabecalho <= limite) return;
  const QString direito = QStringLiteral("4.37");
  if (::funcoes::TemPermissao(v.sessao().UsuarioLogado, direito)) return;
  vd::inputGate().unblock();
  const auto lib =
      ::funcoes::PedeSenhaSupervisor(direito, QStringLiteral("VENDRINO - VALOR A PRAZO MAIOR QUE O LIMITE"));
  if (!lib.Liberado)
    gravacao::recusaPagamento(
        v, QStringLiteral("Usuário Sem Permissão para Realizar Venda Acima da Margem Salarial do Cliente!"),
        v.VPedvv_Cobranca, {});
  const QChar aspas(u'"');
  ::funcoes::GravaAtendimentoPedido(
      p.empresa, p.pedido, lib.UsuarioSupervisor,
      QStringLiteral("Motivo: Usuário ") + aspas + v.sessao().UsuarioLogado + aspas +
          QStringLiteral(" sem permissão para efetuar venda com valor acima da margem salarial do cliente. Ação: "
                         "Permissão concedida pelo usuário ") +
          aspas + lib.UsuarioSupervisor + aspas + QStringLiteral(" mediante digitação de senha."));
}

// The checks that precede any row: the printer index and the amount.
void confereFinalizadora(TFVendaRiziza& v, const Pagamento& p) {
  if (p.cobra && texto(*p.cobra, "COB_CODIGO").isEmpty())
    gravacao::recusaPagamento(v, QStringLiteral("Índice da Finalizadora está em branco."), v.VPedvv_Cobranca, {});
  if (p.valor == Currency())
    gravacao::recusaPagamento(v, QStringLiteral("Valor da Finalizadora é igual a zero."), v.VPedvv_Cobranca, {});
}

// A card payment through the workstation's dial-up card manager.
bool cartaoTEF(TFVendaRiziza& v, const Pagamento& p) {
  return sim(p.cobra, "COB_HABILITATEF") && !sim(p.cobra, "COB_TRNCENTRE") && v.estacao().TEFConectado &&
         v.ws.TipoTEF != u"SiTEF";
}
// A card or cheque payment through the SiTef client of the workstation.
bool cartaoSiTef(TFVendaRiziza& v, const Pagamento& p) {
  return sim(p.cobra, "COB_HABILITATEF") && !sim(p.cobra, "COB_TRNCENTRE") && v.estacao().TEFConectado &&
         v.ws.TipoTEF == u"SiTEF";
}

// The payment registered on the fiscal printer (by `registra`) before its row is written. A payment the printer
// took but whose rows then failed is not registered again when the operator confirms it once more.
template <class F>
void registraUmaVez(TFVendaRiziza& v, const Pagamento& p, F registra) {
  auto& pg = v.sale.pagamento;
  const QString registro = p.pedido + u'|' + p.forma + u'|' + QString::number(p.valor.raw());
  if (pg.ImpressoSemGravar == registro) return;
  // The payment that closes the coupon is kept until the close commits, so a run ending in between loses it not.
  if (ImprimeCupomFiscal(v) && p.valor >= p.totais.saldo)
    gravacao::guardaPagamentoPendente(v, registro, p.forma, p.valor);
  pg.RedeSemGravar.clear();
  pg.NsuSemGravar.clear();
  registra();
  pg.ImpressoSemGravar = registro;
}

// False when the close was followed by SiTef card vouchers the operator gave up: those cards were undone and the
// coupon cancelled.
bool registraNaImpressora(TFVendaRiziza& v, const Pagamento& p) {
  auto& pg = v.sale.pagamento;
  PagamentoCupom c;
  c.Cobranca = p.forma;
  c.Valor = p.valor.toDouble();
  c.PrimeiroPagamento = p.totais.pagamentos == 0;
  c.AcrescimoDesconto = v.sale.AcrescimoDescontoVenda.rounded(2).toDouble();
  c.Restante = (p.totais.saldo - p.valor).toDouble();
  c.ValorPendenteVinculado = pg.ValorPendenteVinculado.toDouble();
  const FechamentoCupom f = ImprimeFinal(v, c);
  if (c.ValorPendenteVinculado > 0 && c.Restante <= 0) pg.ValorPendenteVinculado = Currency();
  // The SiTef cards that paid part of the coupon are confirmed once their vouchers follow its close.
  return !f.Fechou || ImprimeCartoesPendentesSiTef(v);
}

QString proximoDocumento(Database& db, const Pagamento& p) {
  const auto r = db.selectFirst(QStringLiteral("COUNT(*) AS N"),
                                QStringLiteral("FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_NUMEROPED = :P"),
                                {{QStringLiteral("E"), p.empresa}, {QStringLiteral("P"), p.pedido}});
  return (p.pedido + u'/' + QString::number((r ? int(numero(*r, "N")) : 0) + 1)).left(10);
}

struct LinhaGravada {
  QString docto, forma;
  QDate vencimento;
  Currency valor;
  bool baixado = false;
  bool principal = false;
};

// The payment's rows in one transaction: the main row, the contra-vale and change rows, the commission of a
// cash payment, the header's state and adjustment.
std::vector<LinhaGravada> gravaLinhas(TFVendaRiziza& v, const Pagamento& p) {
  Database& db = v.db();
  auto& pg = v.sale.pagamento;
  const QDate venda = gravacao::dataTrabalho(v);
  const QTime agora = vd::clock().now().time();
  const Currency saldo = p.totais.saldo, valor = p.valor;
  const bool aVista = p.cobra && texto(*p.cobra, "COB_TIPOCOB") == u"AV";
  const auto inf = db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM INF_CLIENTE"));
  const QString portador = inf ? texto(*inf, "PORTADOR") : QString();
  const auto negocia =
      p.cabecalho ? db.selectFirst(QStringLiteral("NEG_CONTA"), QStringLiteral("FROM NEGOCIA WHERE NEG_DESCRICAO = :N"),
                                   {{QStringLiteral("N"), texto(*p.cabecalho, "PEDV_NEGOCIACAO")}})
                  : std::nullopt;
  const QVariant conta = negocia ? QVariant(texto(*negocia, "NEG_CONTA")) : QVariant();
  const double comissao = p.cabecalho ? numero(*p.cabecalho, "PEDV_COMISSAO") : 0;
  const bool dependente =
      !v.sale.CodigoDependente.isEmpty() &&
      db.selectFirst(QStringLiteral("CLID_CLIENTE"), QStringLiteral("FROM CLIDEPENDENTE WHERE CLID_CLIENTE = :C"),
                     {{QStringLiteral("C"), p.cliente}})
          .has_value();
  const bool contraVale = pg.EmiteContraVale && pg.ValorContraVale > Currency();
  const bool trocoCobranca = !pg.CobrancaTroco.isEmpty() && pg.ValorTrocoCobranca > Currency();
  std::vector<LinhaGravada> linhas;
  db.transaction([&] {
    linhas.clear();
    LinhaGravada l;
    l.principal = true;
    l.docto = proximoDocumento(db, p);
    l.forma = p.forma;
    l.vencimento = p.trnCentre ? venda : p.venc.porTabela ? p.venc.tabela : p.venc.geral;
    const bool credito = !aVista;
    if (!contraVale && !trocoCobranca && credito &&
        ::funcoes::ParametroIgual(QStringLiteral("4.18.388"), QStringLiteral("Sim")))
      l.vencimento = venda;
    Currency baseComissao;
    QVariant original;
    if (contraVale || trocoCobranca) {
      const Currency extra = contraVale ? pg.ValorContraVale : pg.ValorTrocoCobranca;
      l.valor = (extra + saldo).rounded(2);
      original = l.valor.toDouble();
      pg.ValorTroco = Currency();
      baseComissao = saldo;
      l.baixado = true;
    } else {
      pg.ValorContraVale = Currency();
      pg.PagamentoRegistrado = true;
      if (saldo < valor) {
        l.valor = saldo;
        pg.ValorTroco = valor - saldo;
        baseComissao = saldo;
      } else {
        l.valor = baseComissao = valor;
        pg.ValorTroco = Currency();
      }
      // The Transaction Centre settled the card on the sale's day.
      l.baixado = aVista || p.trnCentre;
      if (p.trnCentre) original = l.valor.toDouble();
    }
    const bool baixadoPorTroco = contraVale || trocoCobranca;
    const QVariant dataBaixa =
        l.baixado ? QVariant(p.trnCentre ? venda : pg.DataVencimento) : QVariant(QDate(1900, 1, 1));
    const QVariant horaBaixa = l.baixado ? QVariant(agora) : QVariant(QTime(23, 59, 59));
    const double valorBaixado = l.baixado ? (baixadoPorTroco ? l.valor : std::min(saldo, valor)).toDouble() : 0.0;
    std::vector<std::pair<QString, QVariant>> colunas{
               {QStringLiteral("PEDVV_EMPRESA"), p.empresa},
               {QStringLiteral("PEDVV_NUMEROPED"), p.pedido},
               {QStringLiteral("PEDVV_CLIENTE"), p.cliente},
               {QStringLiteral("PEDVV_VENCDATA"), l.vencimento},
               {QStringLiteral("PEDVV_ATUALIZACAO"), l.vencimento},
               {QStringLiteral("PEDVV_DOCTO"), l.docto},
               {QStringLiteral("PEDVV_VALOR"), l.valor.toDouble()},
               {QStringLiteral("PEDVV_VALORORIGINAL"), original},
               {QStringLiteral("PEDVV_VLRCOMISSAOREP"), baseComissao.toDouble()},
               {QStringLiteral("PEDVV_COBRANCA"), p.forma.left(15)},
               {QStringLiteral("PEDVV_BAIXADOSN"), l.baixado ? QStringLiteral("S") : QStringLiteral("N")},
               {QStringLiteral("PEDVV_DATABAIXA"), dataBaixa},
               {QStringLiteral("PEDVV_HORABAIXA"), horaBaixa},
               {QStringLiteral("PEDVV_VALORBAIXADO"), valorBaixado},
               {QStringLiteral("PEDVV_COMISSAOREP"), comissao},
               {QStringLiteral("PEDVV_DATALANCTO"), venda},
               {QStringLiteral("PEDVV_PORTADOR"), p.trnCentre ? QStringLiteral("TRNCENTRE") : portador.left(20)},
               {QStringLiteral("PEDVV_CONTA"), conta},
               {QStringLiteral("PEDVV_CLIDEPENDENTE"), dependente ? v.sale.CodigoDependente : QString()},
               {QStringLiteral("PEDVV_TROCO"), pg.ValorTroco.toDouble()}};
    if (p.trnCentre) {
      colunas.emplace_back(QStringLiteral("PEDVV_GERACAO"), venda);
      colunas.emplace_back(QStringLiteral("PEDVV_VENCDIAS"), 0);
    }
    if (!p.bandeiraTEF.isEmpty() || !p.codigoTEF.isEmpty()) {
      colunas.emplace_back(QStringLiteral("PEDVV_BANDEIRATEF"), p.bandeiraTEF.left(30));
      colunas.emplace_back(QStringLiteral("PEDVV_CODIGOTEF"), p.codigoTEF);
    }
    db.insere(QStringLiteral("PEDIVEV"), colunas);
    linhas.push_back(l);
    // The change given back as a negative row under the contra-vale form or the form's change form.
    auto linhaTroco = [&](const QString& forma, Currency quanto, const QString& observa, bool comOriginal) {
      const auto cob = db.selectFirst(QStringLiteral("COB_TIPOCOB"),
                                      QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :D"), {{"D", forma}});
      if (cob && texto(*cob, "COB_TIPOCOB") == u"AV") pg.DataVencimento = venda;
      LinhaGravada t;
      t.docto = proximoDocumento(db, p);
      t.forma = forma;
      t.vencimento = pg.DataVencimento;
      t.valor = -quanto;
      t.baixado = true;
      db.insere(QStringLiteral("PEDIVEV"),
                {{QStringLiteral("PEDVV_EMPRESA"), p.empresa},
                 {QStringLiteral("PEDVV_NUMEROPED"), p.pedido},
                 {QStringLiteral("PEDVV_CLIENTE"), p.cliente},
                 {QStringLiteral("PEDVV_VENCDATA"), t.vencimento},
                 {QStringLiteral("PEDVV_ATUALIZACAO"), t.vencimento},
                 {QStringLiteral("PEDVV_DOCTO"), t.docto},
                 {QStringLiteral("PEDVV_VALOR"), t.valor.toDouble()},
                 {QStringLiteral("PEDVV_VALORBAIXADO"), t.valor.toDouble()},
                 {QStringLiteral("PEDVV_VALORORIGINAL"), comOriginal ? QVariant(t.valor.toDouble()) : QVariant()},
                 {QStringLiteral("PEDVV_DATABAIXA"), t.vencimento},
                 {QStringLiteral("PEDVV_HORABAIXA"), agora},
                 {QStringLiteral("PEDVV_BAIXADOSN"), QStringLiteral("S")},
                 {QStringLiteral("PEDVV_COBRANCA"), forma.left(15)},
                 {QStringLiteral("PEDVV_OBSERVA"), observa},
                 {QStringLiteral("PEDVV_DATALANCTO"), venda},
                 {QStringLiteral("PEDVV_PORTADOR"), portador.left(20)},
                 {QStringLiteral("PEDVV_CONTA"), conta}});
      linhas.push_back(t);
    };
    if (contraVale) {
      gravacao::criaFormaContraVale(db);
      linhaTroco(QStringLiteral("CONTRA-VALE"), pg.ValorContraVale, pg.MensagemContraVale, false);
    }
    if (trocoCobranca)
      linhaTroco(pg.CobrancaTroco, pg.ValorTrocoCobranca, QStringLiteral("Valor referente ao troco"), true);
    // The salesperson's commission of the payment, by the installation's rule.
    const QString geraComissao = inf ? texto(*inf, "GERACOMISSAO") : QString();
    if (p.cabecalho && (geraComissao == u"V" || (geraComissao == u"B" && v.Pagamento->text().trimmed() == u"VISTA")))
      GravacaoRiziza::Comissao(db, p.empresa, QStringLiteral("Inc"), texto(*p.cabecalho, "PEDV_REPRESENTANTE"),
                               p.pedido, l.docto, venda, l.vencimento, baseComissao.toDouble(), comissao);
    gravacao::gravaAjusteCabecalho(v, p.empresa, p.pedido, QStringLiteral("E"));
  });
  return linhas;
}

// The customer's points in each active promotion whose period holds the sale date, for the sale's whole net total:
// every payment computes them again, so the last one leaves the final figure. A promotion without a sales amount
// per unit gives no points.
void gravaPontosPromocao(TFVendaRiziza& v, const Pagamento& p) {
  Database& db = v.db();
  const QDate data = gravacao::dataTrabalho(v);
  const double liquido = p.totais.totalTela(v.sale.AcrescimoDescontoVenda.rounded(2)).toDouble();
  const auto promocoes = db.select(
      QStringLiteral("SELECT TPRO_CODIGO, TPRO_PONTOS, TPRO_VALOR FROM TIPOPROMOCAO WHERE TPRO_STATUS = 'A' AND "
                     "TPRO_DATAINICIAL <= :D AND TPRO_DATAFINAL >= :D"),
      {{QStringLiteral("D"), data}});
  if (promocoes.empty()) return;
  db.transaction([&] {
    for (const Row& t : promocoes) {
      const double valor = numero(t, "TPRO_VALOR");
      if (valor == 0) continue;
      const QVariant pontos = numero(t, "TPRO_PONTOS") * liquido / valor;
      const std::vector<std::pair<QString, QVariant>> chave{
          {QStringLiteral("CLIP_CLIENTE"), p.cliente},
          {QStringLiteral("CLIP_CODPROMOCAO"), texto(t, "TPRO_CODIGO")},
          {QStringLiteral("CLIP_DOCUMENTO"), p.pedido}};
      const std::vector<std::pair<QString, QVariant>> valores{{QStringLiteral("CLIP_DATA"), data},
                                                              {QStringLiteral("CLIP_TIPO"), QStringLiteral("VENDAS")},
                                                              {QStringLiteral("CLIP_PONTOS"), pontos}};
      if (db.atualiza(QStringLiteral("CLIPROMOCAO"), valores, chave) > 0) continue;
      std::vector<std::pair<QString, QVariant>> linha = chave;
      linha.insert(linha.end(), valores.begin(), valores.end());
      db.insere(QStringLiteral("CLIPROMOCAO"), linha);
    }
  });
}

// What the operator is offered once a payment is recorded: the invoice options (4.18.076) and, for a form that
// captures cheques, the cheque control. Declining changes nothing of what was recorded.
void ofereceAposPagamento(TFVendaRiziza& v, const Pagamento& p) {
  if (::funcoes::ParametroIgual(QStringLiteral("4.18.076"), QStringLiteral("Sim"))) {
    vd::inputGate().unblock();
    TFOpcoesNota opcoes(v, p.pedido);
    vd::dialogHost().exec(opcoes);
  }
  if (sim(p.cobra, "COB_CAPTURACHEQUE")) {
    vd::inputGate().unblock();
    if (::funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"), QStringLiteral("Deseja capturar cheques?"),
                                  vd::MsgDlgType::Confirmation, true))
      v.telas.abre(QStringLiteral("TFControleChequesB"));
  }
}

}  // namespace

namespace gravacao {

void criaFormaContraVale(Database& db) {
  if (db.selectFirst(QStringLiteral("COB_DESCRICAO"), QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = 'CONTRA-VALE'")))
    return;
  std::vector<std::pair<QString, QVariant>> c{{QStringLiteral("COB_DESCRICAO"), QStringLiteral("CONTRA-VALE")},
                                              {QStringLiteral("COB_REDUZIDO"), QStringLiteral("C")},
                                              {QStringLiteral("COB_PRIORIDADE"), QStringLiteral("1")},
                                              {QStringLiteral("COB_TIPOCOB"), QStringLiteral("AV")},
                                              {QStringLiteral("COB_VALORCORRECAO"), 1},
                                              {QStringLiteral("COB_CODIGO"), QStringLiteral("99")},
                                              {QStringLiteral("COB_CORRIGE"), QStringLiteral("True")},
                                              {QStringLiteral("COB_BAIXAGERAL"), QStringLiteral("True")},
                                              {QStringLiteral("COB_FINANCEIRO"), QStringLiteral("True")},
                                              {QStringLiteral("COB_EMITENF"), QStringLiteral("True")},
                                              {QStringLiteral("COB_HABILITATEF"), QStringLiteral("False")},
                                              {QStringLiteral("COB_IMPRIMEVINCULADO"), QStringLiteral("False")},
                                              {QStringLiteral("COB_HABILITACONTRAVALE"), QStringLiteral("False")},
                                              {QStringLiteral("COB_TIPOOPERACAO"), QStringLiteral("1")},
                                              {QStringLiteral("COB_TIPOTEF"), QStringLiteral("0")}};
  if (db.isFirebird()) c.emplace_back(QStringLiteral("COB_COBRANCARECCELULAR"), QStringLiteral("False"));
  db.insere(QStringLiteral("COBRA"), c);
}

void LinhasPagamentoNaLista(TFVendaRiziza& v, const QString& forma, Currency valor, Currency itens,
                            bool primeiroPagamento, Currency troco) {
  const bool largo = ::funcoes::LeParametroG(QStringLiteral("4.18.291")) != u"Não";
  const QString margem(largo ? 44 : 8, u' ');
  auto linha = [&](const QString& rotulo, Currency c) {
    v.MemItens->appendPlainText(margem + aEsquerda(rotulo, 15) + QStringLiteral(" = ") + aEsquerda(dinheiro(c), 11));
  };
  auto vazia = [&] {
    if (largo) v.MemItens->appendPlainText(QString());
  };
  if (primeiroPagamento) {
    vazia();
    linha(QStringLiteral("SUBTOTAL"), itens);
    if (v.Label37->isVisible() && v.sale.AcrescimoDescontoVenda != Currency())
      linha(v.sale.AcrescimoDescontoVenda > Currency() ? QStringLiteral("ACRÉSCIMO") : QStringLiteral("DESCONTO"),
            v.sale.AcrescimoDescontoVenda);
  }
  vazia();
  linha(forma.left(20), valor);
  if (troco > Currency()) linha(QStringLiteral("TROCO"), troco);
}

}  // namespace gravacao

void GravacaoRiziza::GravaPagamento(TFVendaRiziza& v) {
  const QString fase = v.sale.FaseEntrada;
  if (fase == u"SemVencimentos") {
    v.VPedvv_Cobranca->setFocus();
    return;
  }
  if (fase != u"Vencimentos") return;
  Database& db = v.db();
  auto& pg = v.sale.pagamento;
  Pagamento p;
  p.empresa = v.sessao().Empresa;
  p.pedido = v.sale.NumeroPedido;
  p.cliente = v.VPedv_Cliente->text().trimmed();
  p.forma = v.VPedvv_Cobranca->currentText();
  p.cobra = db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :D"),
                           {{QStringLiteral("D"), p.forma}});
  p.cabecalho =
      db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
                     {{QStringLiteral("E"), p.empresa}, {QStringLiteral("P"), p.pedido}});
  p.valor = aoCentavo(TFVendaRiziza::valorCampo(v.VPedvv_Valor));
  p.totais = gravacao::totaisPedido(v, p.pedido);
  if (p.totais.saldo.rounded(2) == Currency()) {
    // Nothing left to pay: the order is closed.
    FechaPedido(v);
    return;
  }
  confereRegras(v, p);
  mostraTotais(v, p);
  margemSalarial(v, p);
  p.venc = gravacao::calculaVencimentos(v, p.cobra);
  pg.DataVencimento = p.venc.geral;
  pg.DataVencimentoTabela = p.venc.tabela;
  linhasMemo(v, p);
  confereFinalizadora(v, p);
  if (!sim(p.cobra, "COB_HABILITATEF") && !sim(p.cobra, "COB_TRNCENTRE") && sim(p.cobra, "COB_IMPRIMEVINCULADO"))
    pg.ValorPendenteVinculado += p.valor;
  // The change of a form with a change form is recorded under that form, whatever printer is in use.
  if (!pg.CobrancaTroco.isEmpty()) pg.ValorTrocoCobranca = p.valor - p.totais.saldo;
  const bool tef = cartaoTEF(v, p);
  const bool sitef = cartaoSiTef(v, p);
  p.trnCentre = sim(p.cobra, "COB_TRNCENTRE");
  const QString operacao = p.cobra ? texto(*p.cobra, "COB_TIPOOPERACAO") : QString();
  if (sitef) {
    // Only card and cheque operations go to the client; a form set for neither records nothing.
    if (operacao != u"0" && operacao != u"1") {
      v.VPedvv_Cobranca->setFocus();
      return;
    }
    if (sim(p.cobra, "COB_IMPRIMEVINCULADO")) pg.ValorPendenteVinculado += p.valor;
  }
  if (tef && !AutorizaPagamentoTEF(v, *p.cobra, p.valor)) {
    v.VPedvv_Cobranca->setFocus();
    return;
  }
  if (p.trnCentre) AutorizaPagamentoTrnCentre(v, p.forma, p.valor);
  // Cards undone with the coupon they paid, which the printer cancelled: the order goes with them.
  auto cancelaComOsCartoes = [&] {
    CancelaPedido(v, p.pedido);
    vd::inputGate().unblock();
    ::funcoes::MensagemSistema(QStringLiteral("As transações TEF foram desfeitas e o cupom cancelado. O pedido ") +
                               p.pedido + QStringLiteral(" foi cancelado."));
    v.FocusEnter();
    vd::abortSilently();
  };
  std::vector<LinhaGravada> linhas;
  try {
    if (sitef) {
      registraUmaVez(v, p, [&] {
        const CartaoSiTef c = PagamentoSiTef(v, p.forma, operacao, p.valor, p.totais.saldo);
        if (c.cupomCancelado) cancelaComOsCartoes();
        if (c.resultado == ResultadoSiTef::Recusado) {
          v.VPedvv_Cobranca->setFocus();
          vd::abortSilently();
        }
        pg.RedeSemGravar = c.rede;
        pg.NsuSemGravar = c.nsu;
        gravacao::anotaCartaoPendente(c.rede, c.nsu);
        // An order with a SiTef card is told apart by the start of the screen after an interrupted run.
        db.exec(QStringLiteral("UPDATE PEDIVE SET PEDV_TRANSACAOSITEF = 'True' WHERE PEDV_EMPRESA = :E AND "
                               "PEDV_NUMERO = :P"),
                {{QStringLiteral("E"), p.empresa}, {QStringLiteral("P"), p.pedido}});
      });
      // A payment tried again after its rows failed keeps the card the client approved the first time.
      p.bandeiraTEF = pg.RedeSemGravar;
      p.codigoTEF = pg.NsuSemGravar;
      const auto status = db.selectFirst(
          QStringLiteral("PEDV_STATUS"), QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
          {{QStringLiteral("E"), p.empresa}, {QStringLiteral("P"), p.pedido}});
      if (status && texto(*status, "PEDV_STATUS") == u"C") {
        // The order was cancelled while the card ran: nothing is recorded on it.
        pg.ImpressoSemGravar.clear();
        v.VPedvv_Cobranca->setFocus();
        return;
      }
    } else if (gravacao::fiscal(v)) {
      bool cartoesConfirmados = true;
      registraUmaVez(v, p, [&] { cartoesConfirmados = registraNaImpressora(v, p); });
      if (!cartoesConfirmados) cancelaComOsCartoes();
    }
    linhas = gravaLinhas(v, p);
  } catch (...) {
    // The card approved for a payment that was not recorded is undone, never left to be charged.
    if (tef && v.sale.TefEmAndamento) DesfazTransacaoTEF(v);
    if (p.trnCentre) DesfazPagamentoTrnCentre(v);
    throw;
  }
  pg.ImpressoSemGravar.clear();
  for (const LinhaGravada& l : linhas) {
    if (p.trnCentre) break;  // the Transaction Centre's card row has no audit row
    const QString cauda = l.docto + QStringLiteral(" com vencimento para ") + l.vencimento.toString("dd/MM/yyyy") +
                          QStringLiteral(" no valor de ") + dinheiro(l.valor) + QStringLiteral(" com Cobrança ") +
                          l.forma + QStringLiteral(" no pedido ") + p.pedido;
    const QString inicio = !l.principal ? QStringLiteral("Inclusão do documento ")
                           : l.baixado  ? QStringLiteral("Inclusão do documento a vista ")
                                        : QStringLiteral("Inclusão do documento a prazo ");
    LogOperacao(v, p.pedido, p.cabecalho ? texto(*p.cabecalho, "PEDV_CLIENTE") : p.cliente, inicio + cauda, kModulo);
  }
  if (!p.trnCentre) {
    gravaPontosPromocao(v, p);
    ofereceAposPagamento(v, p);
  }
  // The payment that covers the balance.
  if (p.totais.saldo + pg.ValorTroco == p.valor &&
      ::funcoes::ParametroIgual(QStringLiteral("4.18.152"), QStringLiteral("Sim"))) {
    v.MemItens->appendPlainText(QString());
    v.MemItens->appendPlainText(QStringLiteral("Número do Pedido..: ") + p.pedido);
  }
  v.VPedvv_Cobranca->setFocus();
}

}  // namespace riziza
