// The due date of a recorded payment: the payment form's fixed-date windows, the price table's
// single-instalment rule, or thirty days on. A rule that lands on a day the month does not have gives
// no date, and the payment is refused rather than recorded with a date of the rule's own invention.
#include "platform/core/clock.h"
#include "riziza/gravacao_p.h"
#include "riziza/vendariziza.h"
#include "shared/parametros.h"

namespace riziza::gravacao {

namespace {

int inteiro(const Row& r, const char* coluna) {
  return int(numero(r, coluna));
}

}  // namespace

// Both ends of a window count, and the first window wins where the two overlap. A sale outside
// both is due on its own date. With a window of 1 to 15 and day 5, a sale on 10 March is due on 5
// April.
std::optional<QDate> vencimentoDataFixa(const QDate& venda, const Row& cobra) {
  const int d = venda.day();
  int dia = 0;
  if (inteiro(cobra, "COB_PERIODOINIC1") <= d && d <= inteiro(cobra, "COB_PERIODOFIN1"))
    dia = inteiro(cobra, "COB_DIAGERACAO1");
  else if (inteiro(cobra, "COB_PERIODOINIC2") <= d && d <= inteiro(cobra, "COB_PERIODOFIN2"))
    dia = inteiro(cobra, "COB_DIAGERACAO2");
  else
    return venda;
  // Counting from the first of the month makes December roll into January of the next year. The
  // day is then cut to that month's length: 31 after a January sale becomes 28 or 29 February.
  const QDate mes = QDate(venda.year(), venda.month(), 1).addMonths(1);
  dia = std::min(dia, mes.daysInMonth());
  const QDate r(mes.year(), mes.month(), dia);
  // The upper end is already cut, so only a day below 1 fails here.
  if (!r.isValid()) return std::nullopt;
  return r;
}

// True also means the row exists, which calculaVencimentos relies on when it dereferences the
// table.
bool tabelaParcelaUnica(const std::optional<Row>& tabela) {
  return tabela && texto(*tabela, "PRE_HABILITAPARAM") == u"True" && inteiro(*tabela, "PRE_NROPARCELAS") == 1;
}

// The window that holds the sale's day gives both the months to add and the due day. A sale on 20
// November with 2 months and day 10 reaches month 13, which becomes 10 January of the next year.
std::optional<QDate> vencimentoTabela(const QDate& venda, const Row& tabela) {
  const int d = venda.day();
  int carencia = 0, dia = 0;
  if (inteiro(tabela, "PRE_PERIODOINIC1") <= d && d <= inteiro(tabela, "PRE_PERIODOFINAL1")) {
    carencia = inteiro(tabela, "PRE_CARENCIAMES1");
    dia = inteiro(tabela, "PRE_DIAVENCTO1");
  } else if (inteiro(tabela, "PRE_PERIODOINIC2") <= d && d <= inteiro(tabela, "PRE_PERIODOFINAL2")) {
    carencia = inteiro(tabela, "PRE_CARENCIAMES2");
    dia = inteiro(tabela, "PRE_DIAVENCTO2");
  } else {
    return venda;
  }
  int mes = venda.month() + carencia, ano = venda.year();
  // Only one year is rolled over: a sum above 24 leaves a month past 12, which ends as no date
  // below.
  if (mes >= 13) {
    mes -= 12;
    ++ano;
  }
  // February is held to 28 in leap years too. Other months are not cut, so day 31 in April gives
  // no date, unlike in vencimentoDataFixa.
  if (mes == 2 && dia > 28) dia = 28;
  const QDate r(ano, mes, dia);
  if (!r.isValid()) return std::nullopt;
  return r;
}

std::optional<Row> tabelaPrecoVenda(TFVendaRiziza& v) {
  if (v.sale.TabelaPrecoIndice.trimmed().isEmpty() || !v.db().tableExists(QStringLiteral("TPRECOS"))) return {};
  return v.db().selectFirst(QStringLiteral("*"), QStringLiteral("FROM TPRECOS WHERE PRE_DESCRICAO = :D"),
                            {{QStringLiteral("D"), v.sale.TabelaPrecoIndice}});
}

// Works out two dates: the general one, which stays the sale's date unless the payment is PRAZO,
// and the table's own, filled only when porTabela is set.
Vencimentos calculaVencimentos(TFVendaRiziza& v, const std::optional<Row>& cobra) {
  const QDate venda = dataTrabalho(v);
  const auto tabela = tabelaPrecoVenda(v);
  Vencimentos r;
  r.geral = venda;
  if (v.Pagamento->text().trimmed() == u"PRAZO") {
    if (cobra && texto(*cobra, "COB_HABILITADATAFIXA") == u"True") {
      const auto fixa = vencimentoDataFixa(venda, *cobra);
      // The refusal must not return, since the next statement reads the date; the same holds for
      // recusaTabela below.
      if (!fixa)
        recusaPagamento(v, QStringLiteral("A data fixa de vencimento da cobrança ") + texto(*cobra, "COB_DESCRICAO") +
                               QStringLiteral(" não é uma data válida. Verifique o cadastro de cobranças."));
      r.geral = *fixa;
    } else if (!tabelaParcelaUnica(tabela)) {
      // Thirty days are counted, not a calendar month: 31 January gives 2 March, or 1 March in a
      // leap year.
      r.geral = venda.addDays(30);
    } else {
      const auto t = vencimentoTabela(venda, *tabela);
      if (!t) recusaTabela(v);
      r.geral = *t;
    }
  }
  // This comes after the rules, so it replaces whatever general date they gave, yet an invalid
  // rule has already refused the payment. The table's date below is not affected.
  if (::funcoes::ParametroIgual(QStringLiteral("4.18.388"), QStringLiteral("Sim"))) r.geral = venda;
  r.porTabela = tabelaParcelaUnica(tabela);
  if (r.porTabela) {
    // Done for payments other than PRAZO as well, so an invalid table rule refuses those too.
    const auto t = vencimentoTabela(venda, *tabela);
    if (!t) recusaTabela(v);
    r.tabela = *t;
  }
  return r;
}

void recusaTabela(TFVendaRiziza& v) {
  recusaPagamento(v, QStringLiteral("A regra de vencimento da tabela de preços ") + v.sale.TabelaPrecoIndice +
                         QStringLiteral(" não dá uma data válida para a venda de ") + v.panel(6).trimmed() +
                         QStringLiteral(". Verifique o cadastro da tabela de preços."));
}

}  // namespace riziza::gravacao
