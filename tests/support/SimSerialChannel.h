#pragma once
// A serial channel for the framed link that talks to a SimPrinterCore in the same process: every
// block sent is fed to the printer's frame side, its answers come back as received data on the
// GUI thread (after the printer's delays), and the send-buffer-empty event follows each block.
// It can also play a dead transport (never reports the send done) or a port that fails to open.

#include "link/FramedTransport.h"
#include "tests/support/SimPrinter.h"

#include <QElapsedTimer>
#include <QObject>
#include <cstdint>
#include <memory>
#include <vector>

class SimSerialChannel : public TSerialChannel {
 public:
  explicit SimSerialChannel(sim::SimPrinterCore& printer);
  ~SimSerialChannel() override;

  // Behaviour switches.
  bool reportSendDone = true;  // false: the output queue never reports that it ran empty
  bool failOpen = false;       // Open(true) throws
  // > 0: each block first waits this long in the event loop, as for a previous block to drain;
  // CancelSend ends that wait and the block is dropped.
  int holdSendMs = 0;

  // Record.
  struct Sent {
    std::vector<std::uint8_t> bytes;
    qint64 atMs;  // since the channel was made
  };
  const std::vector<Sent>& SentBlocks() const { return sent_; }
  int OpenCount() const { return openCount_; }
  int OptionWrites() const { return optionWrites_; }
  std::vector<QString> ModemRequests() const { return modemRequests_; }
  std::vector<TBaudRate> BaudRateSettings() const { return baudSettings_; }
  bool IsOpen() const { return open_; }

  // Delivers bytes as if they had arrived on the line (on the GUI thread, after delayMs).
  void Arrive(std::vector<std::uint8_t> bytes, int delayMs = 0);

  // TSerialChannel
  void SetCommName(const QString& name) override { name_ = name; }
  QString CommName() const override { return name_; }
  void SetBaudRate(TBaudRate rate) override;
  TBaudRate BaudRate() const override { return rate_; }
  void SetPhoneNumber(const QString& number) override { phone_ = number; }
  void SetIsModem(bool isModem) override { isModem_ = isModem; }
  bool IsModem() const override { return isModem_; }
  void SetFlgCreateThd(bool on) override { createThread_ = on; }
  void SetWaitForCall(bool on) override { waitForCall_ = on; }
  void WriteOptions(std::intptr_t) override { ++optionWrites_; }
  void Open(bool open) override;
  void SendData(const std::uint8_t* data, std::size_t length) override;
  bool ModemRequest(const QString& name) override;
  void CancelSend() override { sendCancelled_ = true; }

 private:
  sim::SimPrinterCore& printer_;
  std::unique_ptr<QObject> context_;  // owns the delivery timers
  QElapsedTimer clock_;
  QString name_;
  QString phone_;
  TBaudRate rate_ = tbr460800;
  bool isModem_ = false;
  bool createThread_ = false;
  bool waitForCall_ = true;
  bool open_ = false;
  bool sendCancelled_ = false;
  int openCount_ = 0;
  int optionWrites_ = 0;
  std::vector<Sent> sent_;
  std::vector<QString> modemRequests_;
  std::vector<TBaudRate> baudSettings_;
};
