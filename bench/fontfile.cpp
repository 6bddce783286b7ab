// Font library files: save and open a 12 x 24 font of 8,000 glyphs (384,000 bytes) with each
// storage option, as the font editor does (the transforms and the file), against a plain copy of
// the same bytes into a file (the reference the plain save is measured against) and a plain read.
//
// Counters: MB_per_s of document bytes.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "bench/BenchFont.h"
#include "bench/BenchMain.h"
#include "fonttool/FontFile.h"

namespace {

constexpr int kGlyphs = kBenchGlyphs;

QByteArray Document() { return BenchFontDocument(); }

struct Option {
  const char* name;
  TFontFormat format;
};

TFontFormat With(int rotate, bool compress, int endian, int allow) {
  TFontFormat f;
  f.Rotate = rotate;
  f.Compress = compress;
  f.Endian = endian;
  f.Allow64K = allow;
  return f;
}

const Option kOptions[] = {
    {"none", With(0, false, 0, 0)},     {"rotate_cw", With(1, false, 0, 0)},
    {"rotate_ccw", With(2, false, 0, 0)}, {"rotate_180", With(3, false, 0, 0)},
    {"compress", With(0, true, 0, 0)},  {"endian", With(0, false, 1, 0)},
    {"64k_glyph", With(0, false, 0, 1)}, {"64k_zone", With(0, false, 0, 2)},
};

void SetRate(benchmark::State& state) {
  state.counters["MB_per_s"] = benchmark::Counter(
      double(state.iterations()) * kGlyphs * 48 / 1e6, benchmark::Counter::kIsRate);
}

void BM_PlainCopy(benchmark::State& state) {
  QTemporaryDir dir;
  const QByteArray doc = Document();
  const QString path = dir.filePath("copy.hex");
  for (auto _ : state) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(doc) != doc.size()) {
      state.SkipWithError("cannot write");
      return;
    }
  }
  SetRate(state);
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMicrosecond);

void BM_PlainRead(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath("copy.hex");
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(Document());
  }
  for (auto _ : state) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    benchmark::DoNotOptimize(file.readAll());
  }
  SetRate(state);
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMicrosecond);

void BM_Save(benchmark::State& state) {
  const Option& option = kOptions[state.range(0)];
  state.SetLabel(option.name);
  QTemporaryDir dir;
  const QByteArray doc = Document();
  const QString path = dir.filePath("font.hex");
  for (auto _ : state) SaveFontDocument(doc, option.format, path);
  SetRate(state);
}
BENCHMARK(BM_Save)->DenseRange(0, std::size(kOptions) - 1)->Unit(benchmark::kMicrosecond);

void BM_Open(benchmark::State& state) {
  const Option& option = kOptions[state.range(0)];
  state.SetLabel(option.name);
  QTemporaryDir dir;
  const QByteArray doc = Document();
  const QString path = dir.filePath("font.hex");
  SaveFontDocument(doc, option.format, path);
  for (auto _ : state) {
    const QByteArray opened = OpenFontDocument(path, kLoadAuto, option.format);
    if (opened.size() != doc.size()) {
      state.SkipWithError("the document did not come back");
      return;
    }
  }
  SetRate(state);
}
BENCHMARK(BM_Open)->DenseRange(0, std::size(kOptions) - 1)->Unit(benchmark::kMicrosecond);

// The text forms, for comparison.
void BM_SaveText(benchmark::State& state, const char* name) {
  QTemporaryDir dir;
  const QByteArray doc = Document();
  const QString path = dir.filePath(name);
  for (auto _ : state) SaveFontDocument(doc, TFontFormat{}, path);
  SetRate(state);
}
BENCHMARK_CAPTURE(BM_SaveText, c, "font.c")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveText, asm, "font.asm")->Unit(benchmark::kMillisecond);

void BM_OpenText(benchmark::State& state, const char* name) {
  QTemporaryDir dir;
  const QByteArray doc = Document();
  const QString path = dir.filePath(name);
  SaveFontDocument(doc, TFontFormat{}, path);
  for (auto _ : state) benchmark::DoNotOptimize(OpenFontDocument(path, kLoadAuto, TFontFormat{}));
  SetRate(state);
}
BENCHMARK_CAPTURE(BM_OpenText, c, "font.c")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks<QCoreApplication>(argc, argv); }
