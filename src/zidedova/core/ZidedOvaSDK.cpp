#include "zidedova/core/ZidedOvaSDKVersion.h"

namespace zidedova {
const char* sdkVersion() { return "0.1.0"; }
}  // namespace zidedova
