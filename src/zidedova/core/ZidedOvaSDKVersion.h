/*
 * Declares the accessor for the framework's version text, which is defined from the build's
 * ZIDEDOVA_VERSION.
 */
#pragma once

namespace zidedova {
const char* sdkVersion();
}
