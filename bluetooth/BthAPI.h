#pragma once
// The stack loader: one process-wide object that starts the socket layer, probes infrared, binds
// every Bluetooth stack module it finds in the module folder, keeps the stacks that are complete
// and ready, and answers which stacks and transports there are. The rest of the library calls a
// stack only through the entry-point tables below, which only the loader fills.
//
// Address, class and text helpers (pure, static) are part of the same object; they live in
// BthFormats.cpp.

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "bluetooth/BthBase.h"
#include "bluetooth/BthStackTables.h"

enum TBthAPITransport : std::uint8_t { atBluetooth = 0, atIrDA = 1, atCOM = 2 };

// Stack numbers of the radio objects.
enum : std::uint8_t { kBthStackBlueSoleil = 0, kBthStackMicrosoft = 1, kBthStackWidComm = 2,
                      kBthStackToshiba = 3 };

// Bits of TBthAPI::StacksFound().
enum : std::uint8_t { kBthFoundBlueSoleil = 1, kBthFoundMicrosoft = 2, kBthFoundWidComm = 4,
                      kBthFoundToshiba = 8 };

using TBthAddress = std::array<std::uint8_t, 6>;  // byte 0 least significant
using TGUID = BthGuid;

namespace platform {
class DynamicModule;
}

class TBthAPI : public TBthBaseClass {
 public:
  // Runs the loading steps at once; never raises.
  TBthAPI();
  // Unloads every stack in its own way.
  ~TBthAPI() override;
  TBthAPI(const TBthAPI&) = delete;
  TBthAPI& operator=(const TBthAPI&) = delete;

  std::uint8_t StacksFound() const { return stacksFound_; }
  std::uint8_t TransportsAvailable() const { return transports_; }
  bool WinsockStarted() const { return winsockStarted_; }
  bool Winsock2Started() const { return winsock2Started_; }
  bool IrDAPresent() const { return irdaPresent_; }
  bool HasHandheldSync() const;
  // The loader's own window, the owner window of the Toshiba stack.
  const BthNotifyTarget* WindowNotify() const { return window_.Notify(); }

  // Raises "%s transport not available." unless the transport is available.
  void CheckTransport(std::uint8_t transport) const;
  static QString TransportName(std::uint8_t transport);

  // ---- Address, class and text formats (BthFormats.cpp) ----
  static QString AddressToText(const TBthAddress& address);
  static QString AddressToText(std::uint64_t address);
  // Raises "Invalid Bluetooth address format." unless text is "(XX:XX:XX:XX:XX:XX)" with
  // hexadecimal digits in every digit position (either case).
  static void CheckAddress(const QString& text);
  // Reads the six groups of a checked text; a group that is not hexadecimal raises the
  // conversion error "'$..' is not a valid integer value".
  static TBthAddress TextToAddress(const QString& text);
  static std::uint64_t AddressToInt(const TBthAddress& address);
  static TBthAddress IntToAddress(std::uint64_t address);
  static QString IrDAAddressToText(std::uint32_t id);
  // Raises "Invalid IrDA address format." unless text is "(XX:XX:XX:XX)".
  static void CheckIrDAAddress(const QString& text);
  static std::uint32_t TextToIrDAAddress(const QString& text);
  static std::array<std::uint8_t, 6> AddressToToshiba(const TBthAddress& address);
  static TBthAddress ToshibaToAddress(const std::uint8_t bytes[6]);

  static TGUID ServiceClassByName(const QString& name);
  static QString ServiceNameByClass(const TGUID& serviceClass);
  static TGUID ShortToClass(std::uint16_t shortValue);
  static std::uint16_t ClassToShort(const TGUID& serviceClass);
  static std::array<std::uint8_t, 16> ClassToBytes(const TGUID& serviceClass);
  // The inverse of ClassToBytes: a 128-bit UUID as a service record carries it.
  static TGUID BytesToClass(const std::uint8_t bytes[16]);
  static bool SameClass(const TGUID& a, const TGUID& b);
  static bool IsNullClass(const TGUID& serviceClass);
  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", and back (false for another form).
  static QString ClassToText(const TGUID& serviceClass);
  static bool TextToClass(const QString& text, TGUID& serviceClass);

  static std::uint32_t SwapClassOfDevice(bool swap, std::uint32_t value);
  static QString ClassOfDeviceText(std::uint32_t value);
  static QString BooleanText(bool value);
  // The BlueSoleil text of a status 0..11; empty for other codes.
  static QString BlueSoleilStatusText(std::uint32_t status);
  // Raises "TOSHIBA ERROR: <code>\r\n<text>" for a code of the Toshiba table; nothing otherwise.
  static void RaiseToshibaError(std::int32_t status);
  static QString ToshibaErrorText(std::int32_t status);  // empty for an unlisted code
  static bool IsWindowsXP() { return false; }
  // "<stack> [<address text>] (<name>)"
  static QString RadioDisplayText(std::uint8_t stack, const QString& addressText, const QString& name);

  // The folder the stack modules are loaded from: "bthstacks/" beside the executable.
  static QString ModuleFolder();
  // For tests: load from another folder (empty restores the default). Takes effect at the next
  // creation of the loader.
  static void SetModuleFolderForTest(const QString& folder);
  // The module file that stands for a stack library name, e.g. "btfunc.dll" -> "btfunc.so";
  // empty for a name that has no module.
  static QString ModuleFileName(const char* libraryName);

 private:
  void Load();
  void Unload();
  void ProbeInfrared();
  void LoadHandheldSync();
  bool LoadBlueSoleil();
  bool LoadWidComm();
  bool LoadToshiba();
  bool LoadMicrosoft();

  std::unique_ptr<platform::DynamicModule> blueSoleil_;
  std::unique_ptr<platform::DynamicModule> toshiba_;
  std::unique_ptr<platform::DynamicModule> widComm_;
  std::unique_ptr<platform::DynamicModule> microsoft_;
  std::uint8_t stacksFound_ = 0;
  std::uint8_t transports_ = 0;
  bool winsockStarted_ = false;
  bool winsock2Started_ = false;
  bool irdaPresent_ = false;
  TBthMessageWindow window_;
  std::unique_ptr<platform::DynamicModule> handheldSync_;
};

// The singleton. CreateBthAPI loads the socket layer module and binds it, then makes the loader;
// FreeBthAPI frees the loader, then the socket layer. The program calls them in main before the
// forms and after them; a test may free and create again with another module folder.
void CreateBthAPI();
void FreeBthAPI();
TBthAPI* BthAPI();  // nullptr before CreateBthAPI
// Raises "%s transport not available." unless the loader exists and has the transport.
void BthCheckTransport(std::uint8_t transport);
