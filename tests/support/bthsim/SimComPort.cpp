#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "tests/support/bthsim/SimModule.h"

namespace bthsim {

bool OpenComPort(Slot slot, SimComPort& port) {
  int master = -1;
  int slave = -1;
  char name[128] = {};
  if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) return false;
  termios raw{};
  ::tcgetattr(slave, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(slave, TCSANOW, &raw);
  port.slave = slave;
  port.path = name;
  HandOver(slot, master);
  return true;
}

void CloseComPort(SimComPort& port) {
  if (port.slave >= 0) ::close(port.slave);
  port.slave = -1;
}

}  // namespace bthsim
