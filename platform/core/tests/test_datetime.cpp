/*
 * Checks that TDateTime counts days from 1899-12-30 with the time of day as the fraction, and that
 * the process's clock and sleeper can be replaced for a test.
 */
#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/datetime.h"

using namespace vd;

TEST(TDateTime, CountsDaysFromTheEpoch) {
  struct Case {
    QDate date;
    double value;
  } cases[] = {
      {QDate(1899, 12, 30), 0},
      {QDate(1900, 1, 1), 2},
      {QDate(2026, 12, 16), 46372},
      {QDate(1899, 12, 29), -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TDateTime::fromDate(c.date).value, c.value);
    EXPECT_EQ(TDateTime{c.value}.toDate(), c.date);
  }
  EXPECT_TRUE(TDateTime::fromDate(QDate()).isEmpty());
}

TEST(TDateTime, KeepsTheTimeOfDayToTheMillisecond) {
  QDateTime dt(QDate(2026, 12, 16), QTime(18, 30, 15, 250));
  TDateTime t = TDateTime::fromDateTime(dt);
  // 18:30:15.250 is 66615.25 seconds, about 0.771 of a day, added to day 46372.
  EXPECT_DOUBLE_EQ(t.value, 46372 + (18 * 3600 + 30 * 60 + 15.25) / 86400.0);
  EXPECT_EQ(t.toDateTime(), dt);
  EXPECT_EQ(TDateTime::fromTime(QTime(12, 0)).value, 0.5);
}

TEST(Clock, InjectedClockAndSleeperNeverWait) {
  auto fixed = std::make_shared<FixedClock>(QDateTime(QDate(2026, 1, 2), QTime(8, 0)));
  setClock(fixed);
  // The fake sleeper shares the fixed clock and moves it forward instead of waiting, so 8:00:00
  // plus 1500 ms reads 8:00:01.500.
  auto fake = std::make_shared<FakeSleeper>(fixed);
  setSleeper(fake);
  sleeper().sleepMs(1500);
  EXPECT_EQ(vd::clock().now(), QDateTime(QDate(2026, 1, 2), QTime(8, 0, 1, 500)));
  EXPECT_EQ(fake->pauses, std::vector<int>{1500});
  // Null takes the replacements out again, so that later tests do not run on the fixed time.
  setClock(nullptr);
  setSleeper(nullptr);
  EXPECT_GT(vd::clock().now().date().year(), 2000);
}
