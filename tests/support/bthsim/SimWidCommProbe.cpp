// The simulated WidComm stack library ("wbtapi.dll" slot): only its presence counts.
#include "tests/support/bthsim/SimModule.h"

namespace {
bthsim::ModuleLifetime lifetime("wbtapi");
}
