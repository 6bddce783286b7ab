#include "app/MainState.h"

#include "link/USBComm.h"

TMainState::TMainState() = default;
TMainState::~TMainState() = default;

void TMainState::Reset() {
  ResumeSkipModelCheck = false;
  ResumeSkipStartPacket = false;
  MachineHeadType.clear();
  MachineVoltage.clear();
  MachineModelText.clear();
  UsbPortOpen = false;
}
