// The logo download form and the logo slot dialog: the download of a converted logo and of the
// checked slots against the simulated printer on UDP, a pty and a fake lp node, with each
// failure's text and the link closed afterwards; print and clear handed to the main window's
// short-command sender; the slot dialog's layouts, its OK rule and its settings files.
#include "fonttool/DnLogo.h"
#include "fonttool/LogoTexts.h"
#include "fonttool/SetLogo.h"
#include "tests/fonttool/LogoTestHost.h"
#include "tests/support/FakeUsbTree.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/SimPrinter.h"
#include "tests/support/SimPrinterPty.h"
#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

using Bytes = std::vector<std::uint8_t>;
using sim::Behaviour;

enum class Channel { Udp, Serial, Usb };

std::string ChannelName(const ::testing::TestParamInfo<Channel>& info) {
  switch (info.param) {
    case Channel::Udp: return "Udp";
    case Channel::Serial: return "Serial";
    case Channel::Usb: return "Usb";
  }
  return "?";
}

template <typename T>
T* Child(QWidget& form, const char* name) {
  T* child = form.findChild<T*>(QString::fromLatin1(name));
  EXPECT_TRUE(child) << name;
  return child;
}

// A white picture w x h with a black diagonal, saved as a bitmap file.
bool SaveBitmap(const QString& path, int w, int h) {
  QImage picture(w, h, QImage::Format_RGB32);
  picture.fill(Qt::white);
  for (int i = 0; i < std::min(w, h); ++i) picture.setPixel(i, i, qRgb(0, 0, 0));
  return picture.save(path, "BMP");
}

}  // namespace

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* out) { *out << texts.join(" | ").toStdString(); }
QT_END_NAMESPACE

namespace {

struct SeenPacket {
  int command;
  int parameter;
  bool operator==(const SeenPacket&) const = default;
};
std::ostream& operator<<(std::ostream& out, const SeenPacket& p) {
  return out << "(" << p.command << ", 0x" << std::hex << p.parameter << std::dec << ")";
}

// The simulated printer on the channel under test and the link set up for it, as the main
// window's channel set-up would.
class LogoEnvironment : public ::testing::TestWithParam<Channel> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.Ok());
    if (GetParam() == Channel::Usb) tree_.UseForProgram();
    TFramedChannels channels = DefaultFramedChannels();
    channels.udpLocalPort = 0;
    link_ = std::make_unique<TVornMBusComm>(nullptr, channels);
    link_->SetRetryInterval(300);
    link_->SetRetryCount(1);
    link_->LogOn = 1;
    host_.SetLink(link_.get());
    switch (GetParam()) {
      case Channel::Udp:
        udp_ = std::make_unique<sim::SimPrinterUdp>();
        link_->SetMode(tmTCPIP);
        link_->SetRemoteHost(QStringLiteral("127.0.0.1"));
        link_->SetRemotePort(udp_->Port());
        link_->DeviceNumber = 0x7F000001;
        host_.channel = TLogoChannel::Tcp;
        break;
      case Channel::Serial:
        pty_ = std::make_unique<sim::SimPrinterPty>();
        ASSERT_TRUE(pty_->Ok());
        link_->SetMode(tmRS232);
        link_->SetCommName(pty_->DevicePath());
        link_->SetisModem(false);
        link_->SetBaudRate(tbr115200);
        link_->DeviceNumber = 1234;
        host_.channel = TLogoChannel::Com;
        break;
      case Channel::Usb:
        pty_ = std::make_unique<sim::SimPrinterPty>();
        ASSERT_TRUE(pty_->Ok());
        tree_.AddPrinter(0, pty_->DevicePath());
        link_->SetMode(tmUSB);
        link_->DeviceNumber = 1234;
        host_.channel = TLogoChannel::Usb;
        break;
    }
    Printer().SetModel("RV4T6-SIM");
  }
  void TearDown() override {
    EXPECT_FALSE(link_->isActive()) << "the link is closed after every operation";
    EXPECT_EQ(host_.log.closedActive, 0);
  }

  sim::SimPrinterCore& Printer() { return udp_ ? udp_->Core() : pty_->Core(); }
  bool SerialLike() const { return GetParam() != Channel::Udp; }

  // The packets the printer received, without the connection's own.
  std::vector<SeenPacket> Seen() {
    std::vector<SeenPacket> seen;
    for (const sim::Packet& p : Printer().Received()) seen.push_back({p[0], p[1] | (p[2] << 8)});
    return seen;
  }
  static std::vector<SeenPacket> Connection() { return {{0x0E, 1}, {0x0E, 0x10}}; }
  static SeenPacket Goodbye() { return {0x0E, 2}; }

  TempProgramFolder folder_;
  ScopedScriptedPrompter prompts_;
  FakeUsbTree tree_;
  std::unique_ptr<sim::SimPrinterUdp> udp_;
  std::unique_ptr<sim::SimPrinterPty> pty_;
  std::unique_ptr<TVornMBusComm> link_;
  logotest::TestHost host_{nullptr, folder_.Path()};
};

// ---- The logo download form ------------------------------------------------------------------

class DnLogoDownload : public LogoEnvironment {};

TEST_P(DnLogoDownload, SendsTheConvertedLogoBlockByBlockWithCommand32) {
  const QString bitmap = folder_.FilePath("logo.bmp");
  ASSERT_TRUE(SaveBitmap(bitmap, 40, 90));  // 256 + 40 x 12 = 736 bytes: 3 blocks
  TfrmDnLogo form(host_);
  form.OpenLogo(bitmap);
  EXPECT_EQ(Child<QStatusBar>(form, "stat1")->currentMessage(), bitmap);
  Child<QComboBox>(form, "cbb_logoIndex")->setCurrentIndex(4);
  form.btn4Click();

  // The file "img" in the program folder, with the list's index in its header.
  const QByteArray img = folder_.ReadFile("img");
  ASSERT_EQ(img.size(), 736);
  EXPECT_EQ(img[0], 4);
  EXPECT_EQ(img, form.Converter().Stream());

  std::vector<SeenPacket> expected = Connection();
  for (int i = 0; i < 3; ++i) expected.push_back({32, i});
  expected.push_back(Goodbye());
  ASSERT_EQ(Seen(), expected);
  const std::vector<sim::Packet> received = Printer().Received();
  for (int i = 0; i < 3; ++i) {
    const QByteArray data(reinterpret_cast<const char*>(received[std::size_t(2 + i)].data()) + 3, 256);
    EXPECT_EQ(data.left(int(img.size()) - 256 * i).left(256), img.mid(256 * i, 256)) << i;
  }
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(received[4].data()) + 3 + 224, 32), QByteArray(32, '\0'));

  EXPECT_EQ(host_.log.statuses, QStringList({"Connect...", "Download...", "Disconnect..."}));
  EXPECT_EQ(host_.log.margins, std::vector<int>{3});
  EXPECT_EQ(host_.log.progress, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(host_.log.finished, 1);
  EXPECT_TRUE(host_.log.failures.isEmpty());
  EXPECT_EQ(Child<QStatusBar>(form, "stat1")->currentMessage(), "3/3");
  EXPECT_EQ(prompts_->MessageTexts(), QStringList({SerialLike() ? "Ok!" : "Ok！"}));
}

TEST_P(DnLogoDownload, EachFailedStepShowsItsTextAndClosesTheLink) {
  const QString bitmap = folder_.FilePath("logo.bmp");
  ASSERT_TRUE(SaveBitmap(bitmap, 8, 8));  // 264 bytes: 2 blocks
  Behaviour silent;
  silent.silent = true;
  Behaviour refuse;
  refuse.refuse = true;
  struct Case {
    const char* name;
    std::vector<Behaviour> behaviours;  // for the packets in order
    Behaviour then;                     // for every packet after them
    QString failure;
    QString serialPane;   // the status bar afterwards on serial and USB
    QString networkPane;  // and on the network
    std::vector<SeenPacket> seen;  // what reached the printer; its last packet may be repeated
  };
  const Case cases[] = {
      {"connect", {}, silent, "Connect...Fail!", "Connect...Fail!", bitmap, {{0x0E, 1}}},
      {"block", {{}, {}}, refuse, "Download...Fail!", "download logo fail", "1/2",
       {{0x0E, 1}, {0x0E, 0x10}, {32, 0}}},
      {"goodbye", {{}, {}, {}, {}}, refuse, "Disconnect...Fail!", "Disconnect...Fail!", "2/2",
       {{0x0E, 1}, {0x0E, 0x10}, {32, 0}, {32, 1}, {0x0E, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // On the framed lines the goodbye is the link's last word whatever the answer.
    if (SerialLike() && c.failure == "Disconnect...Fail!") continue;
    Printer().ClearReceived();
    Printer().SetDefaultBehaviour(c.then);
    Printer().QueueBehaviours(c.behaviours);
    host_.log = {};
    prompts_->Clear();
    TfrmDnLogo form(host_);
    form.OpenLogo(bitmap);
    form.btn4Click();
    EXPECT_EQ(host_.log.failures, QStringList{c.failure});
    EXPECT_EQ(host_.log.finished, 0);
    EXPECT_FALSE(link_->isActive());
    // Each channel tries the failing request as often as it does; nothing comes after it.
    std::vector<SeenPacket> seen = Seen();
    while (seen.size() > c.seen.size() && seen.back() == c.seen.back()) seen.pop_back();
    EXPECT_EQ(seen, c.seen);
    EXPECT_TRUE(prompts_->MessageTexts().isEmpty()) << "no success message";
    EXPECT_EQ(Child<QStatusBar>(form, "stat1")->currentMessage(), SerialLike() ? c.serialPane : c.networkPane);
  }
  Printer().SetDefaultBehaviour({});
}

INSTANTIATE_TEST_SUITE_P(Channels, DnLogoDownload,
                         ::testing::Values(Channel::Udp, Channel::Serial, Channel::Usb), ChannelName);

// ---- The slot download -----------------------------------------------------------------------

class SlotDownload : public LogoEnvironment {
 protected:
  // Runs the slot download; the slot dialog is answered with OK once it shows.
  void RunWithOk(TfrmDnLogo& form, TSetLogoDlg& dialog) {
    QTimer::singleShot(0, &dialog, [&dialog] { Child<QPushButton>(dialog, "OKBtn")->click(); });
    form.downloadlogo1Click();
  }
};

TEST_P(SlotDownload, SendsEveryCheckedSlotWithCommand9AndReportsTheOnesItCannot) {
  ASSERT_TRUE(SaveBitmap(folder_.FilePath("header.bmp"), 10, 2));
  ASSERT_TRUE(SaveBitmap(folder_.FilePath("tail 2.bmp"), 500, 100));
  ASSERT_TRUE(folder_.WriteFile("card.bmp", "no bitmap"));
  ASSERT_TRUE(SaveBitmap(folder_.FilePath("unchecked.bmp"), 8, 8));
  TLogoSettings settings;
  settings.items[0] = {folder_.FilePath("header.bmp"), true};
  settings.items[2] = {folder_.FilePath("tail 2.bmp"), true};
  settings.items[3] = {folder_.FilePath("unchecked.bmp"), false};
  settings.items[4] = {folder_.FilePath("gone.bmp"), true};
  settings.items[6] = {folder_.FilePath("card.bmp"), true};
  ASSERT_TRUE(WriteLogoSettings(LogoSettingsFileName(folder_.Path()), settings, nullptr));

  TSetLogoDlg dialog;
  TfrmDnLogo form(host_, nullptr, &dialog);
  RunWithOk(form, dialog);

  // The missing and unreadable slots by name, before anything was sent.
  const QStringList messages = prompts_->MessageTexts();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("Subtotal") && messages[0].contains("gone.bmp")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains("Card") && messages[0].contains("card.bmp")) << messages[0].toStdString();
  EXPECT_FALSE(messages[0].contains("Header"));

  std::vector<SeenPacket> expected = Connection();
  expected.push_back({9, 0x0000});                            // "Header", one block
  for (int b = 0; b < 19; ++b) expected.push_back({9, b * 256 + 2});  // "Tail 2", 19 blocks
  expected.push_back(Goodbye());
  EXPECT_EQ(Seen(), expected);
  EXPECT_EQ(host_.log.statuses, QStringList({"连接...", "下载logo...", "断开..."}));
  EXPECT_EQ(host_.log.margins, std::vector<int>{16});
  EXPECT_EQ(host_.log.progress.front(), 1);
  EXPECT_EQ(host_.log.progress.back(), 3);
  EXPECT_EQ(host_.log.finished, 1);
}

TEST_P(SlotDownload, AFailedBlockEndsTheDownloadWithItsText) {
  ASSERT_TRUE(SaveBitmap(folder_.FilePath("a.bmp"), 384, 20));  // 16 + 48 x 20 = 976 bytes: 4 blocks
  TLogoSettings settings;
  settings.items[1] = {folder_.FilePath("a.bmp"), true};
  settings.items[2] = {folder_.FilePath("a.bmp"), true};
  ASSERT_TRUE(WriteLogoSettings(LogoSettingsFileName(folder_.Path()), settings, nullptr));
  Behaviour refuse;
  refuse.refuse = true;
  Printer().QueueBehaviours({{}, {}, {}, refuse});

  TSetLogoDlg dialog;
  TfrmDnLogo form(host_, nullptr, &dialog);
  RunWithOk(form, dialog);
  EXPECT_EQ(host_.log.failures, QStringList{"下载logo...失败!"});
  EXPECT_EQ(Seen().size(), 4u) << "nothing after the refused block";
  EXPECT_TRUE(prompts_->MessageTexts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Channels, SlotDownload,
                         ::testing::Values(Channel::Udp, Channel::Serial, Channel::Usb), ChannelName);

// ---- Without the printer ---------------------------------------------------------------------

class LogoForms : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.Ok()); }
  TempProgramFolder folder_;
  ScopedScriptedPrompter prompts_;
  TVornMBusComm link_{nullptr, [] {
                        TFramedChannels channels = DefaultFramedChannels();
                        channels.udpLocalPort = 0;
                        return channels;
                      }()};
  logotest::TestHost host_{&link_, folder_.Path()};
};

TEST_F(LogoForms, DownloadWithoutABitmapSaysSoAndStartsNothing) {
  TfrmDnLogo form(host_);
  form.btn4Click();
  EXPECT_EQ(prompts_->MessageTexts(), QStringList{"Please open logo,first!"});

  ASSERT_TRUE(SaveBitmap(folder_.FilePath("gone.bmp"), 8, 8));
  form.OpenLogo(folder_.FilePath("gone.bmp"));
  QFile::remove(folder_.FilePath("gone.bmp"));
  prompts_->Clear();
  form.btn4Click();
  EXPECT_EQ(prompts_->MessageTexts(), QStringList{"Logo file not exists!"});

  // A file that is no bitmap: the converter's reason, and no run.
  ASSERT_TRUE(folder_.WriteFile("text.bmp", "text"));
  form.OpenLogo(folder_.FilePath("text.bmp"));
  prompts_->Clear();
  form.btn4Click();
  ASSERT_EQ(prompts_->MessageTexts().size(), 1);
  EXPECT_TRUE(prompts_->MessageTexts()[0].contains("text.bmp"));
  EXPECT_EQ(host_.runs, 0);
  EXPECT_FALSE(QFile::exists(folder_.FilePath("img")));
}

TEST_F(LogoForms, PrintAndClearGoToTheShortSenderOfTheChosenChannel) {
  TfrmDnLogo form(host_);
  Child<QComboBox>(form, "cbb_logoIndex")->setCurrentIndex(4);
  struct Case {
    TLogoChannel channel;
    Bytes print;
  };
  const Bytes serial = {0x1B, 0x40, 0x1B, 0x61, 0x01, 0x1D, 0x54, 0x1C, 0x70, 0x05, 0x30, 0x1B, 0x40};
  for (const Case& c : {Case{TLogoChannel::Tcp, {0x1C, 0x70, 0x05, 0x00}}, Case{TLogoChannel::Com, serial},
                        Case{TLogoChannel::Usb, serial}, Case{TLogoChannel::Bluetooth, serial}}) {
    host_.channel = c.channel;
    host_.sent.clear();
    Child<QPushButton>(form, "btn2")->click();
    form.btn5Click();
    ASSERT_EQ(host_.sent.size(), 2u);
    EXPECT_EQ(host_.sent[0], c.print);
    EXPECT_EQ(host_.sent[1], ClearLogoCommand());
  }
  host_.channel = TLogoChannel::None;
  host_.sent.clear();
  form.btn2Click();
  form.btn5Click();
  EXPECT_TRUE(host_.sent.empty());
}

TEST_F(LogoForms, TheSlotDialogsLayoutsSwitchWithCtrlAltF3) {
  TSetLogoDlg dialog;
  dialog.show();
  EXPECT_FALSE(dialog.Expanded());
  EXPECT_FALSE(Child<QScrollArea>(dialog, "ScrollBox1")->isVisible());
  const int compact = dialog.height();
  EXPECT_GE(compact, TSetLogoDlg::kCompactHeight);
  QTest::keyClick(dialog.Edit(1), Qt::Key_F3, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_TRUE(dialog.Expanded());
  EXPECT_TRUE(Child<QScrollArea>(dialog, "ScrollBox1")->isVisible());
  EXPECT_EQ(dialog.height(), TSetLogoDlg::kExpandedHeight);
  QTest::keyClick(&dialog, Qt::Key_F3, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_FALSE(dialog.Expanded());
  EXPECT_EQ(dialog.height(), compact);
  // F3 alone or with Shift does nothing.
  QTest::keyClick(&dialog, Qt::Key_F3, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  QTest::keyClick(&dialog, Qt::Key_F3);
  EXPECT_FALSE(dialog.Expanded());
}

TEST_F(LogoForms, OkNeedsACheckedSlot) {
  TSetLogoDlg dialog;
  dialog.show();
  Child<QPushButton>(dialog, "OKBtn")->click();
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(prompts_->Requests().size(), 1u);
  EXPECT_EQ(prompts_->Requests()[0].text, "请在下载的logo前打勾。");
  EXPECT_EQ(prompts_->Requests()[0].caption, "提示");

  // Browsing a slot's file checks it; then OK closes.
  prompts_->AnswerOpenFile(QStringLiteral("/tmp/全部作废.bmp"));
  dialog.BitBtn(13)->click();
  EXPECT_EQ(dialog.Edit(13)->text(), "/tmp/全部作废.bmp");
  EXPECT_TRUE(dialog.BorCheck(13)->isChecked());
  EXPECT_EQ(prompts_->RequestsOf(ScriptedPrompter::Kind::OpenFile).back().file.filter, "Bitmaps (*.bmp)");
  Child<QPushButton>(dialog, "OKBtn")->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(LogoForms, ALoadedLgoFileIsSavedIntoSystemCfgOnOk) {
  TLogoSettings lgo;
  lgo.items[0] = {QStringLiteral("/logos/页眉.bmp"), true};
  lgo.items[9] = {QStringLiteral("/logos/折扣.bmp"), true};
  lgo.expanded = true;
  const QString lgoFile = folder_.FilePath("shop.LGO");
  ASSERT_TRUE(WriteLogoSettings(lgoFile, lgo, nullptr));
  TLogoSettings old;
  old.items[5] = {"/old/cash.bmp", true};
  ASSERT_TRUE(WriteLogoSettings(LogoSettingsFileName(folder_.Path()), old, nullptr));

  TSetLogoDlg dialog;
  prompts_->AnswerOpenFile(lgoFile);
  QTimer::singleShot(0, &dialog, [&dialog] {
    EXPECT_EQ(dialog.Edit(6)->text(), "/old/cash.bmp");
    Child<QPushButton>(dialog, "LoadBtn")->click();
    Child<QPushButton>(dialog, "OKBtn")->click();
  });
  EXPECT_TRUE(dialog.ExecuteLogoDialog(folder_.Path()));
  const platform::FileDialogRequest asked = prompts_->RequestsOf(ScriptedPrompter::Kind::OpenFile).at(0).file;
  EXPECT_EQ(asked.title, "打开LOGO文件");
  EXPECT_EQ(asked.filter, "LOGO config files(*.LGO)");
  EXPECT_EQ(ReadLogoSettings(LogoSettingsFileName(folder_.Path())), lgo);
  EXPECT_TRUE(dialog.Expanded());

  // Save writes the dialog's slots to the chosen file; Cancel leaves "SYSTEM.CFG" alone.
  prompts_->AnswerSaveFile(folder_.FilePath("copy.LGO"));
  QTimer::singleShot(0, &dialog, [&dialog] {
    dialog.BorCheck(1)->setChecked(false);
    Child<QPushButton>(dialog, "SaveBtn")->click();
    Child<QPushButton>(dialog, "CancelBtn")->click();
  });
  EXPECT_FALSE(dialog.ExecuteLogoDialog(folder_.Path()));
  TLogoSettings copy = lgo;
  copy.items[0].checked = false;
  EXPECT_EQ(ReadLogoSettings(folder_.FilePath("copy.LGO")), copy);
  EXPECT_EQ(ReadLogoSettings(LogoSettingsFileName(folder_.Path())), lgo);
}

}  // namespace
