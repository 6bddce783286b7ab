#pragma once
// A shared object loaded at run time from an absolute path and its symbols looked up by name (the
// stand-in for LoadLibrary, GetProcAddress and FreeLibrary). A path without a folder is refused, so
// a module is never searched for in the current folder or the library path.

#include <QString>

namespace platform {

class DynamicModule {
 public:
  DynamicModule() = default;
  ~DynamicModule();  // frees the module when loaded
  DynamicModule(const DynamicModule&) = delete;
  DynamicModule& operator=(const DynamicModule&) = delete;

  // Loads the file at path (which must be absolute); false when it is missing or does not load.
  // A module already loaded is freed first. Error() tells why a load failed.
  bool Load(const QString& path);
  bool Loaded() const { return handle_ != nullptr; }
  // The address of the symbol the module itself exports, or nullptr (also when only a library the
  // module depends on has it).
  void* Symbol(const char* name) const;
  void Free();
  const QString& Error() const { return error_; }

 private:
  void* handle_ = nullptr;
  QString error_;
};

}  // namespace platform
