// Cost of one time-stamped log line (TMainForm::AppendLog, which adds it to both log memos) at 0
// and at 100,000 lines already in the memos (first argument). The second argument: 1 runs the
// event loop after every line (so the repaint each line causes counts), 0 after every 64 lines.
// The third: 1 with the page of the first memo shown, 0 with the window's first page (both memos
// hidden). The memos are filled through AppendLog itself,
// line by line, as the raw channel fills them.
//
// Counter: us_per_line (wall time of 1,000 lines, divided).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <time.h>

#include "app/Main.h"
#include "bench/BenchMain.h"
#include "bench/Clocks.h"
#include "link/PubComm.h"
#include "platform/ProgramFolder.h"
#include "tests/support/ScriptedPrompter.h"

namespace {

const QString kLine = QStringLiteral("Send(Len=0003):10 04 01 ");

// Shows the page that holds the widget.
void ShowPageOf(QWidget* widget) {
  for (QWidget* w = widget; w && w->parentWidget(); w = w->parentWidget()) {
    if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget())) stack->setCurrentWidget(w);
  }
}

void BM_AppendLog(benchmark::State& state) {
  const int before = int(state.range(0));
  const int every = state.range(1) ? 1 : 64;
  QTemporaryDir folder;
  platform::SetProgramFolderForTest(folder.path());
  ScopedScriptedPrompter prompts;
  auto form = std::make_unique<TMainForm>();
  form->resize(1000, 700);
  form->show();
  auto* memo = form->findChild<QPlainTextEdit*>(QStringLiteral("Memo3"));
  auto* factory = form->findChild<QPlainTextEdit*>(QStringLiteral("memoLog"));
  if (!memo || !factory) return state.SkipWithError("no log memos");
  if (state.range(2)) ShowPageOf(memo);
  QApplication::processEvents();
  for (int i = 0; i < before; ++i) {
    form->AppendLog(kLine);
    if (i % 64 == 0) QApplication::processEvents();
  }
  QApplication::processEvents();

  constexpr int kLines = 1000;
  double wall = 0;
  std::int64_t lines = 0;
  for (auto _ : state) {
    const double t0 = ClockSeconds(CLOCK_MONOTONIC);
    for (int i = 0; i < kLines; ++i) {
      form->AppendLog(kLine);
      if (i % every == 0) QApplication::processEvents();
    }
    QApplication::processEvents();
    wall += ClockSeconds(CLOCK_MONOTONIC) - t0;
    lines += kLines;
  }
  state.counters["us_per_line"] = 1e6 * wall / double(lines);
  state.counters["memo_lines"] = memo->blockCount();
  form.reset();
  FreePubComm();
  platform::SetProgramFolderForTest(QString());
}

BENCHMARK(BM_AppendLog)
    ->ArgsProduct({{0, 100000}, {1, 0}, {1, 0}})
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks<QApplication>(argc, argv); }
