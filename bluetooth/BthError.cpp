#include "bluetooth/BthBase.h"

#include <cerrno>

#include "platform/SystemError.h"

QString BthSystemErrorText(int code) {
  // The socket layer's and the library's own codes keep their numbers; their text is that of
  // the system's error of the same meaning.
  switch (code) {
    case 1460: return platform::SystemErrorText(ETIMEDOUT);  // no data in time
    case 10004: return platform::SystemErrorText(EINTR);
    case 10014: return platform::SystemErrorText(EFAULT);
    case 10022: return platform::SystemErrorText(EINVAL);
    case 10035: return platform::SystemErrorText(EWOULDBLOCK);
    case 10038: return platform::SystemErrorText(ENOTSOCK);
    case 10043: return platform::SystemErrorText(EPROTONOSUPPORT);
    case 10047: return platform::SystemErrorText(EAFNOSUPPORT);
    case 10053: return platform::SystemErrorText(ECONNABORTED);
    case 10054: return platform::SystemErrorText(ECONNRESET);
    case 10057: return platform::SystemErrorText(ENOTCONN);
    case 10060: return platform::SystemErrorText(ETIMEDOUT);
    case 10061: return platform::SystemErrorText(ECONNREFUSED);
    case 10064: return platform::SystemErrorText(EHOSTDOWN);
    case 10091: case 10093: return QStringLiteral("The socket layer is not started");
    case 10108: return QStringLiteral("The service was not found");
    case 10110: return QStringLiteral("No more results");
    default: break;
  }
  return platform::SystemErrorText(code);
}

EBthError BthSystemError(int code) { return EBthError::System(code, BthSystemErrorText(code)); }
