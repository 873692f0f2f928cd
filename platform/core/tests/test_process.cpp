#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/core/process.h"
#include "platform/core/singleinstance.h"

namespace {

QCoreApplication& app() {
  static int argc = 1;
  static char arg0[] = "test_process";
  static char* argv[] = {arg0, nullptr};
  static QCoreApplication* a = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  return *QCoreApplication::instance();
}

TEST(Process, RunsWithArgumentsAndWaits) {
  QTemporaryDir dir;
  // The argument holds shell syntax: it must reach the program as one literal argument.
  const QString out = dir.filePath("out.txt");
  auto r =
      vd::runAndWait("/bin/sh", {"-c", "printf '%s' \"$1\" > \"$2\"; exit 3", "sh", "a; touch pwned", out}, dir.path());
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.exitCode, 3);
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("a; touch pwned"));
  EXPECT_FALSE(QFile::exists(dir.filePath("pwned")));
}

TEST(Process, MissingProgramDoesNotStart) {
  auto r = vd::runAndWait("/nonexistent/FdbBackup.exe", {"True"});
  EXPECT_FALSE(r.started);
  EXPECT_FALSE(r.error.isEmpty());
  EXPECT_FALSE(vd::startDetached("/nonexistent/x", {}));
}

TEST(SingleInstance, SecondCopyAsksTheFirstToComeForward) {
  app();
  const QString name = QStringLiteral("test-%1").arg(QCoreApplication::applicationPid());
  vd::SingleInstance first(name);
  ASSERT_TRUE(first.tryBecomeFirst());
  int raised = 0;
  QObject::connect(&first, &vd::SingleInstance::activationRequested, [&] { ++raised; });

  vd::SingleInstance second(name);
  EXPECT_FALSE(second.tryBecomeFirst());
  for (int i = 0; i < 1000 && raised == 0; ++i) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  EXPECT_EQ(raised, 1);

  vd::SingleInstance other(name + "-other");
  EXPECT_TRUE(other.tryBecomeFirst());
}

}  // namespace
