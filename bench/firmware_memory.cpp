// Peak memory of a firmware update (F5) over loopback UDP, as the program runs it (main window,
// progress dialog, communication log on, the log file written when the link closes), against the
// same program idle. The simulated printer runs in a child process, so what it records does not
// count here.
//
//   bench_firmware_memory MB   (MB = 0: the window shown and idle, no update)
//
// 16 MB is one packet short of 16 MiB: the packet number is 16 bits and 0xFFFF marks the end, so
// the largest file the update takes is 65,535 packets of 256 bytes.
// Prints the resident set and its peak (VmRSS, VmHWM) once the window is idle, the peak after the
// update, the difference, and the update's packets per second and GUI CPU per packet. Each size
// needs its own process: the peak only grows.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "app/FirmwarePlan.h"
#include "bench/BenchMain.h"
#include "bench/Clocks.h"
#include "bench/ProcStatus.h"
#include "bench/ProgramWindow.h"
#include "link/PubComm.h"
#include "link/VornMBus.h"
#include "platform/ProgramFolder.h"
#include "platform/Pump.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/SimPrinter.h"
#include "widgets/UiRadioGroups.h"
#include "widgets/edEditLib.h"

namespace {

// The simulated printer in a child process; answers until the parent goes away.
pid_t StartPrinter(std::uint16_t* port) {
  int toParent[2], fromParent[2];
  if (::pipe(toParent) != 0 || ::pipe(fromParent) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(toParent[0]);
    ::close(fromParent[1]);
    {
      sim::SimPrinterUdp printer;
      printer.Core().SetModel("RV4T6-BENCH");
      const std::uint16_t p = printer.Port();
      if (::write(toParent[1], &p, sizeof p) != sizeof p) ::_exit(1);
      char c;
      while (::read(fromParent[0], &c, 1) > 0) {
      }
    }
    ::_exit(0);
  }
  ::close(toParent[1]);
  ::close(fromParent[0]);
  if (::read(toParent[0], port, sizeof *port) != sizeof *port) return -1;
  ::close(toParent[0]);
  // fromParent[1] stays open for the parent's lifetime: its end tells the child to stop.
  return pid;
}

// The firmware file, written in pieces so that writing it does not raise the peak.
bool WriteFirmware(const QString& path, long bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QByteArray piece(65536, '\0');
  for (long at = 0; at < bytes; at += piece.size()) {
    for (int i = 0; i < piece.size(); ++i) piece[i] = char(((at + i) * 31 + (at + i) / 256) & 0xFF);
    const long n = std::min<long>(piece.size(), bytes - at);
    if (file.write(piece.constData(), n) != n) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const long megabytes = argc > 1 ? std::atol(argv[1]) : 1;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  BenchSandbox();
  ::setenv("TESSARO_UDP_LOCAL_PORT", "0", 1);

  std::uint16_t port = 0;
  const pid_t printer = megabytes > 0 ? StartPrinter(&port) : 0;
  if (printer < 0) return 1;

  QApplication application(argc, argv);
  QTemporaryDir folder;
  platform::SetProgramFolderForTest(folder.path());
  const QString path = folder.filePath(QStringLiteral("fw.bin"));
  const long bytes = std::min<long>(megabytes << 20, long(kFirmwareMaxPackets) * 256);
  if (megabytes > 0 && !WriteFirmware(path, bytes)) return 1;

  ScopedScriptedPrompter prompts;
  BenchWindow window;
  window.UseUdp(port);
  platform::Pump::Sleep(200);

  const long idleRss = StatusKb("VmRSS"), idleHwm = StatusKb("VmHWM");
  std::printf("firmware %ld MB: idle VmRSS %.1f MB, VmHWM %.1f MB\n", megabytes, idleRss / 1024.0, idleHwm / 1024.0);
  if (megabytes > 0) {
    prompts->AnswerOpenFile(path);
    const double wall0 = ClockSeconds(CLOCK_MONOTONIC), gui0 = ClockSeconds(CLOCK_THREAD_CPUTIME_ID);
    window.form->UpdateProgramBtnClick();
    const double wall = ClockSeconds(CLOCK_MONOTONIC) - wall0, gui = ClockSeconds(CLOCK_THREAD_CPUTIME_ID) - gui0;
    const bool ok = prompts->MessageTexts().contains(QStringLiteral("升级程序成功!"));
    const long hwm = StatusKb("VmHWM");
    const double packets = double(bytes / 256 + 1);
    std::printf("firmware %ld MB: %s, after the update VmRSS %.1f MB, VmHWM %.1f MB; peak above the idle "
                "VmRSS %.1f MB, above the idle VmHWM %.1f MB; %.0f packets/s, GUI CPU %.1f us/packet\n",
                megabytes, ok ? "done" : "FAILED", StatusKb("VmRSS") / 1024.0, hwm / 1024.0, (hwm - idleRss) / 1024.0,
                (hwm - idleHwm) / 1024.0,
                packets / wall, 1e6 * gui / packets);
  }
  window.Close();
  FreePubComm();
  platform::SetProgramFolderForTest(QString());
  if (printer > 0) {
    ::kill(printer, SIGTERM);
    ::waitpid(printer, nullptr, 0);
  }
  return 0;
}
