#pragma once
// Start-up probe shared by the start-up benchmarks: notes the time from main() to the first paint
// of a top-level window, and the resident set and its peak then; waits a while longer if asked
// (the idle program), prints the figures and closes every window, which ends the event loop.
//
// Arguments read from the environment: TESSARO_BENCH_IDLE_MS (default 0), the time to stay idle
// after the first paint before the figures are taken again and the windows close.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/ProcStatus.h"

namespace startup {

inline QElapsedTimer& SinceMain() {
  static QElapsedTimer timer;
  return timer;
}

class FirstPaintProbe : public QObject {
 public:
  explicit FirstPaintProbe(const char* name) : QObject(qApp), name_(name) { qApp->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!painted_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
      painted_ = true;
      const double ms = SinceMain().nsecsElapsed() / 1e6;
      const long rss = StatusKb("VmRSS"), hwm = StatusKb("VmHWM");
      std::printf("%s: first paint after %.1f ms; VmRSS %.1f MB, VmHWM %.1f MB\n", name_, ms, rss / 1024.0,
                  hwm / 1024.0);
      const int idleMs = std::getenv("TESSARO_BENCH_IDLE_MS") ? std::atoi(std::getenv("TESSARO_BENCH_IDLE_MS")) : 0;
      QTimer::singleShot(idleMs, qApp, [this, idleMs] {
        if (idleMs > 0) {
          std::printf("%s: idle %d ms later VmRSS %.1f MB, VmHWM %.1f MB\n", name_, idleMs,
                      StatusKb("VmRSS") / 1024.0, StatusKb("VmHWM") / 1024.0);
        }
        std::fflush(stdout);
        QApplication::closeAllWindows();
      });
    }
    return false;
  }

 private:
  const char* name_;
  bool painted_ = false;
};

}  // namespace startup
