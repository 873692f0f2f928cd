// The one QApplication of the test binary, made on first use (widgets need it; gtest's main makes none).
#pragma once

#include <QApplication>

namespace vd::util::test {

inline QApplication& app() {
  static int argc = 1;
  static char arg0[] = "test_util";
  static char* argv[] = {arg0, nullptr};
  static QApplication* a =
      qobject_cast<QApplication*>(QCoreApplication::instance()) ? nullptr : new QApplication(argc, argv);
  (void)a;
  return *qobject_cast<QApplication*>(QCoreApplication::instance());
}

}  // namespace vd::util::test
