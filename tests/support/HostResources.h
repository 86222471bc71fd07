#pragma once
// A host's own resources folder for one test: a fresh folder with the
// component's texts in the given languages, which the component reads its
// resources from (setFrameworkPath) until this goes, also when the test
// stopped early.

#include <filesystem>
#include <initializer_list>

#include "tests/support/TempDirectory.h"
#include "zidedova/platform/foundation/Bundle.h"

namespace zidedova::test {

class HostResources : public TempDirectory {
public:
    // `languages`: folder names of the component's bundle, such as "en.lproj".
    explicit HostResources(std::initializer_list<const char*> languages) {
        const std::filesystem::path component = foundation::Bundle::framework().bundlePath();
        for (const char* language : languages)
            std::filesystem::copy(component / language, std::filesystem::path(path()) / language,
                                  std::filesystem::copy_options::recursive);
        foundation::Bundle::setFrameworkPath(path());
    }
    ~HostResources() { foundation::Bundle::setFrameworkPath(""); }
};

}  // namespace zidedova::test
