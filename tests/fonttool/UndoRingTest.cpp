#include "fonttool/UndoRing.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

QByteArray Record(int length, char fill) { return QByteArray(length, fill); }

TEST(UndoRing, PopsRecordsNewestFirst) {
  TUndoRing ring;
  EXPECT_EQ(ring.TopSize(), -1);
  EXPECT_FALSE(ring.Pop());
  ASSERT_TRUE(ring.Push(Record(10, 'a')));
  ASSERT_TRUE(ring.Push(Record(56, 'b')));
  ASSERT_TRUE(ring.Push(Record(1, 'c')));
  EXPECT_EQ(ring.Used(), 10 + 56 + 1 + 3 * 2);
  EXPECT_EQ(ring.TopSize(), 1);
  EXPECT_EQ(ring.Pop(), Record(1, 'c'));
  EXPECT_EQ(ring.Pop(), Record(56, 'b'));
  EXPECT_EQ(ring.TopSize(), 10);
  EXPECT_EQ(ring.Pop(), Record(10, 'a'));
  EXPECT_EQ(ring.TopSize(), -1);
  EXPECT_FALSE(ring.Pop());
}

TEST(UndoRing, RefusesRecordsLongerThanTheLengthField) {
  TUndoRing ring;
  ASSERT_TRUE(ring.Push(Record(20, 'a')));
  EXPECT_FALSE(ring.Push(Record(TUndoRing::kMaxRecord + 1, 'x')));
  EXPECT_EQ(ring.Pop(), Record(20, 'a'));  // nothing stored by the refused push
  EXPECT_TRUE(ring.Push(Record(TUndoRing::kMaxRecord, 'm')));
  EXPECT_EQ(ring.TopSize(), TUndoRing::kMaxRecord);
  EXPECT_EQ(ring.Pop(), Record(TUndoRing::kMaxRecord, 'm'));
}

// Records totalling more than the ring overwrite the oldest; the newest stay poppable in reverse
// order, across the wrap of the write position, and the overwritten ones are gone.
TEST(UndoRing, WrapsAndDropsTheOldestRecords) {
  TUndoRing ring;
  std::vector<QByteArray> pushed;
  for (int i = 0; i < 40; ++i) {
    const QByteArray record = Record(3000 + 37 * i, static_cast<char>('A' + i % 26));
    ASSERT_TRUE(ring.Push(record));
    pushed.push_back(record);
  }
  EXPECT_EQ(ring.Used(), TUndoRing::kSize - 1);  // full: the oldest record was cut
  EXPECT_LT(ring.Head(), 40 * 3000);                // the head wrapped
  int popped = 0;
  std::size_t bytes = 0;
  while (const std::optional<QByteArray> record = ring.Pop()) {
    ASSERT_EQ(*record, pushed[pushed.size() - 1 - popped]) << popped;
    bytes += record->size() + 2;
    ++popped;
  }
  EXPECT_GT(popped, 10);
  EXPECT_LT(popped, 40);
  EXPECT_LE(bytes, std::size_t(TUndoRing::kSize - 1));
  // The next older record did not fit whole in what was left.
  EXPECT_GT(bytes + pushed[pushed.size() - 1 - popped].size() + 2, std::size_t(TUndoRing::kSize - 1));
}

// Reachable tells, for the end of each record pushed, whether that record can still be popped:
// the newest ones can, the ones a wrap overwrote cannot, and neither can a popped record or a
// position inside a record.
TEST(UndoRing, ReachableKnowsWhichRecordsCanStillBePopped) {
  TUndoRing ring;
  std::vector<int> ends;
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(ring.Push(Record(3000 + 37 * i, 'r')));
    ends.push_back(ring.Head());
  }
  TUndoRing copy = ring;
  int poppable = 0;
  while (copy.Pop()) ++poppable;
  for (int i = 0; i < 40; ++i) EXPECT_EQ(ring.Reachable(ends[i]), i >= 40 - poppable) << i;
  EXPECT_FALSE(ring.Reachable(ends.back() - 1));
  ASSERT_TRUE(ring.Pop());
  EXPECT_FALSE(ring.Reachable(ends[39]));
  EXPECT_TRUE(ring.Reachable(ends[38]));
  ring.Clear();
  EXPECT_FALSE(ring.Reachable(0));
}

TEST(UndoRing, AFullRecordJustFitsAndClearEmptiesTheRing) {
  TUndoRing ring;
  // Exactly the free bytes (one byte of the ring always stays unused): nothing is dropped.
  ASSERT_TRUE(ring.Push(Record(TUndoRing::kMaxRecord, 'a')));
  ASSERT_TRUE(ring.Push(Record(TUndoRing::kSize - 1 - (TUndoRing::kMaxRecord + 2) - 2, 'b')));
  EXPECT_EQ(ring.Free(), 0);
  EXPECT_EQ(ring.Pop()->size(), TUndoRing::kSize - 1 - (TUndoRing::kMaxRecord + 2) - 2);
  EXPECT_EQ(ring.Pop(), Record(TUndoRing::kMaxRecord, 'a'));
  ASSERT_TRUE(ring.Push(Record(5, 'c')));
  ring.Clear();
  EXPECT_EQ(ring.TopSize(), -1);
  EXPECT_EQ(ring.Used(), 0);
}

TEST(UndoRing, RecordLayout) {
  TUndoRecord record;
  record.Offset = 0x01020304;
  record.Width = 12;
  record.Height = 0x0118;
  record.Data = QByteArray("\xAA\xBB", 2);
  const QByteArray bytes = EncodeUndoRecord(record);
  EXPECT_EQ(bytes, QByteArray("\x01\x02\x03\x04\x00\x0C\x01\x18\xAA\xBB", 10));
  const std::optional<TUndoRecord> back = DecodeUndoRecord(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Offset, 0x01020304);
  EXPECT_EQ(back->Width, 12);
  EXPECT_EQ(back->Height, 0x118);
  EXPECT_EQ(back->Data, record.Data);

  record.Offset = -1;  // the whole document
  EXPECT_TRUE(EncodeUndoRecord(record).startsWith(QByteArray("\xFF\xFF\xFF\xFF", 4)));
  EXPECT_EQ(DecodeUndoRecord(EncodeUndoRecord(record))->Offset, -1);
  EXPECT_FALSE(DecodeUndoRecord(QByteArray(7, '\0')));
}

}  // namespace
