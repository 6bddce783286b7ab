// A bare Qt window to its first paint: the yardstick of bench_startup. The application object
// and one empty top-level widget of the main window's size, nothing else (it links only Qt).
#include "bench/FirstPaint.h"

int main(int argc, char** argv) {
  startup::SinceMain().start();
  QApplication application(argc, argv);
  new startup::FirstPaintProbe("bare window");
  QWidget window;
  window.resize(1024, 768);
  window.setWindowTitle(QStringLiteral("Tessaro Ver1.516"));
  window.show();
  return application.exec();
}
