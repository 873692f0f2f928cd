// The cancellation of one item of the sale (item-cancel mode) and of a whole order. Each is one transaction;
// their audit rows follow it.
#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/ui/guard.h"
#include "riziza/cancelaitem.h"
#include "riziza/descargapdv.h"
#include "riziza/ecf_cupom.h"
#include "riziza/gravacao.h"
#include "riziza/gravacao_p.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"
#include "shared/pedidos.h"

namespace riziza {

using gravacao::numero;
using gravacao::texto;

namespace {

// Adds one unprocessed stock entry with the sign the caller gives it. Raw materials returned to
// stock are passed as a negative consumption under origin MP, while a cancelled order's items go
// in under OB with the quantity of their line. The row is written on both engines, but a number is
// reserved only off Firebird, where it would otherwise be 0.
void insereTransacao(Database& db, const QString& empresa, const QDate& data, const QString& produto,
                     const QString& codigo, const QString& origem, double qtde) {
  db.insere(QStringLiteral("TRANSACAO"),
            {{QStringLiteral("TRA_EMPRESA"), empresa},
             {QStringLiteral("TRA_NUMERO"), db.isFirebird() ? 0 : ::funcoes::ReservaNumeroTransacao(empresa)},
             {QStringLiteral("TRA_DATA"), data},
             {QStringLiteral("TRA_PRODUTO"), produto},
             {QStringLiteral("TRA_CODIGOBARRA"), codigo},
             {QStringLiteral("TRA_ORIGEM"), origem},
             {QStringLiteral("TRA_QTDE"), qtde},
             {QStringLiteral("TRA_PROCESSADO"), QStringLiteral("False")}});
}

// The order's open line sold under the typed code (or under the product's own code); when the code names
// several, the operator chooses one in the item-cancel dialog.
std::optional<Row> itemACancelar(TFVendaRiziza& v, const QString& empresa, const QString& pedido,
                                 const QString& digitado, const QString& produto) {
  // No candidate gives an empty result and a single one is taken without asking. With two or more,
  // the dialog's answer is read back from v.item as product plus sequence, because the same
  // product can stand on several lines. An answer that matches none of them also comes back empty,
  // and Cancela treats that as a refusal.
  const std::vector<Row> itens = ItensParaCancelar(v.db(), empresa, pedido, digitado, produto);
  // The line's own columns only: its reversal copies them.
  auto linha = [](Row r) -> std::optional<Row> {
    r.remove(QStringLiteral("PRODUTO"));
    return r;
  };
  if (itens.size() < 2) return itens.empty() ? std::nullopt : linha(itens.front());
  EscolheItemCancelar(v, itens);
  for (const Row& r : itens)
    if (texto(r, "PEDVI_PRODUTO") == v.item.ProdutoCancelar &&
        int(numero(r, "PEDVI_SEQUENCIA")) == v.item.SequenciaCancelar)
      return linha(r);
  return std::nullopt;
}

// The cancelled product's own names (for the audit row and the sale list): the screen's caption shows the last
// product typed, which is not the one cancelled once an earlier line is taken off.
Row nomesProduto(Database& db, const QString& produto) {
  // A product that is not found gives an empty row, so the texts built from it lack the name but
  // the cancellation still completes.
  const auto r = db.selectFirst(QStringLiteral("PRO_DESCRICAO, PRO_NOMEREDUZIDO"),
                                QStringLiteral("FROM PRODUTO WHERE PRO_CODIGO = :P"), {{QStringLiteral("P"), produto}});
  return r.value_or(Row{});
}

}  // namespace

// Keeps the cancelled line in the table and balances it with a second line of opposite sign, so
// the order still shows both. The database work is one transaction; the printer, the audit row,
// the shared sale state and the screen follow once it has ended. Success and refusal both leave
// through fim, which throws, so a caller gets control back only through the silent abort.
void GravacaoRiziza::Cancela(TFVendaRiziza& v, const ItemEntregue& it) {
  Database& db = v.db();
  const QString empresa = v.sessao().Empresa;
  const QString pedido = v.sale.NumeroPedido;
  const QString digitado = it.Produto.trimmed().left(13);
  // Common exit: leaves cancel mode, puts the product field back ready for the next code and
  // throws the silent abort. The code after the refusal below dereferences linha and relies on
  // this throw.
  auto fim = [&] {
    v.DefineModoCancelamento(false);
    v.atualizaTela();
    v.TrataCabecalho(QStringLiteral("PRODUTO"));
    v.VPedvi_Produto->clear();
    v.VPedvi_Produto->setFocus();
    vd::abortSilently();
  };
  // Without an order number there is nothing to search, so the refusal message follows without a
  // query.
  const auto linha = pedido.isEmpty()
                         ? std::nullopt
                         : itemACancelar(v, empresa, pedido, digitado, texto(it.ProdutoLinha, "PRO_CODIGO"));
  if (!linha) {
    ::funcoes::MensagemSistema(QStringLiteral("Este produto não pode ser cancelado nesta venda!"));
    fim();
  }
  const QString produto = texto(*linha, "PEDVI_PRODUTO");
  // From here on two sequences are in play: this one names the line being cancelled, and
  // sequencia, set inside the transaction, names the line that reverses it.
  const int sequenciaCancelada = int(numero(*linha, "PEDVI_SEQUENCIA"));
  const double qtde = numero(*linha, "PEDVI_QTDE"), unit = numero(*linha, "PEDVI_VALORUNIT"),
               total = numero(*linha, "PEDVI_VALORTOTAL");
  // A missing header is tolerated: representative and customer become empty and the commission
  // percentage 0.
  const auto cabecalho =
      db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
                     {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}});
  const QString representante = cabecalho ? texto(*cabecalho, "PEDV_REPRESENTANTE") : QString();
  const QDate data = gravacao::dataTrabalho(v);
  const bool baixa = gravacao::baixaNaVenda(v);
  const bool comissao = gravacao::geraComissao(v);
  int sequencia = 0;
  db.transaction([&] {
    // Key of the original line. It is reused for the flag and for reading the ingredients the line
    // consumed, then copied with another sequence for the reversing line.
    const QVariantMap cancelada{{QStringLiteral("E"), empresa},
                                {QStringLiteral("P"), pedido},
                                {QStringLiteral("PR"), produto},
                                {QStringLiteral("S"), sequenciaCancelada}};
    const QString daLinha = QStringLiteral(
        " WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :P AND PEDVI_PRODUTO = :PR "
        "AND PEDVI_SEQUENCIA = :S");
    // The original keeps its quantity and total; the flag is what stops CancelaUltimoItem from
    // picking it again.
    db.exec(QStringLiteral("UPDATE PEDIVEI SET PEDVI_CANCELADOIF = 'True', PEDVI_PROMOCAO = 'False'") + daLinha,
            cancelada);
    const auto contagem =
        db.selectFirst(QStringLiteral("COUNT(*) AS N"),
                       QStringLiteral("FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :P"),
                       {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}});
    // The count includes cancelled and reversing lines, since both stay in the table. An order
    // with 3 lines gives the reversing line sequence 4.
    sequencia = (contagem ? int(numero(*contagem, "N")) : 0) + 1;
    // The reversing line: the cancelled line with its quantity and total negated, outside the coupon.
    std::vector<std::pair<QString, QVariant>> colunas;
    // Walks the columns as they were read before the update above, so a column added to the table
    // later is carried over without a change here. Null values are left out of the insert. For a
    // line of 2 at 10.00, the copy holds quantity -2 and total -20.00 but keeps the unit price at
    // 10.00. Its delivered quantity is -2 when stock is posted at the sale and 0 otherwise.
    for (auto i = linha->cbegin(); i != linha->cend(); ++i) {
      const QString c = i.key();
      if (c == u"PEDVI_SEQUENCIA")
        colunas.emplace_back(c, sequencia);
      else if (c == u"PEDVI_ORDEM")
        colunas.emplace_back(c, -1);
      else if (c == u"PEDVI_QTDE")
        colunas.emplace_back(c, -qtde);
      else if (c == u"PEDVI_VALORTOTAL")
        colunas.emplace_back(c, -total);
      else if (c == u"PEDVI_BAIXADO")
        colunas.emplace_back(c, baixa ? -qtde : 0.0);
      else if (c == u"PEDVI_CANCELADOIF" || c == u"PEDVI_PROMOCAO")
        colunas.emplace_back(c, QStringLiteral("False"));
      else if (!i.value().isNull())
        colunas.emplace_back(c, i.value());
    }
    db.insere(QStringLiteral("PEDIVEI"), colunas);
    // The returned raw materials are recorded under the reversing line's sequence, leaving the
    // original line's own rows as they are.
    QVariantMap nova = cancelada;
    nova.insert(QStringLiteral("S"), sequencia);
    // An ordinary sale passes no list of ingredients. A tab sale, or an item being imported from a
    // tab, passes the ones stored for the original line.
    if (v.GroupBox2->title() != u"Venda com Comanda" && !it.ImportandoComanda) {
      gravacao::gravaMateriasPrimas(v, nova, -qtde, data);
    } else {
      // A tab item gives back the ingredients it consumed, the ones its tab kept in it.
      QStringList consumidas;
      for (const Row& r : db.select(QStringLiteral("SELECT PMP_MATERIA FROM PEDIVMP WHERE PMP_EMPRESA = :E AND "
                                                   "PMP_PEDIDO = :P AND PMP_PRODUTO = :PR AND PMP_SEQUENCIA = :S"),
                                    cancelada))
        consumidas << texto(r, "PMP_MATERIA");
      // With nothing recorded as consumed there is nothing to give back, so the call is skipped
      // instead of being made with an empty list.
      if (!consumidas.isEmpty()) gravacao::gravaMateriasPrimas(v, nova, -qtde, data, &consumidas);
    }
    // The amount passed is quantity times unit price, not the line's total: 2 at 10.00 passes
    // 20.00 even if the line was charged at 18.00.
    if (comissao)
      Comissao(db, empresa, QStringLiteral("AltP"), representante, pedido, produto, data, data, qtde * unit,
               cabecalho ? numero(*cabecalho, "PEDV_COMISSAO") : 0);
    // Uses the original line's sequence, not the new one, because that is the key its attendance
    // was recorded under. A sale of 2 made on the same working date is brought to 0 and its row
    // removed.
    if (baixa)
      Processa_AtendimentoPedido(v, produto, sequenciaCancelada, texto(*linha, "PEDVI_LOCALIZACAO"),
                                 texto(*linha, "PEDVI_CODIGOBARRA"), data, -qtde);
    db.exec(QStringLiteral("UPDATE PEDIVE SET PEDV_STATUS = 'V' WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
            {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}});
  });
  // The line leaves the coupon after the database let it go; a printer that refuses keeps it to be taken off
  // at its next step, so the coupon never charges a line the order no longer holds.
  if (gravacao::fiscal(v)) DesfazItemImpresso(v, int(numero(*linha, "PEDVI_ORDEM")));
  const Row nomes = nomesProduto(db, produto);
  LogOperacao(v, pedido, cabecalho ? texto(*cabecalho, "PEDV_CLIENTE") : QString(),
              QStringLiteral("Cancelamento do produto ") + produto + QStringLiteral(" - ") +
                  texto(nomes, "PRO_DESCRICAO") + QStringLiteral(" com valor unitário de R$") +
                  vd::formatFloat(u",0.00", unit) + QStringLiteral(" no pedido ") + pedido,
              QStringLiteral("Venda Balcão "));
  // The reversing line now counts as the sale's latest item, so the shared state takes its
  // sequence and its negative quantity.
  v.sale.SequenciaItem = sequencia;
  v.item.UltimoProduto = produto;
  v.item.UltimaQtde = -qtde;
  // The reversing line in the sale list, shown while cancel mode still negates the item fields.
  TFVendaRiziza::defineCampo(v.VPedvi_Qtde, qtde);
  // The fields receive positive amounts because cancel mode applies the minus sign itself; passing
  // negated ones would turn them positive again.
  TFVendaRiziza::defineCampo(v.VPedvi_ValorUnit, unit);
  TFVendaRiziza::defineCampo(v.VPedvi_ValorTotal, total);
  // Unlike the screen fields, this record carries its signs itself: quantity and total are
  // negative, the unit price stays positive.
  ItemGravado reverso;
  reverso.Sequencia = sequencia;
  reverso.CodigoBarra = texto(*linha, "PEDVI_CODIGOBARRA");
  reverso.Descricao = texto(nomes, "PRO_NOMEREDUZIDO");
  reverso.Qtde = -qtde;
  reverso.ValorUnit = unit;
  reverso.ValorTotal = -total;
  v.InsItem(reverso);
  v.AtualizaTotais();
  // Must stay last. It ends cancel mode, which the fields above depend on, and it throws, so
  // nothing placed after it would run.
  fim();
  // The compiler cannot tell that the lambda does not return, and this function is declared
  // noreturn.
  Q_UNREACHABLE();
}

// Removes the line instead of balancing it as Cancela does: its dependent rows and the line itself
// are deleted, and no reversing line is written. What is needed from the line and the header is
// read first, since the line no longer exists when the audit text is built.
void GravacaoRiziza::CancelaUltimoItem(TFVendaRiziza& v) {
  Database& db = v.db();
  const QString empresa = v.sessao().Empresa;
  const QString pedido = v.sale.NumeroPedido;
  const QVariantMap doPedido{{QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}};
  // The last line still sold, whatever was cancelled before it: the line the printer's last item stands for.
  const auto linha = db.selectFirst(
      QStringLiteral("*"),
      QStringLiteral("FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :P AND PEDVI_QTDE > 0 AND "
                     "COALESCE(PEDVI_CANCELADOIF, 'False') <> 'True' ORDER BY PEDVI_SEQUENCIA DESC"),
      doPedido);
  if (pedido.isEmpty() || !linha) return;
  // The printer comes before the transaction here, the opposite of Cancela, so that a refusal can
  // still leave the rows untouched.
  if (gravacao::fiscal(v)) CancelaItemImpressora(v, int(numero(*linha, "PEDVI_ORDEM")));
  const QString produto = texto(*linha, "PEDVI_PRODUTO");
  const int sequencia = int(numero(*linha, "PEDVI_SEQUENCIA"));
  const double qtde = numero(*linha, "PEDVI_QTDE"), unit = numero(*linha, "PEDVI_VALORUNIT");
  const auto cabecalho = db.selectFirst(
      QStringLiteral("*"), QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"), doPedido);
  const QString cliente = cabecalho ? texto(*cabecalho, "PEDV_CLIENTE") : QString();
  const QDate data = gravacao::dataTrabalho(v);
  // Order, product and sequence together identify the line, and the same map serves the raw
  // materials, the component rows and the line itself.
  QVariantMap daLinha = doPedido;
  daLinha.insert(QStringLiteral("PR"), produto);
  daLinha.insert(QStringLiteral("S"), sequencia);
  // Commission and attendance are reversed with the values read above; then the dependent rows go
  // and the line after them. A failure part way undoes the whole set.
  db.transaction([&] {
    if (gravacao::geraComissao(v))
      Comissao(db, empresa, QStringLiteral("AltP"), cabecalho ? texto(*cabecalho, "PEDV_REPRESENTANTE") : QString(),
               pedido, produto, data, data, qtde * unit, cabecalho ? numero(*cabecalho, "PEDV_COMISSAO") : 0);
    // The negative quantity lowers the attendance recorded for this line on the working date, or
    // adds a negative row if that date has none.
    if (gravacao::baixaNaVenda(v))
      Processa_AtendimentoPedido(v, produto, sequencia, texto(*linha, "PEDVI_LOCALIZACAO"),
                                 texto(*linha, "PEDVI_CODIGOBARRA"), data, -qtde);
    // The line's raw materials go back to stock with it.
    for (const Row& mp : db.select(QStringLiteral("SELECT * FROM PEDIVMP WHERE PMP_EMPRESA = :E AND PMP_PEDIDO = :P "
                                                  "AND PMP_PRODUTO = :PR AND PMP_SEQUENCIA = :S"),
                                   daLinha))
      insereTransacao(db, empresa, data, texto(mp, "PMP_MATERIA"), QString(), QStringLiteral("MP"),
                      -numero(mp, "PMP_CONSUMO"));
    // Must follow the loop above, which reads these rows to know what to return to stock.
    db.exec(QStringLiteral("DELETE FROM PEDIVMP WHERE PMP_EMPRESA = :E AND PMP_PEDIDO = :P AND PMP_PRODUTO = :PR AND "
                           "PMP_SEQUENCIA = :S"),
            daLinha);
    // The controlled-drug row is also keyed by customer, which the line does not supply here, so
    // it comes from the order header.
    QVariantMap sngpc = daLinha;
    sngpc.insert(QStringLiteral("C"), cliente);
    db.exec(QStringLiteral("DELETE FROM PEDIVESNGPC WHERE PEDVS_EMPRESA = :E AND PEDVS_PEDIDO = :P AND PEDVS_CLIENTE = "
                           ":C AND PEDVS_PRODUTO = :PR AND PEDVS_SEQI = :S"),
            sngpc);
    db.exec(QStringLiteral("DELETE FROM PEDIVEICOMP WHERE PEDVIC_EMPRESA = :E AND PEDVIC_NUMEROPED = :P AND "
                           "PEDVIC_PRODUTO = :PR AND PEDVIC_SEQUENCIA = :S"),
            daLinha);
    db.exec(QStringLiteral("DELETE FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :P AND PEDVI_PRODUTO = "
                           ":PR AND PEDVI_SEQUENCIA = :S"),
            daLinha);
    db.exec(QStringLiteral("UPDATE PEDIVE SET PEDV_STATUS = 'V' WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
            doPedido);
  });
  // Written after the transaction, so a cancellation that was rolled back leaves no audit row.
  LogOperacao(v, pedido, cliente,
              QStringLiteral("Exclusao via cancelamento do produto ") + produto + QStringLiteral(" - ") +
                  texto(nomesProduto(db, produto), "PRO_DESCRICAO") + QStringLiteral(" com valor unitário de R$") +
                  vd::formatFloat(u",0.00", unit) + QStringLiteral(" no pedido ") + pedido,
              QStringLiteral("Venda Balcão "));
  v.sale.SequenciaItem = sequencia - 1;
  // The totals are refreshed only now, when the line is gone from the database.
  v.AtualizaTotais();
}

// Works in stages: refusals, then reads that decide what has to be undone, then the reversal in a
// transaction, then audit rows and the sending to the server. The order and its item lines stay in
// the tables with a cancelled status, while instalments, commission and raw material rows are
// deleted. Whether the caller has a transaction open is noted before this method opens its own.
// Note that comandosVenda is released before the checks, so this has happened even when the result
// is false.
bool GravacaoRiziza::CancelaPedido(TFVendaRiziza& v, const QString& pedido, const DocumentoCancelado& documento) {
  v.comandosVenda->libera();  // the sale in progress ends here
  Database& db = v.db();
  // Inside a caller's own transaction the caller sends the order to the server once it is committed.
  const bool noChamador = db.conexao().inTransaction();
  const QString empresa = v.sessao().Empresa;
  const auto cabecalho =
      db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
                     {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}});
  // An unknown order gives false without a message, unlike an order of another register.
  if (!cabecalho) return false;
  const QString caixa = v.panel(1).trimmed();
  // An order that names another register is that register's to cancel.
  const QString caixaDoPedido = texto(*cabecalho, "PEDV_CAIXA");
  if (!caixaDoPedido.isEmpty() && caixaDoPedido != caixa) {
    ::funcoes::MensagemSistema(QStringLiteral("O pedido ") + pedido + QStringLiteral(" é do caixa ") + caixaDoPedido +
                               QStringLiteral(" e não pode ser cancelado neste caixa."));
    return false;
  }
  // An order already cancelled counts as success and is left alone. Running the reversal again
  // would post its stock entries a second time.
  if (texto(*cabecalho, "PEDV_STATUS") == u"C") return true;
  const QString cliente = texto(*cabecalho, "PEDV_CLIENTE");
  const QDate data = gravacao::dataTrabalho(v);
  const QVariantMap doPedido{{QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}};
  // Audit rows are collected here while the transaction runs and written after it. Each has its
  // own customer because an instalment's customer is read from the instalment, not from the order
  // header.
  struct Auditoria {
    QString cliente, texto, modulo;
  };
  std::vector<Auditoria> auditoria;
  // The order's own entry always sits first; the transaction below relies on that position.
  auditoria.push_back({cliente,
                       QStringLiteral("Cancelamento de pedido pelo venda balcão/ Caixa: ") +
                           texto(*cabecalho, "PEDV_CAIXA") + QStringLiteral("/Repres. :") +
                           texto(*cabecalho, "PEDV_REPRESENTANTE"),
                       QStringLiteral("Venda Balcão ")});
  // What the reversal only reads, and which of the order's optional rows exist, are found before it, so that its
  // transaction touches only the tables it changes.
  auto existe = [&](const QString& de, const QVariantMap& chave) {
    return db.selectFirst(QStringLiteral("1 AS X"), de, chave).has_value();
  };
  // The customer is part of this key, so salespeople rows stored for the order under another
  // customer are not counted or deleted.
  const bool comVendedores =
      existe(QStringLiteral("FROM PEDIVEREPRESE WHERE PEDVR_EMPRESA = :E AND PEDVR_PEDIDO = :P AND PEDVR_CLIENTE = :C"),
             {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}, {QStringLiteral("C"), cliente}});
  const bool comCat52 =
      existe(QStringLiteral("FROM CAT52E14 WHERE CE14_EMPRESA = :E AND CE14_NUMEROPED = :P"), doPedido);
  const bool comControlados =
      existe(QStringLiteral("FROM PEDIVESNGPC WHERE PEDVS_EMPRESA = :E AND PEDVS_PEDIDO = :P"), doPedido);
  // Collects the codes of promotion types with status A that have a row for this customer and
  // order. Only these codes are deleted later, so the transaction need not read the promotion
  // types.
  QStringList promocoes;
  for (const Row& t : db.select(QStringLiteral("SELECT TPRO_CODIGO FROM TIPOPROMOCAO WHERE TPRO_STATUS = 'A'")))
    if (existe(QStringLiteral("FROM CLIPROMOCAO WHERE CLIP_CLIENTE = :C AND CLIP_CODPROMOCAO = :T AND "
                              "CLIP_DOCUMENTO = :P"),
               {{QStringLiteral("C"), cliente},
                {QStringLiteral("T"), texto(t, "TPRO_CODIGO")},
                {QStringLiteral("P"), pedido}}))
      promocoes << texto(t, "TPRO_CODIGO");
  // This parameter switches the whole cash book part. When it is off, estornos stays empty and is
  // not indexed.
  const bool livroCaixa = ::funcoes::ParametroIgual(QStringLiteral("4.18.258"), QStringLiteral("Sim"));
  // Read before the transaction because the instalments are deleted in it.
  const auto pagamentos =
      db.select(QStringLiteral("SELECT * FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_NUMEROPED = :P"), doPedido);
  // Per instalment: the customer's name on the entry and whether its form takes a double entry.
  struct Estorno {
    QString descricao;
    // True makes the reversal write a debit and a credit instead of a debit alone.
    bool dobrada = false;
  };
  // Runs parallel to pagamentos: entry k belongs to instalment k.
  std::vector<Estorno> estornos;
  QString contaCaixa;
  if (livroCaixa) {
    const auto inf = db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM INF_CLIENTE"));
    contaCaixa = inf ? texto(*inf, "CONTACAIXARIZIZA") : QString();
    // Each instalment adds exactly one entry, even when its customer or payment form is not found,
    // because skipping one would shift the pairing by index.
    for (const Row& pg : pagamentos) {
      const auto cli =
          db.selectFirst(QStringLiteral("CLI_CODIGO, CLI_RAZAO"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                         {{QStringLiteral("C"), texto(pg, "PEDVV_CLIENTE")}});
      const auto cobra = db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :C"),
                                        {{QStringLiteral("C"), texto(pg, "PEDVV_COBRANCA")}});
      // The description joins document, customer code and name, and stays empty if the customer is
      // not found. The double entry needs both conditions: the payment form is marked for it and
      // its type is AV.
      estornos.push_back(
          {cli ? QStringLiteral("Cancel. ") + texto(pg, "PEDVV_DOCTO") + u' ' + texto(*cli, "CLI_CODIGO") +
                     QStringLiteral(" - ") + texto(*cli, "CLI_RAZAO")
               : QString(),
           cobra && texto(*cobra, "COB_GERAPARTIDADOBRADA") == u"True" && texto(*cobra, "COB_TIPOCOB") == u"AV"});
    }
  }
  // The order's salespeople, its coupon record of the fiscal file, its controlled drugs and the promotions it gave.
  auto acessorios = [&] {
    if (comVendedores)
      db.exec(QStringLiteral("DELETE FROM PEDIVEREPRESE WHERE PEDVR_EMPRESA = :E AND PEDVR_PEDIDO = :P AND "
                             "PEDVR_CLIENTE = :C"),
              {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}, {QStringLiteral("C"), cliente}});
    if (comCat52)
      db.exec(
          QStringLiteral("UPDATE CAT52E14 SET CE14_CANCELADO = 'S' WHERE CE14_EMPRESA = :E AND CE14_NUMEROPED = :P"),
          doPedido);
    // The rows are deleted line by line because their key includes product and sequence. The item
    // lines are still there to be read, since cancelling an order does not delete them.
    if (comControlados)
      for (const Row& i : db.select(QStringLiteral("SELECT PEDVI_PRODUTO, PEDVI_SEQUENCIA FROM PEDIVEI WHERE "
                                                   "PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :P"),
                                    doPedido))
        db.exec(
            QStringLiteral("DELETE FROM PEDIVESNGPC WHERE PEDVS_EMPRESA = :E AND PEDVS_PEDIDO = :P AND PEDVS_CLIENTE = "
                           ":C AND PEDVS_PRODUTO = :PR AND PEDVS_SEQI = :S"),
            {{QStringLiteral("E"), empresa},
             {QStringLiteral("P"), pedido},
             {QStringLiteral("C"), cliente},
             {QStringLiteral("PR"), texto(i, "PEDVI_PRODUTO")},
             {QStringLiteral("S"), numero(i, "PEDVI_SEQUENCIA")}});
    for (const QString& t : promocoes)
      db.exec(QStringLiteral("DELETE FROM CLIPROMOCAO WHERE CLIP_CLIENTE = :C AND CLIP_CODPROMOCAO = :T AND "
                             "CLIP_DOCUMENTO = :P"),
              {{QStringLiteral("C"), cliente}, {QStringLiteral("T"), t}, {QStringLiteral("P"), pedido}});
  };
  // The body covers the fiscal document, header, cash book, instalments, commission, raw materials
  // and stock, so these change together or not at all.
  db.transaction([&] {
    // Drops whatever an earlier run of this body appended, keeping the order's own entry. Without
    // it, a repeated run would write the instalment audit rows twice.
    auditoria.resize(1);
    const QString tipo = !documento.tipo.isEmpty() ? documento.tipo
                         : gravacao::fiscal(v)     ? QStringLiteral("CP")
                                                   : QStringLiteral("PD");
    // Both statements use the same three parameters, so one map serves the delete and the update.
    db.exec(documento.apaga ? QStringLiteral("DELETE FROM NFISCAL WHERE NF_EMPRESA = :E AND NF_PEDIDO = :P AND "
                                             "NF_TIPO = :T")
                            : QStringLiteral("UPDATE NFISCAL SET NF_STATUS = 'C' WHERE NF_EMPRESA = :E AND NF_TIPO = "
                                             ":T AND NF_PEDIDO = :P"),
            {{QStringLiteral("E"), empresa}, {QStringLiteral("T"), tipo}, {QStringLiteral("P"), pedido}});
    db.exec(QStringLiteral("UPDATE PEDIVE SET PEDV_STATUS = 'C' WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
            doPedido);
    if (livroCaixa) {
      // The cash book is searched on the working date, not on the date of the order. Without a
      // matching entry for that date, no reversal is written to it.
      const QVariantMap dia{{QStringLiteral("E"), empresa}, {QStringLiteral("C"), caixa}, {QStringLiteral("D"), data}};
      const auto lancamentos = db.select(
          QStringLiteral("SELECT * FROM CAIXALA WHERE CXLA_EMPRESA = :E AND CXLA_CAIXA = :C AND CXLA_DATA = :D "
                         "ORDER BY CXLA_ORDEM"),
          dia);
      // Looks for the order number in characters 7 to 12 of the entry's description: in
      // "ABCDEF001234 X" that is 001234. One match is enough for the reversal of every instalment
      // to be attempted.
      bool achou = false;
      for (const Row& l : lancamentos)
        if (texto(l, "CXLA_DESCRICAO").mid(6, 6) == pedido) achou = true;
      // Indexed instead of ranged because estornos is read at the same position; with achou false
      // the loop does not run at all.
      for (size_t k = 0; k < pagamentos.size() && achou; ++k) {
        const Row& pg = pagamentos[k];
        // Entries are sorted by CXLA_ORDEM, so the first must be the opening of the register. If
        // it is not, the message appears for each instalment and no cash entry is made, but the
        // cancellation itself goes on.
        if (lancamentos.empty() || texto(lancamentos.front(), "CXLA_DESCRICAO") != u"ABERTURA DE CAIXA") {
          ::funcoes::MensagemSistema(
              QStringLiteral("Não é possível fazer o lançamento no caixa, pois este está fechado."));
          continue;
        }
        // Asked again for each instalment because the previous one has just added entries. With 7
        // as the highest, a double entry takes 8 and 9 and the next instalment starts at 10.
        const auto ultimo =
            db.selectFirst(QStringLiteral("MAX(CXLA_ORDEM) AS ORDEM"),
                           QStringLiteral("FROM CAIXALA WHERE CXLA_EMPRESA = :E AND CXLA_CAIXA = :C AND "
                                          "CXLA_DATA = :D"),
                           dia);
        const int ordem = (ultimo ? int(numero(*ultimo, "ORDEM")) : 0) + 1;
        const QString textoAuditoria =
            QStringLiteral("Cancelamento do Documento ") + texto(pg, "PEDVV_DOCTO") + QStringLiteral(" - R$ ") +
            vd::formatFloat(u",0.00", numero(pg, "PEDVV_VALOR")) + QStringLiteral(" Vencto.: ") +
            asDate(pg.value(QStringLiteral("PEDVV_VENCDATA"))).toString(QStringLiteral("dd/MM/yyyy"));
        // The first pass writes the debit and the second, for a double entry, the credit. Both
        // carry the same positive value, and CXLA_TIPO tells them apart. The employee is copied
        // from the opening entry, not from the current user, who goes into CXLA_USUARIOBAIXA.
        for (int lado = 0; lado < (estornos[k].dobrada ? 2 : 1); ++lado) {
          db.insere(QStringLiteral("CAIXALA"),
                    {{QStringLiteral("CXLA_EMPRESA"), empresa},
                     {QStringLiteral("CXLA_CAIXA"), caixa},
                     {QStringLiteral("CXLA_DATA"), data},
                     {QStringLiteral("CXLA_HORAABRE"), vd::clock().now().time()},
                     {QStringLiteral("CXLA_ORDEM"), ordem + lado},
                     {QStringLiteral("CXLA_TIPO"), lado == 0 ? QStringLiteral("D") : QStringLiteral("C")},
                     {QStringLiteral("CXLA_DESCRICAO"), estornos[k].descricao},
                     {QStringLiteral("CXLA_TIPOLACTO"), QStringLiteral("SA")},
                     {QStringLiteral("CXLA_VALOR"), numero(pg, "PEDVV_VALOR")},
                     {QStringLiteral("CXLA_FUNCIONARIO"), texto(lancamentos.front(), "CXLA_FUNCIONARIO")},
                     {QStringLiteral("CXLA_CONTA"), contaCaixa},
                     {QStringLiteral("CXLA_PROCESSA"), QStringLiteral("True")},
                     {QStringLiteral("CXLA_USUARIOBAIXA"), v.panel(4).trimmed().left(15)},
                     {QStringLiteral("CXLA_COBRANCA"), texto(pg, "PEDVV_COBRANCA")},
                     {QStringLiteral("CXLA_FORNECEDOR"), QString()},
                     {QStringLiteral("CXLA_NUMLANCTO"), 0}});
          // Added once per cash entry, so a double entry produces two audit rows with the same
          // text.
          auditoria.push_back({texto(pg, "PEDVV_CLIENTE"), textoAuditoria, QStringLiteral("Vda Balc")});
        }
      }
    }
    // Safe to place here because the cash reversal works from the copy in pagamentos.
    db.exec(QStringLiteral("DELETE FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_NUMEROPED = :P"), doPedido);
    // Limited to the representative named in the order header, so rows of the same order under
    // another representative remain.
    db.exec(QStringLiteral("DELETE FROM CONTAS WHERE CON_EMPRESA = :E AND CON_REPRESENTANTES = :R AND CON_PEDIDO = :P"),
            {{QStringLiteral("E"), empresa},
             {QStringLiteral("R"), texto(*cabecalho, "PEDV_REPRESENTANTE")},
             {QStringLiteral("P"), pedido}});
    // The raw materials of every item go back to stock (not only those of the first item).
    for (const Row& mp :
         db.select(QStringLiteral("SELECT * FROM PEDIVMP WHERE PMP_EMPRESA = :E AND PMP_PEDIDO = :P"), doPedido))
      insereTransacao(db, empresa, data, texto(mp, "PMP_MATERIA"), QString(), QStringLiteral("MP"),
                      -numero(mp, "PMP_CONSUMO"));
    // Follows the loop above for the same reason as in CancelaUltimoItem: the consumption has to
    // be read before its rows go.
    db.exec(QStringLiteral("DELETE FROM PEDIVMP WHERE PMP_EMPRESA = :E AND PMP_PEDIDO = :P"), doPedido);
    // Includes cancelled and reversing lines with the sign they are stored with. An item of 3 that
    // was cancelled earlier posts 3 and -3, so its stock is not given back twice.
    for (const Row& i : db.select(
             QStringLiteral("SELECT * FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :P"), doPedido)) {
      // On Firebird the items' own triggers tell the stock of the change below; the local tables need the row.
      if (!db.isFirebird())
        insereTransacao(db, empresa, data, texto(i, "PEDVI_PRODUTO"), texto(i, "PEDVI_CODIGOBARRA"),
                        QStringLiteral("OB"), numero(i, "PEDVI_QTDE"));
    }
    // Sets the delivered quantity to zero on all the order's lines, reversing lines included,
    // while their sold quantities and values stay readable.
    db.exec(
        QStringLiteral("UPDATE PEDIVEI SET PEDVI_BAIXADO = 0, PEDVI_PROMOCAO = 'False' WHERE PEDVI_EMPRESA = :E AND "
                       "PEDVI_NUMEROPED = :P"),
        doPedido);
    // On Firebird the accessory rows share the main transaction and are undone with it if
    // something fails.
    if (db.isFirebird()) acessorios();
  });
  // The local tables hold ten table files in one transaction: there the order's accessory rows follow in one of
  // their own.
  if (!db.isFirebird()) db.transaction(acessorios);
  // The order's entry is written first, followed by those of the cash book in the order they were
  // made.
  for (const Auditoria& a : auditoria) LogOperacao(v, pedido, a.cliente, a.texto, a.modulo);
  // An off-line point of sale sends the cancelled order to the server at once.
  if (!noChamador && ::funcoes::ParametroIgual(QStringLiteral("4.18.405"), QStringLiteral("Sim")))
    DescargaPDVOnline(v, QStringLiteral("PEDIDO"), pedido, v.panel(6), caixa, {}, true);
  // True means the order is cancelled; it is also returned when the cash book entries were left
  // out after the message about the closed register.
  return true;
}

}  // namespace riziza
