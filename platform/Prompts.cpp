#include "platform/Prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>

namespace platform {

namespace {

QPointer<QWidget> g_dialogParent;

QString& ProgramTitleText() {
  static QString title;
  return title;
}

QString CaptionOrTitle(const QString& caption) { return caption.isEmpty() ? ProgramTitle() : caption; }

QMessageBox::Icon QtIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

struct ButtonSet {
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton first;   // the default button
  QMessageBox::StandardButton escape;  // what Esc or closing the box means
};

ButtonSet QtButtons(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::OkCancel: return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Cancel};
    case MsgButtons::YesNo: return {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::No};
    case MsgButtons::YesNoCancel:
      return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::Cancel};
    case MsgButtons::RetryCancel:
      return {QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry, QMessageBox::Cancel};
    case MsgButtons::Ok: break;
  }
  return {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
}

MsgResult ResultOf(QMessageBox::StandardButton button) {
  switch (button) {
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Retry: return MsgResult::Retry;
    default: return MsgResult::Cancel;
  }
}

class QtPrompter : public Prompter {
 public:
  MsgResult Message(const QString& text, const QString& caption, MsgIcon icon, MsgButtons buttons) override {
    const ButtonSet set = QtButtons(buttons);
    QMessageBox box(QtIcon(icon), CaptionOrTitle(caption), text, set.buttons, g_dialogParent.data());
    box.setDefaultButton(set.first);
    box.setEscapeButton(set.escape);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    const QMessageBox::StandardButton button = clicked ? box.standardButton(clicked) : set.escape;
    return ResultOf(button == QMessageBox::NoButton ? set.escape : button);
  }

  std::optional<QString> OpenFile(const FileDialogRequest& request) override {
    QFileDialog dialog(g_dialogParent.data(), request.title, request.initialDir, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!request.defaultName.isEmpty()) dialog.selectFile(request.defaultName);
    return Run(dialog);
  }

  std::optional<QString> SaveFile(const FileDialogRequest& request) override {
    QFileDialog dialog(g_dialogParent.data(), request.title, request.initialDir, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QString suffix = request.defaultExt;
    while (suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
    if (!suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
    if (!request.selectedFilter.isEmpty()) dialog.selectNameFilter(request.selectedFilter);
    if (!request.defaultName.isEmpty()) dialog.selectFile(request.defaultName);
    return Run(dialog);
  }

  std::optional<QString> Input(const QString& caption, const QString& prompt, const QString& value,
                               bool password) override {
    QInputDialog dialog(g_dialogParent.data());
    dialog.setWindowTitle(CaptionOrTitle(caption));
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setTextValue(value);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
  }

  void Beep() override { QApplication::beep(); }

 private:
  static std::optional<QString> Run(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.front().isEmpty()) return std::nullopt;
    return files.front();
  }
};

std::unique_ptr<Prompter>& Installed() {
  static std::unique_ptr<Prompter> prompter;
  return prompter;
}

}  // namespace

Prompter& Prompts() {
  std::unique_ptr<Prompter>& prompter = Installed();
  if (!prompter) prompter = std::make_unique<QtPrompter>();
  return *prompter;
}

std::unique_ptr<Prompter> InstallPrompter(std::unique_ptr<Prompter> prompter) {
  std::unique_ptr<Prompter> previous = std::move(Installed());
  Installed() = std::move(prompter);  // none: the Qt dialogs again on next use
  return previous;
}

void SetDialogParent(QWidget* parent) { g_dialogParent = parent; }

void SetProgramTitle(const QString& title) { ProgramTitleText() = title; }

QString ProgramTitle() {
  const QString& title = ProgramTitleText();
  return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
}

}  // namespace platform
