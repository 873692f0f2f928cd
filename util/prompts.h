#pragma once
// util's messages and questions, behind a small interface so that a test can answer them from a script
// and the headless command can print them. (The suite's dialog service in platform/ui can take this
// place later: WidgetPrompts is the only implementation that shows windows.)
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <stdexcept>

namespace vd::util {

class Prompts {
 public:
  virtual ~Prompts() = default;
  virtual void message(const QString& text) = 0;  // plain notice
  virtual void error(const QString& text) = 0;    // the program's error box
  virtual bool confirm(const QString& text) = 0;  // caption "VENDRINO", question icon, Yes/No
};

// Answers from a script and records every text; an unexpected question fails loudly.
class ScriptedPrompts : public Prompts {
 public:
  void message(const QString& text) override { shown << text; }
  void error(const QString& text) override { errors << text; }
  bool confirm(const QString& text) override {
    asked << text;
    if (answers.empty()) throw std::logic_error("unexpected question: " + text.toStdString());
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
  QStringList shown, errors, asked;
  std::deque<bool> answers;
};

// Prints to a sink; every question is answered Yes (nobody is at the screen).
class ConsolePrompts : public Prompts {
 public:
  ConsolePrompts(std::function<void(const QString&)> out, std::function<void(const QString&)> err)
      : out_(std::move(out)), err_(std::move(err)) {}
  void message(const QString& text) override { out_(text); }
  void error(const QString& text) override { err_(text); }
  bool confirm(const QString& text) override {
    out_(text + QStringLiteral(" Sim"));
    return true;
  }

 private:
  std::function<void(const QString&)> out_, err_;
};

}  // namespace vd::util
