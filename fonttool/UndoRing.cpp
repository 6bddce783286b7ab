#include "fonttool/UndoRing.h"

TUndoRing::TUndoRing() : ring_(kSize, 0) {}

void TUndoRing::Clear() {
  head_ = 0;
  tail_ = 0;
}

void TUndoRing::Put(std::uint8_t value) {
  ring_[static_cast<std::size_t>(head_)] = value;
  head_ = (head_ + 1) % kSize;
}

bool TUndoRing::Push(const QByteArray& record) {
  const int length = static_cast<int>(record.size());
  if (length > kMaxRecord) return false;
  const int freeBytes = Free();
  for (const char byte : record) Put(static_cast<std::uint8_t>(byte));
  Put(static_cast<std::uint8_t>(length >> 8));
  Put(static_cast<std::uint8_t>(length & 0xFF));
  if (freeBytes < length + 2) tail_ = (head_ + 1) % kSize;
  return true;
}

int TUndoRing::TopSize() const {
  const int used = Used();
  if (used < 2) return -1;
  const int length = (At(head_ - 2) << 8) | At(head_ - 1);
  return used >= length + 2 ? length : -1;
}

std::optional<QByteArray> TUndoRing::Pop() {
  const int length = TopSize();
  if (length <= 0) return std::nullopt;
  head_ = (head_ - length - 2 + kSize) % kSize;
  QByteArray record(length, Qt::Uninitialized);
  for (int i = 0; i < length; ++i) record[i] = static_cast<char>(At(head_ + i));
  return record;
}

bool TUndoRing::Reachable(int end) const {
  int position = head_;
  int left = Used();
  while (left >= 2) {
    const int length = (At(position - 2) << 8) | At(position - 1);
    if (left < length + 2) return false;
    if (position == end) return true;
    position = (position - length - 2 + kSize) % kSize;
    left -= length + 2;
  }
  return false;
}

QByteArray EncodeUndoRecord(const TUndoRecord& record) {
  QByteArray bytes;
  bytes.reserve(kUndoHeaderSize + record.Data.size());
  const auto offset = static_cast<std::uint32_t>(record.Offset < 0 ? 0xFFFFFFFFu : record.Offset);
  for (int shift = 24; shift >= 0; shift -= 8) bytes.append(static_cast<char>(offset >> shift));
  bytes.append(static_cast<char>(record.Width >> 8)).append(static_cast<char>(record.Width));
  bytes.append(static_cast<char>(record.Height >> 8)).append(static_cast<char>(record.Height));
  bytes.append(record.Data);
  return bytes;
}

std::optional<TUndoRecord> DecodeUndoRecord(const QByteArray& bytes) {
  if (bytes.size() < kUndoHeaderSize) return std::nullopt;
  auto byte = [&bytes](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
  TUndoRecord record;
  const std::uint32_t offset = (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
  record.Offset = offset == 0xFFFFFFFFu ? -1 : std::int64_t(offset);
  record.Width = static_cast<int>((byte(4) << 8) | byte(5));
  record.Height = static_cast<int>((byte(6) << 8) | byte(7));
  record.Data = bytes.mid(kUndoHeaderSize);
  return record;
}
