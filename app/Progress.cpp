#include "app/Progress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHideEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>
#include <algorithm>

#include "app/Defs.h"
#include "platform/Prompts.h"
#include "platform/Pump.h"
#include "ui_Progress.h"

std::uint8_t ProgressState = ProgressRunning;
TProgressForm* ProgressForm = nullptr;

TProgressForm::TProgressForm(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::ProgressForm>()) {
  ui->setupUi(this);
  // A dialog frame with a title but no close, minimise or maximise buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  connect(ui->OKBtn, &QPushButton::clicked, this, &TProgressForm::OKBtnClick);
  connect(ui->CancelBtn, &QPushButton::clicked, this, &TProgressForm::CancelBtnClick);
  if (!ProgressForm) ProgressForm = this;
}

TProgressForm::~TProgressForm() {
  if (FDisabledWindow) FDisabledWindow->setEnabled(true);
  if (ProgressForm == this) ProgressForm = nullptr;
}

QLabel* TProgressForm::StatusLabel() const { return ui->StatusLabel; }
QLabel* TProgressForm::CurLabel() const { return ui->CurLabel; }
QLabel* TProgressForm::TotalLabel() const { return ui->TotalLabel; }
QProgressBar* TProgressForm::ProgressBar1() const { return ui->ProgressBar1; }
QPushButton* TProgressForm::OKBtn() const { return ui->OKBtn; }
QPushButton* TProgressForm::CancelBtn() const { return ui->CancelBtn; }

void TProgressForm::SetMargin(int count) {
  ui->CurLabel->setText(QStringLiteral("0"));
  if (count > 0) {
    ui->TotalLabel->setText(QString::number(count));
    ui->ProgressBar1->setRange(0, count);
  } else {
    ui->TotalLabel->setText(QStringLiteral("0"));
  }
  ui->ProgressBar1->setValue(ui->ProgressBar1->minimum());
}

void TProgressForm::SetProgress(int number) {
  ui->CurLabel->setText(QString::number(number));
  // Qt ignores a value outside the range; the bar stops at its ends instead.
  QProgressBar* bar = ui->ProgressBar1;
  bar->setValue(std::clamp(number, bar->minimum(), bar->maximum()));
}

void TProgressForm::SetStatusColor(const QColor& color) {
  QPalette palette = ui->StatusLabel->palette();
  palette.setColor(QPalette::Window, color);
  ui->StatusLabel->setPalette(palette);
}

void TProgressForm::ShowStatus(std::uint8_t kind, const QString& text) {
  if (ProgressState == ProgressClosed) return;
  if (kind == 1 || kind == 2) {
    platform::Prompts().Beep();
    // Only a failure is red; a result shown with OK keeps the normal colour.
    SetStatusColor(kind == 1 ? QColor(Qt::red) : QApplication::palette().color(QPalette::Button));
    ui->StatusLabel->setText(text);
    setWindowTitle(text);
    ui->OKBtn->move(ui->CancelBtn->x(), ui->OKBtn->y());
    ui->CancelBtn->hide();
    ui->OKBtn->show();
    ProgressState = ProgressErrorShown;
  } else {
    SetStatusColor(QApplication::palette().color(QPalette::Button));
    ui->OKBtn->hide();
    ui->CancelBtn->show();
    ui->StatusLabel->setText(text);
    setWindowTitle(text);
    ui->StatusLabel->repaint();
    ProgressState = ProgressRunning;
  }
}

void TProgressForm::OKBtnClick() {
  close();
  ProgressState = ProgressClosed;
}

void TProgressForm::CancelBtnClick() {
  if (OnCancelTransfer) OnCancelTransfer();
  close();
  ProgressState = ProgressClosed;
}

void TProgressForm::WaitForClose(const std::atomic<bool>* stop) {
  platform::Pump::WaitUntil([] { return ProgressState == ProgressClosed; }, -1, stop);
}

void TProgressForm::FormShow() {
  QWidget* mainWindow = FMainWindow ? FMainWindow.data() : Defs::FindForm(QStringLiteral("MainForm"));
  if (mainWindow == this) mainWindow = nullptr;
  if (mainWindow) {
    mainWindow->setEnabled(false);
    FDisabledWindow = mainWindow;
    // Stays above the main window without being its child (a disabled parent would disable it).
    if (windowHandle() && mainWindow->windowHandle())
      windowHandle()->setTransientParent(mainWindow->windowHandle());
  }
  if (QScreen* screen = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  SetMargin(0);
  SetProgress(0);
  ProgressState = ProgressRunning;
}

void TProgressForm::FormClose() {
  if (FDisabledWindow) FDisabledWindow->setEnabled(true);
  FDisabledWindow = nullptr;
}

void TProgressForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TProgressForm::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  if (!event->spontaneous()) FormClose();
}

void TProgressForm::closeEvent(QCloseEvent* event) {
  // The window manager's close acts like the button on show, so no transfer is left waiting for a
  // dialog that is gone.
  if (event->spontaneous()) {
    event->ignore();
    if (ui->CancelBtn->isVisible())
      CancelBtnClick();
    else if (ui->OKBtn->isVisible())
      OKBtnClick();
    return;
  }
  event->accept();
}

void TProgressForm::reject() {
  // Esc works as Cancel while Cancel is shown, and does nothing while an error waits for OK.
  if (ui->CancelBtn->isVisible()) CancelBtnClick();
}
