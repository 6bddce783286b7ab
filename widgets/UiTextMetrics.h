#pragma once
// The text measurements the widgets' layout functions take. The widgets measure with their font
// (TUiFontTextMetrics); tests hand the layout functions fixed metrics, so a layout is checked
// without any font installed.

#include <QFont>
#include <QFontMetrics>
#include <QString>

class TUiTextMetrics {
 public:
  virtual ~TUiTextMetrics() = default;
  // Width of one line of text, tabs expanded, no accelerator processing.
  virtual int TextWidth(const QString& text) const = 0;
  // Height of a line of text (what "Yy" or "Pp" measures).
  virtual int TextHeight() const = 0;
  // Height of the text broken between words to fit `width`, tabs expanded.
  virtual int WrappedTextHeight(const QString& text, int width) const = 0;
};

// Measures with a font on the screen.
class TUiFontTextMetrics final : public TUiTextMetrics {
 public:
  explicit TUiFontTextMetrics(const QFont& font) : FMetrics(font) {}
  int TextWidth(const QString& text) const override;
  // The font's line height, or the taller line that its Chinese captions take when their glyphs
  // come from a fallback font.
  int TextHeight() const override;
  int WrappedTextHeight(const QString& text, int width) const override;

 private:
  QFontMetrics FMetrics;
};

// The caption without its accelerator marks: "&&" becomes "&", a single "&" is dropped.
QString StripAccelChars(const QString& caption);
// The accelerator character of a caption (after a single "&"), or a null QChar.
QChar AccelChar(const QString& caption);
