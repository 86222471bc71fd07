#include "zidedova/core/ZidedOvaSDKVersion.h"

namespace zidedova {
// The build passes the project's version, so the two never drift apart.
const char* sdkVersion() { return ZIDEDOVA_VERSION; }
}  // namespace zidedova
