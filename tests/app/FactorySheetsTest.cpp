// The factory test sheets: the band and chunk builders as values (the 384 x 50 example, the logo
// from index 0x0002, the white padding of the last chunk, a logo too wide for a band), and on
// the window the logo from an index, the index request, the USB self-test against a fake lp
// node that answers 0x12, the second console, the service buttons and the Bluetooth buttons.
#include <poll.h>
#include <unistd.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QPainter>
#include <QTest>
#include <atomic>
#include <mutex>
#include <thread>

#include "app/Defs.h"
#include "app/LogoBands.h"
#include "app/MainFactorySheets.h"
#include "app/MainState.h"
#include "app/RawChannel.h"
#include "link/SerialComm.h"
#include "link/USBComm.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/FakeBthClient.h"
#include "tests/support/FakeUsbTree.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TcpRecorder.h"
#include "widgets/UiStatus.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A picture: white, with a black bar over the first eight dots of every row.
QImage Picture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.fillRect(0, 0, 8, height, Qt::black);
  return image;
}

Bytes RasterOf(const QImage& image) {
  Bytes raster;
  const QString file = QDir::temp().filePath(QStringLiteral("tessaro-bands-%1.bmp").arg(::getpid()));
  EXPECT_TRUE(image.save(file, "BMP"));
  EXPECT_TRUE(TMainForm::BitmapToRaster(file, 0, raster));
  QFile::remove(file);
  return raster;
}

Bytes HexLine(const QString& line) { return HexLineToBytes(line); }

TEST(LogoBands, The384By50ExampleMakesThreeBandsOf1157Bytes) {
  const Bytes raster = RasterOf(Picture(384, 50));
  ASSERT_EQ(raster.size(), 5u + 48u * 50u);
  EXPECT_EQ(RasterBandSize(raster), 1157);
  const std::optional<Bytes> bands = RasterBands(raster, 0);
  ASSERT_TRUE(bands.has_value());
  ASSERT_EQ(bands->size(), 3u * 1157u);
  for (int band = 0; band < 3; ++band) {
    const auto* b = bands->data() + band * 1157;
    EXPECT_EQ(Bytes(b, b + 5), (Bytes{0, 48, 0, 24, 0})) << band;
  }
  // Rows 0..49 carry the bar; rows 50..71 of the last band are white.
  const auto row = [&](int r) {
    const auto* start = bands->data() + (r / 24) * 1157 + 5 + (r % 24) * 48;
    return Bytes(start, start + 48);
  };
  Bytes bar(48, 0);
  bar[0] = 0xFF;
  EXPECT_EQ(row(0), bar);
  EXPECT_EQ(row(49), bar);
  EXPECT_EQ(row(50), Bytes(48, 0));
  EXPECT_EQ(row(71), Bytes(48, 0));

  // 1,360 dots still fit a band buffer; 1,368 do not.
  EXPECT_TRUE(RasterBands(RasterOf(Picture(1360, 3)), 0).has_value());
  EXPECT_FALSE(RasterBands(RasterOf(Picture(1368, 3)), 0).has_value());
}

TEST(LogoBands, LogoFromAnIndexInChunksOf24RowsPaddedWithWhite) {
  const Bytes raster = RasterOf(Picture(384, 50));
  EXPECT_EQ(IndexRequestLine(), "1D 28 43 52 ");

  const QStringList fromRow2 = LogoFromIndexLines(raster, 0x0002);
  ASSERT_EQ(fromRow2.size(), 3);  // rows 2..25 and 26..49
  EXPECT_EQ(fromRow2[0], "1D 28 47 57 00 02");
  for (int i = 1; i < 3; ++i) {
    EXPECT_TRUE(fromRow2[i].startsWith("1D 76 30 00 30 00 18 00 ")) << i;
    const Bytes bytes = HexLine(fromRow2[i]);
    ASSERT_EQ(bytes.size(), 3u + 5u + 1152u);
    EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.end()),
              Bytes(raster.begin() + 101 + (i - 1) * 1152, raster.begin() + 101 + i * 1152));
  }

  // From row 0 the third chunk has only rows 48 and 49: it is filled up with white rows.
  const QStringList fromStart = LogoFromIndexLines(raster, 0);
  ASSERT_EQ(fromStart.size(), 4);
  const Bytes last = HexLine(fromStart[3]);
  ASSERT_EQ(last.size(), 8u + 1152u);
  EXPECT_EQ(Bytes(last.begin() + 8, last.begin() + 8 + 96), Bytes(raster.end() - 96, raster.end()));
  EXPECT_EQ(Bytes(last.begin() + 8 + 96, last.end()), Bytes(1152 - 96, 0));

  // A start index past the raster leaves the index line alone.
  EXPECT_EQ(LogoFromIndexLines(raster, 0x0100), QStringList{"1D 28 47 57 01 00"});
}

class FactorySheets : public MainWindowFixture {
 protected:
  void SavePicture(const QImage& image) { ASSERT_TRUE(image.save(folder.FilePath("Logo.bmp"), "BMP")); }
};

// ---- TabSheet3 ----

// The window with its raw channel on TCP/IP, whose port 9100 is here a recorder's.
class SheetsOverTcp : public FactorySheets {
 protected:
  void SetUp() override {
    FactorySheets::SetUp();
    qputenv("TESSARO_RAW_PORT", QByteArray::number(recorder.Port()));
    Open();
    UseTcp();
  }
  TcpRecorder recorder;
};

using LogoFromIndex = SheetsOverTcp;

TEST_F(LogoFromIndex, SendsTheChunksFromTheStoredIndexAndResetsIt) {
  SavePicture(Picture(384, 50));
  Get<QLineEdit>("edt2")->setText("00");
  Get<QLineEdit>("edt3")->setText("02");
  Get<QCheckBox>("chkbSendDataHex")->setChecked(false);
  Get<QPushButton>("btn10")->click();
  const QStringList memo = Get<QPlainTextEdit>("MemoSendData")->toPlainText().split('\n');
  ASSERT_EQ(memo.size(), 3);
  EXPECT_EQ(memo[0], "1D 28 47 57 00 02");
  EXPECT_TRUE(Get<QCheckBox>("chkbSendDataHex")->isChecked());
  EXPECT_EQ(Get<QLineEdit>("edt2")->text(), "0");
  EXPECT_EQ(Get<QLineEdit>("edt3")->text(), "0");
  EXPECT_EQ(RasterChunkSize, 1152);
  Bytes expected;
  for (const QString& line : memo) {
    const Bytes bytes = HexLine(line);
    expected.insert(expected.end(), bytes.begin(), bytes.end());
  }
  EXPECT_EQ(recorder.WaitFor(expected.size(), 5000), expected);
}

TEST_F(LogoFromIndex, WithoutAPictureNothingIsSentAndTheIndexIsReset) {
  Get<QLineEdit>("edt2")->setText("1");
  prompts->AnswerOpenFile(std::nullopt);
  Get<QPushButton>("btn10")->click();
  EXPECT_EQ(Get<QLineEdit>("edt2")->text(), "0");
  EXPECT_TRUE(Get<QPlainTextEdit>("MemoSendData")->toPlainText().isEmpty());
  EXPECT_EQ(prompts->Count(ScriptedPrompter::Kind::OpenFile), 1);

  // A start index that is no hexadecimal number is said, and nothing is sent.
  Get<QLineEdit>("edt3")->setText("xz");
  Get<QPushButton>("btn10")->click();
  EXPECT_EQ(prompts->MessageTexts(), QStringList{Defs::InvalidInteger.arg("$xz")});
  EXPECT_TRUE(recorder.Received().empty());
}

TEST_F(LogoFromIndex, OpeningALogoShowsItOnThisSheetWithItsSize) {
  ASSERT_TRUE(Picture(120, 40).save(folder.FilePath("pick.bmp"), "BMP"));
  prompts->AnswerOpenFile(folder.FilePath("pick.bmp"));
  Get<QPushButton>("btn9")->click();
  EXPECT_EQ(Get<QSpinBox>("SpinEdit1")->value(), 120);
  EXPECT_EQ(Get<QSpinBox>("SpinEdit2")->value(), 40);
  ASSERT_FALSE(Get<QLabel>("image2")->pixmap().isNull());
  EXPECT_EQ(Get<QLabel>("image2")->pixmap().size(), QSize(120, 40));
  EXPECT_EQ(Get<TUiStatusPane>("rspMsg")->Caption(), folder.FilePath("pick.bmp") + ".~tmp");
}

TEST_F(LogoFromIndex, TheIndexRequestIsSentAsHex) {
  Get<QCheckBox>("chkbSendDataHex")->setChecked(false);
  Get<QPushButton>("btn11")->click();
  EXPECT_EQ(Get<QPlainTextEdit>("MemoSendData")->toPlainText(), "1D 28 43 52 ");
  EXPECT_EQ(recorder.WaitFor(4, 3000), (Bytes{0x1D, 0x28, 0x43, 0x52}));
}

// A USB printer behind the fake lp node: answers 0x12 to every status request and records the
// rest.
class SelfTestPrinter {
 public:
  explicit SelfTestPrinter(PtyPair& pty, bool answers = true) : pty_(pty), answers_(answers) {
    thread_ = std::thread([this] { Run(); });
  }
  ~SelfTestPrinter() {
    stop_ = true;
    thread_.join();
  }
  Bytes Received() {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }
  int StatusRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  void Run() {
    std::size_t scanned = 0;
    while (!stop_) {
      pollfd p{pty_.TestFd(), POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      std::uint8_t chunk[4096];
      const ssize_t n = ::read(pty_.TestFd(), chunk, sizeof chunk);
      if (n <= 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      received_.insert(received_.end(), chunk, chunk + n);
      for (; scanned + 3 <= received_.size(); ++scanned) {
        if (received_[scanned] == 0x10 && received_[scanned + 1] == 0x04 && received_[scanned + 2] == 0x01) {
          ++requests_;
          if (answers_) pty_.Write(Bytes{0x12});
        }
      }
    }
  }

  PtyPair& pty_;
  const bool answers_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  Bytes received_;
  int requests_ = 0;
  std::thread thread_;
};

class SelfTest : public FactorySheets {
 protected:
  void SetUp() override {
    FactorySheets::SetUp();
    ASSERT_TRUE(pty.Ok());
    usbTree.AddPrinter(0, pty.DevicePath());
    usbTree.UseForProgram();
    Open();
    UseUsbPrinter();
  }
  PtyPair pty;
  FakeUsbTree usbTree;
};

TEST_F(SelfTest, StreamsTheBandsBetweenStatusPollsAndSaysSuccess) {
  // 200 x 30: two bands of 25 * 24 + 5 = 605 bytes (short sends, short pauses).
  SavePicture(Picture(200, 30));
  SelfTestPrinter printer(pty);
  Get<QPushButton>("btn8")->click();
  EXPECT_EQ(prompts->MessageTexts(), QStringList{Defs::SelfTestOk});
  EXPECT_EQ(RasterChunkSize, 605);
  const QByteArray saved = folder.ReadFile("183.hex");
  ASSERT_EQ(saved.size(), 2 * 605);
  const Bytes bands(saved.begin(), saved.end());

  // Poll, initialise, then each band followed by a poll, and the final poll.
  const Bytes poll{0x10, 0x04, 0x01};
  Bytes expected = poll;
  expected.insert(expected.end(), {0x1B, 0x40});
  for (int band = 0; band < 2; ++band) {
    expected.insert(expected.end(), {0x1D, 0x76, 0x30});
    expected.insert(expected.end(), bands.begin() + band * 605, bands.begin() + (band + 1) * 605);
    expected.insert(expected.end(), poll.begin(), poll.end());
  }
  expected.insert(expected.end(), poll.begin(), poll.end());
  ASSERT_TRUE(QTest::qWaitFor([&] { return printer.Received().size() >= expected.size(); }, 3000));
  EXPECT_EQ(printer.Received(), expected);
  EXPECT_EQ(printer.StatusRequests(), 4);
}

TEST_F(SelfTest, APrinterThatNeverAnswersGetsNoMessage) {
  SavePicture(Picture(200, 30));
  SelfTestPrinter printer(pty, false);
  QTimer::singleShot(2500, [] { StopFlag = true; });  // cuts the six tries of two seconds short
  Get<QPushButton>("btn8")->click();
  EXPECT_TRUE(prompts->MessageTexts().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(folder.FilePath("183.hex")));
}

TEST_F(SelfTest, ALogoTooWideForABandIsRefused) {
  SavePicture(Picture(1368, 24));
  SelfTestPrinter printer(pty);
  EXPECT_FALSE(form->LoadSelfTestLogo());
  EXPECT_EQ(prompts->MessageTexts(), QStringList{Defs::LogoBandTooWide.arg(1360)});
  EXPECT_FALSE(QFileInfo::exists(folder.FilePath("183.hex")));
}

TEST_F(SelfTest, OnTcpIpTheTestDoesNothing) {
  SelfTestPrinter printer(pty);
  UseTcp();
  Get<QPushButton>("btn8")->click();
  EXPECT_TRUE(prompts->Requests().empty());
  QTest::qWait(50);
  EXPECT_TRUE(printer.Received().empty());
}

// ---- uitbshtTabSheet6 ----

using SecondConsole = SheetsOverTcp;

TEST_F(SecondConsole, SendsItsOwnMemoAndLogsInItsOwnLog) {
  Get<QPlainTextEdit>("Memo2")->setPlainText("1B 40\n1D 56 00");
  ASSERT_TRUE(Get<QCheckBox>("chk2")->isChecked());
  Get<QPushButton>("btn14")->click();
  EXPECT_EQ(recorder.WaitFor(5, 3000), (Bytes{0x1B, 0x40, 0x1D, 0x56, 0x00}));
  EXPECT_EQ(LogEntries("Memo3"), QStringList{"Send(Len=0005):1B 40 1D 56 00 "});
  Get<QPushButton>("btn15")->click();
  EXPECT_TRUE(Get<QPlainTextEdit>("Memo3")->toPlainText().isEmpty());
  Get<QPushButton>("btn13")->click();
  EXPECT_TRUE(Get<QPlainTextEdit>("Memo2")->toPlainText().isEmpty());
}

TEST_F(SecondConsole, ItsTestPageGoesOutAsText) {
  Get<TedCurrencyEdit>("edCurrencyEdit1")->setText("10");
  Get<QPushButton>("btn12")->click();
  EXPECT_FALSE(Get<QCheckBox>("chk2")->isChecked());
  const QStringList lines = Get<QPlainTextEdit>("Memo2")->toPlainText().split('\n');
  ASSERT_GT(lines.size(), 36);
  EXPECT_TRUE(lines.contains(QString(10, 'A')));
  EXPECT_TRUE(Get<QPlainTextEdit>("MemoSendData")->toPlainText().isEmpty()) << "the main memo is not touched";
  const Bytes expected = MemoToBytes(lines, false, 936);
  EXPECT_EQ(recorder.WaitFor(expected.size(), 5000), expected);
}

// ---- Service and Bluetooth buttons ----

TEST_F(FactorySheets, TheServiceButtonsOpenAndCloseThePortsByHand) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  FakeUsbTree usbTree;
  usbTree.AddPrinter(0, pty.DevicePath());
  usbTree.UseForProgram();
  Open();
  UseUsbPrinter();
  TUSBComm& usb = *form->State().usbCommTest;
  Get<QPushButton>("btn7")->click();
  EXPECT_TRUE(usb.IsOpen());
  Get<QPushButton>("btn6")->click();
  EXPECT_FALSE(usb.IsOpen());

  PtyPair serial;
  UseSerial(serial.DevicePath());
  Get<QPushButton>("btn7")->click();
  EXPECT_TRUE(form->cm1()->IsOpen());
  Get<QPushButton>("btn6")->click();
  EXPECT_FALSE(form->cm1()->IsOpen());

  // A port that cannot be opened says why.
  UseSerial(folder.FilePath("no-such-tty"));
  Get<QPushButton>("btn7")->click();
  EXPECT_EQ(prompts->Count(ScriptedPrompter::Kind::Message), 1);
  EXPECT_FALSE(form->cm1()->IsOpen());

  // The framed link opens with the settings it has; a failure is only the link's own box.
  TVornMBusComm& link = *form->VornMBusComm();
  link.SetMode(tmRS232);
  link.SetCommName(serial.DevicePath());
  Get<QPushButton>("btn_open")->click();
  EXPECT_TRUE(link.isActive());
  link.SetActive(false);
  link.SetCommName(folder.FilePath("no-such-tty"));
  Get<QPushButton>("btn_open")->click();
  EXPECT_FALSE(link.isActive());
}

TEST_F(FactorySheets, TheBluetoothButtonsOpenAndCloseTheClient) {
  FakeBthClient* client = nullptr;
  UseFakeBthClient(&client);
  Open();
  ASSERT_NE(client, nullptr);
  Get<QPushButton>("btn_CloseBlueTooth")->click();  // not connected: nothing
  EXPECT_TRUE(prompts->Requests().empty());

  Get<QPushButton>("btn_OpenBlueTooth")->click();
  EXPECT_TRUE(client->Active());
  EXPECT_EQ(prompts->MessageTexts(), QStringList{Defs::BlueOpenCon});
  Get<QPushButton>("btn_OpenBlueTooth")->click();
  EXPECT_EQ(prompts->MessageTexts().last(), "Client already connected.");

  Get<QPushButton>("btn_CloseBlueTooth")->click();
  EXPECT_FALSE(client->Active());
  EXPECT_EQ(prompts->MessageTexts().last(), Defs::BlueOpenDis);

  // A wizard that is cancelled leaves the client closed and says nothing.
  prompts->Clear();
  client->selectDevice = [] {};
  Get<QPushButton>("btn_OpenBlueTooth")->click();
  EXPECT_FALSE(client->Active());
  EXPECT_TRUE(prompts->Requests().empty());
}

}  // namespace
