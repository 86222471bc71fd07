#include "tests/support/HostLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <stdexcept>

#include "tests/support/TempDirectory.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZIDEDOVA_LOCALE_LEAK_CHECK 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define ZIDEDOVA_LOCALE_LEAK_CHECK 1
#endif
#ifdef ZIDEDOVA_LOCALE_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace zidedova::test {

namespace {

bool takeLocale(const std::string& name) { return std::setlocale(LC_ALL, name.c_str()) != nullptr; }

// glibc keeps a copy of LOCPATH's list for each locale it loads from there,
// and never frees it: not the component's leak.
struct GlibcLocaleAllocations {
#ifdef ZIDEDOVA_LOCALE_LEAK_CHECK
    GlibcLocaleAllocations() { __lsan_disable(); }
    ~GlibcLocaleAllocations() { __lsan_enable(); }
#endif
};

// Where localedef put the locales of the tests for this program, when the
// machine lacked one: all of them at once, in one directory that LOCPATH then
// names. glibc remembers a locale it did not find in a directory and never
// looks there again, so none may be asked for there before it is made.
std::string generatedLocales() {
    static TempDirectory directory;
    static const bool made = [] {
        if (directory.path().empty()) return false;
        bool all = true;
        for (const std::string name : {CommaDecimalLocale::name, TurkishCaseLocale::name}) {
            const std::string command = "localedef -i " + name.substr(0, name.find('.')) + " -f UTF-8 '" +
                                        directory.path() + "/" + name + "' >/dev/null 2>&1";
            // localedef warns (status 1) about details of the sources and still writes the locale.
            const int status = std::system(command.c_str());
            all = all && status != -1 && std::filesystem::exists(directory.path() + "/" + name);
        }
        return all;
    }();
    return made ? directory.path() : std::string();
}

}  // namespace

HostLocale::HostLocale(const char* name) {
    [[maybe_unused]] GlibcLocaleAllocations notTheComponents;
    if (!takeLocale(name)) {
        const std::string made = generatedLocales();
        if (!made.empty()) {
            ::setenv("LOCPATH", made.c_str(), 1);
            takeLocale(name);
        }
    }
    try {
        std::locale::global(std::locale(name));
        active_ = std::setlocale(LC_NUMERIC, nullptr) == std::string(name) &&
                  std::setlocale(LC_CTYPE, nullptr) == std::string(name);
    } catch (const std::runtime_error&) {
        active_ = false;
    }
    if (!active_) {
        ADD_FAILURE() << "no locale " << name
                      << " and none could be made with localedef (scripts/install-deps installs Debian's 'locales')";
        std::setlocale(LC_ALL, "C");
    }
}

HostLocale::~HostLocale() {
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
}

}  // namespace zidedova::test
