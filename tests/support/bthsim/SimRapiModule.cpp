// The simulated handheld-sync library ("RAPI.DLL" slot).
#include <type_traits>

#include "tests/support/bthsim/SimModule.h"

namespace {
bthsim::ModuleLifetime lifetime("rapi");
}

extern "C" BTH_EXPORT int32_t CeRapiUninit(void) { return static_cast<int32_t>(bthsim::Call("CeRapiUninit", 0)); }

#define BTHSIM_RAPI_STUB(name, type) BTHSIM_RAPI_STUB_##type(name)
#define BTHSIM_RAPI_STUB_BthUnusedFn(name) BTHSIM_UNUSED(name)
#define BTHSIM_RAPI_STUB_Rapi_CeRapiUninit_fn(name)
BTH_RAPI_ENTRIES(BTHSIM_RAPI_STUB)

BTH_RAPI_ENTRIES(BTHSIM_CHECK_TYPE)
