#include "app/Program.h"

#include <QApplication>
#include <QMainWindow>

namespace app {

int RunProgram(int argc, char** argv) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Tessaro Ver1.516"));
  window.resize(1024, 768);
  window.show();
  return application.exec();
}

}  // namespace app
