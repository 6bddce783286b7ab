// The parameter download ("下载参数(F7)") and upload of the main window end to end against the
// simulated printer: over UDP, a pty as the serial port (also as USB virtual COM), a pty behind a
// fake USB printer node, and the Bluetooth client's test double. Also the checks made before
// anything is sent, each failing step, "log.hex", and one operation at a time.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Defs.h"
#include "app/Main.h"
#include "app/ParamBlocks.h"
#include "app/Progress.h"
#include "link/PubComm.h"
#include "link/VornMBus.h"
#include "platform/CodePage.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/FakeBthClient.h"
#include "tests/support/FakeUsbTree.h"
#include "tests/support/PatternBytes.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/SimPrinter.h"
#include "tests/support/SimPrinterPty.h"
#include "tests/support/TempProgramFolder.h"
#include "widgets/UiRadioGroups.h"
#include "widgets/UiTabs.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using platform::MsgResult;

// One packet as a test reads it: "0E.1" handshake, "0E.10 info" device information, "0E.10 model"
// model check, "0E.10 #121" block read, "3F.124" start, "21.121" block write, "3F.7" font block,
// "0E.2" goodbye.
std::string Describe(const sim::Packet& p) {
  const int command = p[0];
  const int parameter = p[1] | (p[2] << 8);
  char text[32];
  std::snprintf(text, sizeof text, "%02X.%X", command, parameter);
  std::string out = text;
  if (command == 0x0E && parameter == 0x10) {
    const std::uint8_t* data = p.data() + 3;
    if (data[0] == 121 || data[0] == 122)
      out += " #" + std::to_string(data[0]);
    else
      out += data[2] == 0x10 ? " model" : " info";
  } else if (command == 0x3F || command == 0x21) {
    out = (command == 0x3F ? "3F." : "21.") + std::to_string(parameter);
  }
  return out;
}

std::vector<std::string> Sequence(const std::vector<sim::Packet>& packets) {
  std::vector<std::string> out;
  for (const sim::Packet& p : packets) out.push_back(Describe(p));
  return out;
}

// A font image of 40,000 bytes (157 blocks, the last one short), every block different.
QByteArray FontImage(int size = 40000) { return PatternBytes(size); }

// The sequence of a download to a printer of the current layouts. Framed serial and USB channels
// check the model after each handshake.
std::vector<std::string> CurrentLayoutDownload(bool modelCheck, bool readBack121 = true) {
  std::vector<std::string> s = {"0E.1"};
  if (modelCheck) s.push_back("0E.10 model");
  s.push_back("0E.10 info");
  s.push_back("0E.1");
  if (modelCheck) s.push_back("0E.10 model");
  s.push_back("3F.124");
  if (readBack121) s.push_back("0E.10 #121");
  s.push_back("0E.10 info");
  s.push_back("21.121");
  s.push_back("21.122");
  s.push_back("0E.2");
  return s;
}

QByteArray BlockBytes(const sim::Block& block) {
  return QByteArray(reinterpret_cast<const char*>(block.data()), int(block.size()));
}

QString FieldText(const sim::Block& block, int from, int count) {
  return app::FieldText(block.data() + from, count, 936);
}

QString ReadAll(const QString& folder) {
  QString text;
  for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files)) {
    QFile file(info.absoluteFilePath());
    if (file.open(QIODevice::ReadOnly)) text += QString::fromLatin1(file.readAll());
  }
  return text;
}

// Hex text of the bytes as the communication log writes them ("73 65 63 ").
QString LogHex(const QByteArray& bytes) {
  QString out;
  for (char c : bytes) out += QStringLiteral("%1 ").arg(std::uint8_t(c), 2, 16, QLatin1Char('0')).toUpper();
  return out;
}

class ParamDownloadTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    udp.Core().SetModel("RV4T6-80");
  }

  void UseUdp() { UseTcpPort(udp.Port()); }
  // Failing steps end quickly: one try each. The one try still gives a busy machine (parallel
  // tests, sanitizers) a full second to answer the steps that are meant to succeed.
  void OneQuickTry() {
    Link().SetRetryCount(0);
    Link().SetRetryInterval(1000);
  }


  // Answers the read-back question with No, so the download goes on.
  void GoOnPastTheQuestion() { prompts->AnswerMessage(MsgResult::No); }

  int Questions() {
    int n = 0;
    for (const auto& r : prompts->Requests())
      if (r.kind == ScriptedPrompter::Kind::Message && r.text == QStringLiteral("请确认参数是否需要回读")) ++n;
    return n;
  }
  QStringList Messages() {
    QStringList out;
    for (const auto& r : prompts->Requests())
      if (r.kind == ScriptedPrompter::Kind::Message && r.text != QStringLiteral("请确认参数是否需要回读"))
        out << r.text;
    return out;
  }
  QByteArray LogHexFile() const { return folder.ReadFile("log.hex"); }

  void SetWpaWifi(const QString& passPhrase) {
    Get<QComboBox>("cbbDoMainCbx")->setCurrentIndex(2);
    form->cbbDoMainCbxChange();
    Get<QCheckBox>("chanelchk6")->setChecked(true);
    Get<QComboBox>("cbb_wifi_keyType")->setCurrentIndex(2);
    form->cbb_wifi_keyTypeChange();
    Get<QLineEdit>("edtPassPhraseEdt")->setText(passPhrase);
    Get<QLineEdit>("edt_wifi_ssid")->setText(QStringLiteral("Shop-WiFi"));
    Get<QLineEdit>("edt_WiFi_Ip")->setText(QStringLiteral("10.0.0.20"));
  }

  sim::SimPrinterUdp udp;
};

// ---- The main road over each channel ----

enum class Channel { Udp, Serial, UsbVirtualCom, UsbPrinter, Bluetooth };

struct RoadCase {
  const char* name;
  Channel channel;
  const char* model;
};

void PrintTo(const RoadCase& c, std::ostream* os) { *os << c.name; }

class DownloadRoad : public ParamDownloadTest, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(DownloadRoad, WritesBothBlocksAndEndsWithTheSuccessMessage) {
  const RoadCase& c = GetParam();
  std::unique_ptr<sim::SimPrinterPty> pty;
  FakeUsbTree usbTree;
  sim::SimPrinterCore bluetoothPrinter;
  FakeBthClient* client = nullptr;
  sim::SimPrinterCore* printer = &udp.Core();

  switch (c.channel) {
    case Channel::Udp:
      break;
    case Channel::Serial:
    case Channel::UsbVirtualCom:
    case Channel::UsbPrinter:
      pty = std::make_unique<sim::SimPrinterPty>();
      ASSERT_TRUE(pty->Ok());
      printer = &pty->Core();
      if (c.channel == Channel::UsbPrinter) {
        ASSERT_TRUE(usbTree.Valid());
        usbTree.AddPrinter(0, pty->DevicePath());
        usbTree.UseForProgram();
      }
      break;
    case Channel::Bluetooth:
      printer = &bluetoothPrinter;
      TPubComm::SetClientFactory([&client, printer](const BthClientSettings&) {
        auto made = std::make_unique<FakeBthClient>();
        client = made.get();
        client->responder = [printer](const Bytes& written) {
          std::vector<FakeBthClient::Chunk> chunks;
          for (sim::Output& out : printer->FeedFrameBytes(written.data(), written.size()))
            chunks.push_back({out.bytes, out.delayMs + 3});
          return chunks;
        };
        return made;
      });
      break;
  }
  printer->SetModel(c.model);
  const int kind = app::PrinterKindOfModel(QByteArray(c.model));
  if (kind == 2) {
    ASSERT_TRUE(folder.WriteFile("zk16.hex", FontImage()));
  }
  // The printer's own ECR identity, kept because the field is hidden.
  sim::Block own = printer->GetBlock(121);
  own[193] = 'E';
  own[194] = 'C';
  own[195] = 'R';
  own[196] = 0;
  printer->SetBlock(121, own);

  Open();
  switch (c.channel) {
    case Channel::Udp: UseUdp(); break;
    case Channel::Serial: UseSerial(pty->DevicePath()); break;
    case Channel::UsbVirtualCom: UseUsbVirtualCom(pty->DevicePath()); break;
    case Channel::UsbPrinter: UseUsbPrinter(); break;
    case Channel::Bluetooth:
      Get<TUiRadioGroup>("CommRG")->SetItemIndex(3);
      ASSERT_NE(client, nullptr);
      client->Open();  // the channel page's part
      break;
  }
  Get<QSpinBox>("DensityEd")->setValue(7);
  Get<QLineEdit>("NewIPAddrEd")->setText(QStringLiteral("10.0.0.9"));
  Get<QLineEdit>("edtlanyani")->setText(QStringLiteral("前台"));
  SetWpaWifi(QStringLiteral("secretpass1"));
  AnswerErrorsWithOk();
  GoOnPastTheQuestion();

  form->DownloadParamBtnClick();

  EXPECT_TRUE(errorStatuses.isEmpty()) << errorStatuses.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Questions(), 1);
  const bool framedSerialOrUsb = c.channel != Channel::Udp && c.channel != Channel::Bluetooth;
  if (kind != 2) {
    EXPECT_EQ(Sequence(printer->Received()), CurrentLayoutDownload(framedSerialOrUsb));
  } else {
    // The font image in place of the two block writes: blocks 0..127 with command 63.
    std::vector<std::string> expected = CurrentLayoutDownload(framedSerialOrUsb);
    expected.erase(expected.end() - 3, expected.end());
    for (int i = 0; i < 128; ++i) expected.push_back("3F." + std::to_string(i));
    expected.push_back("0E.2");
    EXPECT_EQ(Sequence(printer->Received()), expected);
    EXPECT_EQ(progress->TotalLabel()->text(), QStringLiteral("128"));
    const QByteArray image = FontImage();
    for (int i : {0, 5, 120, 124, 127})
      EXPECT_EQ(BlockBytes(printer->GetBlock(std::uint16_t(i))), image.mid(i * 256, 256)) << i;
  }
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("下载参数成功！请重新启动打印机。")});
  EXPECT_FALSE(progress->isVisible());
  EXPECT_TRUE(form->isEnabled());
  EXPECT_FALSE(Link().isActive());

  // The printer holds what the controls say.
  const sim::Block prn = printer->GetBlock(121);
  const sim::Block net = printer->GetBlock(122);
  EXPECT_EQ(prn[13], 7);
  EXPECT_EQ(FieldText(prn, 112, 31), QStringLiteral("前台"));
  EXPECT_EQ(FieldText(prn, 193, 13), QStringLiteral("ECR"));
  EXPECT_EQ(prn[254], 0x55);
  EXPECT_EQ(prn[255], 0x55);
  EXPECT_EQ(Bytes(net.begin(), net.begin() + 4), (Bytes{10, 0, 0, 9}));
  if (kind != 2) {
    EXPECT_EQ(prn[60], 72);
    EXPECT_EQ(FieldText(net, 119, 32), QStringLiteral("Shop-WiFi"));
    EXPECT_EQ(FieldText(net, 55, 64), QStringLiteral("secretpass1"));
    EXPECT_EQ(net[16], 3);
    // "log.hex": both blocks, the key hidden.
    const QByteArray log = LogHexFile();
    ASSERT_EQ(log.size(), 512);
    EXPECT_EQ(log.left(256), BlockBytes(prn));
    EXPECT_EQ(log.mid(256 + 55, 11), QByteArray(11, '*'));
    EXPECT_EQ(log.mid(256 + 119, 9), QByteArrayLiteral("Shop-WiFi"));
  } else {
    EXPECT_EQ(prn[60], 0xFF) << "the short layout has no print width";
    EXPECT_EQ(FieldText(net, 36, 32), QStringLiteral("Shop-WiFi"));
    EXPECT_EQ(BlockBytes(printer->GetBlock(123)), QByteArray(256, char(0xFF)));
    EXPECT_EQ(LogHexFile().size(), 256) << "only block 122 of a font image";
  }
  // The communication log was saved and never shows the pass phrase.
  const QString logs = ReadAll(folder.FilePath("LOG"));
  EXPECT_FALSE(logs.isEmpty());
  EXPECT_FALSE(logs.contains(LogHex("secretpass1").left(12)));
}

const RoadCase kRoadCases[] = {
    {"UdpKind0", Channel::Udp, "RV4T6-80"},
    {"UdpKind1", Channel::Udp, "ESP32-C3"},
    {"UdpKind3", Channel::Udp, "TELINK-B91"},
    {"UdpKind2", Channel::Udp, "RV3-OLD"},
    {"SerialKind0", Channel::Serial, "RV4T6-80"},
    {"SerialKind2", Channel::Serial, "TELIN"},
    {"UsbVirtualComKind0", Channel::UsbVirtualCom, "RV4T6-80"},
    {"UsbPrinterKind0", Channel::UsbPrinter, "RV4T6-80"},
    {"UsbPrinterKind1", Channel::UsbPrinter, "ESP32"},
    {"BluetoothKind0", Channel::Bluetooth, "RV4T6-80"},
};

INSTANTIATE_TEST_SUITE_P(Channels, DownloadRoad, ::testing::ValuesIn(kRoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// ---- The read-back question ----

TEST_F(ParamDownloadTest, YesToTheReadBackQuestionEndsBeforeAnythingIsSent) {
  Open();
  UseUdp();
  prompts->AnswerMessage(MsgResult::Yes);
  form->DownloadParamBtnClick();

  ASSERT_EQ(prompts->Requests().size(), 1u);
  const ScriptedPrompter::Request& question = prompts->Requests().front();
  EXPECT_EQ(question.text, QStringLiteral("请确认参数是否需要回读"));
  EXPECT_EQ(question.caption, QStringLiteral("提示信息"));
  EXPECT_EQ(question.icon, platform::MsgIcon::Question);
  EXPECT_EQ(question.buttons, platform::MsgButtons::YesNo);
  EXPECT_EQ(udp.Core().ReceivedCount(), 0u);
  EXPECT_FALSE(folder.ReadFile("log.hex").size() > 0 || QFile::exists(folder.FilePath("log.hex")));
}

TEST_F(ParamDownloadTest, AnUploadSparesTheNextDownloadItsQuestionAndOnlyThatOne) {
  Open();
  UseUdp();
  AnswerErrorsWithOk();
  form->btn_UploadParamClick();
  EXPECT_TRUE(form->ParamsReadBack);
  EXPECT_EQ(Questions(), 0);

  form->DownloadParamBtnClick();  // no question: it runs at once
  EXPECT_EQ(Questions(), 0);
  EXPECT_FALSE(form->ParamsReadBack);
  EXPECT_TRUE(Messages().contains(QStringLiteral("下载参数成功！请重新启动打印机。")));

  // Yes after an upload would leave the flag as it was; after a download the question is back.
  prompts->AnswerMessage(MsgResult::Yes);
  const std::size_t sent = udp.Core().ReceivedCount();
  form->DownloadParamBtnClick();
  EXPECT_EQ(Questions(), 1);
  EXPECT_EQ(udp.Core().ReceivedCount(), sent);
  EXPECT_TRUE(errorStatuses.isEmpty());
}

// ---- Checks before anything is sent ----

struct CheckCase {
  const char* name;
  std::function<void(ParamDownloadTest&, TMainForm&)> setUp;
  const char* message;  // empty: the focus moves without a message
  const char* focus;
  bool showsWifiPage;
};

class DownloadChecks : public ParamDownloadTest, public ::testing::WithParamInterface<CheckCase> {
 public:
  template <typename T>
  static T* Control(TMainForm& form, const char* name) {
    return form.findChild<T*>(QString::fromLatin1(name));
  }
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

TEST_P(DownloadChecks, StopWithTheirMessageAndSendNothing) {
  const CheckCase& c = GetParam();
  folder.WriteFile("log.hex", QByteArray(1000, 'x'));
  Open();
  UseUdp();
  c.setUp(*this, *form);
  GoOnPastTheQuestion();
  form->DownloadParamBtnClick();

  EXPECT_EQ(udp.Core().ReceivedCount(), 0u);
  QString message = QString::fromUtf8(c.message);
  // A malformed address: the message also names the field.
  if (message == QLatin1String("Invalid S/N"))
    message += QStringLiteral("\r\n") + Defs::InvalidAddressIn.arg(Defs::FieldCaption(Get<QWidget>(c.focus)));
  EXPECT_EQ(Messages(), message.isEmpty() ? QStringList{} : QStringList{message});
  EXPECT_EQ(form->focusWidget(), Get<QWidget>(c.focus));
  EXPECT_EQ(LogHexFile(), QByteArray(1000, 'x')) << "nothing was sent: the last log stays";
  auto* pages = Get<TUiPageControl>("pgcMain");
  if (c.showsWifiPage) {
    EXPECT_EQ(pages->ActivePage(), Get<TUiTabSheet>("tsWifiSet"));
  }
  EXPECT_FALSE(progress->isVisible());
  EXPECT_FALSE(form->FramedOperationRunning());
}

void ShowEcrId(TMainForm& form, const char* text) {
  DownloadChecks::Control<QLineEdit>(form, "RV3IDEd")->show();
  DownloadChecks::Control<QLineEdit>(form, "RV3IDEd")->setText(QString::fromUtf8(text));
}

const CheckCase kCheckCases[] = {
    {"EcrIdOfSevenDigits", [](auto&, TMainForm& f) { ShowEcrId(f, "1234567"); },
     "The length of ECR ID is error!", "RV3IDEd", false},
    {"EcrIdOfEightCharactersWithALetter", [](auto&, TMainForm& f) { ShowEcrId(f, "1234567A"); },
     "The data of ECR ID is Error!", "RV3IDEd", false},
    {"WifiModelWithoutDomain",
     [](auto&, TMainForm& f) { DownloadChecks::Control<QCheckBox>(f, "Flag1")->setChecked(true); }, "",
     "cbbDoMainCbx", true},
    {"WifiModelWithoutKeyType",
     [](auto&, TMainForm& f) {
       DownloadChecks::Control<QCheckBox>(f, "Flag1")->setChecked(true);
       DownloadChecks::Control<QComboBox>(f, "cbbDoMainCbx")->setCurrentIndex(0);
     },
     "", "cbb_wifi_keyType", true},
    {"BluetoothNameOfThirtyTwoBytes",
     [](auto&, TMainForm& f) {
       DownloadChecks::Control<TUiRadioGroup>(f, "UiRadioGroup1")->SetItemIndex(1);
       DownloadChecks::Control<QLineEdit>(f, "edtlanyani")->setText(QString(16, QChar(0x6253)));  // 16 x "打"
     },
     "Length > 31", "edtlanyani", false},
    {"WirelessPrinterAddressThatIsNone",
     [](auto&, TMainForm& f) {
       DownloadChecks::Control<QCheckBox>(f, "ck_Radio")->setChecked(true);
       DownloadChecks::Control<QLineEdit>(f, "WuxianPrinterIPEdit")->setText(QStringLiteral("a.b.c.d"));
     },
     "Invalid S/N", "WuxianPrinterIPEdit", false},
    {"GatewayOfThreeParts",
     [](auto&, TMainForm& f) {
       DownloadChecks::Control<QLineEdit>(f, "edt_GateWay")->setText(QStringLiteral("10.0.1"));
     },
     "Invalid S/N", "edt_GateWay", false},
    {"WirelessPrinterNumberThatIsNoNumber",
     [](auto&, TMainForm& f) {
       DownloadChecks::Control<QCheckBox>(f, "ck_Radio")->setChecked(true);
       DownloadChecks::Control<QLineEdit>(f, "WuxianPrinterIPEdit")->setText(QStringLiteral("10.0.0.5"));
       DownloadChecks::Control<QLineEdit>(f, "BaseIPEdit")->setText(QStringLiteral("10.0.0.1"));
       DownloadChecks::Control<QLineEdit>(f, "WuxianPrinterIDEdit")->setText(QStringLiteral("12x"));
     },
     "'12x' is not a valid integer value", "WuxianPrinterIDEdit", false},
    {"PrinterAddressThatIsNone",
     [](auto&, TMainForm& f) {
       DownloadChecks::Control<QLineEdit>(f, "IPAddrEd")->setText(QStringLiteral("printer"));
     },
     "Invalid S/N", "IPAddrEd", false},
};

INSTANTIATE_TEST_SUITE_P(Fields, DownloadChecks, ::testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Fields only one layout sends are checked once the printer's kind is known: before any block.
TEST_F(ParamDownloadTest, TheFieldsOfTheLayoutThatWillBeSentAreCheckedAndNoOthers) {
  struct Case {
    const char* name;
    const char* model;
    std::function<void()> setUp;
    const char* field;  // empty: the download goes through
    QString message;
  };
  auto badWifiNetwork = [this] {
    Get<QLineEdit>("edtSubnetEdt")->setText(QStringLiteral("255.255.0"));
    Get<QLineEdit>("edtGatewayEdt")->setText(QStringLiteral("gateway"));
    Get<QLineEdit>("edtDnsEdt1")->setText(QStringLiteral("8.8.8"));
  };
  auto wpa = [this](const QString& phrase) {
    return [this, phrase] {
      SetWpaWifi(QStringLiteral("x"));
      Get<QLineEdit>("edtPassPhraseEdt")->setText(phrase);
    };
  };
  const Case cases[] = {
      {"kind 2 never sends the Wi-Fi subnet, gateway, DNS", "XP58", badWifiNetwork, "", {}},
      {"kind 2 never sends the pre-calculated key", "XP58",
       [this] {
         Get<QComboBox>("cbb_wifi_keyType")->setCurrentIndex(3);
         Get<QLineEdit>("edtPswEdt")->setText(QStringLiteral("12"));
       },
       "", {}},
      {"kind 2 never sends the pass phrase", "XP58", wpa(QString()), "", {}},
      {"kind 0 sends the Wi-Fi subnet", "RV4T6-80", badWifiNetwork, "edtSubnetEdt",
       QStringLiteral("Invalid S/N\r\n") + Defs::InvalidAddressIn.arg(QStringLiteral("Sub mask"))},
      {"kind 0 with an empty pass phrase", "RV4T6-80", wpa(QString()), "edtPassPhraseEdt",
       Defs::WifiKeyEmpty.arg(QStringLiteral("WPA/PSK WPA2/PSK"), QStringLiteral("Pass Phrase"))},
      {"kind 0 with a pass phrase", "RV4T6-80", wpa(QStringLiteral("secretpass1")), "", {}},
  };
  ASSERT_TRUE(folder.WriteFile("zk16.hex", FontImage()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    udp.Core().SetModel(c.model);
    udp.Core().ClearReceived();
    folder.WriteFile("log.hex", QByteArray(1000, 'x'));
    CloseAndFree();
    QFile::remove(folder.FilePath("Config.cfg"));  // each case starts from the form's defaults
    Open();
    UseUdp();
    c.setUp();
    prompts->Clear();
    AnswerErrorsWithOk();
    GoOnPastTheQuestion();
    form->DownloadParamBtnClick();
    const std::vector<std::string> sent = Sequence(udp.Core().Received());
    if (!*c.field) {
      EXPECT_EQ(Messages(), QStringList{Defs::DownloadParamOk});
      continue;
    }
    EXPECT_EQ(Messages(), QStringList{c.message});
    EXPECT_EQ(sent, (std::vector<std::string>{"0E.1", "0E.10 info"})) << "no block was sent";
    EXPECT_EQ(form->focusWidget(), Get<QWidget>(c.field));
    EXPECT_EQ(Get<TUiPageControl>("pgcMain")->ActivePage(), Get<TUiTabSheet>("tsWifiSet"));
    EXPECT_EQ(LogHexFile(), QByteArray(1000, 'x'));
    EXPECT_FALSE(progress->isVisible());
    EXPECT_FALSE(form->FramedOperationRunning());
  }
}

TEST_F(ParamDownloadTest, OnOtherChannelsBadAddressFieldsBecomeTheDefaultAddressBeforeTheBlocksAreBuilt) {
  sim::SimPrinterPty pty;
  ASSERT_TRUE(pty.Ok());
  pty.Core().SetModel("RV4T6-80");
  Open();
  UseSerial(pty.DevicePath());
  Get<QCheckBox>("ck_Radio")->setChecked(true);
  Get<QLineEdit>("WuxianPrinterIPEdit")->setText(QStringLiteral("a.b.c.d"));
  Get<QLineEdit>("BaseIPEdit")->setText(QStringLiteral("10.0.0.300"));
  Get<QLineEdit>("WuxianPrinterIDEdit")->setText(QStringLiteral("5"));
  Get<QLineEdit>("NewIPAddrEd")->setText(QStringLiteral("10.0.0.9"));
  Get<QLineEdit>("IdEd")->setText(QString());  // device number 1234
  AnswerErrorsWithOk();
  GoOnPastTheQuestion();
  form->DownloadParamBtnClick();

  EXPECT_EQ(Messages(), QStringList{QStringLiteral("下载参数成功！请重新启动打印机。")});
  EXPECT_EQ(Get<QLineEdit>("WuxianPrinterIPEdit")->text(), QStringLiteral("192.168.1.7"));
  EXPECT_EQ(Get<QLineEdit>("BaseIPEdit")->text(), QStringLiteral("192.168.1.7"));
  EXPECT_EQ(Get<QLineEdit>("NewIPAddrEd")->text(), QStringLiteral("10.0.0.9"));
  const sim::Block prn = pty.Core().GetBlock(121);
  EXPECT_EQ(Bytes(prn.begin() + 160, prn.begin() + 168), (Bytes{192, 168, 1, 7, 192, 168, 1, 7}));
  // The handshake addressed device 1234 (packed BCD, low pair first).
  ASSERT_FALSE(pty.Core().Received().empty());
  const sim::Packet handshake = pty.Core().Received().front();
  EXPECT_EQ(Bytes(handshake.begin() + 3, handshake.begin() + 7), (Bytes{0x34, 0x12, 0x00, 0x00}));
}

// ---- Each failing step ----

struct FailCase {
  const char* name;
  std::size_t packet;  // index in the UDP sequence of a download to a kind-0 printer
  bool silent;         // else refused
  const char* text;
  bool inDialog;
  int logBytes;
};

class DownloadFailures : public ParamDownloadTest, public ::testing::WithParamInterface<FailCase> {};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

TEST_P(DownloadFailures, ShowTheStepsTextWithOkAndCloseTheLink) {
  const FailCase& c = GetParam();
  std::vector<sim::Behaviour> behaviours(c.packet + 1);
  (c.silent ? behaviours.back().silent : behaviours.back().refuse) = true;
  udp.Core().QueueBehaviours(behaviours);
  folder.WriteFile("log.hex", QByteArray(1000, 'x'));
  Open();
  OneQuickTry();
  UseUdp();
  SetWpaWifi(QStringLiteral("secretpass1"));
  AnswerErrorsWithOk();
  GoOnPastTheQuestion();
  form->DownloadParamBtnClick();

  const std::vector<std::string> full = CurrentLayoutDownload(false);
  const std::vector<std::string> upTo(full.begin(), full.begin() + std::ptrdiff_t(c.packet) + 1);
  EXPECT_EQ(Sequence(udp.Core().Received()), upTo);
  if (c.inDialog) {
    EXPECT_EQ(errorStatuses, QStringList{QString::fromUtf8(c.text)});
    EXPECT_TRUE(Messages().isEmpty());
  } else {
    EXPECT_TRUE(errorStatuses.isEmpty());
    EXPECT_EQ(Messages(), QStringList{QString::fromUtf8(c.text)});
  }
  EXPECT_FALSE(progress->isVisible());
  EXPECT_TRUE(form->isEnabled());
  EXPECT_FALSE(form->FramedOperationRunning());
  // The link was closed: its log went to the LOG folder.
  EXPECT_EQ(QDir(folder.FilePath("LOG")).entryList(QDir::Files).size(), 1);
  const QByteArray log = LogHexFile();
  if (c.logBytes == 0) {
    EXPECT_EQ(log, QByteArray(1000, 'x')) << "no block was built: the older log stays";
  } else {
    EXPECT_EQ(log.size(), c.logBytes) << "an older one is replaced";
  }
  if (c.logBytes == 512) {
    EXPECT_EQ(log.mid(256 + 55, 11), QByteArray(11, '*')) << "the failed block 122, key hidden";
  }
}

const FailCase kFailCases[] = {
    {"FirstHandshake", 0, false, "连接...失败!", false, 0},
    {"FirstDeviceInformation", 1, true, "上载信息...失败!", false, 0},
    {"SecondHandshake", 2, false, "连接...失败!", true, 0},
    {"StartCommand", 3, false, "下载参数...失败!", true, 0},
    {"ReadBackOfBlock121", 4, true, "下载参数...失败!", true, 0},
    {"SecondDeviceInformation", 5, true, "上载信息...失败!", true, 0},
    {"Block121", 6, false, "上载信息...失败!", true, 256},
    {"Block122", 7, false, "上载信息...失败!", true, 512},
    {"Goodbye", 8, false, "断开...失败!", true, 512},
};

INSTANTIATE_TEST_SUITE_P(Steps, DownloadFailures, ::testing::ValuesIn(kFailCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParamDownloadTest, CancelDuringABlockEndsTheDownloadWithNothingMoreSent) {
  std::vector<sim::Behaviour> behaviours(7);
  behaviours[6].delayMs = 800;  // block 121 answered late
  udp.Core().QueueBehaviours(behaviours);
  Open();
  UseUdp();
  GoOnPastTheQuestion();
  AnswerErrorsWithOk();
  QTimer::singleShot(300, progress.get(), [this] { progress->CancelBtnClick(); });
  QElapsedTimer clock;
  clock.start();
  form->DownloadParamBtnClick();

  EXPECT_LT(clock.elapsed(), 2500);
  const std::vector<std::string> full = CurrentLayoutDownload(false);
  EXPECT_EQ(Sequence(udp.Core().Received()), std::vector<std::string>(full.begin(), full.begin() + 7));
  EXPECT_TRUE(errorStatuses.isEmpty()) << "after Cancel the error status is not shown";
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_FALSE(progress->isVisible());
  EXPECT_TRUE(form->isEnabled());
  EXPECT_EQ(LogHexFile().size(), 256);
}

// ---- One operation at a time ----

TEST_F(ParamDownloadTest, AnotherFramedOperationDuringADownloadIsIgnoredFromItsFirstStep) {
  std::vector<sim::Behaviour> behaviours(1);
  behaviours[0].delayMs = 800;  // the first handshake, before the progress dialog shows
  udp.Core().QueueBehaviours(behaviours);
  Open();
  UseUdp();
  GoOnPastTheQuestion();
  AnswerErrorsWithOk();
  QTimer::singleShot(100, form.get(), [this] {
    QTest::keyClick(form.get(), Qt::Key_F7);
    QTest::keyClick(form.get(), Qt::Key_F2);  // the communication test
    Get<QPushButton>("btn_UploadParam")->click();
    Get<QPushButton>("btn1")->click();
    EXPECT_TRUE(form->FramedOperationRunning());
  });
  form->DownloadParamBtnClick();

  EXPECT_EQ(Questions(), 1);
  EXPECT_EQ(Sequence(udp.Core().Received()), CurrentLayoutDownload(false));
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("下载参数成功！请重新启动打印机。")});
  EXPECT_FALSE(form->FramedOperationRunning());
}

// ---- Printers of kind 2: the font image ----

TEST_F(ParamDownloadTest, WithoutZk16TheFontImageIsAskedForAndCancellingEndsWithNothingMoreSent) {
  udp.Core().SetModel("RV3-OLD");
  Open();
  UseUdp();
  GoOnPastTheQuestion();
  prompts->AnswerOpenFile(std::nullopt);
  form->DownloadParamBtnClick();

  const auto dialogs = prompts->RequestsOf(ScriptedPrompter::Kind::OpenFile);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].file.title, QStringLiteral("打开字库文件"));
  EXPECT_EQ(Sequence(udp.Core().Received()), (std::vector<std::string>{"0E.1", "0E.10 info"}));
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_FALSE(progress->isVisible());
}

TEST_F(ParamDownloadTest, AFontImageShorterThan124BlocksIsRefusedBeforeAnyBlockIsSent) {
  udp.Core().SetModel("RV3-OLD");
  ASSERT_TRUE(folder.WriteFile("fonts/short.hex", FontImage(123 * 256)));
  Open();
  UseUdp();
  GoOnPastTheQuestion();
  prompts->AnswerOpenFile(folder.FilePath("fonts/short.hex"));
  form->DownloadParamBtnClick();

  EXPECT_EQ(Sequence(udp.Core().Received()), (std::vector<std::string>{"0E.1", "0E.10 info"}));
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0], Defs::FontImageTooShort.arg(QStringLiteral("short.hex")).arg(123).arg(124));
  EXPECT_FALSE(progress->isVisible());
}

TEST_F(ParamDownloadTest, AChosenFontImageOf124BlocksSendsThemAllWithTheLastOnePaddedWithFF) {
  udp.Core().SetModel("RV3-OLD");
  const QByteArray image = FontImage(123 * 256 + 10);  // block 123 is 10 bytes long
  ASSERT_TRUE(folder.WriteFile("fonts/image.bin", image));
  Open();
  UseUdp();
  Get<QLineEdit>("edt_wifi_pass")->setText(QStringLiteral("wepkey"));
  GoOnPastTheQuestion();
  prompts->AnswerOpenFile(folder.FilePath("fonts/image.bin"));
  AnswerErrorsWithOk();
  form->DownloadParamBtnClick();

  EXPECT_TRUE(errorStatuses.isEmpty());
  const std::vector<std::string> seen = Sequence(udp.Core().Received());
  ASSERT_EQ(seen.size(), 6u + 124u + 1u);
  EXPECT_EQ(seen[6 + 123], "3F.123");
  EXPECT_EQ(progress->TotalLabel()->text(), QStringLiteral("124"));
  EXPECT_EQ(BlockBytes(udp.Core().GetBlock(123)), QByteArray(256, char(0xFF)));
  // The short block 122 keeps its key at 23..35; "log.hex" shows it hidden.
  EXPECT_EQ(FieldText(udp.Core().GetBlock(122), 23, 13), QStringLiteral("wepkey"));
  EXPECT_EQ(LogHexFile().mid(23, 13), QByteArray(13, '*'));
  EXPECT_FALSE(ReadAll(folder.FilePath("LOG")).contains(LogHex("wepkey")));
}

// ---- Upload ----

TEST_F(ParamDownloadTest, UploadFillsTheControlsFromTheBlocksThePrinterHolds) {
  // Blocks made from a known state of the two pages.
  app::ParamPageValues v;
  v.DensityEd = 6;
  v.cbb_PaperType = 2;
  v.LabelHeightEd = QStringLiteral("300");
  v.se1 = 120;
  v.edKcid = QStringLiteral("9");
  v.cbbsort = 3;
  v.ComboBox2 = 2;
  v.edtlanyani = QStringLiteral("后厨");
  v.cb_codepageText = QStringLiteral("21->Thai");
  v.cbb_1 = 2;
  v.NewIPAddrEd = QStringLiteral("10.0.0.9");
  v.edt_GateWay = QStringLiteral("10.0.0.1");
  v.UiRadioGroup1 = 2;
  app::WifiPageValues w;
  w.edt_wifi_ssid = QStringLiteral("Shop-WiFi");
  w.cbbDoMainCbx = 2;
  w.chanelchkN[11] = true;  // Ch.12
  w.cbb_wifi_keyType = 2;
  w.edtPassPhraseEdt = QStringLiteral("secretpass1");
  w.edtDnsEdt1 = QStringLiteral("8.8.4.4");
  const app::ParamBlock prn = app::TPrnParamBlock::Build(v, {}, app::ParamLayout::Current, 936);
  const app::ParamBlock net = app::TNetParamBlock::Build(v, w, app::ParamLayout::Current, 936);
  sim::Block b;
  std::copy(prn.begin(), prn.end(), b.begin());
  udp.Core().SetBlock(121, b);
  std::copy(net.begin(), net.end(), b.begin());
  udp.Core().SetBlock(122, b);

  Open();
  UseUdp();
  // The code page list as a language file fills it; the item is found by its number, not its place.
  auto* codePage = Get<QComboBox>("cb_codepage");
  codePage->clear();
  codePage->addItems({QStringLiteral("0->英文"), QStringLiteral("3->Multilingual"), QStringLiteral("21->Thai")});
  const int thai = 2;
  // FCC before the read-back: channels 12 to 14 cannot be changed.
  Get<QComboBox>("cbbDoMainCbx")->setCurrentIndex(0);
  form->cbbDoMainCbxChange();
  AnswerErrorsWithOk();
  form->btn_UploadParamClick();

  EXPECT_TRUE(errorStatuses.isEmpty());
  EXPECT_EQ(Sequence(udp.Core().Received()),
            (std::vector<std::string>{"0E.1", "0E.10 info", "0E.10 #121", "0E.10 #122", "0E.2"}));
  EXPECT_TRUE(form->ParamsReadBack);
  EXPECT_FALSE(progress->isVisible());
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(Get<QSpinBox>("DensityEd")->value(), 6);
  EXPECT_EQ(Get<QComboBox>("cbb_PaperType")->currentIndex(), 2);
  EXPECT_EQ(Get<QLineEdit>("LabelHeightEd")->text(), QStringLiteral("300"));
  EXPECT_EQ(Get<QSpinBox>("se1")->value(), 120);
  EXPECT_EQ(Get<QLineEdit>("edKcid")->text(), QStringLiteral("9"));
  EXPECT_EQ(Get<QComboBox>("cbbsort")->currentIndex(), 3);
  EXPECT_EQ(Get<QComboBox>("ComboBox2")->currentIndex(), 2);
  EXPECT_EQ(Get<QLineEdit>("edtlanyani")->text(), QStringLiteral("后厨"));
  ASSERT_GE(thai, 0);
  EXPECT_EQ(codePage->currentIndex(), thai);
  EXPECT_EQ(Get<QComboBox>("cbb_1")->currentIndex(), 2);
  EXPECT_EQ(Get<QLineEdit>("NewIPAddrEd")->text(), QStringLiteral("10.0.0.9"));
  EXPECT_EQ(Get<QLineEdit>("edt_GateWay")->text(), QStringLiteral("10.0.0.1"));
  EXPECT_EQ(Get<TUiRadioGroup>("UiRadioGroup1")->ItemIndex(), 2);
  EXPECT_EQ(Get<QLineEdit>("edt_wifi_ssid")->text(), QStringLiteral("Shop-WiFi"));
  EXPECT_EQ(Get<QComboBox>("cbbDoMainCbx")->currentIndex(), 2);
  // ETSI read back: channels 1 to 13 can be changed, the boxes show what was read.
  for (int n = 1; n <= 14; ++n) {
    EXPECT_EQ(Get<QCheckBox>(QStringLiteral("chanelchk%1").arg(n))->isEnabled(), n <= 13) << n;
    EXPECT_EQ(Get<QCheckBox>(QStringLiteral("chanelchk%1").arg(n))->isChecked(), n == 12) << n;
  }
  EXPECT_EQ(Get<QComboBox>("cbb_wifi_keyType")->currentIndex(), 2);
  EXPECT_EQ(Get<QLineEdit>("edtPassPhraseEdt")->text(), QStringLiteral("secretpass1"));
  EXPECT_EQ(Get<QLineEdit>("edtDnsEdt1")->text(), QStringLiteral("8.8.4.4"));
  EXPECT_EQ(Get<QStackedWidget>("nb1")->currentWidget(), Get<QWidget>("CalculatedPage"));
  // The key read back is in no log.
  EXPECT_FALSE(ReadAll(folder.FilePath("LOG")).contains(LogHex("secretpass1").left(12)));
}

TEST_F(ParamDownloadTest, AnUploadThatCannotConnectShowsTheFailureWithOk) {
  Open();
  OneQuickTry();
  UseUdp();
  std::vector<sim::Behaviour> behaviours(1);
  behaviours[0].refuse = true;
  udp.Core().QueueBehaviours(behaviours);
  form->ParamsReadBack = true;
  AnswerErrorsWithOk();
  form->btn_UploadParamClick();

  EXPECT_EQ(errorStatuses, QStringList{QStringLiteral("连接...失败!")});
  EXPECT_FALSE(form->ParamsReadBack);
  EXPECT_FALSE(progress->isVisible());
  EXPECT_TRUE(form->isEnabled());
}

TEST_F(ParamDownloadTest, AnUploadThatFailsOrIsCancelledOnTheWayLeavesTheControlsAsTheyWere) {
  struct Case {
    const char* name;
    int silentPacket;      // of: handshake, information, block 121, block 122, goodbye
    bool cancelAtTheEnd;   // Cancel pressed while the goodbye waits
  };
  for (const Case& c : {Case{"block 122 not answered", 3, false}, Case{"goodbye not answered", 4, false},
                        Case{"cancelled at its end", 4, true}}) {
    SCOPED_TRACE(c.name);
    sim::Block b = udp.Core().GetBlock(121);
    b[13] = 8;
    udp.Core().SetBlock(121, b);
    std::vector<sim::Behaviour> behaviours(std::size_t(c.silentPacket) + 1);
    behaviours.back().silent = true;
    udp.Core().QueueBehaviours(behaviours);
    Open();
    OneQuickTry();
    if (c.cancelAtTheEnd) Link().SetRetryInterval(5000);
    UseUdp();
    Get<QSpinBox>("DensityEd")->setValue(3);
    Get<QLineEdit>("edt_wifi_ssid")->setText(QStringLiteral("kept"));
    AnswerErrorsWithOk();
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [this] {
      if (progress->isVisible() && progress->StatusLabel()->text() == Defs::Disconnect &&
          progress->CancelBtn()->isVisible())
        progress->CancelBtn()->click();
    });
    if (c.cancelAtTheEnd) cancel.start(10);
    QElapsedTimer took;
    took.start();
    form->btn_UploadParamClick();
    if (c.cancelAtTheEnd) {
      EXPECT_LT(took.elapsed(), 4000) << "Cancel ended the wait";
    }

    EXPECT_EQ(Get<QSpinBox>("DensityEd")->value(), 3);
    EXPECT_EQ(Get<QLineEdit>("edt_wifi_ssid")->text(), QStringLiteral("kept"));
    EXPECT_FALSE(form->ParamsReadBack);
    EXPECT_FALSE(progress->isVisible());
    udp.Core().ClearReceived();
    errorStatuses.clear();
  }
}

TEST_F(ParamDownloadTest, APreCalculatedKeyReadBackIsWrittenBackUnchanged) {
  sim::Block net = udp.Core().GetBlock(122);
  net[16] = 2;  // pre-calculated key
  for (int i = 0; i < 32; ++i) net[55 + i] = std::uint8_t(0xA0 + i * 3);
  udp.Core().SetBlock(122, net);
  QString hex;
  for (int i = 0; i < 32; ++i) hex += QStringLiteral("%1").arg(0xA0 + i * 3, 2, 16, QLatin1Char('0'));
  hex = hex.toUpper();

  Open();
  UseUdp();
  auto* keyType = Get<QComboBox>("cbb_wifi_keyType");
  ASSERT_EQ(keyType->count(), 4);
  EXPECT_EQ(keyType->itemText(3), Defs::WifiKeyPrecalculated);
  AnswerErrorsWithOk();
  form->btn_UploadParamClick();
  ASSERT_TRUE(errorStatuses.isEmpty()) << errorStatuses.join(" | ").toStdString();
  EXPECT_EQ(keyType->currentIndex(), 3);
  EXPECT_EQ(Get<QStackedWidget>("nb1")->currentWidget(), Get<QWidget>("PrecalculatedPage"));
  EXPECT_EQ(Get<QLineEdit>("edtPswEdt")->text(), hex);

  udp.Core().ClearReceived();
  form->DownloadParamBtnClick();  // no question after a read-back
  ASSERT_TRUE(Messages().contains(Defs::DownloadParamOk)) << Messages().join(" | ").toStdString();
  const sim::Block written = udp.Core().GetBlock(122);
  EXPECT_EQ(written[16], 2);
  // The whole key area as it was, the 0xFF behind the key too, while the key is not changed.
  EXPECT_TRUE(std::equal(written.begin() + 55, written.begin() + 119, net.begin() + 55));

  // A key typed anew fills the rest of the area with 0.
  Get<QLineEdit>("edtPswEdt")->setText(hex.right(2) + hex.left(62));
  prompts->Clear();
  udp.Core().ClearReceived();
  GoOnPastTheQuestion();
  form->DownloadParamBtnClick();
  ASSERT_TRUE(Messages().contains(Defs::DownloadParamOk)) << Messages().join(" | ").toStdString();
  const sim::Block retyped = udp.Core().GetBlock(122);
  EXPECT_EQ(retyped[55], 0xA0 + 31 * 3);
  EXPECT_TRUE(std::all_of(retyped.begin() + 87, retyped.begin() + 119, [](std::uint8_t x) { return x == 0; }));
}

TEST_F(ParamDownloadTest, ValuesAPrinterNeverHadSetGoBackUnchanged) {
  // A printer that never had blocks 121 and 122 written holds 0xFF in every byte.
  Open();
  UseUdp();
  AnswerErrorsWithOk();
  form->btn_UploadParamClick();
  ASSERT_TRUE(errorStatuses.isEmpty()) << errorStatuses.join(" | ").toStdString();
  EXPECT_EQ(Get<QLineEdit>("Edit1")->text(), QStringLiteral("255")) << "USB Device No. in full";
  EXPECT_EQ(Get<QLineEdit>("WuxianPrinterIDEdit")->text(), QString()) << "Wireless Printer No. unset";

  Get<QCheckBox>("ck_Radio")->setChecked(true);  // the wireless fields are written from the page
  udp.Core().ClearReceived();
  form->DownloadParamBtnClick();
  ASSERT_TRUE(Messages().contains(Defs::DownloadParamOk)) << Messages().join(" | ").toStdString();
  const sim::Block written = udp.Core().GetBlock(121);
  EXPECT_EQ(written[208], 0xFF);
  for (int i = 168; i < 172; ++i) EXPECT_EQ(written[i], 0xFF) << i;
}


// ---- A printer that never had its blocks written ----

// The blocks 121 and 122 a download wrote: with command 33, or as font blocks (command 63) to a
// printer of kind 2.
std::map<int, sim::Block> WrittenBlocks(const std::vector<sim::Packet>& packets) {
  std::map<int, sim::Block> out;
  for (const sim::Packet& p : packets) {
    const int parameter = p[1] | (p[2] << 8);
    if ((p[0] == 0x21 || p[0] == 0x3F) && (parameter == 121 || parameter == 122))
      std::copy(p.begin() + 3, p.end(), out[parameter].begin());
  }
  return out;
}

// A block of 0xFF with the given bytes.
sim::Block BlankWith(const std::map<int, std::uint8_t>& bytes) {
  sim::Block b;
  b.fill(0xFF);
  for (const auto& [at, byte] : bytes) b[std::size_t(at)] = byte;
  return b;
}

// Bytes from..to (inclusive) set to one value.
std::map<int, std::uint8_t> Range(int from, int to, std::uint8_t byte) {
  std::map<int, std::uint8_t> out;
  for (int i = from; i <= to; ++i) out[i] = byte;
  return out;
}
std::map<int, std::uint8_t> Merge(std::map<int, std::uint8_t> a, const std::map<int, std::uint8_t>& b) {
  for (const auto& [at, byte] : b) a[at] = byte;
  return a;
}

// The bytes a download always sets, whatever was read back. Block 121: the ECR number 0 when the
// printer has none (the ECR field is hidden), the check point from the hidden probe field (never
// read back), 0xAA at 110 (current layout) and the end mark 55 55. Block 122: 0xAA at 4, and in
// the short layout the key of the older Wi-Fi module (no read-back fills its field).
const std::map<int, std::uint8_t> kAlwaysSet121Current =
    Merge(Range(4, 7, 0x00), {{67, 0xA0}, {110, 0xAA}, {254, 0x55}, {255, 0x55}});
const std::map<int, std::uint8_t> kAlwaysSet121Short = Merge(Range(4, 7, 0x00), {{67, 0xA0}, {254, 0x55}, {255, 0x55}});
const std::map<int, std::uint8_t> kAlwaysSet122Current = {{4, 0xAA}};
const std::map<int, std::uint8_t> kAlwaysSet122Short = Merge({{4, 0xAA}}, Range(23, 35, 0x00));

::testing::AssertionResult SameBlock(const sim::Block& expected, const sim::Block& actual) {
  std::string diff;
  int count = 0;
  for (std::size_t i = 0; i < expected.size(); ++i)
    if (expected[i] != actual[i] && count++ < 12)
      diff += " byte " + std::to_string(i) + ": " + std::to_string(expected[i]) + " -> " + std::to_string(actual[i]) + ";";
  if (count == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << count << " bytes differ:" << diff;
}

class BlankPrinterTest : public ParamDownloadTest {
 protected:
  // A printer whose blocks were never written: 0xFF in both, and in the fields of its device
  // information (all but the model text).
  void BlankPrinter(const char* model) {
    udp.Core().SetModel(model);
    sim::Block info = udp.Core().DeviceInfo();
    std::fill(info.begin(), info.begin() + sim::SimPrinterCore::kModelOffset, std::uint8_t{0xFF});
    udp.Core().SetDeviceInfo(info);
  }

  void Upload() {
    AnswerErrorsWithOk();
    form->btn_UploadParamClick();
    ASSERT_TRUE(errorStatuses.isEmpty()) << errorStatuses.join(" | ").toStdString();
    ASSERT_TRUE(form->ParamsReadBack);
  }

  // Downloads and gives the blocks written.
  std::map<int, sim::Block> Download() {
    prompts->Clear();
    udp.Core().ClearReceived();
    if (!form->ParamsReadBack) GoOnPastTheQuestion();
    form->DownloadParamBtnClick();
    EXPECT_TRUE(Messages().contains(Defs::DownloadParamOk)) << Messages().join(" | ").toStdString();
    return WrittenBlocks(udp.Core().Received());
  }

  bool SpinShowsNothing(const char* name) { return Get<QSpinBox>(name)->text().trimmed().isEmpty(); }

  // What the pages show after a blank printer was read back: no item, an empty text, an empty
  // number field, or the whole value where the control holds it.
  void ExpectTheUnsetState() {
    for (const char* spin : {"DensityEd", "se1", "sp_2"}) EXPECT_TRUE(SpinShowsNothing(spin)) << spin;
    EXPECT_EQ(Get<QSpinBox>("sp_1")->value(), 255);
    for (const char* list : {"cbb_PaperWidth", "cbb_PaperType", "DefBaudRateCB", "cb_alert", "cbbsort", "cbbJianFan",
                             "cb_codepage", "ComboBox2", "cbxUsbCommType", "cbb_OutPaper", "cbb_1", "cbb_wifi_link",
                             "cbb_safetype", "cbbDoMainCbx", "cbb_wifi_keyType"})
      EXPECT_EQ(Get<QComboBox>(list)->currentIndex(), -1) << list;
    EXPECT_EQ(Get<TUiRadioGroup>("UiRadioGroup1")->ItemIndex(), -1);
    const std::pair<const char*, const char*> texts[] = {
        {"edtlanyani", ""},       {"edt_wifi_ssid", ""}, {"Edit1", "255"},  {"WuxianPrinterIDEdit", ""},
        {"LabelHeightEd", "65535"}, {"edKcid", "255"},   {"NewIPAddrEd", "255.255.255.255"}};
    for (const auto& [edit, text] : texts) EXPECT_EQ(Get<QLineEdit>(edit)->text(), QString::fromLatin1(text)) << edit;
    for (const char* box : {"ck_AutoIP", "ck_AutoWifi", "chanelchk1", "chanelchk14"})
      EXPECT_FALSE(Get<QCheckBox>(box)->isChecked()) << box;
  }
};

struct BlankCase {
  const char* name;
  const char* model;
  std::map<int, std::uint8_t> alwaysSet121;
  std::map<int, std::uint8_t> alwaysSet122;
};

void PrintTo(const BlankCase& c, std::ostream* os) { *os << c.name; }

class BlankPrinterLayouts : public BlankPrinterTest, public ::testing::WithParamInterface<BlankCase> {};

TEST_P(BlankPrinterLayouts, ReadBackAndDownloadedUntouchedItGetsTheBlocksItHad) {
  const BlankCase& c = GetParam();
  BlankPrinter(c.model);
  ASSERT_TRUE(folder.WriteFile("zk16.hex", FontImage()));  // a printer of kind 2 takes the font image
  Open();
  UseUdp();
  Upload();
  ExpectTheUnsetState();

  const std::map<int, sim::Block> written = Download();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_TRUE(SameBlock(BlankWith(c.alwaysSet121), written.at(121)));
  EXPECT_TRUE(SameBlock(BlankWith(c.alwaysSet122), written.at(122)));
  // The download changed nothing the pages show, so the next one writes the same.
  ExpectTheUnsetState();
  const std::map<int, sim::Block> again = Download();
  ASSERT_EQ(again.size(), 2u);
  EXPECT_TRUE(SameBlock(written.at(121), again.at(121)));
  EXPECT_TRUE(SameBlock(written.at(122), again.at(122)));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BlankPrinterLayouts,
    ::testing::Values(BlankCase{"Current", "RV4T6-80", kAlwaysSet121Current, kAlwaysSet122Current},
                      BlankCase{"Short", "OLD-58", kAlwaysSet121Short, kAlwaysSet122Short}),
    [](const ::testing::TestParamInfo<BlankCase>& info) { return std::string(info.param.name); });

TEST_F(BlankPrinterTest, ValuesTheUserSetsAreWrittenAsAlways) {
  BlankPrinter("RV4T6-80");
  Open();
  UseUdp();
  Upload();
  Get<QSpinBox>("DensityEd")->setValue(5);
  Get<QSpinBox>("se1")->stepBy(1);  // from the empty field: its lowest value
  Get<QComboBox>("cbb_1")->setCurrentIndex(0);
  Get<TUiRadioGroup>("UiRadioGroup1")->SetItemIndex(1);
  Get<QLineEdit>("edt_wifi_ssid")->setText(QStringLiteral("Cafe"));
  Get<QCheckBox>("ck_AutoIP")->setChecked(true);
  EXPECT_FALSE(SpinShowsNothing("DensityEd"));
  EXPECT_EQ(Get<QSpinBox>("se1")->value(), 30);
  EXPECT_EQ(Get<QSpinBox>("se1")->minimum(), 30);

  const std::map<int, sim::Block> written = Download();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_TRUE(SameBlock(BlankWith(Merge(kAlwaysSet121Current, {{13, 5}, {71, 0}, {72, 30}, {210, 8}})), written.at(121)));
  EXPECT_TRUE(SameBlock(BlankWith(Merge(Merge(kAlwaysSet122Current, {{9, 1}, {10, 1}, {119, 'C'}, {120, 'a'},
                                                                     {121, 'f'}, {122, 'e'}}),
                                        Range(123, 150, 0x00))),
                        written.at(122)));
}

TEST_F(BlankPrinterTest, AParameterFileSavedAfterTheReadBackKeepsTheUnsetStateItCanHold) {
  BlankPrinter("RV4T6-80");
  Open();
  UseUdp();
  Upload();
  const QString path = folder.FilePath("blank.txt");
  prompts->AnswerSaveFile(path);
  form->btn17Click();
  const QByteArray file = folder.ReadFile("blank.txt");
  // Numbers the fields cannot show are in the file in full, lists without a selection as -1.
  for (const char* line : {"浓度=255", "间隔时间=65535", "语音音量=255", "USB机号=255", "纸张留白距离=-1", "打印机通讯=-1",
                           "Link Mode=-1", "无线打印机机号="})
    EXPECT_TRUE(file.contains(platform::FromUnicode(QString::fromUtf8(line), 936) + "\r\n")) << line;

  // The user changes the pages, then opens the file again.
  Get<QSpinBox>("DensityEd")->setValue(5);
  Get<QSpinBox>("sp_2")->setValue(1);
  Get<QComboBox>("cbb_1")->setCurrentIndex(2);
  Get<QComboBox>("cbb_wifi_link")->setCurrentIndex(0);
  Get<TUiRadioGroup>("UiRadioGroup1")->SetItemIndex(0);
  Get<QLineEdit>("edt_wifi_ssid")->setText(QStringLiteral("x"));
  Get<QLineEdit>("edtlanyani")->setText(QStringLiteral("y"));
  Get<QCheckBox>("ck_AutoIP")->setChecked(true);
  prompts->AnswerOpenFile(path);
  form->btn16Click();
  ExpectTheUnsetState();
  std::map<int, sim::Block> written = Download();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_TRUE(SameBlock(BlankWith(kAlwaysSet121Current), written.at(121)));
  EXPECT_TRUE(SameBlock(BlankWith(kAlwaysSet122Current), written.at(122)));

  // After a restart the pages show the same, but what the file cannot hold is gone: which bytes
  // stood behind an empty list, text or check box. Those bytes take what the pages' values
  // always give: the margin 72 for no selection, no printer link and link mode 0, NUL texts, 0
  // for an unchecked box, no channel and an empty key area. Numbers are kept in full.
  CloseAndFree();
  Open();
  UseUdp();
  prompts->AnswerOpenFile(path);
  form->btn16Click();
  ExpectTheUnsetState();
  written = Download();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_TRUE(SameBlock(BlankWith(Merge(Merge(kAlwaysSet121Current, Range(112, 142, 0x00)), {{128, 0xFF}, {210, 72}})),
                        written.at(121)));
  EXPECT_TRUE(SameBlock(BlankWith(Merge(Merge(Merge(kAlwaysSet122Current, {{9, 0}, {10, 0}, {11, 0}, {38, 0}}),
                                              Range(41, 118, 0x00)),
                                        Range(119, 150, 0x00))),
                        written.at(122)));
}
}  // namespace

namespace {

// ---- Channels that cannot be opened ----

TEST_F(ParamDownloadTest, AChannelThatCannotOpenEndsTheDownloadWithOneMessageAndNoDialog) {
  FakeBthClient* client = nullptr;
  UseFakeBthClient(&client);
  Open();
  struct Case {
    const char* name;
    std::function<void()> choose;
    QString messageStart;
  };
  const Case cases[] = {
      {"serial port that does not exist",
       [this] { UseSerial(folder.FilePath("dev/ttyMissing")); }, QStringLiteral("Error opening ")},
      {"USB printer class without a printer", [this] { UseUsbPrinter(); }, QString()},
      {"Bluetooth client not opened", [this] { Get<TUiRadioGroup>("CommRG")->SetItemIndex(3); },
       QStringLiteral("蓝牙断开")},
  };
  for (const Case& c : cases) {
    prompts->Clear();
    GoOnPastTheQuestion();
    c.choose();
    form->DownloadParamBtnClick();
    const QStringList messages = Messages();
    ASSERT_EQ(messages.size(), 1) << c.name;
    EXPECT_FALSE(messages[0].isEmpty()) << c.name;
    if (!c.messageStart.isEmpty()) {
      EXPECT_TRUE(messages[0].startsWith(c.messageStart)) << c.name;
    }
    EXPECT_FALSE(progress->isVisible()) << c.name;
    EXPECT_FALSE(Link().isActive()) << c.name;
    EXPECT_FALSE(form->FramedOperationRunning()) << c.name;
  }
  ASSERT_NE(client, nullptr);
  EXPECT_TRUE(client->Writes().empty());
}

}  // namespace
