// What the close of a paid order writes beside its header: the instalments the installation generates at the
// counter, through the order's instalment generator, and the cash-book rows of the order's instalments,
// through the cash book. The question and the right are settled before the close's transaction, so no
// dialog waits with the transaction open; the rows are written inside it.
#include "platform/core/clock.h"
#include "platform/ui/inputgate.h"
#include "riziza/caixa_livro.h"
#include "riziza/gerador_vencimentos.h"
#include "riziza/gravacao_p.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace riziza::gravacao {

namespace {

const QString kDireitoVencimentos = QStringLiteral("4.19.04.001");

// Flags are held as the text "True", compared exactly. A row that was not found reads as false, so
// without a PARAMP row nothing is generated.
bool verdade(const std::optional<Row>& r, const char* coluna) {
  return r && texto(*r, coluna) == u"True";
}

// Whether the close generates the instalments, and whether the operator is asked first.
struct Geracao {
  bool gera = false, pergunta = false, exigeDireito = false;
  QString cronograma;
};

// The rules run by precedence: PAR_GERAVENCIMENTOS off ends it, PAR_PEDREPRE then generates from
// the price table without asking, and only after that do the order's payment forms decide.
Geracao geracaoDoPedido(TFVendaRiziza& v, const QString& empresa, const QString& pedido) {
  Database& db = v.db();
  const auto paramp = db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM PARAMP"));
  Geracao g;
  if (!verdade(paramp, "PAR_GERAVENCIMENTOS")) return g;
  const auto tabela = tabelaPrecoVenda(v);
  const QString descrec = tabela ? texto(*tabela, "PRE_DESCREC") : QString();
  if (verdade(paramp, "PAR_PEDREPRE")) {
    g.gera = true;
    // One instalment, or no price table, needs no right; a table with 3 instalments does.
    g.exigeDireito = tabela && numero(*tabela, "PRE_NROPARCELAS") > 1;
    // The table's own schedule text wins. Without it the days become the schedule, so
    // PRE_DIASVENCTO 30 gives "30", and no table at all gives "0".
    g.cronograma = !descrec.isEmpty() ? descrec : QString::number(tabela ? int(numero(*tabela, "PRE_DIASVENCTO")) : 0);
    return g;
  }
  g.cronograma = !descrec.isEmpty() ? descrec : QStringLiteral("0");
  g.exigeDireito = true;
  // Counts the different forms already recorded on the order. With two or more, no single form's
  // flags can decide, so the operator is asked and COBRA is not read.
  const auto formas = db.selectFirst(QStringLiteral("COUNT(DISTINCT PEDVV_COBRANCA) AS N"),
                                     QStringLiteral("FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_NUMEROPED = :P"),
                                     {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}});
  if (formas && numero(*formas, "N") > 1) {
    g.gera = g.pergunta = true;
    return g;
  }
  // The form is the one selected on the screen, not one read back from PEDIVEV.
  const auto cobra = db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :D"),
                                    {{QStringLiteral("D"), v.VPedvv_Cobranca->currentText()}});
  // The automatic flag is tested first, so it wins when both flags are set. A form with neither
  // flag, or one missing from COBRA, leads to the question.
  if (verdade(cobra, "COB_GERAVENCTOAUTORIZIZA")) {
    g.gera = true;
  } else if (!verdade(cobra, "COB_NAOGERARVENCTORIZIZA")) {
    g.gera = g.pergunta = true;
  }
  return g;
}

}  // namespace

// Each early return leaves vencimentos empty, which makes gravaDocumentosFechamento skip the
// generator. Declining the question or failing on the schedule keeps caixa as the parameter set
// it, so rows already on the order can still be posted; only the missing right turns it off.
DocumentosFechamento preparaDocumentosFechamento(TFVendaRiziza& v, const QString& empresa, const QString& pedido) {
  DocumentosFechamento d;
  d.caixa = ::funcoes::LeParametroG(QStringLiteral("4.18.258")) == u"Sim";
  const Geracao g = geracaoDoPedido(v, empresa, pedido);
  if (!g.gera) return d;
  if (g.pergunta) {
    vd::inputGate().unblock();
    if (!::funcoes::PerguntaSimNao(::funcoes::kTituloSistema, QStringLiteral("Você deseja gerar Vencimentos?")))
      return d;
  }
  // Tested after the question, so an operator who declines is not stopped for lacking the right.
  if (g.exigeDireito && !::funcoes::TemPermissao(v.sessao().UsuarioLogado, kDireitoVencimentos)) {
    d.bloqueado = true;
    d.caixa = false;  // the close ends at the refusal: nothing after the instalments runs
    return d;
  }
  PedidoVencimentos p;
  p.empresa = empresa;
  p.pedido = p.documento = pedido;
  p.cliente = v.VPedv_Cliente->text().trimmed();
  p.usuario = v.sessao().UsuarioLogado;
  p.venda = dataTrabalho(v);
  p.cronograma = g.cronograma;
  p.cobranca = v.VPedvv_Cobranca->currentText();
  const auto inf = v.db().selectFirst(QStringLiteral("PORTADOR"), QStringLiteral("FROM INF_CLIENTE"));
  p.portador = inf ? texto(*inf, "PORTADOR") : QString();
  try {
    // The first number of the schedule is the days to the first due date: a sale on 10 March with
    // 30 gives 9 April. A schedule refused here sets recusa before the close's transaction begins.
    p.primeira = p.venda.addDays(numerosDoCronograma(p.cronograma).front());
  } catch (const RecusaVencimentos& e) {
    d.recusa = QString::fromStdString(e.what());
    return d;
  }
  d.vencimentos = p;
  return d;
}

// The generator runs first because the cash-book part reads PEDIVEV afterwards and posts whatever
// rows it then finds. A RecusaVencimentos is kept in d and the posting goes on; other exceptions
// reach the caller, whose transaction holds these writes.
void gravaDocumentosFechamento(TFVendaRiziza& v, const QString& empresa, const QString& pedido,
                               DocumentosFechamento& d) {
  Database& db = v.db();
  if (d.vencimentos) {
    // The generator checks everything before it writes: a refusal leaves the order's rows as they are.
    try {
      geraVencimentos(db, *d.vencimentos);
    } catch (const RecusaVencimentos& e) {
      d.recusa = QString::fromStdString(e.what());
    }
  }
  if (!d.caixa) return;
  LivroCaixa livro(db, empresa);
  const QString caixa = v.panel(1).trimmed();
  const QDate data = dataTrabalho(v);
  // Drops the panel's first nine characters; a text of nine or fewer leaves the name empty.
  const QString nome = v.panel(10).mid(9).trimmed();
  // PEDVV_DOCTO sorts as text, so a document ending in /10 is posted before one ending in /2.
  const auto parcelas =
      db.select(QStringLiteral("SELECT * FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_NUMEROPED = :P ORDER BY "
                               "PEDVV_DOCTO"),
                {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}});
  for (const Row& parcela : parcelas) {
    // The day counts as open only if its first row is the opening one. The test is made per
    // instalment, so an order with three instalments on an unopened day adds 3 to caixaFechado and
    // posts none.
    const auto dia = livro.linhas(caixa, data);
    if (dia.empty() || texto(dia.front(), "CXLA_DESCRICAO") != u"ABERTURA DE CAIXA") {
      ++d.caixaFechado;
      continue;
    }
    const QString cobranca = texto(parcela, "PEDVV_COBRANCA");
    const auto cobra = db.selectFirst(QStringLiteral("COB_TIPOCOB"),
                                      QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :D"), {{"D", cobranca}});
    const QString tipoCob = cobra ? texto(*cobra, "COB_TIPOCOB") : QString();
    const bool prazo = tipoCob == u"AP", vista = tipoCob == u"AV";
    const QString docto = texto(parcela, "PEDVV_DOCTO");
    LancamentoCaixa l;
    // A form that is neither AP nor AV, or is not in COBRA, is still posted with its value, but
    // with type, description and entry type empty. An AP document 1234/1 gets "I", "VP" and a
    // description starting "V Pzo 1234/1".
    l.tipo = prazo ? QStringLiteral("I") : vista ? QStringLiteral("C") : QString();
    l.descricao = prazo || vista ? (prazo ? QStringLiteral("V Pzo ") : QStringLiteral("V Vst ")) + docto + u' ' + nome
                                 : QString();
    l.tipoLacto = prazo ? QStringLiteral("VP") : vista ? QStringLiteral("VV") : QString();
    l.valor = valorCaixa(parcela.value(QStringLiteral("PEDVV_VALOR")));
    l.cobranca = cobranca;
    // A credit row is information, never money in the drawer: it has no double entry.
    const bool dobrada = !prazo && livro.geraPartidaDobrada(cobranca);
    // Built here but only collected in d by the callback below: LogOperacao opens its own
    // transaction, so the audit rows have to wait until the close is committed.
    const QString auditoria = QStringLiteral("Inclusão do Caixa do Documento ") + docto + QStringLiteral(" - R$ ") +
                              formataValorCaixa(l.valor) + QStringLiteral(" Vencto.: ") +
                              asDate(parcela.value(QStringLiteral("PEDVV_VENCDATA"))).toString("dd/MM/yyyy");
    livro.lanca(caixa, data, l, dobrada, texto(dia.front(), "CXLA_FUNCIONARIO"),
                [&](const LancamentoCaixa&) {
                  d.auditoriaCaixa.push_back({texto(parcela, "PEDVV_CLIENTE"), auditoria});
                },
                {{QStringLiteral("CXLA_HORAABRE"), vd::clock().now().time()},
                 {QStringLiteral("CXLA_USUARIOBAIXA"), v.panel(4).trimmed().left(15)},
                 {QStringLiteral("CXLA_FORNECEDOR"), QString()},
                 {QStringLiteral("CXLA_NUMLANCTO"), 0}});
  }
}

}  // namespace riziza::gravacao
