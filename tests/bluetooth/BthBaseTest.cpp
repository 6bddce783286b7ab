// The component base's message window: the library's range reaches the handler in order, other
// numbers do not, and an exception from a handler goes to the application's handler.
#include <gtest/gtest.h>

#include <QTest>
#include <QThread>
#include <thread>

#include "bluetooth/BthBase.h"

namespace {

class Recorder : public TBthBaseComponent {
 public:
  std::vector<std::pair<unsigned, std::intptr_t>> seen;
  Qt::HANDLE thread = nullptr;

 protected:
  void HandleMessage(platform::PostedMessage& message) override {
    thread = QThread::currentThreadId();
    seen.emplace_back(message.number, message.wparam);
    if (message.wparam == 99) throw EBthError(QStringLiteral("Client not connected."));
  }
};

TEST(BthBaseComponent, DeliversTheLibraryRangeInOrder) {
  Recorder component;
  const platform::MessageTarget target = component.WindowTarget();
  for (unsigned number : {4023u, 4024u, 4031u, 4123u, 4124u, 1025u}) target.Post(number, {}, number);
  ASSERT_TRUE(QTest::qWaitFor([&] { return component.seen.size() == 3; }, 2000));
  QCoreApplication::processEvents();
  EXPECT_EQ(component.seen, (std::vector<std::pair<unsigned, std::intptr_t>>{{4024, 4024}, {4031, 4031}, {4123, 4123}}));
}

TEST(BthBaseComponent, StackNoticesFromAnotherThreadArriveOnTheGuiThread) {
  Recorder component;
  const BthNotifyTarget* notify = component.WindowNotify();
  std::thread stack([notify] { notify->post(notify->context, 4037, 0x800200, 7); });
  stack.join();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !component.seen.empty(); }, 2000));
  EXPECT_EQ(component.seen.front(), (std::pair<unsigned, std::intptr_t>{4037, 0x800200}));
  EXPECT_EQ(component.thread, QThread::currentThreadId());
}

TEST(BthBaseComponent, AHandlersExceptionGoesToTheApplicationHandler) {
  std::vector<QString> reported;
  SetBthExceptionHandler([&](const std::exception& error) {
    const auto* bth = dynamic_cast<const EBthError*>(&error);
    reported.push_back(bth != nullptr ? bth->Message() : QString::fromLatin1(error.what()));
  });
  Recorder component;
  component.WindowTarget().Post(4031, {}, 99);
  component.WindowTarget().Post(4031, {}, 13);
  ASSERT_TRUE(QTest::qWaitFor([&] { return component.seen.size() == 2; }, 2000));
  SetBthExceptionHandler({});
  EXPECT_EQ(reported, std::vector<QString>{QStringLiteral("Client not connected.")});
  EXPECT_EQ(component.seen.back().second, 13);  // the next message still came
}

TEST(BthBaseComponent, PostsAfterTheComponentIsGoneAreDropped) {
  platform::MessageTarget target;
  {
    Recorder component;
    target = component.WindowTarget();
  }
  EXPECT_FALSE(target.Post(4031, {}, 13));
}

}  // namespace
