/*
 * Converts between Qt dates and times and a day count, with the date in the whole part and the
 * time in the fraction; invalid Qt input becomes the empty value 0.
 */
#include "platform/core/datetime.h"

#include <cmath>

namespace vd {
namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
}  // namespace

TDateTime TDateTime::fromDate(QDate date) {
  return date.isValid() ? TDateTime{double(kEpoch.daysTo(date))} : TDateTime{};
}

TDateTime TDateTime::fromTime(QTime time) {
  return time.isValid() ? TDateTime{time.msecsSinceStartOfDay() / kMsPerDay} : TDateTime{};
}

TDateTime TDateTime::fromDateTime(const QDateTime& dt) {
  if (!dt.isValid()) return {};
  double days = double(kEpoch.daysTo(dt.date()));
  double frac = dt.time().msecsSinceStartOfDay() / kMsPerDay;
  // Before the epoch the fraction still counts forward from midnight, as the stored format has it.
  return TDateTime{days >= 0 ? days + frac : days - frac};
}

QDate TDateTime::toDate() const {
  // Cutting toward zero undoes the subtraction in fromDateTime: -1.25 is 29/12/1899 at 06:00,
  // while floor would give the 28th.
  return kEpoch.addDays(static_cast<qint64>(std::trunc(value)));
}

QTime TDateTime::toTime() const {
  double frac = std::fabs(value - std::trunc(value));
  qint64 ms = std::llround(frac * kMsPerDay);
  // A fraction just under 1 can round up to a full day, which QTime does not accept.
  if (ms >= 86400000) ms = 86399999;
  return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
}

QDateTime TDateTime::toDateTime() const {
  return QDateTime(toDate(), toTime());
}

}  // namespace vd
