#include "link/PubComm.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "platform/Pump.h"
#include "tests/support/FakeBthClient.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Restores the holder's factory and frees the global holder after each test.
class PubCommTest : public ::testing::Test {
 protected:
  void TearDown() override {
    FreePubComm();
    TPubComm::SetClientFactory({});
  }
};

TEST_F(PubCommTest, ThereIsOneHolderAndItNeedsAnInstalledClient) {
  EXPECT_FALSE(TPubComm::HasClientFactory());
  EXPECT_THROW(CreatePubComm(), std::logic_error);
  EXPECT_EQ(PubComm, nullptr);

  TPubComm::SetClientFactory([](const BthClientSettings&) { return std::make_unique<FakeBthClient>(); });
  TPubComm* holder = CreatePubComm();
  ASSERT_EQ(holder, PubComm);
  EXPECT_EQ(CreatePubComm(), holder) << "there is only ever one holder";
  EXPECT_FALSE(holder->isVisible());
  EXPECT_EQ(holder->windowTitle(), "PubComm");
  EXPECT_EQ(holder->size(), QSize(181, 139));
  FreePubComm();
  EXPECT_EQ(PubComm, nullptr);
}

TEST_F(PubCommTest, AnInstalledFactoryMakesTheClientWithTheStoredSettings) {
  BthClientSettings seen;
  FakeBthClient* made = nullptr;
  TPubComm::SetClientFactory([&](const BthClientSettings& settings) {
    seen = settings;
    auto client = std::make_unique<FakeBthClient>();
    made = client.get();
    return client;
  });
  TPubComm* holder = CreatePubComm();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(&holder->BthSerialPortClient(), made);
  EXPECT_EQ(seen.bluetoothAddress, "(00:00:00:00:00:00)");
  EXPECT_TRUE(seen.bluetoothAuthentication);
  EXPECT_EQ(seen.bluetoothService, "Serial Port");
  EXPECT_EQ(seen.irdaAddress, "(00:00:00:00)");
  EXPECT_EQ(seen.irdaService, "IrDA:IrCOMM");
  EXPECT_EQ(made->ReadBuffer(), 4096u);
  EXPECT_FALSE(made->Active()) << "the main window opens the client, not the holder";

  // An open client is closed when its holder goes.
  made->Open();
  int disconnects = 0;
  made->OnDisconnect = [&] { ++disconnects; };
  FreePubComm();
  EXPECT_EQ(disconnects, 1);
}

// The double stands for the real client in the link's tests, so its reads must keep the client's
// rules: what has arrived, at most the size asked for, the rest kept; a silent peer closes it.
TEST_F(PubCommTest, TheDoublesReadsKeepTheClientsRules) {
  FakeBthClient client;
  client.SetReadTimeOut(150);
  client.Open();
  client.QueueReply({{Bytes(10, 0xAA), 0}, {Bytes(5000, 0xBB), 40}});
  client.Write({0x01});
  ASSERT_EQ(client.Writes().size(), 1u);

  Bytes data;
  std::uint32_t size = 4096;
  client.Read(data, size);
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(data, Bytes(10, 0xAA));

  // The second chunk arrives later; a pump wait on Available() sees it without a read.
  ASSERT_EQ(platform::Pump::WaitUntil([&] { return client.Available() > 0; }, 5000),
            platform::PumpResult::Condition);
  size = 4096;
  client.Read(data, size);
  EXPECT_EQ(size, 4096u);
  size = 4096;
  client.Read(data, size);
  EXPECT_EQ(size, 904u);

  int disconnects = 0;
  client.OnDisconnect = [&] { ++disconnects; };
  QElapsedTimer clock;
  clock.start();
  size = 4096;
  try {
    client.Read(data, size);
    ADD_FAILURE() << "a read with nothing arriving must raise";
  } catch (const EBthClientError& e) {
    EXPECT_EQ(e.Code(), 10053);
    EXPECT_TRUE(e.Message().startsWith("System Error.  Code: 10053.\r\n")) << e.what();
  }
  EXPECT_GE(clock.elapsed(), 140);
  EXPECT_EQ(size, 0u);
  EXPECT_FALSE(client.Active());
  EXPECT_EQ(disconnects, 1);
}

}  // namespace
