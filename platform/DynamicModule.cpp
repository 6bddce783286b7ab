#include "platform/DynamicModule.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

#include <QDir>
#include <QFile>

namespace platform {

DynamicModule::~DynamicModule() { Free(); }

bool DynamicModule::Load(const QString& path) {
  Free();
  error_.clear();
  if (!QDir::isAbsolutePath(path)) {
    error_ = QStringLiteral("not an absolute path: %1").arg(path);
    return false;
  }
  // RTLD_LOCAL: a module's symbols ("socket", "send", ...) never replace the program's own.
  handle_ = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* text = ::dlerror();
    error_ = text != nullptr ? QString::fromLocal8Bit(text) : QStringLiteral("cannot load %1").arg(path);
    return false;
  }
  return true;
}

void* DynamicModule::Symbol(const char* name) const {
  if (handle_ == nullptr) return nullptr;
  void* symbol = ::dlsym(handle_, name);
  if (symbol == nullptr) return nullptr;
  // Only the module's own exports count: a name it lacks would otherwise be found in a library it
  // depends on (the C library has "socket", "send", ...).
  Dl_info info{};
  link_map* map = nullptr;
  if (::dladdr(symbol, &info) == 0 || ::dlinfo(handle_, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) {
    return nullptr;
  }
  if (info.dli_fname == nullptr || map->l_name == nullptr || std::strcmp(info.dli_fname, map->l_name) != 0) {
    return nullptr;
  }
  return symbol;
}

void DynamicModule::Free() {
  if (handle_ != nullptr) ::dlclose(handle_);
  handle_ = nullptr;
}

}  // namespace platform
