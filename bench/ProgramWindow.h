#pragma once
// The main window with its progress dialog, bound as the program binds them, for the benchmarks
// that run an operation as the user starts it.

#include <QLineEdit>
#include <QString>
#include <cstdint>
#include <memory>

#include "app/Main.h"
#include "app/Progress.h"
#include "link/VornMBus.h"
#include "widgets/UiRadioGroups.h"
#include "widgets/edEditLib.h"

class BenchWindow {
 public:
  BenchWindow() : form(std::make_unique<TMainForm>()) {
    form->show();
    progress = std::make_unique<TProgressForm>();
    progress->SetMainWindow(form.get());
    progress->OnCancelTransfer = [this] { form->VornMBusComm()->CancelTransfer(); };
  }
  ~BenchWindow() { Close(); }
  BenchWindow(const BenchWindow&) = delete;
  BenchWindow& operator=(const BenchWindow&) = delete;

  // The "TCP/IP" channel to a printer at 127.0.0.1:port.
  void UseUdp(std::uint16_t port) {
    form->findChild<TUiRadioGroup*>(QStringLiteral("CommRG"))->SetItemIndex(0);
    form->findChild<QLineEdit*>(QStringLiteral("IPAddrEd"))->setText(QStringLiteral("127.0.0.1"));
    form->findChild<TedCurrencyEdit*>(QStringLiteral("IPPortEd"))->setText(QString::number(port));
  }
  // The dialog, then the window (which saves "Config.cfg").
  void Close() {
    progress.reset();
    form.reset();
  }

  std::unique_ptr<TMainForm> form;
  std::unique_ptr<TProgressForm> progress;
};
