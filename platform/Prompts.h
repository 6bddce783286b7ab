#pragma once
// One interface for every question the program asks the user: message boxes, Yes/No questions,
// open and save file dialogs and input queries. The program installs Qt dialogs; tests install a
// scripted fake, so no test ever blocks on a dialog.

#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace platform {

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgResult { Ok, Cancel, Yes, No, Retry };

struct FileDialogRequest {
  QString title;
  QString filter;       // Qt filter string, e.g. "Bin files (*.bin);;All files (*)"
  QString initialDir;
  QString defaultName;  // save dialogs
  QString defaultExt;
  QString selectedFilter;  // one of the filter's entries, chosen when the dialog opens
};

class Prompter {
 public:
  virtual ~Prompter() = default;
  virtual MsgResult Message(const QString& text, const QString& caption, MsgIcon icon,
                            MsgButtons buttons) = 0;
  virtual std::optional<QString> OpenFile(const FileDialogRequest& request) = 0;
  virtual std::optional<QString> SaveFile(const FileDialogRequest& request) = 0;
  // Input query: returns the edited value, or nothing when the user cancelled.
  virtual std::optional<QString> Input(const QString& caption, const QString& prompt,
                                       const QString& value, bool password = false) = 0;
  // Plays the warning beep.
  virtual void Beep() = 0;
};

// The installed prompter (a Qt one by default). Installing returns the previous one.
Prompter& Prompts();
std::unique_ptr<Prompter> InstallPrompter(std::unique_ptr<Prompter> prompter);

// Parent window for Qt dialogs (the main window sets itself).
void SetDialogParent(QWidget* parent);

// The program's title, the caption of every message box and input query that names none of its
// own (the main window sets it; until then the application's name).
void SetProgramTitle(const QString& title);
QString ProgramTitle();

// Shorthands.
inline void ShowMessage(const QString& text) {
  Prompts().Message(text, QString(), MsgIcon::None, MsgButtons::Ok);
}
inline void ShowError(const QString& text, const QString& caption = QString()) {
  Prompts().Message(text, caption, MsgIcon::Error, MsgButtons::Ok);
}
inline bool AskYesNo(const QString& text, const QString& caption = QString()) {
  return Prompts().Message(text, caption, MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes;
}

}  // namespace platform
