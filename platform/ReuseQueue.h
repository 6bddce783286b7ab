#pragma once
// Storage that is kept for the next use, for queues that fill and empty over and over (a block
// for the writer thread, a message for the GUI thread): once they have grown to their working
// size they allocate nothing. Neither is thread-safe; their owners lock around them.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace platform {

// A first-in first-out queue whose items live in one vector, taken from the front by an index.
template <typename T>
class ReuseQueue {
 public:
  bool Empty() const { return head_ == items_.size(); }
  std::size_t Size() const { return items_.size() - head_; }
  void Push(T item) { items_.push_back(std::move(item)); }
  // The front item, moved out. The queue must not be empty.
  T Take() {
    T item = std::move(items_[head_++]);
    if (head_ == items_.size()) {
      items_.clear();  // keeps the capacity
      head_ = 0;
    } else if (head_ >= 64 && head_ * 2 >= items_.size()) {
      // A queue that never runs empty: drop the taken slots now and then.
      items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
      head_ = 0;
    }
    return item;
  }
  void Clear() {
    items_.clear();
    head_ = 0;
  }

 private:
  std::vector<T> items_;
  std::size_t head_ = 0;
};

// Byte buffers given back after use, handed out again for the next copy of bytes.
class BufferPool {
 public:
  static constexpr std::size_t kKeep = 8;             // buffers kept at most
  static constexpr std::size_t kLargest = 64 * 1024;  // a larger buffer is freed

  // A buffer holding a copy of the bytes (a kept one when there is one).
  std::vector<std::uint8_t> Copy(const std::uint8_t* bytes, std::size_t size) {
    std::vector<std::uint8_t> buffer;
    if (!spare_.empty()) {
      buffer = std::move(spare_.back());
      spare_.pop_back();
    }
    buffer.resize(size);
    if (size > 0) std::memcpy(buffer.data(), bytes, size);
    return buffer;
  }
  // Keeps the buffer's storage for a later Copy.
  void GiveBack(std::vector<std::uint8_t>&& buffer) {
    if (buffer.capacity() == 0 || buffer.capacity() > kLargest || spare_.size() >= kKeep) return;
    if (spare_.capacity() < kKeep) spare_.reserve(kKeep);
    buffer.clear();
    spare_.push_back(std::move(buffer));
  }

 private:
  std::vector<std::vector<std::uint8_t>> spare_;
};

}  // namespace platform
