#pragma once
// Messages and questions of the sale program go through one service, so that tests answer them from a
// script and read their exact texts. Also the silent abort of an event handler and the input gate that
// blocks keyboard and mouse while a device or a long event runs.
#include <QString>
#include <QStringList>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"

class QWidget;

namespace riziza {

enum class DialogKind {
  Notice,       // the suite's modal notice (MensagemSistema)
  Error,        // message box with the error icon
  Information,  // message box with the information icon
  Warning,      // message box with the exclamation icon
  Question      // Yes/No question
};

struct DialogRequest {
  DialogKind kind = DialogKind::Notice;
  QString title;
  QString text;
  bool defaultNo = false;  // a question whose No button is the one Enter presses
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual void show(const DialogRequest& request) = 0;
  // True for Yes.
  virtual bool ask(const DialogRequest& request) = 0;
};

// The suite's dialogs through the shared dialog host (what the running program uses).
class WidgetDialogs final : public Dialogs {
 public:
  void show(const DialogRequest& request) override;
  bool ask(const DialogRequest& request) override;
};

// Records every dialog; questions take their answers from a queue (an unexpected question throws).
class ScriptedDialogs final : public Dialogs {
 public:
  void show(const DialogRequest& request) override;
  bool ask(const DialogRequest& request) override;
  void answer(bool yes) { answers_.push_back(yes); }
  std::vector<DialogRequest> shown;
  QStringList texts() const;
  // Runs while each dialog is "open" (a test can inspect the screen at that moment).
  std::function<void(const DialogRequest&)> onShow;

 private:
  std::deque<bool> answers_;
};

Dialogs& dialogs();
void setDialogs(std::shared_ptr<Dialogs> d);  // nullptr restores the real message boxes

// A handler that ends its operation quietly throws the platform's silent abort; the guard at the slot
// boundary catches it.
using SilentAbort = vd::SilentAbort;
[[noreturn]] inline void abortSilently() {
  vd::abortSilently();
}

// Keyboard and mouse input of the whole program (the platform's gate, shared with the common routines),
// blocked during device work and long events.
class InputGate {
 public:
  static void block() { vd::inputGate().block(); }
  static void unblock() { vd::inputGate().unblock(); }
  static bool blocked() { return vd::inputGate().isBlocked(); }
};

// Runs a handler: a silent abort ends it quietly, any other error is shown as the program's error box;
// the input gate is released in every case. Nothing escapes into the event loop.
void guarded(const std::function<void()>& handler);

// The suite's notice: releases the input gate, then shows the text.
void MensagemSistema(const QString& text);
// Message box titled "VENDRINO - Venda Balcão" ("E": error icon, else information).
void MensagemRiziza(const QString& text, const QString& kind);

}  // namespace riziza
