#include "widgets/UiPanel.h"

#include <QPainter>
#include <QResizeEvent>
#include <QSizeGrip>

TUiCustomPanel::TUiCustomPanel(QWidget* parent) : QFrame(parent) {}

void TUiCustomPanel::SetCaption(const QString& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  update();
}

void TUiCustomPanel::SetAlign(TAlign align) {
  if (align == FAlign) return;
  FAlign = align;
  updateGeometry();
  update();
}

void TUiCustomPanel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (FCaption.isEmpty()) return;
  QPainter painter(this);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::WindowText));
  painter.drawText(contentsRect().adjusted(1, 0, 0, 0), Qt::AlignCenter | Qt::TextWordWrap,
                   FCaption);
}

TUiGroupBox::TUiGroupBox(QWidget* parent) : QGroupBox(parent) {}

TUiStatusBar::TUiStatusBar(QWidget* parent) : TUiCustomPanel(parent) {
  SetAlign(alBottom);
  setFrameShape(QFrame::NoFrame);
  FGrip = new QSizeGrip(this);
  FGrip->setObjectName(QStringLiteral("qt_statusbar_sizegrip"));
  setContentsMargins(0, 0, FGrip->sizeHint().width(), 0);
}

void TUiStatusBar::SetShowSizeGrip(bool show) {
  if (show == FShowSizeGrip) return;
  FShowSizeGrip = show;
  PlaceGrip();
}

void TUiStatusBar::SetSimpleStatus(bool simple) {
  if (simple == FSimpleStatus) return;
  FSimpleStatus = simple;
  for (QObject* child : children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget && widget != FGrip) widget->setVisible(!simple);
  }
  update();
}

void TUiStatusBar::PlaceGrip() {
  // The grip is useful only while the window can be resized by its corner.
  QWidget* window = this->window();
  const bool sizeable = window && !window->isMaximized() && !window->isFullScreen() &&
                        window->minimumSize() != window->maximumSize();
  const bool show = FShowSizeGrip && sizeable;
  const QSize hint = FGrip->sizeHint();
  FGrip->setGeometry(width() - hint.width(), height() - hint.height(), hint.width(),
                     hint.height());
  FGrip->setVisible(show);
}

void TUiStatusBar::resizeEvent(QResizeEvent* event) {
  TUiCustomPanel::resizeEvent(event);
  PlaceGrip();
}

void TUiStatusBar::showEvent(QShowEvent* event) {
  TUiCustomPanel::showEvent(event);
  PlaceGrip();
}
