// The program's start-up to its first paint, as main() runs it (the application object, the
// Bluetooth stack loader, the forms in their order, the show handler with the language and
// "Config.cfg"), then the windows close as when the user closes the main window. It links what
// the program links. Pair it with bench_startup_bare, a bare Qt window:
//
//   QT_QPA_PLATFORM=offscreen ./bin/bench_startup_program   (TESSARO_BENCH_IDLE_MS=2000: idle)
//   QT_QPA_PLATFORM=offscreen ./bin/bench_startup_bare
//
// The program folder is the executable's (bin/, with the language files), as ./run.sh runs it.
#include "app/Program.h"
#include "bench/FirstPaint.h"

namespace {

void InstallProbe() { new startup::FirstPaintProbe("program"); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)

int main(int argc, char** argv) {
  startup::SinceMain().start();
  return app::RunProgram(argc, argv);
}
