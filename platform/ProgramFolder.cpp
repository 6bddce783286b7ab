#include "platform/ProgramFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <mutex>
#include <unistd.h>

namespace platform {

namespace {

std::mutex g_mutex;
QString g_override;  // set by tests; empty = none

QString WithTrailingSlash(QString folder) {
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

// The folder of the running executable, read from /proc so that no application object is needed.
QString ExecutableFolder() {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return WithTrailingSlash(QDir::currentPath());
  const QString exe = QString::fromLocal8Bit(buffer, static_cast<int>(n));
  return WithTrailingSlash(QFileInfo(exe).absolutePath());
}

}  // namespace

QString ProgramFolder() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_override.isEmpty()) return g_override;
  }
  const QByteArray env = qgetenv("TESSARO_PROGRAM_DIR");
  if (!env.isEmpty()) return WithTrailingSlash(QDir(QString::fromLocal8Bit(env)).absolutePath());
  static const QString folder = ExecutableFolder();
  return folder;
}

void SetProgramFolderForTest(const QString& folder) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_override = folder.isEmpty() ? QString() : WithTrailingSlash(QDir(folder).absolutePath());
}

}  // namespace platform
