#include "link/VornMBus.h"

#include "link/ByteHelpers.h"
#include "link/PubComm.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "platform/Pump.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstring>

// ---- Packet and frame ----------------------------------------------------------------------

std::uint16_t MBusChecksum(const std::uint8_t* packet) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < kMBusPacketSize; ++i) sum += packet[i];
  return static_cast<std::uint16_t>(sum & 0xFFFFu);
}

void BuildMBusPacket(std::uint8_t* packet, std::uint8_t command, std::uint16_t parameter,
                     const std::uint8_t* data) {
  packet[0] = command;
  packet[1] = static_cast<std::uint8_t>(parameter & 0xFFu);
  packet[2] = static_cast<std::uint8_t>(parameter >> 8);
  CopyBytes(packet + kMBusDataOffset, data, static_cast<std::int32_t>(kMBusDataSize));
}

void EncodeMBusFrame(const std::uint8_t* packet, std::uint16_t checksum, std::uint8_t* frame) {
  std::memset(frame, 0, kMBusFrameSize);
  frame[0] = kFrameStart;
  frame[kMBusFrameSize - 1] = kFrameEnd;
  for (std::size_t i = 0; i < kMBusPacketSize; ++i) {
    frame[FrameOffsetOfPacketByte(i)] = packet[i] & 0x7F;
    if (packet[i] & 0x80) frame[FrameGroupByteOfPacketByte(i)] |= 1u << (i % 7);
  }
  frame[297] = static_cast<std::uint8_t>(checksum & 0xFFu);
  frame[298] = static_cast<std::uint8_t>(checksum >> 8);
  if (frame[297] & 0x80) frame[299] |= 0x01;
  if (frame[298] & 0x80) frame[299] |= 0x02;
  for (std::size_t i = 1; i <= 299; ++i) frame[i] |= 0x80;
}

bool DecodeMBusFrame(const std::uint8_t* frame, std::uint8_t* packet,
                     std::uint16_t* transmittedChecksum) {
  for (std::size_t j = 0; j < kMBusPacketSize; ++j) {
    std::uint8_t byte = frame[FrameOffsetOfPacketByte(j)] & 0x7F;
    if (frame[FrameGroupByteOfPacketByte(j)] & (1u << (j % 7))) byte |= 0x80;
    packet[j] = byte;
  }
  std::uint8_t low = frame[297] & 0x7F;
  if (frame[299] & 0x01) low |= 0x80;
  std::uint8_t high = frame[298] & 0x7F;
  if (frame[299] & 0x02) high |= 0x80;
  const std::uint16_t transmitted = static_cast<std::uint16_t>(low | (high << 8));
  if (transmittedChecksum) *transmittedChecksum = transmitted;
  return MBusChecksum(packet) == transmitted;
}

// ---- Packed BCD ------------------------------------------------------------------------------

std::uint8_t ByteToBcd(std::uint16_t value) {
  return static_cast<std::uint8_t>((((value / 10) % 10) << 4) | (value % 10));
}

void IntToBcd(std::int32_t value, int digits, std::uint8_t* out) {
  const int bytes = (digits - 1) / 2 + 1;
  for (int k = bytes - 1; k >= 0; --k) {
    // The pair keeps its sign (truncating division); as a 16-bit value it wraps like the
    // printer expects for device numbers from 128.0.0.0 up.
    out[k] = ByteToBcd(static_cast<std::uint16_t>(static_cast<std::int16_t>(value % 100)));
    value /= 100;
  }
}

void DeviceNumberToBcd(std::int32_t deviceNumber, std::uint8_t* out4) {
  std::uint8_t bcd[4];
  IntToBcd(deviceNumber, 8, bcd);
  for (int i = 0; i < 4; ++i) out4[i] = bcd[3 - i];
}

void ClockToBcd(const QDateTime& when, std::uint8_t* out6) {
  const QDate date = when.date();
  const QTime time = when.time();
  out6[0] = ByteToBcd(static_cast<std::uint16_t>(date.year() % 100));
  out6[1] = ByteToBcd(static_cast<std::uint16_t>(date.month()));
  out6[2] = ByteToBcd(static_cast<std::uint16_t>(date.day()));
  out6[3] = ByteToBcd(static_cast<std::uint16_t>(time.hour()));
  out6[4] = ByteToBcd(static_cast<std::uint16_t>(time.minute()));
  out6[5] = ByteToBcd(static_cast<std::uint16_t>(time.second()));
}

// ---- Device numbers ------------------------------------------------------------------------

namespace {

bool AllDigits(const QString& text) {
  if (text.isEmpty()) return false;
  for (QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return true;
}

}  // namespace

std::int32_t ParseDeviceNumber(const QString& text, bool dotted) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty() || trimmed == QLatin1String("0.0.0.0")) return 0;
  if (dotted) {
    QString rest = text + QLatin1Char('.');
    if (rest.size() > 16 || rest.size() < 8) throw EInvalidDeviceNumber();
    std::uint64_t value = 0;
    for (int part = 0; part < 4; ++part) {
      const int dot = rest.indexOf(QLatin1Char('.'));
      if (dot < 1 || dot > 3) throw EInvalidDeviceNumber();
      // Decimal digits only (blanks around them aside), and never more than a byte: a part must
      // not carry into the next one.
      const QString digits = rest.left(dot).trimmed();
      if (!AllDigits(digits)) throw EInvalidDeviceNumber();
      const int byte = digits.toInt();
      if (byte > 255) throw EInvalidDeviceNumber();
      value = value * 256 + static_cast<std::uint64_t>(byte);
      rest.remove(0, dot + 1);
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value & 0xFFFFFFFFu));
  }
  if (text.size() > 8) throw EInvalidDeviceNumber();
  QString digits = text;
  bool negative = false;
  if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
    negative = digits.startsWith(QLatin1Char('-'));
    digits.remove(0, 1);
  }
  if (!AllDigits(digits)) throw EInvalidDeviceNumber();
  const std::int32_t magnitude = digits.toInt();  // at most 8 digits: no overflow
  return negative ? -magnitude : magnitude;
}

QString FormatDeviceAddress(std::int32_t deviceNumber, bool dotted) {
  if (!dotted) return QString::number(deviceNumber);
  const auto value = static_cast<std::uint32_t>(deviceNumber);
  return QStringLiteral("%1.%2.%3.%4")
      .arg((value >> 24) & 0xFF)
      .arg((value >> 16) & 0xFF)
      .arg((value >> 8) & 0xFF)
      .arg(value & 0xFF);
}

// ---- The framed link component -------------------------------------------------------------

TVornMBusComm::TVornMBusComm(QObject* owner, TFramedChannels channels) : QObject(owner) {
  serial_ = channels.makeSerial ? channels.makeSerial() : nullptr;
  if (!serial_) serial_ = MakeUnavailableSerialChannel();
  usb_ = channels.makeUsb ? channels.makeUsb() : nullptr;
  if (!usb_) usb_ = MakeUnavailableUsbChannel();

  serial_->SetBaudRate(baudRate_);
  serial_->SetPhoneNumber(phoneNumber_);
  serial_->SetIsModem(isModem_);
  // The printer answers each frame and sends nothing unasked, and every answer is waited for in
  // the event loop: read there, without the reader thread's hand-over.
  serial_->SetReceiveInEventLoop(true);
  serial_->OnReceiveNewData = [this](const std::uint8_t* bytes, std::size_t length) {
    ModemDataReceived(bytes, length);
  };
  serial_->OnSendBufEmpty = [this] { SendDone = 1; };
  serial_->OnAnswerOK = [this] {
    if (OnMdmAnswerOK) OnMdmAnswerOK(this);
  };

  usb_->OnReceiveData = [this](const std::uint8_t* bytes, std::size_t length) {
    UsbDataReceived(bytes, length);
  };
  usb_->OnSendDataEmpty = [this] { SendDone = 1; };

  netUdp_ = std::make_unique<TNetUDP>(static_cast<std::uint16_t>(channels.udpLocalPort));
  netUdp_->SetRemotePort(remotePort_);
  netUdp_->SetReportLevel(16);
  netUdp_->OnDataReceived = [this](TNetUDP* sender, int numberBytes, const QString& fromIP,
                                   int port) { UdpDataReceived(sender, numberBytes, fromIP, port); };

  replyTimer_.setSingleShot(true);
  replyTimer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&replyTimer_, &QTimer::timeout, this, [this] {
    if (!waitingForReply_) return;  // left over from a wait that has ended
    if (replyDeadline_.hasExpired()) {
      OnReplyTimeout();
    } else {
      ArmReplyTimer();  // it was due for an earlier wait
    }
  });
}

TVornMBusComm::~TVornMBusComm() {
  replyTimer_.stop();
  // The channels go first, so none of their callbacks reaches a half-destroyed link.
  serial_->OnReceiveNewData = nullptr;
  serial_->OnSendBufEmpty = nullptr;
  serial_->OnAnswerOK = nullptr;
  usb_->OnReceiveData = nullptr;
  usb_->OnSendDataEmpty = nullptr;
  netUdp_->OnDataReceived = nullptr;
  serial_.reset();
  usb_.reset();
  netUdp_.reset();
}

BthSerialClient* TVornMBusComm::BluetoothClient() const {
  if (bluetooth_) return bluetooth_;
  return PubComm ? &PubComm->BthSerialPortClient() : nullptr;
}

void TVornMBusComm::SetBaudRate(TBaudRate rate) {
  baudRate_ = rate;
  serial_->SetBaudRate(rate);
}

void TVornMBusComm::SetRetryCount(int count) {
  retryCount_ = std::clamp(count, 0, kMaxRetryCount);
}

void TVornMBusComm::SetPhoneNumber(const QString& number) {
  phoneNumber_ = number;
  serial_->SetPhoneNumber(number);
}

void TVornMBusComm::SetisModem(bool on) {
  isModem_ = on;
  serial_->SetIsModem(on);
}

void TVornMBusComm::SetRemotePort(int port) {
  remotePort_ = port;
  netUdp_->SetRemotePort(port);
}

void TVornMBusComm::SetRemoteHost(const QString& host) {
  remoteHost_ = host;
  netUdp_->SetRemoteHost(host);
}

void TVornMBusComm::SetSecretRange(int dataOffset, int length) {
  secretOffset_ = std::clamp(dataOffset, 0, static_cast<int>(kMBusDataSize));
  secretLength_ = std::clamp(length, 0, static_cast<int>(kMBusDataSize) - secretOffset_);
}

void TVornMBusComm::ClearSecretRange() {
  secretOffset_ = 0;
  secretLength_ = 0;
}

std::vector<bool> TVornMBusComm::SecretMask(std::size_t count) const {
  if (secretLength_ <= 0) return {};
  const std::size_t first = kMBusDataOffset + static_cast<std::size_t>(secretOffset_);
  const std::size_t last = first + static_cast<std::size_t>(secretLength_);  // exclusive
  if (count == kMBusPacketSize) {
    std::vector<bool> mask(count, false);
    for (std::size_t i = first; i < last; ++i) mask[i] = true;
    return mask;
  }
  if (count == kMBusFrameSize || count == kMBusWireFrameSize) {
    // The seven-bit byte and the group byte that carry each secret byte, and the checksum, from
    // which a secret byte could be worked back.
    std::vector<bool> mask(count, false);
    for (std::size_t i = first; i < last; ++i) {
      mask[FrameOffsetOfPacketByte(i)] = true;
      mask[FrameGroupByteOfPacketByte(i)] = true;
    }
    mask[297] = mask[298] = mask[299] = true;
    return mask;
  }
  return {};
}

// ---- Opening and closing

void TVornMBusComm::SetActive(bool open) {
  if (open) {
    switch (mode_) {
      case tmRS232:
        serial_->SetCommName(commName_);
        serial_->WriteOptions(0);
        if (isActive_) {
          serial_->Open(false);
          isActive_ = false;
        }
        try {
          serial_->SetFlgCreateThd(true);
          serial_->SetWaitForCall(false);
          serial_->Open(true);
          platform::Pump::Sleep(100);
          if (serial_->IsModem()) serial_->ModemRequest(QStringLiteral("INITIAL"));
          isActive_ = true;
        } catch (...) {
          isActive_ = false;
          platform::Prompts().Message(QStringLiteral("Error opening ") + commName_ +
                                          QStringLiteral("!\r\nplease select other ports."),
                                      QString(), platform::MsgIcon::Error,
                                      platform::MsgButtons::Ok);
          throw;
        }
        break;
      case tmUSB:
        // Only a device that really opened makes the link active.
        try {
          usb_->Open();
        } catch (...) {
          isActive_ = false;
          throw;
        }
        isActive_ = true;
        break;
      case tmBlueTooth: {
        BthSerialClient* client = BluetoothClient();
        isActive_ = client && client->Active();
        break;
      }
      case tmTCPIP:
        break;  // the socket is bound by its first send
    }
    log_.Clear();
    return;
  }

  switch (mode_) {
    case tmRS232:
      isActive_ = false;
      serial_->Open(false);
      break;
    case tmUSB:
      isActive_ = false;
      usb_->Close();
      break;
    case tmBlueTooth:
      isActive_ = false;  // the client stays open; the main window owns it
      break;
    case tmTCPIP:
      break;
  }
  if (!log_.IsEmpty()) log_.Save();
}

// ---- Sending

void TVornMBusComm::SendRaw(const std::uint8_t* bytes, std::uint16_t length) {
  lastSendLength_ = length;
  // A send can wait in the event loop (the serial line draining the previous block, a host
  // look-up); a Cancel pressed meanwhile belongs to the wait that follows.
  cancelWhileSending_ = false;
  struct Sending {
    bool& flag;
    explicit Sending(bool& f) : flag(f) { flag = true; }
    ~Sending() { flag = false; }
  } sending{sending_};
  try {
    switch (mode_) {
      case tmRS232:
        SendDone = 0;
        serial_->SendData(bytes, length);
        break;
      case tmUSB:
        SendDone = 0;
        usb_->WriteData(bytes, length);
        break;
      case tmTCPIP:
        netUdp_->Send(bytes, static_cast<int>(length));
        break;
      case tmBlueTooth: {
        SendDone = 0;
        BthSerialClient* client = BluetoothClient();
        if (client && client->Active()) {
          client->SetWriteBuffer(length);
          client->Write(std::vector<std::uint8_t>(bytes, bytes + length));
        }
        break;
      }
    }
  } catch (...) {
    // The log shows what was meant to go out, also when the channel refused it.
    if (LogOn) log_.AddSent(bytes, length, SecretMask(length));
    throw;
  }
  if (LogOn) log_.AddSent(bytes, length, SecretMask(length));
}

void TVornMBusComm::EncodeFrame() {
  const std::uint16_t checksum =
      static_cast<std::uint16_t>(PacketBuf[kMBusPacketSize] | (PacketBuf[kMBusPacketSize + 1] << 8));
  EncodeMBusFrame(PacketBuf.data(), checksum, frameOut_.data());
}

void TVornMBusComm::DecodeFrame() {
  PacketBuf.fill(0);
  std::uint16_t transmitted = 0;
  if (!DecodeMBusFrame(receiver_.Buffer(), PacketBuf.data(), &transmitted)) ChecksumError = 1;
  PacketBuf[kMBusPacketSize] = static_cast<std::uint8_t>(transmitted & 0xFF);
  PacketBuf[kMBusPacketSize + 1] = static_cast<std::uint8_t>(transmitted >> 8);
}

void TVornMBusComm::BuildPacket(std::uint8_t* buffer, std::uint8_t command,
                                std::uint16_t parameter, const std::uint8_t* data) {
  std::fill(buffer, buffer + PacketBuf.size(), std::uint8_t{0});
  BuildMBusPacket(buffer, command, parameter, data);
  if (Framed()) {
    const std::uint16_t sum = MBusChecksum(buffer);
    buffer[kMBusPacketSize] = static_cast<std::uint8_t>(sum & 0xFF);
    buffer[kMBusPacketSize + 1] = static_cast<std::uint8_t>(sum >> 8);
  }
}

void TVornMBusComm::SendFrame() {
  EncodeFrame();
  frameOut_[kMBusFrameSize] = kFrameTrailer;
  SendRaw(frameOut_.data(), static_cast<std::uint16_t>(kMBusWireFrameSize));
}

bool TVornMBusComm::SendBroadcastFrame() {
  SendFrame();
  ExpectFrame = 0;
  if (WaitReply(broadCastInterval_) < 0) {
    CancelFlag = 1;
    return false;
  }
  return true;
}

namespace {

// Clears a secret range when the packet call that used it ends, however it ends.
class SecretScope {
 public:
  explicit SecretScope(TVornMBusComm& link) : link_(link) {}
  ~SecretScope() { link_.ClearSecretRange(); }
  SecretScope(const SecretScope&) = delete;
  SecretScope& operator=(const SecretScope&) = delete;

 private:
  TVornMBusComm& link_;
};

}  // namespace

bool TVornMBusComm::SendPacket(std::uint8_t command, std::uint16_t parameter) {
  SecretScope secret(*this);
  BuildPacket(PacketBuf.data(), command, parameter, DataArea.data());

  if (broadCast_ && Framed()) return SendBroadcastFrame();

  for (int n = 0;; ++n) {
    if (n > 0 && LogOn) log_.AddRetry(n);
    if (mode_ == tmTCPIP) {
      SendRaw(PacketBuf.data(), static_cast<std::uint16_t>(kMBusPacketSize));
    } else {
      SendFrame();
    }
    ExpectFrame = 0;
    const int r = WaitReply(retryInterval_);
    if (r == 1) return true;
    if (CancelFlag) break;
    if (r == -1) break;
    if (n >= retryCount_) {
      if (r == -2) TimedOutMarker = 1;
      break;
    }
  }
  CancelFlag = 1;
  return false;
}

bool TVornMBusComm::RequestPacket(std::uint8_t command, std::uint16_t parameter) {
  SecretScope secret(*this);
  BuildPacket(RequestBuf.data(), command, parameter, DataArea.data());

  bool ok = false;
  for (int n = 0;; ++n) {
    ChecksumError = 0;
    if (n > 0 && LogOn) log_.AddRetry(n);
    if (mode_ == tmTCPIP) {
      EchoBytes = {RequestBuf[0], RequestBuf[1], RequestBuf[2]};
      SendRaw(RequestBuf.data(), static_cast<std::uint16_t>(kMBusPacketSize));
    } else {
      PacketBuf = RequestBuf;
      EncodeFrame();
      EchoBytes = {frameOut_[1], frameOut_[2], frameOut_[3]};
      frameOut_[kMBusFrameSize] = kFrameTrailer;
      SendRaw(frameOut_.data(), static_cast<std::uint16_t>(kMBusWireFrameSize));
    }
    ExpectFrame = 1;
    const int r = WaitReply(retryInterval_);
    if (r == 2) {
      if (mode_ == tmTCPIP) {
        ok = true;
        break;
      }
      DecodeFrame();
      if (!ChecksumError) {
        ok = true;
        break;
      }
    }
    if (CancelFlag) break;
    if (n >= retryCount_) break;
  }

  const std::uint8_t* reply =
      mode_ == tmTCPIP ? receiver_.Buffer() + kMBusDataOffset : PacketBuf.data() + kMBusDataOffset;
  CopyBytes(DataArea.data(), reply, static_cast<std::int32_t>(kMBusDataSize));
  if (!ok) {
    CancelFlag = 1;
    return false;
  }
  return true;
}

// ---- Waiting

int TVornMBusComm::SendDoneBoundMs() const {
  // Ten bit times per byte (start, eight data bits, stop) at the line's rate, plus the retry
  // interval as a margin for the transport's own queueing.
  const qint64 bits = static_cast<qint64>(lastSendLength_) * 10 * 1000;
  const qint64 lineMs = (bits + BaudRateBitsPerSecond(baudRate_) - 1) / BaudRateBitsPerSecond(baudRate_);
  return static_cast<int>(std::min<qint64>(lineMs + std::max(0, retryInterval_), 24LL * 3600 * 1000));
}

int TVornMBusComm::WaitReply(int timeoutMs) {
  CancelFlag = cancelWhileSending_ ? 1 : 0;
  cancelWhileSending_ = false;
  ReplyByte = 0;
  receiver_.Start(ExpectFrame != 0, EchoBytes);
  if (CancelFlag) return -3;

  if (mode_ == tmRS232 || mode_ == tmUSB) {
    // Until the transport has sent the bytes out; a transport that never reports it ends this
    // try like a time-out.
    platform::Pump::WaitUntil([this] { return SendDone != 0 || CancelFlag != 0; },
                              SendDoneBoundMs());
    if (CancelFlag) return -3;
    if (!SendDone) {
      TimeOutFlag = 1;
      return -2;
    }
  }

  TimeOutFlag = 0;
  replyDeadline_ = QDeadlineTimer(std::max(0, timeoutMs), Qt::PreciseTimer);
  waitingForReply_ = true;
  ArmReplyTimer();
  // The timer is not stopped when the wait ends: the next packet's wait, due later, takes it
  // over instead of starting a timer of its own, and one left over runs out without effect.
  struct WaitEnd {
    bool& waiting;
    ~WaitEnd() { waiting = false; }
  } waitEnd{waitingForReply_};

  // The timer ends the wait; the deadline below is only a safety net should it not fire.
  QElapsedTimer elapsed;
  elapsed.start();
  const qint64 safetyMs = static_cast<qint64>(std::max(0, timeoutMs)) + 1000;
  auto done = [this] { return TimeOutFlag != 0 || CancelFlag != 0 || receiver_.Done(); };

  if (mode_ == tmBlueTooth) {
    // Keep reading until the reply is complete, the time-out passes or the transfer is
    // cancelled; a reply may come in several pieces. Reads happen only when bytes are there, so
    // the GUI never blocks in the client.
    for (;;) {
      BthSerialClient* client = BluetoothClient();
      platform::Pump::WaitUntil(
          [&] { return done() || (client && client->Active() && client->Available() > 0); },
          static_cast<int>(std::max<qint64>(0, safetyMs - elapsed.elapsed())));
      if (done()) break;
      if (elapsed.elapsed() >= safetyMs) {
        TimeOutFlag = 1;
        break;
      }
      PollBluetoothReply();
    }
  } else {
    platform::Pump::WaitUntil(done, static_cast<int>(safetyMs));
    if (!done()) TimeOutFlag = 1;
  }

  if (CancelFlag) return -3;
  if (TimeOutFlag) return (broadCast_ && Framed()) ? 1 : -2;
  if (ReplyByte == kReplyRefusal) return -1;
  if (ReplyByte == kReplyAck) return 1;
  return 2;
}

void TVornMBusComm::CancelTransfer() {
  CancelFlag = 1;
  if (sending_) cancelWhileSending_ = true;
  if (serial_) serial_->CancelSend();  // also ends a send that waits for the line to drain
}

void TVornMBusComm::OnReplyTimeout() {
  TimeOutFlag = 1;
  replyTimer_.stop();
}

void TVornMBusComm::ArmReplyTimer() {
  if (replyTimer_.isActive() && replyTimerDue_.deadlineNSecs() <= replyDeadline_.deadlineNSecs()) return;
  replyTimer_.start(static_cast<int>(std::min<qint64>(replyDeadline_.remainingTime(), 24LL * 3600 * 1000)));
  replyTimerDue_ = QDeadlineTimer(replyTimer_.interval(), Qt::PreciseTimer);
}

// ---- Receiving

void TVornMBusComm::LogReceived(const std::uint8_t* bytes, std::uint16_t count) {
  if (LogOn) log_.AddReceived(bytes, count, SecretMask(count));
}

void TVornMBusComm::TakeAnswer(MBusReceiver::Answer answer) {
  if (answer == MBusReceiver::Answer::None) return;
  if (answer == MBusReceiver::Answer::Ack) ReplyByte = kReplyAck;
  if (answer == MBusReceiver::Answer::Refusal) ReplyByte = kReplyRefusal;
  LogReceived(receiver_.AnswerBytes(), static_cast<std::uint16_t>(receiver_.AnswerLength()));
}

void TVornMBusComm::ReceiveFramedChunk(const std::uint8_t* bytes, std::size_t length, bool usb) {
  if (receiver_.Done()) return;
  TakeAnswer(receiver_.FeedFramed(bytes, length, usb));
}

void TVornMBusComm::ModemDataReceived(const std::uint8_t* bytes, std::size_t length) {
  ReceiveFramedChunk(bytes, length, false);
}

void TVornMBusComm::UsbDataReceived(const std::uint8_t* bytes, std::size_t length) {
  ReceiveFramedChunk(bytes, length, true);
}

void TVornMBusComm::UdpDataReceived(TNetUDP* sender, int numberBytes, const QString& fromIP,
                                    int port) {
  std::uint8_t datagram[TNetUDP::kReceiveBufferSize];
  const int length = std::min<int>(netUdp_->ReadBuffer(datagram, sizeof datagram),
                                   static_cast<int>(sizeof datagram));
  // Only the printer may answer: a datagram from any other address never reaches the state
  // machine (the source port is not checked).
  const std::optional<std::uint32_t> printer = netUdp_->RemoteAddress();
  if (!printer) return;
  if (printerText_.isEmpty() || printerTextAddress_ != *printer) {  // made once per printer
    printerText_ = FormatDeviceAddress(static_cast<std::int32_t>(*printer), true);
    printerTextAddress_ = *printer;
  }
  if (fromIP != printerText_) return;

  if (receiver_.Done()) return;
  if (ExpectFrame && numberBytes <= 0) return;
  TakeAnswer(receiver_.FeedBare(datagram, static_cast<std::size_t>(std::max(0, length))));
}

void TVornMBusComm::PollBluetoothReply() {
  BthSerialClient* client = BluetoothClient();
  if (!client || !client->Active() || client->Available() == 0) return;
  std::vector<std::uint8_t> buffer(4096, 0);
  std::uint32_t size = std::min<std::uint32_t>(client->ReadBuffer(), 4096);
  client->Read(buffer, size, false);
  size = std::min<std::uint32_t>(size, static_cast<std::uint32_t>(buffer.size()));
  ReceiveFramedChunk(buffer.data(), size, false);
}

// ---- Connection commands -------------------------------------------------------------------

namespace {

constexpr std::uint8_t kCmdConnection = 0x0E;
constexpr std::uint16_t kParamHandshake = 1;
constexpr std::uint16_t kParamGoodbye = 2;
constexpr std::uint16_t kParamDeviceInfo = 0x10;
constexpr int kHandshakeTries = 6;
constexpr int kDeviceInfoTries = 11;
constexpr int kGoodbyeTries = 3;
constexpr int kGoodbyeWaitMs = 100;
constexpr int kWakeTries = 2;

}  // namespace

std::uint8_t TVornMBusComm::BaudCode() const {
  return baudRate_ >= tbr9600 ? static_cast<std::uint8_t>(baudRate_ - tbr9600) : 0;
}

void TVornMBusComm::ApplySerialBaudRate() {
  if (!isModem_) serial_->SetBaudRate(baudRate_);
}

// Device number, clock, baud code and flag (or, in the broadcast form, the scale marker and the
// broadcast list) into a connection command's data area.
void TVornMBusComm::FillConnectionArea(std::uint8_t* data, std::int32_t deviceNumber,
                                       std::uint8_t flag, bool broadcastForm, bool withClock) {
  DeviceNumberToBcd(broadcastForm ? 0 : deviceNumber, data);
  if (withClock) {
    ClockToBcd(platform::Clock::Now(), data + 4);
    data[10] = BaudCode();
  }
  if (broadcastForm) {
    data[11] = broadCastScaleType_ == tbs5120 ? 0xA5 : 0x5A;
    for (std::size_t i = 0; i < kBroadcastEntries; ++i) {
      BroadcastTable[i].status = 0;
      DeviceNumberToBcd(BroadcastTable[i].number, data + 32 + 4 * i);
    }
  } else if (withClock) {
    data[11] = flag ? 0 : 1;
  }
}

bool TVornMBusComm::HandshakeTcpip(std::int32_t deviceNumber, std::uint8_t flag) {
  netUdp_->SetRemoteHost(FormatDeviceAddress(deviceNumber, true));
  // Written in place: byte 10 and bytes 12..255 keep what the data area held.
  DeviceNumberToBcd(deviceNumber, DataArea.data());
  ClockToBcd(platform::Clock::Now(), DataArea.data() + 4);
  DataArea[11] = flag ? 0 : 1;
  return SendPacket(kCmdConnection, kParamHandshake);
}

bool TVornMBusComm::Handshake(std::int32_t deviceNumber, std::uint8_t flag) {
  if (mode_ == tmTCPIP) return HandshakeTcpip(deviceNumber, flag);

  std::array<std::uint8_t, kMBusDataSize> data{};
  FillConnectionArea(data.data(), deviceNumber, flag, broadCast_, true);
  BuildPacket(PacketBuf.data(), kCmdConnection, kParamHandshake, data.data());

  if (broadCast_) {
    serial_->SetBaudRate(baudRate_);
    return SendBroadcastFrame();
  }

  for (int n = 0;; ++n) {
    EncodeFrame();
    if (n > 0 && LogOn) log_.AddRetry(n);
    ApplySerialBaudRate();
    frameOut_[kMBusFrameSize] = kFrameTrailer;
    SendRaw(frameOut_.data(), static_cast<std::uint16_t>(kMBusWireFrameSize));
    ExpectFrame = 0;
    const int r = WaitReply(retryInterval_);
    if (r == 1) {
      ApplySerialBaudRate();
      return true;
    }
    if (CancelFlag) break;
    if (n >= kHandshakeTries - 1) break;  // a refusal also costs a try
  }
  CancelFlag = 1;
  return false;
}

bool TVornMBusComm::ConnectDevice(std::int32_t deviceNumber, std::uint8_t flag, bool readModel) {
  if (!Handshake(deviceNumber, flag)) return false;
  if (mode_ == tmRS232 || mode_ == tmUSB || readModel) return CheckDeviceModel();
  return true;
}

bool TVornMBusComm::CheckDeviceModel() {
  DataArea.fill(0);
  DataArea[2] = 0x10;
  return RequestPacket(kCmdConnection, kParamDeviceInfo);
}

bool TVornMBusComm::ReadDeviceInfo(std::int32_t deviceNumber) {
  if (mode_ == tmTCPIP) {
    netUdp_->SetRemoteHost(FormatDeviceAddress(deviceNumber, true));
    DataArea.fill(0);
    return RequestPacket(kCmdConnection, kParamDeviceInfo);
  }

  std::array<std::uint8_t, kMBusDataSize> data{};
  if (broadCast_) FillConnectionArea(data.data(), 0, 0, true, false);
  BuildPacket(PacketBuf.data(), kCmdConnection, kParamDeviceInfo, data.data());

  if (broadCast_) {
    serial_->SetBaudRate(baudRate_);
    return SendBroadcastFrame();
  }

  for (int n = 0;; ++n) {
    // A checksum error of an earlier try must not fail this one.
    ChecksumError = 0;
    EncodeFrame();
    EchoBytes = {frameOut_[1], frameOut_[2], frameOut_[3]};
    if (n > 0 && LogOn) log_.AddRetry(n);
    ApplySerialBaudRate();
    frameOut_[kMBusFrameSize] = kFrameTrailer;
    SendRaw(frameOut_.data(), static_cast<std::uint16_t>(kMBusWireFrameSize));
    ExpectFrame = 1;
    const int r = WaitReply(retryInterval_);
    if (r == 2) {
      DecodeFrame();
      if (ChecksumError) break;
      CopyBytes(DataArea.data(), PacketBuf.data() + kMBusDataOffset,
                static_cast<std::int32_t>(kMBusDataSize));
      ApplySerialBaudRate();
      return true;
    }
    if (CancelFlag) break;
    if (n >= kDeviceInfoTries - 1) break;
  }
  CancelFlag = 1;
  return false;
}

bool TVornMBusComm::SayGoodbye(std::int32_t deviceNumber, std::uint8_t byte) {
  if (mode_ == tmTCPIP) {
    DataArea.fill(0);
    DeviceNumberToBcd(deviceNumber, DataArea.data());
    DataArea[4] = byte;
    return SendPacket(kCmdConnection, kParamGoodbye);
  }

  std::array<std::uint8_t, kMBusDataSize> data{};
  DeviceNumberToBcd(deviceNumber, data.data());
  data[4] = byte;
  decltype(PacketBuf) goodbye{};
  BuildPacket(goodbye.data(), kCmdConnection, kParamGoodbye, data.data());

  for (int n = 0; n < kGoodbyeTries; ++n) {
    PacketBuf = goodbye;
    SendFrame();
    ExpectFrame = 0;
    if (WaitReply(kGoodbyeWaitMs) == 1) break;
  }
  return true;
}

bool TVornMBusComm::WakeDevice(std::int32_t deviceNumber, std::uint8_t flag) {
  if (mode_ == tmTCPIP) return HandshakeTcpip(deviceNumber, flag);

  static constexpr std::uint8_t kStatusRequest[] = {0x10, 0x04, 0x01};
  std::copy(std::begin(kStatusRequest), std::end(kStatusRequest), frameOut_.begin());

  if (broadCast_) {
    serial_->SetBaudRate(baudRate_);
    SendRaw(frameOut_.data(), 3);
    ExpectFrame = 0;
    if (WaitReply(broadCastInterval_) < 0) {
      CancelFlag = 1;
      return false;
    }
    return true;
  }

  for (int n = 0;; ++n) {
    if (n > 0 && LogOn) log_.AddRetry(n);
    ApplySerialBaudRate();
    SendRaw(frameOut_.data(), 3);
    ExpectFrame = 0;
    const int r = WaitReply(retryInterval_);
    if (r == 1) {
      ApplySerialBaudRate();
      return true;
    }
    if (CancelFlag) break;
    if (n >= kWakeTries - 1) break;
  }
  CancelFlag = 1;
  return false;
}
