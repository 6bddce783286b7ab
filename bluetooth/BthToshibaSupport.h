#pragma once
// The notice target of the Toshiba stack's searches: the stack posts its notices to it from any
// thread, and the searching thread takes them from its queue until the one that ends the search
// comes.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include "bluetooth/BthBase.h"

class TBthToshibaSupport : public TBthBaseClass {
 public:
  TBthToshibaSupport();
  TBthToshibaSupport(const TBthToshibaSupport&) = delete;
  TBthToshibaSupport& operator=(const TBthToshibaSupport&) = delete;

  const BthNotifyTarget* Notify() const { return &notify_; }
  // Takes notices of the message number from the queue (others are dropped) until one whose
  // wparam ends answers true, and answers that wparam; 0 when timeoutMs passes first (< 0: no
  // limit).
  std::intptr_t WaitFor(std::uint32_t message, const std::function<bool(std::intptr_t)>& ends, int timeoutMs = -1);

 private:
  struct Notice {
    std::uint32_t message;
    std::intptr_t wparam;
  };
  static std::int32_t Post(void* context, std::uint32_t message, std::intptr_t wparam, std::intptr_t lparam);

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Notice> notices_;
  BthNotifyTarget notify_{};
};
