// The main window's raw ESC/POS channel: the send memo, the four senders with their pauses and
// reply waits, the receive handlers and the time-stamped log.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <memory>
#include <optional>

#include "app/Defs.h"
#include "app/Main.h"
#include "app/RawChannel.h"
#include "link/PubComm.h"
#include "link/SerialComm.h"
#include "link/USBComm.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Net.h"
#include "platform/Prompts.h"
#include "platform/Pump.h"
#include "ui_Main.h"
#include "widgets/UiRadioGroups.h"

bool ReplyExpected = false;
bool ReplyArrived = false;
bool IndexExpected = false;

namespace {

// Marks a raw send as running, so that a click during its waits does not start a second send on
// the same port.
class RawSendScope {
 public:
  explicit RawSendScope(bool& flag) : flag_(flag), entered_(!flag) { flag_ = true; }
  ~RawSendScope() {
    if (entered_) flag_ = false;
  }
  bool Entered() const { return entered_; }

 private:
  bool& flag_;
  bool entered_;
};

// The time a USB printer may take to accept what was written: as if it took 115,200 baud.
constexpr double kUsbByteMicros = 10.0 * 1e6 / 115200;
// How long the TCP sender waits for each part of an answer.
constexpr int kTcpReadTimeoutMs = 3000;
constexpr int kTcpConnectTimeoutMs = 2000;

// The host text of the address field as an IPv4 address: dotted text at once, a name through a
// look-up that keeps the window alive (at most the connect time-out).
std::optional<std::uint32_t> ResolveRawHost(const QString& host) {
  if (const std::optional<std::uint32_t> address = platform::ParseIPv4(host)) return address;
  if (host.isEmpty()) return std::nullopt;
  struct Answer {
    bool done = false;
    std::optional<std::uint32_t> address;
  };
  auto answer = std::make_shared<Answer>();
  platform::LookupHostAsync(host, [answer](std::optional<std::uint32_t> address, QString) {
    answer->address = address;
    answer->done = true;
  });
  platform::Pump::WaitUntil([answer] { return answer->done; }, kTcpConnectTimeoutMs, &StopFlag);
  return answer->address;
}

// Reads exactly count bytes, each part within the read time-out; nothing on a short read.
std::optional<QByteArray> ReceiveExactly(platform::TcpClient& client, std::size_t count) {
  QByteArray bytes;
  while (std::size_t(bytes.size()) < count) {
    const QByteArray part = client.Receive(count - std::size_t(bytes.size()), kTcpReadTimeoutMs);
    if (part.isEmpty()) return std::nullopt;
    bytes += part;
  }
  return bytes;
}

QString HexByte(std::uint8_t byte) {
  return QStringLiteral("%1").arg(unsigned(byte), 2, 16, QLatin1Char('0')).toUpper();
}

// Waits until the transport has passed on everything written (at most boundMs, ending on
// StopFlag), then the minimum pause before the port closes.
template <typename Port>
void WaitBeforeClose(TMainForm& form, Port& port, int boundMs, int minimumMs) {
  platform::Pump::WaitUntil([&port] { return port.SendEmpty(); }, boundMs, &StopFlag);
  form.WaitMs(minimumMs);
}

}  // namespace

void TMainForm::BindRawHandlers() {
  connect(ui->btnSendData, &QPushButton::clicked, this, [this] { btnSendDataClick(); });
  connect(ui->btnClearSendData, &QPushButton::clicked, this, [this] { btnClearSendDataClick(); });
  connect(ui->btnClearLog, &QPushButton::clicked, this, [this] { btnClearLogClick(); });
  connect(ui->TestBtn, &QPushButton::clicked, this, [this] { TestBtnClick(); });
  connect(ui->btn5, &QPushButton::clicked, this, [this] { btn5Click(); });
  connect(ui->btn4, &QPushButton::clicked, this, [this] { btn4Click(); });
  connect(ui->UpdateProgramBtn, &QPushButton::clicked, this, [this] { UpdateProgramBtnClick(); });
  if (usbCommTest) {
    usbCommTest->OnReceiveData = [this](QObject* sender, const std::uint8_t* buffer,
                                        std::uint16_t length) {
      usbCommTestReceiveData(sender, buffer, length);
    };
  }
}

// ---- Memo and log ----

void TMainForm::btnSendDataClick() { SendMemoData(); }

bool TMainForm::SendMemoData(QString* errorText) {
  const std::vector<std::uint8_t> stream =
      MemoToBytes(MemoLines(ui->MemoSendData->toPlainText()), ui->chkbSendDataHex->isChecked(),
                  platform::AnsiCodePage());
  try {
    SendStream(stream);
    return true;
  } catch (const ECommsError& error) {
    QString text = error.Message();
    if (!error.Detail().isEmpty()) text += QStringLiteral("\n") + error.Detail();
    if (errorText)
      *errorText = text;
    else
      platform::ShowError(text, Defs::ErrorInfo);
    return false;
  }
}

void TMainForm::btnClearSendDataClick() { ui->MemoSendData->clear(); }

void TMainForm::btnClearLogClick() { ui->memoLog->clear(); }

void TMainForm::AddSendLine(const QString& text) { ui->MemoSendData->appendPlainText(text); }

void TMainForm::AppendLog(const QString& text) {
  ui->Memo3->appendPlainText(LogTimeStamp(platform::Clock::Now()) + text);
  ui->memoLog->appendPlainText(LogTimeStamp(platform::Clock::Now()) + text);
}

// ---- Senders ----

bool TMainForm::SendStream(const std::vector<std::uint8_t>& stream) {
  RawSendScope scope(FRawSending);
  if (!scope.Entered()) return false;
  // A wanted answer belongs to this send only, also when it fails early.
  struct ReplyScope {
    ~ReplyScope() {
      ReplyExpected = false;
      IndexExpected = false;
    }
  } replyScope;
  switch (RawChannelOf(ui->CommRG->ItemIndex(), ui->rgbCommSetUSB->ItemIndex())) {
    case TRawChannel::Tcp: return SendStreamTcp(stream);
    case TRawChannel::Com: return SendStreamCom(stream);
    case TRawChannel::Usb: return SendStreamUsb(stream);
    case TRawChannel::Bluetooth: return SendStreamBluetooth(stream);
    case TRawChannel::None: break;
  }
  return false;
}

bool TMainForm::SendStreamCom(const std::vector<std::uint8_t>& stream) {
  TComm& port = *Fcm1;
  port.SetDtrControl(TDtrControl::DtrEnable);
  port.SetTxContinueOnXoff(false);
  port.SetOutx_XonXoffFlow(false);
  port.SetIgnoreNullChar(false);
  port.SetRtsControl(TRtsControl::RtsEnable);
  port.SetByteSize(TByteSize::_8);
  port.SetParity(TParity::None);
  port.SetStopBits(TStopBits::_1);
  port.SetReadIntervalTimeout(1);
  port.SetCommName(ui->PortCB->currentText().trimmed());
  port.SetBaudRate(ui->BaudRateCB->currentText().trimmed().toUInt());
  port.OnReceiveData = [this](QObject* sender, const std::uint8_t* buffer, std::uint16_t length) {
    cm1ReceiveData(sender, buffer, length);
  };
  port.Open();  // an open failure reaches the caller before anything is written

  const RawPauses pauses = RawPausesFor(stream.size());
  bool allWritten = true;
  std::size_t written = 0;
  WaitMs(pauses.beforeMs);
  for (std::size_t pos = 0; pos < stream.size();) {
    const std::size_t count = std::min(kRawChunk, stream.size() - pos);
    if (!port.WriteData(stream.data() + pos, count)) {
      allWritten = false;
      break;
    }
    AppendLog(RawSendLine(stream.data() + pos, count));
    written += count;
    pos += count;
    WaitMs(10);
    if (StopFlag) break;
    platform::Pump::ProcessPending();
  }

  if (ReplyExpected) {
    platform::Pump::WaitUntil([] { return ReplyArrived; }, 850, &StopFlag);
    ReplyExpected = false;
    IndexExpected = false;
  }

  WaitBeforeClose(*this, port, LineDrainBoundMs(written, ByteTimeMicros(port.Settings())),
                  pauses.afterMs);
  port.Close();
  return allWritten;
}

bool TMainForm::SendStreamTcp(const std::vector<std::uint8_t>& input) {
  const std::optional<std::uint32_t> address = ResolveRawHost(ui->IPAddrEd->text().trimmed());
  if (!address) return false;
  platform::TcpClient client;
  if (!client.Connect(*address, RawTcpPort(), kTcpConnectTimeoutMs)) return false;

  std::vector<std::uint8_t> stream = input;
  const bool statusRequest = ui->chk1->isChecked();
  if (statusRequest) stream.insert(stream.end(), std::begin(kStatusRequest), std::end(kStatusRequest));

  for (std::size_t pos = 0; pos < stream.size();) {
    const std::size_t count = std::min(kRawChunk, stream.size() - pos);
    if (!client.Send(stream.data() + pos, count)) return false;
    AppendLog(RawSendLine(stream.data() + pos, count));
    pos += count;
    if (StopFlag) break;
    WaitMs(10);
  }

  if (ReplyExpected) {
    ReplyExpected = false;
    IndexExpected = false;
    WaitMs(10);
    const std::optional<QByteArray> answer = ReceiveExactly(client, 16);
    if (!answer) return false;
    ui->edt1->setText(ReplyText(reinterpret_cast<const std::uint8_t*>(answer->constData()),
                                std::size_t(answer->size()), platform::AnsiCodePage()));
  } else if (statusRequest) {
    WaitMs(10);
    const std::optional<QByteArray> answer = ReceiveExactly(client, 1);
    if (!answer) return false;
    AppendLog(RawRecvLine(reinterpret_cast<const std::uint8_t*>(answer->constData()), 1));
  }
  client.Close();
  return true;
}

bool TMainForm::SendStreamUsb(const std::vector<std::uint8_t>& stream) {
  TUSBComm& usb = *usbCommTest;
  usb.Open();  // "Error open USB device" reaches the caller; nothing is sent or logged

  const RawPauses pauses = RawPausesFor(stream.size());
  const bool waitForAnswer = ReplyExpected || IndexExpected;
  std::vector<std::uint8_t> resend;
  std::size_t written = 0;
  bool allWritten = true;
  auto write = [&](const std::uint8_t* bytes, std::size_t count) {
    if (!usb.WriteData(bytes, count)) {
      allWritten = false;
      return;
    }
    written += count;
    AppendLog(RawSendLine(bytes, count));
  };

  WaitMs(pauses.beforeMs);
  for (std::size_t pos = 0; pos < stream.size() && !StopFlag;) {
    const std::size_t count = std::min(kRawChunk, stream.size() - pos);
    if (waitForAnswer) resend.assign(stream.begin() + std::ptrdiff_t(pos), stream.begin() + std::ptrdiff_t(pos + count));
    write(stream.data() + pos, count);
    pos += count;
    WaitMs(10);
    platform::Pump::ProcessPending();
  }
  WaitMs(100);

  if (waitForAnswer) {
    // Without an answer the last chunk goes again about every 50 ms after the first 300 ms,
    // three times at most.
    int elapsed = 0;
    int tries = 1;
    while (!ReplyArrived && !StopFlag) {
      if (elapsed > 300) {
        if (tries > 3) break;
        if (!resend.empty()) write(resend.data(), resend.size());
        ++tries;
      }
      platform::Pump::WaitUntil([] { return ReplyArrived; }, 50, &StopFlag);
      elapsed += 50;
    }
    ReplyExpected = false;
    IndexExpected = false;
  }

  WaitBeforeClose(*this, usb, LineDrainBoundMs(written, kUsbByteMicros), pauses.afterMs);
  usb.Close();
  return allWritten;
}

bool TMainForm::SendStreamBluetooth(const std::vector<std::uint8_t>& input) {
  if (!PubComm) return false;
  BthSerialClient& client = PubComm->BthSerialPortClient();
  std::vector<std::uint8_t> stream = input;
  const bool statusRequest = ui->chk1->isChecked();
  if (statusRequest) stream.insert(stream.end(), std::begin(kStatusRequest), std::end(kStatusRequest));
  const bool waitForAnswer = ReplyExpected || IndexExpected;
  try {
    WaitMs(RawPausesFor(stream.size()).beforeMs);
    for (std::size_t pos = 0; pos < stream.size();) {
      const std::size_t count = std::min(kRawBluetoothChunk, stream.size() - pos);
      if (!client.Active()) break;
      client.SetWriteBuffer(std::uint32_t(count));
      client.Write(std::vector<std::uint8_t>(stream.begin() + std::ptrdiff_t(pos),
                                             stream.begin() + std::ptrdiff_t(pos + count)));
      AppendLog(RawSendLine(stream.data() + pos, count));
      pos += count;
      WaitMs(600);
      platform::Pump::ProcessPending();
    }
    if (waitForAnswer) {
      WaitMs(50);
      BlueToothReceiveData();
      ReplyExpected = false;
      IndexExpected = false;
    } else if (statusRequest) {
      BlueToothReceiveData();
    }
    return true;
  } catch (const EBthClientError&) {
    if (waitForAnswer) {
      ReplyExpected = false;
      IndexExpected = false;
    }
    return false;
  }
}

// ---- Receive handlers ----

void TMainForm::cm1ReceiveData(QObject*, const std::uint8_t* Buffer, std::uint16_t BufferLength) {
  const QString line = SerialRecvLine(Buffer, BufferLength);
  ui->Memo3->appendPlainText(line);
  ui->memoLog->appendPlainText(line);
  if (ReplyExpected) {
    ReplyArrived = true;
    ui->edt1->setText(ReplyText(Buffer, BufferLength, platform::AnsiCodePage()));
  }
}

void TMainForm::usbCommTestReceiveData(QObject*, const std::uint8_t* Buffer, std::uint16_t Length) {
  if (Length > 0 && (Buffer[0] == 0x12 || Buffer[0] == 0x32)) StatusReplyOk = true;
  AppendLog(RawRecvLine(Buffer, Length));
  if (ReplyExpected) {
    ReplyArrived = true;
    ui->edt1->setText(ReplyText(Buffer, Length, platform::AnsiCodePage()));
  }
  if (IndexExpected) {
    ReplyArrived = true;
    ui->edt2->setText(HexByte(Length > 0 ? Buffer[0] : 0));
    ui->edt3->setText(HexByte(Length > 1 ? Buffer[1] : 0));
  }
}

bool TMainForm::BlueToothReceiveData() {
  ReplyArrived = true;
  if (!PubComm) return false;
  BthSerialClient& client = PubComm->BthSerialPortClient();
  if (!client.Active()) throw EBthClientError(QStringLiteral("Client not connected."));
  // The client reports arriving bytes through the event loop; wait for the first ones.
  platform::Pump::WaitUntil([&client] { return client.Available() > 0 || !client.Active(); }, 800,
                            &StopFlag);
  std::vector<std::uint8_t> data;
  std::uint32_t size = 0;
  if (client.Available() > 0) {
    size = std::min<std::uint32_t>(4096, std::max<std::uint32_t>(1, client.ReadBuffer()));
    client.Read(data, size, false);
    data.resize(size);
  }
  if (size > 0 && (data[0] == 0x12 || data[0] == 0x32)) StatusReplyOk = true;
  AppendLog(RawRecvLine(data.data(), size));
  if (size > 0) {
    if (ReplyExpected) ui->edt1->setText(ReplyText(data.data(), size, platform::AnsiCodePage()));
    if (IndexExpected) {
      ui->edt2->setText(HexByte(data[0]));
      ui->edt3->setText(HexByte(size > 1 ? data[1] : 0));
    }
  }
  return size > 0;
}
