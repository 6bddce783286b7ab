#include "bluetooth/BthBase.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/Prompts.h"

namespace {

std::mutex exceptionHandlerMutex;
TBthExceptionHandler exceptionHandler;

}  // namespace

void SetBthExceptionHandler(TBthExceptionHandler handler) {
  std::lock_guard<std::mutex> lock(exceptionHandlerMutex);
  exceptionHandler = std::move(handler);
}

void BthHandleException(const std::exception& error) {
  TBthExceptionHandler handler;
  {
    std::lock_guard<std::mutex> lock(exceptionHandlerMutex);
    handler = exceptionHandler;
  }
  try {
    if (handler) {
      handler(error);
      return;
    }
    const auto* bth = dynamic_cast<const EBthError*>(&error);
    platform::ShowError(bth != nullptr ? bth->Message() : QString::fromLocal8Bit(error.what()));
  } catch (...) {
    // The handler of last resort raises nothing further.
  }
}

TBthMessageWindow::TBthMessageWindow(Handler handler)
    : handler_(std::move(handler)),
      window_([this](platform::PostedMessage& message) {
        if (message.number < kBthMessageFirst || message.number > kBthMessageLast) return;
        if (!handler_) return;
        try {
          handler_(message);
        } catch (const std::exception& error) {
          BthHandleException(error);
        } catch (...) {
          BthHandleException(std::runtime_error("Unknown exception in a Bluetooth message handler"));
        }
      }),
      target_(window_.Target()) {
  notify_.context = &target_;
  notify_.post = &TBthMessageWindow::PostFromStack;
}

int32_t TBthMessageWindow::PostFromStack(void* context, uint32_t message, intptr_t wparam,
                                         intptr_t lparam) {
  const auto* target = static_cast<const platform::MessageTarget*>(context);
  return target->Post(message, {}, wparam, lparam) ? 1 : 0;
}

TBthBaseComponent::TBthBaseComponent(QObject* owner)
    : QObject(owner), window_([this](platform::PostedMessage& message) { HandleMessage(message); }) {}

TBthBaseComponent::~TBthBaseComponent() = default;

namespace {

struct WorkerCount {
  std::mutex mutex;
  std::condition_variable ended;
  int running = 0;
};

WorkerCount& Workers() {
  static WorkerCount* workers = new WorkerCount;  // never destroyed: a worker may end at exit
  return *workers;
}

}  // namespace

void TBthWorkers::Start(std::function<void()> work) {
  {
    std::lock_guard<std::mutex> lock(Workers().mutex);
    ++Workers().running;
  }
  std::thread([work = std::move(work)]() mutable {
    {
      const std::function<void()> run = std::move(work);
      try {
        run();
      } catch (...) {
        // Workers report through their messages; nothing leaves the thread.
      }
    }
    std::lock_guard<std::mutex> lock(Workers().mutex);
    --Workers().running;
    Workers().ended.notify_all();
  }).detach();
}

void TBthWorkers::WaitAll() {
  std::unique_lock<std::mutex> lock(Workers().mutex);
  Workers().ended.wait(lock, [] { return Workers().running == 0; });
}

int TBthWorkers::Running() {
  std::lock_guard<std::mutex> lock(Workers().mutex);
  return Workers().running;
}
