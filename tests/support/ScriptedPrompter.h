#pragma once
// A prompter for tests: records every question the program asks and answers from queues, so no
// test ever blocks on a dialog. When a queue is empty a default answer is given: the first
// button of a message box (OK, Yes or Retry), and "cancelled" for file dialogs and input queries;
// each default can be changed.

#include "platform/Prompts.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ScriptedPrompter : public platform::Prompter {
 public:
  enum class Kind { Message, OpenFile, SaveFile, Input, Beep };

  struct Request {
    Kind kind = Kind::Message;
    QString text;     // message text, or the prompt of an input query
    QString caption;  // message caption, or the caption of an input query
    platform::MsgIcon icon = platform::MsgIcon::None;
    platform::MsgButtons buttons = platform::MsgButtons::Ok;
    platform::FileDialogRequest file;  // file dialogs
    QString value;                     // input query: the value offered
    bool password = false;             // input query
    // The answer given.
    std::optional<platform::MsgResult> result;
    std::optional<QString> answer;
  };

  // Queued answers, taken in order by the requests of their kind. A message answer that is not
  // one of the buttons asked for fails the running test.
  void AnswerMessage(platform::MsgResult result) { messages_.push_back(result); }
  void AnswerOpenFile(std::optional<QString> path) { openFiles_.push_back(std::move(path)); }
  void AnswerSaveFile(std::optional<QString> path) { saveFiles_.push_back(std::move(path)); }
  void AnswerInput(std::optional<QString> value) { inputs_.push_back(std::move(value)); }

  // Answers when the queue is empty. A message default that the box lacks becomes its first button.
  void SetDefaultMessageResult(std::optional<platform::MsgResult> result) { defaultMessage_ = result; }
  void SetDefaultOpenFile(std::optional<QString> path) { defaultOpenFile_ = std::move(path); }
  void SetDefaultSaveFile(std::optional<QString> path) { defaultSaveFile_ = std::move(path); }
  void SetDefaultInput(std::optional<QString> value) { defaultInput_ = std::move(value); }

  // Runs for each request before it is answered (the request is already recorded).
  std::function<void(const Request&)> OnRequest;

  const std::vector<Request>& Requests() const { return requests_; }
  std::vector<Request> RequestsOf(Kind kind) const;
  QStringList MessageTexts() const;
  int Count(Kind kind) const;
  // Answers still queued (a test can check that every scripted answer was used).
  std::size_t PendingAnswers() const;
  void Clear();

  platform::MsgResult Message(const QString& text, const QString& caption, platform::MsgIcon icon,
                              platform::MsgButtons buttons) override;
  std::optional<QString> OpenFile(const platform::FileDialogRequest& request) override;
  std::optional<QString> SaveFile(const platform::FileDialogRequest& request) override;
  std::optional<QString> Input(const QString& caption, const QString& prompt, const QString& value,
                               bool password = false) override;
  void Beep() override;

 private:
  void Record(Request request);

  std::vector<Request> requests_;
  std::deque<platform::MsgResult> messages_;
  std::deque<std::optional<QString>> openFiles_, saveFiles_, inputs_;
  std::optional<platform::MsgResult> defaultMessage_;
  std::optional<QString> defaultOpenFile_, defaultSaveFile_, defaultInput_;
};

// Installs a ScriptedPrompter for its lifetime and puts the previous prompter back afterwards.
class ScopedScriptedPrompter {
 public:
  ScopedScriptedPrompter();
  ~ScopedScriptedPrompter();
  ScopedScriptedPrompter(const ScopedScriptedPrompter&) = delete;
  ScopedScriptedPrompter& operator=(const ScopedScriptedPrompter&) = delete;

  ScriptedPrompter& Get() { return *prompter_; }
  ScriptedPrompter* operator->() { return prompter_; }
  ScriptedPrompter& operator*() { return *prompter_; }

 private:
  ScriptedPrompter* prompter_;  // owned by the platform while installed
  std::unique_ptr<platform::Prompter> previous_;
};
