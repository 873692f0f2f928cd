/*
 * Loads real and broken libraries through vd::Plugin and checks the error kept after each failure,
 * then tests the folder containment check on plain path strings. The library that loads is the Qt
 * core one already in the process, so no plugin has to be built for the test.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include "platform/core/plugin.h"

namespace {

// The Qt core library this test is linked with: a real shared object at a known absolute path.
QString qtCorePath() {
  // dladdr names the shared object that holds the given address, which spares the test a fixed
  // install path.
  Dl_info info{};
  EXPECT_NE(dladdr(reinterpret_cast<void*>(&qVersion), &info), 0);
  return QString::fromLocal8Bit(info.dli_fname);
}

TEST(Plugin, LoadsByAbsolutePathAndResolves) {
  vd::Plugin p;
  ASSERT_TRUE(p.load(qtCorePath())) << p.errorText().toStdString();
  using VersionFn = const char* (*)();
  auto fn = p.resolveAs<VersionFn>("qVersion");
  ASSERT_NE(fn, nullptr);
  EXPECT_STREQ(fn(), qVersion());
  EXPECT_EQ(p.resolve("vd_no_such_export"), nullptr);
  EXPECT_EQ(p.error(), vd::Plugin::Error::SymbolMissing);
}

TEST(Plugin, RefusesAndReportsEachFailureApart) {
  QTemporaryDir dir;
  const QString garbage = dir.filePath("broken.so");
  QFile f(garbage);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a library");
  f.close();

  // An absolute path containing .. is expected to give NotAbsolute, and a folder that exists
  // NotFound.
  const struct {
    QString path;
    vd::Plugin::Error error;
  } cases[] = {
      {QStringLiteral("libQt6Core.so.6"), vd::Plugin::Error::NotAbsolute},
      {dir.path() + "/../x/lib.so", vd::Plugin::Error::NotAbsolute},
      {QString(), vd::Plugin::Error::NotAbsolute},
      {dir.filePath("missing.so"), vd::Plugin::Error::NotFound},
      {dir.path(), vd::Plugin::Error::NotFound},
      {garbage, vd::Plugin::Error::LoadFailed},
  };
  for (const auto& c : cases) {
    vd::Plugin p;
    EXPECT_FALSE(p.load(c.path)) << c.path.toStdString();
    EXPECT_EQ(p.error(), c.error) << c.path.toStdString();
    EXPECT_FALSE(p.isLoaded());
  }
}

TEST(Plugin, PathInsideRoot) {
  EXPECT_TRUE(vd::isPathInside("/opt/v/BPL/a.so", "/opt/v"));
  EXPECT_TRUE(vd::isPathInside("/opt/v/BPL/a.so", "/opt/v/"));
  // /opt/vx starts with the same characters as /opt/v but is another folder, so a bare prefix
  // comparison would fail here.
  EXPECT_FALSE(vd::isPathInside("/opt/vx/a.so", "/opt/v"));
  EXPECT_FALSE(vd::isPathInside("/opt/v/../etc/a.so", "/opt/v"));
  EXPECT_FALSE(vd::isPathInside("BPL/a.so", "/opt/v"));
}

}  // namespace
