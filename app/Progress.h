#pragma once
// The progress dialog that every framed-link transfer shows while it runs: a status line, the
// current and total packet counts, a progress bar and one button (Cancel while the transfer runs,
// OK once an error is shown). ProgressState tells the transfer when the user has closed it.
//
// How a transfer uses it:
//   1. ProgressForm->show(); ProgressForm->ShowStatus(0, Defs::Connect);
//   2. ProgressForm->SetMargin(packets); before packet i: ProgressForm->SetProgress(i + 1);
//   3. success: ProgressForm->close();
//   4. failure: ProgressForm->ShowStatus(1, message); ProgressForm->WaitForClose(&StopFlag);
//      (a success that stays for the user to read: ProgressForm->ShowStatus(2, message))
// A Cancel ends the link's wait (OnCancelTransfer); the error status the transfer then shows is
// ignored because ProgressState is already ProgressClosed, so its wait ends at once.

#include <QDialog>
#include <QPointer>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace Ui {
class ProgressForm;
}

class QLabel;
class QProgressBar;
class QPushButton;

enum : std::uint8_t {
  ProgressRunning = 0,     // a transfer runs, a normal status is shown
  ProgressErrorShown = 1,  // an error status is shown, waiting for OK
  ProgressClosed = 2,      // the user closed the dialog (OK or Cancel)
};

// State of the one progress dialog; read by the transfers' waits, written by its buttons.
extern std::uint8_t ProgressState;

class TProgressForm : public QDialog {
  Q_OBJECT

 public:
  explicit TProgressForm(QWidget* parent = nullptr);
  ~TProgressForm() override;

  // Total packet count: shows it and sets the bar's range (a count of 0 or less shows "0" and
  // keeps the range). The current count and the bar go back to 0.
  void SetMargin(int count);
  // Current packet number: shows it and moves the bar.
  void SetProgress(int number);
  // Kind 1 shows an error (beep, red status, OK in place of Cancel, ProgressErrorShown); kind 2 a
  // result such as a success the same way but in the normal colour; any other kind a normal
  // status (ProgressRunning). Nothing happens once the user closed the dialog.
  void ShowStatus(std::uint8_t kind, const QString& text);

  void OKBtnClick();
  void CancelBtnClick();

  // Processes events until the user closed the dialog (or `stop` is set).
  static void WaitForClose(const std::atomic<bool>* stop = nullptr);

  // The window disabled while the dialog shows; the form named "MainForm" unless set.
  void SetMainWindow(QWidget* window) { FMainWindow = window; }

  // Called by Cancel: ends the framed link's current wait (the main window binds its link).
  std::function<void()> OnCancelTransfer;

  QLabel* StatusLabel() const;
  QLabel* CurLabel() const;
  QLabel* TotalLabel() const;
  QProgressBar* ProgressBar1() const;
  QPushButton* OKBtn() const;
  QPushButton* CancelBtn() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void FormShow();
  void FormClose();
  void SetStatusColor(const QColor& color);

  std::unique_ptr<Ui::ProgressForm> ui;
  QPointer<QWidget> FMainWindow;
  QPointer<QWidget> FDisabledWindow;
};

// The one progress dialog of the program (the first one created).
extern TProgressForm* ProgressForm;
