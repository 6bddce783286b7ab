#pragma once
// The library's dialogs as the non-visual code reaches them: the client's select-device wizard,
// the device lists the discoveries show, and the PIN request of a pairing. The forms install
// themselves here (InstallBthDialogs in BthSelectDevice.h), so that the client and the
// discoveries do not include form code; a program without the forms gets a clear error.

#include <QString>
#include <functional>
#include <memory>

class QObject;
class TBthCustomClient;
class TBthBluetoothDevice;
class TBthIrDADevice;

struct TBthDialogs {
  // Shows the wizard modally; its Finish opens the client.
  std::function<void(TBthCustomClient& client)> selectDevice;
  // Shows a device list modally while a search fills it; the device chosen with OK, or none.
  std::function<std::unique_ptr<TBthBluetoothDevice>(bool quick)> selectBluetoothDevice;
  std::function<std::unique_ptr<TBthIrDADevice>()> selectIrDADevice;
  // Asks for the PIN of the device; empty when the user cancels.
  std::function<QString(const QString& addressText)> requestPIN;
};

void SetBthDialogs(const TBthDialogs& dialogs);
const TBthDialogs& BthDialogs();
