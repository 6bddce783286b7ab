#pragma once
// Local date and time and a millisecond tick count. Tests can fix either.

#include <QDateTime>
#include <cstdint>
#include <optional>

namespace platform {

class Clock {
 public:
  static QDateTime Now();            // local time (the fixed one when a test set it)
  static std::uint32_t TickCount();  // ms since an arbitrary start, wraps like GetTickCount

  static void SetNowForTest(std::optional<QDateTime> now);
  static void SetTickCountForTest(std::optional<std::uint32_t> ticks);
};

}  // namespace platform
