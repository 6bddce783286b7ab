// "读取Flash(F7)" against a pty as the serial port and behind a fake lp node: the 9-byte request,
// a whole answer saved with the progress shown, a short answer ended by the stall time-out, the
// cancel, the length field's checks, and the channel closed after every ending.
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <thread>

#include "app/MainFlash.h"
#include "link/MBusComm.h"
#include "platform/Pump.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/FakeUsbTree.h"
#include "tests/support/PtyPair.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Pattern(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = std::uint8_t(i * 31 + i / 4096);
  return bytes;
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

const Bytes kOneMebibyteRequest = {0x04, 0, 0, 0, 0, 0x00, 0x10, 0x00, 0x00};

class FlashReadWindow : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    ASSERT_TRUE(pty.Ok());
    target = folder.FilePath("flash.bin");
  }
  void OpenOnSerial() {
    Open();
    UseSerial(pty.DevicePath());
  }
  void Start(const char* length = "1") {
    Get<QLineEdit>("LenEdt")->setText(QString::fromLatin1(length));
    prompts->AnswerSaveFile(target);
    Get<QPushButton>("UpLoadFlashBtn")->click();
  }
  // Pumps until the read has ended (at most timeoutMs).
  bool WaitForEnd(int timeoutMs = 20000) {
    platform::Pump::WaitUntil([this] { return !form->FlashRead().Running(); }, timeoutMs);
    return !form->FlashRead().Running();
  }
  // The printer: reads the request, then answers with the bytes from its own thread.
  std::thread Printer(Bytes answer, Bytes* request) {
    return std::thread([this, answer = std::move(answer), request] {
      *request = pty.Read(9, 5000);
      pty.Write(answer, 20000);
    });
  }
  bool ChannelOpen() { return form->MBusComm()->Comm().IsOpen() || form->MBusComm()->Usb().IsOpen(); }

  PtyPair pty;
  QString target;
};

TEST_F(FlashReadWindow, WholeAnswerIsSavedWithTheProgressShown) {
  OpenOnSerial();
  const Bytes answer = Pattern(1 << 20);
  Bytes request;
  std::thread printer = Printer(answer, &request);
  Start("1");
  EXPECT_TRUE(form->FlashRead().Running());
  EXPECT_TRUE(WaitForEnd());
  printer.join();
  EXPECT_EQ(request, kOneMebibyteRequest);
  EXPECT_EQ(RawBytes(FileBytes(target)), answer);
  EXPECT_EQ(Get<QLabel>("Label52")->text(), QStringLiteral("Position/Max:1048576/1048576"));
  auto* bar = Get<QProgressBar>("ProgressBar1");
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_FALSE(ChannelOpen());
  EXPECT_EQ(Get<QPushButton>("UpLoadFlashBtn")->text(), QStringLiteral("读取Flash(F7)"));
  EXPECT_EQ(prompts->Count(ScriptedPrompter::Kind::Message), 0);
  const auto saves = prompts->RequestsOf(ScriptedPrompter::Kind::SaveFile);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].file.filter, QStringLiteral("*.bin (*.bin);;*.hex (*.hex)"));
}

// The printer stops short: after the stall time-out the read ends with its message, the file
// keeps what it held and the port is closed.
TEST_F(FlashReadWindow, UsbAsVirtualComReadsOverTheSerialPort) {
  Open();
  UseSerial(pty.DevicePath());
  Get<TUiRadioGroup>("rgbCommSetUSB")->SetItemIndex(0);
  Get<TUiRadioGroup>("CommRG")->SetItemIndex(2);
  const Bytes answer = Pattern(1 << 20);
  Bytes request;
  std::thread printer = Printer(answer, &request);
  Start("1");
  EXPECT_TRUE(WaitForEnd());
  printer.join();
  EXPECT_EQ(request, kOneMebibyteRequest);
  EXPECT_EQ(RawBytes(FileBytes(target)), answer);
  EXPECT_FALSE(ChannelOpen());
}

TEST_F(FlashReadWindow, ShortAnswerEndsByTheStallTimeOut) {
  OpenOnSerial();
  form->FlashRead().SetStallMsForTest(1000);
  {
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old dump");
  }
  Bytes request;
  std::thread printer = Printer(Pattern(5000), &request);
  QElapsedTimer timer;
  timer.start();
  Start("1");
  EXPECT_TRUE(WaitForEnd());
  printer.join();
  EXPECT_GE(timer.elapsed(), 1000);
  EXPECT_EQ(request, kOneMebibyteRequest);
  const QStringList messages = prompts->MessageTexts();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], QStringLiteral("读取Flash...失败! 1秒没有收到数据(已收到5000/1048576字节), 文件没有保存。"));
  EXPECT_EQ(FileBytes(target), QByteArray("old dump")) << "a partial answer is no flash";
  EXPECT_FALSE(ChannelOpen());
  // Bytes that come late belong to no read.
  pty.Write(Pattern(100));
  QTest::qWait(200);
  EXPECT_EQ(FileBytes(target), QByteArray("old dump"));
}

TEST_F(FlashReadWindow, ThePrinterThatNeverAnswersEndsTheSameWay) {
  OpenOnSerial();
  form->FlashRead().SetStallMsForTest(1000);
  Start("2");
  EXPECT_EQ(pty.Read(9, 3000), (Bytes{0x04, 0, 0, 0, 0, 0x00, 0x20, 0x00, 0x00}));
  EXPECT_TRUE(WaitForEnd());
  ASSERT_EQ(prompts->MessageTexts().size(), 1);
  EXPECT_TRUE(prompts->MessageTexts()[0].contains(QStringLiteral("0/2097152")));
  EXPECT_FALSE(QFile::exists(target));
  EXPECT_FALSE(ChannelOpen());
}

// The button (which reads "cancel" meanwhile) or Esc ends the read; nothing is saved.
TEST_F(FlashReadWindow, CancelEndsTheRead) {
  OpenOnSerial();
  for (const bool byEscape : {false, true}) {
    SCOPED_TRACE(byEscape ? "Esc" : "button");
    Start("1");
    ASSERT_EQ(pty.Read(9, 3000), kOneMebibyteRequest);
    pty.Write(Pattern(3000));
    platform::Pump::WaitUntil([this] { return Get<QLabel>("Label52")->text().contains(QLatin1String("3000")); },
                              5000);
    auto* button = Get<QPushButton>("UpLoadFlashBtn");
    EXPECT_EQ(button->text(), QStringLiteral("取消读取"));
    if (byEscape)
      QTest::keyClick(button, Qt::Key_Escape);
    else
      button->click();
    EXPECT_FALSE(form->FlashRead().Running());
    EXPECT_EQ(Get<QLabel>("Label52")->text(), QStringLiteral("读取Flash已取消(已收到3000/1048576字节), 文件没有保存。"));
    EXPECT_EQ(button->text(), QStringLiteral("读取Flash(F7)"));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(ChannelOpen());
  }
  EXPECT_EQ(prompts->Count(ScriptedPrompter::Kind::Message), 0);
  EXPECT_EQ(prompts->Count(ScriptedPrompter::Kind::SaveFile), 2) << "cancelling asks for no file";
}

TEST_F(FlashReadWindow, ClosingTheWindowEndsTheReadAndClosesThePort) {
  OpenOnSerial();
  Start("1");
  ASSERT_EQ(pty.Read(9, 3000), kOneMebibyteRequest);
  form->close();
  EXPECT_FALSE(form->FlashRead().Running());
  EXPECT_FALSE(ChannelOpen());
}

// The length field: a text that is no positive integer, or a length whose byte count does not
// fit the request's 32-bit field, is said before anything is opened.
TEST_F(FlashReadWindow, LengthFieldIsCheckedBeforeTheChannelOpens) {
  OpenOnSerial();
  const std::pair<const char*, const char*> cases[] = {
      {"abc", "读取长度必须是正整数(单位MB)"},
      {"0", "读取长度必须是正整数(单位MB)"},
      {"-1", "读取长度必须是正整数(单位MB)"},
      {"", "读取长度必须是正整数(单位MB)"},
      {"4096", "读取长度不能超过4095MB"},
  };
  for (const auto& [text, message] : cases) {
    prompts->Clear();
    Start(text);
    EXPECT_EQ(prompts->MessageTexts(), QStringList({QString::fromUtf8(message)})) << text;
    EXPECT_FALSE(form->FlashRead().Running());
    EXPECT_FALSE(ChannelOpen());
  }
  EXPECT_TRUE(pty.ReadAvailable(200).empty());
}

TEST_F(FlashReadWindow, CancelledSaveDialogOpensNothing) {
  OpenOnSerial();
  Get<QPushButton>("UpLoadFlashBtn")->click();  // the dialog is cancelled
  EXPECT_EQ(prompts->Count(ScriptedPrompter::Kind::SaveFile), 1);
  EXPECT_FALSE(form->FlashRead().Running());
  EXPECT_FALSE(ChannelOpen());
  EXPECT_TRUE(pty.ReadAvailable(200).empty());
}

TEST_F(FlashReadWindow, PortThatCannotBeOpenedIsSaid) {
  Open();
  UseSerial(folder.FilePath("no-such-tty"));
  Start("1");
  ASSERT_EQ(prompts->MessageTexts().size(), 1);
  EXPECT_TRUE(prompts->MessageTexts()[0].startsWith(QStringLiteral("Error opening serial port")));
  EXPECT_FALSE(form->FlashRead().Running());
}

// The USB printer class behind a fake lp node; Bluetooth, which the read-back channel does not
// have, reads over the USB printer class too.
TEST_F(FlashReadWindow, UsbPrinterClassAndBluetoothReadOverTheLpNode) {
  FakeUsbTree usbTree;
  usbTree.AddPrinter(0, pty.DevicePath());
  usbTree.UseForProgram();
  Open();
  for (const bool bluetooth : {false, true}) {
    SCOPED_TRACE(bluetooth ? "Bluetooth" : "USB");
    if (bluetooth)
      UseBluetooth();
    else
      UseUsbPrinter();
    QFile::remove(target);
    const Bytes answer = Pattern(1 << 20);
    Bytes request;
    std::thread printer = Printer(answer, &request);
    Start("1");
    EXPECT_TRUE(WaitForEnd());
    printer.join();
    EXPECT_EQ(request, kOneMebibyteRequest);
    EXPECT_EQ(RawBytes(FileBytes(target)), answer);
    EXPECT_FALSE(ChannelOpen());
  }
  EXPECT_EQ(prompts->Count(ScriptedPrompter::Kind::Message), 0);
}

}  // namespace
