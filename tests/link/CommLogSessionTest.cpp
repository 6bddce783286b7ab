// The communication log file of whole sessions, byte for byte against files kept from an earlier
// build: the handshake, device information, a retried block, a refused block, a secret range in
// a block write and its read-back, a reply with a bad sum, and the goodbye, over UDP and over a
// serial line.
#include "tests/link/LinkTestSupport.h"
#include "tests/support/SimPrinterPty.h"

#include <QDir>
#include <QFile>

namespace {

using linktest::kLoopbackDevice;
using sim::Behaviour;

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CommLogSession : public linktest::LinkEnvironment {
 protected:
  // The one log file the session wrote.
  QByteArray WrittenLog() const {
    const QStringList files = QDir(LogFolder()).entryList({"*.LOG"}, QDir::Files);
    EXPECT_EQ(files.size(), 1) << files.join(", ").toStdString();
    return files.isEmpty() ? QByteArray() : ReadFile(LogFolder() + "/" + files.front());
  }
  static QByteArray Fixture(const char* name) {
    const QByteArray bytes = ReadFile(QStringLiteral(TESSARO_TEST_FIXTURES "/") + name);
    EXPECT_FALSE(bytes.isEmpty()) << name;
    return bytes;
  }
  static sim::Block NetworkBlock() {
    sim::Block block{};
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 7);
    for (int i = 0; i < 8; ++i) block[45 + i] = static_cast<std::uint8_t>(0xC0 + i);  // the key
    return block;
  }

  // The session both channels run; the printer is told beforehand how to treat each packet.
  static void RunSession(TVornMBusComm& link, sim::SimPrinterCore& printer, std::int32_t device) {
    printer.SetModel("RV4T6-LOG");
    Behaviour silent;
    silent.silent = true;
    Behaviour refuse;
    refuse.refuse = true;
    Behaviour corrupt;
    corrupt.corrupt = true;
    const Behaviour normal;

    link.SetActive(true);
    ASSERT_TRUE(link.ConnectDevice(device, 0, true));
    // A firmware-like block answered only on its second try.
    printer.QueueBehaviours({silent, normal});
    for (int i = 0; i < 256; ++i) link.DataArea[i] = static_cast<std::uint8_t>(255 - i);
    ASSERT_TRUE(link.SendPacket(15, 0x1234));
    // The network block with its key marked secret, written and read back.
    const sim::Block block = NetworkBlock();
    std::copy(block.begin(), block.end(), link.DataArea.begin());
    link.SetSecretRange(45, 8);
    ASSERT_TRUE(link.SendPacket(0x21, 122));
    link.DataArea.fill(0);
    link.DataArea[0] = 122;
    // A framed reply with a bad sum costs a try; a bare one is taken as it comes.
    if (link.Mode() == tmTCPIP) {
      printer.QueueBehaviours({corrupt});
    } else {
      printer.QueueBehaviours({corrupt, normal});
    }
    link.SetSecretRange(45, 8);
    ASSERT_TRUE(link.RequestPacket(0x0E, 0x10));
    // A refused block.
    printer.QueueBehaviours({refuse});
    link.DataArea.fill(0x5A);
    EXPECT_FALSE(link.SendPacket(33, 121));
    link.SayGoodbye(device, 0);
    link.SetActive(false);
  }
};

TEST_F(CommLogSession, UdpSessionWritesTheKeptFile) {
  sim::SimPrinterUdp printer;
  TFramedChannels channels = DefaultFramedChannels();
  channels.udpLocalPort = 0;
  TVornMBusComm link(nullptr, channels);
  link.SetMode(tmTCPIP);
  link.SetRemoteHost("127.0.0.1");
  link.SetRemotePort(printer.Port());
  link.SetRetryCount(3);
  link.SetRetryInterval(200);
  link.LogOn = 1;
  RunSession(link, printer.Core(), kLoopbackDevice);
  EXPECT_EQ(WrittenLog(), Fixture("commlog-udp-session.LOG"));
}

TEST_F(CommLogSession, SerialSessionWritesTheKeptFile) {
  sim::SimPrinterPty printer;
  ASSERT_TRUE(printer.Ok());
  TFramedChannels channels = DefaultFramedChannels();
  channels.udpLocalPort = 0;
  TVornMBusComm link(nullptr, channels);
  link.SetMode(tmRS232);
  link.SetCommName(printer.DevicePath());
  link.SetisModem(false);
  link.SetBaudRate(tbr115200);
  link.SetRetryCount(3);
  link.SetRetryInterval(300);
  link.LogOn = 1;
  RunSession(link, printer.Core(), 12345678);
  EXPECT_EQ(WrittenLog(), Fixture("commlog-serial-session.LOG"));
}

}  // namespace
