#include "bluetooth/BthBase.h"

EBthError::EBthError(const QString& message, int code)
    : std::runtime_error(message.toStdString()), message_(message), code_(code) {}

EBthError EBthError::System(int code, const QString& systemText) {
  return EBthError(QStringLiteral("System Error.  Code: %1.\r\n%2").arg(code).arg(systemText), code);
}
