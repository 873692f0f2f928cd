#pragma once
// Dates as the suite stores them: days since 30/12/1899, the fraction the time of day; 0 means empty.
#include <QDateTime>

namespace vd {

struct TDateTime {
  double value = 0;

  static TDateTime fromDate(QDate date);
  static TDateTime fromDateTime(const QDateTime& dt);
  static TDateTime fromTime(QTime time);
  bool isEmpty() const { return value == 0; }
  QDate toDate() const;
  QTime toTime() const;
  QDateTime toDateTime() const;  // local time
  friend auto operator<=>(TDateTime, TDateTime) = default;
};

}  // namespace vd
