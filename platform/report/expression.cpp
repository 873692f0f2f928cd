/*
 * Parses the template expression language into a tree of Expr nodes and evaluates that tree
 * against an EvalContext. Parser is a recursive-descent parser with one token of lookahead, where
 * each precedence level has its own method and calls the next tighter one. evaluate() walks the
 * finished tree and leans on toNumber, toText and toBool to convert loosely typed values.
 * parseTextTemplate() cuts a text into literal and expression parts, and expand() joins them again
 * as printed text. Syntax errors throw ReportError at parse time, while text that is not a number
 * simply counts as 0 during evaluation.
 */
#include "platform/report/expression.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

#include "platform/core/format.h"

namespace vd::report {

namespace {

// One lexical unit. For a string, text has no outer quotes and its doubled quotes are undone; pos
// is the zero-based start, shown plus one in error messages. End is the default kind, so a fresh
// token already means end of input.
struct Token {
  enum Kind { End, Number, String, Ident, Op } kind = End;
  QString text;
  double number = 0;
  int pos = 0;
};

class Parser {
 public:
  // Reads the first token at once, since the parse methods expect the current one to be loaded in
  // tok_.
  explicit Parser(const QString& s) : s_(s) { next(); }

  std::unique_ptr<Expr> parseAll() {
    auto e = parseOr();
    // A complete expression followed by more tokens is an error, so "1 2" does not pass as 1.
    if (tok_.kind != Token::End) fail(QStringLiteral("sobra \"%1\"").arg(tok_.text));
    return e;
  }

 private:
  [[noreturn]] void fail(const QString& why) const {
    throw ReportError(
        QStringLiteral("Expressão inválida no modelo: \"%1\" (posição %2: %3)").arg(s_).arg(tok_.pos + 1).arg(why));
  }

  // Replaces tok_ with the token at i_ and moves i_ past it. pos is set before any check, so an
  // error points at the start of the faulty token.
  void next() {
    while (i_ < s_.size() && s_[i_].isSpace()) ++i_;
    tok_ = Token{};
    tok_.pos = int(i_);
    if (i_ >= s_.size()) return;
    const QChar c = s_[i_];
    if (c.isDigit()) {
      // Digits and dots are taken greedily and converted as a whole, so 1.2.3 fails as one number.
      // A minus sign is not part of it; parseUnary handles that.
      qsizetype j = i_;
      while (j < s_.size() && (s_[j].isDigit() || s_[j] == u'.')) ++j;
      tok_.kind = Token::Number;
      tok_.text = s_.mid(i_, j - i_);
      bool ok = false;
      tok_.number = tok_.text.toDouble(&ok);
      if (!ok) fail(QStringLiteral("número \"%1\"").arg(tok_.text));
      i_ = j;
      return;
    }
    if (c == u'\'') {
      QString out;
      qsizetype j = i_ + 1;
      for (;;) {
        if (j >= s_.size()) fail(QStringLiteral("texto sem aspa de fechamento"));
        // A doubled quote stands for one quote in the text: 'a''b' gives a'b.
        if (s_[j] == u'\'') {
          if (j + 1 < s_.size() && s_[j + 1] == u'\'') {
            out += u'\'';
            j += 2;
            continue;
          }
          break;
        }
        out += s_[j++];
      }
      tok_.kind = Token::String;
      tok_.text = out;
      i_ = j + 1;
      return;
    }
    if (c.isLetter() || c == u'_') {
      qsizetype j = i_;
      while (j < s_.size() && (s_[j].isLetterOrNumber() || s_[j] == u'_')) ++j;
      tok_.kind = Token::Ident;
      tok_.text = s_.mid(i_, j - i_);
      i_ = j;
      return;
    }
    static const QString two[] = {u"<="_qs, u">="_qs, u"<>"_qs};
    // Two-character operators are tried first, or <= would be read as < followed by =.
    for (const QString& t : two)
      if (s_.mid(i_, 2) == t) {
        tok_.kind = Token::Op;
        tok_.text = t;
        i_ += 2;
        return;
      }
    if (QStringLiteral("+-*/()=<>,.").contains(c)) {
      tok_.kind = Token::Op;
      tok_.text = c;
      ++i_;
      return;
    }
    fail(QStringLiteral("caractere \"%1\"").arg(c));
  }

  bool isOp(const char* op) const { return tok_.kind == Token::Op && tok_.text == QLatin1String(op); }
  bool isWord(const char* w) const {
    return tok_.kind == Token::Ident && tok_.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
  }

  static std::unique_ptr<Expr> binary(QString op, std::unique_ptr<Expr> a, std::unique_ptr<Expr> b) {
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Kind::Binary;
    e->name = std::move(op);
    e->args.push_back(std::move(a));
    e->args.push_back(std::move(b));
    return e;
  }

  // Loosest level; after it come and, not, comparison, sum, product, unary minus and primary. The
  // binary levels loop instead of recursing, which groups them to the left, so 8 - 3 - 2 is 3.
  std::unique_ptr<Expr> parseOr() {
    auto a = parseAnd();
    while (isWord("or")) {
      next();
      a = binary(u"or"_qs, std::move(a), parseAnd());
    }
    return a;
  }
  std::unique_ptr<Expr> parseAnd() {
    auto a = parseNot();
    while (isWord("and")) {
      next();
      a = binary(u"and"_qs, std::move(a), parseNot());
    }
    return a;
  }
  // Takes in a whole comparison: not A = 1 means not (A = 1). It calls itself so that a repeated
  // not also parses.
  std::unique_ptr<Expr> parseNot() {
    if (isWord("not")) {
      next();
      auto e = std::make_unique<Expr>();
      e->kind = Expr::Kind::Unary;
      e->name = u"not"_qs;
      e->args.push_back(parseNot());
      return e;
    }
    return parseCompare();
  }
  std::unique_ptr<Expr> parseCompare() {
    auto a = parseSum();
    while (isOp("=") || isOp("<>") || isOp("<") || isOp(">") || isOp("<=") || isOp(">=")) {
      const QString op = tok_.text;
      next();
      a = binary(op, std::move(a), parseSum());
    }
    return a;
  }
  std::unique_ptr<Expr> parseSum() {
    auto a = parseProduct();
    while (isOp("+") || isOp("-")) {
      const QString op = tok_.text;
      next();
      a = binary(op, std::move(a), parseProduct());
    }
    return a;
  }
  std::unique_ptr<Expr> parseProduct() {
    auto a = parseUnary();
    while (isOp("*") || isOp("/")) {
      const QString op = tok_.text;
      next();
      a = binary(op, std::move(a), parseUnary());
    }
    return a;
  }
  // Binds tighter than * and /, so -2 * 3 is (-2) * 3.
  std::unique_ptr<Expr> parseUnary() {
    if (isOp("-")) {
      next();
      auto e = std::make_unique<Expr>();
      e->kind = Expr::Kind::Unary;
      e->name = u"-"_qs;
      e->args.push_back(parseUnary());
      return e;
    }
    return parsePrimary();
  }
  std::unique_ptr<Expr> parsePrimary() {
    auto e = std::make_unique<Expr>();
    if (tok_.kind == Token::Number) {
      e->value = tok_.number;
      next();
      return e;
    }
    if (tok_.kind == Token::String) {
      e->value = tok_.text;
      next();
      return e;
    }
    if (isOp("(")) {
      next();
      auto inner = parseOr();
      if (!isOp(")")) fail(QStringLiteral("falta \")\""));
      next();
      return inner;
    }
    if (tok_.kind != Token::Ident)
      fail(tok_.kind == Token::End ? QStringLiteral("fim inesperado") : QStringLiteral("\"%1\"").arg(tok_.text));
    const QString name = tok_.text;
    next();
    // Matched before the other uses of a name, so a variable called true or false is out of reach.
    if (name.compare(u"true"_qs, Qt::CaseInsensitive) == 0) {
      e->value = true;
      return e;
    }
    if (name.compare(u"false"_qs, Qt::CaseInsensitive) == 0) {
      e->value = false;
      return e;
    }
    if (isOp(".")) {
      next();
      if (tok_.kind != Token::Ident) fail(QStringLiteral("falta o campo depois de \"%1.\"").arg(name));
      e->kind = Expr::Kind::Field;
      e->name = name;
      e->field = tok_.text;
      next();
      return e;
    }
    if (isOp("(")) {
      next();
      e->kind = Expr::Kind::Call;
      e->name = name;
      if (!isOp(")")) {
        for (;;) {
          e->args.push_back(parseOr());
          if (isOp(",")) {
            next();
            continue;
          }
          break;
        }
      }
      if (!isOp(")")) fail(QStringLiteral("falta \")\" depois dos argumentos de %1").arg(name));
      next();
      const QString upper = name.toUpper();
      // Aggregates are told apart while parsing. slot stays -1 here and has to be assigned before
      // evaluate() reads the node, which takes the value from the context and does not evaluate
      // args.
      if (upper == u"SUM"_qs || upper == u"COUNT"_qs) {
        if (upper == u"SUM"_qs && e->args.size() != 1) fail(QStringLiteral("SUM pede um argumento"));
        if (upper == u"COUNT"_qs && !e->args.empty()) fail(QStringLiteral("COUNT não tem argumentos"));
        e->kind = Expr::Kind::Aggregate;
        e->name = upper;
      }
      return e;
    }
    e->kind = Expr::Kind::Variable;
    e->name = name;
    return e;
  }

  // Held by reference, so the text must outlive the parser. The tree keeps its own strings and
  // does not depend on it.
  const QString& s_;
  qsizetype i_ = 0;
  Token tok_;
};

QString dateText(const QVariant& v, const QString& fmt) {
  if (v.typeId() == QMetaType::QDate) return v.toDate().toString(fmt.isEmpty() ? u"dd/MM/yyyy"_qs : fmt);
  if (v.typeId() == QMetaType::QTime) return v.toTime().toString(fmt.isEmpty() ? u"hh:mm:ss"_qs : fmt);
  return v.toDateTime().toString(fmt.isEmpty() ? u"dd/MM/yyyy hh:mm:ss"_qs : fmt);
}

bool isDateLike(const QVariant& v) {
  const int t = v.typeId();
  return t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime;
}

// Names match in any case, and a missing argument reads as an invalid QVariant. found is separate
// from the result because an invalid QVariant can be a real answer, as from IIF without its third
// argument.
QVariant builtin(const QString& name, const QVariantList& a, bool* found) {
  *found = true;
  const QString n = name.toUpper();
  auto arg = [&](int i) { return i < a.size() ? a[i] : QVariant(); };
  // Both branches have been evaluated by now; IIF only selects one.
  if (n == u"IIF"_qs) return toBool(arg(0)) ? arg(1) : arg(2);
  if (n == u"FORMATFLOAT"_qs) return vd::formatFloat(toText(arg(0)), toNumber(arg(1)));
  if (n == u"FORMATDATE"_qs) return isDateLike(arg(1)) ? dateText(arg(1), toText(arg(0))) : QString();
  if (n == u"TRIM"_qs) return toText(arg(0)).trimmed();
  if (n == u"UPPERCASE"_qs) return toText(arg(0)).toUpper();
  if (n == u"LOWERCASE"_qs) return toText(arg(0)).toLower();
  if (n == u"LENGTH"_qs) return double(toText(arg(0)).size());
  if (n == u"COPY"_qs) {  // 1-based start, as the suite's own routines count
    const int start = int(toNumber(arg(1)));
    const int len = int(toNumber(arg(2)));
    // COPY('ABCDE', 2, 3) is mid(1, 3), which gives BCD.
    return start < 1 || len < 0 ? QString() : toText(arg(0)).mid(start - 1, len);
  }
  if (n == u"ROUND"_qs) return double(vd::roundDecimalText(toNumber(arg(0)), int(toNumber(arg(1)))));
  *found = false;
  return {};
}

// Only the sign of the result counts. Two numbers compare by value; otherwise both sides become
// text, so 10 > 9 holds but '10' > '9' does not.
int compare(const QVariant& a, const QVariant& b) {
  if (isNumber(a) && isNumber(b)) {
    const double x = toNumber(a), y = toNumber(b);
    return x < y ? -1 : x > y ? 1 : 0;
  }
  return toText(a).compare(toText(b));
}

}  // namespace

// Goes by the stored type, not the content: the text '12' and a Bool are not numbers. evaluate()
// relies on this to choose between adding and joining.
bool isNumber(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
      return true;
    default:
      return false;
  }
}

// A Bool counts as 1 or 0, and empty or unreadable text as 0.
double toNumber(const QVariant& v) {
  if (isNumber(v)) return v.toDouble();
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? 1 : 0;
  const QString t = v.toString().trimmed();
  if (t.isEmpty()) return 0;
  return vd::strToFloat(t).value_or(0);
}

QString toText(const QVariant& v, const QString& numberFormat) {
  // Tested first so that a null number prints as nothing instead of 0.
  if (!v.isValid() || v.isNull()) return {};
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? u"True"_qs : u"False"_qs;
  if (isNumber(v)) {
    if (!numberFormat.isEmpty()) return vd::formatFloat(numberFormat, v.toDouble());
    return vd::floatToStr(v.toDouble());
  }
  if (isDateLike(v)) return dateText(v, {});
  return v.toString();
}

// Empty text, "0" and "False" in any case are false; other text is true, even "0.0".
bool toBool(const QVariant& v) {
  if (v.typeId() == QMetaType::Bool) return v.toBool();
  if (isNumber(v)) return v.toDouble() != 0;
  const QString t = v.toString().trimmed();
  return !t.isEmpty() && t.compare(u"False"_qs, Qt::CaseInsensitive) != 0 && t != u"0"_qs;
}

std::unique_ptr<Expr> parseExpression(const QString& text) {
  return Parser(text).parseAll();
}

QVariant evaluate(const Expr& e, const EvalContext& ctx) {
  switch (e.kind) {
    case Expr::Kind::Literal:
      return e.value;
    case Expr::Kind::Variable:
      return ctx.variable(e.name);
    case Expr::Kind::Field:
      return ctx.field(e.name, e.field);
    case Expr::Kind::Aggregate:
      return ctx.aggregate(e.slot);
    case Expr::Kind::Call: {
      QVariantList args;
      for (const auto& a : e.args) args.push_back(evaluate(*a, ctx));
      bool found = false;
      const QVariant v = builtin(e.name, args, &found);
      // The context is asked only for names that are not built in, so it cannot replace a built-in
      // function.
      return found ? v : ctx.call(e.name, args);
    }
    case Expr::Kind::Unary: {
      const QVariant a = evaluate(*e.args[0], ctx);
      if (e.name == u"not"_qs) return !toBool(a);
      return -toNumber(a);
    }
    case Expr::Kind::Binary: {
      const QString& op = e.name;
      // The right side is not evaluated when the left one decides the result.
      if (op == u"and"_qs) return toBool(evaluate(*e.args[0], ctx)) && toBool(evaluate(*e.args[1], ctx));
      if (op == u"or"_qs) return toBool(evaluate(*e.args[0], ctx)) || toBool(evaluate(*e.args[1], ctx));
      const QVariant a = evaluate(*e.args[0], ctx);
      const QVariant b = evaluate(*e.args[1], ctx);
      if (op == u"+"_qs) {
        // Adds only when both sides are numbers: 2 + 3 is 5, while '2' + '3' is the text 23.
        if (isNumber(a) && isNumber(b)) return a.toDouble() + b.toDouble();
        return toText(a) + toText(b);
      }
      if (op == u"-"_qs) return toNumber(a) - toNumber(b);
      if (op == u"*"_qs) return toNumber(a) * toNumber(b);
      if (op == u"/"_qs) {
        const double d = toNumber(b);
        return d == 0 ? QVariant(0.0) : QVariant(toNumber(a) / d);  // a division by zero prints 0
      }
      const int c = compare(a, b);
      if (op == u"="_qs) return c == 0;
      if (op == u"<>"_qs) return c != 0;
      if (op == u"<"_qs) return c < 0;
      if (op == u">"_qs) return c > 0;
      if (op == u"<="_qs) return c <= 0;
      return c >= 0;
    }
  }
  return {};
}

bool TextTemplate::isConstant() const {
  for (const Part& p : parts)
    if (p.expr) return false;
  return true;
}

// Outside an expression only "[" is special, so a lone "]" is literal. "[[a] [X]" becomes the
// literal "[a] " and the variable X.
TextTemplate parseTextTemplate(const QString& text) {
  TextTemplate t;
  QString lit;
  qsizetype i = 0;
  while (i < text.size()) {
    if (text[i] == u'[') {
      if (i + 1 < text.size() && text[i + 1] == u'[') {
        lit += u'[';
        i += 2;
        continue;
      }
      // The expression ends at the first ']' outside a quoted text.
      qsizetype j = i + 1;
      bool quoted = false;
      while (j < text.size() && (quoted || text[j] != u']')) {
        // A doubled quote flips this twice and so leaves it as it was.
        if (text[j] == u'\'') quoted = !quoted;
        ++j;
      }
      if (j >= text.size())
        throw ReportError(QStringLiteral("Expressão sem \"]\" de fechamento no modelo: \"%1\"").arg(text));
      if (!lit.isEmpty()) t.parts.push_back({std::move(lit), nullptr});
      // lit may just have been moved from; clear() puts it back into a known state.
      lit.clear();
      t.parts.push_back({QString(), parseExpression(text.mid(i + 1, j - i - 1))});
      i = j + 1;
      continue;
    }
    lit += text[i++];
  }
  if (!lit.isEmpty()) t.parts.push_back({std::move(lit), nullptr});
  return t;
}

QString expand(const TextTemplate& t, const EvalContext& ctx, const QString& numberFormat) {
  QString out;
  // numberFormat applies to expression results alone; digits in literal parts stay as typed.
  for (const auto& p : t.parts) out += p.expr ? toText(evaluate(*p.expr, ctx), numberFormat) : p.literal;
  return out;
}

// f sees a node before its children and may change it, for instance to assign an aggregate's slot.
void visit(Expr& e, const std::function<void(Expr&)>& f) {
  f(e);
  for (auto& a : e.args) visit(*a, f);
}

}  // namespace vd::report
