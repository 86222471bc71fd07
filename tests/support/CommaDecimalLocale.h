#pragma once
// The host process under a comma-decimal locale, as a GUI host that honours
// LANG sets it: the C locale (setlocale) and the C++ global locale, both
// de_DE.UTF-8. The machine may have no such locale: it is then made once per
// test program with localedef (Debian's "locales" sources) in a directory of
// its own, found through LOCPATH. Everything goes back to "C" at the end.

#include <string>

namespace zidedova::test {

class CommaDecimalLocale {
public:
    CommaDecimalLocale();
    ~CommaDecimalLocale();
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    // Whether the locale is in force; the constructor failed the test when not.
    bool active() const { return active_; }

    static constexpr const char* name = "de_DE.UTF-8";

private:
    bool active_ = false;
};

}  // namespace zidedova::test
