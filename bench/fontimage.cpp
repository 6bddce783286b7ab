// The combined font image built from the shipped font data (the Fonts folder next to the
// executable), and the font library download (F6) of the shipped "zk16.hex" against the simulated
// printer over loopback UDP, as the program runs it: the progress dialog, the communication log,
// the file read block by block, blocks 121 to 123 replaced.
//
// Counters of the download: blocks_per_s; gui_cpu_percent (the GUI thread's CPU time as a share of
// the wall time: the link's protocol work, the operation and the dialog); process_cpu_percent
// (with the simulated printer's thread); gui_cpu_us_per_block.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <time.h>

#include "bench/BenchMain.h"
#include "bench/Clocks.h"
#include "bench/ProgramWindow.h"
#include "fonttool/FontImage.h"
#include "link/PubComm.h"
#include "link/VornMBus.h"
#include "platform/ProgramFolder.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/SimPrinter.h"
#include "widgets/UiRadioGroups.h"
#include "widgets/edEditLib.h"

namespace {

QString ShippedData() { return QCoreApplication::applicationDirPath() + QLatin1Char('/'); }

void BM_BuildShippedFontImage(benchmark::State& state) {
  std::int64_t bytes = 0;
  for (auto _ : state) {
    const FontImage::TBuildResult built = FontImage::Build(ShippedData());
    if (!built.Ok()) {
      state.SkipWithError(qPrintable(built.Error));
      break;
    }
    bytes += built.Image.size();
    benchmark::DoNotOptimize(built.Image.constData());
  }
  state.SetBytesProcessed(bytes);
}

// The argument: the printer's answer delay in ms (0: the bare loopback round trip; 2: a printer
// that takes 2 ms to store a block).
void BM_DownloadShippedFontOverUdp(benchmark::State& state) {
  QFile shipped(ShippedData() + FontImage::kImageFile);
  if (!shipped.open(QIODevice::ReadOnly)) {
    state.SkipWithError("no zk16.hex next to the executable");
    return;
  }
  const QByteArray image = shipped.readAll();
  const std::int64_t blocks = (image.size() + 255) / 256;
  QTemporaryDir folder;
  platform::SetProgramFolderForTest(folder.path());
  {
    QFile copy(folder.filePath(FontImage::kImageFile));
    if (!copy.open(QIODevice::WriteOnly) || copy.write(image) != image.size()) {
      state.SkipWithError("cannot write zk16.hex");
      return;
    }
  }
  ::setenv("TESSARO_UDP_LOCAL_PORT", "0", 1);
  sim::SimPrinterUdp printer;
  sim::Behaviour answer;
  answer.delayMs = int(state.range(0));
  printer.Core().SetDefaultBehaviour(answer);
  ScopedScriptedPrompter prompts;
  BenchWindow window;
  window.UseUdp(printer.Port());

  TBenchClocks clocks;
  std::int64_t sent = 0;
  for (auto _ : state) {
    prompts->Clear();
    printer.Core().ClearReceived();
    clocks.Time([&] { window.form->DownloadDataBtnClick(); });
    // The packets of command 63 but the first, which starts the download.
    std::int64_t fontBlocks = -1;
    for (const sim::Packet& p : printer.Core().Received())
      if (p[0] == 63) ++fontBlocks;
    if (!prompts->MessageTexts().contains(QStringLiteral("下载数据成功！请重新启动打印机。")) || fontBlocks != blocks) {
      state.SkipWithError("the download did not complete");
      break;
    }
    sent += fontBlocks;
  }
  window.Close();
  FreePubComm();
  platform::SetProgramFolderForTest(QString());
  const double n = double(sent);
  state.counters["blocks_per_s"] = n / clocks.wall;
  state.counters["gui_cpu_percent"] = 100.0 * clocks.thread / clocks.wall;
  state.counters["process_cpu_percent"] = 100.0 * clocks.process / clocks.wall;
  state.counters["gui_cpu_us_per_block"] = 1e6 * clocks.thread / n;
}

BENCHMARK(BM_BuildShippedFontImage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DownloadShippedFontOverUdp)->Arg(0)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks<QApplication>(argc, argv); }
