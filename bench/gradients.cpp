// The gradient painters at window sizes: a vertical and a two-way gradient fill one 8-pixel strip
// band by band and replicate it, a box gradient fills one quadrant and mirrors it, a diagonal one
// draws one polygon per band; each against a reference loop that sets every pixel of the same
// image in its colour one by one (the same progression computed per pixel).
//
// Counters: fills (solid fills of the strip, the quadrant or the bands), mpixels_per_s.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "bench/BenchMain.h"
#include "widgets/UiGraphics.h"

namespace {

constexpr TColor kStart = RGB(0, 84, 227);
constexpr TColor kEnd = RGB(255, 255, 255);

void Gradient(benchmark::State& state) {
  const int kind = int(state.range(0));
  const int width = int(state.range(1));
  const int height = int(state.range(2));
  for (auto _ : state) {
    QImage image = GradientImage(width, height, kind, 1, kStart, kEnd);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["mpixels_per_s"] = benchmark::Counter(
      double(width) * height * state.iterations() / 1e6, benchmark::Counter::kIsRate);
  // Fills of the strip (kinds 2 and 3) or the quadrant (kind 8) alone.
  QImage probe(width, height, QImage::Format_RGB32);
  if (kind == 2) state.counters["fills"] = FillLinearGradient(probe, 0, -1, 1, kStart, kEnd, height);
  if (kind == 3) state.counters["fills"] = FillLinearGradient(probe, 0, height / 2, 1, kStart, kEnd, height);
  if (kind == 8)
    state.counters["fills"] =
        FillBoxGradient(probe, width - width / 2, height - height / 2, 0, 0, 1, kStart, kEnd);
  if (kind == 0) state.counters["fills"] = FillDiagonalGradient(probe, width, height, 1, kStart, kEnd);
}
BENCHMARK(Gradient)
    ->Args({2, 190, 717})
    ->Args({2, 1024, 768})
    ->Args({3, 1024, 768})
    ->Args({8, 1024, 768})
    ->Args({0, 1024, 768})
    ->Unit(benchmark::kMicrosecond);

// Reference: every pixel set on its own, in the colour of its line.
void PerPixelReference(benchmark::State& state) {
  const int width = int(state.range(0));
  const int height = int(state.range(1));
  for (auto _ : state) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
      const int t = height > 1 ? (height - 1 - y) * 255 / (height - 1) : 0;
      const QRgb c = qRgb(t, 84 + (255 - 84) * t / 255, 227 + (255 - 227) * t / 255);
      for (int x = 0; x < width; ++x) image.setPixel(x, y, c);
    }
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["mpixels_per_s"] = benchmark::Counter(
      double(width) * height * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(PerPixelReference)->Args({1024, 768})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks<QGuiApplication>(argc, argv); }
