#pragma once
// A small Pascal-like script dialect for the print models an installation keeps as text files.
//
// Why our own dialect and not an embedded interpreter of a real language: the installations' models
// are written in a Pascal syntax, and a script must reach only what the host hands it. A dialect whose
// whole vocabulary is the few statements below, the text and number routines of this file and the
// functions the host registers has no file, process, network or database access to take away: a name
// outside that vocabulary does not compile. Every run is bounded in steps, call depth, text length and
// output, so a broken or endless script ends with a message naming its line, never with a hang.
//
// The language: "program x;" (optional), "var" and "const" sections, procedures and functions (value
// parameters, "Result" or the function's name as its result, "Exit"), "begin ... end." as the main
// block; statements ":=", calls, "if/then/else", "for/to/downto/do", "while/do", "repeat/until",
// "case/of/else", "break", "continue"; operators "+ - * / div mod and or xor not = <> < > <= >=";
// literals 12, 1.5, 'text' ('' for a quote, #13 for a character code), True, False; comments //, { }
// and (* *). Names are compared without regard to case. Types: Integer (and its kin), Double (and its
// kin), String, Char, Boolean, Variant.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

namespace vd::script {

// A fault of a script: its line (1-based, 0 when unknown) and a text for the operator.
class ScriptError : public std::exception {
 public:
  ScriptError(int line, QString text);
  int line() const { return line_; }
  const QString& text() const { return text_; }
  // "Linha <n>: <text>".
  QString message() const;
  const char* what() const noexcept override { return bytes_.constData(); }

 private:
  int line_;
  QString text_;
  QByteArray bytes_;
};

// A host function's fault (bad argument, unknown table): the script's run stops at the calling line.
class HostError : public std::exception {
 public:
  explicit HostError(QString text) : text_(std::move(text)), bytes_(text_.toUtf8()) {}
  const QString& text() const { return text_; }
  const char* what() const noexcept override { return bytes_.constData(); }

 private:
  QString text_;
  QByteArray bytes_;
};

struct Limits {
  qint64 steps = 5'000'000;        // statements and loop turns of one run
  int callDepth = 200;             // nested procedure and function calls
  qsizetype textLength = 1 << 20;  // characters of one text value
};

// Values are QVariant holding bool, qlonglong, double or QString.
using HostFunction = std::function<QVariant(const QVariantList&)>;

class Script {
 public:
  Script();
  ~Script();
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;

  // Read-only names the script sees; a script cannot assign to them.
  void addVariable(const QString& name, const QVariant& value);
  // A callable function with its number of arguments.
  void addFunction(const QString& name, int minArgs, int maxArgs, HostFunction f);
  void setLimits(const Limits& limits);

  // Declarations (var, const, procedures, functions) that the main text may use, such as an
  // installation's shared unit. Throws ScriptError.
  void addUnit(const QString& source);
  // Compiles the main text; throws ScriptError with the line of the first fault.
  void compile(const QString& source);
  // Runs the compiled text from fresh globals; throws ScriptError with the line where it stopped.
  void run();

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace vd::script
