#include "platform/SystemError.h"

#include <cstring>

namespace platform {

QString SystemErrorText(int err) {
  char buffer[256];
  // GNU strerror_r returns a pointer that may or may not be the buffer.
  const char* text = ::strerror_r(err, buffer, sizeof buffer);
  return QString::fromLocal8Bit(text);
}

}  // namespace platform
