/*
 * Drains the component's record of missing strings-table keys into one printable line, separated
 * by commas.
 */
#include "examples/host/MissingTexts.h"

#include <ZidedOvaSDK.h>

namespace zidedova::host {

std::string takeMissingTexts() {
    std::string keys;
    for (const auto& missing : foundation::MissingTexts::take())
        keys += (keys.empty() ? "" : ", ") + missing.key + " (" + missing.language + ")";
    return keys;
}

}  // namespace zidedova::host
