#pragma once
// The termios form of serial line settings, for the serial port itself and its tests.

#include <termios.h>

#include <QString>
#include <optional>

#include "platform/SerialPort.h"

namespace platform {

// Sets the line bits of tio (size, parity, stop bits, flow control, XON/XOFF characters, speed)
// from the settings. Returns the reason when they cannot be represented.
std::optional<QString> SetLineBits(const SerialSettings& settings, termios& tio);

}  // namespace platform
