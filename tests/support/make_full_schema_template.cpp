// Makes the whole-schema template database of this build (the test suite's fixture step), so that the
// tests that need it start with it in place and only copy it.
#include <QCoreApplication>
#include <cstdio>
#include <exception>

#include "tests/support/fixtures.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  try {
    std::printf("%s\n", qPrintable(vd::test::fullSchemaTemplate()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
