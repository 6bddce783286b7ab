#pragma once
// A label drawn twice, one pixel down and right in a shadow colour and then in place, which gives
// an engraved look.

#include <QLabel>

#include "widgets/UiGraphics.h"

class TLabel3D : public QLabel {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(TColor ShadowColor READ ShadowColor WRITE SetShadowColor)
  Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
  Q_PROPERTY(bool ShowAccelChar READ ShowAccelChar WRITE SetShowAccelChar)

 public:
  explicit TLabel3D(QWidget* parent = nullptr);

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) {
    if (caption != text()) setText(caption);
  }
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor color);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool transparent);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool show);

  // The text's flags: the horizontal alignment, word breaks, tabs, and "&" marks the accelerator
  // only with ShowAccelChar.
  int TextFlags() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TColor FShadowColor = clBtnHighlight;
  bool FTransparent = false;
  bool FShowAccelChar = true;
};
