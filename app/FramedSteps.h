#pragma once
// Steps every framed-link operation of the main window shares: opening and closing the link with
// its errors shown, and the progress dialog's status and error pattern.

#include <QString>

class TVornMBusComm;

namespace framedsteps {

// Opens the link. False when it cannot be opened; the reason has been shown (the serial
// channel's own box, or the error of another channel).
bool OpenLink(TVornMBusComm& link);
// Closes the link; a communication log that cannot be written is reported.
void CloseLink(TVornMBusComm& link);
// Shows the progress dialog with a normal status.
void ShowProgress(const QString& status);
// A normal status in the shown dialog.
void Status(const QString& status);
// The error pattern of a transfer: the error status with its OK button, a wait until the user has
// closed the dialog (or the window closes), then the link is closed.
void Fail(TVornMBusComm& link, const QString& message);
// True once the user has closed the dialog (Cancel or OK) or the window is closing.
bool Cancelled();

}  // namespace framedsteps
