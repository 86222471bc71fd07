#pragma once
// Whole-file reading for the resource and settings readers.

#include <optional>
#include <string>

namespace zidedova::foundation {

// The bytes of a regular file; nothing for a missing file, a directory or a read error.
std::optional<std::string> readFileBytes(const std::string& path);

}  // namespace zidedova::foundation
