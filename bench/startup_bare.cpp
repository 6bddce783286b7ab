// A bare Qt window to its first paint: the yardstick of bench_startup_program. The application
// object and one empty top-level widget of the main window's size, nothing else (it links only
// Qt). With TESSARO_BENCH_BARE_TEXT=1 the window shows one line of Chinese and Latin text, so
// that the fonts are loaded as in the program.
#include "bench/FirstPaint.h"

#include <QLabel>

int main(int argc, char** argv) {
  startup::SinceMain().start();
  QApplication application(argc, argv);
  new startup::FirstPaintProbe("bare window");
  QWidget window;
  window.resize(1024, 768);
  window.setWindowTitle(QStringLiteral("Tessaro Ver1.516"));
  if (qEnvironmentVariableIntValue("TESSARO_BENCH_BARE_TEXT") == 1) {
    auto* label = new QLabel(QStringLiteral("通讯设置 Communication Settings"), &window);
    label->move(20, 20);
  }
  window.show();
  return application.exec();
}
