// The font editor with a 12 x 24 font of 8,000 glyphs (384,000 bytes) on a page of 16 columns:
// building the page bitmap, painting the whole editor surface, and one dot edit with its store
// and the repaint it causes (what a mouse click on the grid costs). A frame is 16 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

#include "bench/BenchFont.h"
#include "bench/BenchMain.h"
#include "fonttool/FontFile.h"
#include "fonttool/PaintBox.h"
#include "fonttool/UniFont.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempProgramFolder.h"

namespace {


// An editor shown at 900 x 640 (16 columns) with the document open.
struct Editor {
  Editor() {
    window.resize(900, 640);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    editor = MakeFontEditor(&window);
    form = FontEditorForm(editor.get());
    layout->addWidget(form);
    window.show();
    QApplication::processEvents();
    form->ShowNewDocument(BenchFontDocument());
    QApplication::processEvents();
    box = form->findChild<TPaintBox*>(QStringLiteral("PaintBox1"));
  }
  TempProgramFolder folder;
  ScopedScriptedPrompter prompts;
  QWidget window;
  std::unique_ptr<TFontEditorKeys> editor;
  TFrmMain* form = nullptr;
  TPaintBox* box = nullptr;
};

void BM_PageBuild(benchmark::State& state) {
  Editor e;
  if (e.form->Page().Columns != 16) state.SkipWithError("not 16 columns");
  for (auto _ : state) {
    e.form->BuildPage();
    benchmark::DoNotOptimize(e.form->PageBitmap().constBits());
  }
  state.counters["glyphs"] = e.form->Page().Shown;
}
BENCHMARK(BM_PageBuild)->Unit(benchmark::kMicrosecond);

void BM_PagePaint(benchmark::State& state) {
  Editor e;
  QImage surface(e.box->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    e.box->render(&surface);
    benchmark::DoNotOptimize(surface.constBits());
  }
}
BENCHMARK(BM_PagePaint)->Unit(benchmark::kMicrosecond);

// Page build and paint together, as after a page change.
void BM_PageBuildAndPaint(benchmark::State& state) {
  Editor e;
  QImage surface(e.box->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    e.form->RefreshPage();
    e.box->render(&surface);
    benchmark::DoNotOptimize(surface.constBits());
  }
}
BENCHMARK(BM_PageBuildAndPaint)->Unit(benchmark::kMicrosecond);

// A dot toggled, the glyph stored (packed, recorded for undo, written into the document) and the
// dirty cells repainted on screen.
void BM_DotEditAndStore(benchmark::State& state) {
  Editor e;
  e.form->MoveGlyphCursor(Qt::Key_Right);
  int i = 0;
  for (auto _ : state) {
    e.form->ToggleDot(i % 12, (i / 12) % 24);
    e.form->StoreGlyph(e.form->CurrentGlyph());
    QApplication::processEvents();
    ++i;
  }
}
BENCHMARK(BM_DotEditAndStore)->Unit(benchmark::kMicrosecond);

// The reference: the event processing of an idle editor.
void BM_IdleEvents(benchmark::State& state) {
  Editor e;
  for (auto _ : state) QApplication::processEvents();
}
BENCHMARK(BM_IdleEvents)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks<QApplication>(argc, argv); }
