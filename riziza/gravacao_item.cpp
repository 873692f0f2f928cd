// One item of the sale: its checks, then its rows (PEDIVEI and its satellites, the header's update, the
// commission and the attendance) in one transaction, then its audit row.
#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_cupom.h"
#include "riziza/gravacao.h"
#include "riziza/gravacao_p.h"
#include "riziza/tcentre_beneficio.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"
#include "shared/pedidos.h"
#include "shared/produtos.h"

namespace riziza {

using gravacao::numero;
using gravacao::recusa;
using gravacao::texto;

namespace {

// The item's values completed by the product's calculation mode.
struct Valores {
  double qtde = 0, unit = 0, total = 0;
};

Valores completaValores(const QVariantMap& produto, const ItemEntregue& it) {
  Valores x{it.Qtde, it.ValorUnit, it.ValorTotal};
  const QString calcula =
      texto(produto, "PRO_CALCULAQV").isEmpty() ? QStringLiteral("Q") : texto(produto, "PRO_CALCULAQV");
  if (calcula == u"V") {
    // A product sold by value: the quantity follows from the total (none without a unit price).
    x.qtde = x.unit != 0 ? x.total / x.unit : 0;
    return x;
  }
  const QString digitado = it.Produto.trimmed();
  if (::funcoes::ParametroIgual(QStringLiteral("4.18.114"), QStringLiteral("Sim")))
    x.total = TFVendaRiziza::Arredonda(x.qtde * x.unit, 2);
  else if (!(digitado.startsWith(u'2') && digitado.size() > 12))
    x.total = gravacao::cortaCentavos(x.qtde * x.unit);
  else
    x.total = gravacao::cortaCentavos(x.total);
  return x;
}

// The purchase entries' average unit cost: each entry's unit cost (its amount over its converted quantity, the
// unit price where none was converted) weighed by its converted quantity. Summed by the product's own read.
const QString kCustoDasEntradas = QStringLiteral(
    "(SELECT SUM(CASE WHEN ENTP_QTDECONVERSAO > 0 THEN CAST(ENTP_QUANTIDADE AS DOUBLE PRECISION) * "
    "CAST(ENTP_VLRUNITARIO AS DOUBLE PRECISION) ELSE CAST(ENTP_QTDECONVERSAO AS DOUBLE PRECISION) * "
    "CAST(ENTP_VLRUNITARIO AS DOUBLE PRECISION) END) FROM ENTRAP WHERE ENTP_EMPRESA = :E AND ENTP_PRODUTO = :C) AS "
    "ENTRADAS_CUSTO, (SELECT SUM(CAST(ENTP_QTDECONVERSAO AS DOUBLE PRECISION)) FROM ENTRAP WHERE ENTP_EMPRESA = :E "
    "AND ENTP_PRODUTO = :C) AS ENTRADAS_QTDE");

double custoMedio(const QVariantMap& produto) {
  const double s = numero(produto, "ENTRADAS_CUSTO"), q = numero(produto, "ENTRADAS_QTDE");
  return q != 0 ? s / q : s;
}

// The list price: the grade's price, the wholesale price for a wholesale customer, else the cash price.
double valorTabela(TFVendaRiziza& v, const QString& digitado, const QString& cliente, const QVariantMap& produto) {
  const auto grade = v.gradeDoItem(digitado);  // as the item's entry read it
  if (grade && numero(*grade, "PRG_VALORVENDA") > 0) return numero(*grade, "PRG_VALORVENDA");
  const auto cli = v.clienteDoItem(cliente);
  if (cli && texto(*cli, "CLI_ATACADOVAREJO") == u"A" && numero(produto, "PRO_VENDAATAC") > 0)
    return numero(produto, "PRO_VENDAATAC");
  return numero(produto, "PRO_VALORVISTA");
}

QString naturezaOperacao(TFVendaRiziza& v, const QString& empresa, const QString& cliente, const QVariantMap& produto) {
  const auto cli = v.clienteDoItem(cliente);
  const QString uf = cli ? texto(*cli, "CLI_ESTADO") : QString();
  // The company's state matters only for a customer of a known state in the country.
  if (uf.isEmpty() || uf == u"EX") return texto(produto, "PRO_NATUREZAOPERACAO");
  const auto emp =
      v.db().selectFirst(QStringLiteral("EMP_ESTADO"), QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"),
                         {{QStringLiteral("E"), empresa}});
  if (emp && uf != texto(*emp, "EMP_ESTADO")) return texto(produto, "PRO_NATUREZAFORAESTADO");
  return texto(produto, "PRO_NATUREZAOPERACAO");
}

}  // namespace

namespace gravacao {

void gravaDescricaoServico(Database& db, const QVariantMap& chave, const QString& descricao) {
  db.exec(QStringLiteral("DELETE FROM PEDIVEICOMP WHERE PEDVIC_EMPRESA = :E AND PEDVIC_NUMEROPED = :P AND "
                         "PEDVIC_PRODUTO = :PR AND PEDVIC_SEQUENCIA = :S"),
          chave);
  for (int i = 0, ordem = 1; i < descricao.size(); i += 250, ++ordem)
    db.insere(QStringLiteral("PEDIVEICOMP"), {{QStringLiteral("PEDVIC_EMPRESA"), chave.value(QStringLiteral("E"))},
                                              {QStringLiteral("PEDVIC_NUMEROPED"), chave.value(QStringLiteral("P"))},
                                              {QStringLiteral("PEDVIC_PRODUTO"), chave.value(QStringLiteral("PR"))},
                                              {QStringLiteral("PEDVIC_SEQUENCIA"), chave.value(QStringLiteral("S"))},
                                              {QStringLiteral("PEDVIC_ORDEM"), ordem},
                                              {QStringLiteral("PEDVIC_DESCRICAO"), descricao.mid(i, 250)}});
}

QStringList materiasDaComanda(Database& db, const QVariantMap& itemComanda) {
  QStringList materias;
  for (const Row& r : db.select(
           QStringLiteral("SELECT COMIMP_MATERIAPRIMA FROM COMANDAIMP WHERE COMIMP_EMPRESA = :E AND COMIMP_TIPOCOMANDA "
                          "= :T AND COMIMP_COMANDA = :C AND COMIMP_SEQUENCIA = :S AND COMIMP_PRODUTO = :P AND "
                          "COMIMP_SEQUENCIAITEM = :I"),
           {{QStringLiteral("E"), itemComanda.value(QStringLiteral("COMI_EMPRESA"))},
            {QStringLiteral("T"), itemComanda.value(QStringLiteral("COMI_TIPOCOMANDA"))},
            {QStringLiteral("C"), itemComanda.value(QStringLiteral("COMI_COMANDA"))},
            {QStringLiteral("S"), itemComanda.value(QStringLiteral("COMI_SEQUENCIA"))},
            {QStringLiteral("P"), itemComanda.value(QStringLiteral("COMI_PRODUTO"))},
            {QStringLiteral("I"), itemComanda.value(QStringLiteral("COMI_SEQUENCIAITEM"))}}))
    materias << texto(r, "COMIMP_MATERIAPRIMA");
  return materias;
}

void gravaMateriasPrimas(TFVendaRiziza& v, const QVariantMap& chave, double qtde, const QDate& data,
                         const QStringList* somente) {
  Database& db = v.db();
  const QString empresa = chave.value(QStringLiteral("E")).toString();
  for (const Row& ref :
       db.select(QStringLiteral("SELECT REF_SUBITEM, REF_CONSUMO FROM PRISREF WHERE REF_EMPRESA = :E "
                                "AND REF_PRODUTO = :P"),
                 {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), chave.value(QStringLiteral("PR"))}})) {
    const QString materia = texto(ref, "REF_SUBITEM");
    if (somente && !somente->contains(materia)) continue;
    const double consumo = numero(ref, "REF_CONSUMO") * qtde;
    QVariantMap k = chave;
    k.insert(QStringLiteral("M"), materia);
    const bool tem = db.selectFirst(QStringLiteral("PMP_MATERIA"),
                                    QStringLiteral("FROM PEDIVMP WHERE PMP_EMPRESA = :E AND PMP_PEDIDO = :P AND "
                                                   "PMP_PRODUTO = :PR AND PMP_SEQUENCIA = :S AND PMP_MATERIA = :M"),
                                    k)
                         .has_value();
    if (!tem) {
      const auto mat = db.selectFirst(QStringLiteral("PRO_DESCRICAO, PRO_VALORVISTA, PRO_LOCALIZACAO"),
                                      QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGO = :C"),
                                      {{QStringLiteral("E"), empresa}, {QStringLiteral("C"), materia}});
      const double unit = mat ? numero(*mat, "PRO_VALORVISTA") : 0;
      db.insere(QStringLiteral("PEDIVMP"),
                {{QStringLiteral("PMP_EMPRESA"), empresa},
                 {QStringLiteral("PMP_PEDIDO"), chave.value(QStringLiteral("P"))},
                 {QStringLiteral("PMP_PRODUTO"), chave.value(QStringLiteral("PR"))},
                 {QStringLiteral("PMP_SEQUENCIA"), chave.value(QStringLiteral("S"))},
                 {QStringLiteral("PMP_MATERIA"), materia},
                 {QStringLiteral("PMP_ORDEM"), 1},
                 {QStringLiteral("PMP_CONSUMO"), consumo},
                 {QStringLiteral("PMP_DESCRICAO"), mat ? texto(*mat, "PRO_DESCRICAO") : QString()},
                 {QStringLiteral("PMP_VLRUNIT"), unit},
                 {QStringLiteral("PMP_VLRTOTAL"), consumo * unit},
                 {QStringLiteral("PMP_LOCALIZACAO"),
                  gravacao::localizacaoItem(v, mat ? texto(*mat, "PRO_LOCALIZACAO") : QString())}});
    }
    db.insere(QStringLiteral("TRANSACAO"),
              {{QStringLiteral("TRA_EMPRESA"), empresa},
               {QStringLiteral("TRA_NUMERO"), db.isFirebird() ? 0 : ::funcoes::ReservaNumeroTransacao(empresa)},
               {QStringLiteral("TRA_DATA"), data},
               {QStringLiteral("TRA_PRODUTO"), materia},
               {QStringLiteral("TRA_CODIGOBARRA"), QString()},
               {QStringLiteral("TRA_ORIGEM"), QStringLiteral("MP")},
               {QStringLiteral("TRA_QTDE"), consumo},
               {QStringLiteral("TRA_PROCESSADO"), QStringLiteral("False")}});
  }
}

// An item whose total reaches the sale limit of its location (the user's or the product's) needs right 4.19.02.007
// or a supervisor's release, which goes to the order's attendance text. A location without a limit limits nothing.
// The product's row brings its own location's limit (LIMITE_LOCAL).
void confereLimiteLocalizacao(TFVendaRiziza& v, const QString& pedido, const QVariantMap& produto, double total) {
  const QString doProduto = texto(produto, "PRO_LOCALIZACAO");
  const QString local = localizacaoItem(v, doProduto);
  double limite = numero(produto, "LIMITE_LOCAL");
  if (local != doProduto) {
    const auto l = v.db().selectFirst(QStringLiteral("LOC_LIMITE"), QStringLiteral("FROM LOCAL WHERE LOC_CODIGO = :L"),
                                      {{QStringLiteral("L"), local}});
    limite = l ? numero(*l, "LOC_LIMITE") : 0;
  }
  if (!(limite > 0) || limite > total) return;
  const QString direito = QStringLiteral("4.19.02.007");
  const QString usuario = v.sessao().UsuarioLogado;
  if (::funcoes::TemPermissao(usuario, direito)) return;
  vd::inputGate().unblock();
  const auto lib = ::funcoes::PedeSenhaSupervisor(direito, QStringLiteral("VENDRINO - Valor do item ultrapassado"));
  if (!lib.Liberado)
    recusa(v, QStringLiteral("Usuário sem permissão para vender item com valor superior\rao limite da Localização"));
  const QChar aspas(u'"');
  ::funcoes::GravaAtendimentoPedido(
      v.sessao().Empresa, pedido, lib.UsuarioSupervisor,
      QStringLiteral("Motivo: Usuário ") + aspas + usuario + aspas +
          QStringLiteral(" sem permissão para vender item acima de seu valor limite de venda. Ação: Permissão "
                         "concedida pelo usuário ") +
          aspas + lib.UsuarioSupervisor + aspas + QStringLiteral(" mediante digitação de senha."));
}

}  // namespace gravacao

using gravacao::confereLimiteLocalizacao;
using gravacao::gravaDescricaoServico;
using gravacao::gravaMateriasPrimas;

ItemGravado GravacaoRiziza::Edit1Enter(TFVendaRiziza& v, const ItemEntregue& it) {
  if (v.screen.ModoCancelamento) Cancela(v, it);
  v.dev.InicioItem = vd::clock().now();
  Database& db = v.db();
  const QString empresa = v.sessao().Empresa;
  const QString pedido = v.sale.NumeroPedido;
  if (pedido.trimmed().isEmpty())
    recusa(v, QStringLiteral("ATENÇÃO! O número do pedido está em branco! Tente novamente!"));
  const QString codigoProduto = texto(it.ProdutoLinha, "PRO_CODIGO");
  const QString negociacao = gravacao::negociacaoVenda(v);
  // Only the columns the item's rows take, with its fiscal department's rate, its purchase cost, whether it has
  // raw materials, the order's header and whether the sale's negotiation takes the goods out of stock, in one
  // statement: each statement costs the engine more to prepare than to run, and these are read at every item.
  const auto achado = db.selectFirst(
      QStringLiteral("PRO_CALCULAQV, PRO_MEDCONTROLADO, PRO_VALORVISTA, PRO_VENDAATAC, PRO_VALORCOMPRA, "
                     "PRO_SITTRIB, PRO_NATUREZAOPERACAO, PRO_NATUREZAFORAESTADO, PRO_LOCALIZACAO, PRO_REDBASECALCULO, "
                     "PRO_ALIQUOTAIVAST, PRO_ICMSSUBSTITUICAO, PRO_CODIGOBARRA, PRO_NOMEREDUZIDO, PRO_VALORPROMOCAO, "
                     "PRO_DATAPROMOCAO, PRO_DATAFINAL, PRO_PROMOCAO, DFIS_CODIGO, "
                     "DFIS_ALIQUOTA, PEDV_NUMERO, PEDV_REPRESENTANTE, PEDV_COMISSAO, PEDV_COO, PEDV_CLIENTE, "
                     "PEDV_STATUS, PEDV_VLRDESCONTO, NEG_BAIXA, (SELECT COUNT(*) FROM PRISREF WHERE REF_EMPRESA = :E "
                     "AND REF_PRODUTO = :C) AS MATERIAS, (SELECT LOC_LIMITE FROM LOCAL WHERE LOC_CODIGO = "
                     "PRO_LOCALIZACAO) AS LIMITE_LOCAL, ") +
          kCustoDasEntradas,
      QStringLiteral("FROM PRODUTO LEFT JOIN DEPTOFIS ON DFIS_CODIGO = PRO_DEPTOFIS LEFT JOIN PEDIVE ON PEDV_EMPRESA = "
                     ":E AND PEDV_NUMERO = :P LEFT JOIN NEGOCIA ON NEG_DESCRICAO = :N WHERE PRO_EMPRESA = :E AND "
                     "PRO_CODIGO = :C"),
      {{QStringLiteral("E"), empresa},
       {QStringLiteral("C"), codigoProduto},
       {QStringLiteral("P"), pedido},
       {QStringLiteral("N"), negociacao}});
  if (!achado) recusa(v, QStringLiteral("Produto não localizado!"));
  const QVariantMap& produto = *achado;
  const QVariantMap* cabecalho = produto.value(QStringLiteral("PEDV_NUMERO")).isNull() ? nullptr : &produto;
  const QString calcula =
      texto(produto, "PRO_CALCULAQV").isEmpty() ? QStringLiteral("Q") : texto(produto, "PRO_CALCULAQV");
  if (it.Qtde == 0 && calcula == u"Q")
    recusa(v, QStringLiteral("Quantidade está em branco,\rFavor informar um Valor maior que zero."));
  v.PDesconto->setText(vd::currToStrF(vd::Currency(), 2, true));
  v.PTroco->setText(vd::currToStrF(vd::Currency(), 2, true));
  const Valores x = completaValores(produto, it);
  if (x.qtde == 0) recusa(v, QStringLiteral("Quantidade é igual a zero."));
  if (x.unit == 0) recusa(v, QStringLiteral("Valor Unitário é igual a zero."));
  if (x.total == 0) recusa(v, QStringLiteral("Valor Total é igual a zero."));
  // The product rules run before the print: a refused item is neither on the coupon nor in the order.
  if (!::funcoes::VerificaListaNegra(v.panel(10).left(6).trimmed(), codigoProduto))
    recusa(v,
           QStringLiteral("Atenção! Este produto não pode ser vendido para esse cliente, pois está na lista negra."));
  confereLimiteLocalizacao(v, pedido, produto, x.total);
  ::funcoes::VerificaEstoqueLivre(empresa, codigoProduto, v.VPedvi_Produto, nullptr, x.qtde);

  const QString digitado = it.Produto.trimmed().left(13);
  const QString cliente = v.VPedv_Cliente->text().trimmed();
  const auto inf = v.linhaParametros("INF_CLIENTE");
  if (inf && texto(*inf, "FARMACIA") == u"True" && texto(produto, "PRO_MEDCONTROLADO") == u"True" && x.qtde >= 1000)
    recusa(v,
           QStringLiteral("Não é possível vender com quantidade acima de 999 para medicamento controlado. Verifique!"));

  const QString representante = cabecalho ? texto(*cabecalho, "PEDV_REPRESENTANTE") : v.panel(3).trimmed();
  const double comissaoPedido = cabecalho ? numero(*cabecalho, "PEDV_COMISSAO") : 0;
  const QDate data = gravacao::dataTrabalho(v);
  const bool baixa = !negociacao.isEmpty() && texto(produto, "NEG_BAIXA") == u"V";
  const bool comissao = gravacao::geraComissao(v);
  // The item's discount as money: what the unit price lost against the registered price.
  const double vista = numero(produto, "PRO_VALORVISTA");
  const double desconto =
      it.DescontoItem > 0 && vista > x.unit ? TFVendaRiziza::Arredonda((vista - x.unit) * x.qtde, 2) : 0;

  // A product on promotion today sells only within its promotion's quantity limit, asked quietly before the print;
  // over it, the check asked again tells the operator (and ends a promotion with nothing left), and the item
  // prints nothing and writes no row.
  const QDate inicioPromocao = asDate(produto.value(QStringLiteral("PRO_DATAPROMOCAO")));
  const QDate fimPromocao = asDate(produto.value(QStringLiteral("PRO_DATAFINAL")));
  const bool emPromocao = numero(produto, "PRO_VALORPROMOCAO") > 0 && texto(produto, "PRO_PROMOCAO") == u"True" &&
                          inicioPromocao.isValid() && fimPromocao.isValid() && inicioPromocao <= data &&
                          data <= fimPromocao;
  if (emPromocao && !::funcoes::VerificaLimitePromocao(codigoProduto, pedido, true, x.qtde)) {
    ::funcoes::VerificaLimitePromocao(codigoProduto, pedido, false, x.qtde);
    v.item.UltimoProduto = codigoProduto;
    v.item.UltimaQtde = x.qtde;
    v.VPedvi_Qtde->setFocus();
    vd::abortSilently();
  }

  // The item is printed after its checks and before its rows: a refused print records nothing, and rows the
  // database then refuses are taken off the coupon again, so printer and order never disagree.
  ItemCupom impresso;
  if (gravacao::fiscal(v) && ImprimeCupomFiscal(v)) {
    ItemEntregue noCupom = it;
    noCupom.Qtde = x.qtde;
    noCupom.ValorUnit = x.unit;
    noCupom.ValorTotal = x.total;
    const auto cli = v.clienteDoItem(cliente);
    CompradorCupom comprador{v.sale.CnpjCpfCupom, cli ? texto(*cli, "CLI_RAZAO") : QString(),
                             cli ? texto(*cli, "CLI_ENDERECO") + u' ' + texto(*cli, "CLI_NUMERO") : QString()};
    impresso = ImprimeItens(v, noCupom, !v.dev.CupomAberto, comprador);
  }
  // A benefit sale's products are effected with the number of the coupon they are sold on; a refused or
  // unanswered effect records nothing, and the item printed for it leaves the coupon again.
  if (!EfetivaTransacaoDaVenda(v)) {
    if (impresso.NumeroItem > 0) DesfazItemImpresso(v, impresso.NumeroItem);
    vd::abortSilently();
  }
  const bool cooNovo = impresso.NumeroItem > 0 && (!cabecalho || texto(*cabecalho, "PEDV_COO") != impresso.Coo);

  int sequencia = 0;
  bool linhaNova = true;
  try {
    db.transaction([&] {
      // The order's lines counted, their last order and sequence, in one statement.
      const auto linhas =
          db.selectFirst(QStringLiteral("COUNT(*) AS N, MAX(PEDVI_ORDEM) AS ORDEM, MAX(PEDVI_SEQUENCIA) AS ULTIMA"),
                         QStringLiteral("FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :P"),
                         {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}});
      sequencia = (linhas ? int(numero(*linhas, "N")) : 0) + 1;
      const QVariantMap chave{{QStringLiteral("E"), empresa},
                              {QStringLiteral("P"), pedido},
                              {QStringLiteral("PR"), codigoProduto},
                              {QStringLiteral("S"), sequencia}};
      const QString daLinha = QStringLiteral(
          " WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :P AND PEDVI_PRODUTO = :PR "
          "AND PEDVI_SEQUENCIA = :S");
      // A line of that sequence can exist only where lines were taken out below the last one.
      linhaNova = !linhas || numero(*linhas, "ULTIMA") < sequencia ||
                  !db.selectFirst(QStringLiteral("PEDVI_SEQUENCIA"), QStringLiteral("FROM PEDIVEI") + daLinha, chave);
      if (linhaNova) {
        // No department row leaves the rate empty; a row without a rate gives zero.
        const QVariant icms = produto.value(QStringLiteral("DFIS_CODIGO")).isNull()
                                  ? QVariant()
                                  : QVariant(numero(produto, "DFIS_ALIQUOTA"));
        const bool promocao = it.PrecoPromocional;
        db.insere(
            QStringLiteral("PEDIVEI"),
            {{QStringLiteral("PEDVI_EMPRESA"), empresa},
             {QStringLiteral("PEDVI_NUMEROPED"), pedido},
             {QStringLiteral("PEDVI_PRODUTO"), codigoProduto},
             {QStringLiteral("PEDVI_SEQUENCIA"), sequencia},
             {QStringLiteral("PEDVI_ORDEM"),
              impresso.NumeroItem > 0 ? impresso.NumeroItem : (linhas ? int(numero(*linhas, "ORDEM")) : 0) + 1},
             {QStringLiteral("PEDVI_CODIGOBARRA"), digitado},
             {QStringLiteral("PEDVI_SITTRIB"), texto(produto, "PRO_SITTRIB")},
             {QStringLiteral("PEDVI_COMISSAO"), ::funcoes::CalculaComissao(codigoProduto, representante, 0)},
             {QStringLiteral("PEDVI_NATUREZAOPERACAO"), naturezaOperacao(v, empresa, cliente, produto)},
             {QStringLiteral("PEDVI_QTDE"), x.qtde},
             {QStringLiteral("PEDVI_OBS"), it.DescricaoServico.left(255)},
             {QStringLiteral("PEDVI_VALORUNIT"), x.unit},
             {QStringLiteral("PEDVI_VALORTOTAL"), x.total},
             {QStringLiteral("PEDVI_VALORTABELA"), valorTabela(v, digitado, cliente, produto)},
             {QStringLiteral("PEDVI_VALORCOMPRA"), numero(produto, "PRO_VALORCOMPRA")},
             {QStringLiteral("PEDVI_LOCALIZACAO"), gravacao::localizacaoItem(v, texto(produto, "PRO_LOCALIZACAO"))},
             {QStringLiteral("PEDVI_ICMS"), icms},
             {QStringLiteral("PEDVI_REDBASECALCICMS"),
              icms.toDouble() > 0 ? numero(produto, "PRO_REDBASECALCULO") : 0.0},
             {QStringLiteral("PEDVI_IVAST"), numero(produto, "PRO_ALIQUOTAIVAST")},
             {QStringLiteral("PEDVI_ALIQUOTAICMSSUBST"), numero(produto, "PRO_ICMSSUBSTITUICAO")},
             {QStringLiteral("PEDVI_CUSTOMEDIO"), custoMedio(produto)},
             {QStringLiteral("PEDVI_NSUTRNCENTRE"), QString()},
             {QStringLiteral("PEDVI_PROMOCAO"), promocao ? QStringLiteral("True") : QStringLiteral("False")}});
        if (!it.DescricaoServico.trimmed().isEmpty()) gravaDescricaoServico(db, chave, it.DescricaoServico);
        if (v.GroupBox2->title() != u"Venda com Comanda" && !it.ImportandoComanda) {
          if (numero(produto, "MATERIAS") > 0) gravaMateriasPrimas(v, chave, x.qtde, data);
        } else if (!it.ItemComanda.isEmpty()) {
          // A tab item consumes the ingredients the tab kept in it, in the item's own transaction.
          const QStringList mantidas = gravacao::materiasDaComanda(db, it.ItemComanda);
          if (!mantidas.isEmpty()) gravaMateriasPrimas(v, chave, x.qtde, data, &mantidas);
        }
      } else {
        QVariantMap p = chave;
        p.insert(QStringLiteral("Q"), x.qtde);
        p.insert(QStringLiteral("T"), x.total);
        db.exec(QStringLiteral("UPDATE PEDIVEI SET PEDVI_QTDE = :Q, PEDVI_VALORTOTAL = :T") + daLinha, p);
      }
      // The header is written only when the item changes it: a discount to add, or the order not yet selling.
      const bool cabecalhoFeito = cabecalho && desconto == 0 && texto(*cabecalho, "PEDV_STATUS") == u"V" &&
                                  !cabecalho->value(QStringLiteral("PEDV_VLRDESCONTO")).isNull();
      if (!cabecalhoFeito)
        db.exec(
            QStringLiteral("UPDATE PEDIVE SET PEDV_VLRDESCONTO = COALESCE(PEDV_VLRDESCONTO, 0) + :D, PEDV_STATUS = 'V' "
                           "WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
            {{QStringLiteral("D"), desconto}, {QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}});
      if (cooNovo)
        db.exec(QStringLiteral("UPDATE PEDIVE SET PEDV_COO = :C, PEDV_FABRICACAOIF = :F WHERE PEDV_EMPRESA = :E AND "
                               "PEDV_NUMERO = :P"),
                {{QStringLiteral("C"), impresso.Coo},
                 {QStringLiteral("F"), v.estacao().NumeroFabricacao.trimmed().left(20)},
                 {QStringLiteral("E"), empresa},
                 {QStringLiteral("P"), pedido}});
      if (comissao) {
        const bool temComissao =
            db.selectFirst(
                  QStringLiteral("CON_PEDIDO"),
                  QStringLiteral("FROM CONTAS WHERE CON_EMPRESA = :E AND CON_REPRESENTANTES = :R AND CON_PEDIDO = "
                                 ":P AND CON_DATAVECTO = :D AND CON_DOCTO = :C"),
                  {{QStringLiteral("E"), empresa},
                   {QStringLiteral("R"), representante},
                   {QStringLiteral("P"), pedido},
                   {QStringLiteral("D"), data},
                   {QStringLiteral("C"), codigoProduto}})
                .has_value();
        // A further line of the same product adds to its row instead of being lost.
        Comissao(db, empresa, temComissao ? QStringLiteral("Alt") : QStringLiteral("Inc"), representante, pedido,
                 codigoProduto, data, data, x.qtde * x.unit, comissaoPedido);
      }
      if (baixa) {
        Processa_AtendimentoPedido(v, codigoProduto, sequencia, texto(produto, "PRO_LOCALIZACAO"), digitado, data,
                                   x.qtde);
        QVariantMap p = chave;
        p.insert(QStringLiteral("Q"), x.qtde);
        p.insert(QStringLiteral("NF"), gravacao::fiscal(v) ? x.qtde : 0.0);
        db.exec(linhaNova ? QStringLiteral("UPDATE PEDIVEI SET PEDVI_ATENDIDO = 1, PEDVI_BAIXADO = :Q") + daLinha
                          : QStringLiteral(
                                "UPDATE PEDIVEI SET PEDVI_ATENDIDO = 1, PEDVI_BAIXADO = :Q, PEDVI_ATENDIDONF = :NF") +
                                daLinha,
                p);
      }
    });
  } catch (const vd::DbError& e) {
    if (impresso.NumeroItem == 0) throw;
    // Printed but not recorded: off the coupon again, and one message says what happened on both sides.
    const bool fora = DesfazItemImpresso(v, impresso.NumeroItem);
    recusa(v, QStringLiteral("O item não foi gravado: ") + e.message() +
                  (fora ? QStringLiteral("\rEle foi cancelado no cupom fiscal; registre-o novamente.")
                        : QStringLiteral("\rEle será cancelado no cupom fiscal assim que a impressora responder; "
                                         "registre-o novamente.")));
  }
  if (linhaNova)
    LogOperacao(v, pedido, cabecalho ? texto(*cabecalho, "PEDV_CLIENTE") : cliente,
                QStringLiteral("Inclusão do produto ") + codigoProduto + QStringLiteral(" - ") + v.PProduto->text() +
                    QStringLiteral(" com valor unitário de R$") + vd::formatFloat(u",0.00", x.unit) +
                    QStringLiteral(" no pedido ") + pedido,
                QStringLiteral("Venda Balcão "));
  v.sale.SequenciaItem = sequencia;
  v.item.UltimoProduto = codigoProduto;
  v.item.UltimaQtde = x.qtde;
  ItemGravado g;
  g.Sequencia = sequencia;
  g.CodigoBarra = texto(produto, "PRO_CODIGOBARRA");
  g.Descricao = texto(produto, "PRO_NOMEREDUZIDO");
  g.Qtde = x.qtde;
  g.ValorUnit = x.unit;
  g.ValorTotal = x.total;
  return g;
}

}  // namespace riziza
