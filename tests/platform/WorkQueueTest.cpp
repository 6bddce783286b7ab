#include "platform/WorkQueue.h"

#include <gtest/gtest.h>

#include <thread>

TEST(WorkQueue, HandsItemsToAnotherThreadInOrderAndEndsOnClose) {
  platform::WorkQueue<int> queue;
  std::vector<int> got;
  std::thread worker([&] {
    while (auto item = queue.Pop()) got.push_back(*item);
  });
  for (int i = 0; i < 100; ++i) queue.Push(i);
  queue.Close();
  worker.join();
  ASSERT_EQ(got.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(got[i], i);
  EXPECT_FALSE(queue.Push(1));
  EXPECT_FALSE(queue.Pop(0).has_value());
}
