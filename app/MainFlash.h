#pragma once
// The flash read: one 9-byte raw request through the read-back channel, whose answer, collected
// until the expected length has arrived, is saved to the chosen file. Progress shows on the main
// window. A read whose answer stops for kStallMs ends with a message, as does cancelling it (the
// button again, or Esc); the file is then left as it was, and the channel is always closed.

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "app/FramedSteps.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TMBusComm;

struct TFlashControls {
  QPushButton* button = nullptr;  // UpLoadFlashBtn
  QProgressBar* bar = nullptr;    // ProgressBar1
  QLabel* label = nullptr;        // Label52
  QLineEdit* length = nullptr;    // LenEdt: the length in MiB
};

struct TFlashContext {
  TFlashControls controls;
  TMBusComm& channel;
  // The channel page at the start of a read.
  std::function<TChannelValues()> channelPage;
  // Puts "192.168.1.7" into every IP field that holds no dotted address.
  std::function<void()> validateIpFields;
};

class TFlashRead : public QObject {
 public:
  static constexpr int kStallMs = 10000;

  TFlashRead(TFlashContext context, QObject* parent);

  // "读取Flash(F7)": starts a read, or cancels the one running.
  void Start();
  // OnProgress of the read-back channel.
  void Progress(std::int64_t position, std::int64_t total);
  // Ends a running read without saving (nothing happens when none runs).
  void Cancel();
  bool Running() const { return running_; }

  // Tests: a shorter stall time-out.
  void SetStallMsForTest(int ms) { stallMs_ = ms; }

 private:
  void Stalled();
  // Closes the channel and puts the button back.
  void Finish();
  void ShowProgress(std::int64_t position, std::int64_t total);

  TFlashContext c_;
  QTimer stall_;
  int stallMs_ = kStallMs;
  bool running_ = false;
  QString caption_;  // the button's own caption while it reads "cancel"
  std::int64_t position_ = 0;
  std::int64_t total_ = 0;
};
