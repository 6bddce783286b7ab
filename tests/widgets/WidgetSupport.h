#pragma once
// Fixed system colours and fixed text metrics for the widget tests, and a pixel probe.
#include <QImage>
#include <QPalette>
#include <QString>
#include <QWidget>

#include "widgets/UiGraphics.h"
#include "widgets/UiTextMetrics.h"

namespace widgettest {

// Distinct values, so that a probed pixel tells which colour was drawn.
inline TSysColorTable FixedSysColors() {
  TSysColorTable t{};
  for (int i = 0; i < int(t.size()); ++i) t[size_t(i)] = RGB(100 + i, 100 + i, 100 + i);
  t[5] = RGB(255, 255, 255);    // window
  t[8] = RGB(0, 0, 0);          // window text
  t[13] = RGB(10, 36, 106);     // highlight
  t[14] = RGB(255, 255, 254);   // highlight text
  t[15] = RGB(212, 208, 200);   // button face
  t[16] = RGB(128, 128, 128);   // button shadow
  t[17] = RGB(128, 128, 129);   // grey text
  t[18] = RGB(1, 1, 1);         // button text
  t[20] = RGB(254, 254, 254);   // button highlight
  t[21] = RGB(64, 64, 64);      // 3-D dark shadow
  t[22] = RGB(223, 223, 223);   // 3-D light
  t[26] = RGB(0, 0, 128);       // hot light
  return t;
}

class ScopedSysColors {
 public:
  ScopedSysColors() : FPrevious(SetSysColors(FixedSysColors())) {}
  ~ScopedSysColors() { ResetSysColors(); }

 private:
  TSysColorTable FPrevious;
};

// Every character 7 pixels wide, lines 13 high; wrapped text takes one line per 10 characters.
struct FixedMetrics : TUiTextMetrics {
  int TextWidth(const QString& text) const override { return 7 * int(text.size()); }
  int TextHeight() const override { return 13; }
  int WrappedTextHeight(const QString& text, int width) const override {
    const int perLine = std::max(width / 7, 1);
    return 13 * std::max(1, int((text.size() + perLine - 1) / perLine));
  }
};

inline constexpr TColor kBackground = RGB(1, 2, 3);

inline QImage Canvas(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(1, 2, 3));
  return image;
}

inline TColor At(const QImage& image, int x, int y) { return ColorFromQColor(image.pixelColor(x, y)); }

// RGB value of a colour under the fixed table.
inline TColor Rgb(TColor color) { return ColorToRGB(color); }

// What a widget paints, as an image.
inline QImage Shot(QWidget& widget) {
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A parent that fills itself in one colour, to show what a transparent child leaves alone.
inline void FillBackground(QWidget& parent, const QColor& color) {
  parent.setAutoFillBackground(true);
  QPalette palette = parent.palette();
  palette.setColor(QPalette::Window, color);
  parent.setPalette(palette);
}

}  // namespace widgettest
