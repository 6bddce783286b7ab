#include "link/MdmLnk.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Pump.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

// ---- Modem answers -----------------------------------------------------------------------------

const std::array<const char*, kModemAnswerCount> kModemAnswers = {
    "OK",         "CONNECT",     "RING",  "NO CARRIER", "ERROR",  "+++",  "NO DIALTONE", "BUSY",
    "NO ANSWER",  "LOGIN PASS",  "THIS IS PC/", "SHAKE", "_FILE|", "++AT", "ALM",
};

int MatchModemAnswer(const QByteArray& line) {
  const QByteArray upper = line.toUpper();
  int found = -1;
  for (int i = 0; i < kModemAnswerCount; ++i)
    if (upper.contains(kModemAnswers[i])) found = i;
  return found;
}

// ---- DataPack ----------------------------------------------------------------------------------

std::uint16_t DataPackCrc16(const std::uint8_t* bytes, std::size_t size) {
  std::uint16_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= static_cast<std::uint16_t>(bytes[i]) << 8;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021)
                           : static_cast<std::uint16_t>(crc << 1);
  }
  return crc;
}

std::vector<std::uint8_t> EncodeDataPack(const TDataPack& pack) {
  const std::size_t n = std::min<std::size_t>(pack.data.size(), 0xFFFF);
  std::vector<std::uint8_t> out;
  out.reserve(kDataPackHeaderSize + n + 2);
  out.push_back(kDataPackStart);
  out.insert(out.end(), pack.address.begin(), pack.address.end());
  out.insert(out.end(), pack.command.begin(), pack.command.end());
  out.push_back(pack.flag);
  out.push_back(static_cast<std::uint8_t>(n >> 8));
  out.push_back(static_cast<std::uint8_t>(n & 0xFF));
  std::uint8_t sum = 0;
  for (std::uint8_t b : out) sum = static_cast<std::uint8_t>(sum + b);
  out.push_back(sum);
  if (n == 0) return out;
  out.insert(out.end(), pack.data.begin(), pack.data.begin() + static_cast<std::ptrdiff_t>(n));
  const std::uint16_t crc = DataPackCrc16(pack.data.data(), n);
  out.push_back(static_cast<std::uint8_t>(crc >> 8));
  out.push_back(static_cast<std::uint8_t>(crc & 0xFF));
  return out;
}

namespace {

std::optional<std::vector<std::uint8_t>> HexNumbers(const QString& text) {
  std::vector<std::uint8_t> out;
  for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    bool ok = false;
    const uint value = part.toUInt(&ok, 16);
    if (!ok || value > 0xFF) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(value));
  }
  return out;
}

QString Hex4(std::uint16_t value) {
  return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

QString HexBytes(const std::uint8_t* bytes, std::size_t size) {
  QString text;
  text.reserve(static_cast<int>(size * 3));
  for (std::size_t i = 0; i < size; ++i)
    text += QStringLiteral("%1 ").arg(bytes[i], 2, 16, QLatin1Char('0')).toUpper();
  return text;
}

}  // namespace

std::optional<TDataPack> MakeDataPack(const QString& address, const QString& command,
                                      std::uint8_t flag, std::vector<std::uint8_t> data) {
  const auto addressBytes = HexNumbers(address);
  const auto commandBytes = HexNumbers(command);
  if (!addressBytes || !commandBytes || commandBytes->size() < 4 || data.size() > 0xFFFF)
    return std::nullopt;
  TDataPack pack;
  for (std::size_t i = 0; i < pack.address.size() && i < addressBytes->size(); ++i)
    pack.address[i] = (*addressBytes)[i];
  for (std::size_t i = 0; i < pack.command.size(); ++i) pack.command[i] = (*commandBytes)[i];
  pack.flag = flag;
  pack.data = std::move(data);
  return pack;
}

// ---- Receive parser ----------------------------------------------------------------------------

void TMdmRecvParser::Reset() { *this = TMdmRecvParser(); }

void TMdmRecvParser::Line(const Options& options, Output& out) {
  if (line_.size() > 1) {
    const QByteArray upper = line_.toUpper();
    if (pendingAnswer_ < 0) pendingAnswer_ = MatchModemAnswer(upper);
    if (options.isDebug ||
        (!options.expectFilter.isEmpty() && upper.contains(options.expectFilter.toUpper())))
      out.log << QString::fromLatin1(line_);
  }
  line_.clear();
}

void TMdmRecvParser::Feed(const std::uint8_t* bytes, std::size_t size, const Options& options,
                          Output& out) {
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = bytes[i];
    switch (state_) {
      case State::Header: {
        header_[headerCount_++] = b;
        if (headerCount_ < kDataPackHeaderSize) break;
        std::uint8_t sum = 0;
        for (std::size_t k = 0; k < kDataPackHeaderSize - 1; ++k)
          sum = static_cast<std::uint8_t>(sum + header_[k]);
        if (sum != header_[kDataPackHeaderSize - 1]) {
          ++out.checksumErrors;
          out.log << QStringLiteral("Bad DataPack command ChkSum");
          state_ = State::Text;
          break;
        }
        const std::size_t n = (static_cast<std::size_t>(header_[8]) << 8) | header_[9];
        if (n == 0) {
          TDataPack pack;
          std::copy(header_.begin() + 1, header_.begin() + 3, pack.address.begin());
          std::copy(header_.begin() + 3, header_.begin() + 7, pack.command.begin());
          pack.flag = header_[7];
          out.packs.push_back(std::move(pack));
          state_ = State::Text;
        } else {
          body_.clear();
          body_.reserve(n + 2);
          bodyWanted_ = n + 2;
          state_ = State::Data;
        }
        break;
      }
      case State::Data: {
        body_.push_back(b);
        if (body_.size() < bodyWanted_) break;
        const std::size_t n = bodyWanted_ - 2;
        const std::uint16_t computed = DataPackCrc16(body_.data(), n);
        const std::uint16_t received = static_cast<std::uint16_t>((body_[n] << 8) | body_[n + 1]);
        if (computed != received) {
          ++out.crcErrors;
          out.log << QStringLiteral("Bad DataPack data len=%1 CRCValue:%2<>%3")
                         .arg(n)
                         .arg(Hex4(computed), Hex4(received));
        } else {
          TDataPack pack;
          std::copy(header_.begin() + 1, header_.begin() + 3, pack.address.begin());
          std::copy(header_.begin() + 3, header_.begin() + 7, pack.command.begin());
          pack.flag = header_[7];
          pack.data.assign(body_.begin(), body_.begin() + static_cast<std::ptrdiff_t>(n));
          out.packs.push_back(std::move(pack));
        }
        body_.clear();
        state_ = State::Text;
        break;
      }
      case State::Text:
        if (options.loadFTCP && b == kDataPackStart) {
          header_[0] = b;
          headerCount_ = 1;
          state_ = State::Header;
          break;
        }
        if (options.isModem) {
          if (b == '\r' || b == '\n')
            Line(options, out);
          else if (line_.size() < kMaxLine)
            line_.append(static_cast<char>(b));
        }
        break;
    }
  }
}

// ---- The link: state shared with the processing thread ------------------------------------------

namespace {

// Messages from the processing thread to the link's window.
enum : unsigned {
  kMsgAnswer = 1,      // lparam: answer index
  kMsgPack = 2,        // data: address (2), command (4), flag, data
  kMsgChecksumErr = 3,
  kMsgCrcErr = 4,
  kMsgListCleared = 5,
};

using SteadyClock = std::chrono::steady_clock;

QString ProgramFileName() {
  const QString path = QCoreApplication::applicationFilePath();
  return path.isEmpty() ? QStringLiteral("tessaro") : path;
}

}  // namespace

struct TMdmLnk::Shared {
  std::mutex mutex;  // guards everything below
  std::array<std::array<std::uint8_t, kReceiveBufferSize>, 2> buffers{};
  std::array<int, 2> positions{0, 0};
  int filling = 0;  // the buffer the GUI thread appends to; the other one is the thread's
  TMdmRecvParser::Options options;
  QStringList log;
  bool autoWriteLog = true;

  // The timers of the DataPack transfer steps.
  struct TimerSlot {
    char state = '0';
    int intervalMs = 0;
    std::uint32_t startTick = 0;
    int retries = 0;
    QString text;
  };
  std::array<TimerSlot, 4> timerSlots{};

  platform::MessageTarget target;

  // Appends a status line; past the limit the log is saved into the "debug" folder and cleared.
  void AppendLog(const QString& line) { AppendLog(QStringList{line}); }
  void AppendLog(const QStringList& lines) {
    if (lines.isEmpty()) return;
    QStringList full;
    {
      std::lock_guard<std::mutex> lock(mutex);
      log += lines;
      if (log.size() <= kDebugLogLimit || !autoWriteLog) return;
      full.swap(log);
    }
    SaveLog(full);
    target.Post(kMsgListCleared);
  }

  static void SaveLog(const QStringList& lines) {
    const QString folder = platform::ProgramFolder() + QStringLiteral("debug");
    if (!QDir().mkpath(folder)) return;
    const QString stamp = platform::Clock::Now().toString(QStringLiteral("MMddHHmmss"));
    QString path = folder + QLatin1Char('/') + stamp + QStringLiteral(".txt");
    for (int n = 2; QFileInfo::exists(path); ++n)  // never replace a log saved earlier
      path = folder + QLatin1Char('/') + stamp + QStringLiteral("_%1.txt").arg(n);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(platform::ToAnsi(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    file.commit();
  }
};

struct TMdmLnk::Worker {
  std::mutex mutex;
  std::condition_variable cv;
  bool stop = false;      // guarded by mutex
  bool finished = false;  // guarded by mutex
  std::thread thread;
  TNotifyEvent doExFunc;
  QObject* sender = nullptr;

  static void Run(std::shared_ptr<Shared> s, std::shared_ptr<Worker> w);
};

void TMdmLnk::Worker::Run(std::shared_ptr<Shared> s, std::shared_ptr<Worker> w) {
  TMdmRecvParser parser;  // owned by this thread
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(w->mutex);
      if (w->cv.wait_for(lock, std::chrono::milliseconds(kProcessIntervalMs),
                         [&] { return w->stop; }))
        break;
    }
    // Swap the receive buffers: the one the GUI thread filled becomes ours.
    int taken = 0, size = 0;
    TMdmRecvParser::Options options;
    {
      std::lock_guard<std::mutex> lock(s->mutex);
      taken = s->filling;
      s->filling ^= 1;
      size = s->positions[taken];
      options = s->options;
    }
    TMdmRecvParser::Output out;
    parser.Feed(s->buffers[taken].data(), static_cast<std::size_t>(size), options, out);
    {
      std::lock_guard<std::mutex> lock(s->mutex);
      s->positions[taken] = 0;
    }
    s->AppendLog(out.log);
    for (const TDataPack& pack : out.packs) {
      std::vector<std::uint8_t> data(pack.address.begin(), pack.address.end());
      data.insert(data.end(), pack.command.begin(), pack.command.end());
      data.push_back(pack.flag);
      data.insert(data.end(), pack.data.begin(), pack.data.end());
      s->target.Post(kMsgPack, std::move(data));
    }
    for (int i = 0; i < out.checksumErrors; ++i) s->target.Post(kMsgChecksumErr);
    for (int i = 0; i < out.crcErrors; ++i) s->target.Post(kMsgCrcErr);
    const int answer = parser.TakeAnswer();
    if (answer >= 0) s->target.Post(kMsgAnswer, {}, 0, answer);

    // Timer slots: a running slot whose interval has passed starts over and counts a retry.
    {
      std::lock_guard<std::mutex> lock(s->mutex);
      const std::uint32_t now = platform::Clock::TickCount();
      for (auto& slot : s->timerSlots) {
        if (slot.state == '0' || now - slot.startTick < static_cast<std::uint32_t>(slot.intervalMs))
          continue;
        slot.startTick = now;
        ++slot.retries;
      }
    }
    // The file transfer step runs only with LoadFTCP, which this program never switches on.
    if (w->doExFunc) w->doExFunc(w->sender);
  }
  {
    std::lock_guard<std::mutex> lock(w->mutex);
    w->finished = true;
  }
  w->cv.notify_all();
}

// ---- The link ----------------------------------------------------------------------------------

TMdmLnk::TMdmLnk(QObject* owner)
    : QObject(owner),
      shared_(std::make_shared<Shared>()),
      window_([this](platform::PostedMessage& m) { HandleMessage(m); }) {
  shared_->target = window_.Target();
  static constexpr int kIntervals[4] = {2000, 1500, 3000, 2000};
  for (int i = 0; i < 4; ++i) shared_->timerSlots[i].intervalMs = kIntervals[i];

  comm_.SetCommName(commName_);
  comm_.SetBaudRate(static_cast<std::uint32_t>(BaudRateBitsPerSecond(baudRate_)));
  comm_.SetDtrControl(TDtrControl::DtrDisable);
  comm_.SetTxContinueOnXoff(false);
  comm_.SetOutx_XonXoffFlow(false);
  comm_.SetIgnoreNullChar(false);
  comm_.SetRtsControl(TRtsControl::RtsEnable);
  comm_.SetByteSize(TByteSize::_8);
  comm_.SetParity(TParity::None);
  comm_.SetStopBits(TStopBits::_1);
  comm_.SetReadIntervalTimeout(1);
  comm_.OnReceiveData = [this](QObject*, const std::uint8_t* b, std::uint16_t n) {
    ReceiveData(b, n);
  };
  comm_.OnSendDataEmpty = [this](QObject*) { SendDone(); };
  comm_.OnRequestHangup = [this](QObject*) {
    Log(QStringLiteral("Port hang-up: ") + commName_);
    // The device failed: what was queued will never drain, so nothing waits for it.
    if (!maySend_) SendDone();
  };
  comm_.SetDtrControl(TDtrControl::DtrEnable);
  PushOptions();
}

TMdmLnk::~TMdmLnk() {
  try {
    Open(false);
  } catch (...) {
  }
}

void TMdmLnk::SetBaudRate(TBaudRate rate) {
  baudRate_ = rate;
  comm_.SetBaudRate(static_cast<std::uint32_t>(BaudRateBitsPerSecond(rate)));
}

void TMdmLnk::SetIsModem(bool isModem) {
  isModem_ = isModem;
  PushOptions();
}

void TMdmLnk::SetLoadFTCP(bool v) {
  loadFTCP_ = v;
  PushOptions();
}

void TMdmLnk::SetIsDebug(bool v) {
  isDebug_ = v;
  PushOptions();
}

void TMdmLnk::SetFlgAutoWriteDebugFile(bool v) {
  flgAutoWriteDebugFile_ = v;
  PushOptions();
}

void TMdmLnk::PushOptions() {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->options.isModem = isModem_;
  shared_->options.loadFTCP = loadFTCP_;
  shared_->options.isDebug = isDebug_;
  shared_->autoWriteLog = flgAutoWriteDebugFile_;
}

QStringList TMdmLnk::DebugLog() const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->log;
}

void TMdmLnk::Log(const QString& line) { shared_->AppendLog(line); }

void TMdmLnk::Open(bool open) {
  if (!open) {
    {
      std::lock_guard<std::mutex> lock(shared_->mutex);
      for (auto& slot : shared_->timerSlots) slot.state = '0';
    }
    StopWorker();
    if (portOpen_) {
      try {
        comm_.SetDtrControl(TDtrControl::DtrDisable);  // hangs up a modem
      } catch (const ECommsError&) {
      }
      comm_.Close();
    }
    portOpen_ = false;
    maySend_ = true;
    Log(ProgramFileName() + QStringLiteral(" Close ") + commName_ + QStringLiteral(" OK!"));
    return;
  }

  comm_.SetCommName(commName_);
  comm_.SetBaudRate(static_cast<std::uint32_t>(BaudRateBitsPerSecond(baudRate_)));
  // Closing drops DTR; every opening raises it again.
  comm_.SetDtrControl(TDtrControl::DtrEnable);
  try {
    try {
      comm_.Open();
    } catch (const ECommsError&) {
      comm_.Close();
      comm_.Open();
    }
  } catch (...) {
    portOpen_ = false;
    Log(ProgramFileName() + QStringLiteral(" Open ") + commName_ + QStringLiteral(" err!"));
    throw;
  }
  portOpen_ = true;
  maySend_ = true;
  lastBlockSize_ = 0;
  Log(ProgramFileName() + QStringLiteral(" Open ") + commName_ + QStringLiteral(" OK!"));
  if (flgCreateThd_) StartWorker();
  platform::Pump::Sleep(6);
}

void TMdmLnk::StartWorker() {
  if (worker_) return;
  auto worker = std::make_shared<Worker>();
  worker->doExFunc = OnDoExFunc;
  worker->sender = this;
  try {
    worker->thread = std::thread(&Worker::Run, shared_, worker);
  } catch (const std::system_error&) {
    Log(QStringLiteral("Unable to create the processing thread"));
    return;
  }
  worker_ = std::move(worker);
}

void TMdmLnk::StopWorker() {
  if (!worker_) return;
  std::shared_ptr<Worker> worker = std::move(worker_);
  bool finished = false;
  {
    std::unique_lock<std::mutex> lock(worker->mutex);
    worker->stop = true;
    worker->cv.notify_all();
    finished = worker->cv.wait_for(lock, std::chrono::milliseconds(1000),
                                   [&] { return worker->finished; });
  }
  if (finished) {
    worker->thread.join();
  } else {
    // Stuck in OnDoExFunc: it ends on its own later and touches only what it shares.
    worker->thread.detach();
    Log(QStringLiteral("Processing thread did not end within 1000 ms"));
  }
}

void TMdmLnk::CancelSend() {
  sendCancel_ = true;
  platform::Pump::Wake();
}

void TMdmLnk::SendData(const std::uint8_t* data, std::size_t length) {
  if (!portOpen_ || !data || length == 0) return;
  if (!maySend_) {
    // The previous block has not drained yet. Wait for it, but no longer than it needs on the
    // line plus a margin, so a dead port cannot hold the transfer.
    const double micros = ByteTimeMicros(comm_.Settings()) * static_cast<double>(lastBlockSize_);
    const auto deadline = lastBlockTime_ +
                          std::chrono::milliseconds(static_cast<long long>(std::ceil(micros / 1000.0)) +
                                                    kDrainMarginMs);
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    sendCancel_ = false;
    platform::PumpWait wait;
    wait.until = [this] { return maySend_.load(); };
    wait.timeoutMs = static_cast<int>(std::max<long long>(0, left));
    wait.cancel = &sendCancel_;
    const platform::PumpResult r = platform::Pump::Wait(wait);
    if (r == platform::PumpResult::Cancelled) {
      Log(QStringLiteral("Send cancelled"));
      return;
    }
    if (r == platform::PumpResult::Deadline)
      Log(QStringLiteral("Previous block did not drain in time; sending on"));
    if (!portOpen_) return;  // closed while waiting
  }
  maySend_ = false;
  lastBlockSize_ = length;
  lastBlockTime_ = SteadyClock::now();
  if (!comm_.WriteData(data, length)) {
    // Nothing went out and nothing will drain: the next block may go, and the owner's wait for
    // the drained report ends at once.
    Log(QStringLiteral("Write failed on ") + commName_);
    SendDone();
  }
}

void TMdmLnk::SendDone() {
  maySend_ = true;
  if (OnSendBufEmpty) OnSendBufEmpty();
}

void TMdmLnk::ReceiveData(const std::uint8_t* bytes, std::uint16_t length) {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    auto& buffer = shared_->buffers[shared_->filling];
    int& pos = shared_->positions[shared_->filling];
    for (std::uint16_t i = 0; i < length; ++i) {
      buffer[pos] = bytes[i];
      pos = pos >= kReceiveBufferSize - 1 ? 0 : pos + 1;
    }
  }
  if (isDebug_)
    Log(QStringLiteral("In: Data(len=%1)[%2]").arg(length).arg(HexBytes(bytes, length)));
  if ((!isModem_ || connectionState_ == 1) && OnReceiveNewData) OnReceiveNewData(bytes, length);
}

bool TMdmLnk::ModemRequest(const QString& name) {
  const bool idle = connectionState_ == 0;
  QStringList steps;
  QString status;
  if (name == QLatin1String("INITIAL")) {
    steps = {QStringLiteral("INIT")};
    status = QStringLiteral("modem initial...");
  } else if (name == QLatin1String("DIALING")) {
    if (!idle) return false;
    steps = {QStringLiteral("DIAL")};
    status = QStringLiteral("modem dialing ") + phoneNumber_ + QStringLiteral(" ...");
  } else if (name == QLatin1String("HANGUP")) {
    steps = connectionState_ == 1 ? QStringList{QStringLiteral("ESCAPE"), QStringLiteral("HANGUP")}
                                  : QStringList{QStringLiteral("HANGUP")};
    connectionState_ = 2;
    status = QStringLiteral("modem hangup...");
  } else if (name == QLatin1String("RESET")) {
    steps = {QStringLiteral("RESET")};
    status = QStringLiteral("modem reset...");
  } else if (name == QLatin1String("VIEW")) {
    if (!idle) return false;
    steps = {QStringLiteral("VIEW")};
    status = QStringLiteral("modem option views...");
  } else if (name == QLatin1String("SOFTRET")) {
    if (!idle) return false;
    steps = {QStringLiteral("SOFTRET")};
    status = QStringLiteral("modem soft reset...");
  } else {
    return false;
  }
  request_ = name;
  requestSteps_ = steps;
  requestStep_ = 0;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->options.expectFilter.clear();
  }
  Log(status);
  return true;
}

void TMdmLnk::HandleAnswer(int answer) {
  const bool dialing = request_ == QLatin1String("DIALING");
  const bool requestRunning = !request_.isEmpty();
  auto raise = [this](const TNotifyEvent& event) {
    if (event) event(this);
  };
  auto dialAnswer = [&] {
    if (dialing && OnResponseForDial) OnResponseForDial(this, answer);
  };
  auto finishRequest = [&] {
    if (!requestRunning) return;
    request_.clear();
    requestSteps_.clear();
    raise(OnFinishedExecMdmCmd);
  };
  switch (answer) {
    case maOK:
      if (OnAnswerOK) OnAnswerOK();
      finishRequest();
      break;
    case maConnect:
      connectionState_ = 1;
      dialAnswer();
      raise(OnConnection);
      finishRequest();
      break;
    case maNoCarrier: {
      const bool wasConnected = connectionState_ == 1;
      connectionState_ = 2;
      dialAnswer();
      raise(OnNoCarrier);
      if (wasConnected) raise(OnOffLine);
      finishRequest();
      break;
    }
    case maError: finishRequest(); break;
    case maNoDialTone:
      dialAnswer();
      raise(OnNoDialTone);
      finishRequest();
      break;
    case maBusy:
      dialAnswer();
      raise(OnBusy);
      finishRequest();
      break;
    case maNoAnswer:
      dialAnswer();
      raise(OnNoAnswer);
      finishRequest();
      break;
    case maShake:
      if (wantedToShake_) raise(OnShakeHands);
      break;
    case maFile:
      if (loadFTCP_) raise(OnTransFile);
      break;
    default: break;
  }
}

void TMdmLnk::HandleMessage(platform::PostedMessage& m) {
  try {
    switch (m.number) {
      case kMsgAnswer: HandleAnswer(static_cast<int>(m.lparam)); break;
      case kMsgPack: {
        if (m.data.size() < 7 || !OnRecvCmdData) break;
        TDataPack pack;
        std::copy(m.data.begin(), m.data.begin() + 2, pack.address.begin());
        std::copy(m.data.begin() + 2, m.data.begin() + 6, pack.command.begin());
        pack.flag = m.data[6];
        pack.data.assign(m.data.begin() + 7, m.data.end());
        OnRecvCmdData(this, pack);
        break;
      }
      case kMsgChecksumErr:
        if (OnChkSumErr) OnChkSumErr(this);
        break;
      case kMsgCrcErr:
        if (OnChkCRCErr) OnChkCRCErr(this);
        break;
      case kMsgListCleared:
        if (OnMsgListClear) OnMsgListClear(this);
        break;
      default: break;
    }
  } catch (const std::exception& e) {
    qWarning("TMdmLnk: event handler failed: %s", e.what());
  }
}

bool TMdmLnk::SendDataPack(const QString& address, const QString& command, std::uint8_t flag,
                           std::vector<std::uint8_t> data) {
  if (!loadFTCP_) return false;
  const auto pack = MakeDataPack(address, command, flag, std::move(data));
  if (!pack) {
    Log(QStringLiteral("data pack command error"));
    return false;
  }
  Log(QStringLiteral("Wait for DataPack1..."));
  const std::vector<std::uint8_t> bytes = EncodeDataPack(*pack);
  SendData(bytes.data(), bytes.size());
  return true;
}

void TMdmLnk::WriteOptions(std::intptr_t windowHandle) {
  const QString name = optionFile_.trimmed().isEmpty() ? QStringLiteral("Option.ini") : optionFile_;
  platform::IniFile ini(platform::ProgramFolder() + name, platform::AnsiCodePage());
  const QString option = QStringLiteral("Option");
  ini.WriteString(option, QStringLiteral("Port"), commName_);
  ini.WriteInteger(option, QStringLiteral("BaudRate"), static_cast<int>(baudRate_));
  ini.WriteBool(option, QStringLiteral("IsModem"), isModem_);
  ini.WriteBool(option, QStringLiteral("LoadFTCP"), loadFTCP_);
  ini.WriteBool(option, QStringLiteral("IsDebug"), isDebug_);
  ini.WriteBool(option, QStringLiteral("FlgCreateThd"), flgCreateThd_);
  ini.WriteBool(option, QStringLiteral("FlgAutoWriteDebugFile"), flgAutoWriteDebugFile_);
  ini.WriteBool(option, QStringLiteral("WaitForCall"), waitForCall_);
  ini.WriteBool(option, QStringLiteral("WantedToShake"), wantedToShake_);
  ini.WriteString(option, QStringLiteral("PhoneNumber"), phoneNumber_);
  ini.WriteInteger(option, QStringLiteral("TFMode"), tfMode_);
  ini.WriteInteger(option, QStringLiteral("RingCount"), ringCount_);
  ini.WriteString(QStringLiteral("Window"), QStringLiteral("HWnd"), QString::number(windowHandle));
  ini.WriteInteger(option, QStringLiteral("FilePackSize"), filePackSize_);
  // Nothing reads the file back; a folder that cannot be written must not stop the port opening.
  if (!ini.UpdateFile()) Log(QStringLiteral("Cannot write ") + ini.Path() + QStringLiteral(": ") + ini.ErrorString());
}

std::unique_ptr<TSerialChannel> MakeSerialFramedChannel() { return std::make_unique<TMdmLnk>(); }
