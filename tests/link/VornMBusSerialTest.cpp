// The framed link in tmRS232 through its real serial channel (TMdmLnk over TComm), against the
// simulated printer on a pty carrying seven-bit frames.
#include "link/MdmLnk.h"
#include "link/SerialComm.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/support/SimPrinterPty.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

using sim::Behaviour;

class SerialLink : public linktest::LinkEnvironment {
 protected:
  void SetUp() override {
    LinkEnvironment::SetUp();
    ASSERT_TRUE(printer_.Ok());
    TFramedChannels channels = DefaultFramedChannels();
    channels.udpLocalPort = 0;
    link_ = std::make_unique<TVornMBusComm>(nullptr, channels);
    link_->SetMode(tmRS232);
    link_->SetCommName(printer_.DevicePath());
    link_->SetisModem(false);
    link_->SetBaudRate(tbr115200);
    link_->SetRetryInterval(300);
    link_->LogOn = 1;
  }
  void TearDown() override {
    link_.reset();
    LinkEnvironment::TearDown();
  }
  static sim::Block AllByteValues() {
    sim::Block b;
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(255 - i);
    return b;
  }

  sim::SimPrinterPty printer_;
  std::unique_ptr<TVornMBusComm> link_;
};

TEST_F(SerialLink, HandshakeDeviceInformationBlockWrittenAndReadBackGoodbye) {
  printer_.Core().SetModel("RV4T6-SIM");
  link_->SetRetryCount(2);
  link_->SetActive(true);
  ASSERT_TRUE(link_->isActive());
  EXPECT_TRUE(dynamic_cast<TMdmLnk*>(&link_->MdmLnk())) << "the default serial channel";
  EXPECT_TRUE(QFileInfo::exists(folder_.FilePath("Option.ini")));

  ASSERT_TRUE(link_->ConnectDevice(12345678, 0, false));
  ASSERT_TRUE(link_->ReadDeviceInfo(12345678));
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(link_->DataArea.data()) + 176),
            QByteArray("RV4T6-SIM"));

  const sim::Block block = AllByteValues();
  std::copy(block.begin(), block.end(), link_->DataArea.begin());
  ASSERT_TRUE(link_->SendPacket(33, 121));
  EXPECT_EQ(printer_.Core().GetBlock(121), block);

  link_->DataArea.fill(0);
  link_->DataArea[0] = 121;
  ASSERT_TRUE(link_->RequestPacket(0x0E, 0x10));
  EXPECT_TRUE(std::equal(block.begin(), block.end(), link_->DataArea.begin())) << "read back";

  ASSERT_TRUE(link_->SayGoodbye(12345678, 0));
  link_->SetActive(false);
  EXPECT_FALSE(link_->isActive());

  // What reached the printer, in order, every frame intact.
  const auto received = printer_.Core().Received();
  std::vector<std::pair<int, int>> commands;
  for (const auto& p : received) commands.emplace_back(p[0], p[1] | (p[2] << 8));
  ASSERT_GE(commands.size(), 6u);
  EXPECT_EQ(commands.front(), std::make_pair(0x0E, 1));  // handshake
  EXPECT_EQ(commands.back(), std::make_pair(0x0E, 2));   // goodbye
  EXPECT_NE(std::find(commands.begin(), commands.end(), std::make_pair(33, 121)), commands.end());
  EXPECT_EQ(printer_.Core().BadFrames(), 0u);
  EXPECT_EQ(std::vector<std::uint8_t>(received.front().begin() + 3, received.front().begin() + 7),
            (std::vector<std::uint8_t>{0x78, 0x56, 0x34, 0x12}))
      << "the device number in packed BCD, low pair first";

  // The communication log went into the LOG folder when the link closed.
  const QStringList logs = QDir(LogFolder()).entryList(QDir::Files);
  EXPECT_EQ(logs.size(), 1);
}

TEST_F(SerialLink, SilenceAndABadSumOnTheLineCostATryEach) {
  link_->SetRetryCount(3);
  link_->SetActive(true);
  Behaviour silent;
  silent.silent = true;
  Behaviour corrupt;
  corrupt.corrupt = true;
  printer_.Core().QueueBehaviours({silent, corrupt});
  link_->DataArea.fill(0);
  ASSERT_TRUE(link_->RequestPacket(0x0E, 0x10));
  EXPECT_EQ(printer_.Core().ReceivedCount(), 3u);
  EXPECT_EQ(linktest::RetryNumbers(link_->CommLog().Lines()), linktest::Ascending(1, 2));

  // A reply split in two pieces with a pause between them is still one reply.
  Behaviour split;
  split.splitAt = 150;
  split.pieceGapMs = 50;
  split.noise = {0x02, 0x41, 0x03};  // foreign bytes (and a stray start byte) before the frame
  printer_.Core().QueueBehaviours({split});
  printer_.Core().ClearReceived();
  ASSERT_TRUE(link_->RequestPacket(0x0E, 0x10));
  EXPECT_EQ(printer_.Core().ReceivedCount(), 1u);
}

TEST_F(SerialLink, ReplyCutAtEveryOffsetArrivesWhole) {
  link_->SetRetryCount(0);
  link_->SetActive(true);
  const sim::Block block = AllByteValues();
  printer_.Core().SetBlock(7, block);
  std::vector<Behaviour> cuts;
  for (std::size_t at = 1; at < kMBusFrameSize; ++at) {
    Behaviour cut;
    cut.splitAt = at;
    cut.pieceGapMs = 1;
    cuts.push_back(cut);
  }
  printer_.Core().QueueBehaviours(cuts);
  for (std::size_t at = 1; at < kMBusFrameSize; ++at) {
    SCOPED_TRACE(at);
    link_->DataArea.fill(0);
    link_->DataArea[0] = 7;
    ASSERT_TRUE(link_->RequestPacket(0x0E, 0x10));
    ASSERT_TRUE(std::equal(block.begin(), block.end(), link_->DataArea.begin()));
  }
}

TEST_F(SerialLink, CancelEndsTheRunningWait) {
  link_->SetRetryCount(5);
  link_->SetRetryInterval(3000);
  link_->SetActive(true);
  Behaviour silent;
  silent.silent = true;
  printer_.Core().SetDefaultBehaviour(silent);
  QObject context;
  QTimer::singleShot(200, &context, [this] { link_->CancelTransfer(); });
  QElapsedTimer elapsed;
  elapsed.start();
  EXPECT_FALSE(link_->SendPacket(33, 121));
  EXPECT_LT(elapsed.elapsed(), 2000);
  EXPECT_EQ(printer_.Core().ReceivedCount(), 1u);
}

TEST_F(SerialLink, PortInUseShowsTheOpenMessageAndLeavesTheLinkClosed) {
  TComm holder;
  holder.SetCommName(printer_.DevicePath());
  holder.Open();
  EXPECT_THROW(link_->SetActive(true), ECommsError);
  EXPECT_FALSE(link_->isActive());
  const QStringList texts = prompts_->MessageTexts();
  ASSERT_EQ(texts.size(), 1);
  EXPECT_EQ(texts[0], "Error opening " + printer_.DevicePath() + "!\r\nplease select other ports.");
  holder.Close();
  link_->SetActive(true);
  EXPECT_TRUE(link_->isActive());
}

TEST_F(SerialLink, WithAModemExpectedADirectlyAttachedPrinterIsNeverHeard) {
  link_->SetisModem(true);
  link_->SetRetryCount(0);
  link_->SetRetryInterval(200);
  link_->SetActive(true);
  EXPECT_EQ(static_cast<TMdmLnk&>(link_->MdmLnk()).ModemRequestName(), QStringLiteral("INITIAL"));
  EXPECT_FALSE(link_->RequestPacket(0x0E, 0x10));
  EXPECT_EQ(printer_.Core().ReceivedCount(), 1u) << "the printer answered; the modem line withheld it";
}

}  // namespace
