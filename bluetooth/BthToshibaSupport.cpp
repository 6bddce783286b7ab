#include "bluetooth/BthToshibaSupport.h"

#include <chrono>

TBthToshibaSupport::TBthToshibaSupport() {
  notify_.context = this;
  notify_.post = &TBthToshibaSupport::Post;
}

std::int32_t TBthToshibaSupport::Post(void* context, std::uint32_t message, std::intptr_t wparam, std::intptr_t) {
  auto* self = static_cast<TBthToshibaSupport*>(context);
  {
    std::lock_guard<std::mutex> lock(self->mutex_);
    self->notices_.push_back({message, wparam});
  }
  self->arrived_.notify_all();
  return 1;
}

std::intptr_t TBthToshibaSupport::WaitFor(std::uint32_t message, const std::function<bool(std::intptr_t)>& ends,
                                          int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    while (!notices_.empty()) {
      const Notice notice = notices_.front();
      notices_.pop_front();
      if (notice.message == message && ends(notice.wparam)) return notice.wparam;
    }
    if (timeoutMs < 0) {
      arrived_.wait(lock);
    } else if (arrived_.wait_until(lock, deadline) == std::cv_status::timeout && notices_.empty()) {
      return 0;
    }
  }
}
