// The firmware update (F5) against the simulated printer: over UDP for the packet plan of every
// printer kind, the chip name, the identity check and Cancel; over a fake lp node for the USB
// printer-class resume with the model steps; and the model read and write around it.
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>
#include <optional>

#include "app/Defs.h"
#include "app/FirmwarePlan.h"
#include "link/USBComm.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/FakeUsbTree.h"
#include "tests/support/SimPrinterPty.h"
#include "tests/support/TcpRecorder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Command = std::pair<int, int>;

const Command kHandshake{0x0E, 1};
const Command kDeviceInfo{0x0E, 0x10};

std::vector<Command> Commands(const std::vector<sim::Packet>& packets) {
  std::vector<Command> commands;
  for (const sim::Packet& p : packets) commands.emplace_back(p[0], p[1] | (p[2] << 8));
  return commands;
}

std::vector<Command> DataPackets(int count) {
  std::vector<Command> commands;
  for (int i = 0; i < count; ++i) commands.emplace_back(15, i);
  return commands;
}

std::vector<Command> Join(std::vector<Command> a, const std::vector<Command>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

QByteArray FirmwareImage(int size, const char* marker = nullptr, int markerAt = 0) {
  QByteArray bytes(size, '\0');
  for (int i = 0; i < size; ++i) bytes[i] = char((i * 31 + i / 256 + 1) & 0xFF);
  if (marker) bytes.replace(markerAt, int(std::strlen(marker)), marker);
  return bytes;
}

Bytes Data(const sim::Packet& p) { return Bytes(p.begin() + 3, p.end()); }
Bytes Slice(const QByteArray& file, int offset, int size = 256) {
  Bytes out(256, 0xFF);
  for (int i = 0; i < size && offset + i < file.size(); ++i) out[i] = std::uint8_t(file[offset + i]);
  return out;
}

sim::Behaviour Silent() {
  sim::Behaviour b;
  b.silent = true;
  return b;
}

class Firmware : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    qputenv("TESSARO_RAW_PORT", QByteArray::number(recorder.Port()));
    Open();
    UseTcpPort(printer.Port());
    form->VornMBusComm()->SetRetryCount(1);
    printer.Core().SetModel("RV4T6-SIM");
  }
  // Writes the file into the program folder and has the open dialog choose it.
  void ChooseFile(const QByteArray& bytes) {
    ASSERT_TRUE(folder.WriteFile("fw.bin", bytes));
    prompts->AnswerOpenFile(folder.FilePath("fw.bin"));
  }
  void PressF5() { QTest::keyClick(form.get(), Qt::Key_F5); }
  // Presses the dialog's OK once an error shows.
  void AcknowledgeErrors() {
    auto* timer = new QTimer(form.get());
    QObject::connect(timer, &QTimer::timeout, [this] {
      if (ProgressState == ProgressErrorShown && progress->OKBtn()->isVisible())
        progress->OKBtn()->click();
    });
    timer->start(20);
  }
  std::vector<sim::Packet> FirmwarePackets() {
    std::vector<sim::Packet> out;
    for (const sim::Packet& p : printer.Core().Received())
      if (p[0] == 15) out.push_back(p);
    return out;
  }
  bool Succeeded() { return prompts->MessageTexts().contains(QStringLiteral("升级程序成功!")); }

  sim::SimPrinterUdp printer;
  TcpRecorder recorder;
};

struct StartCase {
  const char* name;
  int size;
  int startOffset;
};

class FirmwareStartPacket : public Firmware, public ::testing::WithParamInterface<StartCase> {};

TEST_P(FirmwareStartPacket, KindZeroSendsTheStartPacketThenEveryPacket) {
  const StartCase& c = GetParam();
  const QByteArray file = FirmwareImage(c.size);
  ChooseFile(file);
  PressF5();
  ASSERT_TRUE(Succeeded()) << prompts->MessageTexts().join(" | ").toStdString();
  const int n = (c.size + 255) / 256;
  // Probe (handshake, device information), the update's handshake, the start packet, the data;
  // no identity request and no end packet.
  EXPECT_EQ(Commands(printer.Core().Received()),
            Join({kHandshake, kDeviceInfo, kHandshake, {15, 68}}, DataPackets(n)));
  const std::vector<sim::Packet> packets = FirmwarePackets();
  EXPECT_EQ(Data(packets[0]), Slice(file, c.startOffset));
  for (int i = 0; i < n; ++i) EXPECT_EQ(Data(packets[1 + i]), Slice(file, 256 * i)) << i;
  EXPECT_FALSE(progress->isVisible());
  EXPECT_EQ(progress->CurLabel()->text(), QString::number(n)) << "the count ends at the last packet";
  EXPECT_EQ(recorder.Connections(), 0) << "no machine serial: no model steps";
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FirmwareStartPacket,
    ::testing::Values(StartCase{"packets_64", 16384, 0}, StartCase{"packets_65", 16640, 0x4400},
                      // The last packet of 10 bytes is filled with 0xFF (checked by Slice).
                      StartCase{"last_packet_10_bytes", 16384 + 10, 0x4400}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST_F(Firmware, KindThreeChecksTheChipNameAndEndsWithTheEndPacket) {
  printer.Core().SetModel("TELINK-B91");
  AcknowledgeErrors();
  ChooseFile(FirmwareImage(3000));
  PressF5();
  EXPECT_EQ(progress->StatusLabel()->text(), QStringLiteral("程序文件不匹配"));
  EXPECT_TRUE(FirmwarePackets().empty());

  printer.Core().ClearReceived();
  prompts->Clear();
  const QByteArray file = FirmwareImage(3000, "TELINK", 4000 - 3000 + 1000);  // in the middle
  ChooseFile(file);
  PressF5();
  ASSERT_TRUE(Succeeded());
  EXPECT_EQ(Commands(printer.Core().Received()),
            Join(Join({kHandshake, kDeviceInfo, kHandshake}, DataPackets(12)), {{15, 0xFFFF}}));
  const std::vector<sim::Packet> packets = FirmwarePackets();
  EXPECT_EQ(Data(packets.back()), Data(packets[packets.size() - 2])) << "the data area as the last packet left it";
}

TEST_F(Firmware, KindOneSendsTheFirstPacketWaitsAndEnds) {
  printer.Core().SetModel("ESP32-C3");
  const QByteArray file = FirmwareImage(700, "ESP32", 300);
  ChooseFile(file);
  QElapsedTimer timer;
  timer.start();
  PressF5();
  ASSERT_TRUE(Succeeded());
  EXPECT_GE(timer.elapsed(), 15000) << "the printer gets 15 s after the first packet";
  EXPECT_EQ(Commands(printer.Core().Received()),
            Join(Join({kHandshake, kDeviceInfo, kHandshake, {15, 0}}, DataPackets(3)), {{15, 0xFFFF}}));
  EXPECT_EQ(Data(FirmwarePackets()[0]), Slice(file, 0));
  EXPECT_EQ(form->VornMBusComm()->RetryInterval(), 3000);
}

TEST_F(Firmware, CancelDuringThePauseEndsTheUpdate) {
  printer.Core().SetModel("ESP32-C3");
  ChooseFile(FirmwareImage(700, "ESP32", 300));
  QTimer::singleShot(500, [this] {
    EXPECT_EQ(progress->StatusLabel()->text(), QStringLiteral("请稍候，15秒后继续下载..."));
    progress->CancelBtn()->click();
  });
  QElapsedTimer timer;
  timer.start();
  PressF5();
  EXPECT_LT(timer.elapsed(), 5000);
  EXPECT_EQ(Commands(FirmwarePackets()), (std::vector<Command>{{15, 0}}));
  EXPECT_FALSE(Succeeded());
  EXPECT_FALSE(progress->isVisible());
  EXPECT_EQ(form->VornMBusComm()->RetryInterval(), 3000) << "not left at 18 s";
}

TEST_F(Firmware, CancelBetweenPacketsSendsNothingMore) {
  sim::Behaviour slow;
  slow.delayMs = 20;
  printer.Core().SetDefaultBehaviour(slow);
  ChooseFile(FirmwareImage(256 * 200));
  auto* watch = new QTimer(form.get());
  QObject::connect(watch, &QTimer::timeout, [this, watch] {
    if (FirmwarePackets().size() >= 10) {
      watch->stop();
      progress->CancelBtn()->click();
    }
  });
  watch->start(10);
  PressF5();
  const std::size_t sent = FirmwarePackets().size();
  EXPECT_GE(sent, 10u);
  EXPECT_LT(sent, 30u);
  QTest::qWait(200);
  EXPECT_EQ(FirmwarePackets().size(), sent) << "nothing after the Cancel";
  EXPECT_FALSE(Succeeded());
  EXPECT_EQ(QDir(folder.FilePath("LOG")).entryList(QDir::Files).size(), 2) << "the link was closed";
}

TEST_F(Firmware, AnotherFramedOperationDuringTheUpdateIsIgnored) {
  sim::Behaviour slow;
  slow.delayMs = 5;
  printer.Core().SetDefaultBehaviour(slow);
  ChooseFile(FirmwareImage(256 * 40));
  // Started from code while the update waits (the keys cannot reach the disabled window).
  QTimer::singleShot(100, form.get(), [this] {
    EXPECT_TRUE(form->FramedOperationRunning());
    form->UpdateProgramBtnClick();
    form->TestBtnClick();
  });
  PressF5();
  ASSERT_TRUE(Succeeded());
  EXPECT_EQ(prompts->Count(ScriptedPrompter::Kind::OpenFile), 1);
  EXPECT_EQ(Commands(printer.Core().Received()),
            Join({kHandshake, kDeviceInfo, kHandshake, {15, 68}}, DataPackets(40)));
  EXPECT_FALSE(form->FramedOperationRunning());
}

TEST_F(Firmware, FailingPacketShowsTheErrorUntilOk) {
  // Probe, handshake, start packet, packet 0 are answered; packet 1 gets no answer twice.
  printer.Core().QueueBehaviours({{}, {}, {}, {}, {}, Silent(), Silent()});
  // A second for each answer: an answered packet sent twice would shift the behaviours.
  form->VornMBusComm()->SetRetryInterval(1000);
  AcknowledgeErrors();
  ChooseFile(FirmwareImage(2000));
  PressF5();
  EXPECT_EQ(progress->StatusLabel()->text(), QStringLiteral("升级程序...失败!"));
  EXPECT_EQ(progress->CurLabel()->text(), QStringLiteral("2")) << "the failed packet's number";
  EXPECT_EQ(ProgressState, ProgressClosed);
  EXPECT_EQ(Commands(FirmwarePackets()), (std::vector<Command>{{15, 68}, {15, 0}, {15, 1}, {15, 1}}));
  EXPECT_FALSE(form->State().ResumeSkipStartPacket) << "resuming is for the USB printer class";
  EXPECT_FALSE(Succeeded());
}

TEST_F(Firmware, AnEmptyFileOrOneBeyondTheLastPacketNumberIsRefusedBeforeAnyPacket) {
  struct Case {
    const char* name;
    qint64 size;
    std::function<QString()> message;  // in the language loaded
  };
  const Case cases[] = {
      {"empty", 0, [] { return Defs::FileEmpty.arg(QStringLiteral("fw.bin")); }},
      // Packet 65535 would go under the end marker's number, the next ones under used numbers.
      {"65536_packets", qint64(0xFFFF) * 256 + 1,
       [] { return Defs::FirmwareTooLarge.arg(QStringLiteral("fw.bin")).arg(65535); }},
  };
  AcknowledgeErrors();
  // The refusals are the program's own messages: from the language file, naming the file only.
  for (const int language : {int(Defs::LangChinese), int(Defs::LangEnglish)}) {
    if (language == Defs::LangEnglish) {
      QFile english(QStringLiteral(TESSARO_TEST_FIXTURES "/../../../data/English.LNG"));
      ASSERT_TRUE(english.open(QIODevice::ReadOnly));
      ASSERT_TRUE(folder.WriteFile("English.LNG", english.readAll()));
      Defs::LoadLanguage(language);
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (language == Defs::LangEnglish ? " English" : " Chinese"));
      printer.Core().ClearReceived();
      prompts->Clear();
      ChooseFile(QByteArray());
      {
        QFile file(folder.FilePath("fw.bin"));
        ASSERT_TRUE(file.resize(c.size));  // sparse: nothing is written
      }
      PressF5();
      const QString shown = progress->StatusLabel()->text();
      EXPECT_EQ(shown, c.message()) << shown.toStdString();
      EXPECT_EQ(language == Defs::LangEnglish, shown.startsWith(QLatin1String("The file \"fw.bin\"")))
          << shown.toStdString();
      EXPECT_FALSE(shown.contains(folder.FilePath(""))) << "the file by its name only";
      EXPECT_TRUE(FirmwarePackets().empty());
      EXPECT_FALSE(Succeeded());
    }
  }
  Defs::RestoreBuiltInTexts();
}

// ---- The identity check ----

class FirmwareIdentityCheck : public Firmware {
 protected:
  void SetUp() override {
    Firmware::SetUp();
    for (int i = 0; i < 256; ++i) key[i] = std::uint8_t(i * 5 + 3);
    ASSERT_TRUE(folder.WriteFile("IdentKey.bin", QByteArray(reinterpret_cast<const char*>(key.data()), 256)));
    file = FirmwareImage(256 * 100);
    FirmwareBlock start, identity;
    std::copy_n(file.constData() + 0x4400, 256, reinterpret_cast<char*>(start.data()));
    std::copy_n(file.constData() + 0x201E, 256, reinterpret_cast<char*>(identity.data()));
    claimed = FirmwareIdentity(start, identity, key);
  }
  void PrinterIdentity(const std::array<std::uint8_t, 5>& id) {
    sim::Block info = printer.Core().DeviceInfo();
    std::copy(id.begin(), id.end(), info.begin() + 96);
    printer.Core().SetDeviceInfo(info);
  }
  IdentityKeyTable key;
  QByteArray file;
  std::array<std::uint8_t, 5> claimed;
};

TEST_F(FirmwareIdentityCheck, SkippedWithTheStoredPasswordOrTheInternalBox) {
  EXPECT_EQ(Get<QLineEdit>("OpmimaEdit")->text(), QStringLiteral("73481926054"));
  EXPECT_EQ(Get<QLineEdit>("OpmimaEdit")->echoMode(), QLineEdit::Password);
  std::array<std::uint8_t, 5> other = claimed;
  other[4] ^= 1;
  PrinterIdentity(other);  // would not match
  ChooseFile(file);
  PressF5();
  EXPECT_TRUE(Succeeded());
  const std::vector<Command> sent = Commands(printer.Core().Received());
  EXPECT_EQ(std::count(sent.begin(), sent.end(), kDeviceInfo), 1);

  printer.Core().ClearReceived();
  prompts->Clear();
  Get<QLineEdit>("OpmimaEdit")->setText(QStringLiteral("other"));
  Get<QCheckBox>("ck_use")->setChecked(true);
  ChooseFile(file);
  PressF5();
  EXPECT_TRUE(Succeeded());
}

TEST_F(FirmwareIdentityCheck, ComparedWithThePrintersIdentityOtherwise) {
  Get<QLineEdit>("OpmimaEdit")->setText(QStringLiteral("other"));
  PrinterIdentity(claimed);
  ChooseFile(file);
  PressF5();
  EXPECT_TRUE(Succeeded());
  // A second device-information request after the update's handshake.
  const std::vector<Command> sent = Commands(printer.Core().Received());
  ASSERT_GE(sent.size(), 5u);
  EXPECT_EQ(std::vector<Command>(sent.begin(), sent.begin() + 5),
            (std::vector<Command>{kHandshake, kDeviceInfo, kHandshake, kDeviceInfo, {15, 68}}));

  printer.Core().ClearReceived();
  prompts->Clear();
  std::array<std::uint8_t, 5> other = claimed;
  other[2] += 1;
  PrinterIdentity(other);
  AcknowledgeErrors();
  ChooseFile(file);
  PressF5();
  EXPECT_EQ(progress->StatusLabel()->text(), QStringLiteral("此版本不适合本机请选正确版本"));
  EXPECT_TRUE(FirmwarePackets().empty());
}

TEST_F(FirmwareIdentityCheck, TheSettingChangesThePasswordThatSwitchesItOff) {
  ASSERT_TRUE(folder.WriteFile("Update.ini", "[Update]\r\nOldProgramPassword=24680\r\n"));
  std::array<std::uint8_t, 5> other = claimed;
  other[0] ^= 0x80;
  PrinterIdentity(other);
  Get<QLineEdit>("OpmimaEdit")->setText(QStringLiteral("24680"));
  ChooseFile(file);
  PressF5();
  EXPECT_TRUE(Succeeded()) << "the setting's text switches the check off";
  Get<QLineEdit>("OpmimaEdit")->setText(QStringLiteral("73481926054"));
  AcknowledgeErrors();
  ChooseFile(file);
  PressF5();
  EXPECT_EQ(progress->StatusLabel()->text(), QStringLiteral("此版本不适合本机请选正确版本"));
}

// ---- Model read before and model write after the update, over TCP/IP ----

TEST_F(Firmware, TheModelIsCheckedBeforeAndWrittenAfterTheUpdate) {
  recorder.SetResponder([](const Bytes& received) {
    if (received != Bytes{0x1D, 0x28, 'P', 'M', 'R'}) return Bytes{};
    Bytes answer(16, 0);
    const char text[] = "TP38H_24V";
    std::copy(text, text + 9, answer.begin());
    return answer;
  });
  Get<QLineEdit>("edt_MachineSerialNo")->setText(QStringLiteral("RVA31Hs"));  // TP38, H_24V
  ChooseFile(FirmwareImage(1000));
  // The window keeps working through the 8 s the printer takes to restart: timers run.
  int ticksWhileWaiting = 0;
  auto* ticker = new QTimer(form.get());
  QObject::connect(ticker, &QTimer::timeout, [this, &ticksWhileWaiting] {
    if (progress->isVisible() && progress->StatusLabel()->text() == QStringLiteral("waiting...")) ++ticksWhileWaiting;
  });
  ticker->start(100);
  QElapsedTimer timer;
  timer.start();
  PressF5();
  ticker->stop();
  ASSERT_TRUE(Succeeded()) << prompts->MessageTexts().join(" | ").toStdString();
  EXPECT_GE(timer.elapsed(), 8000);
  EXPECT_GE(ticksWhileWaiting, 40);
  EXPECT_EQ(form->State().MachineModelText, QStringLiteral("TP38H_24V"));
  Bytes expected = {0x1D, 0x28, 'P', 'M', 'R', 0x1D, 0x28, 'P', 'M', 'W'};
  for (char c : std::string("TP38H_24V       ")) expected.push_back(std::uint8_t(c));
  EXPECT_EQ(recorder.WaitFor(expected.size()), expected);
  // After the data: the reconnect's handshake.
  EXPECT_EQ(Commands(printer.Core().Received()).back(), kHandshake);
  EXPECT_EQ(prompts->Count(ScriptedPrompter::Kind::Message), 1) << "no question: the models agree";
}

TEST_F(Firmware, ADifferentModelAsksAndNoEndsTheUpdate) {
  recorder.SetResponder([](const Bytes& received) {
    if (received.size() != 5) return Bytes{};
    return Bytes{'T', 'P', '2', '4', '_', '1', '2', 'V', 0, 0, 0, 0, 0, 0, 0, 0};
  });
  prompts->AnswerMessage(platform::MsgResult::No);
  Get<QLineEdit>("edt_MachineSerialNo")->setText(QStringLiteral("RVA31Hs"));
  ChooseFile(FirmwareImage(1000));
  PressF5();
  ASSERT_EQ(prompts->Count(ScriptedPrompter::Kind::Message), 1);
  EXPECT_EQ(prompts->Requests()[0].caption, QStringLiteral("提示信息"));
  EXPECT_EQ(prompts->Requests()[0].text,
            QStringLiteral("请确认您的机型号是否正确?\r\n如果输入错误的机型号,可能造成机器宕机，无法使用."));
  EXPECT_EQ(prompts->Count(ScriptedPrompter::Kind::OpenFile), 0) << "ended before the file";
  EXPECT_TRUE(FirmwarePackets().empty());
}

// ---- USB printer class behind a fake lp node: the resume ----

class FirmwareUsb : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    ASSERT_TRUE(printer.Ok());
    usbTree.AddPrinter(0, printer.DevicePath());
    usbTree.UseForProgram();
    printer.Core().SetModel("RV4T6-SIM");
    // The printer answers the model read.
    Bytes answer(16, 0);
    const char text[] = "TP33_24V";
    std::copy(text, text + 8, answer.begin());
    printer.Core().SetRawAnswer({0x1D, 0x28, 'P', 'M', 'R'}, answer);
    Open();
    UseUsbPrinter();
    // One try of a second: every step meant to be answered has a full second for its answer.
    form->VornMBusComm()->SetRetryCount(0);
    form->VornMBusComm()->SetRetryInterval(1000);
  }
  std::size_t RawCount(const Bytes& command) {
    const Bytes raw = printer.Core().RawReceived();
    std::size_t count = 0;
    for (auto it = raw.begin(); (it = std::search(it, raw.end(), command.begin(), command.end())) != raw.end(); ++it)
      ++count;
    return count;
  }
  sim::SimPrinterPty printer;
  FakeUsbTree usbTree;
};

TEST_F(FirmwareUsb, AFailedDataPacketIsResumedFromPacketZeroAndTheModelWrittenOnlyAsConfirmed) {
  const QByteArray file = FirmwareImage(256 * 4);
  ASSERT_TRUE(folder.WriteFile("fw.bin", file));
  const Bytes modelRead = {0x1D, 0x28, 'P', 'M', 'R'};
  auto modelWrite = [](const std::string& model) {
    Bytes write = {0x1D, 0x28, 'P', 'M', 'W'};
    for (char c : model) write.push_back(std::uint8_t(c));
    return write;
  };
  struct Case {
    const char* name;
    platform::MsgResult answer;  // to the question before the resumed update
    bool written;
  };
  for (const Case& c : {Case{"confirmed", platform::MsgResult::Yes, true},
                        Case{"not confirmed", platform::MsgResult::No, false}}) {
    SCOPED_TRACE(c.name);
    Open();
    UseUsbPrinter();
    form->VornMBusComm()->SetRetryCount(0);
    form->VornMBusComm()->SetRetryInterval(1000);
    printer.Core().ClearReceived();
    prompts->Clear();
    Get<QLineEdit>("edt_MachineSerialNo")->setText(QStringLiteral("RVA1Kw4"));  // TP33_24V

    // First run: the probe (handshake, model check, device information), the update's
    // connection (handshake, model check), the start packet and packet 0 are answered; packet 1
    // is not.
    printer.Core().QueueBehaviours({{}, {}, {}, {}, {}, {}, {}, Silent()});
    prompts->AnswerOpenFile(folder.FilePath("fw.bin"));
    auto* ok = new QTimer(form.get());
    QObject::connect(ok, &QTimer::timeout, [this] {
      if (ProgressState == ProgressErrorShown && progress->OKBtn()->isVisible()) progress->OKBtn()->click();
    });
    ok->start(20);
    const std::size_t readsBefore = RawCount(modelRead);
    Get<QPushButton>("UpdateProgramBtn")->click();
    EXPECT_EQ(progress->StatusLabel()->text(), QStringLiteral("升级程序...失败!")) << prompts->MessageTexts().join(" | ").toStdString();
    EXPECT_TRUE(form->State().ResumeSkipModelCheck);
    EXPECT_TRUE(form->State().ResumeSkipStartPacket);
    EXPECT_EQ(RawCount(modelRead), readsBefore + 1) << "the model was read";
    EXPECT_EQ(Get<QLineEdit>("edt1")->text(), QStringLiteral("TP33_24V"));

    // Second run, with another machine serial and the raw channel in text mode: no model read,
    // no start packet, every data packet from 0; the model of this serial only as confirmed, in
    // hexadecimal mode.
    Get<QLineEdit>("edt_MachineSerialNo")->setText(QStringLiteral("RVA1Lw4"));  // TP33_12V
    Get<QCheckBox>("chkbSendDataHex")->setChecked(false);
    printer.Core().ClearReceived();
    const std::size_t writesBefore = RawCount(modelWrite("TP33_12V        "));
    prompts->Clear();
    prompts->AnswerMessage(c.answer);
    prompts->AnswerOpenFile(folder.FilePath("fw.bin"));
    Get<QPushButton>("UpdateProgramBtn")->click();
    const QStringList boxes = prompts->MessageTexts();
    ASSERT_GE(boxes.size(), 2) << boxes.join(" | ").toStdString();
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("TP33_12V"))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes.contains(QStringLiteral("升级程序成功!"))) << boxes.join(" | ").toStdString();
    EXPECT_EQ(boxes.contains(Defs::ResumeModelSkipped), !c.written);
    EXPECT_EQ(RawCount(modelRead), readsBefore + 1) << "no model read on a resume";
    std::vector<Command> firmware;
    for (const Command& command : Commands(printer.Core().Received()))
      if (command.first == 15) firmware.push_back(command);
    EXPECT_EQ(firmware, DataPackets(4));
    EXPECT_EQ(RawCount(modelWrite("TP33_12V        ")), writesBefore + (c.written ? 1 : 0));
    EXPECT_EQ(RawCount(modelWrite("TP33_24V        ")), 0u) << "never the model an earlier run left";
    EXPECT_FALSE(form->State().ResumeSkipModelCheck);
    EXPECT_FALSE(form->State().ResumeSkipStartPacket);
    EXPECT_FALSE(form->State().UsbPortOpen);
    EXPECT_FALSE(form->State().usbCommTest->IsOpen());
  }
}

TEST_F(FirmwareUsb, AModelWriteThatCannotOpenTheDeviceShowsWhyInTheDialog) {
  ASSERT_TRUE(folder.WriteFile("fw.bin", FirmwareImage(256 * 2)));
  Get<QLineEdit>("edt_MachineSerialNo")->setText(QStringLiteral("RVA1Kw4"));
  prompts->AnswerOpenFile(folder.FilePath("fw.bin"));
  // The raw channel loses the device while the printer restarts; the framed link keeps it.
  FakeUsbTree empty;
  auto* watch = new QTimer(form.get());
  QObject::connect(watch, &QTimer::timeout, [this, watch, &empty] {
    if (progress->StatusLabel()->text() != QStringLiteral("waiting...")) return;
    watch->stop();
    form->State().usbCommTest->SetSysfsRoot(empty.SysRoot());
    form->State().usbCommTest->SetDevRoot(empty.DevRoot());
  });
  watch->start(5);
  std::optional<QString> shown;
  auto* ok = new QTimer(form.get());
  QObject::connect(ok, &QTimer::timeout, [this, &shown] {
    if (ProgressState != ProgressErrorShown || !progress->OKBtn()->isVisible()) return;
    shown = progress->StatusLabel()->text();
    progress->OKBtn()->click();
  });
  ok->start(20);
  Get<QPushButton>("UpdateProgramBtn")->click();
  ASSERT_TRUE(shown.has_value()) << "the dialog showed no error";
  EXPECT_EQ(shown->section(QLatin1Char('\n'), 0, 0), TUSBComm::kErrNoDevice);
  EXPECT_FALSE(prompts->MessageTexts().contains(QStringLiteral("升级程序成功!")));
  EXPECT_EQ(ProgressState, ProgressClosed);
  EXPECT_FALSE(form->State().UsbPortOpen);
}

}  // namespace
