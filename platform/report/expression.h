#pragma once
// Expressions of report templates: literals ('text', 12.5), names (a variable, or DATASET.FIELD),
// function calls, arithmetic, comparison, "and"/"or"/"not", and the aggregates SUM(expr) and
// COUNT(). Expressions are parsed only from template files; values that come from people (names,
// observations, codes) reach a report as variables or field values and are printed as they are,
// never parsed.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

namespace vd::report {

class ReportError : public std::exception {
 public:
  explicit ReportError(QString message) : message_(std::move(message)), bytes_(message_.toUtf8()) {}
  const QString& message() const { return message_; }
  const char* what() const noexcept override { return bytes_.constData(); }

 private:
  QString message_;
  QByteArray bytes_;
};

// What an expression reads while it is evaluated; prepare() supplies it.
class EvalContext {
 public:
  virtual ~EvalContext() = default;
  virtual QVariant field(const QString& dataset, const QString& field) const = 0;
  virtual QVariant variable(const QString& name) const = 0;
  virtual QVariant call(const QString& function, const QVariantList& args) const = 0;
  // The current value of an aggregate node (its running total kept by prepare()).
  virtual QVariant aggregate(int slot) const = 0;
};

struct Expr {
  enum class Kind { Literal, Variable, Field, Call, Aggregate, Unary, Binary };
  Kind kind = Kind::Literal;
  QVariant value;  // Literal
  QString name;    // Variable / Field dataset / Call function / Aggregate function / operator
  QString field;   // Field
  std::vector<std::unique_ptr<Expr>> args;
  int slot = -1;  // Aggregate: index among the template's aggregates
};

// Parses one expression; throws ReportError naming the text and the position of the fault.
std::unique_ptr<Expr> parseExpression(const QString& text);

QVariant evaluate(const Expr& e, const EvalContext& ctx);

// A text with [expression] parts; "[[" stands for a literal "[".
struct TextTemplate {
  struct Part {
    QString literal;
    std::unique_ptr<Expr> expr;  // null for a literal part
  };
  std::vector<Part> parts;
  bool isConstant() const;
};
TextTemplate parseTextTemplate(const QString& text);
QString expand(const TextTemplate& t, const EvalContext& ctx, const QString& numberFormat = {});

// Every node of e (e itself included), depth first, for callers that look for aggregates or names.
void visit(Expr& e, const std::function<void(Expr&)>& f);

// Conversions shared by the evaluator and the renderers.
bool isNumber(const QVariant& v);
double toNumber(const QVariant& v);
QString toText(const QVariant& v, const QString& numberFormat = {});
bool toBool(const QVariant& v);

}  // namespace vd::report
