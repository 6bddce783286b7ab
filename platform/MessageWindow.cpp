#include "platform/MessageWindow.h"

#include "platform/ReuseQueue.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QThread>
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
  bool queuedHere = false;          // guarded by mutex; on its thread's list of quiet posts
  MessageReceiver* receiver = nullptr;  // set once at creation, cleared with alive

  // GUI thread only.
  std::shared_ptr<const MessageWindow::Handler> handler;
  int receiverDepth = 0;  // nesting of the receiver's own event() on the call stack

  // wake: send the window's wake-up unless one is on its way; without, the caller delivers.
  bool Post(PostedMessage&& message, bool wake = true);
  bool PostCopy(unsigned number, const std::uint8_t* bytes, std::size_t size, std::intptr_t wparam,
                std::intptr_t lparam, bool wake = true);
  // Sends the wake-up unless one is on its way. Under the lock: the window cannot delete the
  // receiver between the check and the post.
  void WakeLocked();
  void Deliver(const std::shared_ptr<MessageQueueState>& self);
};

// The windows of this thread with messages posted without a wake-up (PostHere), and the hook
// that sends their wake-up should the thread's event loop go to sleep before a wait of ours
// delivered them.
struct QuietPosts {
  std::vector<std::weak_ptr<MessageQueueState>> states;
  QPointer<QAbstractEventDispatcher> hooked;
  static QuietPosts& ThisThread() {
    thread_local QuietPosts posts;
    return posts;
  }
  void Add(const std::shared_ptr<MessageQueueState>& state);
  // Empties the list: the windows still there, each no longer marked as listed.
  std::vector<std::shared_ptr<MessageQueueState>> Take();
  void WakeAll();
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

bool MessageQueueState::Post(PostedMessage&& message, bool wake) {
  std::lock_guard<std::mutex> lock(mutex);
  if (!alive) return false;
  queue.Push(std::move(message));
  if (wake) WakeLocked();
  return true;
}

void MessageQueueState::WakeLocked() {
  if (eventPending) return;
  eventPending = true;
  QCoreApplication::postEvent(receiver, new QEvent(kDeliverEvent));
}

void QuietPosts::Add(const std::shared_ptr<MessageQueueState>& state) {
  states.push_back(state);
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
  if (!dispatcher || hooked == dispatcher) return;
  hooked = dispatcher;
  QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                   [] { ThisThread().WakeAll(); }, Qt::DirectConnection);
}

std::vector<std::shared_ptr<MessageQueueState>> QuietPosts::Take() {
  std::vector<std::shared_ptr<MessageQueueState>> live;
  for (const auto& weak : states) {
    auto state = weak.lock();
    if (!state) continue;
    std::lock_guard<std::mutex> lock(state->mutex);
    state->queuedHere = false;
    live.push_back(std::move(state));
  }
  states.clear();
  return live;
}

void QuietPosts::WakeAll() {
  for (const auto& state : Take()) {
    std::lock_guard<std::mutex> lock(state->mutex);
    if (state->alive && !state->queue.Empty()) state->WakeLocked();
  }
}

bool MessageQueueState::PostCopy(unsigned number, const std::uint8_t* bytes, std::size_t size,
                                 std::intptr_t wparam, std::intptr_t lparam, bool wake) {
  PostedMessage message;
  message.number = number;
  message.wparam = wparam;
  message.lparam = lparam;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!alive) return false;
    message.data = payloads.Copy(bytes, size);
  }
  return Post(std::move(message), wake);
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

bool MessageTarget::PostHere(unsigned number, std::intptr_t wparam, std::intptr_t lparam) const {
  if (!state_) return false;
  PostedMessage message;
  message.number = number;
  message.wparam = wparam;
  message.lparam = lparam;
  // Only the window's own thread with an event loop can deliver it later; elsewhere it is an
  // ordinary post.
  bool own = false;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (!state_->alive) return false;
    own = state_->receiver->thread() == QThread::currentThread();
  }
  if (!own || !QAbstractEventDispatcher::instance(QThread::currentThread()))
    return state_->Post(std::move(message));
  bool listed = false;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (!state_->alive) return false;
    state_->queue.Push(std::move(message));
    // With a wake-up on its way the message goes with it; otherwise the thread's list holds it.
    if (!state_->eventPending && !state_->queuedHere) {
      state_->queuedHere = true;
      listed = true;
    }
  }
  if (listed) detail::QuietPosts::ThisThread().Add(state_);
  return true;
}

void DeliverQuietPosts() {
  auto& posts = detail::QuietPosts::ThisThread();
  if (posts.states.empty()) return;
  for (const auto& state : posts.Take()) state->Deliver(state);
}

bool MessageTarget::QueueCopyHere(unsigned number, const std::uint8_t* bytes, std::size_t size,
                                  std::intptr_t wparam, std::intptr_t lparam) const {
  if (!state_) return false;
  return state_->PostCopy(number, bytes, size, wparam, lparam, false);
}

void MessageTarget::DeliverHere() const {
  if (state_) state_->Deliver(state_);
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
