#pragma once
// The script dialect's inside: tokens, the syntax tree with every name resolved at compile time, and
// the state shared by the parser and the interpreter.
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/script/script.h"

namespace vd::script::detail {

enum class Type { Int, Float, Str, Bool, Variant };

struct Token {
  enum class Kind { Ident, Int, Float, Str, Sym, End } kind = Kind::End;
  QString text;  // identifiers lower-cased in `key`, symbols as written
  QString key;
  QVariant value;
  int line = 0;
};

std::vector<Token> tokenize(const QString& source);

// Where a name's value lives.
struct Slot {
  enum class Where { Global, Local, Host } where = Where::Global;
  int index = -1;
};

struct Routine;
struct Builtin;

struct Expr {
  enum class Kind { Literal, Load, Index, Builtin, Host, Call, Unary, Binary } kind = Kind::Literal;
  int line = 0;
  QVariant value;  // Literal
  Slot slot;       // Load, Index
  QString op;      // Unary, Binary (lower case)
  const Builtin* builtin = nullptr;
  int host = -1;
  Routine* routine = nullptr;
  std::vector<std::unique_ptr<Expr>> args;
};
using ExprP = std::unique_ptr<Expr>;

struct Stmt;
using StmtP = std::unique_ptr<Stmt>;

struct CaseArm {
  std::vector<std::pair<ExprP, ExprP>> labels;  // value, or range when second is set
  StmtP body;
};

struct Stmt {
  enum class Kind { Assign, Eval, If, For, While, Repeat, Block, Case, Exit, Break, Continue } kind = Kind::Block;
  int line = 0;
  Slot target;  // Assign, For
  Type targetType = Type::Variant;
  ExprP expr;   // Assign value, Eval call, If/While/Repeat condition, For start, Case selector
  ExprP limit;  // For end
  bool down = false;
  std::vector<StmtP> body;  // Block, Repeat
  StmtP first, second;      // If then/else, For/While body, Case else
  std::vector<CaseArm> arms;
};

struct Routine {
  QString name;  // as written
  QString key;
  bool function = false;
  int line = 0;
  std::vector<Type> params;
  std::vector<Type> locals;  // parameters first, then declared locals, then the result
  int resultSlot = -1;
  StmtP body;  // null until its body is parsed
};

struct HostFn {
  QString name;
  int minArgs = 0, maxArgs = 0;
  HostFunction f;
};

struct Builtin {
  const char* name;
  int minArgs, maxArgs;
  QVariant (*f)(const QVariantList& args, const Limits& limits);
};
const Builtin* findBuiltin(const QString& key);

// Conversions and checks shared by the interpreter and the routines; they throw HostError.
bool isNumber(const QVariant& v);
bool isText(const QVariant& v);
double asFloat(const QVariant& v);
qlonglong asInt(const QVariant& v);
QString asText(const QVariant& v);
bool asBool(const QVariant& v);
QVariant checkedText(QString s, const Limits& limits);
QVariant defaultValue(Type t);
QVariant coerce(Type t, const QVariant& v);

struct Program {
  // Symbols, names lower-cased.
  QHash<QString, std::pair<Slot, Type>> globals;
  std::vector<Type> globalTypes;
  QHash<QString, QVariant> constants;
  QHash<QString, int> hostVariables;
  std::vector<QVariant> hostValues;
  QHash<QString, int> hostFunctionIndex;
  std::vector<HostFn> hostFunctions;
  std::vector<std::unique_ptr<Routine>> routines;
  QHash<QString, Routine*> routineIndex;
  StmtP main;
};

// Parses declarations (a unit) or a whole program into `p`; throws ScriptError.
void parseUnit(Program& p, const QString& source);
void parseProgram(Program& p, const QString& source);

void execute(const Program& p, const Limits& limits);

}  // namespace vd::script::detail
