#pragma once
// What the main window's operations keep for the whole run, besides the flags they share with
// other units (app/Main.h): the firmware update's resume flags, the model texts of the last
// machine serial checked, and the USB printer-class link for raw output with its open flag. The
// window owns the one instance.

#include <QString>
#include <memory>

class TUSBComm;

struct TMainState {
  TMainState();
  ~TMainState();
  TMainState(const TMainState&) = delete;
  TMainState& operator=(const TMainState&) = delete;

  // Back to the values of a new run; the USB link stays as it is.
  void Reset();

  // Resume flags of the USB printer-class firmware update; cleared when the window is created.
  bool ResumeSkipModelCheck = false;
  bool ResumeSkipStartPacket = false;
  // Print head type and voltage of the last machine serial checked, and the model text the
  // firmware update compares and writes.
  QString MachineHeadType;
  QString MachineVoltage;
  QString MachineModelText;
  // The USB printer-class link for raw output (created with the window), and whether the
  // firmware update's model steps opened it.
  std::unique_ptr<TUSBComm> usbCommTest;
  bool UsbPortOpen = false;
};
