#include "platform/ProgramFolder.h"
#include "platform/Prompts.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;
using Kind = ScriptedPrompter::Kind;

TEST(ScriptedPrompter, RecordsEveryRequestAndAnswersFromItsQueues) {
  ScopedScriptedPrompter prompts;
  prompts->AnswerMessage(MsgResult::No);
  prompts->AnswerSaveFile(QString("/tmp/out.bin"));
  prompts->AnswerInput(QString("secret"));

  EXPECT_FALSE(platform::AskYesNo(QString::fromUtf8("请确认参数是否需要回读"), "Q"));  // queued No
  EXPECT_TRUE(platform::AskYesNo("again"));                                     // default: first button
  platform::ShowError("bad", "Err");
  platform::ShowMessage(QString::fromUtf8("下载参数成功！请重新启动打印机。"));
  platform::FileDialogRequest save;
  save.title = "Save";
  save.filter = "Bin files (*.bin)";
  save.defaultExt = "bin";
  EXPECT_EQ(platform::Prompts().SaveFile(save), QString("/tmp/out.bin"));
  EXPECT_EQ(platform::Prompts().OpenFile({"Open", "", "", "", "", ""}), std::nullopt);  // default: cancelled
  EXPECT_EQ(platform::Prompts().Input("Pwd", "Password:", "", true), QString("secret"));
  EXPECT_EQ(platform::Prompts().Input("Name", "Name:", "old"), std::nullopt);
  platform::Prompts().Beep();

  const auto& r = prompts->Requests();
  ASSERT_EQ(r.size(), 9u);
  EXPECT_EQ(r[0].kind, Kind::Message);
  EXPECT_EQ(r[0].text, QString::fromUtf8("请确认参数是否需要回读"));
  EXPECT_EQ(r[0].caption, "Q");
  EXPECT_EQ(r[0].icon, MsgIcon::Question);
  EXPECT_EQ(r[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(r[0].result, MsgResult::No);
  EXPECT_EQ(r[1].result, MsgResult::Yes);
  EXPECT_EQ(r[2].icon, MsgIcon::Error);
  EXPECT_EQ(r[2].caption, "Err");
  EXPECT_EQ(r[3].icon, MsgIcon::None);
  EXPECT_EQ(r[3].buttons, MsgButtons::Ok);
  EXPECT_EQ(r[4].kind, Kind::SaveFile);
  EXPECT_EQ(r[4].file.filter, "Bin files (*.bin)");
  EXPECT_EQ(r[4].file.defaultExt, "bin");
  EXPECT_EQ(r[5].kind, Kind::OpenFile);
  EXPECT_EQ(r[6].kind, Kind::Input);
  EXPECT_TRUE(r[6].password);
  EXPECT_EQ(r[6].text, "Password:");
  EXPECT_EQ(r[7].value, "old");
  EXPECT_FALSE(r[7].answer.has_value());
  EXPECT_EQ(r[8].kind, Kind::Beep);
  EXPECT_EQ(prompts->MessageTexts(),
            (QStringList{QString::fromUtf8("请确认参数是否需要回读"), "again", "bad",
                         QString::fromUtf8("下载参数成功！请重新启动打印机。")}));
  EXPECT_EQ(prompts->Count(Kind::Message), 4);
  EXPECT_EQ(prompts->PendingAnswers(), 0u);
}

TEST(ScriptedPrompter, DefaultsAreConfigurableAndWrongScriptsFailTheTest) {
  ScopedScriptedPrompter prompts;
  prompts->SetDefaultMessageResult(MsgResult::Cancel);
  EXPECT_EQ(platform::Prompts().Message("t", "", MsgIcon::Warning, MsgButtons::RetryCancel), MsgResult::Cancel);
  EXPECT_EQ(platform::Prompts().Message("t", "", MsgIcon::Warning, MsgButtons::Ok), MsgResult::Ok)
      << "a default the box does not offer falls back to its first button";
  prompts->SetDefaultOpenFile(QString("/x/a.bmp"));
  EXPECT_EQ(platform::Prompts().OpenFile({}), QString("/x/a.bmp"));
  prompts->SetDefaultInput(QString("typed"));
  EXPECT_EQ(platform::Prompts().Input("c", "p", "v"), QString("typed"));

  prompts->AnswerMessage(MsgResult::Retry);
  MsgResult got{};
  EXPECT_NONFATAL_FAILURE(got = platform::Prompts().Message("box", "", MsgIcon::None, MsgButtons::YesNo),
                          "is not a button of the box");
  EXPECT_EQ(got, MsgResult::Yes);

  // The hook sees the request while it is being asked.
  QStringList seen;
  prompts->OnRequest = [&](const ScriptedPrompter::Request& r) { seen.append(r.text); };
  platform::ShowMessage("hooked");
  EXPECT_EQ(seen, QStringList{"hooked"});
}

TEST(ScriptedPrompter, ScopeRestoresThePreviousPrompter) {
  ScopedScriptedPrompter outer;
  {
    ScopedScriptedPrompter inner;
    platform::ShowMessage("inner");
    EXPECT_EQ(inner->Count(Kind::Message), 1);
  }
  platform::ShowMessage("outer");
  EXPECT_EQ(outer->MessageTexts(), QStringList{"outer"});
}

TEST(TempProgramFolder, IsTheProgramFolderWhileItLives) {
  QString path;
  {
    TempProgramFolder folder;
    ASSERT_TRUE(folder.Ok());
    path = folder.Path();
    EXPECT_TRUE(path.endsWith('/'));
    EXPECT_EQ(platform::ProgramFolder(), path);
    ASSERT_TRUE(folder.WriteFile("LOG/a.txt", "abc"));
    EXPECT_EQ(folder.ReadFile("LOG/a.txt"), "abc");
    EXPECT_EQ(folder.FilePath("Config.cfg"), path + "Config.cfg");
  }
  EXPECT_NE(platform::ProgramFolder(), path);
  EXPECT_FALSE(QFile::exists(path));
}

// The Qt dialogs themselves, answered by a timer that finds the modal dialog and acts on it. A
// second timer closes whatever is still open, so a fault here can not hang the test.
class QtDialogs : public ::testing::Test {
 protected:
  void SetUp() override { platform::InstallPrompter(nullptr); }

  template <typename Dialog>
  void WhenShown(std::function<void(Dialog*)> act) {
    acted_ = false;
    poll_ = std::make_unique<QTimer>();
    QObject::connect(poll_.get(), &QTimer::timeout, [this, act] {
      auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
      if (!dialog || acted_) return;
      poll_->stop();
      acted_ = true;
      act(dialog);
    });
    poll_->start(10);
    safety_ = std::make_unique<QTimer>();
    safety_->setSingleShot(true);
    QObject::connect(safety_.get(), &QTimer::timeout, [] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
      }
    });
    safety_->start(10000);
  }
  std::unique_ptr<QTimer> poll_, safety_;
  bool acted_ = false;
};

TEST_F(QtDialogs, MessageBoxShowsTheIconAndButtonsAndReportsTheOneClicked) {
  struct Case {
    MsgIcon icon;
    MsgButtons buttons;
    QMessageBox::Icon qtIcon;
    QMessageBox::StandardButtons shown;
    QMessageBox::StandardButton click;  // NoButton: press Esc
    MsgResult expected;
  };
  const Case cases[] = {
      {MsgIcon::None, MsgButtons::Ok, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok, MsgResult::Ok},
      {MsgIcon::Error, MsgButtons::Ok, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton, MsgResult::Ok},
      {MsgIcon::Information, MsgButtons::OkCancel, QMessageBox::Information, QMessageBox::Ok | QMessageBox::Cancel,
       QMessageBox::Cancel, MsgResult::Cancel},
      {MsgIcon::Question, MsgButtons::YesNo, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
       QMessageBox::No, MsgResult::No},
      {MsgIcon::Question, MsgButtons::YesNo, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
       QMessageBox::NoButton, MsgResult::No},
      {MsgIcon::Warning, MsgButtons::YesNoCancel, QMessageBox::Warning,
       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, MsgResult::Yes},
      {MsgIcon::Warning, MsgButtons::RetryCancel, QMessageBox::Warning, QMessageBox::Retry | QMessageBox::Cancel,
       QMessageBox::Retry, MsgResult::Retry},
      {MsgIcon::Warning, MsgButtons::RetryCancel, QMessageBox::Warning, QMessageBox::Retry | QMessageBox::Cancel,
       QMessageBox::NoButton, MsgResult::Cancel},
  };
  for (const Case& c : cases) {
    QMessageBox::Icon icon{};
    QMessageBox::StandardButtons shown{};
    QString text, title;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
      icon = box->icon();
      shown = box->standardButtons();
      text = box->text();
      title = box->windowTitle();
      if (c.click == QMessageBox::NoButton) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &esc);
      } else {
        box->button(c.click)->click();
      }
    });
    const MsgResult result = platform::Prompts().Message(QString::fromUtf8("连接...失败!"), "Tessaro", c.icon, c.buttons);
    ASSERT_TRUE(acted_);
    EXPECT_EQ(result, c.expected) << static_cast<int>(c.buttons) << "/" << c.click;
    EXPECT_EQ(icon, c.qtIcon);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(text, QString::fromUtf8("连接...失败!"));
    EXPECT_EQ(title, "Tessaro");
  }
}

// A box that names no caption of its own carries the program's title, not the executable's name.
TEST_F(QtDialogs, ABoxWithoutACaptionCarriesTheProgramTitle) {
  QStringList titles;
  for (const QString& programTitle : {QString(), QStringLiteral("Tessaro Ver1.516")}) {
    platform::SetProgramTitle(programTitle);
    WhenShown<QMessageBox>([&](QMessageBox* box) {
      titles << box->windowTitle();
      box->button(QMessageBox::Ok)->click();
    });
    platform::ShowError(QStringLiteral("Cannot bind UDP port 5001"));
    ASSERT_TRUE(acted_);
  }
  platform::SetProgramTitle(QString());
  EXPECT_EQ(titles, (QStringList{QGuiApplication::applicationDisplayName(), QStringLiteral("Tessaro Ver1.516")}));
}

TEST_F(QtDialogs, InputQueryReturnsTheEditedTextOrNothing) {
  QLineEdit::EchoMode echo{};
  WhenShown<QInputDialog>([&](QInputDialog* d) {
    echo = d->textEchoMode();
    EXPECT_EQ(d->textValue(), "1234");
    EXPECT_EQ(d->labelText(), "Password:");
    d->setTextValue("changed");
    d->accept();
  });
  EXPECT_EQ(platform::Prompts().Input("Caption", "Password:", "1234", true), QString("changed"));
  ASSERT_TRUE(acted_);
  EXPECT_EQ(echo, QLineEdit::Password);

  WhenShown<QInputDialog>([&](QInputDialog* d) {
    echo = d->textEchoMode();
    d->reject();
  });
  EXPECT_EQ(platform::Prompts().Input("Caption", "Name:", "x"), std::nullopt);
  EXPECT_EQ(echo, QLineEdit::Normal);
}

TEST_F(QtDialogs, SaveDialogAddsTheDefaultExtensionAndOpenDialogCanBeCancelled) {
  TempProgramFolder folder;
  platform::FileDialogRequest request;
  request.title = "Save log";
  request.filter = "Hex files (*.hex);;All files (*)";
  request.initialDir = folder.Path();
  request.defaultName = "log";
  request.defaultExt = ".hex";
  WhenShown<QFileDialog>([&](QFileDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Save log");
    EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
    static_cast<QDialog*>(d)->accept();  // as the Save button does
  });
  EXPECT_EQ(platform::Prompts().SaveFile(request), folder.Path() + "log.hex");
  ASSERT_TRUE(acted_);

  WhenShown<QFileDialog>([&](QFileDialog* d) {
    EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFile);
    d->reject();
  });
  EXPECT_EQ(platform::Prompts().OpenFile({"Open", "*.bin", folder.Path(), "", "", ""}), std::nullopt);
  ASSERT_TRUE(acted_);
}

TEST_F(QtDialogs, SaveDialogOpensOnTheChosenFilter) {
  TempProgramFolder folder;
  platform::FileDialogRequest request;
  request.filter = "Bin file (*.bin);;Hex file (*.hex)";
  request.selectedFilter = "Hex file (*.hex)";
  request.initialDir = folder.Path();
  WhenShown<QFileDialog>([&](QFileDialog* d) {
    EXPECT_EQ(d->selectedNameFilter(), "Hex file (*.hex)");
    d->reject();
  });
  EXPECT_EQ(platform::Prompts().SaveFile(request), std::nullopt);
  ASSERT_TRUE(acted_);
}

}  // namespace
