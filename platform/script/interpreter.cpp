/*
 * Runs a parsed program by walking its statement and expression trees. exec carries out statements
 * and returns a Flow telling how they ended, while eval computes values and enters call for script
 * routines, which runs exec again on the routine's body. The parser has already resolved names to
 * slots, so a variable access is an index into the globals, the current frame or the host values.
 * A HostError raised by a conversion or a function is rethrown as a ScriptError carrying the
 * script line.
 */
#include <cmath>

#include "platform/script/script_p.h"

namespace vd::script::detail {

namespace {

// How a statement ended. A block stops at the first value other than Normal and passes it up;
// loops absorb Break and Continue, while Exit travels through them to call or run, which drop it.
enum class Flow { Normal, Break, Continue, Exit };

class Interpreter {
 public:
  // Both references are kept, so the program and the limits must outlive the interpreter. globals_
  // gets its full size here and does not grow later, which keeps the parser's indexes and the
  // references from slot valid.
  Interpreter(const Program& p, const Limits& limits) : p_(p), limits_(limits) {
    for (Type t : p.globalTypes) globals_.push_back(defaultValue(t));
  }

  // Needs p_.main, which parseProgram sets and parseUnit does not. The main block owns no local
  // slots, so an empty vector serves as its frame.
  void run() {
    std::vector<QVariant> none;
    frame_ = &none;
    exec(*p_.main);
  }

 private:
  const Program& p_;
  const Limits& limits_;
  std::vector<QVariant> globals_;
  std::vector<QVariant>* frame_ = nullptr;
  qint64 steps_ = 0;
  int depth_ = 0;

  // One counter covers the whole run, routines included. With a limit of 3, the fourth step
  // throws.
  void step(int line) {
    if (++steps_ > limits_.steps)
      throw ScriptError(line, QStringLiteral("O script excedeu o limite de execução (laço sem fim?)"));
  }

  // Host slots have no storage here and would fall into the frame branch, so load handles them
  // before calling this. The parser refuses host variables as assignment targets.
  QVariant& slot(const Slot& s) { return s.where == Slot::Where::Global ? globals_[s.index] : (*frame_)[s.index]; }
  QVariant load(const Slot& s) {
    if (s.where == Slot::Where::Host) return p_.hostValues[s.index];
    return slot(s);
  }

  // Converts to the declared type before the slot changes, so a failed conversion leaves the old
  // value in place.
  void store(const Slot& s, Type t, const QVariant& v, int line) {
    try {
      slot(s) = coerce(t, v);
    } catch (const HostError& e) {
      throw ScriptError(line, e.text());
    }
  }

  Flow exec(const Stmt& s) {
    step(s.line);
    switch (s.kind) {
      case Stmt::Kind::Block:
        for (const auto& st : s.body)
          if (const Flow f = exec(*st); f != Flow::Normal) return f;
        return Flow::Normal;
      case Stmt::Kind::Assign:
        store(s.target, s.targetType, eval(*s.expr), s.line);
        return Flow::Normal;
      case Stmt::Kind::Eval:
        eval(*s.expr);
        return Flow::Normal;
      case Stmt::Kind::If:
        if (condition(*s.expr)) return s.first ? exec(*s.first) : Flow::Normal;
        return s.second ? exec(*s.second) : Flow::Normal;
      case Stmt::Kind::While:
        while (condition(*s.expr)) {
          // Counted apart from the body's own step, so a loop with an empty body still reaches the
          // limit.
          step(s.first ? s.first->line : s.line);
          const Flow f = s.first ? exec(*s.first) : Flow::Normal;
          if (f == Flow::Break) break;
          if (f == Flow::Exit) return f;
        }
        return Flow::Normal;
      case Stmt::Kind::Repeat:
        while (true) {
          step(s.line);
          Flow f = Flow::Normal;
          for (const auto& st : s.body)
            if ((f = exec(*st)) != Flow::Normal) break;
          if (f == Flow::Break) break;
          if (f == Flow::Exit) return f;
          // The condition comes after the body, and a Continue lands here too: it skips the rest
          // of the body but not the test.
          if (condition(*s.expr)) break;
        }
        return Flow::Normal;
      case Stmt::Kind::For: {
        // Both bounds are evaluated once, before the first pass, so changing their variables in
        // the body does not alter the number of passes.
        const qlonglong inicio = integer(*s.expr), fim = integer(*s.limit);
        for (qlonglong i = inicio; s.down ? i >= fim : i <= fim; s.down ? --i : ++i) {
          step(s.first ? s.first->line : s.line);
          // The counter i is separate from the script variable, so an assignment in the body lasts
          // until the next pass overwrites it. From 1 to 3 the variable ends at 3; from 3 to 1 the
          // body is skipped and the variable keeps its old value.
          slot(s.target) = i;
          const Flow f = s.first ? exec(*s.first) : Flow::Normal;
          if (f == Flow::Break) break;
          if (f == Flow::Exit) return f;
        }
        return Flow::Normal;
      }
      case Stmt::Kind::Case: {
        const QVariant v = eval(*s.expr);
        // Labels are evaluated in source order and the first hit wins; later labels are not
        // evaluated. A label with b set is an inclusive range, so 3..5 matches 3, 4 and 5.
        for (const CaseArm& arm : s.arms)
          for (const auto& [a, b] : arm.labels) {
            const bool hit = b ? compare(v, eval(*a), s.line) >= 0 && compare(v, eval(*b), s.line) <= 0
                               : compare(v, eval(*a), s.line) == 0;
            if (hit) return arm.body ? exec(*arm.body) : Flow::Normal;
          }
        return s.second ? exec(*s.second) : Flow::Normal;
      }
      case Stmt::Kind::Exit:
        return Flow::Exit;
      case Stmt::Kind::Break:
        return Flow::Break;
      case Stmt::Kind::Continue:
        return Flow::Continue;
    }
    return Flow::Normal;
  }

  // There is no conversion to Boolean: a number such as 1 is refused as a condition.
  bool condition(const Expr& e) {
    const QVariant v = eval(e);
    if (v.typeId() != QMetaType::Bool) throw ScriptError(e.line, QStringLiteral("Esperada uma condição (Boolean)"));
    return v.toBool();
  }

  qlonglong integer(const Expr& e) {
    const QVariant v = eval(e);
    if (v.typeId() != QMetaType::LongLong) throw ScriptError(e.line, QStringLiteral("Esperado um número inteiro"));
    return v.toLongLong();
  }

  int compare(const QVariant& a, const QVariant& b, int line) {
    if (isNumber(a) && isNumber(b)) {
      // Two integers are compared as integers because a double cannot tell apart all values above
      // 2^53. A mixed pair, such as 1 and 1.5, goes through double.
      if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong)
        return a.toLongLong() < b.toLongLong() ? -1 : a.toLongLong() > b.toLongLong();
      const double x = a.toDouble(), y = b.toDouble();
      return x < y ? -1 : x > y;
    }
    if (isText(a) && isText(b))
      return QString::compare(a.toString(), b.toString()) < 0 ? -1 : a.toString() != b.toString();
    if (a.typeId() == QMetaType::Bool && b.typeId() == QMetaType::Bool) return int(a.toBool()) - int(b.toBool());
    throw ScriptError(line, QStringLiteral("Tipos incompatíveis"));
  }

  QVariant eval(const Expr& e) {
    switch (e.kind) {
      case Expr::Kind::Literal:
        return e.value;
      case Expr::Kind::Load:
        return load(e.slot);
      case Expr::Kind::Index: {
        const QVariant s = load(e.slot);
        // Text positions start at 1: for 'abc', 1 gives 'a', and 0 or 4 is refused.
        const qlonglong i = integer(*e.args[0]);
        if (!isText(s)) throw ScriptError(e.line, QStringLiteral("Índice só se aplica a textos"));
        const QString t = s.toString();
        if (i < 1 || i > t.size()) throw ScriptError(e.line, QStringLiteral("Índice fora do texto: %1").arg(i));
        return QString(t[i - 1]);
      }
      case Expr::Kind::Unary:
        return unary(e);
      case Expr::Kind::Binary:
        return binary(e);
      case Expr::Kind::Builtin: {
        QVariantList args;
        for (const auto& a : e.args) args.push_back(eval(*a));
        try {
          return e.builtin->f(args, limits_);
        } catch (const HostError& err) {
          throw ScriptError(e.line, err.text());
        }
      }
      case Expr::Kind::Host: {
        QVariantList args;
        for (const auto& a : e.args) args.push_back(eval(*a));
        try {
          const QVariant r = p_.hostFunctions[e.host].f(args);
          return r.isValid() ? r : QVariant();
        } catch (const HostError& err) {
          throw ScriptError(e.line, err.text());
        }
      }
      case Expr::Kind::Call:
        return call(e);
    }
    return {};
  }

  QVariant call(const Expr& e) {
    const Routine& r = *e.routine;
    // The depth rises before the arguments are evaluated, so in f(f(1)) the inner call runs at
    // depth 2.
    if (++depth_ > limits_.callDepth)
      throw ScriptError(e.line, QStringLiteral("Chamadas aninhadas demais em ") + r.name);
    std::vector<QVariant> locals;
    locals.reserve(r.locals.size());
    for (Type t : r.locals) locals.push_back(defaultValue(t));
    // Parameters fill the first local slots in order. The parser has checked that the argument
    // count equals the parameter count. Arguments must be evaluated before frame_ changes, since
    // their local slots belong to the caller.
    for (size_t i = 0; i < e.args.size(); ++i) {
      const QVariant v = eval(*e.args[i]);
      try {
        locals[i] = coerce(r.params[i], v);
      } catch (const HostError& err) {
        throw ScriptError(e.line, err.text());
      }
    }
    std::vector<QVariant>* anterior = frame_;
    frame_ = &locals;
    // The returned Flow is dropped, which is how exit ends this routine without ending its caller.
    exec(*r.body);
    frame_ = anterior;
    --depth_;
    return r.function ? locals[r.resultSlot] : QVariant();
  }

  QVariant unary(const Expr& e) {
    const QVariant v = eval(*e.args[0]);
    if (e.op == u"not") {
      if (v.typeId() == QMetaType::Bool) return !v.toBool();
      // On an integer, not flips the bits: not 5 gives -6.
      if (v.typeId() == QMetaType::LongLong) return ~v.toLongLong();
    } else if (isNumber(v)) {
      if (e.op == u"+") return v;
      if (v.typeId() == QMetaType::LongLong) return -v.toLongLong();
      return -v.toDouble();
    }
    throw ScriptError(e.line, QStringLiteral("Tipos incompatíveis em ") + e.op);
  }

  QVariant binary(const Expr& e) {
    const QString& op = e.op;
    const QVariant a = eval(*e.args[0]);
    // Boolean and/or stop at the left side when it decides.
    if ((op == u"and" || op == u"or") && a.typeId() == QMetaType::Bool) {
      // Left False with and, or left True with or, returns before the right side runs, so its
      // calls and errors do not happen. Integers skip this branch and are combined bit by bit
      // below: 6 and 3 gives 2.
      if (op == u"and" && !a.toBool()) return false;
      if (op == u"or" && a.toBool()) return true;
      const QVariant b = eval(*e.args[1]);
      if (b.typeId() != QMetaType::Bool) throw ScriptError(e.line, QStringLiteral("Tipos incompatíveis em ") + op);
      return b.toBool();
    }
    const QVariant b = eval(*e.args[1]);
    if (op == u"=") return compare(a, b, e.line) == 0;
    if (op == u"<>") return compare(a, b, e.line) != 0;
    if (op == u"<") return compare(a, b, e.line) < 0;
    if (op == u">") return compare(a, b, e.line) > 0;
    if (op == u"<=") return compare(a, b, e.line) <= 0;
    if (op == u">=") return compare(a, b, e.line) >= 0;
    const bool ints = a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong;
    const bool bools = a.typeId() == QMetaType::Bool && b.typeId() == QMetaType::Bool;
    if (op == u"+" && isText(a) && isText(b)) {
      try {
        return checkedText(a.toString() + b.toString(), limits_);
      } catch (const HostError& err) {
        throw ScriptError(e.line, err.text());
      }
    }
    if (op == u"xor" && bools) return a.toBool() != b.toBool();
    if (ints) {
      const qlonglong x = a.toLongLong(), y = b.toLongLong();
      qlonglong r = 0;
      // An overflowing + - or * fails its test and drops through to the overflow error below. Only
      // / passes that error and goes on to the floating-point branch, so 7 / 2 gives 3.5 while 7
      // div 2 gives 3.
      if (op == u"+" && !__builtin_add_overflow(x, y, &r)) return r;
      if (op == u"-" && !__builtin_sub_overflow(x, y, &r)) return r;
      if (op == u"*" && !__builtin_mul_overflow(x, y, &r)) return r;
      if (op == u"div" || op == u"mod") {
        if (y == 0) throw ScriptError(e.line, QStringLiteral("Divisão por zero"));
        return op == u"div" ? x / y : x % y;
      }
      if (op == u"and") return x & y;
      if (op == u"or") return x | y;
      if (op == u"xor") return x ^ y;
      if (op != u"/") throw ScriptError(e.line, QStringLiteral("Estouro de número inteiro"));
    }
    if (isNumber(a) && isNumber(b) && (op == u"+" || op == u"-" || op == u"*" || op == u"/")) {
      const double x = a.toDouble(), y = b.toDouble();
      if (op == u"/" && y == 0) throw ScriptError(e.line, QStringLiteral("Divisão por zero"));
      const double r = op == u"+" ? x + y : op == u"-" ? x - y : op == u"*" ? x * y : x / y;
      // Keeps infinities out of script values: 1e308 * 10 stops here.
      if (!std::isfinite(r)) throw ScriptError(e.line, QStringLiteral("Estouro de número"));
      return r;
    }
    throw ScriptError(e.line, QStringLiteral("Tipos incompatíveis em ") + op);
  }
};

}  // namespace

// Each call builds a new interpreter, so globals and the step count start afresh and nothing
// carries over from an earlier run.
void execute(const Program& p, const Limits& limits) {
  Interpreter(p, limits).run();
}

}  // namespace vd::script::detail
