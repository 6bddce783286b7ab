// The application's handler of exceptions that leave an event handler: the error text in a box
// with the program's title, and the program goes on.
#include "platform/Application.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/Prompts.h"
#include "platform/Pump.h"
#include "tests/support/ScriptedPrompter.h"

namespace {

using platform::Pump;

// Qt's widget library is built without exception support: the frames of Qt an exception passes
// on its way to the application's handler free nothing of their own (a mouse event's point, a
// button's guard, and the count of that guard's object). Those few bytes are Qt's, not the
// program's, and are not counted in the test that throws through a button.
struct QtFramesSkipped {
#if defined(__SANITIZE_ADDRESS__)
  __lsan::ScopedDisabler disabler;
#endif
};

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetProgramTitle(QStringLiteral("Tessaro Ver1.516")); }
  void TearDown() override { platform::SetProgramTitle(QString()); }
  ScopedScriptedPrompter prompts;
};

TEST_F(ApplicationTest, AnExceptionFromAButtonHandlerShowsItsTextAndTheProgramGoesOn) {
  ASSERT_NE(dynamic_cast<platform::Application*>(QCoreApplication::instance()), nullptr);
  const QtFramesSkipped skipped;
  QPushButton button(QStringLiteral("F2"));
  button.resize(80, 30);
  button.show();
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, [&] {
    if (++clicks <= 2) throw std::runtime_error("Cannot bind UDP port 5001: Address already in use");
  });

  QTest::mouseClick(&button, Qt::LeftButton);
  ASSERT_EQ(prompts->Count(ScriptedPrompter::Kind::Message), 1);
  const ScriptedPrompter::Request box = prompts->RequestsOf(ScriptedPrompter::Kind::Message)[0];
  EXPECT_EQ(box.text, QStringLiteral("Cannot bind UDP port 5001: Address already in use"));
  EXPECT_EQ(box.caption, QStringLiteral("Tessaro Ver1.516"));
  EXPECT_EQ(box.icon, platform::MsgIcon::Error);
  EXPECT_EQ(box.buttons, platform::MsgButtons::Ok);

  // The button is not left pressed, and its next clicks arrive as before.
  EXPECT_FALSE(button.isDown());
  QTest::keyClick(&button, Qt::Key_Space);
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(prompts->Count(ScriptedPrompter::Kind::Message), 2);
}

// A timer's handler that throws something that is no standard exception, while another handler
// waits in the event loop: the box shows, and the waiting handler goes on to its end.
TEST_F(ApplicationTest, AnExceptionDuringAWaitEndsOnlyTheHandlerThatThrewIt) {
  QTimer::singleShot(10, [] { throw 42; });
  bool later = false;
  QTimer::singleShot(60, [&] { later = true; });
  Pump::WaitUntil([&] { return later; }, 5000);
  EXPECT_TRUE(later);
  EXPECT_EQ(prompts->MessageTexts(), QStringList{QStringLiteral("Unknown error.")});
}

}  // namespace
