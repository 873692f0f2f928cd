/*
 * Compiles a form's filter text into an SQL condition with ? parameters. The text is first split
 * into tokens, then the parser descends from OR through AND and NOT to single comparisons, each
 * step returning its piece of SQL. Literals do not enter the SQL: they are converted to the
 * column's type and appended to the argument list. Since pieces are built left to right, the
 * arguments stand in the order of their ? marks, and any change must keep that order. Malformed
 * text, unknown fields and values that do not fit throw DbError.
 */
#include "platform/data/filter.h"

#include "platform/data/dberror.h"
#include "platform/data/field.h"

namespace vd {

// Makes LIKE wildcards literal: 50% becomes 50\%. The backslash itself is escaped too, and the SQL
// must name it in an ESCAPE clause, as comparison() does.
QString escapeLike(const QString& text) {
  QString out;
  for (QChar c : text) {
    if (c == u'\\' || c == u'%' || c == u'_') out += u'\\';
    out += c;
  }
  return out;
}

namespace {

enum class Tok { Ident, String, Number, Op, LParen, RParen, End };

struct Token {
  Tok kind;
  QString text;
};

[[noreturn]] void syntax(const QString& text, const QString& why) {
  throw DbError(DbErrorCode::Syntax,
                QStringLiteral("Filter expression incorrectly terminated: %1 (%2)").arg(text, why));
}

// The list always ends with an End token, so the parser can look ahead without checking for the
// end of the list.
QList<Token> lex(const QString& s) {
  QList<Token> out;
  int i = 0;
  const int n = int(s.size());
  while (i < n) {
    QChar c = s[i];
    if (c.isSpace()) {
      ++i;
    } else if (c == u'\'' || c == u'"') {
      QString v;
      int j = i + 1;
      while (true) {
        if (j >= n) syntax(s, QStringLiteral("unterminated text"));
        // A doubled quote stands for one quote inside the text: 'O''Brien' yields O'Brien. The
        // other kind of quote needs no doubling.
        if (s[j] == c) {
          if (j + 1 < n && s[j + 1] == c) {
            v += c;
            j += 2;
            continue;
          }
          break;
        }
        v += s[j++];
      }
      out.append({Tok::String, v});
      i = j + 1;
    } else if (c == u'[') {
      int j = s.indexOf(u']', i);
      if (j < 0) syntax(s, QStringLiteral("unterminated field name"));
      out.append({Tok::Ident, s.mid(i + 1, j - i - 1)});
      i = j + 1;
    } else if (c.isDigit() || ((c == u'-' || c == u'.') && i + 1 < n && s[i + 1].isDigit())) {
      // A minus or point starts a number only when a digit follows, as in -5 or .5. Something like
      // 1.2.3 is taken as one token here and refused later in operand().
      int j = i + 1;
      while (j < n && (s[j].isDigit() || s[j] == u'.')) ++j;
      out.append({Tok::Number, s.mid(i, j - i)});
      i = j;
    } else if (c.isLetter() || c == u'_') {
      int j = i;
      while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_' || s[j] == u'$')) ++j;
      out.append({Tok::Ident, s.mid(i, j - i)});
      i = j;
    } else if (c == u'(') {
      out.append({Tok::LParen, QStringLiteral("(")});
      ++i;
    } else if (c == u')') {
      out.append({Tok::RParen, QStringLiteral(")")});
      ++i;
    } else if (c == u'<' || c == u'>' || c == u'=' || c == u'!') {
      QString op(c);
      if (i + 1 < n && (s[i + 1] == u'=' || (c == u'<' && s[i + 1] == u'>'))) op += s[i + 1];
      if (op == QLatin1String("!")) syntax(s, QStringLiteral("operator"));
      const int len = int(op.size());
      // Both spellings of "not equal" become one, so the parser only has to test for <>.
      if (op == QLatin1String("!=")) op = QStringLiteral("<>");
      out.append({Tok::Op, op});
      i += len;
    } else {
      syntax(s, QStringLiteral("unexpected '%1'").arg(c));
    }
  }
  out.append({Tok::End, {}});
  return out;
}

class Parser {
 public:
  Parser(const QString& text, const QList<ColumnInfo>& cols, FilterOptions o, bool cast)
      : text_(text), toks_(lex(text)), cols_(cols), opt_(o), cast_(cast) {}

  SqlCondition parse() {
    SqlCondition c;
    // Only the End token is there, so the filter is blank and an empty condition is returned.
    if (toks_.size() == 1) return c;
    c.sql = expr();
    // Leftover tokens, such as the bracket in "A = 1 )", are an error rather than being ignored.
    if (peek().kind != Tok::End) syntax(text_, QStringLiteral("unexpected '%1'").arg(peek().text));
    c.args = args_;
    return c;
  }

 private:
  // Holds a column, the word NULL or a literal value. isText marks a quoted literal, the only kind
  // whose trailing star can mean a prefix search.
  struct Operand {
    const ColumnInfo* col = nullptr;
    QVariant value;
    bool isNull = false;
    bool isText = false;
  };

  const Token& peek() const { return toks_[pos_]; }
  // Where End itself can be taken, a syntax error follows at once, so pos_ is not used beyond the
  // list.
  Token take() { return toks_[pos_++]; }
  // Keywords are ordinary Ident tokens matched without regard to case; a quoted 'and' is a String
  // token and does not match.
  bool keyword(const char* w) const {
    return peek().kind == Tok::Ident && peek().text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
  }

  QString expr() {
    QString s = andExpr();
    while (keyword("OR")) {
      take();
      s = s + QStringLiteral(" OR ") + andExpr();
    }
    // The brackets keep an OR together when it lands inside an AND or NOT, or when a caller joins
    // the condition to another.
    return u'(' + s + u')';
  }

  QString andExpr() {
    QString s = unary();
    while (keyword("AND")) {
      take();
      s = s + QStringLiteral(" AND ") + unary();
    }
    return s;
  }

  // Each NOT and '(' descends one level; a bound keeps a hostile or mistyped filter from exhausting the
  // stack (no form's filter comes near it).
  struct Nesting {
    Parser& p;
    explicit Nesting(Parser& parser) : p(parser) {
      // If this throws, the destructor does not run and depth_ stays raised; the exception also
      // ends the parse, so the count is not used again.
      if (++p.depth_ > kMaxFilterNesting)
        throw DbError(
            DbErrorCode::Syntax,
            QStringLiteral("Filter expression nested too deeply (more than %1 levels)").arg(kMaxFilterNesting));
    }
    ~Nesting() { --p.depth_; }
  };

  QString unary() {
    // The level is released on return, so neighbours do not add up: A = 1 AND B = 2 reaches depth
    // 1, while NOT (A = 1) reaches 3.
    const Nesting level(*this);
    if (keyword("NOT")) {
      take();
      // NOT covers only the next term: in NOT A = 1 AND B = 2 it negates just A = 1.
      return QStringLiteral("NOT (") + unary() + u')';
    }
    if (peek().kind == Tok::LParen) {
      take();
      QString s = expr();
      if (take().kind != Tok::RParen) syntax(text_, QStringLiteral("missing ')'"));
      return s;
    }
    return comparison();
  }

  const ColumnInfo* column(const QString& name) const {
    for (const ColumnInfo& c : cols_)
      if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
  }

  Operand operand() {
    Token t = take();
    Operand o;
    switch (t.kind) {
      case Tok::Ident:
        if (t.text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
          o.isNull = true;
          return o;
        }
        o.col = column(t.text);
        if (!o.col) throw DbError(DbErrorCode::FieldNotFound, QStringLiteral("Field '%1' not found").arg(t.text));
        return o;
      case Tok::String:
        o.value = t.text;
        o.isText = true;
        return o;
      case Tok::Number: {
        bool ok = false;
        // Whole numbers stay 64-bit integers and so keep all their digits; one too large for that
        // clears ok and is a syntax error.
        if (t.text.contains(u'.'))
          o.value = t.text.toDouble(&ok);
        else
          o.value = t.text.toLongLong(&ok);
        if (!ok) syntax(text_, QStringLiteral("number"));
        return o;
      }
      default:
        syntax(text_, QStringLiteral("operand expected"));
    }
  }

  // Engines such as Firebird may give a bare parameter the width of the compared column and refuse
  // a longer search text; the cast gives it room.
  QString textParam() const { return cast_ ? QStringLiteral("CAST(? AS VARCHAR(8000))") : QStringLiteral("?"); }

  QString columnSql(const ColumnInfo& c, bool upper) const {
    QString q = quoteIdentifier(c.name);
    return upper && isTextType(c.type) ? QStringLiteral("UPPER(") + q + u')' : q;
  }

  QString comparison() {
    Operand left = operand();
    if (keyword("IS")) {
      take();
      bool negate = false;
      if (keyword("NOT")) {
        take();
        negate = true;
      }
      if (!keyword("NULL") || !left.col) syntax(text_, QStringLiteral("IS NULL"));
      take();
      return quoteIdentifier(left.col->name) + (negate ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
    }
    if (peek().kind != Tok::Op) syntax(text_, QStringLiteral("operator expected"));
    QString op = take().text;
    Operand right = operand();
    if (!left.col && right.col) {  // value op field: turn around
      std::swap(left, right);
      // 5 < A becomes A > 5, while = and <> read the same both ways.
      if (op == QLatin1String("<"))
        op = QStringLiteral(">");
      else if (op == QLatin1String(">"))
        op = QStringLiteral("<");
      else if (op == QLatin1String("<="))
        op = QStringLiteral(">=");
      else if (op == QLatin1String(">="))
        op = QStringLiteral("<=");
    }
    if (!left.col) syntax(text_, QStringLiteral("field expected"));
    const bool upper = opt_.caseInsensitive;
    if (right.col) {
      return columnSql(*left.col, upper) + u' ' + op + u' ' + columnSql(*right.col, upper);
    }
    // In SQL a comparison with NULL is never true, so = and <> are rewritten as IS NULL and IS NOT
    // NULL.
    if (right.isNull) {
      if (op == QLatin1String("=")) return quoteIdentifier(left.col->name) + QStringLiteral(" IS NULL");
      if (op == QLatin1String("<>")) return quoteIdentifier(left.col->name) + QStringLiteral(" IS NOT NULL");
      syntax(text_, QStringLiteral("NULL compares only with = or <>"));
    }
    const bool textColumn = isTextType(left.col->type);
    // A star at the end of quoted text asks for a prefix match: 'AB*' sends AB% to LIKE. A star
    // elsewhere, or with an operator such as >, is an ordinary character.
    if (textColumn && right.isText && !opt_.noPartialCompare && right.value.toString().endsWith(u'*') &&
        (op == QLatin1String("=") || op == QLatin1String("<>"))) {
      QString prefix = right.value.toString();
      prefix.chop(1);
      args_.append(escapeLike(prefix) + u'%');
      const QString p = textParam();
      QString like = columnSql(*left.col, upper) + QStringLiteral(" LIKE ") +
                     (upper ? QStringLiteral("UPPER(") + p + u')' : p) + QStringLiteral(" ESCAPE '\\'");
      return op == QLatin1String("=") ? like : QStringLiteral("NOT (") + like + u')';
    }
    ColumnInfo loose = *left.col;
    loose.size = 0;  // a search value is compared whole, never cut to the column's width
    // The literal takes the column's type, so '05/03/2024' against a Date column is sent as a
    // date. A number against a text column is sent as its display text, 1.5 as "1,5".
    args_.append(Field::normalize(loose, right.value));
    const QString p = textColumn ? textParam() : QStringLiteral("?");
    const QString param = upper && textColumn ? QStringLiteral("UPPER(") + p + u')' : p;
    return columnSql(*left.col, upper) + u' ' + op + u' ' + param;
  }

  QString text_;
  QList<Token> toks_;
  // Held by reference, and Operand::col points into it, so the caller's list must outlive the
  // parser and stay unchanged meanwhile.
  const QList<ColumnInfo>& cols_;
  FilterOptions opt_;
  bool cast_;
  int pos_ = 0;
  int depth_ = 0;
  QVariantList args_;
};

}  // namespace

SqlCondition compileFilter(const QString& text, const QList<ColumnInfo>& columns, FilterOptions options,
                           bool castTextParams) {
  return Parser(text, columns, options, castTextParams).parse();
}

}  // namespace vd
