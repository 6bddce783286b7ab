// The framed link end to end on the USB printer-class and Bluetooth channels: a whole transfer
// (handshake, device information, a block written and read back, goodbye) against the simulated
// printer, on USB behind a fake lp node, on Bluetooth behind the client's test double.
#include "link/PubComm.h"
#include "link/SerialComm.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/support/FakeBthClient.h"
#include "tests/support/FakeUsbTree.h"
#include "tests/support/SimPrinterPty.h"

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

// ---- USB printer class ---------------------------------------------------------------------

// The simulated printer on a pty, reached as the fake tree's lp0.
class UsbChannel : public linktest::LinkEnvironment {
 protected:
  void SetUp() override {
    LinkEnvironment::SetUp();
    ASSERT_TRUE(printer_.Ok());
    printer_.Core().SetModel("RV4T6-SIM");
    tree_.UseForProgram();
    link_ = std::make_unique<TVornMBusComm>(nullptr, NoUdpPort());
    link_->SetMode(tmUSB);
    link_->SetRetryInterval(1000);
    link_->SetRetryCount(2);
    link_->LogOn = 1;
  }
  void TearDown() override {
    link_.reset();
    LinkEnvironment::TearDown();
  }

  sim::SimPrinterPty printer_;
  FakeUsbTree tree_;
  std::unique_ptr<TVornMBusComm> link_;
};

TEST_F(UsbChannel, AWholeTransferThroughAnLpNode) {
  tree_.AddPrinter(0, printer_.DevicePath());
  link_->SetActive(true);
  ASSERT_TRUE(link_->isActive());
  RunTransfer(*link_, printer_.Core());
  link_->SetActive(false);
  EXPECT_FALSE(link_->isActive());
  EXPECT_EQ(QDir(LogFolder()).entryList(QDir::Files).size(), 1);

  // Closed: the printer is free for another user again, and the link opens it anew.
  link_->SetActive(true);
  ASSERT_TRUE(link_->isActive());
  EXPECT_TRUE(link_->ReadDeviceInfo(1234));
  link_->SetActive(false);
}

TEST_F(UsbChannel, AFailedOpenLeavesTheLinkInactive) {
  QString message;
  try {
    link_->SetActive(true);
  } catch (const ECommsError& e) {
    message = e.Message();
  }
  EXPECT_EQ(message, "Error open USB device");
  EXPECT_FALSE(link_->isActive());

  // A request on the inactive link is not sent and fails within its tries.
  link_->SetRetryCount(0);
  link_->SetRetryInterval(100);
  EXPECT_FALSE(link_->SendPacket(33, 121));
  EXPECT_EQ(printer_.Core().ReceivedCount(), 0u);

  // Once a printer is there, the same link opens.
  tree_.AddPrinter(0, printer_.DevicePath());
  link_->SetActive(true);
  EXPECT_TRUE(link_->isActive());
  link_->SetActive(false);
}

// While a reply frame is awaited, a USB chunk that starts with 0x12 is the printer's
// acknowledgement: the try ends, and the request goes out again. The rule is USB's alone: on
// Bluetooth the same bytes are scanned for the frame, which completes at the first try.
TEST_F(UsbChannel, AChunkStartingWith0x12IsAnAcknowledgementOnlyOnUsb) {
  tree_.AddPrinter(0, printer_.DevicePath());
  FakeBthClient bluetooth;
  bluetooth.Open();
  bluetooth.responder = [&](const Bytes& written) {
    std::vector<FakeBthClient::Chunk> chunks;
    for (sim::Output& out : printer_.Core().FeedFrameBytes(written.data(), written.size()))
      chunks.push_back({out.bytes, out.delayMs + 5});
    return chunks;
  };
  link_->SetBluetoothClient(&bluetooth);

  struct Case {
    TMode mode;
    std::size_t sends;
  };
  for (const Case c : {Case{tmUSB, 2}, Case{tmBlueTooth, 1}}) {
    SCOPED_TRACE(c.mode == tmUSB ? "USB" : "Bluetooth");
    link_->SetMode(c.mode);
    link_->SetActive(true);
    ASSERT_TRUE(link_->isActive());
    sim::Behaviour leading12;
    leading12.noise = {0x12};
    printer_.Core().ClearReceived();
    printer_.Core().QueueBehaviours({leading12});
    link_->DataArea.fill(0);
    ASSERT_TRUE(link_->RequestPacket(0x0E, 0x10));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(link_->DataArea.data()) + 176), "RV4T6-SIM");
    EXPECT_EQ(printer_.Core().ReceivedCount(), c.sends);
    EXPECT_EQ(linktest::RetryNumbers(link_->CommLog().Lines()).size(), c.sends - 1);
    if (c.mode == tmUSB) {
      // The acknowledgement is logged as the one byte 0x12.
      EXPECT_TRUE(link_->CommLog().Lines().contains("12 ")) << link_->CommLog().Lines().join("|").toStdString();
    }
    link_->SetActive(false);
  }
  link_->SetBluetoothClient(nullptr);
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
