// The flash read ("读取Flash(F7)") of 2 MiB over a pty (RS-232), as the program runs it: the
// request through the read-back channel, the answer collected by the serial port's reader thread
// and the window's receive path, the progress bar and label updated per chunk, the file saved.
//
// Counters: mib_per_s; gui_cpu_percent (the GUI thread's CPU time as a share of the wall time);
// gui_cpu_us_per_kib; rss_growth_mib (how much the process's peak resident memory grew during the
// first read: the collected answer and what the read needs besides); collected_capacity_mib (the
// memory the collected answer holds).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <sys/resource.h>
#include <thread>
#include <time.h>

#include "app/Main.h"
#include "app/MainFlash.h"
#include "bench/BenchMain.h"
#include "bench/Clocks.h"
#include "link/MBusComm.h"
#include "link/PubComm.h"
#include "platform/ProgramFolder.h"
#include "platform/Pump.h"
#include "tests/support/PtyPair.h"
#include "tests/support/ScriptedPrompter.h"
#include "widgets/UiRadioGroups.h"

namespace {

constexpr std::size_t kFlashSize = 2u << 20;

double PeakRssMib() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

void BM_FlashReadOverPty(benchmark::State& state) {
  PtyPair pty;
  if (!pty.Ok()) {
    state.SkipWithError("no pty");
    return;
  }
  QTemporaryDir folder;
  platform::SetProgramFolderForTest(folder.path());
  const QString target = folder.filePath(QStringLiteral("flash.bin"));
  std::vector<std::uint8_t> answer(kFlashSize);
  for (std::size_t i = 0; i < answer.size(); ++i) answer[i] = std::uint8_t(i * 31 + i / 4096);

  ScopedScriptedPrompter prompts;
  auto form = std::make_unique<TMainForm>();
  form->show();
  form->findChild<TUiRadioGroup*>(QStringLiteral("CommRG"))->SetItemIndex(1);
  form->findChild<QComboBox*>(QStringLiteral("PortCB"))->setEditText(pty.DevicePath());
  auto* baud = form->findChild<QComboBox*>(QStringLiteral("BaudRateCB"));
  baud->setCurrentIndex(baud->findText(QStringLiteral("115200")));
  form->findChild<QLineEdit*>(QStringLiteral("LenEdt"))->setText(QStringLiteral("2"));
  auto* button = form->findChild<QPushButton*>(QStringLiteral("UpLoadFlashBtn"));
  QApplication::processEvents();

  double wall = 0, gui = 0, rssGrowth = -1;
  std::int64_t bytes = 0;
  for (auto _ : state) {
    prompts->Clear();
    prompts->AnswerSaveFile(target);
    std::thread printer([&pty, &answer] {
      if (pty.Read(9, 5000).size() == 9) pty.Write(answer, 60000);
    });
    const double rss0 = PeakRssMib();
    const double wall0 = ClockSeconds(CLOCK_MONOTONIC);
    const double gui0 = ClockSeconds(CLOCK_THREAD_CPUTIME_ID);
    button->click();
    platform::Pump::WaitUntil([&form] { return !form->FlashRead().Running(); }, 60000);
    wall += ClockSeconds(CLOCK_MONOTONIC) - wall0;
    gui += ClockSeconds(CLOCK_THREAD_CPUTIME_ID) - gui0;
    if (rssGrowth < 0) rssGrowth = PeakRssMib() - rss0;
    printer.join();
    QFile file(target);
    if (!prompts->MessageTexts().isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() != qint64(kFlashSize)) {
      state.SkipWithError("the read did not complete");
      break;
    }
    bytes += qint64(kFlashSize);
  }
  const double collected = double(form->MBusComm()->Collected().capacity()) / double(1 << 20);
  form.reset();
  FreePubComm();
  platform::SetProgramFolderForTest(QString());
  state.counters["mib_per_s"] = double(bytes) / double(1 << 20) / wall;
  state.counters["gui_cpu_percent"] = 100.0 * gui / wall;
  state.counters["gui_cpu_us_per_kib"] = 1e6 * gui / (double(bytes) / 1024.0);
  state.counters["rss_growth_mib"] = rssGrowth;
  state.counters["collected_capacity_mib"] = collected;
}

BENCHMARK(BM_FlashReadOverPty)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks<QApplication>(argc, argv); }
