#include "app/FramedSteps.h"

#include "app/Defs.h"
#include "app/Main.h"
#include "app/Progress.h"
#include "link/SerialComm.h"
#include "link/VornMBus.h"
#include "platform/Prompts.h"

namespace framedsteps {

bool OpenLink(TVornMBusComm& link) {
  try {
    link.SetActive(true);
    return true;
  } catch (const ECommsError& error) {
    // The serial channel has shown its own box already.
    if (link.Mode() != tmRS232) {
      QString text = error.Message();
      if (!error.Detail().isEmpty()) text += QStringLiteral("\n") + error.Detail();
      platform::ShowError(text, Defs::ErrorInfo);
    }
  } catch (const std::exception& error) {
    if (link.Mode() != tmRS232) platform::ShowError(QString::fromUtf8(error.what()), Defs::ErrorInfo);
  }
  return false;
}

void CloseLink(TVornMBusComm& link) {
  try {
    link.SetActive(false);
  } catch (const std::exception& error) {
    platform::ShowError(QString::fromUtf8(error.what()), Defs::ErrorInfo);
  }
}

void ShowProgress(const QString& status) {
  if (!ProgressForm) return;
  ProgressForm->show();
  ProgressForm->ShowStatus(0, status);
}

void Status(const QString& status) {
  if (ProgressForm) ProgressForm->ShowStatus(0, status);
}

void Fail(TVornMBusComm& link, const QString& message) {
  if (ProgressForm) {
    ProgressForm->ShowStatus(1, message);
    TProgressForm::WaitForClose(&StopFlag);
  }
  CloseLink(link);
}

bool Cancelled() { return StopFlag || ProgressState == ProgressClosed; }

}  // namespace framedsteps
