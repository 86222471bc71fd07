#include "tests/support/CommaDecimalLocale.h"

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

bool takeLocale() { return std::setlocale(LC_ALL, CommaDecimalLocale::name) != nullptr; }

// glibc keeps a copy of LOCPATH's list for each locale it loads from there,
// and never frees it: not the component's leak.
struct GlibcLocaleAllocations {
#ifdef ZIDEDOVA_LOCALE_LEAK_CHECK
    GlibcLocaleAllocations() { __lsan_disable(); }
    ~GlibcLocaleAllocations() { __lsan_enable(); }
#endif
};

// Where localedef put the locale for this program, when the machine had none.
std::string generatedLocales() {
    static TempDirectory directory;
    static const bool made = [] {
        if (directory.path().empty()) return false;
        const std::string command = std::string("localedef -i de_DE -f UTF-8 '") + directory.path() + "/" +
                                    CommaDecimalLocale::name + "' >/dev/null 2>&1";
        // localedef warns (status 1) about details of the sources and still writes the locale.
        const int status = std::system(command.c_str());
        return status != -1 && std::filesystem::exists(directory.path() + "/" + CommaDecimalLocale::name);
    }();
    return made ? directory.path() : std::string();
}

}  // namespace

CommaDecimalLocale::CommaDecimalLocale() {
    [[maybe_unused]] GlibcLocaleAllocations notTheComponents;
    if (!takeLocale()) {
        const std::string made = generatedLocales();
        if (!made.empty()) {
            ::setenv("LOCPATH", made.c_str(), 1);
            takeLocale();
        }
    }
    try {
        std::locale::global(std::locale(name));
        active_ = std::setlocale(LC_NUMERIC, nullptr) == std::string(name);
    } catch (const std::runtime_error&) {
        active_ = false;
    }
    if (!active_) {
        ADD_FAILURE() << "no locale " << name
                      << " and none could be made with localedef (scripts/install-deps installs Debian's 'locales')";
        std::setlocale(LC_ALL, "C");
    }
}

CommaDecimalLocale::~CommaDecimalLocale() {
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
}

}  // namespace zidedova::test
