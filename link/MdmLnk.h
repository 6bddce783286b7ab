#pragma once
// TMdmLnk: the serial (and modem) channel of the framed link. It owns a TComm, opens and closes
// it with the link's port name and baud rate, sends byte blocks one at a time (each after the
// previous one has drained, or after the time that block needs on the line plus a margin), and
// hands received bytes on. With a Hayes modem on the port (IsModem) it records modem requests,
// recognises the modem's answer lines, and withholds received data until the modem reports a
// connection. It keeps a debug log (saved into the "debug" folder when it grows long) and knows
// a small packet protocol of its own, the DataPack, switched on by LoadFTCP.
//
// A processing thread runs while the port is open: every 50 ms it takes the receive buffer that
// the GUI thread has been filling (the two buffers change hands under a lock) and parses it for
// modem answers and DataPacks. Everything it finds is posted back and raised as events on the
// GUI thread; only OnDoExFunc runs on the processing thread itself.

#include "link/FramedTransport.h"
#include "link/SerialComm.h"
#include "platform/MessageWindow.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// ---- Modem answers -----------------------------------------------------------------------------

inline constexpr int kModemAnswerCount = 15;
// The modem answer table, index 0..14.
extern const std::array<const char*, kModemAnswerCount> kModemAnswers;
enum TModemAnswer {
  maOK = 0, maConnect, maRing, maNoCarrier, maError, maEscape, maNoDialTone, maBusy, maNoAnswer,
  maLoginPass, maThisIsPc, maShake, maFile, maAttention, maAlarm
};
// Index of the last table entry contained in the (upper-cased) line; -1 when none is.
int MatchModemAnswer(const QByteArray& line);

// ---- DataPack ----------------------------------------------------------------------------------

inline constexpr std::uint8_t kDataPackStart = 0xAA;
inline constexpr std::size_t kDataPackHeaderSize = 11;
inline constexpr std::uint8_t kDataPackFileChunk = 0xF0;  // first command byte
inline constexpr std::uint8_t kDataPackText = 0xF1;

struct TDataPack {
  std::array<std::uint8_t, 2> address{};
  std::array<std::uint8_t, 4> command{};
  std::uint8_t flag = 0;
  std::vector<std::uint8_t> data;  // at most 65535 bytes
  bool operator==(const TDataPack&) const = default;
};

// CRC-16 with polynomial 0x1021, initial value 0, no reflection, no final XOR.
std::uint16_t DataPackCrc16(const std::uint8_t* bytes, std::size_t size);
// Header (0xAA, address, command, flag, length big-endian, sum of the 10 bytes before it), then
// the data and their CRC big-endian; a pack without data ends after the header.
std::vector<std::uint8_t> EncodeDataPack(const TDataPack& pack);
// A pack from texts of blank-separated hexadecimal numbers ("01 02", "F1 00 00 01"); nothing
// when the command has fewer than 4 numbers or a number is not a byte.
std::optional<TDataPack> MakeDataPack(const QString& address, const QString& command,
                                      std::uint8_t flag, std::vector<std::uint8_t> data);

// The processing thread's parse of received bytes, byte by byte: DataPacks (with LoadFTCP) and
// modem answer lines (with IsModem). It keeps its state between calls, so bytes may come in
// chunks of any size.
class TMdmRecvParser {
 public:
  struct Options {
    bool loadFTCP = false;
    bool isModem = false;
    bool isDebug = false;
    QByteArray expectFilter;  // a line is logged when it contains this (or with isDebug)
  };
  struct Output {
    std::vector<TDataPack> packs;
    int checksumErrors = 0;
    int crcErrors = 0;
    QStringList log;
  };
  static constexpr int kMaxLine = 4095;  // longer lines keep their first kMaxLine bytes

  void Feed(const std::uint8_t* bytes, std::size_t size, const Options& options, Output& out);
  // The answer recognised since the last TakeAnswer, or -1. While one is pending, further
  // lines are not matched.
  int PendingAnswer() const { return pendingAnswer_; }
  int TakeAnswer() {
    const int a = pendingAnswer_;
    pendingAnswer_ = -1;
    return a;
  }
  void Reset();

 private:
  void Line(const Options& options, Output& out);

  enum class State { Text, Header, Data } state_ = State::Text;
  std::array<std::uint8_t, kDataPackHeaderSize> header_{};
  std::size_t headerCount_ = 0;
  std::vector<std::uint8_t> body_;  // data and CRC
  std::size_t bodyWanted_ = 0;
  QByteArray line_;
  int pendingAnswer_ = -1;
};

// ---- The link ----------------------------------------------------------------------------------

class TMdmLnk : public QObject, public TSerialChannel {
 public:
  // Time added to a block's own time on the line before the next block goes out without the
  // drained report.
  static constexpr int kDrainMarginMs = 1000;
  static constexpr int kProcessIntervalMs = 50;
  static constexpr int kReceiveBufferSize = 4095;
  static constexpr int kDebugLogLimit = 10000;

  explicit TMdmLnk(QObject* owner = nullptr);
  ~TMdmLnk() override;

  // TSerialChannel
  void SetCommName(const QString& name) override { commName_ = name; }
  QString CommName() const override { return commName_; }
  void SetBaudRate(TBaudRate rate) override;
  TBaudRate BaudRate() const override { return baudRate_; }
  void SetPhoneNumber(const QString& number) override { phoneNumber_ = number; }
  void SetIsModem(bool isModem) override;
  bool IsModem() const override { return isModem_; }
  void SetFlgCreateThd(bool on) override { flgCreateThd_ = on; }
  void SetWaitForCall(bool on) override { waitForCall_ = on; }
  void WriteOptions(std::intptr_t windowHandle) override;
  void Open(bool open) override;
  void SendData(const std::uint8_t* data, std::size_t length) override;
  bool ModemRequest(const QString& name) override;

  // Ends a SendData that waits for the previous block; its block is not sent.
  void CancelSend() override;
  void SetReceiveInEventLoop(bool on) override { comm_.SetReceiveInEventLoop(on); }

  QString PhoneNumber() const { return phoneNumber_; }
  bool FlgCreateThd() const { return flgCreateThd_; }
  bool WaitForCall() const { return waitForCall_; }
  int RingCount() const { return ringCount_; }
  void SetRingCount(int v) { ringCount_ = v; }
  QString OptionFile() const { return optionFile_; }
  void SetOptionFile(const QString& v) { optionFile_ = v; }
  int FilePackSize() const { return filePackSize_; }
  void SetFilePackSize(int v) { filePackSize_ = v; }
  bool WantedToShake() const { return wantedToShake_; }
  void SetWantedToShake(bool v) { wantedToShake_ = v; }
  bool LoadFTCP() const { return loadFTCP_; }
  void SetLoadFTCP(bool v);
  std::int16_t TFMode() const { return tfMode_; }
  void SetTFMode(std::int16_t v) { tfMode_ = v; }
  bool IsDebug() const { return isDebug_; }
  void SetIsDebug(bool v);
  bool FlgAutoWriteDebugFile() const { return flgAutoWriteDebugFile_; }
  void SetFlgAutoWriteDebugFile(bool v);
  QString Host() const { return host_; }
  void SetHost(const QString& v) { host_ = v; }
  int Port() const { return port_; }
  void SetPort(int v) { port_ = v; }

  bool PortOpen() const { return portOpen_; }
  // 0 idle, 1 connected, 2 hung up.
  int ConnectionState() const { return connectionState_; }
  // The last modem request and its steps.
  QString ModemRequestName() const { return request_; }
  QStringList ModemRequestSteps() const { return requestSteps_; }
  QStringList DebugLog() const;
  TComm& Comm() { return comm_; }

  // Sends one DataPack (only with LoadFTCP). False, with "data pack command error" in the
  // log, when the command text has fewer than 4 numbers.
  bool SendDataPack(const QString& address, const QString& command, std::uint8_t flag,
                    std::vector<std::uint8_t> data);

  // Modem and DataPack events (GUI thread, except OnDoExFunc: processing thread).
  TNotifyEvent OnConnection;
  TNotifyEvent OnBusy;
  TNotifyEvent OnNoCarrier;
  TNotifyEvent OnNoDialTone;
  TNotifyEvent OnNoAnswer;
  std::function<void(QObject* sender, int answer)> OnResponseForDial;
  TNotifyEvent OnFinishedExecMdmCmd;
  TNotifyEvent OnOffLine;
  TNotifyEvent OnShakeHands;
  TNotifyEvent OnTransFile;
  TNotifyEvent OnDoExFunc;  // set before Open; runs on the processing thread
  TNotifyEvent OnMsgListClear;
  std::function<void(QObject* sender, const TDataPack& pack)> OnRecvCmdData;
  TNotifyEvent OnChkSumErr;
  TNotifyEvent OnChkCRCErr;

 private:
  struct Shared;
  struct Worker;

  void ReceiveData(const std::uint8_t* bytes, std::uint16_t length);
  void SendDone();
  void HandleMessage(platform::PostedMessage& message);
  void HandleAnswer(int answer);
  void StartWorker();
  void StopWorker();
  void Log(const QString& line);
  void PushOptions();

  QString commName_ = QStringLiteral("COM2");
  TBaudRate baudRate_ = tbr460800;
  QString phoneNumber_;
  int ringCount_ = 0;
  QString optionFile_ = QStringLiteral("Option.ini");
  int filePackSize_ = 0;
  bool wantedToShake_ = false;
  bool waitForCall_ = true;
  bool loadFTCP_ = false;
  bool isModem_ = false;
  std::int16_t tfMode_ = 0;
  bool isDebug_ = false;
  bool flgCreateThd_ = true;
  bool flgAutoWriteDebugFile_ = true;
  QString host_;
  int port_ = 0;

  bool portOpen_ = false;
  std::atomic<bool> maySend_{true};
  std::atomic<bool> sendCancel_{false};
  std::size_t lastBlockSize_ = 0;
  std::chrono::steady_clock::time_point lastBlockTime_{};
  int connectionState_ = 0;
  QString request_;
  QStringList requestSteps_;
  int requestStep_ = 0;

  std::shared_ptr<Shared> shared_;
  std::shared_ptr<Worker> worker_;
  TComm comm_;
  platform::MessageWindow window_;
};

// The framed link's serial channel: a TMdmLnk of its own.
std::unique_ptr<TSerialChannel> MakeSerialFramedChannel();
