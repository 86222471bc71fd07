/*
 * Finds resource files and localised strings under a bundle directory, and decides which directory
 * the component's own bundle uses. The framework path comes from two values kept in a shared,
 * locked pair: the host's choice and the package's. It is re-resolved each time either value is
 * set, and setPath then drops the bundle's caches. String lookups go from tableEntry to entryFor
 * to table, all under the bundle's mutex. Parsed tables are kept per directory and table, and
 * finished searches are kept per language, table and key.
 */
#include "zidedova/platform/foundation/Bundle.h"

#include <cstdint>
#include <filesystem>
#include <vector>

#include "zidedova/platform/foundation/Files.h"

namespace zidedova::foundation {

namespace {

namespace fs = std::filesystem;

// Names come from our own code, but a name must never reach outside the bundle.
bool isSafeComponent(std::string_view name) {
    // Rejects any slash, any ".." substring (so "a..b" too) and embedded NULs. An empty string
    // passes, which lets an empty type or language through.
    return name.find('/') == std::string_view::npos && name.find("..") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// The error_code overload turns a missing or unreadable path into false instead of an exception.
bool isRegularFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The host's path and the package's path are kept apart, so setting one never loses the other.
// They have their own mutex, separate from any Bundle's.
struct FrameworkPaths {
    std::mutex mutex;
    std::string host;
    std::string package;
};

// A function-local static exists on first call, so setPackageResourcesPath can use it during
// static initialisation before main.
FrameworkPaths& frameworkPaths() {
    static FrameworkPaths paths;
    return paths;
}

bool isDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

#ifdef ZIDEDOVA_RESOURCES_FROM_LIBDIR
// Resolves the macro's relative directory against the folder of the file holding this code. For
// example, /p/lib/a.so with "../res" gives /p/res.
std::string besideThisLibrary() {
    fs::path file = fileHoldingThisCode();
    if (file.empty()) return {};
    auto directory = (file.parent_path() / ZIDEDOVA_RESOURCES_FROM_LIBDIR).lexically_normal();
    return isDirectory(directory) ? directory.string() : std::string();
}
#else
// Built without an install layout (the fuzz targets): only the paths handed over count.
std::string besideThisLibrary() { return {}; }
#endif

std::string resolvedFrameworkPath() {
    auto& paths = frameworkPaths();
    std::string host, package;
    {
        std::lock_guard lock(paths.mutex);
        host = paths.host;
        package = paths.package;
    }
    // The host's choice; else where the library lies (when it is a file of
    // its own); else what the package's build files handed over.
    if (!host.empty()) return host;
    if (auto beside = besideThisLibrary(); !beside.empty()) return beside;
    // The package path counts only if it is an existing directory, while the host's path is
    // returned without a check.
    if (!package.empty() && isDirectory(package)) return package;
    return {};
}

}  // namespace

Bundle& Bundle::framework() {
    static Bundle bundle(resolvedFrameworkPath());
    return bundle;
}

void Bundle::setFrameworkPath(std::string path) {
    {
        auto& paths = frameworkPaths();
        std::lock_guard lock(paths.mutex);
        paths.host = std::move(path);
    }
    // Re-resolves instead of using `path` directly, so an empty host path falls back to the
    // library's or package's location.
    framework().setPath(resolvedFrameworkPath());
}

void Bundle::setPackageResourcesPath(std::string path) {
    {
        auto& paths = frameworkPaths();
        std::lock_guard lock(paths.mutex);
        paths.package = std::move(path);
    }
    framework().setPath(resolvedFrameworkPath());
}

Bundle& Bundle::main() {
    static Bundle bundle;
    return bundle;
}

void Bundle::setMainPath(std::string path) { main().setPath(std::move(path)); }

Bundle::Bundle(std::string path) : path_(std::move(path)) {}

// Both caches hold results read under the old path_, so they are cleared with it.
void Bundle::setPath(std::string path) {
    std::lock_guard lock(mutex_);
    path_ = std::move(path);
    tables_.clear();
    found_.clear();
}

std::string Bundle::bundlePath() const {
    std::lock_guard lock(mutex_);
    return path_;
}

std::optional<std::string> Bundle::pathForResource(std::string_view name, std::string_view type) const {
    // An empty name is refused here because isSafeComponent lets an empty string pass.
    if (name.empty() || !isSafeComponent(name) || !isSafeComponent(type)) return std::nullopt;
    std::string directory = bundlePath();
    if (directory.empty()) return std::nullopt;
    std::string path = directory;
    path += '/';
    path.append(name);
    if (!type.empty()) {
        path += '.';
        path.append(type);
    }
    // For example, name "logo" and type "png" in /r give /r/logo.png. A directory of that name
    // does not count.
    if (!isRegularFile(path)) return std::nullopt;
    return path;
}

std::optional<std::string> Bundle::contentsOfResource(std::string_view name, std::string_view type) const {
    auto path = pathForResource(name, type);
    if (!path) return std::nullopt;
    return readFileBytes(*path);
}

const StringsTable* Bundle::table(std::string_view directory, std::string_view tableName) const {
    // Called with mutex_ held; screens ask for strings on every layout, so a
    // kept table is found without building its path.
    std::string key;
    // For example, "fr.lproj" and "Localizable" give the key "fr.lproj/Localizable" and the file
    // "<path_>/fr.lproj/Localizable.strings".
    key.reserve(directory.size() + 1 + tableName.size());
    key.append(directory).append(1, '/').append(tableName);
    auto found = tables_.find(key);
    if (found == tables_.end()) {
        std::optional<StringsTable> parsed;
        if (auto bytes = readFileBytes(path_ + "/" + key + ".strings")) parsed = parseStringsTable(*bytes);
        // A missing or unparsed table is stored as an empty optional, so the disk is not read
        // again for it.
        found = tables_.emplace(std::move(key), std::move(parsed)).first;
    }
    // The pointer stays valid while other tables are added, since unordered_map keeps element
    // addresses across rehashing; setPath's clear ends it.
    return found->second ? &*found->second : nullptr;
}

std::string Bundle::localizedString(const std::string& key, const std::string& value, const std::string& table,
                                    const std::string& language) const {
    if (auto found = tableEntry(key, table, language)) return std::move(*found);
    return value.empty() ? key : value;
}

std::optional<std::string> Bundle::tableEntry(const std::string& key, const std::string& table,
                                              const std::string& language) const {
    const std::string_view tableName = table.empty() ? std::string_view("Localizable") : std::string_view(table);
    std::string search;
    search.reserve(language.size() + tableName.size() + key.size() + 2);
    // Table and language pass the NUL check before a result is stored, and the key comes last, so
    // two different searches never share a stored string.
    search.append(language).append(1, '\0').append(tableName).append(1, '\0').append(key);
    std::lock_guard lock(mutex_);
    // Only searches that passed the checks below are kept.
    if (auto known = found_.find(search); known != found_.end()) return known->second;
    if (!isSafeComponent(tableName) || !isSafeComponent(language) || path_.empty()) return std::nullopt;
    // Keys may come from outside (a platform's text): the memory stays bounded.
    if (found_.size() >= 4096) found_.clear();
    auto& result = found_[std::move(search)];
    result = entryFor(key, tableName, language);
    return result;
}

std::optional<std::string> Bundle::entryFor(const std::string& key, std::string_view tableName,
                                            const std::string& language) const {
    auto entryIn = [&](std::string_view directory) -> const std::string* {
        const StringsTable* entries = this->table(directory, tableName);
        if (!entries) return nullptr;
        auto entry = entries->find(key);
        return entry == entries->end() ? nullptr : &entry->second;
    };
    // For example, "ar-EG" tries ar-EG.lproj, then ar.lproj, then Base.lproj. Requiring separator
    // > 0 skips a language such as "-EG" with nothing before its separator.
    if (!language.empty()) {
        if (auto* found = entryIn(language + ".lproj")) return *found;
        size_t separator = language.find_first_of("-_");
        if (separator != std::string::npos && separator > 0) {
            if (auto* found = entryIn(language.substr(0, separator) + ".lproj")) return *found;
        }
    }
    // Base.lproj is also the only table searched when the language is empty.
    if (auto* found = entryIn("Base.lproj")) return *found;
    return std::nullopt;
}

}  // namespace zidedova::foundation
