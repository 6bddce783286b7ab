// The factory page's command pages in the window: each builder's controls -> its memo lines ->
// the bytes; the builders and quick tests that send by themselves, through a loopback TCP
// recorder; the bar-code window and the tab list's errors; the picture test; the test page with a
// fixed clock; the loop send and the command tour with their cancelling.
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/RawChannel.h"
#include "platform/Clock.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/TcpRecorder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Hex(const char* text) { return HexLineToBytes(QString::fromLatin1(text)); }

// Control setters for the case tables.
template <typename T>
T* Find(QWidget& form, const char* name) {
  T* control = form.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(control, nullptr) << name;
  return control;
}
void V(QWidget& f, const char* name, double value) { Find<TedCurrencyEdit>(f, name)->SetValue(value); }
void I(QWidget& f, const char* name, int index) { Find<QComboBox>(f, name)->setCurrentIndex(index); }
void C(QWidget& f, const char* name, bool on) { Find<QAbstractButton>(f, name)->setChecked(on); }
void T(QWidget& f, const char* name, const char* text) {
  Find<QLineEdit>(f, name)->setText(QString::fromUtf8(text));
}
// The page-mode builders sit on a panel that only the page mode enables.
void PageMode(QWidget& f) { Find<QWidget>(f, "pnlPageModeCmd")->setEnabled(true); }
using Setter = std::function<void(QWidget&)>;
const Setter none = [](QWidget&) {};

class FactoryPages : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    qputenv("TESSARO_RAW_PORT", QByteArray::number(recorder.Port()));
    Open();
    UseTcp();
    Get<QPlainTextEdit>("MemoSendData")->clear();
  }
  void TearDown() override {
    platform::Clock::SetNowForTest(std::nullopt);
    MainWindowFixture::TearDown();
  }
  QStringList Memo() const { return MemoLines(Get<QPlainTextEdit>("MemoSendData")->toPlainText()); }
  Bytes MemoBytes() const { return MemoToBytes(Memo(), Get<QCheckBox>("chkbSendDataHex")->isChecked(), 936); }
  void Value(const char* name, double value) { Get<TedCurrencyEdit>(name)->SetValue(value); }
  void Index(const char* name, int index) { Get<QComboBox>(name)->setCurrentIndex(index); }
  void Click(const char* name) { Get<QAbstractButton>(name)->click(); }
  QStringList Errors() { return prompts->MessageTexts(); }

  TcpRecorder recorder;
};

// ---- Builders that only append ----

struct AppendCase {
  const char* name;
  Setter set;
  const char* button;
  QStringList lines;
};

void PrintTo(const AppendCase& c, std::ostream* os) { *os << c.name; }

class FactoryAppend : public FactoryPages, public ::testing::WithParamInterface<AppendCase> {};

TEST_P(FactoryAppend, ControlsGiveTheLineAndItsBytes) {
  const AppendCase& c = GetParam();
  Get<QPlainTextEdit>("MemoSendData")->setPlainText(QStringLiteral("1B 40"));
  c.set(*form);
  Click(c.button);
  QStringList expected = {QStringLiteral("1B 40")};
  expected << c.lines;
  EXPECT_EQ(Memo(), expected) << "the line is added after what the memo holds";
  Bytes bytes = {0x1B, 0x40};
  for (const QString& line : c.lines) {
    const Bytes lineBytes = HexLineToBytes(line);
    bytes.insert(bytes.end(), lineBytes.begin(), lineBytes.end());
  }
  EXPECT_EQ(MemoToBytes(Memo(), true, 936), bytes);
  EXPECT_TRUE(recorder.Received().empty()) << "an appending builder sends nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Builders, FactoryAppend,
    ::testing::Values(
        AppendCase{"Align", [](QWidget& f) { I(f, "cbxAlignMode", 2); }, "Button17", {"1B 61 02"}},
        AppendCase{"LeftMarginLimitedTo255", [](QWidget& f) { V(f, "edLeftEdge", 300); },
                   "Button16", {"1D 4C FF 00"}},
        AppendCase{"PrintAreaWidth", [](QWidget& f) { V(f, "edPrintAreaWidth", 200); },
                   "Button1", {"1D 57 C8 00"}},
        AppendCase{"RotateOn", none, "chkbPrnRotate", {"1B 56 01"}},
        AppendCase{"RotateOff", [](QWidget& f) { C(f, "chkbPrnRotate", true); },
                   "chkbPrnRotate", {"1B 56 00"}},
        AppendCase{"UpsideDown", none, "chkbInversion", {"1B 7B 01"}},
        AppendCase{"PageDirection", [](QWidget& f) {
                     PageMode(f);
                     I(f, "cbxPrintAreaDirection", 3);
                   },
                   "Button12", {"1B 54 03"}},
        AppendCase{"PageAbsolute", [](QWidget& f) {
                     PageMode(f);
                     V(f, "edPrintAbsPos", 16);
                   }, "Button13",
                   {"1D 24 10 00"}},
        AppendCase{"PageRelative", [](QWidget& f) {
                     PageMode(f);
                     V(f, "edPrintRelPos", 255);
                   }, "Button14",
                   {"1D 5C FF 00"}},
        AppendCase{"PageArea",
                   [](QWidget& f) {
                     PageMode(f);
                     V(f, "edPrintAreaX1", 1);
                     V(f, "edPrintAreaY1", 2);
                     V(f, "edPrintAreaX2", 200);
                     V(f, "edPrintAreaY2", 100);
                   },
                   "Button15", {"1B 57 01 00 02 00 C8 00 64 00"}},
        AppendCase{"Initialize", none, "Button3", {"1B 40"}},
        AppendCase{"DefaultLineSpacing", none, "Button2", {"1B 32"}},
        AppendCase{"Font", [](QWidget& f) { I(f, "cbxSelectFontType", 1); }, "Button4",
                   {"1B 4D 01"}},
        AppendCase{"HorizontalAbsolute", [](QWidget& f) { V(f, "edPrintHorAbsPos", 100); },
                   "Button5", {"1B 24 64 00"}},
        AppendCase{"HorizontalRelative", [](QWidget& f) { V(f, "edPrintHorRelPos", 1); },
                   "Button6", {"1B 5C 01 00"}},
        AppendCase{"RightMargin", [](QWidget& f) { V(f, "edRightEdge", 10); }, "Button7",
                   {"1B 51 0A"}},
        AppendCase{"LineSpacing", [](QWidget& f) { V(f, "edLineSpace", 48); }, "Button8",
                   {"1B 33 30"}},
        AppendCase{"FeedLines", [](QWidget& f) { V(f, "edPrintFeedNLine", 3); }, "Button10",
                   {"1B 64 03"}},
        AppendCase{"CharacterSize",
                   [](QWidget& f) {
                     I(f, "cbxFontWidthMul", 1);
                     I(f, "cbxFontHeightMul", 2);
                   },
                   "Button11", {"1D 21 12"}},
        AppendCase{"TabPositions", [](QWidget& f) { T(f, "edHorTabPos", "8 16 24"); },
                   "Button9", {"1B 44 08 10 18 "}},
        AppendCase{"TabPositionOutOfRangeAddsNothing",
                   [](QWidget& f) { T(f, "edHorTabPos", "8 0 24"); }, "Button9", {}},
        AppendCase{"PrintModeBits",
                   [](QWidget& f) {
                     C(f, "chkbBold", true);
                     C(f, "chkbUnderLine", true);
                   },
                   "btnPrintSet", {"1B 21 88", "1B 47 00", "1D 42 00"}},
        AppendCase{"PrintModeAll",
                   [](QWidget& f) {
                     for (const char* n : {"chkbDoubleHeight", "chkbDoubleWidth", "chkbBold", "chkbUnderLine",
                                           "chkbDoublePrn", "chkbReverse"})
                       C(f, n, true);
                   },
                   "btnPrintSet", {"1B 21 B8", "1B 47 01", "1D 42 01"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FactoryPages, TabItemThatIsNoNumberIsSaidAndAddsNothing) {
  Get<QLineEdit>("edHorTabPos")->setText(QStringLiteral("8 x9"));
  Click("Button9");
  EXPECT_TRUE(Memo().isEmpty());
  ASSERT_EQ(Errors().size(), 1);
  EXPECT_TRUE(Errors()[0].contains(QStringLiteral("x9")));
}

// ---- Builders and quick tests that send ----

struct SendCase {
  const char* name;
  Setter set;
  const char* button;
  QStringList lines;
};

void PrintTo(const SendCase& c, std::ostream* os) { *os << c.name; }

class FactorySend : public FactoryPages, public ::testing::WithParamInterface<SendCase> {};

TEST_P(FactorySend, MemoIsReplacedInHexAndSent) {
  const SendCase& c = GetParam();
  SetMemo(QStringLiteral("old line"), false);
  c.set(*form);
  Click(c.button);
  EXPECT_EQ(Memo(), c.lines);
  EXPECT_TRUE(Get<QCheckBox>("chkbSendDataHex")->isChecked());
  Bytes expected;
  for (const QString& line : c.lines) {
    const Bytes b = HexLineToBytes(line);
    expected.insert(expected.end(), b.begin(), b.end());
  }
  EXPECT_EQ(recorder.WaitFor(expected.size()), expected);
  EXPECT_TRUE(Errors().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Sending, FactorySend,
    ::testing::Values(
        SendCase{"HalfCutWithFeed", none, "btnCutPaper", {"1D 56 42 06"}},
        SendCase{"FullCutWithFeed",
                 [](QWidget& f) { C(f, "rbPaperCutFull", true); },
                 "btnCutPaper", {"1D 56 00 00"}},
        SendCase{"FullCutNoFeed",
                 [](QWidget& f) {
                   C(f, "rbPaperCutFull", true);
                   V(f, "edPaperCutFeed", 0);
                 },
                 "btnCutPaper", {"1D 56 30"}},
        SendCase{"HalfCutNoFeed",
                 [](QWidget& f) { V(f, "edPaperCutFeed", 0); },
                 "btnCutPaper", {"1D 56 31"}},
        SendCase{"BarcodeEan13",
                 [](QWidget& f) {
                   I(f, "cbxBCodeType", 2);
                   I(f, "cbxPBShowText", 2);
                 },
                 "btnPrintBCode",
                 {"1D 77 02", "1D 68 40", "1D 48 02", "1D 6B 43 0C 36 39 31 32 33 34 35 36 37 38 39 30 "}},
        SendCase{"BarcodeCode128",
                 [](QWidget& f) {
                   I(f, "cbxBCodeType", 8);
                   T(f, "edBCodeData", " AB ");
                   V(f, "edPBWidth", 9);  // limited to 6
                 },
                 "btnPrintBCode", {"1D 77 06", "1D 68 40", "1D 48 00", "1D 6B 49 04 7B 42 41 42 "}},
        SendCase{"QuickPaperCut", none, "btnFastTestPaperCut",
                 {"1B 21 08",
                  "B4 F2 D3 A1 CA BE C0 FD A3 BA C7 D0 D6 BD B7 BD CA BD A3 AC B2 BF B7 D6 D0 CD BA C5 D6 A7 B3 D6",
                  "0A", "1B 21 00", "B0 EB C7 D0", "0A", "1D 56 42 64", "1B 4A 30"}},
        SendCase{"QuickAlignment", none, "btnFastTestAlignMode",
                 {"1B 21 08", "B4 F2 D3 A1 CA BE C0 FD A3 BA CB AE C6 BD B6 D4 C6 EB B7 BD CA BD", "0A", "1B 21 00",
                  "1B 61 00", "BE D3 D7 F3", "0A", "1B 61 01", "BE D3 D6 D0", "0A", "1B 61 02", "BE D3 D3 D2", "0A",
                  "1B 4A 30"}},
        SendCase{"QuickGrade", none, "btnFastTestGrade",
                 {"1B 21 08", "B4 F2 D3 A1 CA BE C0 FD A3 BA B4 F2 D3 A1 BB D2 B6 C8", "0A", "1B 21 00", "1B 6D 08",
                  "B4 F2 D3 A1 BB D2 B6 C8 CE AA 38", "0A", "1B 6D 04", "B4 F2 D3 A1 BB D2 B6 C8 CE AA 34", "0A",
                  "1B 4A 30"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every quick-test button runs its own test: the title line names it.
TEST_F(FactoryPages, EveryQuickTestButtonSendsItsOwnTitle) {
  const std::pair<const char*, const char*> tests[] = {
      {"btnFastTestFontStyle", "D7 D6 CC E5"},
      {"btnFastTestPrintFeed", "B4 F2 D3 A1 D3 EB D7 DF D6 BD 2D B5 A5 CE BB CE AA B5 E3"},
      {"btnFastTestPageEdge", "D2 B3 B1 DF BE E0"},
      {"btnFastTestOrigPos", "CB AE C6 BD BE F8 B6 D4 D7 F8 B1 EA"},
      {"btnFastTestGrade", "B4 F2 D3 A1 BB D2 B6 C8"},
      {"btnFastTestTabHori", "CB AE C6 BD D6 C6 B1 ED B4 F2 D3 A1"},
      {"btnFastTestTabVert", "B4 F2 D3 A1 D7 DD CF F2 B1 ED B8 F1 A3 AC B2 BF B7 D6 D0 CD BA C5 D6 A7 B3 D6"},
      {"btnFastTestAlignMode", "CB AE C6 BD B6 D4 C6 EB B7 BD CA BD"},
      {"btnFastTestPrintBCode", "B4 F2 D3 A1 D2 BB CE AC CC F5 C2 EB A3 AC B2 BF B7 D6 D0 CD BA C5 D6 A7 B3 D6"},
      {"btnFastTestPaperCut", "C7 D0 D6 BD B7 BD CA BD A3 AC B2 BF B7 D6 D0 CD BA C5 D6 A7 B3 D6"},
  };
  std::size_t sent = 0;
  for (const auto& [button, title] : tests) {
    Click(button);
    const QStringList memo = Memo();
    ASSERT_GE(memo.size(), 3) << button;
    EXPECT_EQ(memo[1], QStringLiteral("B4 F2 D3 A1 CA BE C0 FD A3 BA ") + QLatin1String(title)) << button;
    sent += MemoBytes().size();
    EXPECT_EQ(recorder.WaitFor(sent).size(), sent) << button;
  }
  EXPECT_EQ(recorder.Connections(), 10);
}

TEST_F(FactoryPages, PrintModeSwitchSendsItsCommandAndEnablesItsPanel) {
  auto* mode = Get<TUiRadioGroup>("rgbPrintMode");
  EXPECT_FALSE(Get<QWidget>("pnlPageModeCmd")->isEnabled());
  mode->GetButton(1)->click();
  EXPECT_EQ(recorder.WaitFor(2), Hex("1B 4C"));
  EXPECT_TRUE(Get<QWidget>("pnlPageModeCmd")->isEnabled());
  EXPECT_FALSE(Get<QWidget>("pnlStdCmd")->isEnabled());
  mode->GetButton(0)->click();
  EXPECT_EQ(recorder.WaitFor(4), Hex("1B 4C 1B 53"));
  EXPECT_TRUE(Get<QWidget>("pnlStdCmd")->isEnabled());
  EXPECT_EQ(Memo(), QStringList({"1B 53"}));
}

// The settings file sets the print mode as it was; reading it sends nothing.
TEST_F(FactoryPages, PrintModeFromTheSettingsFileSendsNothing) {
  Get<TUiRadioGroup>("rgbPrintMode")->GetButton(1)->click();
  ASSERT_EQ(recorder.WaitFor(2).size(), 2u);
  form->close();
  progress.reset();
  CloseAndFree();
  Open();
  UseTcp();
  EXPECT_EQ(Get<TUiRadioGroup>("rgbPrintMode")->ItemIndex(), 1);
  EXPECT_TRUE(Get<QWidget>("pnlPageModeCmd")->isEnabled());
  EXPECT_EQ(recorder.Connections(), 1);
  EXPECT_EQ(recorder.Received().size(), 2u);
}

TEST_F(FactoryPages, BarcodeOutsideItsLengthWindowIsRefused) {
  Index("cbxBCodeType", 2);  // EAN13: 12..13
  Get<QLineEdit>("edBCodeData")->setText(QStringLiteral("12345678901"));
  SetMemo(QStringLiteral("1B 40"), false);
  Click("btnPrintBCode");
  EXPECT_TRUE(Memo().isEmpty());
  EXPECT_TRUE(Get<QCheckBox>("chkbSendDataHex")->isChecked());
  ASSERT_EQ(prompts->Requests().size(), 1u);
  EXPECT_EQ(prompts->Requests()[0].text, QStringLiteral("Error Barcode data"));
  EXPECT_EQ(prompts->Requests()[0].caption, QStringLiteral("Error"));
  EXPECT_TRUE(recorder.Received().empty());
}

TEST_F(FactoryPages, BarcodeTypeShowsItsHint) {
  auto* hint = Get<QLabel>("lblBCodeMsg");
  Index("cbxBCodeType", 3);
  EXPECT_EQ(hint->text(), QStringLiteral("输入字符范围为0~9,字符个数 7≦k≦8."));
  Index("cbxBCodeType", 1);
  EXPECT_EQ(hint->text(), QStringLiteral("输入字符范围为0~9,字符个数 11≦k≦12."));
}

// ---- Picture test ----

TEST_F(FactoryPages, PictureTestSendsLogoBmpAsRaster) {
  QImage logo(10, 2, QImage::Format_RGB32);
  logo.fill(Qt::white);
  logo.setPixel(0, 0, qRgb(0, 0, 0));
  logo.setPixel(9, 1, qRgb(0, 0, 0));
  ASSERT_TRUE(logo.save(folder.FilePath("Logo.bmp"), "BMP"));
  Click("btnFastTestPrintImage");
  const Bytes expected = Hex("1B 21 08 B4 F2 D3 A1 CA BE C0 FD A3 BA B4 F2 D3 A1 BA E1 CF F2 C8 A1 C4 A3 CD BC CF F1 0A "
                             "1B 21 00 1D 76 30 00 02 00 02 00 80 00 00 40");
  EXPECT_EQ(recorder.WaitFor(expected.size()), expected);
  EXPECT_EQ(prompts->Count(ScriptedPrompter::Kind::OpenFile), 0);
}

TEST_F(FactoryPages, PictureTestAsksWithoutLogoBmpAndEndsOnCancel) {
  Click("btnFastTestPrintImage");  // the dialog is cancelled
  EXPECT_EQ(prompts->Count(ScriptedPrompter::Kind::OpenFile), 1);
  QImage picture(8, 1, QImage::Format_RGB32);
  picture.fill(Qt::black);
  ASSERT_TRUE(picture.save(folder.FilePath("pick.png"), "PNG"));
  prompts->AnswerOpenFile(folder.FilePath("pick.png"));
  Click("btnFastTestPrintImage");
  const Bytes tail = Hex("1D 76 30 00 01 00 01 00 FF");
  const Bytes got = recorder.WaitFor(40);
  ASSERT_GE(got.size(), tail.size());
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), got.end() - std::ptrdiff_t(tail.size())));
  // A file that is no picture is said, and nothing goes out.
  QFile broken(folder.FilePath("broken.bmp"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("not a picture");
  broken.close();
  prompts->AnswerOpenFile(folder.FilePath("broken.bmp"));
  const std::size_t before = recorder.Received().size();
  Click("btnFastTestPrintImage");
  EXPECT_EQ(recorder.Received().size(), before);
  ASSERT_EQ(Errors().size(), 1);
  EXPECT_TRUE(Errors()[0].contains(QStringLiteral("broken.bmp")));
}

// ---- Test page ----

TEST_F(FactoryPages, TestPageIsPlainTextWithTheTimeAndTheChannel) {
  platform::Clock::SetNowForTest(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
  Value("edPrnTestCharsPerLine", 0);  // 48
  SetMemo(QStringLiteral("1B 40"), true);
  Click("Button19");
  const QStringList memo = Memo();
  ASSERT_EQ(memo.size(), 41);
  EXPECT_FALSE(Get<QCheckBox>("chkbSendDataHex")->isChecked());
  EXPECT_EQ(memo[1], QStringLiteral("Date Time: 2024-03-05 07:08:09"));
  EXPECT_EQ(memo[2], QStringLiteral("通讯方式: TCP/IP"));
  EXPECT_EQ(memo[3], QStringLiteral("5013 127.0.0.1"));
  EXPECT_EQ(memo[4], QString(48, QLatin1Char('0')));
  const Bytes bytes = MemoToBytes(memo, false, 936);
  EXPECT_EQ(recorder.WaitFor(bytes.size()), bytes);
  const Bytes head = Hex("2D 2D 2D 2D 2D 2D 2D 2D 52 56 58 58 58");  // "--------RVXXX"
  EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
}

// ---- Loop send ----

TEST_F(FactoryPages, LoopSendsTheMemoCountTimes) {
  SetMemo(QStringLiteral("1B 40"), true);
  Value("edLoopSendCount", 3);
  Value("edLoopSendInterval", 0);
  Click("Button18");
  EXPECT_EQ(recorder.WaitFor(6), Hex("1B 40 1B 40 1B 40"));
  EXPECT_EQ(recorder.Connections(), 3);
  EXPECT_EQ(LogEntries(), QStringList({"Loop Send 1:", "Send(Len=0002):1B 40 ", "Loop Send 2:",
                                       "Send(Len=0002):1B 40 ", "Loop Send 3:", "Send(Len=0002):1B 40 "}));
}

TEST_F(FactoryPages, LoopCountZeroOrEmptyMemoSendsAndLogsNothing) {
  SetMemo(QStringLiteral("1B 40"), true);
  Value("edLoopSendCount", 0);
  Click("Button18");
  SetMemo(QString(), true);
  Value("edLoopSendCount", 2);
  Click("Button18");
  EXPECT_TRUE(recorder.Received().empty());
  EXPECT_TRUE(LogLines().isEmpty());
}

// Cancel (the button or Esc) during a pause ends the pause at once: the cancel is logged and
// nothing more is sent.
TEST_F(FactoryPages, CancelDuringAPauseEndsTheLoop) {
  for (const bool byEscape : {false, true}) {
    SCOPED_TRACE(byEscape ? "Esc" : "button");
    Get<QPlainTextEdit>("memoLog")->clear();
    const int connections = recorder.Connections();
    SetMemo(QStringLiteral("1B 40"), true);
    Value("edLoopSendCount", 5);
    Value("edLoopSendInterval", 30);
    QTimer::singleShot(300, form.get(), [this, byEscape] {
      if (byEscape)
        QTest::keyClick(Get<QWidget>("MemoSendData"), Qt::Key_Escape);
      else
        Click("Button20");
    });
    QElapsedTimer timer;
    timer.start();
    Click("Button18");
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_EQ(recorder.Connections(), connections + 1);
    EXPECT_EQ(LogEntries(), QStringList({"Loop Send 1:", "Send(Len=0002):1B 40 ", "Loop send cancel by user"}));
  }
}

TEST_F(FactoryPages, ClosingTheWindowEndsTheLoopWithNothingMoreSent) {
  SetMemo(QStringLiteral("1B 40"), true);
  Value("edLoopSendCount", 5);
  Value("edLoopSendInterval", 30);
  QTimer::singleShot(300, form.get(), [this] { form->close(); });
  Click("Button18");
  EXPECT_TRUE(StopFlag);
  EXPECT_EQ(recorder.Connections(), 1);
  EXPECT_EQ(LogEntries().size(), 2);
}

// ---- Command tour ----

TEST_F(FactoryPages, TourSendsEveryRowAsItsOwnRecord) {
  form->SetTourPauseMsForTest(5);
  Click("btn_AllESCPOSCmd");
  EXPECT_EQ(recorder.Connections(), 47);
  const Bytes got = recorder.Received();
  // Row 1: the description with its tabs and no command; row 5: ESC T without a parameter.
  const Bytes first = Hex("1B 21 08 0A 74 61 62 20 30 31 09 74 61 62 20 30 32 09 0A 1B 4A 30");
  ASSERT_GT(got.size(), first.size());
  EXPECT_TRUE(std::equal(first.begin(), first.end(), got.begin()));
  const QByteArray text(reinterpret_cast<const char*>(got.data()), qsizetype(got.size()));
  EXPECT_TRUE(text.contains("Select character print direction in page mode\x1b\x54\n\x1b\x4a\x30"));
  EXPECT_TRUE(text.contains("\x1b\x21\x08\n\x1b\x0c\n\x1b\x4a\x30")) << "row 9 has no description";
  const QByteArray last = "Print bar code\x1d\x6b\x45\x0c" "691234567890\n\x1b\x4a\x30";
  EXPECT_TRUE(text.endsWith(last));
  // 47 records of description + command + 8 bytes each.
  EXPECT_EQ(text.count("\x1b\x21\x08\n"), 47 + 1) << "row 15's own command is ESC ! 8 too";
  EXPECT_EQ(LogEntries().size(), 47);
}

TEST_F(FactoryPages, CancelEndsTheTour) {
  form->SetTourPauseMsForTest(200);
  QTimer::singleShot(500, form.get(), [this] { Click("Button20"); });
  Click("btn_AllESCPOSCmd");
  EXPECT_GE(recorder.Connections(), 1);
  EXPECT_LT(recorder.Connections(), 10);
}

TEST_F(FactoryPages, TourStopsAtAPortThatCannotBeOpened) {
  UseSerial(folder.FilePath("no-such-tty"));
  form->SetTourPauseMsForTest(5);
  Click("btn_AllESCPOSCmd");
  EXPECT_EQ(prompts->Count(ScriptedPrompter::Kind::Message), 1) << "said once, not for every row";
  EXPECT_TRUE(LogLines().isEmpty());
}

}  // namespace
