/*
 * Replaces the dialog host while a ScriptedDialogs object lives: the constructor keeps the
 * previous host, tests queue expected dialogs through operator->, and the destructor checks that
 * the script is done before putting that host back.
 */
#pragma once
// Scripted dialogs for one test; mismatches become test failures.
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/dialogscript.h"

namespace sharedtest {

class ScriptedDialogs {
 public:
  ScriptedDialogs()
      : script_(std::make_shared<vd::DialogScript>([](const QString& m) { ADD_FAILURE() << m.toStdString(); })) {
    previous_ = vd::setDialogHost(script_);
  }
  ~ScriptedDialogs() {
    script_->verifyDone();
    vd::setDialogHost(previous_);
  }
  vd::DialogScript* operator->() { return script_.get(); }

 private:
  std::shared_ptr<vd::DialogScript> script_;
  std::shared_ptr<vd::DialogHost> previous_;
};

inline QString u(const char* s) {
  return QString::fromUtf8(s);
}

}  // namespace sharedtest
