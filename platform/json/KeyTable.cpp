/*
 * Formats a DecodeError message, adding the path in quotes only when the path is not empty.
 */
#include "platform/json/KeyTable.h"

namespace zidedova::json {

std::string DecodeError::description() const {
    if (path.empty()) return "The data couldn't be read: expected " + expected + ".";
    return "The data couldn't be read: expected " + expected + " at \"" + path + "\".";
}

}  // namespace zidedova::json
