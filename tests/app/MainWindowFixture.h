#pragma once
// A main window for the tests of its printer operations: a temporary program folder, scripted
// prompts, the progress dialog bound to the window's link as the program binds it, a free local
// UDP port for the framed link, an empty serial port list, and the window's globals put back
// afterwards.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

#include "app/Main.h"
#include "app/Progress.h"
#include "link/PubComm.h"
#include "link/VornMBus.h"
#include "platform/CodePage.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempProgramFolder.h"
#include "widgets/DropDownComboBox.h"
#include "widgets/UiRadioGroups.h"
#include "widgets/edEditLib.h"

class MainWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.Ok());
    platform::SetAnsiCodePage(936);
    qputenv("TESSARO_TTY_SYSFS", folder.FilePath("sys/class/tty").toUtf8());
    QDir().mkpath(folder.FilePath("sys/class/tty"));
    qputenv("TESSARO_UDP_LOCAL_PORT", "0");
  }
  void TearDown() override {
    progress.reset();
    form.reset();
    FreePubComm();
    TPubComm::SetClientFactory({});
    platform::SetAnsiCodePage(0);
    qunsetenv("TESSARO_UDP_LOCAL_PORT");
    qunsetenv("TESSARO_RAW_PORT");
    StopFlag = false;
    ReplyExpected = ReplyArrived = IndexExpected = false;
    UsbPortOpen = false;
    ProgressState = ProgressRunning;
  }

  // Makes and shows the window (after the test has prepared the environment it reads at
  // creation, such as a fake USB tree) and the progress dialog.
  TMainForm& Open() {
    form = std::make_unique<TMainForm>();
    form->resize(1024, 768);
    form->show();
    progress = std::make_unique<TProgressForm>();
    progress->SetMainWindow(form.get());
    progress->OnCancelTransfer = [this] { form->VornMBusComm()->CancelTransfer(); };
    return *form;
  }

  template <typename T>
  T* Get(const char* name) const {
    T* control = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  // Channel page choices.
  void UseTcp(const QString& address = QStringLiteral("127.0.0.1")) {
    Get<TUiRadioGroup>("CommRG")->SetItemIndex(0);
    Get<QLineEdit>("IPAddrEd")->setText(address);
  }
  void UseSerial(const QString& path, const char* baud = "115200") {
    Get<TUiRadioGroup>("CommRG")->SetItemIndex(1);
    Get<QComboBox>("PortCB")->setEditText(path);
    auto* baudRate = Get<QComboBox>("BaudRateCB");
    baudRate->setCurrentIndex(baudRate->findText(QString::fromLatin1(baud)));
  }
  void UseUsbPrinter() {
    Get<TUiRadioGroup>("CommRG")->SetItemIndex(2);
    Get<TUiRadioGroup>("rgbCommSetUSB")->SetItemIndex(1);
  }
  void UseBluetooth() { Get<TUiRadioGroup>("CommRG")->SetItemIndex(3); }

  void SetMemo(const QString& text, bool hex) {
    Get<QPlainTextEdit>("MemoSendData")->setPlainText(text);
    Get<QCheckBox>("chkbSendDataHex")->setChecked(hex);
  }
  QStringList LogLines(const char* memo = "memoLog") const {
    const QString text = Get<QPlainTextEdit>(memo)->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
  }
  // The log lines without their time stamps ("yyyy-mm-dd hh:mm:ss:zzz ").
  QStringList LogEntries(const char* memo = "memoLog") const {
    QStringList entries;
    for (const QString& line : LogLines(memo)) {
      EXPECT_GE(line.size(), 24) << line.toStdString();
      entries << line.mid(24);
    }
    return entries;
  }

  TempProgramFolder folder;
  ScopedScriptedPrompter prompts;
  std::unique_ptr<TMainForm> form;
  std::unique_ptr<TProgressForm> progress;
};

inline std::vector<std::uint8_t> RawBytes(const QByteArray& bytes) {
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}
