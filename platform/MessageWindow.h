#pragma once
// A hidden window that receives posted messages (a number plus an owned payload) from any thread
// and delivers them, in the order they were posted, on the GUI thread. Worker threads hold a
// MessageTarget, which stays valid after the window is gone: a post to a destroyed window is
// dropped safely and reports false.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

struct PostedMessage {
  unsigned number = 0;
  std::vector<std::uint8_t> data;  // owned payload, e.g. a received chunk
  std::intptr_t wparam = 0;
  std::intptr_t lparam = 0;
};

namespace detail {
struct MessageQueueState;
}

// Copyable handle through which any thread posts to a window.
class MessageTarget {
 public:
  MessageTarget() = default;
  // Thread-safe. Returns false (and drops the message) when the window no longer exists.
  bool Post(PostedMessage message) const;
  bool Post(unsigned number, std::vector<std::uint8_t> data = {}, std::intptr_t wparam = 0,
            std::intptr_t lparam = 0) const;
  // The same with a copy of the bytes as the payload, made in a buffer that an earlier message
  // gave back once it was handled: a steady stream of messages allocates nothing.
  bool PostCopy(unsigned number, const std::uint8_t* bytes, std::size_t size, std::intptr_t wparam = 0,
                std::intptr_t lparam = 0) const;
  bool Valid() const;
  // On the window's own thread only: posts without sending a wake-up. The message is delivered
  // by the next wait of Pump on this thread (DeliverQuietPosts), or else by the wake-up sent when
  // the thread's event loop is about to sleep: a poster that returns to a wait saves the wake-up.
  bool PostHere(unsigned number, std::intptr_t wparam = 0, std::intptr_t lparam = 0) const;
  // On the window's own thread only: queues the message as PostCopy does but sends no wake-up;
  // the caller delivers it with DeliverHere() before it returns to the event loop.
  bool QueueCopyHere(unsigned number, const std::uint8_t* bytes, std::size_t size, std::intptr_t wparam = 0,
                     std::intptr_t lparam = 0) const;
  // On the window's own thread only: delivers every message posted so far at once, as the
  // window's wake-up would, so that a message posted on that thread needs no wake-up. A handler
  // may destroy the window (or whatever posted) meanwhile.
  void DeliverHere() const;

 private:
  friend class MessageWindow;
  std::shared_ptr<detail::MessageQueueState> state_;
};

// Delivers what this thread posted with PostHere (Pump calls it before it sleeps).
void DeliverQuietPosts();

class MessageWindow {
 public:
  using Handler = std::function<void(PostedMessage&)>;
  // Create on the GUI thread. The handler runs on the GUI thread for every message.
  explicit MessageWindow(Handler handler = {});
  ~MessageWindow();
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  void SetHandler(Handler handler);
  MessageTarget Target() const;
  // Convenience for GUI-thread code: same as Target().Post(...).
  bool Post(unsigned number, std::vector<std::uint8_t> data = {}, std::intptr_t wparam = 0,
            std::intptr_t lparam = 0) const;
  // Delivers every message posted so far (used by tests and by synchronous shutdown).
  void DeliverPending();

 private:
  std::shared_ptr<detail::MessageQueueState> state_;
};

}  // namespace platform
