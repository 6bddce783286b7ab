// TMdmLnk: the modem answer table, the DataPack format, the receive parse in chunks of every
// size, and the link over a pty: data handed on or withheld, the drain rule of SendData with its
// bound and cancel, closing with a stuck processing thread, the options file and the debug log.
#include "link/MdmLnk.h"

#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/Pump.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <termios.h>
#include <thread>

namespace {

using platform::Pump;
using SteadyClock = std::chrono::steady_clock;

long long MsSince(SteadyClock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count();
}

std::vector<std::uint8_t> Bytes(const char* text) {
  return std::vector<std::uint8_t>(text, text + std::strlen(text));
}

TEST(ModemAnswers, LastTableEntryContainedInTheLineWins) {
  const struct {
    const char* line;
    int answer;
  } cases[] = {
      {"OK", maOK},
      {"ok", maOK},
      {"THIS IS PC/OK", maThisIsPc},
      {"this is pc/", maThisIsPc},
      {"CONNECT 9600", maConnect},
      {"CONNECTOK", maConnect},
      {"RING", maRing},
      {"NO CARRIER", maNoCarrier},
      {"NO CARRIER ERROR", maError},
      {"ERROR", maError},
      {"+++", maEscape},
      {"+++AT", maAttention},
      {"++AT", maAttention},
      {"NO DIALTONE", maNoDialTone},
      {"BUSY", maBusy},
      {"OK BUSY", maBusy},
      {"NO ANSWER", maNoAnswer},
      {"LOGIN PASS", maLoginPass},
      {"LOGIN PASS OK", maLoginPass},
      {"SHAKE", maShake},
      {"_FILE|report.bin", maFile},
      {"ALM", maAlarm},
      {"HELLO", -1},
      {"", -1},
      {"O K", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchModemAnswer(QByteArray(c.line)), c.answer) << c.line;
  EXPECT_STREQ(kModemAnswers[maThisIsPc], "THIS IS PC/");
  EXPECT_STREQ(kModemAnswers[maFile], "_FILE|");
}

TEST(DataPack, CrcAndLayoutMatchTheFormat) {
  const char* check = "123456789";
  EXPECT_EQ(DataPackCrc16(reinterpret_cast<const std::uint8_t*>(check), 9), 0x31C3);
  EXPECT_EQ(DataPackCrc16(nullptr, 0), 0x0000);

  const auto pack = MakeDataPack(QStringLiteral("01 02"), QStringLiteral("F1 00 00 01"), 0x00,
                                 Bytes("AB"));
  ASSERT_TRUE(pack.has_value());
  const std::vector<std::uint8_t> expected = {0xAA, 0x01, 0x02, 0xF1, 0x00, 0x00, 0x01, 0x00,
                                              0x00, 0x02, 0xA1, 'A',  'B',  0x56, 0x7B};
  EXPECT_EQ(EncodeDataPack(*pack), expected);

  const auto empty = MakeDataPack(QStringLiteral("7"), QStringLiteral("f0 1 2 3 4"), 0x80, {});
  ASSERT_TRUE(empty.has_value());
  const std::vector<std::uint8_t> header = {0xAA, 0x07, 0x00, 0xF0, 0x01, 0x02,
                                            0x03, 0x80, 0x00, 0x00, 0x27};
  EXPECT_EQ(EncodeDataPack(*empty), header) << "no data: the pack ends after the header";

  EXPECT_FALSE(MakeDataPack(QStringLiteral("01 02"), QStringLiteral("F1 00 00"), 0, {}));
  EXPECT_FALSE(MakeDataPack(QStringLiteral("01 02"), QStringLiteral("F1 00 00 1FF"), 0, {}));
  EXPECT_FALSE(MakeDataPack(QStringLiteral("zz"), QStringLiteral("F1 00 00 01"), 0, {}));
}

// A stream with modem lines, a good pack, a pack with a bad header sum, one with a bad CRC and an
// empty one; the parse must come out the same however the stream is cut.
TEST(MdmRecvParser, GivesTheSameResultForChunksOfEverySize) {
  const TDataPack good = *MakeDataPack(QStringLiteral("01 02"), QStringLiteral("F1 00 00 01"), 3,
                                       Bytes("hello\r\nOK\r\n"));
  const TDataPack empty = *MakeDataPack(QStringLiteral("05 06"), QStringLiteral("F0 00 00 02"), 0, {});
  std::vector<std::uint8_t> badSum = EncodeDataPack(good);
  badSum[10] ^= 0x01;
  std::vector<std::uint8_t> badCrc = EncodeDataPack(good);
  badCrc.back() ^= 0x40;

  std::vector<std::uint8_t> stream = Bytes("x\r\nRING\r\n");
  auto append = [&](const std::vector<std::uint8_t>& v) { stream.insert(stream.end(), v.begin(), v.end()); };
  append(EncodeDataPack(good));
  append(Bytes("NO CARRIER\n"));
  append(badSum);
  append(Bytes("\r\n"));  // ends the text that followed the refused header
  append(badCrc);
  append(EncodeDataPack(empty));
  append(Bytes("CONNECT 115200\r"));

  TMdmRecvParser::Options options;
  options.loadFTCP = true;
  options.isModem = true;
  options.isDebug = true;

  TMdmRecvParser whole;
  TMdmRecvParser::Output expected;
  whole.Feed(stream.data(), stream.size(), options, expected);
  ASSERT_EQ(expected.packs.size(), 2u);
  EXPECT_EQ(expected.packs[0], good);
  EXPECT_EQ(expected.packs[1], empty);
  EXPECT_EQ(expected.checksumErrors, 1);
  EXPECT_EQ(expected.crcErrors, 1);
  EXPECT_EQ(whole.PendingAnswer(), maRing) << "later answers wait while one is pending";
  EXPECT_TRUE(expected.log.contains(QStringLiteral("RING")));
  EXPECT_TRUE(expected.log.contains(QStringLiteral("CONNECT 115200")));
  EXPECT_FALSE(expected.log.contains(QStringLiteral("x"))) << "one-character lines are skipped";
  EXPECT_TRUE(expected.log.contains(QStringLiteral("Bad DataPack command ChkSum")));
  const QString crcLine = QStringLiteral("Bad DataPack data len=11 CRCValue:%1<>%2")
                              .arg(QString::number(DataPackCrc16(good.data.data(), 11), 16)
                                       .rightJustified(4, QLatin1Char('0')).toUpper())
                              .arg(QString::number(((badCrc[badCrc.size() - 2] << 8) | badCrc.back()), 16)
                                       .rightJustified(4, QLatin1Char('0')).toUpper());
  EXPECT_TRUE(expected.log.contains(crcLine)) << crcLine.toStdString() << "\n"
                                              << expected.log.join('|').toStdString();

  for (std::size_t chunk = 1; chunk <= stream.size(); ++chunk) {
    SCOPED_TRACE(chunk);
    TMdmRecvParser parser;
    TMdmRecvParser::Output out;
    for (std::size_t at = 0; at < stream.size(); at += chunk)
      parser.Feed(stream.data() + at, std::min(chunk, stream.size() - at), options, out);
    EXPECT_EQ(out.packs, expected.packs);
    EXPECT_EQ(out.checksumErrors, expected.checksumErrors);
    EXPECT_EQ(out.crcErrors, expected.crcErrors);
    EXPECT_EQ(out.log, expected.log);
    EXPECT_EQ(parser.PendingAnswer(), whole.PendingAnswer());
  }

  // Without the DataPack switch 0xAA is plain text; without the modem nothing is collected.
  TMdmRecvParser plain;
  TMdmRecvParser::Output plainOut;
  options.loadFTCP = false;
  plain.Feed(stream.data(), stream.size(), options, plainOut);
  EXPECT_TRUE(plainOut.packs.empty());
  EXPECT_EQ(plainOut.checksumErrors + plainOut.crcErrors, 0);
  options.isModem = false;
  TMdmRecvParser off;
  TMdmRecvParser::Output offOut;
  off.Feed(stream.data(), stream.size(), options, offOut);
  EXPECT_TRUE(offOut.log.isEmpty());
  EXPECT_EQ(off.PendingAnswer(), -1);
}

TEST(MdmRecvParser, LinesAreLoggedByFilterUnlessDebugging) {
  TMdmRecvParser::Options options;
  options.isModem = true;
  TMdmRecvParser parser;
  TMdmRecvParser::Output out;
  const auto text = Bytes("AT&F\r\nOK\r\n");
  parser.Feed(text.data(), text.size(), options, out);
  EXPECT_TRUE(out.log.isEmpty()) << "no filter, no debugging";
  EXPECT_EQ(parser.TakeAnswer(), maOK);
  options.expectFilter = "ok";
  parser.Feed(text.data(), text.size(), options, out);
  EXPECT_EQ(out.log, QStringList{QStringLiteral("OK")});

  // A line that never ends keeps its first bytes only.
  std::vector<std::uint8_t> endless(3 * TMdmRecvParser::kMaxLine, 'A');
  endless.push_back('\n');
  options.isDebug = true;
  TMdmRecvParser::Output longOut;
  parser.Feed(endless.data(), endless.size(), options, longOut);
  ASSERT_EQ(longOut.log.size(), 1);
  EXPECT_EQ(longOut.log[0].size(), TMdmRecvParser::kMaxLine);
}

// A link on the pty's device end, with the program folder in a temporary folder.
struct LinkFixture {
  TempProgramFolder folder;
  PtyPair pty;
  std::unique_ptr<TMdmLnk> link = std::make_unique<TMdmLnk>();
  std::vector<std::uint8_t> received;
  int sendEmpty = 0;

  LinkFixture() {
    link->SetCommName(pty.DevicePath());
    link->OnReceiveNewData = [this](const std::uint8_t* b, std::size_t n) {
      received.insert(received.end(), b, b + n);
    };
    link->OnSendBufEmpty = [this] { ++sendEmpty; };
  }
};

TEST(MdmLnk, DirectLineHandsEveryByteOnAndSendsBlocksOut) {
  LinkFixture f;
  ASSERT_TRUE(f.pty.Ok());
  f.link->SetIsModem(false);
  f.link->Open(true);
  ASSERT_TRUE(f.link->PortOpen());

  std::vector<std::uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  ASSERT_TRUE(f.pty.Write(all));
  Pump::WaitUntil([&] { return f.received.size() >= all.size(); }, 3000);
  EXPECT_EQ(f.received, all);

  f.link->SendData(all.data(), all.size());
  EXPECT_EQ(f.pty.Read(all.size()), all);
  Pump::WaitUntil([&] { return f.link->Comm().SendEmpty() && f.sendEmpty > 0; }, 2000);
  EXPECT_GT(f.sendEmpty, 0);

  f.link->Open(false);
  EXPECT_FALSE(f.link->PortOpen());
  f.link->SendData(all.data(), all.size());  // dropped while closed
  EXPECT_TRUE(f.pty.ReadAvailable(50).empty());
  const QStringList log = f.link->DebugLog();
  ASSERT_GE(log.size(), 2);
  EXPECT_TRUE(log[0].endsWith(QStringLiteral(" Open ") + f.pty.DevicePath() + QStringLiteral(" OK!")));
  EXPECT_TRUE(log.last().contains(QStringLiteral(" Close ") + f.pty.DevicePath()));
}

TEST(MdmLnk, ModemLineWithholdsDataUntilTheModemConnects) {
  LinkFixture f;
  ASSERT_TRUE(f.pty.Ok());
  f.link->SetIsModem(true);
  int connections = 0, answersOk = 0, noCarrier = 0, offline = 0;
  f.link->OnConnection = [&](QObject*) { ++connections; };
  f.link->OnAnswerOK = [&] { ++answersOk; };
  f.link->OnNoCarrier = [&](QObject*) { ++noCarrier; };
  f.link->OnOffLine = [&](QObject*) { ++offline; };
  f.link->Open(true);
  EXPECT_TRUE(f.link->ModemRequest(QStringLiteral("INITIAL")));

  ASSERT_TRUE(f.pty.Write(Bytes("OK\r\n")));
  Pump::WaitUntil([&] { return answersOk > 0; }, 3000);
  EXPECT_EQ(answersOk, 1);
  EXPECT_TRUE(f.received.empty()) << "nothing handed on before the connection";

  ASSERT_TRUE(f.pty.Write(Bytes("CONNECT 9600\r\n")));
  Pump::WaitUntil([&] { return connections > 0; }, 3000);
  EXPECT_EQ(f.link->ConnectionState(), 1);
  const std::vector<std::uint8_t> payload = {0x03, 0x8E, 0x81, 0x04};
  ASSERT_TRUE(f.pty.Write(payload));
  Pump::WaitUntil([&] { return f.received.size() >= payload.size(); }, 3000);
  EXPECT_EQ(f.received, payload);

  ASSERT_TRUE(f.pty.Write(Bytes("NO CARRIER\r\n")));
  Pump::WaitUntil([&] { return noCarrier > 0; }, 3000);
  EXPECT_EQ(f.link->ConnectionState(), 2);
  EXPECT_EQ(offline, 1);
  f.received.clear();
  ASSERT_TRUE(f.pty.Write(payload));
  Pump::Sleep(150);
  EXPECT_TRUE(f.received.empty()) << "withheld again after the hang-up";
}

TEST(MdmLnk, ModemRequestsRecordTheirStepsAndLogTheirStatus) {
  TempProgramFolder folder;
  TMdmLnk link;
  link.SetPhoneNumber(QStringLiteral("0123456"));
  const struct {
    const char* name;
    bool accepted;
    const char* log;
    int stateAfter;
  } cases[] = {
      {"INITIAL", true, "modem initial...", 0},
      {"VIEW", true, "modem option views...", 0},
      {"SOFTRET", true, "modem soft reset...", 0},
      {"DIALING", true, "modem dialing 0123456 ...", 0},
      {"RESET", true, "modem reset...", 0},
      {"dialing", false, nullptr, 0},
      {"CALL", false, nullptr, 0},
      {"HANGUP", true, "modem hangup...", 2},
      {"DIALING", false, nullptr, 2},  // only when idle
      {"VIEW", false, nullptr, 2},
      {"SOFTRET", false, nullptr, 2},
      {"INITIAL", true, "modem initial...", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = static_cast<int>(link.DebugLog().size());
    EXPECT_EQ(link.ModemRequest(QString::fromLatin1(c.name)), c.accepted);
    const QStringList log = link.DebugLog();
    if (c.accepted) {
      ASSERT_EQ(log.size(), before + 1);
      EXPECT_EQ(log.last(), QString::fromLatin1(c.log));
      EXPECT_EQ(link.ModemRequestName(), QString::fromLatin1(c.name));
      EXPECT_FALSE(link.ModemRequestSteps().isEmpty());
    } else {
      EXPECT_EQ(log.size(), before);
    }
    EXPECT_EQ(link.ConnectionState(), c.stateAfter);
  }
}

TEST(MdmLnk, BaudRateIndexGivesThePortRate) {
  const struct {
    TBaudRate index;
    std::uint32_t rate;
    speed_t speed;
  } cases[] = {
      {tbr1200, 1200, B1200},     {tbr2400, 2400, B2400},       {tbr4800, 4800, B4800},
      {tbr9600, 9600, B9600},     {tbr19200, 19200, B19200},    {tbr38400, 38400, B38400},
      {tbr57600, 57600, B57600},  {tbr115200, 115200, B115200}, {tbr460800, 460800, B460800},
  };
  LinkFixture f;
  ASSERT_TRUE(f.pty.Ok());
  EXPECT_EQ(f.link->Comm().BaudRate(), 460800u) << "default";
  f.link->Open(true);
  for (const auto& c : cases) {
    f.link->SetBaudRate(c.index);
    EXPECT_EQ(f.link->Comm().BaudRate(), c.rate);
    termios tio {};
    ASSERT_EQ(::tcgetattr(f.pty.DeviceFd(), &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), c.speed) << c.rate << " applied to the open port at once";
  }
}

TEST(MdmLnk, OpeningAPortThatCannotBeHadFailsAfterOneRetry) {
  TempProgramFolder folder;
  TMdmLnk link;
  link.SetCommName(folder.FilePath(QStringLiteral("no-such-port")));
  try {
    link.Open(true);
    ADD_FAILURE() << "opened";
  } catch (const ECommsError& e) {
    EXPECT_EQ(e.Message(), TComm::kErrOpen);
  }
  EXPECT_FALSE(link.PortOpen());
  EXPECT_TRUE(link.DebugLog().last().endsWith(QStringLiteral(" err!")));
  link.Open(false);  // closing a link that never opened is harmless
}

// A line that takes nothing more: the pty's output buffer is filled through the pair's own
// device descriptor and the test end does not read, so the writer can write nothing and the
// drained report never comes.
struct HeldLine : LinkFixture {
  std::size_t filler = 0;
  explicit HeldLine(TBaudRate rate) {
    link->SetBaudRate(rate);
    link->Open(true);
    // The pty moves bytes on in stages; fill until a pause frees no more room.
    const std::vector<std::uint8_t> chunk(4096, 0x00);
    for (bool more = true; more;) {
      more = false;
      for (;;) {
        const ssize_t n = ::write(pty.DeviceFd(), chunk.data(), chunk.size());
        if (n <= 0) break;
        filler += static_cast<std::size_t>(n);
        more = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    EXPECT_GT(filler, 0u);
  }
  // Reads the filler and then what the link sent.
  std::vector<std::uint8_t> Release(std::size_t expected) {
    const std::vector<std::uint8_t> all = pty.Read(filler + expected);
    if (all.size() < filler) return {};
    return std::vector<std::uint8_t>(all.begin() + static_cast<std::ptrdiff_t>(filler), all.end());
  }
};

TEST(MdmLnk, SecondBlockWaitsForTheFirstToDrainButNoLongerThanItsLineTimePlusAMargin) {
  HeldLine f(tbr9600);
  ASSERT_TRUE(f.pty.Ok());
  std::vector<std::uint8_t> first(302, 0x81), second(302, 0x82);
  f.link->SendData(first.data(), first.size());
  const auto start = SteadyClock::now();
  f.link->SendData(second.data(), second.size());
  const long long waited = MsSince(start);
  // 302 bytes at 9600 baud take 315 ms; the margin is one second.
  EXPECT_GE(waited, 1000 + 250);
  EXPECT_LT(waited, 3000);

  std::vector<std::uint8_t> both = first;
  both.insert(both.end(), second.begin(), second.end());
  EXPECT_EQ(f.Release(both.size()), both) << "both blocks, in order, nothing lost";
}

TEST(MdmLnk, SecondBlockGoesAsSoonAsTheFirstHasDrained) {
  LinkFixture f;
  ASSERT_TRUE(f.pty.Ok());
  f.link->SetBaudRate(tbr1200);  // the bound would be several seconds
  f.link->Open(true);
  std::vector<std::uint8_t> first(64 * 1024, 0x5A), second(302, 0xA5);
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(f.pty.Read(first.size() + second.size(), 10000).size(), first.size() + second.size());
  });
  f.link->SendData(first.data(), first.size());
  const auto start = SteadyClock::now();
  f.link->SendData(second.data(), second.size());
  const long long waited = MsSince(start);
  reader.join();
  EXPECT_GE(waited, 200) << "went out before the first block had drained";
  EXPECT_LT(waited, 5000) << "waited for the bound, not for the drained report";
}

TEST(MdmLnk, CancelEndsTheWaitAndDropsTheBlock) {
  HeldLine f(tbr1200);
  ASSERT_TRUE(f.pty.Ok());
  std::vector<std::uint8_t> first(302, 0x81), second(302, 0x82);
  f.link->SendData(first.data(), first.size());
  QObject context;  // the timer goes with the test
  QTimer::singleShot(100, &context, [&] { f.link->CancelSend(); });
  const auto start = SteadyClock::now();
  f.link->SendData(second.data(), second.size());
  EXPECT_LT(MsSince(start), 1000);
  EXPECT_EQ(f.Release(first.size()), first);
  EXPECT_TRUE(f.pty.ReadAvailable(200).empty()) << "the cancelled block was not sent\n"
                                                 << f.link->DebugLog().join('\n').toStdString();
}

TEST(MdmLnk, DeadPortNeverHoldsATransfer) {
  LinkFixture f;
  ASSERT_TRUE(f.pty.Ok());
  f.link->SetBaudRate(tbr1200);
  f.link->Open(true);
  f.pty.CloseTestEnd();
  f.pty.ReleaseDeviceEnd();
  std::vector<std::uint8_t> block(302, 0x81);
  const auto start = SteadyClock::now();
  for (int i = 0; i < 5; ++i) {
    const int before = f.sendEmpty;
    f.link->SendData(block.data(), block.size());
    // Each block ends in the drained report, so the framed link's wait ends too.
    Pump::WaitUntil([&] { return f.sendEmpty > before; }, 4000);
    EXPECT_GT(f.sendEmpty, before) << "block " << i;
  }
  EXPECT_LT(MsSince(start), 8000);
  f.link->Open(false);
}

TEST(MdmLnk, CloseEndsAfterAboutASecondWhenTheProcessingThreadIsStuck) {
  LinkFixture f;
  ASSERT_TRUE(f.pty.Ok());
  std::atomic<bool> entered{false}, release{false}, left{false};
  f.link->OnDoExFunc = [&](QObject*) {
    if (entered.exchange(true)) return;
    Pump::Wake();
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    left = true;
    Pump::Wake();
  };
  f.link->Open(true);
  Pump::WaitUntil([&] { return entered.load(); }, 2000);
  ASSERT_TRUE(entered);
  const auto start = SteadyClock::now();
  f.link->Open(false);
  const long long took = MsSince(start);
  EXPECT_GE(took, 900);
  EXPECT_LT(took, 2000);
  EXPECT_FALSE(f.link->PortOpen());
  // The link can go away while the thread is still stuck; the thread ends on its own.
  f.link.reset();
  release = true;
  Pump::WaitUntil([&] { return left.load(); }, 2000);
  Pump::Sleep(100);
}

TEST(MdmLnk, OptionsFileHoldsTheSettings) {
  TempProgramFolder folder;
  ASSERT_TRUE(folder.Ok());
  TMdmLnk link;
  link.SetCommName(QStringLiteral("/dev/ttyUSB3"));
  link.SetBaudRate(tbr19200);
  link.SetIsModem(true);
  link.SetPhoneNumber(QStringLiteral("5551234"));
  link.SetTFMode(2);
  link.SetRingCount(3);
  link.SetFilePackSize(512);
  link.SetOptionFile(QString());  // blank: the default name
  link.WriteOptions(42);

  platform::IniFile ini(folder.FilePath(QStringLiteral("Option.ini")), 1252);
  ASSERT_TRUE(ini.Loaded());
  const QString o = QStringLiteral("Option");
  EXPECT_EQ(ini.ReadString(o, QStringLiteral("Port")), QStringLiteral("/dev/ttyUSB3"));
  EXPECT_EQ(ini.ReadInteger(o, QStringLiteral("BaudRate"), -1), 4);
  EXPECT_EQ(ini.ReadString(o, QStringLiteral("IsModem")), QStringLiteral("1"));
  EXPECT_EQ(ini.ReadString(o, QStringLiteral("LoadFTCP")), QStringLiteral("0"));
  EXPECT_EQ(ini.ReadString(o, QStringLiteral("FlgCreateThd")), QStringLiteral("1"));
  EXPECT_EQ(ini.ReadString(o, QStringLiteral("WaitForCall")), QStringLiteral("1"));
  EXPECT_EQ(ini.ReadString(o, QStringLiteral("PhoneNumber")), QStringLiteral("5551234"));
  EXPECT_EQ(ini.ReadInteger(o, QStringLiteral("TFMode"), -1), 2);
  EXPECT_EQ(ini.ReadInteger(o, QStringLiteral("RingCount"), -1), 3);
  EXPECT_EQ(ini.ReadInteger(o, QStringLiteral("FilePackSize"), -1), 512);
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("Window"), QStringLiteral("HWnd"), -1), 42);
  EXPECT_EQ(ini.Keys(o).size(), 13);

  // A file that cannot be written does not stop anything.
  link.SetOptionFile(QStringLiteral("missing/Other.ini"));
  EXPECT_NO_THROW(link.WriteOptions(0));
  EXPECT_TRUE(link.DebugLog().last().startsWith(QStringLiteral("Cannot write ")));
}

TEST(MdmLnk, DebugLogRecordsReceivedBlocksAndIsSavedWhenItGrowsLong) {
  TempProgramFolder folder;
  ASSERT_TRUE(folder.Ok());
  platform::Clock::SetNowForTest(QDateTime(QDate(2026, 12, 7), QTime(22, 10, 33)));
  {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    TMdmLnk link;
    link.SetCommName(pty.DevicePath());
    link.SetIsDebug(true);
    int cleared = 0;
    link.OnMsgListClear = [&](QObject*) { ++cleared; };
    link.Open(true);
    const std::vector<std::uint8_t> bytes = {0x01, 0x0A, 0xFF};
    ASSERT_TRUE(pty.Write(bytes));
    Pump::WaitUntil([&] { return link.DebugLog().contains(QStringLiteral("In: Data(len=3)[01 0A FF ]")); },
                    2000);
    EXPECT_TRUE(link.DebugLog().contains(QStringLiteral("In: Data(len=3)[01 0A FF ]")));

    const int already = static_cast<int>(link.DebugLog().size());
    for (int i = already; i <= TMdmLnk::kDebugLogLimit; ++i) link.ModemRequest(QStringLiteral("RESET"));
    Pump::WaitUntil([&] { return cleared > 0; }, 2000);
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(link.DebugLog().isEmpty());
    link.Open(false);
  }
  platform::Clock::SetNowForTest(std::nullopt);
  const QByteArray saved = folder.ReadFile(QStringLiteral("debug/1207221033.txt"));
  ASSERT_FALSE(saved.isEmpty());
  const QList<QByteArray> lines = saved.split('\n');
  EXPECT_EQ(lines.size(), TMdmLnk::kDebugLogLimit + 2);  // 10001 lines, each ended by CR LF
  EXPECT_TRUE(saved.contains("In: Data(len=3)[01 0A FF ]\r\n"));
  EXPECT_TRUE(saved.endsWith("modem reset...\r\n"));
}

}  // namespace
