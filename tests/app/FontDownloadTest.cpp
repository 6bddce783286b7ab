// The font library download ("下载字库(F6)") and the voice file download ("下载语音") against the
// simulated printer over UDP and a pty: the packets in order, blocks 121 to 123 of the image
// replaced, the zero fill of a last short block, the checks before anything is sent, and each
// failing step's message. Also the font editor's download button reaching the window's download.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "app/Main.h"
#include "app/ParamBlocks.h"
#include "app/Progress.h"
#include "fonttool/FontData.h"
#include "fonttool/FontImage.h"
#include "fonttool/UniFont.h"
#include "link/VornMBus.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/PatternBytes.h"
#include "tests/support/SimPrinter.h"
#include "tests/support/SimPrinterPty.h"
#include "widgets/UiGroupBar.h"
#include "widgets/UiRadioGroups.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// "0E.1" handshake, "0E.10 info" device information, "0E.10 model" model check, "0E.10 #121"
// block read, "3F.124" start, "3F.7" font block, "19.1" voice packet, "0E.2" goodbye.
std::string Describe(const sim::Packet& p) {
  const int command = p[0];
  const int parameter = p[1] | (p[2] << 8);
  std::string out = (command < 16 ? "0" : "") + QString::number(command, 16).toUpper().toStdString() + "." +
                    (command == 0x0E ? QString::number(parameter, 16).toUpper() : QString::number(parameter)).toStdString();
  if (command == 0x0E && parameter == 0x10) {
    const std::uint8_t* data = p.data() + 3;
    if (data[0] == 121 || data[0] == 122)
      out += " #" + std::to_string(data[0]);
    else
      out += data[2] == 0x10 ? " model" : " info";
  }
  return out;
}

std::vector<std::string> Sequence(const std::vector<sim::Packet>& packets) {
  std::vector<std::string> out;
  for (const sim::Packet& p : packets) out.push_back(Describe(p));
  return out;
}

QByteArray Data(const sim::Packet& p) { return QByteArray(reinterpret_cast<const char*>(p.data()) + 3, 256); }
QByteArray BlockBytes(const sim::Block& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), 256); }

// The packets of a font download of n blocks; the framed serial link checks the model after its
// handshake.
std::vector<std::string> FontDownload(int blocks, bool modelCheck = false) {
  std::vector<std::string> s = {"0E.1"};
  if (modelCheck) s.push_back("0E.10 model");
  for (const char* step : {"3F.124", "0E.10 #121", "0E.10 info", "0E.10 #121", "0E.10 #122"}) s.push_back(step);
  for (int i = 0; i < blocks; ++i) s.push_back("3F." + std::to_string(i));
  s.push_back("0E.2");
  return s;
}

class FontDownloadTest : public MainWindowFixture {
 protected:
  void UseUdp() { UseTcpPort(udp.Port()); }
  void OneQuickTry() {
    Link().SetRetryCount(0);
    Link().SetRetryInterval(1000);
  }
  int LogFiles() const { return int(QDir(folder.FilePath("LOG")).entryList(QDir::Files).size()); }

  sim::SimPrinterUdp udp;
};

// ---- The main road ----

enum class Channel { Udp, Pty };

// A download over the UDP channel, or over the serial one to a printer on a pty.
class OverChannel : public FontDownloadTest, public ::testing::WithParamInterface<Channel> {
 protected:
  void SetUp() override {
    FontDownloadTest::SetUp();
    if (GetParam() == Channel::Pty) {
      pty = std::make_unique<sim::SimPrinterPty>();
      ASSERT_TRUE(pty->Ok());
    }
  }
  sim::SimPrinterCore* Printer() { return pty ? &pty->Core() : &udp.Core(); }
  // Chooses the channel on the open window.
  void UseChannel() {
    if (pty)
      UseSerial(pty->DevicePath());
    else
      UseUdp();
  }

  std::unique_ptr<sim::SimPrinterPty> pty;
};

class FontDownloadRoad : public OverChannel {};

TEST_P(FontDownloadRoad, SendsEveryBlockWithTheParameterAreaReplaced) {
  sim::SimPrinterCore* printer = Printer();
  // The printer's own Bluetooth name and wireless bytes, its ECR identity and its block 121.
  sim::Block info = printer->DeviceInfo();
  std::fill(info.begin() + 112, info.begin() + 143, 0);
  std::copy_n("Counter-BT", 10, info.begin() + 112);
  for (int i = 160; i < 172; ++i) info[i] = std::uint8_t(i);
  printer->SetDeviceInfo(info);
  sim::Block own = printer->GetBlock(121);
  std::copy_n("ECR", 4, own.begin() + 193);
  own[106] = 2;
  own[102] = 1;
  own[103] = 1;
  own[192] = 0;
  printer->SetBlock(121, own);
  // 150 blocks, the last one 100 bytes short.
  const QByteArray image = PatternBytes(150 * 256 - 100);
  ASSERT_TRUE(folder.WriteFile("zk16.hex", image));

  Open();
  UseChannel();
  Get<QLineEdit>("edtlanyani")->setText(QStringLiteral("not this one"));
  Get<QLineEdit>("NewIPAddrEd")->setText(QStringLiteral("10.0.0.9"));
  Get<QLineEdit>("edt_GateWay")->setText(QStringLiteral("10.0.0.1"));
  Get<QLineEdit>("edt_NetMask")->setText(QStringLiteral("255.255.255.0"));
  AnswerErrorsWithOk();
  QTest::keyClick(form.get(), Qt::Key_F6);

  EXPECT_TRUE(errorStatuses.isEmpty()) << errorStatuses.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(prompts->MessageTexts(), QStringList{QStringLiteral("下载数据成功！请重新启动打印机。")});
  const std::vector<sim::Packet> received = printer->Received();
  const std::vector<std::string> expected = FontDownload(150, GetParam() == Channel::Pty);
  ASSERT_EQ(Sequence(received), expected);
  EXPECT_EQ(progress->TotalLabel()->text(), QStringLiteral("150"));
  EXPECT_FALSE(progress->isVisible());
  EXPECT_FALSE(Link().isActive());
  EXPECT_EQ(LogFiles(), 1);
  EXPECT_FALSE(QFile::exists(folder.FilePath("log.hex")));

  // The blocks as sent: the image, with 121 to 123 replaced and the short last one zero-filled.
  const std::size_t first = expected.size() - 151;
  for (int i = 0; i < 150; ++i) {
    const QByteArray data = Data(received[first + std::size_t(i)]);
    if (i >= 121 && i <= 123) continue;
    const QByteArray want = image.mid(i * 256, 256).leftJustified(256, '\0');
    ASSERT_EQ(data, want) << "block " << i;
  }
  const QByteArray prn = Data(received[first + 121]);
  EXPECT_EQ(prn.mid(112, 31), QByteArray("Counter-BT").leftJustified(31, '\0')) << "the name the printer reported";
  EXPECT_EQ(prn.mid(193, 3), QByteArray("ECR"));
  // The printer type as block 121 set it on the page (type 3), the language box, no clearing.
  EXPECT_EQ(prn.mid(102, 4), QByteArray("\x01\x01\x02\xFF", 4));
  EXPECT_EQ(prn.mid(160, 12), BlockBytes(info).mid(160, 12));
  EXPECT_EQ(prn.mid(70, 4), QByteArray(4, char(0xFF))) << "no alert bytes";
  EXPECT_EQ(std::uint8_t(prn[60]), 0xFF);
  EXPECT_EQ(std::uint8_t(prn[111]), 0xFF);
  EXPECT_EQ(prn.mid(208, 3), QByteArray(3, char(0xFF)));
  EXPECT_EQ(std::uint8_t(prn[192]), 0) << "the USB type read back from block 121";
  EXPECT_EQ(prn.mid(254, 2), QByteArray("\x55\x55"));
  const QByteArray net = Data(received[first + 122]);
  EXPECT_EQ(net.left(16), QByteArray("\x0A\x00\x00\x09\xAA\x0A\x00\x00\x01\xFF\xFF\xFF\xFF\xFF\xFF\x00", 16));
  EXPECT_EQ(net.mid(16), QByteArray(240, char(0xFF))) << "the old short network block only";
  EXPECT_EQ(Data(received[first + 123]), QByteArray(256, char(0xFF)));
  // Block 121 set the page: code page item 2 (when the list has one), printer type 3, USB type 0.
  if (Get<QComboBox>("cb_codepage")->count() > 2) {
    EXPECT_EQ(Get<QComboBox>("cb_codepage")->currentIndex(), 2);
  }
  EXPECT_EQ(Get<QComboBox>("cbbsort")->currentIndex(), 3);
  EXPECT_EQ(Get<QComboBox>("cbxUsbCommType")->currentIndex(), 0);
}

INSTANTIATE_TEST_SUITE_P(Channels, FontDownloadRoad, ::testing::Values(Channel::Udp, Channel::Pty),
                         [](const auto& info) { return info.param == Channel::Udp ? "Udp" : "Pty"; });

TEST_F(FontDownloadTest, AnImageShorterThan121BlocksIsSentUnchanged) {
  const QByteArray image = PatternBytes(120 * 256);
  ASSERT_TRUE(folder.WriteFile("zk16.hex", image));
  Open();
  UseUdp();
  AnswerErrorsWithOk();
  form->DownloadDataBtnClick();

  const std::vector<sim::Packet> received = udp.Core().Received();
  ASSERT_EQ(Sequence(received), FontDownload(120));
  QByteArray sent;
  for (std::size_t i = 6; i < 6 + 120; ++i) sent += Data(received[i]);
  EXPECT_EQ(sent, image);
  EXPECT_TRUE(errorStatuses.isEmpty());
}

TEST_F(FontDownloadTest, WithoutZk16AFileIsAskedForAndCancelSendsNothing) {
  ASSERT_TRUE(folder.WriteFile("fonts/other.bin", PatternBytes(300)));
  Open();
  UseUdp();
  prompts->AnswerOpenFile(std::nullopt);
  form->DownloadDataBtnClick();
  EXPECT_EQ(udp.Core().ReceivedCount(), 0u);

  prompts->AnswerOpenFile(folder.FilePath("fonts/other.bin"));
  AnswerErrorsWithOk();
  form->DownloadDataBtnClick();
  const auto dialogs = prompts->RequestsOf(ScriptedPrompter::Kind::OpenFile);
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0].file.title, QStringLiteral("打开字库文件"));
  EXPECT_EQ(Sequence(udp.Core().Received()), FontDownload(2));
  EXPECT_EQ(prompts->MessageTexts(), QStringList{QStringLiteral("下载数据成功！请重新启动打印机。")});
}

// ---- Refused before anything is sent ----

TEST_F(FontDownloadTest, FilesOfMoreThan65535BlocksAreRefusedBeforeTheLinkOpens) {
  for (const char* name : {"zk16.hex", "voice.bin"}) {
    QFile file(folder.FilePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(qint64(65535) * 256 + 1));  // sparse: 65,536 blocks
  }
  Open();
  UseUdp();
  form->DownloadDataBtnClick();
  prompts->AnswerOpenFile(folder.FilePath("voice.bin"));
  form->btn_DNVoiceFileClick();

  EXPECT_EQ(udp.Core().ReceivedCount(), 0u);
  const QStringList messages = prompts->MessageTexts();
  ASSERT_EQ(messages.size(), 2);
  for (const QString& m : messages) EXPECT_TRUE(m.contains(QStringLiteral("65535"))) << m.toStdString();
  EXPECT_EQ(LogFiles(), 0);
}

TEST_F(FontDownloadTest, ALongBluetoothNameStopsTheDownloadWhenThePrinterTalksBluetooth) {
  ASSERT_TRUE(folder.WriteFile("zk16.hex", PatternBytes(512)));
  Open();
  UseUdp();
  Get<TUiRadioGroup>("UiRadioGroup1")->SetItemIndex(1);
  Get<QLineEdit>("edtlanyani")->setText(QString(16, QChar(0x6253)));  // 16 x "打": 32 bytes
  form->DownloadDataBtnClick();
  EXPECT_EQ(prompts->MessageTexts(), QStringList{QStringLiteral("Length > 31")});
  EXPECT_EQ(udp.Core().ReceivedCount(), 0u);
}

// ---- Each failing step ----

struct FailCase {
  const char* name;
  std::size_t packet;  // index in the UDP sequence of a 3-block download
  bool silent;         // else refused
  const char* text;
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class FontDownloadFailures : public FontDownloadTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FontDownloadFailures, ShowTheStepsTextWithOkAndCloseTheLink) {
  const FailCase& c = GetParam();
  std::vector<sim::Behaviour> behaviours(c.packet + 1);
  (c.silent ? behaviours.back().silent : behaviours.back().refuse) = true;
  udp.Core().QueueBehaviours(behaviours);
  ASSERT_TRUE(folder.WriteFile("zk16.hex", PatternBytes(3 * 256)));
  Open();
  OneQuickTry();
  UseUdp();
  AnswerErrorsWithOk();
  form->DownloadDataBtnClick();

  const std::vector<std::string> full = FontDownload(3);
  EXPECT_EQ(Sequence(udp.Core().Received()),
            std::vector<std::string>(full.begin(), full.begin() + std::ptrdiff_t(c.packet) + 1));
  EXPECT_EQ(errorStatuses, QStringList{QString::fromUtf8(c.text)});
  EXPECT_TRUE(prompts->MessageTexts().isEmpty());
  EXPECT_FALSE(progress->isVisible());
  EXPECT_TRUE(form->isEnabled());
  EXPECT_FALSE(form->FramedOperationRunning());
  EXPECT_FALSE(Link().isActive());
  EXPECT_EQ(LogFiles(), 1) << "the link was closed";
}

const FailCase kFailCases[] = {
    {"Handshake", 0, false, "连接...失败!"},
    {"StartCommand", 1, false, "下载数据...失败!"},
    {"ReadBackOfBlock121", 2, true, "下载参数...失败!"},
    {"DeviceInformation", 3, true, "上载信息...失败!"},
    {"Block121", 4, true, "下载参数...失败!"},
    {"Block122", 5, true, "下载参数...失败!"},
    {"FontBlock", 7, false, "下载数据...失败!"},
    {"Goodbye", 9, false, "断开...失败!"},
};

INSTANTIATE_TEST_SUITE_P(Steps, FontDownloadFailures, ::testing::ValuesIn(kFailCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FontDownloadTest, CancelDuringABlockEndsTheDownloadWithNothingMoreSent) {
  std::vector<sim::Behaviour> behaviours(8);
  behaviours[7].delayMs = 800;  // block 1 answered late
  udp.Core().QueueBehaviours(behaviours);
  ASSERT_TRUE(folder.WriteFile("zk16.hex", PatternBytes(10 * 256)));
  Open();
  UseUdp();
  AnswerErrorsWithOk();
  QTimer::singleShot(300, progress.get(), [this] { progress->CancelBtnClick(); });
  form->DownloadDataBtnClick();

  const std::vector<std::string> full = FontDownload(10);
  EXPECT_EQ(Sequence(udp.Core().Received()), std::vector<std::string>(full.begin(), full.begin() + 8));
  EXPECT_TRUE(errorStatuses.isEmpty()) << "after Cancel the error status is not shown";
  EXPECT_TRUE(prompts->MessageTexts().isEmpty());
  EXPECT_FALSE(progress->isVisible());
  EXPECT_FALSE(Link().isActive());
}

// ---- Voice ----

class VoiceDownload : public OverChannel {};

TEST_P(VoiceDownload, A300ByteFileGoesAsPackets0And1TheSecondZeroFilled) {
  sim::SimPrinterCore* printer = Printer();
  const QByteArray voice = PatternBytes(300);
  ASSERT_TRUE(folder.WriteFile("sounds/hello.hex", voice));
  Open();
  UseChannel();
  prompts->AnswerOpenFile(folder.FilePath("sounds/hello.hex"));
  AnswerErrorsWithOk();
  Get<QPushButton>("btn_DNVoiceFile")->click();

  EXPECT_TRUE(errorStatuses.isEmpty());
  const std::vector<sim::Packet> received = printer->Received();
  std::vector<std::string> expected = {"0E.1", "19.0", "19.1", "0E.2"};
  if (GetParam() == Channel::Pty) expected.insert(expected.begin() + 1, "0E.10 model");
  ASSERT_EQ(Sequence(received), expected);
  const std::size_t first = expected.size() - 3;
  EXPECT_EQ(Data(received[first]), voice.left(256));
  EXPECT_EQ(Data(received[first + 1]), voice.mid(256).leftJustified(256, '\0'));
  EXPECT_EQ(prompts->MessageTexts(), QStringList{QStringLiteral("下载数据成功！请重新启动打印机。")});
  EXPECT_FALSE(progress->isVisible());
  const auto dialogs = prompts->RequestsOf(ScriptedPrompter::Kind::OpenFile);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].file.filter, QStringLiteral("Hex Files (*.hex);;ALL Files (*)"));
}

INSTANTIATE_TEST_SUITE_P(Channels, VoiceDownload, ::testing::Values(Channel::Udp, Channel::Pty),
                         [](const auto& info) { return info.param == Channel::Udp ? "Udp" : "Pty"; });

TEST_F(FontDownloadTest, AFailedVoicePacketShowsItsTextAndClosesTheLink) {
  std::vector<sim::Behaviour> behaviours(3);
  behaviours.back().refuse = true;  // packet 1
  udp.Core().QueueBehaviours(behaviours);
  ASSERT_TRUE(folder.WriteFile("voice.bin", PatternBytes(600)));
  Open();
  OneQuickTry();
  UseUdp();
  prompts->AnswerOpenFile(folder.FilePath("voice.bin"));
  AnswerErrorsWithOk();
  form->btn_DNVoiceFileClick();
  EXPECT_EQ(Sequence(udp.Core().Received()), (std::vector<std::string>{"0E.1", "19.0", "19.1"}));
  EXPECT_EQ(errorStatuses, QStringList{QStringLiteral("下载数据...失败!")});
  EXPECT_FALSE(Link().isActive());
  EXPECT_EQ(LogFiles(), 1);
}

// ---- The shipped font data ----

TEST_F(FontDownloadTest, F6SendsTheShippedFontImageFromAFreshStart) {
  const QString data = QStringLiteral(TESSARO_DATA_DIR "/");
  ASSERT_TRUE(folder.CopyIn(data + "Fonts", "Fonts"));
  ASSERT_TRUE(folder.CopyIn(data + "zk16.hex", "zk16.hex"));
  const QByteArray image = folder.ReadFile("zk16.hex");
  ASSERT_GT(image.size(), 0x40000);
  Open();
  UseUdp();
  AnswerErrorsWithOk();
  QTest::keyClick(form.get(), Qt::Key_F6);

  const int blocks = int((image.size() + 255) / 256);
  const std::vector<sim::Packet> received = udp.Core().Received();
  ASSERT_EQ(Sequence(received), FontDownload(blocks));
  for (int i = 0; i < blocks; ++i) {
    if (i >= 121 && i <= 123) continue;
    ASSERT_EQ(Data(received[6 + std::size_t(i)]), image.mid(i * 256, 256)) << i;
  }
  EXPECT_TRUE(errorStatuses.isEmpty());
  EXPECT_EQ(prompts->MessageTexts(), QStringList{QStringLiteral("下载数据成功！请重新启动打印机。")});
}

// ---- From the font editor ----

TEST_F(FontDownloadTest, TheEditorsDownloadButtonSendsTheImageItBuilt) {
  for (const auto& [path, bytes] : std::vector<std::pair<QString, QByteArray>>{
           {FontData::kAscii9x17, PatternBytes(96 * 34)},
           {FontData::kAscii12x24, PatternBytes(96 * 48)},
           {FontData::kList12x24, "a.bin\n"},
           {FontData::kFolder12x24 + "a.bin", PatternBytes(128 * 48)},
           {FontData::kList9x17, "b.bin\n"},
           {FontData::kFolder9x17 + "b.bin", PatternBytes(128 * 34)}})
    ASSERT_TRUE(folder.WriteFile(path, bytes));
  Open();
  UseUdp();
  AnswerErrorsWithOk();
  TUiGroupItem* item = form->findChild<TUiGroup*>(QStringLiteral("rgNav"))->Items().GetItem(4);
  item->Click();
  TFrmMain* editor = FontEditorForm(form->FontEditor());
  ASSERT_NE(editor, nullptr);
  editor->findChild<QPushButton*>(QStringLiteral("btnDownloadFont"))->click();

  const QByteArray image = FontImage::Build(folder.Path()).Image;
  ASSERT_EQ(folder.ReadFile("zk16.hex"), image);
  const int blocks = int((image.size() + 255) / 256);
  const std::vector<sim::Packet> received = udp.Core().Received();
  ASSERT_EQ(Sequence(received), FontDownload(blocks));
  EXPECT_EQ(Data(received[6 + 0x3E]), image.mid(0x3E00, 256)) << "the first ASCII block";
  EXPECT_EQ(Data(received[6 + blocks - 1]), image.mid((blocks - 1) * 256).leftJustified(256, '\0'));
  EXPECT_TRUE(errorStatuses.isEmpty());
}

}  // namespace
