#pragma once
// The main window for the tests of its printer operations, with the progress dialog and the
// channel page's choices.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdint>
#include <memory>

#include "app/Main.h"
#include "app/Progress.h"
#include "link/PubComm.h"
#include "link/VornMBus.h"
#include "platform/CodePage.h"
#include "tests/support/app/WindowFixture.h"
#include "widgets/DropDownComboBox.h"
#include "widgets/UiRadioGroups.h"
#include "widgets/edEditLib.h"

class MainWindowFixture : public WindowFixture {
 protected:
  // Makes and shows the window and the progress dialog.
  TMainForm& Open() {
    WindowFixture::Open();
    OpenProgress();
    return *form;
  }

  TVornMBusComm& Link() const { return *form->VornMBusComm(); }

  // Channel page choices.
  void UseTcp(const QString& address = QStringLiteral("127.0.0.1")) {
    Get<TUiRadioGroup>("CommRG")->SetItemIndex(0);
    Get<QLineEdit>("IPAddrEd")->setText(address);
  }
  // TCP/IP to a printer (simulated or recording) on a port of its own.
  void UseTcpPort(std::uint16_t port, const QString& address = QStringLiteral("127.0.0.1")) {
    UseTcp(address);
    Get<QLineEdit>("IPPortEd")->setText(QString::number(port));
  }
  void UseSerial(const QString& path, const char* baud = "115200") {
    Get<TUiRadioGroup>("CommRG")->SetItemIndex(1);
    SetSerialPort(path, baud);
  }
  // USB as a virtual COM port: the serial port settings apply.
  void UseUsbVirtualCom(const QString& path, const char* baud = "115200") {
    Get<TUiRadioGroup>("CommRG")->SetItemIndex(2);
    Get<TUiRadioGroup>("rgbCommSetUSB")->SetItemIndex(0);
    SetSerialPort(path, baud);
  }
  void UseUsbPrinter() {
    Get<TUiRadioGroup>("CommRG")->SetItemIndex(2);
    Get<TUiRadioGroup>("rgbCommSetUSB")->SetItemIndex(1);
  }
  void UseBluetooth() { Get<TUiRadioGroup>("CommRG")->SetItemIndex(3); }
  void SetSerialPort(const QString& path, const char* baud) {
    Get<QComboBox>("PortCB")->setEditText(path);
    auto* baudRate = Get<QComboBox>("BaudRateCB");
    baudRate->setCurrentIndex(baudRate->findText(QString::fromLatin1(baud)));
  }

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

};

inline std::vector<std::uint8_t> RawBytes(const QByteArray& bytes) {
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}
