// The firmware update (F5) of the main window with a 1 MB file (4,096 data packets and the start
// packet) against the simulated printer, over loopback UDP ("TCP/IP") and over a pty (RS-232 at
// 115,200 baud, seven-bit frames), as the program runs it: the progress dialog, the communication
// log, the file read packet by packet.
//
// Counters: packets_per_s; gui_cpu_percent (the GUI thread's CPU time as a share of the wall time:
// the link's protocol work, the operation and the dialog); process_cpu_percent (every thread: the
// GUI thread, the serial port's reader and writer threads, and the simulated printer's thread);
// gui_cpu_us_per_packet.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <time.h>

#include "bench/BenchMain.h"
#include "bench/Clocks.h"
#include "bench/ProgramWindow.h"
#include "link/PubComm.h"
#include "link/VornMBus.h"
#include "platform/ProgramFolder.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/SimPrinter.h"
#include "tests/support/SimPrinterPty.h"
#include "widgets/UiRadioGroups.h"
#include "widgets/edEditLib.h"
#include "widgets/DropDownComboBox.h"

namespace {

constexpr int kFileSize = 1 << 20;

QByteArray Image() {
  QByteArray bytes(kFileSize, '\0');
  for (int i = 0; i < kFileSize; ++i) bytes[i] = char((i * 31 + i / 256) & 0xFF);
  return bytes;
}

// One update per iteration on a window whose channel `choose` sets; counts the firmware packets the
// printer received.
template <typename Choose>
void RunUpdates(benchmark::State& state, sim::SimPrinterCore& printer, Choose choose) {
  QTemporaryDir folder;
  platform::SetProgramFolderForTest(folder.path());
  const QString path = folder.filePath(QStringLiteral("fw.bin"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Image()) != kFileSize) {
      state.SkipWithError("cannot write the firmware file");
      return;
    }
  }
  ScopedScriptedPrompter prompts;
  printer.SetModel("RV4T6-BENCH");
  BenchWindow window;
  choose(window);

  TBenchClocks clocks;
  std::int64_t packets = 0;
  for (auto _ : state) {
    prompts->Clear();
    prompts->AnswerOpenFile(path);
    printer.ClearReceived();
    clocks.Time([&] { window.form->UpdateProgramBtnClick(); });
    std::int64_t sent = 0;
    for (const sim::Packet& p : printer.Received())
      if (p[0] == 15) ++sent;
    if (!prompts->MessageTexts().contains(QStringLiteral("升级程序成功!")) || sent != kFileSize / 256 + 1) {
      state.SkipWithError("the update did not complete");
      break;
    }
    packets += sent;
  }
  window.Close();
  FreePubComm();
  platform::SetProgramFolderForTest(QString());
  const double n = double(packets);
  state.counters["packets_per_s"] = n / clocks.wall;
  state.counters["gui_cpu_percent"] = 100.0 * clocks.thread / clocks.wall;
  state.counters["process_cpu_percent"] = 100.0 * clocks.process / clocks.wall;
  state.counters["gui_cpu_us_per_packet"] = 1e6 * clocks.thread / n;
}

// The argument: the printer's answer delay in ms (0: the bare loopback round trip; 2: a printer
// that takes 2 ms to store a packet).
void BM_FirmwareUpdateOverUdp(benchmark::State& state) {
  ::setenv("TESSARO_UDP_LOCAL_PORT", "0", 1);
  sim::SimPrinterUdp printer;
  sim::Behaviour answer;
  answer.delayMs = int(state.range(0));
  printer.Core().SetDefaultBehaviour(answer);
  RunUpdates(state, printer.Core(), [&printer](BenchWindow& window) { window.UseUdp(printer.Port()); });
}

void BM_FirmwareUpdateOverPty(benchmark::State& state) {
  sim::SimPrinterPty printer;
  if (!printer.Ok()) {
    state.SkipWithError("no pty");
    return;
  }
  RunUpdates(state, printer.Core(), [&printer](BenchWindow& window) {
    TMainForm& form = *window.form;
    form.findChild<TUiRadioGroup*>(QStringLiteral("CommRG"))->SetItemIndex(1);
    form.findChild<QComboBox*>(QStringLiteral("PortCB"))->setEditText(printer.DevicePath());
    auto* baud = form.findChild<QComboBox*>(QStringLiteral("BaudRateCB"));
    baud->setCurrentIndex(baud->findText(QStringLiteral("115200")));
  });
}

BENCHMARK(BM_FirmwareUpdateOverUdp)->Arg(0)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirmwareUpdateOverPty)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks<QApplication>(argc, argv); }
