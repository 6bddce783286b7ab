#pragma once
// The framed request/reply link to the printer: the 259-byte MBusPacket, its seven-bit 301-byte
// MBusFrame with a 16-bit sum, the packed-BCD codecs for device numbers and clock values, and
// TVornMBusComm, the component that sends packets with retries and waits for the printer's answer.

#include "link/CommLog.h"
#include "link/FramedTransport.h"
#include "link/MBusReceiver.h"
#include "link/NetUDP.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class BthSerialClient;

// ---- Packet and frame ----------------------------------------------------------------------

inline constexpr std::size_t kMBusPacketSize = 259;  // command, parameter (LE), 256 data bytes
inline constexpr std::size_t kMBusDataSize = 256;
inline constexpr std::size_t kMBusDataOffset = 3;
inline constexpr std::size_t kMBusFrameSize = 301;  // 0x03, 37 groups of 8, sum (3 bytes), 0x04
inline constexpr std::size_t kMBusWireFrameSize = 302;  // the frame plus its 0xFF trailer

inline constexpr std::uint8_t kFrameStart = 0x03;
inline constexpr std::uint8_t kFrameEnd = 0x04;
inline constexpr std::uint8_t kFrameTrailer = 0xFF;
inline constexpr std::uint8_t kReplyAck = 0x02;
inline constexpr std::uint8_t kReplyRefusal = 0x55;
inline constexpr std::uint8_t kUsbReplyAck = 0x12;  // USB only, while a reply frame is awaited

using MBusPacket = std::array<std::uint8_t, kMBusPacketSize>;
using MBusFrame = std::array<std::uint8_t, kMBusFrameSize>;

// Arithmetic sum of the 259 packet bytes modulo 65536.
std::uint16_t MBusChecksum(const std::uint8_t* packet);

// Writes command, parameter (low byte first) and 256 data bytes into packet[0..258].
void BuildMBusPacket(std::uint8_t* packet, std::uint8_t command, std::uint16_t parameter,
                     const std::uint8_t* data);

// Fills the 301-byte frame from the 259-byte packet and its checksum.
void EncodeMBusFrame(const std::uint8_t* packet, std::uint16_t checksum, std::uint8_t* frame);

// Rebuilds the packet and the transmitted checksum from a 301-byte frame. Returns true when the
// transmitted checksum matches the sum of the rebuilt packet. Start, end and bit 7s are not
// checked (the receive state machine accepts a frame only when they hold).
bool DecodeMBusFrame(const std::uint8_t* frame, std::uint8_t* packet,
                     std::uint16_t* transmittedChecksum = nullptr);

// Frame offset that carries the low seven bits of packet byte i, and the group byte carrying its
// bit 7.
constexpr std::size_t FrameOffsetOfPacketByte(std::size_t i) { return (i % 7) + (i / 7) * 8 + 1; }
constexpr std::size_t FrameGroupByteOfPacketByte(std::size_t i) { return (i / 7) * 8 + 8; }

// ---- Packed BCD ------------------------------------------------------------------------------

// Packed-BCD byte of the two lowest decimal digits of value (a negative 16-bit pair is taken as
// its unsigned 16-bit value).
std::uint8_t ByteToBcd(std::uint16_t value);

// Writes (digits - 1) / 2 + 1 packed-BCD bytes of value, most significant pair first in out[0].
// Pairs come from repeated division by 100 of the signed value, truncating toward zero; digits
// beyond the bytes written are dropped. out must hold that many bytes (4 for 8 digits).
void IntToBcd(std::int32_t value, int digits, std::uint8_t* out);

// Device number as it travels in a packet: 4 packed-BCD bytes, least significant pair first.
void DeviceNumberToBcd(std::int32_t deviceNumber, std::uint8_t* out4);

// Clock as it travels in a packet: year (two low digits), month, day, hour, minute, second, one
// packed-BCD byte each.
void ClockToBcd(const QDateTime& when, std::uint8_t* out6);

// ---- Device numbers ------------------------------------------------------------------------

// Raised for a device number text that cannot be read; the message is "Invalid S/N".
class EInvalidDeviceNumber : public std::runtime_error {
 public:
  EInvalidDeviceNumber() : std::runtime_error("Invalid S/N") {}
};

// The device number typed by the user. Dotted form: 7 to 15 characters, four parts of one to
// three characters, each a decimal number 0..255, highest byte first ("192.168.1.7"); otherwise up
// to eight characters of a decimal integer. "0.0.0.0" and blank text give 0. Raises
// EInvalidDeviceNumber.
std::int32_t ParseDeviceNumber(const QString& text, bool dotted);
// Dotted: the four bytes highest first joined by "."; otherwise the number in decimal.
QString FormatDeviceAddress(std::int32_t deviceNumber, bool dotted);

// ---- The framed link component -------------------------------------------------------------

class TVornMBusComm : public QObject {
 public:
  enum TBroadCastScaleType { tbs1024 = 0, tbs5120 = 1 };
  static constexpr int kMaxRetryCount = 10;  // TRetryCount is 0..10
  static constexpr std::size_t kBroadcastEntries = 56;

  struct TBroadcastEntry {
    std::int32_t number = 0;
    std::uint8_t status = 0;
  };

  explicit TVornMBusComm(QObject* owner = nullptr,
                         TFramedChannels channels = DefaultFramedChannels());
  ~TVornMBusComm() override;
  TVornMBusComm(const TVornMBusComm&) = delete;
  TVornMBusComm& operator=(const TVornMBusComm&) = delete;

  // ---- Properties
  int DeviceIndex() const { return deviceIndex_; }
  void SetDeviceIndex(int index) { deviceIndex_ = index; }
  const QString& CommName() const { return commName_; }
  void SetCommName(const QString& name) { commName_ = name; }
  bool isActive() const { return isActive_; }
  TBaudRate BaudRate() const { return baudRate_; }
  void SetBaudRate(TBaudRate rate);
  bool BroadCast() const { return broadCast_; }
  void SetBroadCast(bool on) { broadCast_ = on; }
  TBroadCastScaleType BroadCastScaleType() const { return broadCastScaleType_; }
  void SetBroadCastScaleType(TBroadCastScaleType type) { broadCastScaleType_ = type; }
  int BroadCastInterval() const { return broadCastInterval_; }
  void SetBroadCastInterval(int ms) { broadCastInterval_ = ms; }
  int RetryInterval() const { return retryInterval_; }
  void SetRetryInterval(int ms) { retryInterval_ = ms; }
  int RetryCount() const { return retryCount_; }
  void SetRetryCount(int count);  // kept within 0..10
  const QString& PhoneNumber() const { return phoneNumber_; }
  void SetPhoneNumber(const QString& number);
  bool isModem() const { return isModem_; }
  void SetisModem(bool on);
  TMode Mode() const { return mode_; }
  void SetMode(TMode mode) { mode_ = mode; }
  int ControlThreadId() const { return controlThreadId_; }
  void SetControlThreadId(int id) { controlThreadId_ = id; }
  int RemotePort() const { return remotePort_; }
  void SetRemotePort(int port);
  const QString& RemoteHost() const { return remoteHost_; }
  void SetRemoteHost(const QString& host);

  std::function<void(TVornMBusComm* sender)> OnMdmAnswerOK;

  // ---- Channels
  TSerialChannel& MdmLnk() { return *serial_; }
  TUsbChannel& USBComm() { return *usb_; }
  TNetUDP& NetUDP() { return *netUdp_; }
  // The Bluetooth client used in tmBlueTooth: the one set here, else the holder form's.
  void SetBluetoothClient(BthSerialClient* client) { bluetooth_ = client; }
  BthSerialClient* BluetoothClient() const;

  // ---- Operations
  // Opens (true) or closes (false) the channel of Mode. Opening clears the log; closing saves a
  // non-empty log into the LOG folder (EFCreateError when it cannot be written).
  void SetActive(bool open);
  // Sends the data area as a packet and expects the acknowledgement 0x02.
  bool SendPacket(std::uint8_t command, std::uint16_t parameter);
  // Sends the data area as a packet and expects a reply packet echoing command and parameter;
  // its 256 data bytes then replace the data area.
  bool RequestPacket(std::uint8_t command, std::uint16_t parameter);
  // Puts bytes on the channel and logs them.
  void SendRaw(const std::uint8_t* bytes, std::uint16_t length);
  // -3 cancelled, -2 timed out, -1 refusal, 1 acknowledgement, 2 reply frame or packet.
  int WaitReply(int timeoutMs);
  // Ends the running wait with -3; a cancel during a send that waits (the serial line draining
  // the previous block) ends the wait that follows it.
  void CancelTransfer();

  // Receive handlers of the channels.
  void ModemDataReceived(const std::uint8_t* bytes, std::size_t length);
  void UsbDataReceived(const std::uint8_t* bytes, std::size_t length);
  void UdpDataReceived(TNetUDP* sender, int numberBytes, const QString& fromIP, int port);
  // Reads what the Bluetooth client holds (never blocking) and scans it.
  void PollBluetoothReply();
  void OnReplyTimeout();

  void LogReceived(const std::uint8_t* bytes, std::uint16_t count);
  // Packet buffer (packet and checksum) to the outgoing frame, and the frame received back into
  // the packet buffer with the checksum check.
  void EncodeFrame();
  void DecodeFrame();
  static std::uint8_t ByteToBcd(std::uint16_t value) { return ::ByteToBcd(value); }
  static void IntToBcd(std::int32_t value, int digits, std::uint8_t* out) {
    ::IntToBcd(value, digits, out);
  }

  // Marks data-area bytes [dataOffset, dataOffset + length) as secret for the next SendPacket or
  // RequestPacket (every try and the reply): the log writes them, and the frame bytes that carry
  // them or the checksum, as "**". Cleared when that call returns.
  void SetSecretRange(int dataOffset, int length);
  void ClearSecretRange();

  // ---- Connection commands
  bool ConnectDevice(std::int32_t deviceNumber, std::uint8_t flag, bool readModel);
  bool Handshake(std::int32_t deviceNumber, std::uint8_t flag);
  bool CheckDeviceModel();
  bool ReadDeviceInfo(std::int32_t deviceNumber);
  bool SayGoodbye(std::int32_t deviceNumber, std::uint8_t byte);
  bool WakeDevice(std::int32_t deviceNumber, std::uint8_t flag);

  const TCommLog& CommLog() const { return log_; }
  TCommLog& CommLog() { return log_; }

  // ---- Working state
  std::array<std::uint8_t, 313> PacketBuf{};   // packet and its checksum
  std::array<std::uint8_t, 313> RequestBuf{};  // RequestPacket's request between tries
  std::uint8_t ChecksumError = 0;
  std::int32_t TimeOutFlag = 0;
  std::uint8_t ReplyByte = 0;
  std::uint8_t ExpectFrame = 0;
  std::array<std::uint8_t, 3> EchoBytes{};  // the bytes a reply must begin with
  std::uint8_t TimedOutMarker = 0;          // SendPacket gave up after a time-out
  std::int32_t LogOn = 0;
  std::array<std::uint8_t, 312> DataArea{};  // 256 used
  std::uint8_t CancelFlag = 0;
  std::uint8_t SendDone = 0;
  std::int32_t DeviceNumber = 0;
  std::array<TBroadcastEntry, kBroadcastEntries> BroadcastTable{};

 private:
  bool Framed() const { return mode_ != tmTCPIP; }
  void BuildPacket(std::uint8_t* buffer, std::uint8_t command, std::uint16_t parameter,
                   const std::uint8_t* data);
  void SendFrame();  // encode the packet buffer, append 0xFF, send 302 bytes
  // Broadcast form: one frame, no retry; silence counts as success, a refusal or cancel fails.
  bool SendBroadcastFrame();
  void FillConnectionArea(std::uint8_t* data, std::int32_t deviceNumber, std::uint8_t flag,
                          bool broadcastForm, bool withClock);
  bool HandshakeTcpip(std::int32_t deviceNumber, std::uint8_t flag);
  std::uint8_t BaudCode() const;
  void ApplySerialBaudRate();
  void ReceiveFramedChunk(const std::uint8_t* bytes, std::size_t length, bool usb);
  // Takes what the receiver made of the bytes: the reply byte, and the answer in the log.
  void TakeAnswer(MBusReceiver::Answer answer);
  std::vector<bool> SecretMask(std::size_t count) const;
  // Makes the reply timer fire no later than replyDeadline_.
  void ArmReplyTimer();
  int SendDoneBoundMs() const;

  std::array<std::uint8_t, kMBusWireFrameSize> frameOut_{};  // the frame being sent
  MBusReceiver receiver_;                                     // the answer being received
  std::unique_ptr<TSerialChannel> serial_;
  std::unique_ptr<TUsbChannel> usb_;
  std::unique_ptr<TNetUDP> netUdp_;
  BthSerialClient* bluetooth_ = nullptr;
  QTimer replyTimer_;
  QDeadlineTimer replyDeadline_;  // the running wait's time-out
  QDeadlineTimer replyTimerDue_;  // when replyTimer_ fires, while it is active
  bool waitingForReply_ = false;
  QString printerText_;  // the printer's address as the UDP socket reports a sender
  std::uint32_t printerTextAddress_ = 0;
  TCommLog log_;

  int deviceIndex_ = 0;
  QString commName_;
  bool isActive_ = false;
  TBaudRate baudRate_ = tbr9600;
  bool broadCast_ = false;
  TBroadCastScaleType broadCastScaleType_ = tbs1024;
  int broadCastInterval_ = 200;
  int retryInterval_ = 800;
  int retryCount_ = 6;
  QString phoneNumber_;
  bool isModem_ = true;
  TMode mode_ = tmRS232;
  int controlThreadId_ = 0;
  int remotePort_ = 5001;
  QString remoteHost_;

  int secretOffset_ = 0;
  int secretLength_ = 0;
  std::size_t lastSendLength_ = 0;
  bool sending_ = false;             // inside SendRaw
  bool cancelWhileSending_ = false;  // CancelTransfer came during SendRaw: the next wait ends
};
