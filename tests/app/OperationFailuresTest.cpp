// Socket failures of the framed-link operations: a local UDP port another program holds, and an
// address the loopback guard refuses. Each ends its operation with its message, the program goes
// on, and the next operation works.
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/Defs.h"
#include "platform/IniFile.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/SimPrinter.h"

namespace {

// A UDP port held by the test, as another program would hold it.
class HeldUdpPort {
 public:
  HeldUdpPort() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~HeldUdpPort() { Release(); }
  HeldUdpPort(const HeldUdpPort&) = delete;
  HeldUdpPort& operator=(const HeldUdpPort&) = delete;
  std::uint16_t Port() const { return port_; }
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

class OperationFailures : public MainWindowFixture {
 protected:
  void OpenAt(const QString& address) {
    Open();
    UseTcpPort(printer.Port(), address);
    // A full second for each answer, so that an answered packet is never sent twice.
    form->VornMBusComm()->SetRetryInterval(1000);
    form->VornMBusComm()->SetRetryCount(1);
    printer.Core().SetModel("RV4T6-SIM");
    // Once the dialog shows an error: notes what it showed and acts as the user (OK by default).
    onError = [this] { progress->OKBtn()->click(); };
    auto* timer = new QTimer(form.get());
    QObject::connect(timer, &QTimer::timeout, [this] {
      if (ProgressState == ProgressErrorShown && progress->OKBtn()->isVisible() && progress->isVisible()) {
        shown << progress->StatusLabel()->text();
        onError();
      }
    });
    timer->start(20);
  }
  // The message boxes but the read-back question.
  QStringList Boxes() {
    QStringList texts = prompts->MessageTexts();
    texts.removeAll(Defs::UploadParamMsg);
    return texts;
  }
  // The program went on: the window takes input again and no operation is left running.
  void ExpectGoingOn(const char* name) {
    EXPECT_TRUE(form->isVisible()) << name;
    EXPECT_TRUE(form->isEnabled()) << name;
    EXPECT_FALSE(form->FramedOperationRunning()) << name;
    EXPECT_FALSE(progress->isVisible()) << name;
  }
  void PressF2AndExpectSuccess() {
    shown.clear();
    QTest::keyClick(form.get(), Qt::Key_F2);
    EXPECT_EQ(progress->StatusLabel()->text(), Defs::CommTestOk);
    EXPECT_EQ(printer.Core().Received().size(), 4u) << "handshake, information, test, goodbye";
    if (progress->OKBtn()->isVisible()) progress->OKBtn()->click();
  }

  QString ConfigValue(const char* key) const {
    platform::IniFile ini(folder.FilePath("Config.cfg"), Defs::kSettingsCodePage);
    return ini.ReadString(QStringLiteral("Set"), QString::fromLatin1(key), QStringLiteral("(none)"));
  }

  sim::SimPrinterUdp printer;
  QStringList shown;
  std::function<void()> onError;
};

TEST_F(OperationFailures, ATakenUdpPortEndsTheTestNamingThePortAndTheNextF2TriesAgain) {
  HeldUdpPort held;
  ASSERT_NE(held.Port(), 0);
  qputenv("TESSARO_UDP_LOCAL_PORT", QByteArray::number(held.Port()));
  OpenAt(QStringLiteral("127.0.0.1"));
  EXPECT_FALSE(form->VornMBusComm()->NetUDP().IsBound()) << "nothing is bound at start-up";

  QTest::keyClick(form.get(), Qt::Key_F2);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith(Defs::ConnectFail)) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(Defs::UdpPortInUse.arg(held.Port()).section(QLatin1Char('%'), 0, 0)))
      << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(QString::number(held.Port()))) << shown[0].toStdString();
  EXPECT_TRUE(printer.Core().Received().empty());
  ExpectGoingOn("taken port");

  // The second try is refused the same way; once the port is free the next F2 binds it.
  shown.clear();
  QTest::keyClick(form.get(), Qt::Key_F2);
  EXPECT_EQ(shown.size(), 1);
  held.Release();
  PressF2AndExpectSuccess();
  EXPECT_EQ(form->VornMBusComm()->NetUDP().LocalPort(), held.Port());
}

TEST_F(OperationFailures, ARefusedAddressEndsEachOperationWithItsMessageAndTheNextOneWorks) {
  // The loopback guard refuses the default printer address before anything leaves.
  ASSERT_EQ(qgetenv("TESSARO_LOOPBACK_ONLY"), "1");
  // F6 sends the font image of the program folder.
  ASSERT_TRUE(folder.WriteFile("zk16.hex", QByteArray(3 * 256, '\x5A')));
  OpenAt(QStringLiteral("192.168.1.7"));
  const QString refusal = QStringLiteral("192.168.1.7 is outside 127.0.0.0/8");
  const struct {
    const char* name;
    Qt::Key key;
    bool inDialog;  // the failure shows in the progress dialog (else in a box, before it shows)
  } cases[] = {
      {"F2 communication test", Qt::Key_F2, true},
      {"F5 firmware update", Qt::Key_F5, true},
      {"F6 font library download", Qt::Key_F6, true},
      {"F7 parameter download", Qt::Key_F7, false},
  };
  for (const auto& c : cases) {
    shown.clear();
    prompts->Clear();
    prompts->AnswerMessage(platform::MsgResult::No);  // F7: no read-back first
    QTest::keyClick(form.get(), c.key);
    const QStringList failures = c.inDialog ? shown : Boxes();
    ASSERT_EQ(failures.size(), 1) << c.name << ": " << failures.join(" | ").toStdString();
    EXPECT_TRUE(failures[0].startsWith(Defs::ConnectFail)) << c.name << ": " << failures[0].toStdString();
    EXPECT_TRUE(failures[0].contains(refusal)) << c.name << ": " << failures[0].toStdString();
    if (c.inDialog) {
      EXPECT_TRUE(Boxes().isEmpty()) << c.name;
    }
    ExpectGoingOn(c.name);
  }
  // The short sender of the drawer button says why it could not connect.
  prompts->Clear();
  Get<QComboBox>("cbb_Drawer")->setCurrentIndex(0);
  Get<QPushButton>("btnOpenDrawer")->click();
  ASSERT_EQ(Boxes().size(), 1);
  EXPECT_TRUE(Boxes()[0].contains(refusal)) << Boxes()[0].toStdString();
  EXPECT_TRUE(printer.Core().Received().empty()) << "nothing reached any printer";

  // The next operation at a loopback address works.
  Get<QLineEdit>("IPAddrEd")->setText(QStringLiteral("127.0.0.1"));
  PressF2AndExpectSuccess();
}

TEST_F(OperationFailures, TheSettingsAreWrittenWhenTheWindowClosesAfterAFailureOrWhileOneWaits) {
  OpenAt(QStringLiteral("192.168.1.7"));
  QTest::keyClick(form.get(), Qt::Key_F2);
  ASSERT_EQ(shown.size(), 1);
  Get<QLineEdit>("IdEd")->setText(QStringLiteral("4321"));
  form->close();
  EXPECT_EQ(ConfigValue("IdEd"), QStringLiteral("4321")) << "written on close, not only when freed";
  EXPECT_EQ(ConfigValue("IPAddrEd"), QStringLiteral("192.168.1.7"));

  // Closed while a failure waits in the dialog: written at once, and the operation ends.
  ASSERT_TRUE(QFile::remove(folder.FilePath("Config.cfg")));
  StopFlag = false;
  form->show();
  Get<QLineEdit>("IdEd")->setText(QStringLiteral("5678"));
  QString writtenAtClose;
  onError = [this, &writtenAtClose] {
    form->close();
    writtenAtClose = ConfigValue("IdEd");
  };
  QTest::keyClick(form.get(), Qt::Key_F2);
  EXPECT_EQ(writtenAtClose, QStringLiteral("5678"));
  EXPECT_FALSE(form->FramedOperationRunning());
  EXPECT_FALSE(progress->isVisible());
}

}  // namespace
