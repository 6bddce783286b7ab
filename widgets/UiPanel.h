#pragma once
// Bordered panel, captioned group box and status bar of the window library. These stand on Qt's
// own frame and group box; the windows use their captions, their enabled state and their
// children.

#include <QFrame>
#include <QGroupBox>

#include "widgets/UiTypes.h"

class QSizeGrip;

// A panel with an optional caption drawn in its middle. The alignment tells which edge of the
// parent the panel belongs to; the size panel puts its sizing bar on the opposite edge.
class TUiCustomPanel : public QFrame {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(TAlign Align READ Align WRITE SetAlign)

 public:
  enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
  Q_ENUM(TAlign)

  explicit TUiCustomPanel(QWidget* parent = nullptr);

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& caption);
  TAlign Align() const { return FAlign; }
  virtual void SetAlign(TAlign align);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString FCaption;
  TAlign FAlign = alNone;
};

// A captioned group frame; the caption is the group box title.
class TUiGroupBox : public QGroupBox {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

 public:
  explicit TUiGroupBox(QWidget* parent = nullptr);
  QString Caption() const { return title(); }
  void SetCaption(const QString& caption) {
    if (caption != title()) setTitle(caption);
  }
};

// The bar at the bottom of a window that holds the status panes (laid out by the form) and a size
// grip in its right corner while the window can be resized.
class TUiStatusBar : public TUiCustomPanel {
  Q_OBJECT
  Q_PROPERTY(bool ShowSizeGrip READ ShowSizeGrip WRITE SetShowSizeGrip)
  Q_PROPERTY(bool SimpleStatus READ SimpleStatus WRITE SetSimpleStatus)

 public:
  explicit TUiStatusBar(QWidget* parent = nullptr);

  bool ShowSizeGrip() const { return FShowSizeGrip; }
  void SetShowSizeGrip(bool show);
  // Hides every pane while set; clearing it shows them again.
  bool SimpleStatus() const { return FSimpleStatus; }
  void SetSimpleStatus(bool simple);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void PlaceGrip();
  QSizeGrip* FGrip = nullptr;
  bool FShowSizeGrip = true;
  bool FSimpleStatus = false;
};
