#include "tests/support/app/WindowFixture.h"

#include <QDir>
#include <QLabel>

#include "app/Defs.h"
#include "link/PubComm.h"
#include "link/VornMBus.h"
#include "platform/CodePage.h"

void ResetRunGlobals() {
  StopFlag = false;
  LoopCancelFlag = false;
  ReplyExpected = ReplyArrived = IndexExpected = false;
  ProgressState = ProgressRunning;
  PrinterKind = 0;
}

void WindowFixture::SetUp() {
  ASSERT_TRUE(folder.Ok());
  platform::SetAnsiCodePage(936);
  // An empty port list unless a test puts ttys into it.
  qputenv("TESSARO_TTY_SYSFS", folder.FilePath("sys/class/tty").toUtf8());
  QDir().mkpath(folder.FilePath("sys/class/tty"));
  qputenv("TESSARO_UDP_LOCAL_PORT", "0");
}

void WindowFixture::TearDown() {
  errorWatcher_.reset();
  if (progress && ProgressForm == progress.get()) progress->hide();
  progress.reset();
  form.reset();
  FreePubComm();
  TPubComm::SetClientFactory({});
  platform::SetAnsiCodePage(0);
  qunsetenv("TESSARO_UDP_LOCAL_PORT");
  qunsetenv("TESSARO_RAW_PORT");
  ResetRunGlobals();
  // A test that switched the language, or opened the window under another locale, leaves the
  // built-in texts (and no Qt translation) to the tests after it.
  Defs::RestoreBuiltInTexts();
}

TMainForm& WindowFixture::Open() {
  form.reset();
  form = std::make_unique<TMainForm>();
  form->resize(1024, 768);
  form->show();
  return *form;
}

TProgressForm& WindowFixture::OpenProgress() {
  // The dialog made before goes first, so that the new one becomes the program's dialog.
  progress.reset();
  progress = std::make_unique<TProgressForm>();
  progress->SetMainWindow(form.get());
  progress->OnCancelTransfer = [this] { form->VornMBusComm()->CancelTransfer(); };
  return *progress;
}

void WindowFixture::UseFakeBthClient(FakeBthClient** made) {
  TPubComm::SetClientFactory([made](const BthClientSettings&) {
    auto client = std::make_unique<FakeBthClient>();
    *made = client.get();
    return client;
  });
}

void WindowFixture::AnswerErrorsWithOk() {
  errorWatcher_ = std::make_unique<QTimer>();
  QObject::connect(errorWatcher_.get(), &QTimer::timeout, [this] {
    if (ProgressState != ProgressErrorShown || !progress || !progress->isVisible()) return;
    errorStatuses << progress->StatusLabel()->text();
    progress->OKBtnClick();
  });
  errorWatcher_->start(10);
}
