/*
 * Keeps one company's CAIXALA rows, where a register day is a register code plus a date and its
 * rows are numbered by order. The row with order 1 is the opening: it holds the open or closed
 * mark, and the balance and reopening code look for it by that number. New rows get their number
 * from proximaOrdem and are written by insere, with the audit callback run in the same
 * transaction, so a callback that throws takes the row down with it. The remaining methods are
 * plain lookups on CAIXALA, on the payment forms in COBRA and on the installation's INF_CLIENTE
 * row.
 */
#include "riziza/caixa_livro.h"

#include "platform/core/format.h"

namespace riziza {

namespace {
// Name of the bound parameter :E, not a company code; the value bound to it is empresa_.
const QString kEmpresa = QStringLiteral("E");
}  // namespace

QString formataValorCaixa(vd::Currency valor) {
  return vd::formatCurr(u",0.00", valor);
}

vd::Currency valorCaixa(const QVariant& v) {
  if (v.isNull()) return {};
  if (const auto c = vd::Currency::parse(v.toString())) return *c;
  return vd::Currency::fromDouble(v.toDouble());
}

// No INF_CLIENTE row, a NULL and a blank text all end as an empty string here, so one test covers
// the three.
QString LivroCaixa::contaCaixa() const {
  const auto inf = db_.selectFirst(QStringLiteral("CONTACAIXARIZIZA"), QStringLiteral("FROM INF_CLIENTE"));
  const QString conta = inf ? asText(inf->value(QStringLiteral("CONTACAIXARIZIZA"))).trimmed() : QString();
  return conta.isEmpty() ? QStringLiteral("1.01.01.001") : conta;
}

int LivroCaixa::proximaOrdem(const QString& caixa, const QDate& data) const {
  const auto r =
      db_.selectFirst(QStringLiteral("MAX(CXLA_ORDEM) AS ORDEM"),
                      QStringLiteral("FROM CAIXALA WHERE CXLA_EMPRESA = :E AND CXLA_CAIXA = :C AND CXLA_DATA = :D"),
                      {{kEmpresa, empresa_}, {QStringLiteral("C"), caixa}, {QStringLiteral("D"), data}});
  // MAX over no rows still answers one row holding NULL, so the value is tested and not just the
  // row. Orders 1, 2 and 3 give 4; an empty day gives 1, the opening's number.
  const QVariant v = r ? r->value(QStringLiteral("ORDEM")) : QVariant();
  return v.isNull() ? 1 : v.toInt() + 1;
}

// Loads the register's rows of all dates in ascending order and walks them backwards, so the ORDER
// BY is what makes the first row visited the latest one.
vd::Currency LivroCaixa::saldoAnterior(const QString& caixa) const {
  const auto linhas =
      db_.select(QStringLiteral("SELECT CXLA_TIPO, CXLA_VALOR, CXLA_ORDEM FROM CAIXALA WHERE CXLA_EMPRESA = :E AND "
                                "CXLA_CAIXA = :C ORDER BY CXLA_EMPRESA, CXLA_CAIXA, CXLA_DATA, CXLA_ORDEM"),
                 {{kEmpresa, empresa_}, {QStringLiteral("C"), caixa}});
  vd::Currency saldo;
  for (auto it = linhas.rbegin(); it != linhas.rend(); ++it) {
    const QString tipo = asText(it->value(QStringLiteral("CXLA_TIPO")));
    const vd::Currency valor = valorCaixa(it->value(QStringLiteral("CXLA_VALOR")));
    if (tipo == u"C") saldo += valor;
    if (tipo == u"D") saldo -= valor;
    // Tested after the sums so that the opening amount counts too. A last day with 1 C 100, 2 C 50
    // and 3 D 30 gives -30 + 50 + 100 = 120 and earlier days are not reached.
    if (it->value(QStringLiteral("CXLA_ORDEM")).toInt() == 1) break;
  }
  return saldo;
}

std::optional<Row> LivroCaixa::abertura(const QString& caixa, const QDate& data) const {
  return db_.selectFirst(
      QStringLiteral("*"),
      QStringLiteral("FROM CAIXALA WHERE CXLA_EMPRESA = :E AND CXLA_CAIXA = :C AND CXLA_DATA = :D AND CXLA_ORDEM = 1"),
      {{kEmpresa, empresa_}, {QStringLiteral("C"), caixa}, {QStringLiteral("D"), data}});
}

// Register codes begin with the point of sale, hence the LIKE on the prefix. With soCaixa both
// conditions must hold, so a register of another point of sale finds nothing.
std::optional<AberturaCaixa> LivroCaixa::ultimaAberturaPdv(const QString& pdv, const QString& soCaixa) const {
  QVariantMap p{{kEmpresa, empresa_}, {QStringLiteral("P"), pdv + QLatin1Char('%')}};
  QString filtro = QStringLiteral("CXLA_EMPRESA = :E AND CXLA_CAIXA LIKE :P");
  if (!soCaixa.isEmpty()) {
    filtro += QStringLiteral(" AND CXLA_CAIXA = :C");
    p.insert(QStringLiteral("C"), soCaixa);
  }
  return ultimaAbertura(db_, filtro, p);
}

bool LivroCaixa::aberto(const QString& caixa, const QDate& data) const {
  const auto r = abertura(caixa, data);
  // Anything but the text "True", NULL included, counts as open; a day without an opening row
  // counts as not open.
  return r && asText(r->value(QStringLiteral("CXLA_FECHADO"))) != u"True";
}

void LivroCaixa::insere(const QString& caixa, const QDate& data, int ordem, const LancamentoCaixa& l,
                        const QString& funcionario, const std::vector<std::pair<QString, QVariant>>& extras) const {
  // Description, employee and payment form are cut to 100, 4 and 15 characters here, so callers
  // may pass longer texts.
  std::vector<std::pair<QString, QVariant>> c{
      {QStringLiteral("CXLA_EMPRESA"), empresa_},
      {QStringLiteral("CXLA_CAIXA"), caixa},
      {QStringLiteral("CXLA_DATA"), data},
      {QStringLiteral("CXLA_ORDEM"), ordem},
      {QStringLiteral("CXLA_TIPO"), l.tipo},
      {QStringLiteral("CXLA_DESCRICAO"), l.descricao.left(100)},
      {QStringLiteral("CXLA_VALOR"), l.valor.toDouble()},
      {QStringLiteral("CXLA_FUNCIONARIO"), funcionario.left(4)},
      {QStringLiteral("CXLA_COBRANCA"), l.cobranca.left(15)},
      {QStringLiteral("CXLA_PROCESSA"), QStringLiteral("True")},
  };
  if (l.comConta) c.emplace_back(QStringLiteral("CXLA_CONTA"), contaCaixa());
  if (!l.tipoLacto.isEmpty()) c.emplace_back(QStringLiteral("CXLA_TIPOLACTO"), l.tipoLacto);
  c.insert(c.end(), extras.begin(), extras.end());
  db_.insere(QStringLiteral("CAIXALA"), c);
}

bool LivroCaixa::abre(const QString& caixa, const QDate& data, vd::Currency valor, const QString& funcionario,
                      const QTime& hora, const AuditoriaCaixa& auditoria) {
  bool escrito = false;
  db_.transaction([&] {
    // Checked inside the transaction, next to the insert that depends on it. Returning here leaves
    // escrito false, which is how the caller learns that nothing was written.
    if (proximaOrdem(caixa, data) != 1) return;
    insere(caixa, data, 1,
           {QStringLiteral("C"), QStringLiteral("ABERTURA DE CAIXA"), valor, QStringLiteral("DINHEIRO"),
            QStringLiteral("AB"), true},
           funcionario,
           {{QStringLiteral("CXLA_FECHADO"), QStringLiteral("False")}, {QStringLiteral("CXLA_HORAABRE"), hora}});
    // The callback gets an empty text because it composes the whole audit message itself; reabre
    // does the same.
    if (auditoria) auditoria(QString());
    escrito = true;
  });
  return escrito;
}

void LivroCaixa::reabre(const QString& caixa, const QDate& data, const AuditoriaCaixa& auditoria) {
  db_.transaction([&] {
    db_.exec(QStringLiteral("UPDATE CAIXALA SET CXLA_FECHADO = 'False', CXLA_HORAFECHA = NULL WHERE CXLA_EMPRESA = :E "
                            "AND CXLA_CAIXA = :C AND CXLA_DATA = :D AND CXLA_ORDEM = 1"),
             {{kEmpresa, empresa_}, {QStringLiteral("C"), caixa}, {QStringLiteral("D"), data}});
    if (auditoria) auditoria(QString());
  });
}

std::vector<int> LivroCaixa::lanca(const QString& caixa, const QDate& data, const LancamentoCaixa& l,
                                   bool partidaDobrada, const QString& funcionario,
                                   const std::function<void(const LancamentoCaixa&)>& auditoria,
                                   const std::vector<std::pair<QString, QVariant>>& extras) {
  std::vector<int> ordens;
  db_.transaction([&] {
    // The order is read once and then counted up locally, so the pair stays consecutive. If the
    // day ends at 5, a "D" row with its twin becomes 6 "D" and 7 "C", and the answer is {6, 7}.
    int ordem = proximaOrdem(caixa, data);
    insere(caixa, data, ordem, l, funcionario, extras);
    if (auditoria) auditoria(l);
    ordens.push_back(ordem);
    if (partidaDobrada) {
      LancamentoCaixa par = l;
      // Only the type is turned round; amount, form and description are the same in both rows, so
      // the two cancel out in saldoAnterior.
      par.tipo = l.tipo == u"D" ? QStringLiteral("C") : QStringLiteral("D");
      insere(caixa, data, ++ordem, par, funcionario, extras);
      if (auditoria) auditoria(par);
      ordens.push_back(ordem);
    }
  });
  return ordens;
}

bool LivroCaixa::geraPartidaDobrada(const QString& cobranca) const {
  const auto r =
      db_.selectFirst(QStringLiteral("COB_GERAPARTIDADOBRADA"), QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :D"),
                      {{QStringLiteral("D"), cobranca}});
  // An unknown payment form answers false, so its row is written alone.
  return r && asText(r->value(QStringLiteral("COB_GERAPARTIDADOBRADA"))) == u"True";
}

bool LivroCaixa::cobrancaExiste(const QString& cobranca) const {
  return db_
      .selectFirst(QStringLiteral("COB_DESCRICAO"), QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :D"),
                   {{QStringLiteral("D"), cobranca}})
      .has_value();
}

QStringList LivroCaixa::cobrancas() const {
  QStringList r;
  for (const Row& l : db_.select(QStringLiteral("SELECT COB_DESCRICAO FROM COBRA ORDER BY COB_DESCRICAO")))
    r << asText(l.value(QStringLiteral("COB_DESCRICAO")));
  return r;
}

std::vector<Row> LivroCaixa::linhas(const QString& caixa, const QDate& data) const {
  return db_.select(QStringLiteral("SELECT * FROM CAIXALA WHERE CXLA_EMPRESA = :E AND CXLA_DATA = :D AND CXLA_CAIXA = "
                                   ":C ORDER BY CXLA_EMPRESA, CXLA_DATA, CXLA_CAIXA, CXLA_ORDEM"),
                    {{kEmpresa, empresa_}, {QStringLiteral("C"), caixa}, {QStringLiteral("D"), data}});
}

}  // namespace riziza
