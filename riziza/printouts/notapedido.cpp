/*
 * Turns a sales order into a stored invoice and sends it to print. One Contexto carries the work:
 * the type and counting company are settled first, then the order, client and items are loaded and
 * checked, and after that a single transaction writes. Inside it the order of steps is fixed,
 * because the item rows feed the substitution, and the sums of both feed the header and the due
 * dates. A refusal found in the transaction travels out as a Recusa, so that everything written,
 * the counter included, is undone before the user sees a message. Audit texts are collected along
 * the way and handed over after the commit.
 */
#include "riziza/printouts/notapedido.h"

#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/data/dberror.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/gravacaovenda.h"
#include "riziza/printouts/dadosrelatorio.h"
#include "riziza/printouts/impressaopedido.h"
#include "riziza/printouts/notafiscalimpressao.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

namespace riziza::impressao {

namespace {

// Flags are stored as text in these tables and compared exactly, so a null column or another
// spelling does not count as set.
const QString kVerdade = QStringLiteral("True");

// A refusal found inside the invoice's transaction: the transaction is rolled back, then the message shown.
struct Recusa {
  QString texto;
  bool advertencia = false;  // a warning box with OK, else the system notice
};

// Does not return: the silent abort ends the routine, so code after a call needs no return of its
// own. The input gate is opened first, so that the user can answer the box. Inside the transaction
// throw a Recusa instead; calling this there would keep the transaction open while the box waits.
[[noreturn]] void mostraERecusa(const Recusa& r) {
  vd::inputGate().unblock();
  if (r.advertencia)
    vd::messageBox(r.texto, vd::applicationTitle(), vd::BoxIcon::Warning);
  else
    ::funcoes::MensagemSistema(r.texto);
  vd::abortSilently();
}

// Pads with zeros to six digits, 42 giving "000042". The equal width makes text order follow
// number order, which the MAX over NF_NUMERO in tomaNumero needs. A longer number would not be
// cut, hence the limit of 999999 there.
QString numero6(qlonglong n) {
  return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}
// Two fixed decimals for the audit texts; the due dates use it for amounts as well as the items
// for rates.
QString taxa(double v) {
  return vd::formatFloat(u"0.00", v);
}
// A null column reads as 0, so the sums need no null checks, but a missing value cannot be told
// from a real zero.
double num(const Row& r, const char* coluna) {
  return r.value(QLatin1String(coluna)).toDouble();
}
QString txt(const Row& r, const char* coluna) {
  return asText(r.value(QLatin1String(coluna)));
}

// The state shared by the steps of one invoice. GeraNota fills it by position, so moving or
// inserting a member before `numero` means changing that initialisation too.
struct Contexto {
  // A reference to the caller's request, which has to outlive this object.
  const PedidoParaNota& p;
  Database& db;
  // `empresaNumero` is the company whose counter is used and may differ from `p.empresa`, under
  // which the invoice, its items and its due dates are stored.
  QString tipo, empresaNumero, natureza;
  Row pedido;
  // Empty when the client's row is not found. That is no refusal: the header then goes without the
  // client's columns and no substitution is worked out.
  std::optional<Row> cliente;
  std::vector<Row> itens;
  // Worked out in the transaction.
  QString numero;
  // Filled by gravaItens (`somaItens`, `somaIcms`) and calculaSubstituicao (`baseSt`, `somaSt`),
  // and read by the header, the order link and the due dates. They start at zero, which is also
  // what "no substitution" looks like to the later steps.
  double somaItens = 0, somaIcms = 0, baseSt = 0, somaSt = 0;
  std::vector<std::pair<QString, QString>> auditoria;  // (cliente, texto), written after the commit
};

// The invoice's type and the company whose counter numbers it.
void tipoENumeracao(Contexto& c) {
  // Exactly "Não" gives the fixed type "NF" and the sale company's own counter. Any other value, a
  // missing parameter included, takes both from the company linked to the user.
  if (ParametroOuVazio(c.db, QStringLiteral("4.18.270")) == u"Não") {
    c.tipo = QStringLiteral("NF");
    c.empresaNumero = c.p.empresa;
    return;
  }
  const auto usuario =
      c.db.selectFirst(QStringLiteral("USE_EMPRESA"), QStringLiteral("FROM USUARIOEMPRESA WHERE USE_USUARIO = :U"),
                       {{QStringLiteral("U"), c.p.usuario}});
  // Stays empty when the user has no company row, so a missing link, a missing company and a blank
  // type all end in the same refusal.
  std::optional<Row> empresa;
  if (usuario)
    empresa = c.db.selectFirst(QStringLiteral("EMP_TIPONOTA"), QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"),
                               {{QStringLiteral("E"), usuario->value(QStringLiteral("USE_EMPRESA"))}});
  // A blank type would make an invoice no list finds.
  if (!empresa || txt(*empresa, "EMP_TIPONOTA").trimmed().isEmpty()) {
    // No transaction is open yet, so the box can be shown directly instead of through a Recusa.
    vd::inputGate().unblock();
    vd::messageBox(QStringLiteral("Tipo da nota não econtado! Favor verificar no cadastro de Empresas. "),
                   QStringLiteral("VENDRINO - Atenção"), vd::BoxIcon::Warning);
    vd::abortSilently();
  }
  // `empresa` can hold a row just when `usuario` does, so past the check above both can be
  // dereferenced.
  c.tipo = txt(*empresa, "EMP_TIPONOTA");
  c.empresaNumero = txt(*usuario, "USE_EMPRESA");
}

// The order's checks; false when the routine ends without an invoice.
bool confereOPedido(Contexto& c) {
  // The default nature of operation comes from the first INF_CLIENTE row and is demanded before
  // the order is even looked at. It is also the fallback for items whose own nature is unknown.
  const auto inf = c.db.selectFirst(QStringLiteral("NATOPEDUF"), QStringLiteral("FROM INF_CLIENTE"));
  c.natureza = inf ? txt(*inf, "NATOPEDUF") : QString();
  if (c.natureza.trimmed().isEmpty())
    mostraERecusa({QStringLiteral("Natureza da Operação está em branco,\rFavor informar uma Natureza.")});
  // Ends softly: the notice is shown and false returned, so GeraNota answers with an empty number
  // and its caller stops there. mostraERecusa, by contrast, aborts the whole routine.
  auto termina = [](const QString& texto) {
    vd::inputGate().unblock();
    ::funcoes::MensagemSistema(texto);
    return false;
  };
  if (c.p.pedido.trimmed().isEmpty())
    return termina(QStringLiteral("Por favor, é necessário finalizar o pedido antes de gerar um Cupom Fiscal!"));
  // Shared by the order query and the item query below, which is why both use the parameter names
  // :E and :N.
  const QVariantMap chave{{QStringLiteral("E"), c.p.empresa}, {QStringLiteral("N"), c.p.pedido}};
  const auto pedido = c.db.selectFirst(
      QStringLiteral("*"), QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :N"), chave);
  if (!pedido)
    return termina(QStringLiteral("Pedido não encontrado! Tente finalizar o pedido antes de gerar a Nota Fiscal"));
  c.pedido = *pedido;
  // Looked up by the order's client code; a miss leaves `cliente` empty and the routine goes on.
  c.cliente = c.db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                               {{QStringLiteral("C"), txt(c.pedido, "PEDV_CLIENTE")}});
  // This order decides the numbering of the invoice items, since gravaItens counts them as it
  // walks the list.
  c.itens = c.db.select(QStringLiteral("SELECT * FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :N "
                                       "ORDER BY PEDVI_PRODUTO, PEDVI_SEQUENCIA"),
                        chave);
  if (c.itens.empty()) return termina(QStringLiteral("Não há ítens nesse pedido. Não é possível emitir Nota Fiscal!"));
  return true;
}

// The next number of the counting company, written back in the invoice's transaction. False when the
// order's own invoice already holds it (nothing more to write).
bool tomaNumero(Contexto& c) {
  const auto emp =
      c.db.selectFirst(QStringLiteral("EMP_NUMERONF"), QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"),
                       {{QStringLiteral("E"), c.empresaNumero}});
  if (!emp) throw Recusa{QStringLiteral("Empresa ") + c.empresaNumero + QStringLiteral(" não encontrada.")};
  bool ok = false;
  // The counter holds the last number used, as text: "000122" leads to 000123. A blank or
  // non-numeric counter is read as 1, so the next number is then 000002.
  qlonglong ultimo = txt(*emp, "EMP_NUMERONF").trimmed().toLongLong(&ok);
  if (!ok) ultimo = 1;
  // The last number that can be given is 999999: a counter of 999998 still passes, 999999 is
  // refused.
  if (ultimo + 1 > 999999) throw Recusa{QStringLiteral("A numeração de Notas Fiscais da empresa chegou ao fim.")};
  c.numero = numero6(ultimo + 1);
  // Written before the checks below. A Recusa thrown by them rolls it back, so no number is lost;
  // the plain return of false lets it commit, and the counter then stands at the invoice already
  // stored.
  c.db.exec(QStringLiteral("UPDATE EMPRESA SET EMP_NUMERONF = :N WHERE EMP_CODIGO = :E"),
            {{QStringLiteral("N"), c.numero}, {QStringLiteral("E"), c.empresaNumero}});
  // Searched under the sale company, not the counting one, because that is the company the invoice
  // is stored under.
  const auto existente = c.db.selectFirst(
      QStringLiteral("NF_PEDIDO"),
      QStringLiteral("FROM NFISCAL WHERE NF_EMPRESA = :E AND NF_NUMERO = :N AND NF_TIPO = :T"),
      {{QStringLiteral("E"), c.p.empresa}, {QStringLiteral("N"), c.numero}, {QStringLiteral("T"), c.tipo}});
  // A number already in use is acceptable just when it belongs to this same order; held by another
  // order it stops the routine.
  if (existente) {
    if (txt(*existente, "NF_PEDIDO") != c.p.pedido)
      throw Recusa{QStringLiteral("Número de NF não pertence a este Pedido!")};
    return false;
  }
  const auto maior = c.db.selectFirst(QStringLiteral("MAX(NF_NUMERO) AS ULTIMA"),
                                      QStringLiteral("FROM NFISCAL WHERE NF_EMPRESA = :E AND NF_TIPO = :T"),
                                      {{QStringLiteral("E"), c.p.empresa}, {QStringLiteral("T"), c.tipo}});
  const qlonglong ultima = maior ? txt(*maior, "ULTIMA").trimmed().toLongLong() : 0;
  // Refuses to number below what is already stored: with a counter of 10 the new number is 11, and
  // a stored 000015 stops it. The number 11 itself being in use was dealt with above. A jump
  // upwards is accepted.
  if (ultima > ultimo + 1)
    throw Recusa{QStringLiteral("ATENÇÃO! A última Nota Fiscal gravada foi número ") + numero6(ultima) +
                     QStringLiteral("! Não é possível gerar uma Nota Fiscal com número inferior a esse!"),
                 true};
  return true;
}

// The text typed on the order item replaces the product's name in two cases: when parameter
// 4.18.291 has either of the two values tested and the product allows renaming, or when the
// product is of type "S". Both parameter values act alike here. The result has no length limit;
// gravaItens cuts it.
QString descricaoItem(const Contexto& c, const Row& item, const Row& produto) {
  const QString altera = ParametroOuVazio(c.db, QStringLiteral("4.18.291"));
  if ((altera == u"Sim, Alterar" || altera == u"Sim, Complementar") &&
      txt(produto, "PRO_ALTERANOMEPRODVENDA") == kVerdade)
    return txt(item, "PEDVI_OBS");
  return txt(produto, "PRO_TIPO") == u"S" ? txt(item, "PEDVI_OBS") : txt(produto, "PRO_DESCRICAO");
}

// Copies order items into NFITENS, gathers the goods and ICMS sums for the header, prepares the
// audit text of what it inserts and flags the order items as served. It needs the number from
// tomaNumero and must come before calculaSubstituicao, which reads these rows back.
void gravaItens(Contexto& c) {
  // Without "Sim" the two substitution columns are left out of the insert and their rates show as
  // 0.00 in the audit text.
  const bool st = ParametroOuVazio(c.db, QStringLiteral("4.18.112")) == u"Sim";
  const QString servico = ParametroOuVazio(c.db, QStringLiteral("4.18.069"));
  // The invoice's own item number, from 1 and moved on after an insert, so it is independent of
  // PEDVI_SEQUENCIA.
  int seq = 1;
  for (const Row& item : c.itens) {
    const QString produto = txt(item, "PEDVI_PRODUTO");
    const double total = num(item, "PEDVI_VALORTOTAL");
    const QVariantMap chaveNf{
        {QStringLiteral("E"), c.p.empresa}, {QStringLiteral("N"), c.numero},
        {QStringLiteral("T"), c.tipo},      {QStringLiteral("S"), item.value(QStringLiteral("PEDVI_SEQUENCIA"))},
        {QStringLiteral("P"), produto},     {QStringLiteral("U"), item.value(QStringLiteral("PEDVI_VALORUNIT"))}};
    const bool existe =
        c.db.selectFirst(QStringLiteral("1 AS X"),
                         QStringLiteral("FROM NFITENS WHERE NFI_EMPRESA = :E AND NFI_CODIGO = :N AND "
                                        "NFI_TIPO = :T AND NFI_SEQI = :S AND NFI_PRODUTO = :P AND NFI_VLRUNIT = :U"),
                         chaveNf)
            .has_value();
    if (!existe) {
      // A product that is not found does not stop the invoice. Its item goes in without
      // description, type, classification, tax situation and unit, with a reduction of 0, and the
      // join in calculaSubstituicao then leaves it out.
      const auto pro = c.db.selectFirst(QStringLiteral("*"),
                                        QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGO = :P"),
                                        {{QStringLiteral("E"), c.p.empresa}, {QStringLiteral("P"), produto}});
      QString natureza = txt(item, "PEDVI_NATUREZAOPERACAO");
      auto nat =
          c.db.selectFirst(QStringLiteral("NAT_DESABILITAICMS"), QStringLiteral("FROM NATOPER WHERE NAT_CODIGO = :C"),
                           {{QStringLiteral("C"), natureza}});
      // The order's default nature steps in just to decide whether ICMS applies; the item row
      // keeps the nature code recorded on the order item.
      if (!nat)
        nat =
            c.db.selectFirst(QStringLiteral("NAT_DESABILITAICMS"), QStringLiteral("FROM NATOPER WHERE NAT_CODIGO = :C"),
                             {{QStringLiteral("C"), c.natureza}});
      // A nature that disables ICMS turns the rate to 0 whatever the item says, so an item at 18
      // is stored with 0 and adds nothing to `somaIcms`.
      const double icms = nat && txt(*nat, "NAT_DESABILITAICMS") == kVerdade ? 0 : num(item, "PEDVI_ICMS");
      const double ipi = num(item, "PEDVI_IPI");
      const double reducao = pro ? num(*pro, "PRO_REDBASECALCULO") : 0;
      const double ivaSt = st ? num(item, "PEDVI_IVAST") : 0,
                   aliquotaSt = st ? num(item, "PEDVI_ALIQUOTAICMSSUBST") : 0;
      QString descricao, ps, clasfis, situacao, unidade;
      if (pro) {
        // Cut to 50 characters here once, so the stored row and the audit text show the same
        // description.
        descricao = descricaoItem(c, item, *pro).left(50);
        // The product named by parameter 4.18.069 is stored as "P" even when its own record has
        // another type.
        ps = !servico.isEmpty() && produto == servico ? QStringLiteral("P") : txt(*pro, "PRO_TIPO");
        clasfis = txt(*pro, "PRO_CLASFISCAL");
        situacao = txt(*pro, "PRO_SITTRIB");
        unidade = txt(*pro, "PRO_UNIDADE");
      }
      // The columns present on any item; those that depend on the substitution setting or on the
      // product's row are added afterwards. NFI_TOTALIPI is a percentage of the item's total, 5 on
      // 200.00 giving 10, and is not rounded here.
      std::vector<std::pair<QString, QVariant>> colunas = {
          {QStringLiteral("NFI_EMPRESA"), c.p.empresa},
          {QStringLiteral("NFI_CODIGO"), c.numero},
          {QStringLiteral("NFI_TIPO"), c.tipo},
          {QStringLiteral("NFI_SEQI"), seq},
          {QStringLiteral("NFI_PRODUTO"), produto},
          {QStringLiteral("NFI_VLRUNIT"), item.value(QStringLiteral("PEDVI_VALORUNIT"))},
          {QStringLiteral("NFI_NATUREZAOPERACAO"), natureza},
          {QStringLiteral("NFI_QTDE"), item.value(QStringLiteral("PEDVI_QTDE"))},
          {QStringLiteral("NFI_VLRTOTAL"), total},
          {QStringLiteral("NFI_ALIQUOTAIPI"), ipi},
          {QStringLiteral("NFI_TOTALIPI"), ipi * total / 100},
          {QStringLiteral("NFI_CODIGOBARRA"), item.value(QStringLiteral("PEDVI_CODIGOBARRA"))},
          {QStringLiteral("NFI_LOCALIZACAO"), item.value(QStringLiteral("PEDVI_LOCALIZACAO"))},
          {QStringLiteral("NFI_REDBASECALCULO"), reducao},
          {QStringLiteral("NFI_ALIQUOTAICMS"), icms},
      };
      if (st) {
        colunas.push_back({QStringLiteral("NFI_IVAST"), ivaSt});
        colunas.push_back({QStringLiteral("NFI_ALIQUOTAICMSSUBST"), aliquotaSt});
      }
      if (pro) {
        colunas.push_back({QStringLiteral("NFI_DESCRICAO"), descricao});
        colunas.push_back({QStringLiteral("NFI_PRODUTOSERVICO"), ps});
        colunas.push_back({QStringLiteral("NFI_CLASFIS"), clasfis});
        colunas.push_back({QStringLiteral("NFI_SITUACAO"), situacao});
        colunas.push_back({QStringLiteral("NFI_UNIDADE"), unidade});
      }
      c.db.insere(QStringLiteral("NFITENS"), colunas);
      c.somaItens += total;
      // Rounded item by item before adding, so the sum matches the items as printed to the cent:
      // 18% of 10.03 is 1.8054 and counts as 1.81, two such items as 3.62, whereas rounding the
      // sum at the end would give 3.61.
      if (icms > 0) c.somaIcms += vd::roundDecimalText(icms * total / 100, 2);
      ++seq;
      // Kept in memory for now, so that a rollback leaves no audit row about an item that does not
      // exist.
      c.auditoria.push_back({txt(c.pedido, "PEDV_CLIENTE"),
                             QStringLiteral("Inclusão pelo Venda Balcão - NF Integral, item NF Código: ") + produto +
                                 QStringLiteral(", Descrição: ") + descricao + QStringLiteral(", Un: ") + unidade +
                                 QStringLiteral(", Qtde: ") + vd::floatToStr(num(item, "PEDVI_QTDE")) +
                                 QStringLiteral(", Vlr Unit: ") + vd::floatToStr(num(item, "PEDVI_VALORUNIT")) +
                                 QStringLiteral(", %ICMS:") + taxa(icms) + QStringLiteral(", %IVA-ST: ") + taxa(ivaSt) +
                                 QStringLiteral(", %ICMS Subs.: ") + taxa(aliquotaSt) + QStringLiteral(", %IPI: ") +
                                 taxa(ipi) + QStringLiteral(", % Red.: ") + taxa(reducao) +
                                 QStringLiteral(", Sit. Trib: ") + situacao + QStringLiteral(", P/S: ") + ps});
    }
    // Stands outside the insert, so the order item gets flagged even when its invoice row was
    // already there. A null flag reads as 0 and is updated; one already at 1 is left alone, which
    // spares the row a needless lock.
    if (num(item, "PEDVI_ATENDIDONF") != 1) {
      try {
        c.db.exec(QStringLiteral("UPDATE PEDIVEI SET PEDVI_ATENDIDO = 1, PEDVI_ATENDIDONF = 1 WHERE PEDVI_EMPRESA = :E "
                                 "AND PEDVI_NUMEROPED = :N AND PEDVI_PRODUTO = :P AND PEDVI_SEQUENCIA = :S"),
                  {{QStringLiteral("E"), c.p.empresa},
                   {QStringLiteral("N"), c.p.pedido},
                   {QStringLiteral("P"), produto},
                   {QStringLiteral("S"), item.value(QStringLiteral("PEDVI_SEQUENCIA"))}});
      } catch (const vd::DbError& e) {
        // Only a locked record becomes a message for the user. Other database errors pass on
        // unchanged, and GeraNota does not catch them either.
        if (e.code() != vd::DbErrorCode::RecordLocked) throw;
        const auto pro = c.db.selectFirst(QStringLiteral("PRO_DESCRICAO"),
                                          QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGO = :P"),
                                          {{QStringLiteral("E"), c.p.empresa}, {QStringLiteral("P"), produto}});
        // Undoes the number and the items written so far, because it leaves the transaction. The
        // message names the product, with up to 20 characters of its description, and who holds
        // the record.
        throw Recusa{QStringLiteral("Não foi possível finalizar a venda pois o produto ") + produto + u'-' +
                     (pro ? txt(*pro, "PRO_DESCRICAO").left(20) : QString()) +
                     QStringLiteral(" está sendo usado por ") + e.lockedBy()};
      }
    }
  }
}

// The tax substitution of the invoice's goods whose tax situation asks for it.
void calculaSubstituicao(Contexto& c) {
  // The client's flag has to be exactly "False"; a null or blank one means no substitution, as
  // does a missing client. `baseSt` and `somaSt` then stay 0, and the later steps run unchanged.
  if (ParametroOuVazio(c.db, QStringLiteral("4.18.112")) != u"Sim" || !c.cliente ||
      txt(*c.cliente, "CLI_DESABILITASUBTRIB") != u"False")
    return;
  // Reads the rows gravaItens has just inserted, within the same transaction. The joins pick the
  // items: the product must exist with type 'P' and the stored tax situation must be one that
  // handles substitution, so services drop out.
  const auto itens = c.db.select(
      QStringLiteral("SELECT NFI_VLRTOTAL, NFI_REDBASECALCULO, NFI_ALIQUOTAICMS, NFI_IVAST, NFI_ALIQUOTAICMSSUBST, "
                     "PRO_NAOSUBRBCICMSSUB FROM NFITENS "
                     "JOIN PRODUTO ON PRO_EMPRESA = NFI_EMPRESA AND PRO_CODIGO = NFI_PRODUTO AND PRO_TIPO = 'P' "
                     "JOIN SITTRIB ON STRI_CODIGO = NFI_SITUACAO AND STRI_TRATASUBTRIB = 'True' "
                     "WHERE NFI_EMPRESA = :E AND NFI_CODIGO = :N AND NFI_TIPO = :T ORDER BY NFI_SEQI"),
      {{QStringLiteral("E"), c.p.empresa}, {QStringLiteral("N"), c.numero}, {QStringLiteral("T"), c.tipo}});
  for (const Row& i : itens) {
    const double v = num(i, "NFI_VLRTOTAL"), r = num(i, "NFI_REDBASECALCULO");
    // The ICMS already due on the sale itself, on the total less its reduction: 1000.00 with a
    // reduction of 10 and a rate of 18 gives 18% of 900.00, or 162.00.
    const double proprio = num(i, "NFI_ALIQUOTAICMS") / 100 * (v - v * r / 100);
    // The item's total raised by its IVA-ST percentage: 1000.00 with 40 gives 1400.00. The full
    // base goes into `baseSt`, whether or not the reduction is applied to the tax below.
    const double base = v + v * num(i, "NFI_IVAST") / 100;
    c.baseSt += base;
    const double aliquota = num(i, "NFI_ALIQUOTAICMSSUBST") / 100;
    // The substitution is the tax on the raised base less the item's own ICMS. Going on with a
    // base of 1400.00, a reduction of 10, a rate of 18 and own ICMS of 162.00: a product flagged
    // "True" skips the reduction, 252.00 - 162.00 = 90.00; otherwise the base falls to 1260.00,
    // 226.80 - 162.00 = 64.80.
    c.somaSt += txt(i, "PRO_NAOSUBRBCICMSSUB") == kVerdade ? aliquota * base - proprio
                                                           : aliquota * ((100 - r) / 100 * base) - proprio;
  }
}

// Writes the invoice's NFISCAL row and its link to the order. It has to follow gravaItens and
// calculaSubstituicao, because the totals are taken from their sums as they stand at this moment.
void gravaCabecalho(Contexto& c) {
  const QString cliente = txt(c.pedido, "PEDV_CLIENTE");
  // The carrier is fixed: the same code '0001' is written to the header below. When its row is
  // missing, the plate and state columns are simply left out.
  const auto transp = c.db.selectFirst(QStringLiteral("TRA_PLACA, TRA_ESTADO"),
                                       QStringLiteral("FROM TRANSP WHERE TRA_CODIGO = '0001'"));
  QString rodape, corpo;
  // Texts from the dialog replace both stored messages as a pair; a text left empty there stays
  // empty and does not bring the stored one back.
  if (c.p.adicionais) {
    rodape = c.p.adicionais->rodape;
    corpo = c.p.adicionais->corpo;
  } else {
    if (const auto e =
            c.db.selectFirst(QStringLiteral("EMP_MENSNF"), QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"),
                             {{QStringLiteral("E"), c.p.empresa}}))
      rodape = txt(*e, "EMP_MENSNF");
    if (const auto n =
            c.db.selectFirst(QStringLiteral("NAT_MENSAGEM"), QStringLiteral("FROM NATOPER WHERE NAT_CODIGO = :C"),
                             {{QStringLiteral("C"), c.natureza}});
        n && !txt(*n, "NAT_MENSAGEM").trimmed().isEmpty())
      corpo = txt(*n, "NAT_MENSAGEM");
  }
  // Long texts are spread over three columns, the footer in pieces of 200 and the body in pieces
  // of 240, so a footer of 450 characters becomes 200, 200 and 50. What goes beyond 600 or 720 is
  // dropped. NF_VALOR is the goods plus the substitution: 1000.00 and 64.80 give 1064.80.
  std::vector<std::pair<QString, QVariant>> colunas = {
      {QStringLiteral("NF_EMPRESA"), c.p.empresa},
      {QStringLiteral("NF_NUMERO"), c.numero},
      {QStringLiteral("NF_TIPO"), c.tipo},
      {QStringLiteral("NF_EMISSAO"), c.p.dataVenda},
      {QStringLiteral("NF_NATUREZA"), c.natureza.left(4)},
      {QStringLiteral("NF_NATUREZASERVICO"), QString()},
      {QStringLiteral("NF_PEDIDO"), c.p.pedido},
      {QStringLiteral("NF_CLIENTE"), cliente},
      {QStringLiteral("NF_FATURA"), kVerdade},
      {QStringLiteral("NF_VALORSEGURO"), 0},
      {QStringLiteral("NF_OUTRAS"), 0},
      {QStringLiteral("NF_TRANSPORTADORA"), QStringLiteral("0001")},
      {QStringLiteral("NF_PORDESCONTO"), c.pedido.value(QStringLiteral("PEDV_PORDESCONTO"))},
      {QStringLiteral("NF_VLRDESCONTO"), c.pedido.value(QStringLiteral("PEDV_VLRDESCONTO"))},
      {QStringLiteral("NF_TIPOFRETE"), QStringLiteral("2")},
      {QStringLiteral("NF_PORFRETE"), 0},
      {QStringLiteral("NF_VLRFRETE"), 0},
      {QStringLiteral("NF_VLRICMS"), c.somaIcms},
      {QStringLiteral("NF_VALOR"), c.somaItens + c.somaSt},
      {QStringLiteral("NF_HORAEMISSAO"), c.p.hora},
      {QStringLiteral("NF_ADICIONAIS"), rodape.left(200)},
      {QStringLiteral("NF_ADICIONAIS2"), rodape.mid(200, 200)},
      {QStringLiteral("NF_ADICIONAIS3"), rodape.mid(400, 200)},
      {QStringLiteral("NF_ADICIONAISCORPO"), corpo.left(240)},
      {QStringLiteral("NF_ADICIONAISCORPO2"), corpo.mid(240, 240)},
      {QStringLiteral("NF_ADICIONAISCORPO3"), corpo.mid(480, 240)},
      {QStringLiteral("NF_ADICIONALSERVICO"), QString()},
      {QStringLiteral("NF_ESPECIE"), QString()},
      {QStringLiteral("NF_MARCA"), QString()},
      {QStringLiteral("NF_OUTRASDESPESAS"), c.p.outrasDespesas},
      {QStringLiteral("NF_BASEICMSSUBSTITUICAO"), c.baseSt},
      {QStringLiteral("NF_ICMSSUBSTITUICAO"), c.somaSt},
      {QStringLiteral("NF_USUARIO"), c.p.usuario.left(15)},
  };
  if (transp) {
    colunas.push_back({QStringLiteral("NF_PLACA"), transp->value(QStringLiteral("TRA_PLACA"))});
    colunas.push_back({QStringLiteral("NF_ESTADO"), transp->value(QStringLiteral("TRA_ESTADO"))});
  }
  // The client's data is copied into the invoice, so later changes to the client's record do not
  // alter this row.
  if (c.cliente) {
    const Row& k = *c.cliente;
    // Number and complement are joined with ", " just when filled, so "Rua A", "10" and "Fundos"
    // become "Rua A, 10, Fundos". The whole is cut to 50 characters when stored, which shortens
    // the complement first.
    QString endereco = txt(k, "CLI_ENDERECO");
    if (!txt(k, "CLI_NUMERO").isEmpty()) endereco += QStringLiteral(", ") + txt(k, "CLI_NUMERO");
    if (!txt(k, "CLI_COMPLEMENDER").isEmpty()) endereco += QStringLiteral(", ") + txt(k, "CLI_COMPLEMENDER");
    // Invoice column and client column in pairs. The first pair names its type because the braced
    // ones after it take theirs from it.
    for (const auto& [nf, cli] : {std::pair{"NF_CLIRAZAO", "CLI_RAZAO"},
                                  {"NF_CLIBAIRRO", "CLI_BAIRRO"},
                                  {"NF_CLICEP", "CLI_CEP"},
                                  {"NF_CLICIDADE", "CLI_CIDADE"},
                                  {"NF_CLIUF", "CLI_ESTADO"},
                                  {"NF_CLIIE", "CLI_IE"},
                                  {"NF_CLICGC", "CLI_CGCCPF"},
                                  {"NF_CLITELEFONE", "CLI_TELEFONE"}})
      colunas.push_back({QLatin1String(nf), k.value(QLatin1String(cli))});
    colunas.push_back({QStringLiteral("NF_CLIENDERECO"), endereco.left(50)});
  }
  c.db.insere(QStringLiteral("NFISCAL"), colunas);
  c.auditoria.push_back(
      {cliente,
       QStringLiteral("Inclusão Nota Fiscal pelo Venda Balcão - NF integral, referente ao Pedido Nº ") + c.p.pedido});
  const QVariantMap chave{{QStringLiteral("E"), c.p.empresa},
                          {QStringLiteral("N"), c.numero},
                          {QStringLiteral("T"), c.tipo},
                          {QStringLiteral("P"), c.p.pedido}};
  // Inserted just when the same link is not there yet, so an existing one is not doubled.
  if (!c.db.selectFirst(
          QStringLiteral("1 AS X"),
          QStringLiteral("FROM PEDIVNF WHERE PEDVNF_EMPRESA = :E AND PEDVNF_NFISCAL = :N AND PEDVNF_TIPO = :T "
                         "AND PEDVNF_PEDIDO = :P"),
          chave))
    c.db.insere(QStringLiteral("PEDIVNF"), {{QStringLiteral("PEDVNF_EMPRESA"), c.p.empresa},
                                            {QStringLiteral("PEDVNF_NFISCAL"), c.numero},
                                            {QStringLiteral("PEDVNF_TIPO"), c.tipo},
                                            {QStringLiteral("PEDVNF_PEDIDO"), c.p.pedido},
                                            {QStringLiteral("PEDVNF_VLRPEDIDO"), c.somaItens + c.somaSt}});
}

// The order's instalments become the invoice's due dates, each carrying its share of the substitution.
void gravaVencimentos(Contexto& c) {
  // Read in full before the loop changes PEDVV_DOCTO, one of the sort columns. The order fixes
  // which instalment gets which document number.
  const auto parcelas =
      c.db.select(QStringLiteral("SELECT * FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_NUMEROPED = :N "
                                 "ORDER BY PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO"),
                  {{QStringLiteral("E"), c.p.empresa}, {QStringLiteral("N"), c.p.pedido}});
  // An equal share for each instalment, not rounded here: 64.80 over three gives 21.60. An order
  // without instalments gives 0 rather than a division by zero.
  const double parte = c.somaSt == 0 || parcelas.empty() ? 0 : c.somaSt / double(parcelas.size());
  const QString cliente = txt(c.pedido, "PEDV_CLIENTE");
  int k = 0;
  for (const Row& r : parcelas) {
    // The invoice number and a count from 1, such as "000123/1" and "000123/2".
    const QString docto = c.numero + u'/' + QString::number(++k);
    double original = num(r, "PEDVV_VALORORIGINAL");
    // The amount before any substitution. When none is recorded yet, the current value is taken
    // and stored as the original, so that a later pass adds the share to 100.00 again and not to
    // the 121.60 already raised.
    if (original == 0) original = num(r, "PEDVV_VALOR");
    const double valor = original + parte;
    // The row is found by the values read before the loop, the old document number included, since
    // this same statement replaces that number.
    c.db.exec(
        QStringLiteral("UPDATE PEDIVEV SET PEDVV_DOCTO = :NOVO, PEDVV_PROCESSA = 'True', PEDVV_VALORORIGINAL = :O, "
                       "PEDVV_VALOR = :V WHERE PEDVV_EMPRESA = :E AND PEDVV_NUMEROPED = :N AND PEDVV_CLIENTE = :C "
                       "AND PEDVV_VENCDATA = :D AND PEDVV_DOCTO = :DOCTO"),
        {{QStringLiteral("NOVO"), docto},
         {QStringLiteral("O"), original},
         {QStringLiteral("V"), valor},
         {QStringLiteral("E"), c.p.empresa},
         {QStringLiteral("N"), c.p.pedido},
         {QStringLiteral("C"), r.value(QStringLiteral("PEDVV_CLIENTE"))},
         {QStringLiteral("D"), r.value(QStringLiteral("PEDVV_VENCDATA"))},
         {QStringLiteral("DOCTO"), r.value(QStringLiteral("PEDVV_DOCTO"))}});
    const QDate vencimento = asDate(r.value(QStringLiteral("PEDVV_VENCDATA")));
    const QVariantMap chave{{QStringLiteral("E"), c.p.empresa}, {QStringLiteral("N"), c.numero},
                            {QStringLiteral("T"), c.tipo},      {QStringLiteral("D"), docto},
                            {QStringLiteral("V"), vencimento},  {QStringLiteral("X"), valor}};
    // The same due date already stored is neither inserted nor audited again, but its instalment
    // has been updated above all the same.
    if (c.db.selectFirst(QStringLiteral("1 AS X"),
                         QStringLiteral("FROM NFVENCS WHERE NFV_EMPRESA = :E AND NFV_NF = :N AND NFV_TIPO = :T AND "
                                        "NFV_DOCTO = :D AND NFV_VENCDATA = :V AND NFV_VALOR = :X"),
                         chave))
      continue;
    c.db.insere(QStringLiteral("NFVENCS"), {{QStringLiteral("NFV_EMPRESA"), c.p.empresa},
                                            {QStringLiteral("NFV_NF"), c.numero},
                                            {QStringLiteral("NFV_TIPO"), c.tipo},
                                            {QStringLiteral("NFV_DOCTO"), docto},
                                            {QStringLiteral("NFV_VENCDATA"), vencimento},
                                            {QStringLiteral("NFV_VALOR"), valor}});
    c.auditoria.push_back({cliente, QStringLiteral("Inclusão pelo Venda Balcão de Vencimento, Documento: ") + docto +
                                        QStringLiteral(", Vencimento: ") +
                                        vencimento.toString(QStringLiteral("dd/MM/yyyy")) +
                                        QStringLiteral(", Valor: ") + taxa(valor)});
  }
}

// Last step of the transaction, so the order counts as invoiced only together with its invoice.
// The issue date is the sale's date, the same one the header stores.
void marcaPedido(Contexto& c) {
  c.db.exec(QStringLiteral("UPDATE PEDIVE SET PEDV_NF = 'True', PEDV_NOTAFISCAL = :NF, PEDV_DATAEMISSAO = :D, "
                           "PEDV_ATENDIMENTOPEDIDO = 'S' WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :N"),
            {{QStringLiteral("NF"), c.numero},
             {QStringLiteral("D"), c.p.dataVenda},
             {QStringLiteral("E"), c.p.empresa},
             {QStringLiteral("N"), c.p.pedido}});
}

}  // namespace

QString NotasSemImpressao(const Database& db, const QString& empresa) {
  // With any value but "Sim" unprinted invoices do not block, and the empty text tells GeraNota to
  // go on.
  if (ParametroOuVazio(db, QStringLiteral("4.18.253")) != u"Sim") return {};
  QString texto;
  // A null status counts like an empty one. Just the type 'NF' is looked at, so unprinted invoices
  // of a company's own type do not block. Each invoice found adds one line, ended by a carriage
  // return.
  for (const Row& r :
       db.select(QStringLiteral("SELECT NF_NUMERO, NF_CLIENTE, NF_CLIRAZAO, NF_USUARIO FROM NFISCAL "
                                "WHERE NF_EMPRESA = :E AND COALESCE(NF_STATUS, '') = '' AND NF_TIPO = 'NF' "
                                "ORDER BY NF_NUMERO"),
                 {{QStringLiteral("E"), empresa}}))
    texto += QStringLiteral(" Nota Fiscal sendo gerada por outro usuário Nº: ") + txt(r, "NF_NUMERO") +
             QStringLiteral(" - Cliente: ") + txt(r, "NF_CLIENTE") + u'-' + txt(r, "NF_CLIRAZAO") +
             QStringLiteral(" - Usuário: ") + txt(r, "NF_USUARIO") +
             QStringLiteral(", não é possível continuar antes de imprimi-la! ") + u'\r';
  return texto;
}

NotaGerada GeraNota(const PedidoParaNota& p) {
  // Filled by position: the request, the database and then empty values up to `numero`; the sums
  // and the audit list keep their defaults.
  Contexto c{p, *p.db, {}, {}, {}, {}, {}, {}, {}};
  if (const QString pendentes = NotasSemImpressao(c.db, p.empresa); !pendentes.isEmpty())
    mostraERecusa({pendentes, true});
  tipoENumeracao(c);
  // The notice has been shown already; the empty result tells the caller that there is no invoice.
  if (!confereOPedido(c)) return {};
  bool nova = false;
  try {
    // An exception leaving this block rolls back all of it. A false from tomaNumero returns
    // normally instead, so the counter's update is committed and nothing else is written.
    c.db.transaction([&] {
      nova = tomaNumero(c);
      if (!nova) return;
      gravaItens(c);
      calculaSubstituicao(c);
      gravaCabecalho(c);
      gravaVencimentos(c);
      marcaPedido(c);
    });
  } catch (const Recusa& r) {
    // Reached after the rollback, so the transaction does not stay open while the user reads the
    // box. It does not return, so the lines below run just after a commit.
    mostraERecusa(r);
  }
  // The callback is optional. For an invoice that already existed the list is empty and nothing is
  // logged here.
  if (p.registraLog)
    for (const auto& [cliente, texto] : c.auditoria) p.registraLog(c.numero, cliente, texto);
  // The number is filled for an existing invoice too; `gravada` is what tells the two cases apart.
  return {c.numero, c.tipo, txt(c.pedido, "PEDV_CLIENTE"), nova};
}

void GeraNota(TFVendaRiziza& venda, const QString& pedido, const std::optional<AdicionaisNF>& adicionais) {
  PedidoParaNota p;
  p.db = &venda.db();
  p.empresa = venda.sessao().Empresa;
  p.usuario = venda.sessao().UsuarioLogado;
  p.pedido = pedido;
  // The sale date is read from the screen's panel text; if that is not a date in this format, the
  // clock's current day is used.
  p.dataVenda = QDate::fromString(venda.panel(6), QStringLiteral("dd/MM/yyyy"));
  if (!p.dataVenda.isValid()) p.dataVenda = vd::clock().now().date();
  p.hora = vd::clock().now().time();
  p.adicionais = adicionais;
  // Taken just while the field is enabled; otherwise the other expenses stay 0.
  if (venda.VPedv_PorDesconto->isEnabled()) p.outrasDespesas = TFVendaRiziza::valorCampo(venda.VPedv_PorDesconto);
  // Holds the screen by reference, which is enough because `p` lives no longer than this call.
  p.registraLog = [&venda](const QString& nf, const QString& cliente, const QString& texto) {
    venda.gravacao->LogOperacao(venda, nf, cliente, texto, QStringLiteral("Nt Fiscal"));
  };
  // The overload that takes the request. Its refusals abort from inside, so they never get to the
  // lines below.
  const NotaGerada nota = GeraNota(p);
  // An empty number means that the order's checks ended the routine with their own notice.
  if (nota.numero.isEmpty()) return;
  vd::inputGate().unblock();
  // Success is said only of an invoice that was written now.
  ::funcoes::MensagemSistema(nota.gravada ? QStringLiteral("NF gravada com sucesso!")
                                          : QStringLiteral("A Nota Fiscal Nº ") + nota.numero +
                                                QStringLiteral(" deste pedido já estava gravada."));
  // Runs for an invoice that was already stored as well, so repeating the routine can still bring
  // it to print.
  ImprimeNotaFiscal(ContextoDaVenda(venda), nota.numero, nota.tipo);
  p.registraLog(nota.numero, nota.cliente,
                QStringLiteral("Impressão pelo Venda Balcão - NF Integral, Nota Fiscal Nº ") + nota.numero);
}

}  // namespace riziza::impressao
