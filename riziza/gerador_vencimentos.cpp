/*
 * Builds the instalments of an order and replaces its payment rows with them. geraVencimentos
 * drives the work: it checks the request, turns the price type into a TipoPreco, gets the dates
 * from calculaVencimentos and the amounts from divideValores, then writes everything in one
 * transaction. Dates and amounts are matched by position, so the amounts are split only once the
 * list of dates is final. Refusals are thrown as RecusaVencimentos before the transaction opens,
 * which leaves the old rows untouched.
 */
#include "riziza/gerador_vencimentos.h"

#include <QRegularExpression>
#include <set>

#include "platform/core/clock.h"
#include "riziza/caixa_livro.h"
#include "riziza/gravacao.h"
#include "shared/parametros.h"

namespace riziza {

namespace {

// Counts months from the first of the month, so a short month does not shift later dates: from 31
// January with day 31, one month on gives the last day of February and two give 31 March.
QDate maisMeses(const QDate& d, int meses, int dia) {
  const QDate m = QDate(d.year(), d.month(), 1).addMonths(meses);
  return diaNoMes(m.year(), m.month(), dia);
}

QString erroParcelas(const QString& cronograma) {
  return QStringLiteral("Atenção!\r\nTipo de Preço: ") + cronograma +
         QStringLiteral(
             ", não está com seu campo [Parcelas (Ex: 30.60)] preenchido corretamente. \r\nPor favor "
             "preencha campo corretamente e tente novamente.\r\nProcesso de geração de vencimento será "
             "abortado.");
}

// Flags are stored as text; anything but exactly "True" counts as off.
bool verdadeiro(const Row& r, const char* coluna) {
  return asText(r.value(QLatin1String(coluna))) == u"True";
}

}  // namespace

// A day outside the month is brought to its nearest end: 31 in April gives the 30th, and 0 gives
// the 1st.
QDate diaNoMes(int ano, int mes, int dia) {
  const QDate primeiro(ano, mes, 1);
  return QDate(ano, mes, std::clamp(dia, 1, primeiro.daysInMonth()));
}

// "30.60.90" gives 30, 60 and 90, and the gap in "30..60" is skipped. A part that is no number, a
// negative one or a schedule without numbers is refused; 0 is accepted. The result is thus never
// empty.
std::vector<int> numerosDoCronograma(const QString& cronograma) {
  std::vector<int> r;
  for (const QString& parte : cronograma.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int n = parte.trimmed().toInt(&ok);
    if (!ok || n < 0) throw RecusaVencimentos(erroParcelas(cronograma).toStdString());
    r.push_back(n);
  }
  if (r.empty()) throw RecusaVencimentos(erroParcelas(cronograma).toStdString());
  return r;
}

// The rules have a fixed precedence: fixed date, then for each schedule number the entry, the
// fixed day, the period, the monthly rule and last the plain count of days. The result can be
// shorter than the schedule, because a repeated date is dropped, so callers must go by its size.
std::vector<Vencimento> calculaVencimentos(const TipoPreco& tipo, const QString& cronograma, const EntradaDatas& e) {
  std::vector<Vencimento> r;
  std::set<QDate> usadas;
  auto adiciona = [&](const QDate& data, int dias, bool entrada) {
    // Two instalments of one order cannot share a due date: the later one is not written, and the values
    // are split over the rows that are.
    if (usadas.insert(data).second) r.push_back({data, dias, entrada});
  };
  // The schedule text is not even parsed here; the count comes from nroParcelas. With a first date
  // of 31/01/2024 and three instalments the rows fall on 31/01, 29/02 and 31/03, with 0, 29 and 60
  // days.
  if (tipo.dataFixa) {
    for (int n = 0; n < tipo.nroParcelas; ++n) {
      const QDate d = maisMeses(e.primeira, n, e.primeira.day());
      adiciona(d, int(e.primeira.daysTo(d)), false);
    }
    return r;
  }
  const std::vector<int> numeros = numerosDoCronograma(cronograma);
  const int diaVenda = e.venda.day();
  const TipoPreco::Periodo* periodo = nullptr;
  // The limits are inclusive and the first period wins where both cover the sale day. When neither
  // does, the pointer stays null and the monthly or day rule applies.
  if (tipo.periodos && tipo.nroParcelas >= 2) {
    if (diaVenda >= tipo.periodo1.inicio && diaVenda <= tipo.periodo1.fim)
      periodo = &tipo.periodo1;
    else if (diaVenda >= tipo.periodo2.inicio && diaVenda <= tipo.periodo2.fim)
      periodo = &tipo.periodo2;
  }
  QDate base = e.primeira;
  int mensal = 0;
  for (size_t i = 0; i < numeros.size(); ++i) {
    const int d = numeros[i];
    // The entry uses up the first schedule number, which is kept as its day count although the row
    // falls on the sale date.
    if (i == 0 && e.comEntrada) {
      adiciona(e.venda, d, true);
      continue;
    }
    QDate data;
    if (tipo.diaFixo > 0) {
      // With an entry, 30 days are taken off because the first number went to the entry. With a
      // first date of 10 May, number 60 and fixed day 15, the count reaches 9 June and the row
      // falls on 15 June.
      const QDate b = e.primeira.addDays(e.comEntrada ? d - 30 : d);
      data = diaNoMes(b.year(), b.month(), tipo.diaFixo);
    } else if (periodo) {
      // The first date of a period: a sale on 20 January with a carencia of 1 and day 10 falls on
      // 10 February.
      const QDate f = maisMeses(e.venda, periodo->carencia, periodo->dia);
      if (i == 0) {
        data = f;
      } else {
        // Only the month of this count matters, as the day is then set to the period's. Without an
        // entry it runs from the first instalment less 30 days; with one it runs from e.primeira,
        // and the 30 days come off only while the carencia is below 2.
        const QDate b = e.comEntrada ? e.primeira.addDays(periodo->carencia < 2 ? d - 30 : d) : f.addDays(d - 30);
        data = diaNoMes(b.year(), b.month(), periodo->dia);
      }
    } else if (tipo.mensal) {
      // The schedule number sets only the stored day count here; the date advances one month per
      // row from the sale, on the day of e.primeira. The entry does not advance the counter.
      data = maisMeses(e.venda, ++mensal, e.primeira.day());
    } else {
      // Decides whether the numbers count from the sale or from the first date. For a sale on 1
      // March with "30.60", a first date of 31 March equals sale plus 30, so the rows fall on 31
      // March and 30 April. With a first date of 5 April the count starts there, and the first row
      // falls on 5 May.
      if (i == 0 && e.venda.addDays(d) == e.primeira) base = e.venda;
      data = base.addDays(d);
    }
    adiciona(data, d, false);
  }
  return r;
}

// The amounts always add up to total. 100.00 over three rows gives 33.33, 33.33 and 33.34; with an
// entry of 10.00 it gives 10.00, 45.00 and 45.00.
std::vector<vd::Currency> divideValores(vd::Currency total, vd::Currency entrada, size_t linhas) {
  std::vector<vd::Currency> r;
  // Guards the division and the access to the last element below.
  if (linhas == 0) return r;
  // A single row carries the whole total, so an entry is not set apart then.
  const bool comEntrada = entrada != vd::Currency() && linhas > 1;
  const vd::Currency resto = comEntrada ? total - entrada : total;
  const size_t partes = comEntrada ? linhas - 1 : linhas;
  const vd::Currency parcela = (resto / vd::Currency::fromUnits(int64_t(partes))).rounded(2);
  vd::Currency soma;
  for (size_t i = 0; i < linhas; ++i) {
    const vd::Currency v = (i == 0 && comEntrada) ? entrada.rounded(2) : parcela;
    r.push_back(v);
    soma += v;
  }
  // The last row takes the difference left by rounding, whether above or below.
  r.back() = r.back() + (total - soma);
  return r;
}

// Returns the instalments it worked out, in the order in which their documents are numbered.
std::vector<Vencimento> geraVencimentos(Database& db, const PedidoVencimentos& p) {
  // Always throws, so the code after a refused check can rely on the check having passed, as
  // cobranca does when it dereferences the row.
  auto recusa = [](const QString& texto) { throw RecusaVencimentos(texto.toStdString()); };
  if (!p.primeira.isValid()) recusa(QStringLiteral("Data Inválida"));
  auto cobranca = [&](const QString& descricao) {
    const auto c = db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :D"),
                                  {{QStringLiteral("D"), descricao}});
    if (!c) recusa(QStringLiteral("Cobrança não Cadastrada,\rFavor informar uma já Cadastrada."));
    if (verdadeiro(*c, "COB_OCULTARIZIZA"))
      recusa(QStringLiteral(
          "Não é permitido gerar vencimento com esta forma de cobrança!\rPor favor, escolha outra para geração!"));
    return *c;
  };
  const Row cob = cobranca(p.cobranca);
  if (!db.selectFirst(QStringLiteral("POR_DESCRICAO"), QStringLiteral("FROM PORTADOR WHERE POR_DESCRICAO = :D"),
                      {{QStringLiteral("D"), p.portador}}))
    recusa(QStringLiteral("Portador não Cadastrado,\rFavor informar um já Cadastrado."));
  const bool comEntrada = p.entrada != vd::Currency();
  // Without an entry both names hold the same payment form.
  Row cobEntrada = cob;
  if (comEntrada) {
    if (p.cobrancaEntrada.trimmed().isEmpty())
      recusa(QStringLiteral("Informe o tipo cobrança do valor que está sendo dado como entrada!"));
    cobEntrada = cobranca(p.cobrancaEntrada);
  }
  const QVariantMap pedido{{QStringLiteral("E"), p.empresa}, {QStringLiteral("P"), p.pedido}};
  const auto itens =
      db.selectFirst(QStringLiteral("SUM(PEDVI_VALORTOTAL) AS TOTAL"),
                     QStringLiteral("FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :P"), pedido);
  const auto cab = db.selectFirst(QStringLiteral("PEDV_VLRDESCONTO, PEDV_COMISSAO, PEDV_REPRESENTANTE"),
                                  QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"), pedido);
  const vd::Currency totalItens = valorCaixa(itens ? itens->value(QStringLiteral("TOTAL")) : QVariant()).rounded(2);
  const vd::Currency desconto =
      valorCaixa(cab ? cab->value(QStringLiteral("PEDV_VLRDESCONTO")) : QVariant()).rounded(2);
  const vd::Currency entrada = p.entrada.rounded(2);
  // An entry equal to the net value passes. With items of 100.00 and a discount of 10.00, an entry
  // of 95.00 is refused, while one of 90.00 leaves the other rows at zero.
  if (totalItens - desconto - entrada < vd::Currency())
    recusa(
        QStringLiteral("Atenção!\r\nValor da entrada maior que o valor do pedido de venda.\r\nProcesso de geração "
                       "de vencimento será abortado."));

  // The schedule and the price type whose rules apply: a name stands for its schedule when so configured.
  QString cronograma = p.cronograma.trimmed();
  std::optional<Row> tipoLinha;
  // Both conditions are needed: a schedule with letters is looked up as a name only under this
  // setting, otherwise it is searched for as a schedule.
  if (cronograma.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))) &&
      ::funcoes::LeParametroG(QStringLiteral("4.18.573")) == u"DESCRIÇÃO") {
    tipoLinha = db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM TPRECOS WHERE PRE_DESCRICAO = :D"),
                               {{QStringLiteral("D"), cronograma}});
    const QString descrec = tipoLinha ? asText(tipoLinha->value(QStringLiteral("PRE_DESCREC"))).trimmed() : QString();
    // An unknown name and a price type with an empty schedule are refused alike.
    if (descrec.isEmpty())
      recusa(QStringLiteral("Atenção!\r\nTipo de Preço: ") + cronograma +
             QStringLiteral(", não está com seu campo [Parcelas (Ex: 30.60)] preenchido. \r\nPor favor preencha campo "
                            "e tente novamente. Processo de geração de vencimento será abortado."));
    // Only the local copy becomes the numeric schedule; p.cronograma keeps what was given and is
    // what the order stores.
    cronograma = descrec;
  } else {
    tipoLinha = db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM TPRECOS WHERE PRE_DESCREC = :D"),
                               {{QStringLiteral("D"), cronograma}});
  }
  // Without a matching price type the defaults stay in force for the date calculation.
  TipoPreco tipo;
  if (tipoLinha) {
    const Row& t = *tipoLinha;
    auto inteiro = [&](const char* c) { return t.value(QLatin1String(c)).toInt(); };
    tipo.descricao = asText(t.value(QStringLiteral("PRE_DESCRICAO")));
    tipo.dataFixa = verdadeiro(t, "PRE_DATAFIXA");
    tipo.nroParcelas = inteiro("PRE_NROPARCELAS");
    tipo.mensal = asText(t.value(QStringLiteral("PRE_DIASVENCTO"))).trimmed() == u"30";
    // Zero switches the fixed day off in calculaVencimentos, so a day stored without its flag has
    // no effect.
    tipo.diaFixo = verdadeiro(t, "PRE_HABILITADIAFIXO") ? inteiro("PRE_DIAFIXO") : 0;
    tipo.periodos = verdadeiro(t, "PRE_HABILITAPARAM");
    tipo.periodo1 = {inteiro("PRE_PERIODOINIC1"), inteiro("PRE_PERIODOFINAL1"), inteiro("PRE_CARENCIAMES1"),
                     inteiro("PRE_DIAVENCTO1")};
    tipo.periodo2 = {inteiro("PRE_PERIODOINIC2"), inteiro("PRE_PERIODOFINAL2"), inteiro("PRE_CARENCIAMES2"),
                     inteiro("PRE_DIAVENCTO2")};
  }
  // A fixed-date price type produces no row marked as entry, so its rows all use the main payment
  // form, even though the split below still gives the first of several rows the entry's amount.
  std::vector<Vencimento> vencimentos =
      calculaVencimentos(tipo, cronograma, {p.venda, p.primeira, comEntrada && !tipo.dataFixa});
  // On account ("AP") with rule 4.18.388 the rows fall due on the sale date.
  if (::funcoes::LeParametroG(QStringLiteral("4.18.388")) == u"Sim" &&
      asText(cob.value(QStringLiteral("COB_TIPOCOB"))) == u"AP") {
    // With all rows on one date only the first is kept. Three instalments become one, and
    // divideValores then gives it the whole total.
    std::vector<Vencimento> mesmoDia;
    for (Vencimento v : vencimentos) {
      v.data = p.venda;
      if (mesmoDia.empty()) mesmoDia.push_back(v);
    }
    vencimentos = mesmoDia;
  }
  // Must follow the step above, since the amounts depend on the final number of rows.
  const std::vector<vd::Currency> valores =
      divideValores(totalItens - desconto, comEntrada ? entrada : vd::Currency(), vencimentos.size());
  const bool baixada = verdadeiro(cob, "COB_GERAPARCBAIXADRIZIZA");
  // A row due on the sale date is paid at once: every row, or with rule 4.18.388 only the rows of a payment
  // form of kind "AV".
  const bool regraAvAp = ::funcoes::LeParametroG(QStringLiteral("4.18.388")) == u"Sim";
  // The entry row is judged by its own payment form, the others by the main one.
  auto pagaNoDia = [&](const Vencimento& v) {
    const Row& forma = v.entrada ? cobEntrada : cob;
    return v.data == p.venda && (!regraAvAp || asText(forma.value(QStringLiteral("COB_TIPOCOB"))) == u"AV");
  };
  const QVariant comissao = cab ? cab->value(QStringLiteral("PEDV_COMISSAO")) : QVariant();
  const QString representante = cab ? asText(cab->value(QStringLiteral("PEDV_REPRESENTANTE"))) : QString();
  // The salesperson's commission: booked per instalment at generation ("V") or when an instalment is paid ("B").
  const auto inf = db.selectFirst(QStringLiteral("GERACOMISSAO"), QStringLiteral("FROM INF_CLIENTE"));
  const QString geraComissao = inf ? asText(inf->value(QStringLiteral("GERACOMISSAO"))) : QString();
  auto comissaoDa = [&](const QString& documento, const QDate& data, const QDate& vencimento, vd::Currency valor) {
    GravacaoRiziza::Comissao(db, p.empresa, QStringLiteral("Inc"), representante, p.pedido, documento, data, vencimento,
                             valor.toDouble(), comissao.toDouble());
  };

  auto audita = [&](const char* acao, const QString& documento, const QDate& data, vd::Currency valor) {
    if (!p.auditoria) return QString();
    return QStringLiteral("(Balcão) ") + QString::fromUtf8(acao) + QStringLiteral(" do documento ") + documento +
           QStringLiteral(" com vencimento para ") + data.toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(" no valor de ") + formataValorCaixa(valor) + QStringLiteral(" no pedido ") + p.pedido;
  };
  // The order's price type: the schedule's own name when names stand for schedules, else the name of the
  // price type of that schedule.
  const QString tipoPedido = ::funcoes::LeParametroG(QStringLiteral("4.18.573")) == u"DESCRIÇÃO"
                                 ? p.cronograma.trimmed()
                                 : (tipoLinha ? asText(tipoLinha->value(QStringLiteral("PRE_DESCRICAO"))) : QString());

  // Everything was checked: the old rows go and the new ones come in one transaction.
  db.transaction([&] {
    // The old rows are reported before the delete below, while their document, date and value can
    // still be read.
    if (p.auditoria)
      for (const Row& v :
           db.select(QStringLiteral("SELECT PEDVV_DOCTO, PEDVV_VENCDATA, PEDVV_VALOR FROM PEDIVEV WHERE "
                                    "PEDVV_EMPRESA = :E AND PEDVV_NUMEROPED = :P ORDER BY PEDVV_VENCDATA"),
                     pedido))
        p.auditoria(audita("Exclusão", asText(v.value(QStringLiteral("PEDVV_DOCTO"))),
                           asDate(v.value(QStringLiteral("PEDVV_VENCDATA"))),
                           valorCaixa(v.value(QStringLiteral("PEDVV_VALOR")))));
    // Paid rows go too, as the filter is only the company and the order.
    db.exec(QStringLiteral("DELETE FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_NUMEROPED = :P"), pedido);
    // The commission entries are cleared with the rows they were booked for; the loop below books
    // those that apply again.
    if (geraComissao == u"B" || geraComissao == u"V")
      db.exec(QStringLiteral("DELETE FROM CONTAS WHERE CON_EMPRESA = :E AND CON_PEDIDO = :P"), pedido);
    // The document suffix follows the kept rows, so a dropped date leaves no gap: the documents
    // end in /1, /2 and so on.
    for (size_t i = 0; i < vencimentos.size(); ++i) {
      const Vencimento& v = vencimentos[i];
      // The automatic settlement belongs to the main payment form, so the entry is settled only by
      // the rule of pagaNoDia.
      const bool baixadaPelaCobranca = baixada && !v.entrada;
      const bool paga = baixadaPelaCobranca || pagaNoDia(v);
      const QString documento = p.documento + QLatin1Char('/') + QString::number(i + 1);
      const QString cobrancaLinha = v.entrada ? p.cobrancaEntrada : p.cobranca;
      std::vector<std::pair<QString, QVariant>> c{
          {QStringLiteral("PEDVV_EMPRESA"), p.empresa},
          {QStringLiteral("PEDVV_NUMEROPED"), p.pedido},
          {QStringLiteral("PEDVV_CLIENTE"), p.cliente},
          {QStringLiteral("PEDVV_VENCDATA"), v.data},
          {QStringLiteral("PEDVV_VENCDIAS"), v.dias},
          {QStringLiteral("PEDVV_DOCTO"), documento},
          {QStringLiteral("PEDVV_COBRANCA"), cobrancaLinha},
          {QStringLiteral("PEDVV_PORTADOR"), p.portador},
          {QStringLiteral("PEDVV_BAIXADOSN"), paga ? QStringLiteral("S") : QStringLiteral("N")},
          {QStringLiteral("PEDVV_DATALANCTO"), p.venda},
          {QStringLiteral("PEDVV_VALOR"), valores[i].toDouble()},
          {QStringLiteral("PEDVV_COMISSAOREP"), comissao},
          {QStringLiteral("PEDVV_VLRCOMISSAOREP"), valores[i].toDouble()},
      };
      if (!p.dependente.isEmpty()) c.emplace_back(QStringLiteral("PEDVV_CLIDEPENDENTE"), p.dependente);
      // Settlement columns are written for paid rows only. The payment date is the due date, which
      // for a row settled through its payment form may lie after the sale, while the time is that
      // of the moment of writing.
      if (paga) {
        c.emplace_back(QStringLiteral("PEDVV_DATABAIXA"), v.data);
        c.emplace_back(QStringLiteral("PEDVV_VALORBAIXADO"), valores[i].toDouble());
        c.emplace_back(QStringLiteral("PEDVV_USUARIOBAIXA"), p.usuario.left(15));
        c.emplace_back(QStringLiteral("PEDVV_HORABAIXA"), vd::clock().now().time());
      }
      db.insere(QStringLiteral("PEDIVEV"), c);
      if (geraComissao == u"V") comissaoDa(documento, p.venda, v.data, valores[i]);
      // Tests pagaNoDia and not paga: a row settled only through its payment form books no
      // commission here.
      if (geraComissao == u"B" && pagaNoDia(v)) comissaoDa(documento, v.data, v.data, valores[i]);
      if (p.auditoria)
        p.auditoria(audita("Inclusão", documento, v.data, valores[i]) +
                    (baixadaPelaCobranca
                         ? QStringLiteral(". Baixado automaticamente pelo parâmetro \"Gerar Parc Baixado\" no "
                                          "cadastro de cobrança (") +
                               cobrancaLinha + QLatin1Char(')')
                         : QString()));
    }
    db.exec(QStringLiteral("UPDATE PEDIVE SET PEDV_VENCIMENTOS = :V, PEDV_TIPOPRECO = :T WHERE PEDV_EMPRESA = :E AND "
                           "PEDV_NUMERO = :P"),
            {{QStringLiteral("V"), p.cronograma.trimmed()},
             {QStringLiteral("T"), tipoPedido},
             {QStringLiteral("E"), p.empresa},
             {QStringLiteral("P"), p.pedido}});
    // Runs after the inserts to remove unpaid rows of zero, such as those left when the entry
    // covers the whole order. A paid row of zero stays.
    db.exec(QStringLiteral("DELETE FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_NUMEROPED = :P AND PEDVV_VALOR = 0 "
                           "AND PEDVV_BAIXADOSN = 'N'"),
            pedido);
  });
  // The list is the calculated one, so it can still hold instalments whose zero rows were just
  // removed.
  return vencimentos;
}

}  // namespace riziza
