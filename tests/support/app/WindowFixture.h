#pragma once
// The one fixture of every test that makes the main window: a temporary program folder, scripted
// prompts, code page 936 unless the test chooses another before Open, an empty serial port list
// and a free local UDP port for the framed link. Afterwards the progress dialog, the window and
// the Bluetooth holder go and every run-wide flag is put back.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "app/Main.h"
#include "app/Progress.h"
#include "tests/support/FakeBthClient.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempProgramFolder.h"

// Puts back every flag the window's operations share with other units (StopFlag, the raw
// channel's reply flags, ProgressState, PrinterKind); what the window itself keeps goes with it.
void ResetRunGlobals();

class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes and shows the window at 1024 x 768 (after the test has prepared what it reads at
  // creation, such as a fake USB tree); a window made before is destroyed first.
  TMainForm& Open();
  // The progress dialog, bound to the window's link as the program binds it.
  TProgressForm& OpenProgress();
  // Bluetooth holders made from now on carry a fake client; *made points to the last one.
  static void UseFakeBthClient(FakeBthClient** made);
  // From now on every error status of the progress dialog is answered with OK; its text is noted
  // in errorStatuses.
  void AnswerErrorsWithOk();
  // Destroys the window, which saves "Config.cfg".
  void CloseAndFree() { form.reset(); }

  template <typename T>
  T* Get(const QString& name) const {
    T* control = form->findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name.toStdString();
    return control;
  }
  template <typename T>
  T* Get(const char* name) const {
    return Get<T>(QString::fromLatin1(name));
  }

  TempProgramFolder folder;
  ScopedScriptedPrompter prompts;
  std::unique_ptr<TMainForm> form;
  std::unique_ptr<TProgressForm> progress;
  QStringList errorStatuses;

 private:
  std::unique_ptr<QTimer> errorWatcher_;
};
