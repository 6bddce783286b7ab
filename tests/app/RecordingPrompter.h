#pragma once
// A prompter that never shows anything: it records messages and beeps and answers every question
// with its default.

#include <vector>

#include "platform/Prompts.h"

class RecordingPrompter : public platform::Prompter {
 public:
  struct Shown {
    QString text;
    QString caption;
    platform::MsgIcon icon;
  };

  platform::MsgResult Message(const QString& text, const QString& caption, platform::MsgIcon icon,
                              platform::MsgButtons) override {
    messages.push_back({text, caption, icon});
    return platform::MsgResult::Ok;
  }
  std::optional<QString> OpenFile(const platform::FileDialogRequest&) override { return {}; }
  std::optional<QString> SaveFile(const platform::FileDialogRequest&) override { return {}; }
  std::optional<QString> Input(const QString&, const QString&, const QString&, bool) override {
    return {};
  }
  void Beep() override { ++beeps; }

  std::vector<Shown> messages;
  int beeps = 0;
};
