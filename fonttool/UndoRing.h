#pragma once
// The font editor's undo ring: a fixed ring of 66,560 bytes holding records of document bytes
// taken before a change. Each record is followed by its 2-byte length (big-endian), so the newest
// record is found from the two bytes before the write position. A new record that does not fit
// in the free bytes overwrites the oldest ones; the oldest position then moves to one past the
// write position, and records reaching behind it can no longer be popped.
//
// Record layout (TUndoRecord): offset (4 bytes, big-endian; 0xFFFFFFFF for the whole document),
// W (2 bytes), H (2 bytes), then the data; the length counts these 8 bytes and the data.

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <vector>

class TUndoRing {
 public:
  static constexpr int kSize = 66560;
  // Longest record: the largest value of the 2-byte length.
  static constexpr int kMaxRecord = 65535;

  TUndoRing();  // zeroed, empty

  // Forgets every record.
  void Clear();
  // Stores a record; false (nothing stored) when it is longer than kMaxRecord.
  bool Push(const QByteArray& record);
  // Length of the newest complete record, or -1 when there is none.
  int TopSize() const;
  // Removes the newest record and returns it; nothing when there is no complete record (or the
  // newest is empty).
  std::optional<QByteArray> Pop();
  // True while a complete record that ends at the position can still be popped (no newer
  // record overwrote it).
  bool Reachable(int end) const;

  int Used() const { return (head_ - tail_ + kSize) % kSize; }
  int Free() const { return (tail_ - head_ + kSize - 1) % kSize; }
  int Head() const { return head_; }
  int Tail() const { return tail_; }

 private:
  std::uint8_t At(int position) const { return ring_[static_cast<std::size_t>((position % kSize + kSize) % kSize)]; }
  void Put(std::uint8_t value);

  std::vector<std::uint8_t> ring_;
  int head_ = 0;
  int tail_ = 0;
};

// One record taken from the document.
struct TUndoRecord {
  std::int64_t Offset = -1;  // -1: the whole document
  int Width = 0;
  int Height = 0;
  QByteArray Data;
};
inline constexpr int kUndoHeaderSize = 8;
QByteArray EncodeUndoRecord(const TUndoRecord& record);
// Nothing for a record shorter than its 8-byte header.
std::optional<TUndoRecord> DecodeUndoRecord(const QByteArray& bytes);
