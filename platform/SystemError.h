#pragma once
// The operating system's own text for an errno value, as every error of this layer carries it.

#include <QString>

namespace platform {

QString SystemErrorText(int err);

}  // namespace platform
