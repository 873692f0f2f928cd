/*
 * Exercises the expression language of report texts without any template or page: a text is
 * parsed, then expanded against a small fixed context. One table pairs texts with their printed
 * result, the other pairs malformed texts with the fault that parsing must report.
 */
#include <QDate>

#include "platform/report/tests/reporttest.h"

namespace vd::report {
namespace {

// Stands in for the report's data with fixed values. Unknown names give an empty value here,
// whereas the real preparation stops with an error, so a misspelt name in a case shows up as
// missing text.
class Ctx : public EvalContext {
 public:
  QVariant field(const QString& d, const QString& f) const override {
    if (d == u"ITENS"_qs && f == u"VALOR"_qs) return 12.5;
    if (d == u"ITENS"_qs && f == u"DESCR"_qs) return u"Ração 15kg"_qs;
    if (d == u"ITENS"_qs && f == u"DATA"_qs) return QDate(2026, 3, 7);
    return {};
  }
  QVariant variable(const QString& n) const override {
    if (n == u"PEDIDO"_qs) return u"000123"_qs;
    if (n == u"QTDE"_qs) return 3;
    if (n == u"OBS"_qs) return u"[PEDIDO] ' + QTDE + '"_qs;  // typed by an operator
    return {};
  }
  QVariant call(const QString& f, const QVariantList& a) const override {
    // The name is lowered before comparing so that both dobro and DOBRO in the table reach it.
    return f.toLower() == u"dobro"_qs ? QVariant(a.value(0).toDouble() * 2) : QVariant();
  }
  QVariant aggregate(int) const override { return 0; }
};

// Results use the Brazilian style: 12.5 x 3 prints as 37,5 and, with a format, 37,50. Some cases
// fix rules that are easy to break: division by zero gives 0, the minus sign binds before the plus
// (-3 + 1 = -2, not -4), a doubled bracket is literal, and a bracket inside quotes doesn't end the
// expression.
TEST(ReportExpression, EvaluatesTextTemplates) {
  const struct {
    const char16_t* text;
    const char16_t* expected;
    const char16_t* format = u"";
  } cases[] = {
      {u"Pedido [PEDIDO]", u"Pedido 000123"},
      {u"[ITENS.VALOR * QTDE]", u"37,5"},
      {u"[ITENS.VALOR * QTDE]", u"37,50", u",0.00"},
      {u"[1000 * ITENS.VALOR]", u"12.500,00", u",0.00"},
      {u"[ITENS.DESCR + ' - ' + PEDIDO]", u"Ração 15kg - 000123"},
      {u"[IIF(QTDE > 2, 'muitos', 'poucos')]", u"muitos"},
      {u"[IIF(QTDE = 3 and not (PEDIDO = ''), 'sim', 'não')]", u"sim"},
      {u"[FormatFloat(',0.000', ITENS.VALOR)]", u"12,500"},
      {u"[FORMATDATE('dd/MM/yyyy', ITENS.DATA)]", u"07/03/2026"},
      {u"[ITENS.DATA]", u"07/03/2026"},
      {u"[Copy(ITENS.DESCR, 1, 5)]|[UpperCase(ITENS.DESCR)]|[Length(PEDIDO)]", u"Ração|RAÇÃO 15KG|6"},
      {u"[dobro(QTDE)] [DOBRO(2)]", u"6 4"},
      {u"[10 / 0]", u"0"},
      {u"[-QTDE + 1]", u"-2"},
      {u"[[literal] [PEDIDO]", u"[literal] 000123"},
      {u"['it''s']", u"it's"},
      {u"['a]b']", u"a]b"},
      // What an operator typed is printed as it is, never read as an expression.
      {u"[OBS]", u"[PEDIDO] ' + QTDE + '"},
  };
  Ctx ctx;
  for (const auto& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(expand(parseTextTemplate(text), ctx, QString::fromUtf16(c.format)), QString::fromUtf16(c.expected))
        << text.toStdString();
  }
}

// Only the first case checks a position: "PEDIDO +" has eight characters, and the end is reported
// at 9. In ['aberto] the open quote swallows the bracket, hence the complaint about a missing "]".
TEST(ReportExpression, RejectsMalformedExpressionsWithTheirPosition) {
  const struct {
    const char16_t* text;
    const char16_t* fault;
  } cases[] = {
      {u"[PEDIDO +]", u"posição 9: fim inesperado"},
      {u"[(1 + 2]", u"falta \")\""},
      {u"['aberto]", u"sem \"]\""},
      {u"[ITENS.]", u"falta o campo"},
      {u"[SUM()]", u"SUM pede um argumento"},
      {u"[1 ; 2]", u"caractere \";\""},
      {u"[PEDIDO", u"sem \"]\""},
  };
  for (const auto& c : cases) {
    try {
      // Parsing alone must throw; no context is given, so these faults can't wait until a report
      // is printed.
      parseTextTemplate(QString::fromUtf16(c.text));
      ADD_FAILURE() << "accepted " << QString::fromUtf16(c.text).toStdString();
    } catch (const ReportError& e) {
      EXPECT_TRUE(e.message().contains(QString::fromUtf16(c.fault))) << e.message().toStdString();
    }
  }
}

}  // namespace
}  // namespace vd::report
