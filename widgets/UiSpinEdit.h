#pragma once
// A speed button that repeats its click while it is held down (the scroll buttons of the
// navigation groups). It clicks as any speed button does when it is released over itself; held
// down, it clicks again after InitialDelay and then every Delay milliseconds while it is still
// shown down. With a ScrollStyle it shows a scroll arrow as its glyph.

#include <QAbstractButton>
#include <QImage>
#include <QTimer>
#include <memory>

#include "widgets/UiCommon.h"
#include "widgets/UiGraphics.h"
#include "widgets/UiTypes.h"

enum TUiScrollStyle { scsNone, scsLeft, scsUp, scsRight, scsDown };

// The arrow glyph of a scroll style: cut from a 17 x 17 scroll arrow (left 9 x 9 from (4, 4), up
// 9 x 6 from (4, 5), right 9 x 9 from (6, 4), down 9 x 6 from (4, 6)) on the button face. A null
// image for scsNone.
QImage ScrollStyleGlyph(TUiScrollStyle style, bool pressed, bool enabled);

class TUiRapidFireButton : public QAbstractButton {
  Q_OBJECT
 public:
  // Style bits.
  enum : int { rfFocusRect = 1, rfRepeat = 2 };

  explicit TUiRapidFireButton(QWidget* parent = nullptr);
  ~TUiRapidFireButton() override;

  quint16 InitialDelay() const { return FInitialDelay; }
  void SetInitialDelay(quint16 ms) { FInitialDelay = ms; }
  quint16 Delay() const { return FDelay; }
  void SetDelay(quint16 ms) { FDelay = ms; }
  int StyleBits() const { return FStyleBits; }
  void SetStyleBits(int bits);
  TUiScrollStyle ScrollStyle() const { return FScrollStyle; }
  void SetScrollStyle(TUiScrollStyle style);
  // The glyph drawn in the middle (the scroll arrow, or one given).
  QImage Glyph() const { return FGlyph; }
  void SetGlyph(const QImage& glyph);

  // OnClick.
  virtual void Click();
  // The repeat timer (created on the first press), for tests and for the owner.
  QTimer* RepeatTimer() const { return FTimer.get(); }
  // One tick of the repeat timer.
  void TimerExpired();

  TNotifyEvent OnClick;

  QSize sizeHint() const override { return {17, 17}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void UpdateGlyph();

  quint16 FInitialDelay = 400;
  quint16 FDelay = 100;
  int FStyleBits = rfRepeat;
  TUiScrollStyle FScrollStyle = scsNone;
  QImage FGlyph;
  bool FHeld = false;  // the left button went down here and has not come up
  std::unique_ptr<QTimer> FTimer;
};
