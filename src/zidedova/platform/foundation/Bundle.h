#pragma once
// A directory of resources: the component's own ("framework") bundle, or the
// host's main bundle.
//
// Layout of a bundle directory:
//     <Name>.<type>                       resources read by name
//     <language>.lproj/<Table>.strings    localisation tables ("Base.lproj" as fallback)

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "zidedova/platform/foundation/StringsTable.h"

namespace zidedova::foundation {

class Bundle {
public:
    // The component's resources directory, the first of:
    //  - the path a host set with setFrameworkPath (an empty path unsets it);
    //  - the package's resources beside the library file that holds this code
    //    (a shared library, wherever its prefix was installed or moved to);
    //  - the path the package's build files handed to the program that links
    //    it (a static library; see setPackageResourcesPath);
    //  - none: nothing is found, and the launches refuse to start.
    static Bundle& framework();
    static void setFrameworkPath(std::string path);
    // Called before main by a source that find_package(ZidedOvaSDK) (or this
    // build tree) adds to the programs linking the library, with the
    // resources directory it computed from its own location. Hosts call
    // setFrameworkPath instead.
    static void setPackageResourcesPath(std::string path);

    // The host's own resources directory; with none set it finds nothing.
    static Bundle& main();
    static void setMainPath(std::string path);

    explicit Bundle(std::string path = {});
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    std::string bundlePath() const;

    // "<bundle>/<name>.<type>" (or "<bundle>/<name>" with an empty type) when it
    // is a regular file. Names with "/" or ".." are refused.
    std::optional<std::string> pathForResource(std::string_view name, std::string_view type) const;
    // The file's bytes.
    std::optional<std::string> contentsOfResource(std::string_view name, std::string_view type) const;

    // The entry for `key` in "<language>.lproj/<table>.strings", then in the
    // language without its region ("ar-EG" -> "ar"), then in "Base.lproj";
    // else `value`, or `key` when `value` is empty. An empty table means
    // "Localizable". Tables are read once and kept.
    std::string localizedString(const std::string& key, const std::string& value, const std::string& table,
                                const std::string& language) const;
    // The same search without a fallback: nothing when no table has the key.
    std::optional<std::string> tableEntry(const std::string& key, const std::string& table,
                                          const std::string& language) const;

private:
    void setPath(std::string path);
    const StringsTable* table(std::string_view directory, std::string_view table) const;
    // The search itself, with mutex_ held.
    std::optional<std::string> entryFor(const std::string& key, std::string_view table,
                                        const std::string& language) const;

    mutable std::mutex mutex_;
    std::string path_;
    // Keyed by "<directory>/<table>"; a table that is missing or unreadable is kept as nothing.
    mutable std::unordered_map<std::string, std::optional<StringsTable>> tables_;
    // What each search found, keyed by "<language>\0<table>\0<key>": screens ask
    // for the same texts on every layout.
    mutable std::unordered_map<std::string, std::optional<std::string>> found_;
};

}  // namespace zidedova::foundation
