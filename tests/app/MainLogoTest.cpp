// The logo page of the main window: a bitmap opened and scaled, the saved one-bit bitmap and its
// size limit, the download over each channel against the simulated printer (UDP, a pty as the
// serial port and as USB virtual COM, a pty behind a fake lp node, the Bluetooth client's test
// double) with each failure's text and the link, dialog and window left as they were; print and
// clear bytes per channel; and the logo download form opened from the page.
#include <QApplication>
#include <QLabel>
#include <QSpinBox>
#include <QTimer>
#include <thread>

#include "app/MainLogo.h"
#include "fonttool/DnLogo.h"
#include "fonttool/LogoBlocks.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/FakeBthClient.h"
#include "tests/support/FakeUsbTree.h"
#include "tests/support/PtyPair.h"
#include "tests/support/SimPrinter.h"
#include "tests/support/SimPrinterPty.h"
#include "tests/support/TcpRecorder.h"
#include "widgets/UiStatus.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using platform::MsgResult;
using sim::Behaviour;

// A white picture w x h with black stripes, saved as a 24-bit bitmap.
bool SaveBitmap(const QString& path, int w, int h) {
  QImage picture(w, h, QImage::Format_RGB32);
  picture.fill(Qt::white);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((x / 4 + y / 4) % 2 == 0) picture.setPixel(x, y, qRgb(0, 0, 0));
  return picture.save(path, "BMP");
}

std::vector<std::string> Sequence(const std::vector<sim::Packet>& packets) {
  std::vector<std::string> seen;
  for (const sim::Packet& p : packets) seen.push_back(std::to_string(p[0]) + "." + std::to_string(p[1] | (p[2] << 8)));
  return seen;
}

class LogoPageTest : public MainWindowFixture {
 protected:
  TMainForm& Open() {
    MainWindowFixture::Open();
    Link().SetRetryCount(0);
    Link().SetRetryInterval(1000);
    return *form;
  }
  QString Pane() const { return Get<TUiStatusPane>("rspMsg")->Caption(); }

  // Opens a bitmap as the open dialog would.
  QString OpenBitmap(int w, int h, const char* name = "logo.bmp") {
    const QString path = folder.FilePath(QString::fromLatin1(name));
    EXPECT_TRUE(SaveBitmap(path, w, h));
    prompts->AnswerOpenFile(path);
    Get<QPushButton>("btnOpenImg")->click();
    return path;
  }


  // What every way out of an operation leaves behind.
  void ExpectLeftClean() {
    EXPECT_FALSE(Link().isActive());
    EXPECT_FALSE(progress->isVisible());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(form->FramedOperationRunning());
    EXPECT_EQ(progress->windowModality(), Qt::NonModal);
  }

};

// ---- Opening and scaling -------------------------------------------------------------------

TEST_F(LogoPageTest, AnOpenedBitmapIsShownScaledAndItsSizeGoesIntoTheFields) {
  Open();
  const QString path = OpenBitmap(40, 24);
  EXPECT_EQ(prompts->RequestsOf(ScriptedPrompter::Kind::OpenFile).at(0).file.filter, "Bitmaps (*.bmp)");
  EXPECT_EQ(Get<QSpinBox>("spedX")->value(), 40);
  EXPECT_EQ(Get<QSpinBox>("spedY")->value(), 24);
  EXPECT_EQ(Pane(), path + ".~tmp");
  auto* logo = Get<QLabel>("imgLogo");
  EXPECT_EQ(logo->pixmap().size(), QSize(40, 24));
  Get<QSpinBox>("spedX")->setValue(80);
  Get<QSpinBox>("spedY")->setValue(12);
  EXPECT_EQ(logo->pixmap().size(), QSize(80, 12));
  EXPECT_EQ(logo->size(), QSize(80, 12));

  // A file that is no bitmap is said so and changes nothing.
  ASSERT_TRUE(folder.WriteFile("text.bmp", "text"));
  prompts->AnswerOpenFile(folder.FilePath("text.bmp"));
  Get<QPushButton>("btnOpenImg")->click();
  EXPECT_TRUE(prompts->MessageTexts().back().contains("text.bmp"));
  EXPECT_EQ(Pane(), path + ".~tmp");
}

TEST_F(LogoPageTest, DownloadWithoutABitmapAsksForOneAndSendsNothing) {
  sim::SimPrinterUdp udp;
  Open();
  UseTcpPort(udp.Port());
  Get<QPushButton>("btnDownLogo")->click();
  ASSERT_EQ(prompts->Requests().size(), 1u);
  EXPECT_EQ(prompts->Requests()[0].text, "请先打开Logo文件");
  EXPECT_EQ(prompts->Requests()[0].caption, "提示信息");
  EXPECT_EQ(udp.Core().ReceivedCount(), 0u);
}

// The saved picture is a one-bit bitmap (62-byte header), so the limit is the picture's own:
// 256 x 254 dots take 62 + 254 x 32 = 8,190 bytes and go, 256 x 255 take 8,222 and do not.
TEST_F(LogoPageTest, TheSavedOneBitBitmapMayHoldEightKilobytes) {
  sim::SimPrinterUdp udp;
  Open();
  UseTcpPort(udp.Port());
  OpenBitmap(256, 255);
  Get<QPushButton>("btnDownLogo")->click();
  EXPECT_EQ(prompts->MessageTexts(), QStringList{"File sizes more than 8k!"});
  EXPECT_EQ(udp.Core().ReceivedCount(), 0u);
  const QByteArray saved = folder.ReadFile("logo.bmp.~tmp");
  ASSERT_EQ(saved.size(), 62 + 255 * 32);
  EXPECT_EQ(saved.mid(10, 4), QByteArray("\x3E\x00\x00\x00", 4)) << "the raster starts at 62";
  EXPECT_EQ(quint8(saved[28]), 1) << "one bit per dot";

  // The row format allows 64 KB.
  prompts->Clear();
  Get<QPushButton>("btnDownloadLogoHor")->click();
  EXPECT_TRUE(prompts->MessageTexts().isEmpty()) << prompts->MessageTexts().join("|").toStdString();
  EXPECT_GT(udp.Core().ReceivedCount(), 0u);

  prompts->Clear();
  udp.Core().ClearReceived();
  Get<QSpinBox>("spedY")->setValue(254);
  Get<QPushButton>("btnDownLogo")->click();
  EXPECT_TRUE(prompts->MessageTexts().isEmpty()) << prompts->MessageTexts().join("|").toStdString();
  EXPECT_EQ(folder.ReadFile("logo.bmp.~tmp").size(), 8190);
  EXPECT_EQ(Sequence(udp.Core().Received()).at(2), "32.0");
}

// ---- The transfer on each channel ----------------------------------------------------------

enum class Channel { Udp, Serial, UsbVirtualCom, UsbPrinter, Bluetooth };

struct ChannelCase {
  const char* name;
  Channel channel;
};
void PrintTo(const ChannelCase& c, std::ostream* os) { *os << c.name; }

class LogoTransfer : public LogoPageTest, public ::testing::WithParamInterface<ChannelCase> {
 protected:
  void SetUp() override {
    LogoPageTest::SetUp();
    const Channel channel = GetParam().channel;
    if (channel == Channel::Udp) {
      printer = &udp.Core();
    } else if (channel == Channel::Bluetooth) {
      printer = &bluetoothPrinter;
      TPubComm::SetClientFactory([this](const BthClientSettings&) {
        auto made = std::make_unique<FakeBthClient>();
        client = made.get();
        client->responder = [this](const Bytes& written) {
          std::vector<FakeBthClient::Chunk> chunks;
          for (sim::Output& out : bluetoothPrinter.FeedFrameBytes(written.data(), written.size()))
            chunks.push_back({out.bytes, out.delayMs + 3});
          return chunks;
        };
        return made;
      });
    } else {
      pty = std::make_unique<sim::SimPrinterPty>();
      ASSERT_TRUE(pty->Ok());
      printer = &pty->Core();
      if (channel == Channel::UsbPrinter) {
        usbTree.AddPrinter(0, pty->DevicePath());
        usbTree.UseForProgram();
      }
    }
    printer->SetModel("RV4T6-80");
    Open();
    switch (channel) {
      case Channel::Udp:
        UseTcpPort(udp.Port());
        break;
      case Channel::Serial: UseSerial(pty->DevicePath()); break;
      case Channel::UsbVirtualCom:
        UseSerial(pty->DevicePath());
        Get<TUiRadioGroup>("CommRG")->SetItemIndex(2);
        Get<TUiRadioGroup>("rgbCommSetUSB")->SetItemIndex(0);
        break;
      case Channel::UsbPrinter: UseUsbPrinter(); break;
      case Channel::Bluetooth:
        UseBluetooth();
        ASSERT_NE(client, nullptr);
        client->Open();  // the channel page's part
        break;
    }
  }
  bool SerialOrUsb() const {
    const Channel c = GetParam().channel;
    return c != Channel::Udp && c != Channel::Bluetooth;
  }

  sim::SimPrinterUdp udp;
  std::unique_ptr<sim::SimPrinterPty> pty;
  FakeUsbTree usbTree;
  sim::SimPrinterCore bluetoothPrinter;
  FakeBthClient* client = nullptr;
  sim::SimPrinterCore* printer = nullptr;
};

TEST_P(LogoTransfer, TheConvertedLogoGoesOutBlockByBlockIntoTheChosenSlot) {
  OpenBitmap(100, 60);  // 256 + 100 x 8 = 1,056 bytes: 5 blocks
  Get<QComboBox>("cbb_logoIndex")->setCurrentIndex(9);
  AnswerErrorsWithOk();
  Get<QPushButton>("btnDownLogo")->click();

  EXPECT_TRUE(errorStatuses.isEmpty()) << errorStatuses.join("|").toStdString();
  EXPECT_EQ(Sequence(printer->Received()),
            (std::vector<std::string>{"14.1", "14.16", "32.0", "32.1", "32.2", "32.3", "32.4", "14.2"}));
  const QByteArray img = folder.ReadFile("img9");
  ASSERT_EQ(img.size(), 1056);
  EXPECT_EQ(img[0], 9) << "the slot index in the header";
  const std::vector<sim::Packet> received = printer->Received();
  QByteArray sent;
  for (int i = 2; i < 7; ++i) sent.append(reinterpret_cast<const char*>(received[std::size_t(i)].data()) + 3, 256);
  EXPECT_EQ(sent.left(1056), img);
  EXPECT_EQ(sent.mid(1056), QByteArray(1280 - 1056, '\0'));
  EXPECT_EQ(Pane(), "5/5");
  EXPECT_EQ(progress->TotalLabel()->text(), "5");
  EXPECT_TRUE(prompts->MessageTexts().isEmpty());
  ExpectLeftClean();
}

TEST_P(LogoTransfer, EachFailureShowsItsTextWithOkAndLeavesTheWindowUsable) {
  OpenBitmap(16, 16);  // 2 blocks
  Behaviour silent;
  silent.silent = true;
  Behaviour refuse;
  refuse.refuse = true;
  struct Case {
    const char* name;
    std::vector<Behaviour> first;
    Behaviour then;
    QString status;
    QString serialPane;
  };
  const Case cases[] = {
      {"connect", {}, silent, "连接...失败!", "连接...失败!"},
      {"block", {{}, {}, {}}, refuse, "下载Logo...失败!", "下载Logo...失败!"},
  };
  AnswerErrorsWithOk();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    printer->ClearReceived();
    printer->SetDefaultBehaviour(c.then);
    printer->QueueBehaviours(c.first);
    errorStatuses.clear();
    Get<QPushButton>("btnDownLogo")->click();
    EXPECT_EQ(errorStatuses, QStringList{c.status});
    if (SerialOrUsb()) {
      EXPECT_EQ(Pane(), c.serialPane);
    }
    ExpectLeftClean();
    const std::vector<std::string> seen = Sequence(printer->Received());
    EXPECT_TRUE(std::find(seen.begin(), seen.end(), "14.2") == seen.end()) << "no goodbye after a failure";
  }
  printer->SetDefaultBehaviour({});
  // The window goes on working: the next download goes through.
  printer->ClearReceived();
  errorStatuses.clear();
  Get<QPushButton>("btnDownLogo")->click();
  EXPECT_TRUE(errorStatuses.isEmpty());
  EXPECT_EQ(Sequence(printer->Received()).back(), "14.2");
}

INSTANTIATE_TEST_SUITE_P(Channels, LogoTransfer,
                         ::testing::Values(ChannelCase{"udp", Channel::Udp}, ChannelCase{"serial", Channel::Serial},
                                           ChannelCase{"usb_virtual_com", Channel::UsbVirtualCom},
                                           ChannelCase{"usb_printer", Channel::UsbPrinter},
                                           ChannelCase{"bluetooth", Channel::Bluetooth}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogoPageTest, TheRowFormatGoesOutWithCommand34) {
  sim::SimPrinterUdp udp;
  udp.Core().SetModel("RV4T6-80");
  Open();
  UseTcpPort(udp.Port());
  OpenBitmap(24, 4);  // 256 + 4 x 3 bytes: 2 blocks
  Get<QPushButton>("btnDownloadLogoHor")->click();
  EXPECT_EQ(Sequence(udp.Core().Received()), (std::vector<std::string>{"14.1", "14.16", "34.0", "34.1", "14.2"}));
  EXPECT_EQ(folder.ReadFile("img0").size(), 256 + 12);
}

TEST_F(LogoPageTest, ABluetoothClientThatIsNotConnectedIsSaidBeforeAnythingGoes) {
  FakeBthClient* client = nullptr;
  UseFakeBthClient(&client);
  Open();
  UseBluetooth();
  OpenBitmap(8, 8);
  Get<QPushButton>("btnDownLogo")->click();
  EXPECT_EQ(prompts->MessageTexts(), QStringList{"蓝牙断开"});
  ASSERT_NE(client, nullptr);
  EXPECT_TRUE(client->Writes().empty());
  ExpectLeftClean();
}

// ---- Print and clear ----------------------------------------------------------------------

const Bytes kClear = {0x1C, 0x71, 0x01, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01};
Bytes SerialPrint(std::uint8_t n) { return {0x1B, 0x40, 0x1B, 0x61, 0x01, 0x1D, 0x54, 0x1C, 0x70, n, 0x30, 0x1B, 0x40}; }

class LogoPrintClear : public LogoPageTest {
 protected:
  // What the device end read while the click ran.
  Bytes Run(PtyPair& device, const char* button, std::size_t expected) {
    Bytes seen;
    std::thread reader([&] { seen = device.Read(expected, 3000); });
    Get<QPushButton>(button)->click();
    reader.join();
    return seen;
  }
};

TEST_F(LogoPrintClear, TcpSendsFsPAndFsQToPort9100) {
  TcpRecorder recorder;
  qputenv("TESSARO_RAW_PORT", QByteArray::number(recorder.Port()));
  Open();
  UseTcp();
  Get<QComboBox>("cbb_logoIndex")->setCurrentIndex(9);
  Get<QPushButton>("btnPrnLogo")->click();
  EXPECT_EQ(recorder.WaitFor(4), (Bytes{0x1C, 0x70, 0x0A, 0x00}));
  Get<QPushButton>("btnClearLogo")->click();
  Bytes both = {0x1C, 0x70, 0x0A, 0x00};
  both.insert(both.end(), kClear.begin(), kClear.end());
  EXPECT_EQ(recorder.WaitFor(20), both);
  EXPECT_EQ(prompts->MessageTexts(), QStringList({"Ok!", "Ok!"}));
  qunsetenv("TESSARO_RAW_PORT");
}

TEST_F(LogoPrintClear, SerialAndUsbSendTheCentredPrintAndTheClear) {
  PtyPair serial;
  PtyPair usb;
  ASSERT_TRUE(serial.Ok() && usb.Ok());
  FakeUsbTree tree;
  tree.AddPrinter(0, usb.DevicePath());
  tree.UseForProgram();
  Open();
  Get<QComboBox>("cbb_logoIndex")->setCurrentIndex(4);

  UseSerial(serial.DevicePath());
  EXPECT_EQ(Run(serial, "btnPrnLogo", 13), SerialPrint(5));
  EXPECT_EQ(Run(serial, "btnClearLogo", 16), kClear);
  UseUsbPrinter();
  EXPECT_EQ(Run(usb, "btnPrnLogo", 13), SerialPrint(5));
  EXPECT_EQ(Run(usb, "btnClearLogo", 16), kClear);
  EXPECT_EQ(prompts->MessageTexts(), QStringList({"Ok!", "Ok!", "Ok!", "Ok!"}));
}

TEST_F(LogoPrintClear, BluetoothWritesToTheConnectedClient) {
  FakeBthClient* client = nullptr;
  UseFakeBthClient(&client);
  Open();
  UseBluetooth();
  ASSERT_NE(client, nullptr);
  client->Open();
  Get<QComboBox>("cbb_logoIndex")->setCurrentIndex(0);
  Get<QPushButton>("btnPrnLogo")->click();
  Get<QPushButton>("btnClearLogo")->click();
  ASSERT_EQ(client->Writes().size(), 2u);
  EXPECT_EQ(client->Writes()[0].bytes, SerialPrint(1));
  EXPECT_EQ(client->Writes()[1].bytes, kClear);
}

TEST_F(LogoPrintClear, APortThatCannotBeOpenedShowsItsErrorAndNoOk) {
  Open();
  UseSerial(folder.FilePath("dev/ttyMissing"));
  Get<QPushButton>("btnPrnLogo")->click();
  ASSERT_EQ(prompts->Requests().size(), 1u);
  EXPECT_EQ(prompts->Requests()[0].icon, platform::MsgIcon::Error);
  EXPECT_TRUE(prompts->Requests()[0].text.startsWith("Error opening ")) << prompts->Requests()[0].text.toStdString();
  prompts->Clear();
  UseUsbPrinter();  // no printer present
  Get<QPushButton>("btnClearLogo")->click();
  ASSERT_EQ(prompts->Requests().size(), 1u);
  EXPECT_NE(prompts->Requests()[0].text, "Ok!");
}

// ---- The logo download form ---------------------------------------------------------------

TEST_F(LogoPageTest, TheDownloadFormUsesTheWindowsLinkChannelAndDialog) {
  sim::SimPrinterUdp udp;
  udp.Core().SetModel("RV4T6-80");
  Open();
  UseTcpPort(udp.Port());
  const QString bitmap = folder.FilePath("form.bmp");
  ASSERT_TRUE(SaveBitmap(bitmap, 16, 16));

  bool ran = false;
  int modalStatuses = 0;
  QTimer::singleShot(0, form.get(), [&] {
    auto* dialog = qobject_cast<TfrmDnLogo*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    ran = true;
    EXPECT_EQ(dialog->windowTitle(), "Download Logo");
    dialog->OpenLogo(bitmap);
    // The progress dialog shows over the modal form and takes its clicks.
    QObject::connect(progress.get(), &TProgressForm::windowTitleChanged, dialog, [this, &modalStatuses] {
      if (progress->isVisible() && progress->windowModality() == Qt::ApplicationModal) ++modalStatuses;
    });
    dialog->btn4Click();
    dialog->close();
  });
  Get<QPushButton>("btnDownloadLogo")->click();
  ASSERT_TRUE(ran);
  EXPECT_EQ(modalStatuses, 3) << "connect, download and disconnect shown in the modal dialog";
  EXPECT_EQ(Sequence(udp.Core().Received()), (std::vector<std::string>{"14.1", "14.16", "32.0", "32.1", "14.2"}));
  EXPECT_EQ(prompts->MessageTexts(), QStringList{"Ok！"});
  EXPECT_EQ(folder.ReadFile("img").size(), 256 + 16 * 2);
  ExpectLeftClean();
}

}  // namespace
