#include "platform/Clock.h"

#include <atomic>
#include <mutex>
#include <time.h>

namespace platform {

namespace {

std::mutex g_nowMutex;
std::optional<QDateTime> g_fixedNow;

// Fixed tick count: the low 32 bits hold the value, bit 32 says whether one is set.
std::atomic<std::uint64_t> g_fixedTicks{0};
constexpr std::uint64_t kTicksSet = std::uint64_t{1} << 32;

}  // namespace

QDateTime Clock::Now() {
  {
    std::lock_guard<std::mutex> lock(g_nowMutex);
    if (g_fixedNow) return *g_fixedNow;
  }
  return QDateTime::currentDateTime();
}

std::uint32_t Clock::TickCount() {
  const std::uint64_t fixed = g_fixedTicks.load(std::memory_order_relaxed);
  if (fixed & kTicksSet) return static_cast<std::uint32_t>(fixed);
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  const std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                           static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(ms);  // wraps after 49.7 days, like the Windows counter
}

void Clock::SetNowForTest(std::optional<QDateTime> now) {
  std::lock_guard<std::mutex> lock(g_nowMutex);
  g_fixedNow = std::move(now);
}

void Clock::SetTickCountForTest(std::optional<std::uint32_t> ticks) {
  g_fixedTicks.store(ticks ? (kTicksSet | *ticks) : 0, std::memory_order_relaxed);
}

}  // namespace platform
