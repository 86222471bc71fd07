#pragma once
// Whole-file reading for the resource and settings readers.

#include <optional>
#include <string>

namespace zidedova::foundation {

// The bytes of a regular file; nothing for a missing file, a directory or a read error.
std::optional<std::string> readFileBytes(const std::string& path);

// The file of the loaded object that holds the platform's code: the platform
// library, or the program it is linked into. Empty when it cannot be told.
std::string fileHoldingThisCode();

}  // namespace zidedova::foundation
