#pragma once
// The program's application object. Every event, and so every control's handler, timer and
// posted message, is delivered through its notify(): an exception that leaves a handler is
// caught there and its text shown in an error box with the program's title, and the program
// goes on, so no exception ever travels through the event loop.

#include <QApplication>
#include <QString>
#include <exception>

namespace platform {

class Application : public QApplication {
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// What the application does with an exception that left a handler: shows its text in an error
// box through the installed prompter, captioned with the program's title.
void ShowException(std::exception_ptr error);
// The text shown for an exception: what() of a standard exception, otherwise a fixed text.
QString ExceptionText(std::exception_ptr error);

}  // namespace platform
