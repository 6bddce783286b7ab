#include "platform/Application.h"

#include "platform/Prompts.h"

namespace platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowException(std::current_exception());
  }
  return false;
}

QString ExceptionText(std::exception_ptr error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
  }
  return QStringLiteral("Unknown error.");
}

void ShowException(std::exception_ptr error) {
  const QString text = ExceptionText(error);
  try {
    Prompts().Message(text, ProgramTitle(), MsgIcon::Error, MsgButtons::Ok);
  } catch (...) {
    // The box itself failed (out of memory): the program still goes on.
    qWarning("Unhandled error: %s", qPrintable(text));
  }
}

}  // namespace platform
