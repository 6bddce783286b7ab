// The framed link end to end on the USB printer-class and Bluetooth channels: a whole transfer
// (handshake, device information, a block written and read back, goodbye) against the simulated
// printer, on USB behind a fake lp node, on Bluetooth behind the client's test double.
#include "link/PubComm.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/support/FakeBthClient.h"

#include <QDir>

namespace {

using Bytes = std::vector<std::uint8_t>;

sim::Block TestBlock() {
  sim::Block block;
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 11 + 1);
  return block;
}

TFramedChannels NoUdpPort() {
  TFramedChannels channels = DefaultFramedChannels();
  channels.udpLocalPort = 0;
  return channels;
}

// One transfer as every operation of the main window runs it; true when every step succeeded.
void RunTransfer(TVornMBusComm& link, sim::SimPrinterCore& printer) {
  const std::int32_t device = 1234;
  ASSERT_TRUE(link.ConnectDevice(device, 0, true));
  ASSERT_TRUE(link.ReadDeviceInfo(device));
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(link.DataArea.data()) + 176), "RV4T6-SIM");

  const sim::Block block = TestBlock();
  std::copy(block.begin(), block.end(), link.DataArea.begin());
  ASSERT_TRUE(link.SendPacket(33, 121));
  EXPECT_EQ(printer.GetBlock(121), block);

  link.DataArea.fill(0);
  link.DataArea[0] = 121;
  ASSERT_TRUE(link.RequestPacket(0x0E, 0x10));
  EXPECT_TRUE(std::equal(block.begin(), block.end(), link.DataArea.begin()));

  EXPECT_TRUE(link.SayGoodbye(device, 0));
  EXPECT_TRUE(linktest::RetryNumbers(link.CommLog().Lines()).empty())
      << "every request was answered at the first try";
}

// ---- Bluetooth -------------------------------------------------------------------------------

// The client's double answers with the simulated printer; every answer arrives in up to three
// reads, a little apart.
class BluetoothChannel : public linktest::LinkEnvironment {
 protected:
  void SetUp() override {
    LinkEnvironment::SetUp();
    printer_.SetModel("RV4T6-SIM");
    TPubComm::SetClientFactory([this](const BthClientSettings&) {
      auto client = std::make_unique<FakeBthClient>();
      client_ = client.get();
      return client;
    });
    CreatePubComm();
    ASSERT_NE(client_, nullptr);
    client_->responder = [this](const Bytes& written) {
      std::vector<FakeBthClient::Chunk> chunks;
      for (sim::Output& out : printer_.FeedFrameBytes(written.data(), written.size())) {
        const std::size_t n = out.bytes.size();
        const std::size_t cuts[] = {0, n / 3, 2 * n / 3, n};
        for (int i = 0; i < 3; ++i) {
          if (cuts[i] == cuts[i + 1]) continue;
          chunks.push_back({Bytes(out.bytes.begin() + static_cast<std::ptrdiff_t>(cuts[i]),
                                  out.bytes.begin() + static_cast<std::ptrdiff_t>(cuts[i + 1])),
                            i == 0 ? out.delayMs + 5 : 15});
        }
      }
      return chunks;
    };
    link_ = std::make_unique<TVornMBusComm>(nullptr, NoUdpPort());
    link_->SetMode(tmBlueTooth);
    link_->SetRetryInterval(1000);
    link_->SetRetryCount(2);
    link_->LogOn = 1;
  }
  void TearDown() override {
    link_.reset();
    FreePubComm();
    TPubComm::SetClientFactory({});
    LinkEnvironment::TearDown();
  }

  sim::SimPrinterCore printer_;
  FakeBthClient* client_ = nullptr;
  std::unique_ptr<TVornMBusComm> link_;
};

TEST_F(BluetoothChannel, AWholeTransferThroughTheHoldersClientWithRepliesInSeveralReads) {
  // Before the main window opens the client the channel is not active, and nothing is sent.
  link_->SetActive(true);
  EXPECT_FALSE(link_->isActive());
  link_->SetRetryCount(0);
  link_->SetRetryInterval(100);
  EXPECT_FALSE(link_->SendPacket(33, 121));
  EXPECT_TRUE(client_->Writes().empty());
  link_->SetActive(false);
  link_->SetRetryCount(2);
  link_->SetRetryInterval(1000);

  client_->Open();  // the main window's part
  link_->SetActive(true);
  ASSERT_TRUE(link_->isActive());
  RunTransfer(*link_, printer_);

  // Each request went out as one 302-byte write, announced by its length; the answers took
  // several reads.
  ASSERT_FALSE(client_->Writes().empty());
  for (const auto& w : client_->Writes()) {
    EXPECT_EQ(w.bytes.size(), kMBusWireFrameSize);
    EXPECT_EQ(w.writeBufferSetting, kMBusWireFrameSize);
  }
  EXPECT_GT(client_->ReadCount(), static_cast<int>(client_->Writes().size()));

  link_->SetActive(false);
  EXPECT_FALSE(link_->isActive());
  EXPECT_TRUE(client_->Active()) << "the framed link never closes the client";
  // One log of the attempt with the closed client, one of the transfer.
  EXPECT_EQ(QDir(LogFolder()).entryList(QDir::Files).size(), 2);
}

}  // namespace
