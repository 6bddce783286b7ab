#pragma once
// What a simulated printer still has to send, each item at its own time: the poll time-out until
// the next one is due, and the items due now in due order (items due at the same time go in the
// order they were added).

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace sim {

inline std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Item: any type with a member `std::int64_t dueMs` (a NowMs() time).
template <typename Item>
class DueQueue {
 public:
  void Add(Item item) { items_.push_back(std::move(item)); }
  bool Empty() const { return items_.empty(); }

  // Milliseconds until the next item is due (0 when one is due already); -1 when none waits.
  int TimeoutMs() const {
    if (items_.empty()) return -1;
    const auto next = std::min_element(items_.begin(), items_.end(), Earlier);
    return static_cast<int>(std::max<std::int64_t>(0, next->dueMs - NowMs()));
  }

  // Hands every item due now to send, in due order, and drops them. Stops at the first item that
  // send refuses (returns false) and returns false then.
  template <typename Send>
  bool SendDue(Send send) {
    std::stable_sort(items_.begin(), items_.end(), Earlier);
    const std::int64_t now = NowMs();
    auto it = items_.begin();
    for (; it != items_.end() && it->dueMs <= now; ++it) {
      if (!send(*it)) return false;
    }
    items_.erase(items_.begin(), it);
    return true;
  }

 private:
  static bool Earlier(const Item& a, const Item& b) { return a.dueMs < b.dueMs; }
  std::vector<Item> items_;
};

}  // namespace sim
