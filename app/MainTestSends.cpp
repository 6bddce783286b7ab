// The factory page's test sends: the test page, the loop send of the memo and the one-key
// command tour. The loop and the tour pump events between sends, end at once when the window
// closes and stop when "取消循环发送" or Esc is pressed.
#include <QAbstractButton>
#include <QCheckBox>
#include <QPlainTextEdit>

#include "app/CommandTour.h"
#include "app/Defs.h"
#include "app/FramedSteps.h"
#include "app/Main.h"
#include "app/MainHelpers.h"
#include "app/MainOperations.h"
#include "app/RawChannel.h"
#include "app/TestPage.h"
#include "link/SerialComm.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Prompts.h"
#include "platform/Pump.h"
#include "ui_FactoryCommands.h"
#include "ui_Main.h"
#include "widgets/UiStatus.h"
#include "widgets/edEditLib.h"

std::atomic<bool> LoopCancelFlag{false};

// What the test sends use besides their own page.
struct TTestSendContext {
  TRawSender raw;
  const Ui::FactoryCommands& pages;
  QPlainTextEdit* memo;                 // MemoSendData
  QCheckBox* hex;                       // chkbSendDataHex
  QAbstractButton* send;                // btnSendData
  const TUiStatusPane* channelPane;     // rspCommType
  const TUiStatusPane* firstPane;       // rspCommTypeP1
  const TUiStatusPane* secondPane;      // rspCommTypeP2
  // A loop send or tour runs (a second start meanwhile does nothing).
  bool& running;
  int tourPauseMs;
};

class TTestSends {
 public:
  explicit TTestSends(TTestSendContext context) : c_(std::move(context)) {}

  void PrintTestPage();
  void LoopSend();
  void CancelLoop();
  void CommandTour();
  bool SendCommandBuffer(const QByteArray& description, const std::uint8_t* bytes, std::size_t count);

 private:
  // Waits ms while pumping; ends early when the window closes or the user cancels.
  void Pause(int ms);

  TTestSendContext c_;
};

void TTestSends::PrintTestPage() {
  const int n = TestPageCharsPerLine(c_.pages.edPrnTestCharsPerLine->Value());
  c_.raw.ClearMemo();
  c_.hex->setChecked(false);
  for (const QString& line : TestPageLines(n, platform::Clock::Now(), c_.channelPane->Caption(),
                                           c_.firstPane->Caption(), c_.secondPane->Caption()))
    c_.raw.AddSendLine(line);
  c_.send->click();
}

void TTestSends::Pause(int ms) {
  if (ms <= 0) return;
  platform::PumpWait wait;
  wait.timeoutMs = ms;
  wait.cancel = &LoopCancelFlag;
  wait.stop = &StopFlag;
  platform::Pump::Wait(wait);
}

void TTestSends::LoopSend() {
  TBusyScope scope(c_.running);
  if (!scope.Entered()) return;
  LoopCancelFlag = false;
  if (MemoLines(c_.memo->toPlainText()).isEmpty()) return;
  const LoopSendPlan plan = LoopSendPlanOf(c_.pages.edLoopSendCount->Value(), c_.pages.edLoopSendInterval->Value());
  for (int i = 1; i <= plan.count; ++i) {
    // Nothing more goes out once the window is closing.
    if (StopFlag) return;
    if (LoopCancelFlag) {
      c_.raw.AppendLog(QStringLiteral("Loop send cancel by user"));
      return;
    }
    c_.raw.AppendLog(QStringLiteral("Loop Send %1:").arg(i));
    // A port that cannot be opened is said once, not once per round.
    if (!c_.raw.SendMemoData(nullptr)) return;
    platform::Pump::ProcessPending();
    Pause(plan.intervalMs);
  }
}

void TTestSends::CancelLoop() {
  LoopCancelFlag = true;
  platform::Pump::ProcessPending();
}

bool TTestSends::SendCommandBuffer(const QByteArray& description, const std::uint8_t* bytes, std::size_t count) {
  try {
    c_.raw.SendStream(TourRowRecord(description, bytes, count));
    return true;
  } catch (const ECommsError& error) {
    platform::ShowError(ErrorText(error), Defs::ErrorInfo);
    return false;
  }
}

void TTestSends::CommandTour() {
  TBusyScope scope(c_.running);
  if (!scope.Entered()) return;
  LoopCancelFlag = false;
  const std::vector<TourRow>& rows = CommandTourRows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (StopFlag || LoopCancelFlag) return;
    const TourRow& row = rows[i];
    if (!SendCommandBuffer(platform::ToAnsi(QString::fromLatin1(row.description)), row.bytes.data(),
                           row.bytes.size()))
      return;
    if (i + 1 < rows.size()) Pause(c_.tourPauseMs);
  }
}

// ---- Handlers ----

TTestSends TMainForm::TestSends() {
  return TTestSends(TTestSendContext{RawSender(), *fui, ui->MemoSendData, ui->chkbSendDataHex, ui->btnSendData,
                                     ui->rspCommType, ui->rspCommTypeP1, ui->rspCommTypeP2, FTestSending,
                                     FTourPauseMs});
}

void TMainForm::Button19Click() { TestSends().PrintTestPage(); }
void TMainForm::Button18Click() { TestSends().LoopSend(); }
void TMainForm::Button20Click() { TestSends().CancelLoop(); }
void TMainForm::btn_AllESCPOSCmdClick() { TestSends().CommandTour(); }

bool TMainForm::SendCommandBuffer(const QByteArray& description, const std::uint8_t* bytes, std::size_t count) {
  return TestSends().SendCommandBuffer(description, bytes, count);
}
