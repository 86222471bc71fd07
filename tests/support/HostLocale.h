#pragma once
// The host process under a locale of its user's, as a GUI host that honours
// LANG sets it: the C locale (setlocale) and the C++ global locale, both the
// one named. The machine may have no such locale: it is then made once per
// test program with localedef (Debian's "locales" sources) in a directory of
// its own, found through LOCPATH. Everything goes back to "C" at the end.

#include <string>

namespace zidedova::test {

class HostLocale {
public:
    explicit HostLocale(const char* name);
    ~HostLocale();
    HostLocale(const HostLocale&) = delete;
    HostLocale& operator=(const HostLocale&) = delete;

    // Whether the locale is in force; the constructor failed the test when not.
    bool active() const { return active_; }

private:
    bool active_ = false;
};

// Numbers with a decimal comma and "." grouping: printf writes "0,5", a
// stream "1.000".
class CommaDecimalLocale : public HostLocale {
public:
    CommaDecimalLocale() : HostLocale(name) {}
    static constexpr const char* name = "de_DE.UTF-8";
};

// A dotted and a dotless i: tolower('I') stays 'I' and toupper('i') stays 'i'.
class TurkishCaseLocale : public HostLocale {
public:
    TurkishCaseLocale() : HostLocale(name) {}
    static constexpr const char* name = "tr_TR.UTF-8";
};

}  // namespace zidedova::test
