#pragma once
// A framed text pane of the status bar. The windows write their status texts into its Caption.

#include <QWidget>

class TUiStatusPane : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(Qt::Alignment Alignment READ Alignment WRITE SetAlignment)
  Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
  Q_PROPERTY(int DefaultWidth READ DefaultWidth WRITE SetDefaultWidth)
  Q_PROPERTY(int CaptionOffset READ CaptionOffset WRITE SetCaptionOffset)
  Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)

 public:
  explicit TUiStatusPane(QWidget* parent = nullptr);

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& caption);
  Qt::Alignment Alignment() const { return FAlignment; }
  void SetAlignment(Qt::Alignment alignment);
  // With AutoSize the pane asks for the width of its text (DefaultWidth while it is empty).
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool autoSize);
  int DefaultWidth() const { return FDefaultWidth; }
  void SetDefaultWidth(int width);
  int CaptionOffset() const { return FCaptionOffset; }
  void SetCaptionOffset(int offset);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int width);

  // Width an auto-sized pane asks for, given the measured width of its caption.
  static int AutoWidth(bool captionEmpty, int captionWidth, int borderWidth, int captionOffset,
                       int defaultWidth);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QString FCaption;
  Qt::Alignment FAlignment = Qt::AlignLeft;
  bool FAutoSize = false;
  int FDefaultWidth = 40;
  int FCaptionOffset = 2;
  int FBorderWidth = 1;
};
