// The progress dialog: counts and bar, normal and error status, OK and Cancel, the state the
// transfers wait on, and the main window disabled while it shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <memory>

#include "app/Progress.h"
#include "platform/Prompts.h"
#include "platform/Pump.h"
#include "tests/support/ScriptedPrompter.h"

namespace {

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main_.setObjectName(QStringLiteral("MainForm"));
    main_.resize(400, 300);
    main_.show();
    form_ = std::make_unique<TProgressForm>();
    form_->OnCancelTransfer = [this] { ++cancels_; };
  }
  void TearDown() override {
    form_.reset();
    ProgressState = ProgressRunning;
  }

  // Shows the dialog with a running status, as a transfer starts it.
  void Start(const QString& status = QStringLiteral("连接...")) {
    form_->show();
    form_->ShowStatus(0, status);
  }
  // Waits for the dialog to close, giving up after a few seconds so that a fault fails the test
  // instead of hanging it.
  void WaitForCloseOrGiveUp() {
    std::atomic<bool> giveUp{false};
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] { giveUp = true; });
    timer.start(5000);
    TProgressForm::WaitForClose(&giveUp);
  }
  bool StatusIsRed() const {
    return form_->StatusLabel()->palette().color(QPalette::Window) == QColor(Qt::red);
  }

  int Beeps() { return prompter_->Count(ScriptedPrompter::Kind::Beep); }

  ScopedScriptedPrompter prompter_;
  QWidget main_;
  std::unique_ptr<TProgressForm> form_;
  int cancels_ = 0;
};

TEST_F(ProgressTest, ShowingDisablesTheMainWindowAndResets) {
  ProgressState = ProgressClosed;
  form_->SetMargin(50);
  form_->SetProgress(20);
  EXPECT_EQ(ProgressForm, form_.get());
  form_->show();
  EXPECT_FALSE(main_.isEnabled());
  EXPECT_TRUE(form_->isEnabled());
  EXPECT_EQ(ProgressState, ProgressRunning);
  EXPECT_EQ(form_->CurLabel()->text(), QStringLiteral("0"));
  EXPECT_EQ(form_->TotalLabel()->text(), QStringLiteral("0"));
  EXPECT_EQ(form_->ProgressBar1()->value(), 0);
  form_->close();
  EXPECT_TRUE(main_.isEnabled());
}

// A total of 0 or less shows "0" and keeps the previous range; the bar stops at its ends.
TEST_F(ProgressTest, MarginAndProgressShowCountsAndMoveTheBar) {
  Start();
  struct Step {
    int margin;
    int progress;
    const char* total;
    int maximum;
    int value;
  };
  const Step steps[] = {
      {10, 4, "10", 10, 4}, {0, 3, "0", 10, 3},   {-5, 7, "0", 10, 7},
      {300, 300, "300", 300, 300}, {8, 15, "8", 8, 8}, {8, -2, "8", 8, 0},
  };
  for (const Step& s : steps) {
    form_->SetMargin(s.margin);
    EXPECT_EQ(form_->CurLabel()->text(), QStringLiteral("0"));
    EXPECT_EQ(form_->ProgressBar1()->value(), 0);
    form_->SetProgress(s.progress);
    EXPECT_EQ(form_->TotalLabel()->text(), QString::fromLatin1(s.total)) << s.margin;
    EXPECT_EQ(form_->CurLabel()->text(), QString::number(s.progress));
    EXPECT_EQ(form_->ProgressBar1()->maximum(), s.maximum) << s.margin;
    EXPECT_EQ(form_->ProgressBar1()->value(), s.value) << s.margin << " " << s.progress;
  }
}

TEST_F(ProgressTest, NormalStatusShowsTextAndCancel) {
  Start(QStringLiteral("下载参数..."));
  EXPECT_EQ(form_->StatusLabel()->text(), QStringLiteral("下载参数..."));
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("下载参数..."));
  EXPECT_TRUE(form_->CancelBtn()->isVisible());
  EXPECT_FALSE(form_->OKBtn()->isVisible());
  EXPECT_FALSE(StatusIsRed());
  EXPECT_EQ(ProgressState, ProgressRunning);
  EXPECT_EQ(Beeps(), 0);
}

// An error beeps, turns the status red and puts OK where Cancel was; a second error replaces the
// text and the dialog keeps waiting for OK. A normal status afterwards returns to Cancel.
TEST_F(ProgressTest, ErrorStatusWaitsForOk) {
  Start();
  const QPoint cancelAt = form_->CancelBtn()->pos();
  ASSERT_NE(form_->OKBtn()->pos(), cancelAt);
  form_->ShowStatus(1, QStringLiteral("连接...失败!"));
  EXPECT_EQ(Beeps(), 1);
  EXPECT_TRUE(StatusIsRed());
  EXPECT_EQ(form_->StatusLabel()->text(), QStringLiteral("连接...失败!"));
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("连接...失败!"));
  EXPECT_TRUE(form_->OKBtn()->isVisible());
  EXPECT_FALSE(form_->CancelBtn()->isVisible());
  EXPECT_EQ(form_->OKBtn()->x(), cancelAt.x());
  EXPECT_EQ(ProgressState, ProgressErrorShown);

  form_->ShowStatus(1, QStringLiteral("断开...失败!"));
  EXPECT_EQ(form_->StatusLabel()->text(), QStringLiteral("断开...失败!"));
  EXPECT_EQ(ProgressState, ProgressErrorShown);
  EXPECT_EQ(Beeps(), 2);

  // Esc does not dismiss an error; only OK does.
  QTest::keyClick(form_.get(), Qt::Key_Escape);
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(ProgressState, ProgressErrorShown);
  EXPECT_EQ(cancels_, 0);

  form_->ShowStatus(0, QStringLiteral("连接..."));
  EXPECT_FALSE(StatusIsRed());
  EXPECT_TRUE(form_->CancelBtn()->isVisible());
  EXPECT_FALSE(form_->OKBtn()->isVisible());
  EXPECT_EQ(ProgressState, ProgressRunning);
}

// A result shown for the user to read (the communication test's success) takes the layout of an
// error, OK in place of Cancel, but keeps the normal colour.
TEST_F(ProgressTest, ResultStatusWaitsForOkInTheNormalColour) {
  Start();
  const QPoint cancelAt = form_->CancelBtn()->pos();
  form_->ShowStatus(2, QStringLiteral("通讯测试成功!"));
  EXPECT_FALSE(StatusIsRed());
  EXPECT_EQ(form_->StatusLabel()->palette().color(QPalette::Window),
            QApplication::palette().color(QPalette::Button));
  EXPECT_EQ(form_->StatusLabel()->text(), QStringLiteral("通讯测试成功!"));
  EXPECT_TRUE(form_->OKBtn()->isVisible());
  EXPECT_FALSE(form_->CancelBtn()->isVisible());
  EXPECT_EQ(form_->OKBtn()->x(), cancelAt.x());
  EXPECT_EQ(ProgressState, ProgressErrorShown);
  // A failure after it is red again.
  form_->ShowStatus(1, QStringLiteral("断开...失败!"));
  EXPECT_TRUE(StatusIsRed());
}

TEST_F(ProgressTest, OkAfterErrorClosesAndEnablesTheMainWindow) {
  Start();
  form_->ShowStatus(1, QStringLiteral("下载参数...失败!"));
  EXPECT_FALSE(main_.isEnabled());
  QTest::mouseClick(form_->OKBtn(), Qt::LeftButton);
  EXPECT_FALSE(form_->isVisible());
  EXPECT_TRUE(main_.isEnabled());
  EXPECT_EQ(ProgressState, ProgressClosed);
  EXPECT_EQ(cancels_, 0);

  // Shown again for the next transfer, it starts over.
  Start();
  EXPECT_EQ(ProgressState, ProgressRunning);
  EXPECT_FALSE(main_.isEnabled());
}

// Cancel ends the link's wait and closes; the error status the transfer then reports changes
// nothing, and its wait for the dialog ends at once.
TEST_F(ProgressTest, CancelEndsTheTransferAndLaterErrorsAreIgnored) {
  for (const bool byKey : {false, true}) {
    cancels_ = 0;
    prompter_->Clear();
    Start(QStringLiteral("下载数据..."));
    if (byKey)
      QTest::keyClick(form_.get(), Qt::Key_Escape);
    else
      QTest::mouseClick(form_->CancelBtn(), Qt::LeftButton);
    EXPECT_EQ(cancels_, 1);
    EXPECT_FALSE(form_->isVisible());
    EXPECT_TRUE(main_.isEnabled());
    EXPECT_EQ(ProgressState, ProgressClosed);

    form_->ShowStatus(1, QStringLiteral("下载数据...失败!"));
    EXPECT_EQ(Beeps(), 0);
    EXPECT_FALSE(StatusIsRed());
    EXPECT_EQ(form_->StatusLabel()->text(), QStringLiteral("下载数据..."));
    EXPECT_EQ(ProgressState, ProgressClosed);
    form_->ShowStatus(0, QStringLiteral("连接..."));
    EXPECT_EQ(form_->StatusLabel()->text(), QStringLiteral("下载数据..."));
  }
}

// The whole road of a transfer that the user cancels while the link waits for a reply: the wait
// sleeps in the event loop, Cancel ends it, the failure's error status is ignored and the wait
// for the dialog returns at once.
TEST_F(ProgressTest, CancelDuringAWaitEndsTheWait) {
  std::atomic<bool> cancelled{false};
  form_->OnCancelTransfer = [&] { cancelled = true; };
  Start(QStringLiteral("下载参数..."));
  form_->SetMargin(128);
  form_->SetProgress(1);
  QTimer::singleShot(20, form_->CancelBtn(), [this] {
    QTest::mouseClick(form_->CancelBtn(), Qt::LeftButton);
  });
  platform::PumpWait wait;
  wait.timeoutMs = 10000;
  wait.cancel = &cancelled;
  EXPECT_EQ(platform::Pump::Wait(wait), platform::PumpResult::Cancelled);
  form_->ShowStatus(1, QStringLiteral("下载参数...失败!"));
  WaitForCloseOrGiveUp();
  EXPECT_EQ(ProgressState, ProgressClosed);
  EXPECT_EQ(Beeps(), 0);
  EXPECT_TRUE(main_.isEnabled());
}

// A transfer that failed waits until the user has read the error and pressed OK.
TEST_F(ProgressTest, FailedTransferWaitsForOk) {
  Start();
  form_->ShowStatus(1, QStringLiteral("连接...失败!"));
  bool clicked = false;
  QTimer::singleShot(20, form_->OKBtn(), [&] {
    clicked = true;
    QTest::mouseClick(form_->OKBtn(), Qt::LeftButton);
  });
  WaitForCloseOrGiveUp();
  EXPECT_TRUE(clicked);
  EXPECT_EQ(ProgressState, ProgressClosed);

  // The program's stop flag also ends that wait.
  Start();
  form_->ShowStatus(1, QStringLiteral("连接...失败!"));
  std::atomic<bool> stop{false};
  QTimer stopper;
  stopper.setSingleShot(true);
  QObject::connect(&stopper, &QTimer::timeout, [&] { stop = true; });
  stopper.start(20);
  TProgressForm::WaitForClose(&stop);
  EXPECT_EQ(ProgressState, ProgressErrorShown);
}

}  // namespace
