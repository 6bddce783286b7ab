#include "platform/MessageWindow.h"

#include "platform/ReuseQueue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <mutex>

namespace platform {

namespace detail {

class MessageReceiver;

// Shared between the window (GUI thread) and every MessageTarget (any thread).
struct MessageQueueState {
  std::mutex mutex;
  ReuseQueue<PostedMessage> queue;  // guarded by mutex
  BufferPool payloads;              // guarded by mutex; payloads of handled messages
  bool alive = true;                // guarded by mutex; false once the window is gone
  bool eventPending = false;        // guarded by mutex; a wake-up event is on its way
  MessageReceiver* receiver = nullptr;  // set once at creation, cleared with alive

  // GUI thread only.
  std::shared_ptr<const MessageWindow::Handler> handler;
  int receiverDepth = 0;  // nesting of the receiver's own event() on the call stack

  bool Post(PostedMessage&& message);
  bool PostCopy(unsigned number, const std::uint8_t* bytes, std::size_t size, std::intptr_t wparam,
                std::intptr_t lparam);
  void Deliver(const std::shared_ptr<MessageQueueState>& self);
};

const QEvent::Type kDeliverEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Lives on the GUI thread; a posted event to it makes the queue run there.
class MessageReceiver : public QObject {
 public:
  explicit MessageReceiver(std::weak_ptr<MessageQueueState> state) : state_(std::move(state)) {}

  bool event(QEvent* e) override {
    if (e->type() != kDeliverEvent) return QObject::event(e);
    if (auto state = state_.lock()) {
      ++state->receiverDepth;
      state->Deliver(state);
      --state->receiverDepth;
    }
    return true;
  }

 private:
  std::weak_ptr<MessageQueueState> state_;
};

bool MessageQueueState::Post(PostedMessage&& message) {
  std::lock_guard<std::mutex> lock(mutex);
  if (!alive) return false;
  queue.Push(std::move(message));
  if (!eventPending) {
    eventPending = true;
    // Under the lock: the window cannot delete the receiver between the check and the post.
    QCoreApplication::postEvent(receiver, new QEvent(kDeliverEvent));
  }
  return true;
}

bool MessageQueueState::PostCopy(unsigned number, const std::uint8_t* bytes, std::size_t size,
                                 std::intptr_t wparam, std::intptr_t lparam) {
  PostedMessage message;
  message.number = number;
  message.wparam = wparam;
  message.lparam = lparam;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!alive) return false;
    message.data = payloads.Copy(bytes, size);
  }
  return Post(std::move(message));
}

// Delivers one message at a time, so that a handler that waits in the event loop (and so
// re-enters here) still sees every message in the order it was posted.
void MessageQueueState::Deliver(const std::shared_ptr<MessageQueueState>& self) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    eventPending = false;  // later posts send a new wake-up, also while a handler runs
  }
  for (;;) {
    PostedMessage message;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (!alive || queue.Empty()) break;
      message = queue.Take();
    }
    // A copy, so that the handler may replace itself or destroy the window.
    const std::shared_ptr<const MessageWindow::Handler> current = handler;
    if (current && *current) (*current)(message);
    std::lock_guard<std::mutex> lock(mutex);
    payloads.GiveBack(std::move(message.data));
  }
  (void)self;  // keeps this state alive while handlers run
}

}  // namespace detail

bool MessageTarget::Post(PostedMessage message) const {
  if (!state_) return false;
  return state_->Post(std::move(message));
}

bool MessageTarget::Post(unsigned number, std::vector<std::uint8_t> data, std::intptr_t wparam,
                         std::intptr_t lparam) const {
  PostedMessage message;
  message.number = number;
  message.data = std::move(data);
  message.wparam = wparam;
  message.lparam = lparam;
  return Post(std::move(message));
}

bool MessageTarget::PostCopy(unsigned number, const std::uint8_t* bytes, std::size_t size,
                             std::intptr_t wparam, std::intptr_t lparam) const {
  if (!state_) return false;
  return state_->PostCopy(number, bytes, size, wparam, lparam);
}

bool MessageTarget::Valid() const {
  if (!state_) return false;
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->alive;
}

MessageWindow::MessageWindow(Handler handler) : state_(std::make_shared<detail::MessageQueueState>()) {
  state_->receiver = new detail::MessageReceiver(state_);
  SetHandler(std::move(handler));
}

MessageWindow::~MessageWindow() {
  detail::MessageReceiver* receiver = nullptr;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->alive = false;
    state_->queue.Clear();
    receiver = state_->receiver;
    state_->receiver = nullptr;
  }
  state_->handler.reset();
  // Destroyed from inside one of its own handlers: the receiver is still on the call stack.
  if (state_->receiverDepth > 0) {
    receiver->deleteLater();
  } else {
    delete receiver;  // also removes its pending wake-up event
  }
}

void MessageWindow::SetHandler(Handler handler) {
  state_->handler = std::make_shared<const Handler>(std::move(handler));
}

MessageTarget MessageWindow::Target() const {
  MessageTarget target;
  target.state_ = state_;
  return target;
}

bool MessageWindow::Post(unsigned number, std::vector<std::uint8_t> data, std::intptr_t wparam,
                         std::intptr_t lparam) const {
  return Target().Post(number, std::move(data), wparam, lparam);
}

void MessageWindow::DeliverPending() { state_->Deliver(state_); }

}  // namespace platform
