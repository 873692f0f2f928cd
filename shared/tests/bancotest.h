#pragma once
// A database of either engine with the tables the common routines read, made current in the context.
#include <gtest/gtest.h>

#include <memory>

#include "shared/contexto.h"
#include "tests/support/fixtures.h"

namespace sharedtest {

class BancoTest : public ::testing::TestWithParam<vd::Engine> {
 protected:
  void SetUp() override;
  void TearDown() override;
  void param(const QString& codigo, const QString& valor);
  bool firebird() const { return GetParam() == vd::Engine::Firebird; }

  std::unique_ptr<vd::test::TempFirebirdDatabase> fb;
  std::unique_ptr<vd::test::TempLocalDataFolder> local;
  std::shared_ptr<vd::Connection> db;
};

std::string engineName(const ::testing::TestParamInfo<vd::Engine>& info);

}  // namespace sharedtest
