// The main window's raw ESC/POS channel: the send memo, the four senders with their pauses and
// reply waits, the four short-command senders, the receive handlers and the time-stamped log.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "app/Defs.h"
#include "app/Main.h"
#include "app/MainOperations.h"
#include "app/MainState.h"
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

// Adds a line to a log memo as its own append does, scrolling along when the end is in view. A
// memo on screen scrolls, copying its picture, for every line; when many lines come before the
// event loop runs again (a loop send, a command tour), every line after the first of that pass
// goes in with the memo's view held still, and the view is drawn once at the end instead.
void AppendLogLine(QPlainTextEdit* memo, const QString& line) {
  static const char* const kLinesThisPass = "tessaroLogLinesThisPass";
  QWidget* view = memo->viewport();
  if (!memo->isVisible() || !view->updatesEnabled()) {
    memo->appendPlainText(line);
    return;
  }
  if (!memo->property(kLinesThisPass).toBool()) {
    memo->setProperty(kLinesThisPass, true);
    QTimer::singleShot(0, memo, [memo] { memo->setProperty(kLinesThisPass, false); });
    memo->appendPlainText(line);
    return;
  }
  // The memo moves its first line along without copying or drawing; taking the updates back
  // marks the whole view to be drawn.
  view->setUpdatesEnabled(false);
  memo->appendPlainText(line);
  view->setUpdatesEnabled(true);
}

// The time a USB printer may take to accept what was written: as if it took 115,200 baud.
constexpr double kUsbByteMicros = 10.0 * 1e6 / 115200;
// How long the TCP sender waits for each part of an answer.
constexpr int kTcpReadTimeoutMs = 3000;
constexpr int kTcpConnectTimeoutMs = 2000;

// The host text of the address field as an IPv4 address: dotted text at once, a name through a
// look-up that keeps the window alive (at most the connect time-out). Nothing, and why in
// *reason, when it cannot be found.
std::optional<std::uint32_t> ResolveRawHost(const QString& host, QString* reason = nullptr) {
  if (const std::optional<std::uint32_t> address = platform::ParseIPv4(host)) return address;
  struct Answer {
    bool done = false;
    std::optional<std::uint32_t> address;
    QString error;
  };
  auto answer = std::make_shared<Answer>();
  platform::LookupHostAsync(host, [answer](std::optional<std::uint32_t> address, QString error) {
    answer->address = address;
    answer->error = error;
    answer->done = true;
  });
  platform::Pump::WaitUntil([answer] { return answer->done; }, kTcpConnectTimeoutMs, &StopFlag);
  if (reason && !answer->address)
    *reason = answer->done ? answer->error : Defs::HostLookupTimedOut.arg(kTcpConnectTimeoutMs);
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

void WaitMs(int ms) {
  if (ms > 0) platform::Pump::Sleep(ms, &StopFlag);
}

QString HexByte(std::uint8_t byte) {
  return QStringLiteral("%1").arg(unsigned(byte), 2, 16, QLatin1Char('0')).toUpper();
}

// Waits until the transport has passed on everything written (at most boundMs, ending on
// StopFlag), then the minimum pause before the port closes.
template <typename Port>
void WaitBeforeClose(Port& port, int boundMs, int minimumMs) {
  platform::Pump::WaitUntil([&port] { return port.SendEmpty(); }, boundMs, &StopFlag);
  WaitMs(minimumMs);
}

// The short senders' write: the bytes after the opening pause, a wait until the port has passed
// them on (at most boundMs), the closing pause, then "Ok!" only when the device took them all.
template <typename Port>
void WriteShowingResult(Port& port, const std::uint8_t* bytes, std::size_t count, int boundMs) {
  platform::Pump::ProcessPending();
  WaitMs(300);
  const unsigned failuresBefore = port.WriteFailures();
  bool written = port.WriteData(bytes, count);
  if (written) {
    platform::Pump::WaitUntil([&port] { return port.SendEmpty(); }, boundMs, &StopFlag);
    // Queued is not sent: the bytes count as written only once they left and the device took them.
    written = port.SendEmpty() && port.WriteFailures() == failuresBefore;
  }
  WaitMs(500);
  platform::ShowMessage(written ? QStringLiteral("Ok!") : QStringLiteral("Fail!"));
}

}  // namespace

// ---- Memo and log ----

bool TRawSender::SendMemoData(QString* errorText) {
  const std::vector<std::uint8_t> stream =
      MemoToBytes(MemoLines(context_.controls.memo->toPlainText()), context_.controls.hex->isChecked(),
                  platform::AnsiCodePage());
  try {
    SendStream(stream);
    return true;
  } catch (const ECommsError& error) {
    const QString text = ErrorText(error);
    if (errorText)
      *errorText = text;
    else
      platform::ShowError(text, Defs::ErrorInfo);
    return false;
  }
}

void TRawSender::ClearMemo() { context_.controls.memo->clear(); }

void TRawSender::ClearLog() { context_.controls.factoryLog->clear(); }

void TRawSender::AddSendLine(const QString& text) { context_.controls.memo->appendPlainText(text); }

void TRawSender::AppendLog(const QString& text) {
  // One reading of the clock: both memos show the same time for the line.
  const QString line = LogTimeStamp(platform::Clock::Now()) + text;
  AppendLogLine(context_.controls.log, line);
  AppendLogLine(context_.controls.factoryLog, line);
}

// ---- Senders ----

bool TRawSender::SendStream(const std::vector<std::uint8_t>& stream) {
  TBusyScope scope(context_.sending);
  if (!scope.Entered()) return false;
  // A wanted answer belongs to this send only, also when it fails early.
  struct ReplyScope {
    ~ReplyScope() {
      ReplyExpected = false;
      IndexExpected = false;
    }
  } replyScope;
  const TChannelValues channel = context_.channel();
  switch (RawChannelOf(channel.comm, channel.usb)) {
    case TRawChannel::Tcp: return SendStreamTcp(stream);
    case TRawChannel::Com: return SendStreamCom(stream);
    case TRawChannel::Usb: return SendStreamUsb(stream);
    case TRawChannel::Bluetooth: return SendStreamBluetooth(stream);
    case TRawChannel::None: break;
  }
  return false;
}

bool TRawSender::SendStreamCom(const std::vector<std::uint8_t>& stream) {
  TComm& port = context_.cm1;
  OpenSerialPort();  // an open failure reaches the caller before anything is written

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

  WaitBeforeClose(port, LineDrainBoundMs(written, ByteTimeMicros(port.Settings())),
                  pauses.afterMs);
  port.Close();
  return allWritten;
}

bool TRawSender::SendStreamTcp(const std::vector<std::uint8_t>& input) {
  const std::optional<std::uint32_t> address = ResolveRawHost(context_.channel().address.trimmed());
  if (!address) return false;
  platform::TcpClient client;
  if (!client.Connect(*address, RawTcpPort(), kTcpConnectTimeoutMs)) return false;

  std::vector<std::uint8_t> stream = input;
  const bool statusRequest = context_.controls.statusRequest->isChecked();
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
    context_.controls.reply->setText(ReplyText(reinterpret_cast<const std::uint8_t*>(answer->constData()),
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

bool TRawSender::SendStreamUsb(const std::vector<std::uint8_t>& stream) {
  TUSBComm& usb = context_.usb;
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

  WaitBeforeClose(usb, LineDrainBoundMs(written, kUsbByteMicros), pauses.afterMs);
  usb.Close();
  return allWritten;
}

bool TRawSender::SendStreamBluetooth(const std::vector<std::uint8_t>& input) {
  if (!PubComm) return false;
  BthSerialClient& client = PubComm->BthSerialPortClient();
  std::vector<std::uint8_t> stream = input;
  const bool statusRequest = context_.controls.statusRequest->isChecked();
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

// ---- Short commands ----

void TRawSender::OpenSerialPort() {
  SetUpSerialPort(context_.cm1);
  context_.cm1.OnReceiveData = context_.cm1Receive;
  context_.cm1.Open();
}

void TRawSender::CloseSerialPort() { context_.cm1.Close(); }

void TRawSender::SetUpSerialPort(TComm& port) {
  port.SetDtrControl(TDtrControl::DtrEnable);
  port.SetTxContinueOnXoff(false);
  port.SetOutx_XonXoffFlow(false);
  port.SetIgnoreNullChar(false);
  port.SetRtsControl(TRtsControl::RtsEnable);
  port.SetByteSize(TByteSize::_8);
  port.SetParity(TParity::None);
  port.SetStopBits(TStopBits::_1);
  port.SetReadIntervalTimeout(1);
  const TChannelValues channel = context_.channel();
  port.SetCommName(channel.portName.trimmed());
  port.SetBaudRate(channel.baudText.trimmed().toUInt());
}

void TRawSender::SendCommandTcp(const std::uint8_t* bytes, std::size_t count) {
  TBusyScope scope(context_.sending);
  if (!scope.Entered()) return;
  // A host name or an address, as the stream sender takes it.
  const QString host = context_.channel().address.trimmed();
  QString reason;
  const std::optional<std::uint32_t> address = ResolveRawHost(host, &reason);
  if (!address) {
    platform::ShowError(Defs::HostNotFound.arg(host, reason), Defs::ErrorInfo);
    return;
  }
  platform::TcpClient client;
  if (!client.Connect(*address, RawTcpPort(), kTcpConnectTimeoutMs)) {
    platform::ShowError(client.ErrorString(), Defs::ErrorInfo);
    return;
  }
  const bool sent = client.Send(bytes, count);
  client.Close();
  platform::ShowMessage(sent ? QStringLiteral("Ok!") : QStringLiteral("Fail!"));
}

void TRawSender::SendCommandCom(const std::uint8_t* bytes, std::size_t count) {
  TBusyScope scope(context_.sending);
  if (!scope.Entered()) return;
  TComm& port = context_.cm1;
  try {
    port.Close();
    SetUpSerialPort(port);
    port.Open();
  } catch (const ECommsError& error) {
    platform::ShowError(error.Message(), Defs::ErrorInfo);
    return;
  }
  // Closing the port must not cut the bytes off: at most the time they take on the line plus a
  // margin.
  const int lineMs = int(std::ceil(double(count) * ByteTimeMicros(port.Settings()) / 1000.0));
  WriteShowingResult(port, bytes, count, lineMs + 1000);
  port.Close();
}

void TRawSender::SendCommandUsb(const std::uint8_t* bytes, std::size_t count) {
  TBusyScope scope(context_.sending);
  if (!scope.Entered()) return;
  TUSBComm usb(context_.owner);
  try {
    usb.Open();
  } catch (const ECommsError& error) {
    platform::ShowError(error.Message(), Defs::ErrorInfo);
    return;
  }
  WriteShowingResult(usb, bytes, count, 3000);
  usb.Close();
}

void TRawSender::SendCommandBluetooth(const std::uint8_t* bytes, std::size_t count) {
  // The client is opened on the channel page; without it the bytes reach nobody.
  if (!PubComm || !PubComm->BthSerialPortClient().Active()) {
    platform::ShowError(Defs::BlueOpenDis, Defs::ErrorInfo);
    return;
  }
  BthSerialClient& client = PubComm->BthSerialPortClient();
  try {
    client.SetWriteBuffer(std::uint32_t(count));
    client.Write(std::vector<std::uint8_t>(bytes, bytes + count));
  } catch (const EBthClientError& error) {
    platform::ShowError(error.Message(), Defs::ErrorInfo);
  }
}

void TRawSender::SendShortCommand(const std::vector<std::uint8_t>& bytes) {
  const TChannelValues channel = context_.channel();
  switch (RawChannelOf(channel.comm, channel.usb)) {
    case TRawChannel::Tcp: SendCommandTcp(bytes.data(), bytes.size()); break;
    case TRawChannel::Com: SendCommandCom(bytes.data(), bytes.size()); break;
    case TRawChannel::Usb: SendCommandUsb(bytes.data(), bytes.size()); break;
    case TRawChannel::Bluetooth: SendCommandBluetooth(bytes.data(), bytes.size()); break;
    case TRawChannel::None: break;
  }
}

// ---- Receive handlers ----

void TRawSender::cm1ReceiveData(const std::uint8_t* Buffer, std::uint16_t BufferLength) {
  const QString line = SerialRecvLine(Buffer, BufferLength);
  AppendLogLine(context_.controls.log, line);
  AppendLogLine(context_.controls.factoryLog, line);
  if (ReplyExpected) {
    ReplyArrived = true;
    context_.controls.reply->setText(ReplyText(Buffer, BufferLength, platform::AnsiCodePage()));
  }
}

void TRawSender::usbCommTestReceiveData(const std::uint8_t* Buffer, std::uint16_t Length) {
  if (Length > 0 && (Buffer[0] == 0x12 || Buffer[0] == 0x32)) context_.statusReplyOk = true;
  AppendLog(RawRecvLine(Buffer, Length));
  if (ReplyExpected) {
    ReplyArrived = true;
    context_.controls.reply->setText(ReplyText(Buffer, Length, platform::AnsiCodePage()));
  }
  if (IndexExpected) {
    ReplyArrived = true;
    context_.controls.indexLow->setText(HexByte(Length > 0 ? Buffer[0] : 0));
    context_.controls.indexHigh->setText(HexByte(Length > 1 ? Buffer[1] : 0));
  }
}

bool TRawSender::BlueToothReceiveData() {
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
  if (size > 0 && (data[0] == 0x12 || data[0] == 0x32)) context_.statusReplyOk = true;
  AppendLog(RawRecvLine(data.data(), size));
  if (size > 0) {
    if (ReplyExpected) context_.controls.reply->setText(ReplyText(data.data(), size, platform::AnsiCodePage()));
    if (IndexExpected) {
      context_.controls.indexLow->setText(HexByte(data[0]));
      context_.controls.indexHigh->setText(HexByte(size > 1 ? data[1] : 0));
    }
  }
  return size > 0;
}

// ---- The window's handlers ----

TRawSender TMainForm::RawSender() {
  TRawContext context{
      TRawControls{ui->MemoSendData, ui->chkbSendDataHex, ui->chk1, ui->Memo3, ui->memoLog, ui->edt1,
                   ui->edt2, ui->edt3},
      [this] { return ReadChannelPage(); },
      *Fcm1,
      [this](QObject* sender, const std::uint8_t* buffer, std::uint16_t length) {
        cm1ReceiveData(sender, buffer, length);
      },
      *FState.usbCommTest,
      FRawSending,
      StatusReplyOk,
      this};
  return TRawSender(std::move(context));
}

void TMainForm::BindRawHandlers() {
  // The log memos are read-only: an undo history of every line added would only take memory.
  ui->Memo3->setUndoRedoEnabled(false);
  ui->memoLog->setUndoRedoEnabled(false);
  connect(ui->btnSendData, &QPushButton::clicked, this, [this] { btnSendDataClick(); });
  connect(ui->btnClearSendData, &QPushButton::clicked, this, [this] { btnClearSendDataClick(); });
  connect(ui->btnClearLog, &QPushButton::clicked, this, [this] { btnClearLogClick(); });
  connect(ui->TestBtn, &QPushButton::clicked, this, [this] { TestBtnClick(); });
  connect(ui->btn5, &QPushButton::clicked, this, [this] { btn5Click(); });
  connect(ui->btn4, &QPushButton::clicked, this, [this] { btn4Click(); });
  connect(ui->UpdateProgramBtn, &QPushButton::clicked, this, [this] { UpdateProgramBtnClick(); });
  FState.usbCommTest->OnReceiveData = [this](QObject* sender, const std::uint8_t* buffer,
                                             std::uint16_t length) {
    usbCommTestReceiveData(sender, buffer, length);
  };
}

void TMainForm::btnSendDataClick() { SendMemoData(); }
bool TMainForm::SendMemoData(QString* error) { return RawSender().SendMemoData(error); }
void TMainForm::btnClearSendDataClick() { RawSender().ClearMemo(); }
void TMainForm::btnClearLogClick() { RawSender().ClearLog(); }
void TMainForm::AddSendLine(const QString& text) { RawSender().AddSendLine(text); }
void TMainForm::AppendLog(const QString& text) { RawSender().AppendLog(text); }

bool TMainForm::SendStream(const std::vector<std::uint8_t>& stream) { return RawSender().SendStream(stream); }
bool TMainForm::SendStreamCom(const std::vector<std::uint8_t>& stream) { return RawSender().SendStreamCom(stream); }
bool TMainForm::SendStreamTcp(const std::vector<std::uint8_t>& stream) { return RawSender().SendStreamTcp(stream); }
bool TMainForm::SendStreamUsb(const std::vector<std::uint8_t>& stream) { return RawSender().SendStreamUsb(stream); }
bool TMainForm::SendStreamBluetooth(const std::vector<std::uint8_t>& stream) {
  return RawSender().SendStreamBluetooth(stream);
}

void TMainForm::SendCommandTcp(const std::uint8_t* bytes, std::size_t count) { RawSender().SendCommandTcp(bytes, count); }
void TMainForm::SendCommandCom(const std::uint8_t* bytes, std::size_t count) { RawSender().SendCommandCom(bytes, count); }
void TMainForm::SendCommandUsb(const std::uint8_t* bytes, std::size_t count) { RawSender().SendCommandUsb(bytes, count); }
void TMainForm::SendCommandBluetooth(const std::uint8_t* bytes, std::size_t count) {
  RawSender().SendCommandBluetooth(bytes, count);
}

void TMainForm::cm1ReceiveData(QObject*, const std::uint8_t* Buffer, std::uint16_t BufferLength) {
  RawSender().cm1ReceiveData(Buffer, BufferLength);
}
void TMainForm::usbCommTestReceiveData(QObject*, const std::uint8_t* Buffer, std::uint16_t Length) {
  RawSender().usbCommTestReceiveData(Buffer, Length);
}
bool TMainForm::BlueToothReceiveData() { return RawSender().BlueToothReceiveData(); }
