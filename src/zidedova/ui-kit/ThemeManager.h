#pragma once

#include <memory>

namespace zidedova {

class ThemeStyle;

// Holds the current theme for the whole process; nothing in the component sets
// it, so the colour accessors answer their fallbacks unless a host does.
class ThemeManager {
public:
    static ThemeManager& shared();

    std::shared_ptr<ThemeStyle> themeStyle;

private:
    ThemeManager() = default;
};

}  // namespace zidedova
