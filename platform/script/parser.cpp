/*
 * Parses tokens by recursive descent and fills a Program with globals, constants, routines and the
 * main block. It works in a single pass and resolves each name as it is read, so a name must be
 * declared before its use. Units and the program share one Program: parse the units first if the
 * program uses their names. Statements call expressions, which descend through simple, term and
 * factor to primary, where names become slots, literals or calls. The first error throws a
 * ScriptError and ends the parse.
 */
#include <QSet>

#include "platform/script/script_p.h"

namespace vd::script::detail {

namespace {

// Keys are lower case to match Token::key. Besides being barred as names, these words end var and
// const sections, which run on while the next token is a free identifier.
const QSet<QString>& reservadas() {
  static const QSet<QString> r = {
      u"and"_qs,    u"begin"_qs, u"break"_qs, u"case"_qs,      u"const"_qs,   u"continue"_qs, u"div"_qs,  u"do"_qs,
      u"downto"_qs, u"else"_qs,  u"end"_qs,   u"exit"_qs,      u"for"_qs,     u"function"_qs, u"if"_qs,   u"mod"_qs,
      u"not"_qs,    u"of"_qs,    u"or"_qs,    u"procedure"_qs, u"program"_qs, u"repeat"_qs,   u"then"_qs, u"to"_qs,
      u"until"_qs,  u"var"_qs,   u"while"_qs, u"xor"_qs,       u"true"_qs,    u"false"_qs,    u"uses"_qs};
  return r;
}

class Parser {
 public:
  // The whole source is tokenized first, so a lexical error anywhere is reported before any
  // parsing error.
  Parser(Program& p, const QString& source) : p_(p), t_(tokenize(source)) {}

  void unit() {
    declarations();
    if (peek().kind != Token::Kind::End)
      fail(QStringLiteral("Esperada uma declaração mas encontrado ") + shown(peek()));
  }

  // The program header and the uses list are both optional. Declarations must come before the main
  // block, which has to end with a full stop and have nothing after it.
  void program() {
    if (accept(u"program")) {
      name();
      expect(u";");
    }
    if (accept(u"uses")) {
      // The units are the ones the host loaded; the list only names them.
      do name();
      while (accept(u","));
      expect(u";");
    }
    declarations();
    p_.main = block();
    expect(u".");
    if (peek().kind != Token::Kind::End) fail(QStringLiteral("Texto após o fim do programa"));
  }

 private:
  Program& p_;
  // Left unchanged after construction, so token references held across next() and accept() stay
  // valid.
  std::vector<Token> t_;
  size_t pos_ = 0;
  Routine* routine_ = nullptr;  // the routine whose body is being parsed
  // Maps a local name to its slot and type while a routine is parsed; empty outside routines.
  QHash<QString, std::pair<int, Type>> locals_;
  // Number of loops around the current statement; break and continue are refused at zero.
  int loops_ = 0;
  // Shared by statement, expression and factor. Each pair of parentheses costs two levels, one for
  // expression and one for factor, while a long chain such as a + b + c is parsed by a loop and
  // adds none for its length.
  int nesting_ = 0;

  // Expressions and statements nest by recursion: a text nested too deep is refused, not followed.
  struct Nesting {
    Parser& p;
    explicit Nesting(Parser& parser) : p(parser) {
      if (++p.nesting_ > 200) p.fail(QStringLiteral("Aninhamento profundo demais"));
    }
    ~Nesting() { --p.nesting_; }
  };

  // Tokens.
  const Token& peek(size_t k = 0) const { return t_[std::min(pos_ + k, t_.size() - 1)]; }
  const Token& next() { return t_[pos_ < t_.size() - 1 ? pos_++ : pos_]; }
  // The kind is tested as well as the key, so a text literal 'begin' is not taken for the keyword.
  bool is(QStringView k, size_t ahead = 0) const {
    const Token& t = peek(ahead);
    return (t.kind == Token::Kind::Ident || t.kind == Token::Kind::Sym) && t.key == k;
  }
  bool accept(QStringView k) {
    if (!is(k)) return false;
    ++pos_;
    return true;
  }
  static QString shown(const Token& t) {
    switch (t.kind) {
      case Token::Kind::End:
        return QStringLiteral("o fim do arquivo");
      case Token::Kind::Str:
        return u'\'' + t.text + u'\'';
      default:
        return u'\'' + t.text + u'\'';
    }
  }
  // Without a line, the error points at the current token. Pass one when the culprit has already
  // been consumed.
  [[noreturn]] void fail(const QString& text, int line = -1) const {
    throw ScriptError(line < 0 ? peek().line : line, text);
  }
  void expect(QStringView k) {
    if (!accept(k))
      fail(QStringLiteral("Esperado '") + k.toString() + QStringLiteral("' mas encontrado ") + shown(peek()));
  }
  // Returns the lower-case key used for lookups; callers that want the spelling of the source take
  // it from the token's text.
  QString name() {
    const Token& t = peek();
    if (t.kind != Token::Kind::Ident || reservadas().contains(t.key))
      fail(QStringLiteral("Esperado um identificador mas encontrado ") + shown(t));
    ++pos_;
    return t.key;
  }

  // Declarations.
  Type type() {
    const Token& t = peek();
    const QString k = name();
    // Many names share one Type, so the declared width is lost: byte and int64 are both Type::Int,
    // and char is a text like string.
    static const QHash<QString, Type> tipos = {
        {u"integer"_qs, Type::Int},    {u"longint"_qs, Type::Int},    {u"int64"_qs, Type::Int},
        {u"cardinal"_qs, Type::Int},   {u"word"_qs, Type::Int},       {u"byte"_qs, Type::Int},
        {u"smallint"_qs, Type::Int},   {u"double"_qs, Type::Float},   {u"real"_qs, Type::Float},
        {u"extended"_qs, Type::Float}, {u"single"_qs, Type::Float},   {u"currency"_qs, Type::Float},
        {u"string"_qs, Type::Str},     {u"char"_qs, Type::Str},       {u"ansistring"_qs, Type::Str},
        {u"boolean"_qs, Type::Bool},   {u"variant"_qs, Type::Variant}};
    const auto it = tipos.find(k);
    if (it == tipos.end()) fail(QStringLiteral("Tipo desconhecido: ") + t.text, t.line);
    return *it;
  }

  // Inside a routine, a local may hide a global or a constant, since primary looks at locals
  // first. Routines, host names and built-ins cannot be hidden anywhere.
  void checkFree(const QString& k, int line) const {
    if (locals_.contains(k) || (!routine_ && (p_.globals.contains(k) || p_.constants.contains(k))) ||
        p_.routineIndex.contains(k) || p_.hostVariables.contains(k) || p_.hostFunctionIndex.contains(k) ||
        findBuiltin(k))
      fail(QStringLiteral("Identificador redeclarado: ") + k, line);
  }

  void varSection() {
    do {
      std::vector<std::pair<QString, int>> nomes;
      do {
        const int line = peek().line;
        nomes.push_back({name(), line});
      } while (accept(u","));
      expect(u":");
      const Type ty = type();
      expect(u";");
      // Checking and inserting one name at a time is what catches a duplicate within the same
      // list, as in a, a: Integer. The slot number is the size of the list before the new entry is
      // added.
      for (const auto& [k, line] : nomes) {
        checkFree(k, line);
        if (routine_) {
          locals_.insert(k, {int(routine_->locals.size()), ty});
          routine_->locals.push_back(ty);
        } else {
          p_.globals.insert(k, {Slot{Slot::Where::Global, int(p_.globalTypes.size())}, ty});
          p_.globalTypes.push_back(ty);
        }
      }
    } while (peek().kind == Token::Kind::Ident && !reservadas().contains(peek().key));
  }

  void constSection() {
    do {
      const int line = peek().line;
      const QString k = name();
      expect(u"=");
      ExprP e = expression();
      // Literals, true, false and earlier constants all parse to a Literal node. The value is
      // copied into each use, so a constant takes no slot.
      if (e->kind != Expr::Kind::Literal) fail(QStringLiteral("Constante deve ser um valor fixo"), line);
      expect(u";");
      checkFree(k, line);
      p_.constants.insert(k, e->value);
    } while (peek().kind == Token::Kind::Ident && !reservadas().contains(peek().key));
  }

  void declarations() {
    while (true) {
      if (accept(u"var"))
        varSection();
      else if (accept(u"const"))
        constSection();
      else if (is(u"procedure") || is(u"function"))
        routineDeclaration();
      else
        return;
    }
  }

  void routineDeclaration() {
    const bool function = next().key == u"function";
    const int line = peek().line;
    const QString k = name();
    checkFree(k, line);
    auto r = std::make_unique<Routine>();
    r->name = t_[pos_ - 1].text;
    r->key = k;
    r->function = function;
    r->line = line;
    // Set before the parameters are read, so that checkFree applies the rules for locals to them.
    routine_ = r.get();
    locals_.clear();
    if (accept(u"(")) {
      if (!is(u")")) {
        do {
          if (is(u"var") || is(u"out")) fail(QStringLiteral("Parâmetros por referência não são aceitos"));
          accept(u"const");
          std::vector<std::pair<QString, int>> nomes;
          do {
            const int l = peek().line;
            nomes.push_back({name(), l});
          } while (accept(u","));
          expect(u":");
          const Type ty = type();
          for (const auto& [pn, l] : nomes) {
            checkFree(pn, l);
            locals_.insert(pn, {int(r->locals.size()), ty});
            // Parameters enter both lists in the same order, so argument i belongs in local slot
            // i.
            r->locals.push_back(ty);
            r->params.push_back(ty);
          }
        } while (accept(u";"));
      }
      expect(u")");
    }
    Type resultType = Type::Variant;
    if (function) {
      expect(u":");
      resultType = type();
    }
    expect(u";");
    // Ownership moves to p_.routines below, but the object stays at its address, so this pointer,
    // routine_ and those in call nodes remain good.
    Routine* raw = r.get();
    p_.routineIndex.insert(k, raw);  // before its body: a routine may call itself
    p_.routines.push_back(std::move(r));
    while (true) {
      if (accept(u"var"))
        varSection();
      else if (accept(u"const"))
        fail(QStringLiteral("Constantes locais não são aceitas"));
      else
        break;
    }
    // The result takes the slot after parameters and variables: with two parameters and one
    // variable it is slot 3. It must exist before the body is parsed, because assignments to the
    // function's name refer to it.
    if (function) {
      raw->resultSlot = int(raw->locals.size());
      raw->locals.push_back(resultType);
      locals_.insert(u"result"_qs, {raw->resultSlot, resultType});
    }
    raw->body = block();
    expect(u";");
    // Back to global scope: later declarations and the main block must not see this routine's
    // locals.
    routine_ = nullptr;
    locals_.clear();
  }

  // Statements.
  StmtP block() {
    auto s = std::make_unique<Stmt>();
    s->kind = Stmt::Kind::Block;
    s->line = peek().line;
    expect(u"begin");
    statementList(s->body, u"end");
    expect(u"end");
    return s;
  }

  // Semicolons separate statements, so the last one is optional and empty statements are dropped.
  // The terminator is left for the caller to consume.
  void statementList(std::vector<StmtP>& out, QStringView terminator) {
    while (true) {
      if (is(terminator)) return;
      if (peek().kind == Token::Kind::End)
        fail(QStringLiteral("Esperado '") + terminator.toString() +
             QStringLiteral("' mas encontrado o fim do arquivo"));
      if (StmtP st = statement()) out.push_back(std::move(st));
      if (is(terminator)) return;
      expect(u";");
    }
  }

  StmtP statement() {
    Nesting n(*this);
    const Token& t = peek();
    auto s = std::make_unique<Stmt>();
    s->line = t.line;
    // An empty statement gives null and consumes nothing. Branches and loop or case bodies can
    // therefore be null, which the interpreter tests before running them.
    if (is(u";") || is(u"end") || is(u"until") || is(u"else")) return nullptr;
    if (is(u"begin")) return block();
    if (accept(u"if")) {
      s->kind = Stmt::Kind::If;
      s->expr = expression();
      expect(u"then");
      s->first = statement();
      // The nested statement has already taken any else that follows it, so an else belongs to the
      // nearest if. A semicolon before else ends the if and makes the else an error.
      if (accept(u"else")) s->second = statement();
      return s;
    }
    if (accept(u"while")) {
      s->kind = Stmt::Kind::While;
      s->expr = expression();
      expect(u"do");
      ++loops_;
      s->first = statement();
      --loops_;
      return s;
    }
    if (accept(u"repeat")) {
      s->kind = Stmt::Kind::Repeat;
      ++loops_;
      statementList(s->body, u"until");
      --loops_;
      expect(u"until");
      s->expr = expression();
      return s;
    }
    if (accept(u"for")) {
      s->kind = Stmt::Kind::For;
      const int line = peek().line;
      const QString shownName = peek().text;
      const QString k = name();
      const auto [slot, ty] = assignable(k, shownName, line);
      // The interpreter writes the counter straight into the slot without conversion, so the
      // variable must be able to hold an integer as it is.
      if (ty != Type::Int && ty != Type::Variant)
        fail(QStringLiteral("A variável de controle deve ser inteira: ") + shownName, line);
      s->target = slot;
      s->targetType = Type::Int;
      expect(u":=");
      s->expr = expression();
      if (accept(u"downto"))
        s->down = true;
      else
        expect(u"to");
      s->limit = expression();
      expect(u"do");
      ++loops_;
      s->first = statement();
      --loops_;
      return s;
    }
    if (accept(u"case")) {
      s->kind = Stmt::Kind::Case;
      s->expr = expression();
      expect(u"of");
      // One arm reads like 1, 3..5: statement. Its semicolon may be left out before else or end.
      while (!is(u"else") && !is(u"end")) {
        CaseArm arm;
        do {
          ExprP a = expression();
          ExprP b;
          if (accept(u"..")) b = expression();
          arm.labels.push_back({std::move(a), std::move(b)});
        } while (accept(u","));
        expect(u":");
        arm.body = statement();
        s->arms.push_back(std::move(arm));
        if (!is(u"end") && !is(u"else")) expect(u";");
      }
      if (accept(u"else")) {
        // The else part is wrapped in a block, so it can hold several statements without begin.
        auto resto = std::make_unique<Stmt>();
        resto->kind = Stmt::Kind::Block;
        resto->line = peek().line;
        statementList(resto->body, u"end");
        s->second = std::move(resto);
      }
      expect(u"end");
      return s;
    }
    if (accept(u"exit")) {
      s->kind = Stmt::Kind::Exit;
      return s;
    }
    if (is(u"break") || is(u"continue")) {
      if (loops_ == 0) fail(t.text + QStringLiteral(" fora de um laço"));
      s->kind = next().key == u"break" ? Stmt::Kind::Break : Stmt::Kind::Continue;
      return s;
    }
    if (t.kind != Token::Kind::Ident || reservadas().contains(t.key))
      fail(QStringLiteral("Esperado um comando mas encontrado ") + shown(t));
    // Assignment or call.
    if (is(u":=", 1)) {
      const QString k = name();
      next();
      const auto [slot, ty] = assignable(k, t.text, t.line);
      s->kind = Stmt::Kind::Assign;
      s->target = slot;
      s->targetType = ty;
      s->expr = expression();
      return s;
    }
    s->kind = Stmt::Kind::Eval;
    s->expr = primary();
    if (s->expr->kind != Expr::Kind::Call && s->expr->kind != Expr::Kind::Builtin && s->expr->kind != Expr::Kind::Host)
      fail(QStringLiteral("Esperado um comando: ") + t.text, t.line);
    return s;
  }

  // Finds where an assignment stores its value. A function's own name comes first and means its
  // result slot; when read in an expression, the same name is a call, so the running result is
  // read through result.
  std::pair<Slot, Type> assignable(const QString& k, const QString& shownName, int line) {
    if (routine_ && routine_->function && k == routine_->key)
      return {Slot{Slot::Where::Local, routine_->resultSlot}, routine_->locals[routine_->resultSlot]};
    if (const auto it = locals_.find(k); it != locals_.end()) return {Slot{Slot::Where::Local, it->first}, it->second};
    if (const auto it = p_.globals.find(k); it != p_.globals.end()) return *it;
    if (p_.hostVariables.contains(k) || p_.constants.contains(k))
      fail(QStringLiteral("Não é possível atribuir a ") + shownName, line);
    fail(QStringLiteral("Identificador não declarado: ") + shownName, line);
  }

  // Expressions, by Pascal's precedence: relations, then + - or xor, then * / div mod and, then unary.
  ExprP binary(QString op, ExprP a, ExprP b, int line) {
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Kind::Binary;
    e->line = line;
    e->op = std::move(op);
    e->args.push_back(std::move(a));
    e->args.push_back(std::move(b));
    return e;
  }

  ExprP expression() {
    Nesting n(*this);
    ExprP a = simple();
    static const QStringList rel = {u"="_qs, u"<>"_qs, u"<"_qs, u">"_qs, u"<="_qs, u">="_qs};
    // Looping, not recursing, makes operators of equal rank group from the left, here and in the
    // two levels below: 10 - 4 - 3 is (10 - 4) - 3, which is 3.
    while (peek().kind == Token::Kind::Sym && rel.contains(peek().key)) {
      const Token& op = next();
      a = binary(op.key, std::move(a), simple(), op.line);
    }
    return a;
  }

  ExprP simple() {
    ExprP a = term();
    while (is(u"+") || is(u"-") || is(u"or") || is(u"xor")) {
      const Token& op = next();
      a = binary(op.key, std::move(a), term(), op.line);
    }
    return a;
  }

  ExprP term() {
    ExprP a = factor();
    // Because and ranks with *, it binds tighter than a relation: a > 0 and b > 0 groups as (a >
    // (0 and b)) > 0, so scripts need parentheses around each relation.
    while (is(u"*") || is(u"/") || is(u"div") || is(u"mod") || is(u"and")) {
      const Token& op = next();
      a = binary(op.key, std::move(a), factor(), op.line);
    }
    return a;
  }

  ExprP factor() {
    Nesting n(*this);
    if (is(u"not") || is(u"-") || is(u"+")) {
      const Token& op = next();
      auto e = std::make_unique<Expr>();
      e->kind = Expr::Kind::Unary;
      e->line = op.line;
      e->op = op.key;
      // Recursing into factor allows stacked signs, and lets a sign bind before *: -2 * 3 is (-2)
      // * 3.
      e->args.push_back(factor());
      return e;
    }
    return primary();
  }

  // A call without parentheses is the same as one with an empty pair; both give an empty list.
  std::vector<ExprP> arguments() {
    std::vector<ExprP> args;
    if (accept(u"(")) {
      if (!is(u")")) {
        do args.push_back(expression());
        while (accept(u","));
      }
      expect(u")");
    }
    return args;
  }

  // Both bounds are inclusive. Script routines pass their parameter count as both, since they have
  // no optional parameters.
  void checkCount(const QString& k, size_t n, int lo, int hi, int line) const {
    if (int(n) < lo || int(n) > hi) fail(QStringLiteral("Número de parâmetros incorreto em ") + k, line);
  }

  ExprP primary() {
    const Token& t = peek();
    auto e = std::make_unique<Expr>();
    e->line = t.line;
    if (t.kind == Token::Kind::Int || t.kind == Token::Kind::Float || t.kind == Token::Kind::Str) {
      next();
      e->kind = Expr::Kind::Literal;
      e->value = t.value;
      return e;
    }
    if (accept(u"(")) {
      ExprP inner = expression();
      expect(u")");
      return inner;
    }
    if (accept(u"true") || accept(u"false")) {
      e->kind = Expr::Kind::Literal;
      e->value = t.key == u"true";
      return e;
    }
    const QString k = name();
    const int line = t.line;
    // The order of these lookups is the scoping rule: locals hide globals and constants. Call
    // branches return at once, while variables and constants go on to the index check below.
    if (const auto it = locals_.find(k); it != locals_.end()) {
      e->kind = Expr::Kind::Load;
      e->slot = Slot{Slot::Where::Local, it->first};
    } else if (const auto g = p_.globals.find(k); g != p_.globals.end()) {
      e->kind = Expr::Kind::Load;
      e->slot = g->first;
    } else if (const auto h = p_.hostVariables.find(k); h != p_.hostVariables.end()) {
      e->kind = Expr::Kind::Load;
      e->slot = Slot{Slot::Where::Host, *h};
    } else if (const auto c = p_.constants.find(k); c != p_.constants.end()) {
      e->kind = Expr::Kind::Literal;
      e->value = *c;
    } else if (const auto r = p_.routineIndex.find(k); r != p_.routineIndex.end()) {
      e->kind = Expr::Kind::Call;
      e->routine = *r;
      e->args = arguments();
      checkCount(t.text, e->args.size(), int((*r)->params.size()), int((*r)->params.size()), line);
      return e;
    } else if (const auto f = p_.hostFunctionIndex.find(k); f != p_.hostFunctionIndex.end()) {
      e->kind = Expr::Kind::Host;
      e->host = *f;
      e->args = arguments();
      const HostFn& fn = p_.hostFunctions[*f];
      checkCount(t.text, e->args.size(), fn.minArgs, fn.maxArgs, line);
      return e;
    } else if (const Builtin* b = findBuiltin(k)) {
      e->kind = Expr::Kind::Builtin;
      e->builtin = b;
      e->args = arguments();
      checkCount(t.text, e->args.size(), b->minArgs, b->maxArgs, line);
      return e;
    } else {
      fail(QStringLiteral("Identificador não declarado: ") + t.text, line);
    }
    if (accept(u"[")) {
      // A character of a text, 1-based.
      if (e->kind != Expr::Kind::Load) fail(QStringLiteral("Índice só se aplica a variáveis"), line);
      // The node keeps its slot and changes from Load to Index, so the interpreter reads the text
      // from the slot and the position from args[0].
      e->kind = Expr::Kind::Index;
      e->args.push_back(expression());
      expect(u"]");
    }
    return e;
  }
};

}  // namespace

// Adds a unit's declarations to p and leaves p.main alone. It can be called repeatedly on one p; a
// global name or routine that an earlier unit declared counts as redeclared.
void parseUnit(Program& p, const QString& source) {
  Parser(p, source).unit();
}

// Sets p.main, which execute needs. If parsing throws, p keeps what was declared before the error.
void parseProgram(Program& p, const QString& source) {
  Parser(p, source).program();
}

}  // namespace vd::script::detail
