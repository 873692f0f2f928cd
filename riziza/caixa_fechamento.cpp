/*
 * Works out what a register day should hold and records its closing. calculaFechamento reads the
 * cash book, adds the day's sales from the payments and returns lines and totals without writing;
 * gravaFechamento reads the same sales afresh and writes them to the book. Rows of an earlier
 * closing are recognised by the start of their description, and the opening row by order 1, so
 * both must keep their form.
 */
#include "riziza/caixa_fechamento.h"

#include "riziza/caixa_livro.h"

namespace riziza {

namespace {

// The LIKE patterns in gravaFechamento repeat these two prefixes as literals; change them
// together, or a second closing would leave the old rows in place.
const QString kVendas = QStringLiteral("VENDAS EM ");
const QString kDivergencia = QStringLiteral("DIVERGENCIA DE CAIXA");

QVariantMap chave(const QString& empresa, const QString& caixa, const QDate& data) {
  return {{QStringLiteral("E"), empresa}, {QStringLiteral("C"), caixa}, {QStringLiteral("D"), data}};
}

}  // namespace

// On-account payments count on the day they are entered; cash ones must also be due and settled
// that day, so cash entered on the 10th and settled on the 11th is left out. VALOR sums
// instalments while QTDE counts orders: one order with three of 100 in one form gives 300 and 1.
// COALESCE keeps orders whose status is null, which a bare comparison would drop.
std::vector<VendaCobranca> vendasDoDia(const Database& db, const QString& empresa, const QString& caixa,
                                       const QDate& data) {
  const auto linhas = db.select(
      QStringLiteral(
          "SELECT v.PEDVV_COBRANCA AS COBRANCA, c.COB_TIPOCOB AS TIPOPGTO, c.COB_CAIXAINFORMATIVO AS INFORMATIVO, "
          "SUM(v.PEDVV_VALOR) AS VALOR, COUNT(DISTINCT e.PEDV_NUMERO) AS QTDE FROM PEDIVEV v "
          "JOIN PEDIVE e ON v.PEDVV_EMPRESA = e.PEDV_EMPRESA AND v.PEDVV_NUMEROPED = e.PEDV_NUMERO "
          "JOIN COBRA c ON c.COB_DESCRICAO = v.PEDVV_COBRANCA "
          "WHERE v.PEDVV_DATALANCTO = :D AND e.PEDV_CAIXA = :C AND v.PEDVV_EMPRESA = :E "
          "AND COALESCE(e.PEDV_STATUS, '') <> 'C' AND (c.COB_TIPOCOB = 'AP' OR (c.COB_TIPOCOB = 'AV' AND "
          "v.PEDVV_VENCDATA = v.PEDVV_DATALANCTO AND v.PEDVV_DATABAIXA = v.PEDVV_DATALANCTO)) "
          "GROUP BY v.PEDVV_COBRANCA, c.COB_TIPOCOB, c.COB_CAIXAINFORMATIVO ORDER BY v.PEDVV_COBRANCA"),
      chave(empresa, caixa, data));
  std::vector<VendaCobranca> r;
  for (const Row& l : linhas) {
    VendaCobranca v;
    v.cobranca = asText(l.value(QStringLiteral("COBRANCA")));
    v.tipoPgto = asText(l.value(QStringLiteral("TIPOPGTO")));
    // The column has three outcomes: True, False, or anything else, such as null, which sets
    // neither flag.
    const QString inf = asText(l.value(QStringLiteral("INFORMATIVO")));
    v.informativo = inf == u"True";
    v.informativoFalso = inf == u"False";
    v.valor = valorCaixa(l.value(QStringLiteral("VALOR")));
    v.qtde = l.value(QStringLiteral("QTDE")).toInt();
    r.push_back(v);
  }
  return r;
}

// For example VENDAS EM DINHEIRO (3), the number being orders and not instalments.
QString descricaoVendas(const VendaCobranca& v, bool mostraQtdePedidos) {
  QString d = kVendas + v.cobranca.toUpper();
  if (mostraQtdePedidos) d += QStringLiteral(" (") + QString::number(v.qtde) + QLatin1Char(')');
  return d;
}

CalculoFechamento calculaFechamento(const Database& db, const QString& empresa, const QString& caixa, const QDate& data,
                                    vd::Currency contagem, bool mostraQtdePedidos, bool vendasNoCaixa) {
  CalculoFechamento c;
  c.data = data;
  const auto linhas =
      db.select(QStringLiteral("SELECT * FROM CAIXALA WHERE CXLA_EMPRESA = :E AND CXLA_DATA = :D AND CXLA_CAIXA = :C "
                               "ORDER BY CXLA_EMPRESA, CXLA_DATA, CXLA_CAIXA, CXLA_ORDEM"),
                chave(empresa.isEmpty() ? QStringLiteral("01") : empresa, caixa, data));
  vd::Currency sangrias, reforcos;
  int proxima = 1;
  // Numbers the lines from 1 in the order they are added. The cut at 30 still keeps the 24
  // characters of DIVERGENCIA DE CAIXA (-), which the search further down depends on.
  auto adiciona = [&](const QString& descricao, const QString& tipo, vd::Currency valor, int ordem) {
    c.linhas.push_back({proxima++, descricao.left(30), tipo, valor, ordem});
  };
  for (const Row& l : linhas) {
    const QString d = asText(l.value(QStringLiteral("CXLA_DESCRICAO")));
    const QString tipo = asText(l.value(QStringLiteral("CXLA_TIPO")));
    const vd::Currency valor = valorCaixa(l.value(QStringLiteral("CXLA_VALOR")));
    const int ordem = l.value(QStringLiteral("CXLA_ORDEM")).toInt();
    if (ordem == 1) c.SaldoInicial = valor;
    // The opening row is left out because SaldoInicial carries it into the balance, and sales rows
    // of an earlier closing because the payments bring them in again. Informative rows, type I,
    // reach neither total.
    if (tipo == u"C" && ordem != 1 && !d.startsWith(kVendas) && !d.startsWith(kDivergencia)) c.TotalCreditos += valor;
    if (tipo == u"D" && !d.startsWith(kDivergencia)) c.TotalDebitos += valor;
    // Bleeds and reinforcements are gathered into one line each; their values have already gone
    // through the totals above, by type.
    if (d == u"SANGRIA DE CAIXA") {
      sangrias += valor;
    } else if (d == u"REFORÇO DE CAIXA") {
      reforcos += valor;
    } else if (!d.startsWith(kVendas)) {
      const QString lacto = asText(l.value(QStringLiteral("CXLA_TIPOLACTO")));
      // With SA or EN the payment form is appended, so FRETE paid in DINHEIRO reads FRETE EM
      // DINHEIRO.
      const QString texto = lacto == u"SA" || lacto == u"EN" ? d.trimmed() + QStringLiteral(" EM ") +
                                                                   asText(l.value(QStringLiteral("CXLA_COBRANCA")))
                                                             : d;
      adiciona(texto, {}, valor, ordem);
    }
  }
  if (sangrias > vd::Currency()) adiciona(QStringLiteral("SANGRIA DE CAIXA"), {}, sangrias, 0);
  if (reforcos > vd::Currency()) adiciona(QStringLiteral("REFORÇO DE CAIXA"), {}, reforcos, 0);
  // Unless each sale posts its own cash-book row, the day's sales come from its payments; a database
  // without the parameter's row counts them too, or they would be left out of the closing altogether.
  if (!vendasNoCaixa) {
    for (const VendaCobranca& v : vendasDoDia(db, empresa, caixa, data)) {
      if (v.valor == vd::Currency()) continue;
      adiciona(descricaoVendas(v, mostraQtdePedidos),
               v.tipoPgto == u"AV" ? QStringLiteral("À Vista")
                                   : (v.tipoPgto == u"AP" ? QStringLiteral("À Prazo") : QString()),
               v.valor, 0);
      // Gross sales take every form, credits just the cash ones marked exactly False: 200 of such
      // cash and 300 on account add 200 to the credits and 500 to VendaBruta.
      if (v.informativoFalso && v.tipoPgto != u"AP") c.TotalCreditos += v.valor;
      c.VendaBruta += v.valor;
    }
  }
  // The first divergence line found decides, and its sign comes from the description: a (-) row of
  // 5 gives -5.
  for (const LinhaFechamento& l : c.linhas) {
    if (l.descricao.startsWith(QStringLiteral("DIVERGENCIA DE CAIXA (-)"))) {
      c.Divergencia = -l.valor;
      break;
    }
    if (l.descricao.startsWith(QStringLiteral("DIVERGENCIA DE CAIXA (+)"))) {
      c.Divergencia = l.valor;
      break;
    }
  }
  // Opening 100, credits 250 and debits 50 give a balance of 300; with a recorded divergence of -5
  // the count shown is 295.
  c.Saldo = c.SaldoInicial + c.TotalCreditos - c.TotalDebitos;
  c.Contagem = c.Saldo + c.Divergencia;
  // Zero stands for nothing typed, so a register counted as empty cannot be told apart from one
  // not counted.
  if (contagem != vd::Currency()) {
    c.Divergencia = c.Saldo - contagem;
    c.Contagem = contagem;
  }
  return c;
}

bool gravaFechamento(Database& db, const QString& empresa, const QString& caixa, const QDate& data,
                     const QString& funcionario, const QString& conta, bool mostraQtdePedidos, const QTime& hora,
                     const std::function<void()>& auditoria) {
  bool fechou = false;
  LivroCaixa livro(db, empresa);
  db.transaction([&] {
    const QVariantMap k = chave(empresa, caixa, data);
    // The delete must come before proximaOrdem, so that the new rows are numbered after the last
    // row kept and closing the day again does not double its sales.
    db.exec(QStringLiteral("DELETE FROM CAIXALA WHERE CXLA_EMPRESA = :E AND CXLA_CAIXA = :C AND CXLA_DATA = :D AND "
                           "(CXLA_DESCRICAO LIKE 'VENDAS EM %' OR CXLA_DESCRICAO LIKE 'DIVERGENCIA DE CAIXA%')"),
            k);
    int ordem = livro.proximaOrdem(caixa, data);
    for (const VendaCobranca& v : vendasDoDia(db, empresa, caixa, data)) {
      if (v.valor == vd::Currency()) continue;
      // On-account sales are informative whatever the form's flag says; a cash form is so just
      // when flagged True. Credit rows alone carry the account.
      const bool informativo = v.tipoPgto == u"AP" || v.informativo;
      LancamentoCaixa l{informativo ? QStringLiteral("I") : QStringLiteral("C"),
                        descricaoVendas(v, mostraQtdePedidos),
                        v.valor,
                        v.cobranca,
                        QString(),
                        false};
      std::vector<std::pair<QString, QVariant>> extras;
      if (!informativo) extras.emplace_back(QStringLiteral("CXLA_CONTA"), conta);
      livro.insere(caixa, data, ordem++, l, funcionario, extras);
    }
    // The update does not look at whether the day is already closed, so closing again replaces the
    // hour. Its row count tells whether an opening row exists, and the audit row is written just
    // in that case.
    fechou = db.exec(QStringLiteral("UPDATE CAIXALA SET CXLA_FECHADO = 'True', CXLA_HORAFECHA = :H WHERE CXLA_EMPRESA "
                                    "= :E AND CXLA_CAIXA = :C AND CXLA_DATA = :D AND CXLA_ORDEM = 1"),
                     [&] {
                       QVariantMap p = k;
                       p.insert(QStringLiteral("H"), hora);
                       return p;
                     }()) > 0;
    if (fechou && auditoria) auditoria();
  });
  return fechou;
}

}  // namespace riziza
