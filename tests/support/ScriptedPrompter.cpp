#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

using platform::MsgButtons;
using platform::MsgResult;

std::vector<MsgResult> ButtonsOf(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok: return {MsgResult::Ok};
    case MsgButtons::OkCancel: return {MsgResult::Ok, MsgResult::Cancel};
    case MsgButtons::YesNo: return {MsgResult::Yes, MsgResult::No};
    case MsgButtons::YesNoCancel: return {MsgResult::Yes, MsgResult::No, MsgResult::Cancel};
    case MsgButtons::RetryCancel: return {MsgResult::Retry, MsgResult::Cancel};
  }
  return {MsgResult::Ok};
}

bool Offers(MsgButtons buttons, MsgResult result) {
  for (MsgResult r : ButtonsOf(buttons)) {
    if (r == result) return true;
  }
  return false;
}

template <typename T>
std::optional<T> Take(std::deque<T>& queue) {
  if (queue.empty()) return std::nullopt;
  T item = std::move(queue.front());
  queue.pop_front();
  return item;
}

}  // namespace

void ScriptedPrompter::Record(Request request) {
  requests_.push_back(std::move(request));
  if (OnRequest) {
    const Request copy = requests_.back();  // the hook may ask again and so grow the list
    OnRequest(copy);
  }
}

MsgResult ScriptedPrompter::Message(const QString& text, const QString& caption,
                                    platform::MsgIcon icon, MsgButtons buttons) {
  Request request;
  request.kind = Kind::Message;
  request.text = text;
  request.caption = caption;
  request.icon = icon;
  request.buttons = buttons;
  const std::size_t at = requests_.size();
  Record(std::move(request));

  MsgResult result = ButtonsOf(buttons).front();
  if (auto queued = Take(messages_)) {
    if (Offers(buttons, *queued)) {
      result = *queued;
    } else {
      ADD_FAILURE() << "scripted answer " << static_cast<int>(*queued)
                    << " is not a button of the box \"" << text.toStdString() << "\"";
    }
  } else if (defaultMessage_ && Offers(buttons, *defaultMessage_)) {
    result = *defaultMessage_;
  }
  requests_[at].result = result;
  return result;
}

std::optional<QString> ScriptedPrompter::OpenFile(const platform::FileDialogRequest& file) {
  Request request;
  request.kind = Kind::OpenFile;
  request.caption = file.title;
  request.file = file;
  const std::size_t at = requests_.size();
  Record(std::move(request));
  std::optional<QString> answer = openFiles_.empty() ? defaultOpenFile_ : *Take(openFiles_);
  requests_[at].answer = answer;
  return answer;
}

std::optional<QString> ScriptedPrompter::SaveFile(const platform::FileDialogRequest& file) {
  Request request;
  request.kind = Kind::SaveFile;
  request.caption = file.title;
  request.file = file;
  const std::size_t at = requests_.size();
  Record(std::move(request));
  std::optional<QString> answer = saveFiles_.empty() ? defaultSaveFile_ : *Take(saveFiles_);
  requests_[at].answer = answer;
  return answer;
}

std::optional<QString> ScriptedPrompter::Input(const QString& caption, const QString& prompt,
                                               const QString& value, bool password) {
  Request request;
  request.kind = Kind::Input;
  request.caption = caption;
  request.text = prompt;
  request.value = value;
  request.password = password;
  const std::size_t at = requests_.size();
  Record(std::move(request));
  std::optional<QString> answer = inputs_.empty() ? defaultInput_ : *Take(inputs_);
  requests_[at].answer = answer;
  return answer;
}

void ScriptedPrompter::Beep() {
  Request request;
  request.kind = Kind::Beep;
  Record(std::move(request));
}

std::vector<ScriptedPrompter::Request> ScriptedPrompter::RequestsOf(Kind kind) const {
  std::vector<Request> out;
  for (const Request& r : requests_) {
    if (r.kind == kind) out.push_back(r);
  }
  return out;
}

QStringList ScriptedPrompter::MessageTexts() const {
  QStringList texts;
  for (const Request& r : requests_) {
    if (r.kind == Kind::Message) texts.append(r.text);
  }
  return texts;
}

int ScriptedPrompter::Count(Kind kind) const {
  int n = 0;
  for (const Request& r : requests_) n += r.kind == kind ? 1 : 0;
  return n;
}

std::size_t ScriptedPrompter::PendingAnswers() const {
  return messages_.size() + openFiles_.size() + saveFiles_.size() + inputs_.size();
}

void ScriptedPrompter::Clear() {
  requests_.clear();
  messages_.clear();
  openFiles_.clear();
  saveFiles_.clear();
  inputs_.clear();
}

ScopedScriptedPrompter::ScopedScriptedPrompter() {
  auto prompter = std::make_unique<ScriptedPrompter>();
  prompter_ = prompter.get();
  previous_ = platform::InstallPrompter(std::move(prompter));
}

ScopedScriptedPrompter::~ScopedScriptedPrompter() { platform::InstallPrompter(std::move(previous_)); }
