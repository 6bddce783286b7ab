#pragma once
// The font the font benchmarks work on: 8,000 random 12 x 24 glyphs (384,000 bytes) with the pad
// bits of every row clear, as the editor stores them.

#include <QByteArray>
#include <QRandomGenerator>

inline constexpr int kBenchGlyphs = 8000;

inline QByteArray BenchFontDocument() {
  QRandomGenerator random(7);
  QByteArray doc(kBenchGlyphs * 48, '\0');
  for (int i = 0; i < doc.size(); ++i) {
    doc[i] = static_cast<char>(random.generate());
    if (i % 2 == 1) doc[i] = static_cast<char>(doc[i] & 0xF0);  // pad bits of 12-dot rows
  }
  return doc;
}
