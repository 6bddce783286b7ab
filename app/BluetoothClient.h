#pragma once
// The program's Bluetooth client: the Bluetooth library's serial-port-profile client as the one
// client of the holder form, with the library's select-device wizard and dialogs.

namespace app {

// Installs them unless a client is installed already (a test's double); runs before the holder
// is made.
void InstallBluetoothClient();

}  // namespace app
