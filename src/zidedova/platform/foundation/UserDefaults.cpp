/*
 * A process-wide key-value store, kept in memory as one JSON object and mirrored in
 * UserDefaults.json inside a directory. standard() is a function-local static. setStorageDirectory
 * sets the directory and then reloads, which drops every value held in memory. Writes take mutex_
 * and rewrite the whole file through persist() while holding it. Readers convert between stored
 * types loosely. With an empty directory the store lives in memory only.
 */
#include "zidedova/platform/foundation/UserDefaults.h"

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <unistd.h>

#include "zidedova/platform/foundation/Files.h"
#include "zidedova/platform/foundation/NumberText.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/json/Codec.h"

namespace zidedova::foundation {

namespace {

constexpr const char* kFileName = "UserDefaults.json";

// A number stored as text: blanks before it, nothing after it.
std::optional<double> numberFromText(std::string_view text) {
    // Leading ASCII blanks are skipped, and the rest is left to strictDouble.
    while (!text.empty() && (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r')))
        text.remove_prefix(1);
    return strictDouble(text);
}

bool writeAll(int fd, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        // Partial writes continue from where they stopped, and EINTR retries; any other error
        // fails the write.
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += size_t(n);
    }
    return true;
}

}  // namespace

UserDefaults& UserDefaults::standard() {
    static UserDefaults defaults;
    return defaults;
}

void UserDefaults::setStorageDirectory(std::string directory) {
    UserDefaults& defaults = standard();
    {
        std::lock_guard lock(defaults.mutex_);
        defaults.directory_ = std::move(directory);
    }
    // load() takes mutex_ itself, so it runs only after the block above has released the lock.
    defaults.load();
}

UserDefaults::UserDefaults(std::string directory)
    : directory_(std::move(directory)), values_(std::make_unique<json::Json>(json::Json::object())) {
    load();
}

UserDefaults::~UserDefaults() = default;

void UserDefaults::load() {
    std::lock_guard lock(mutex_);
    *values_ = json::Json::object();
    if (directory_.empty()) return;
    auto bytes = readFileBytes(directory_ + "/" + kFileName);
    if (!bytes) return;
    auto parsed = json::parseText(*bytes);
    // A damaged file starts an empty store rather than failing the host.
    if (parsed && parsed->is_object()) *values_ = std::move(*parsed);
}

// Callers hold mutex_. The whole object goes to a unique temporary file next to the store, which
// is synced, closed and renamed over it, so the old file stays whole until the rename. On any
// failure the temporary file is removed. If the directory cannot be created, mkstemp fails and
// nothing is written.
void UserDefaults::persist() const {
    if (directory_.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    std::string path = directory_ + "/" + kFileName;
    std::string temporary = path + ".XXXXXX";
    // mkstemp creates the file with mode 0600: the store is the user's alone.
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return;
    // A text that is not UTF-8 is stored with U+FFFD in place of its bad bytes
    // rather than failing the write.
    std::string bytes = values_->dump(2, ' ', false, json::Json::error_handler_t::replace);
    bytes += '\n';
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // The descriptor is closed even after a failed write, and a failed close also stops the
    // rename.
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) ::unlink(temporary.c_str());
}

void UserDefaults::setValue(const std::string& key, json::Json value) {
    std::lock_guard lock(mutex_);
    (*values_)[key] = std::move(value);
    persist();
}

void UserDefaults::set(const std::string& key, double value) {
    // JSON has no infinity or NaN; such a value is not stored.
    if (!std::isfinite(value)) return;
    setValue(key, json::Json(value));
}
void UserDefaults::set(const std::string& key, int64_t value) { setValue(key, json::Json(value)); }
void UserDefaults::set(const std::string& key, bool value) { setValue(key, json::Json(value)); }
void UserDefaults::set(const std::string& key, std::string value) { setValue(key, json::Json(std::move(value))); }

void UserDefaults::removeObject(const std::string& key) {
    std::lock_guard lock(mutex_);
    // The file is rewritten only when a key was actually removed.
    if (values_->erase(key) > 0) persist();
}

bool UserDefaults::hasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_->contains(key);
}

// A missing key or an unconvertible type gives 0, true gives 1, and a string is parsed as a
// number.
double UserDefaults::doubleValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto found = values_->find(key);
    if (found == values_->end()) return 0;
    if (found->is_number()) return found->get<double>();
    if (found->is_boolean()) return found->get<bool>() ? 1 : 0;
    if (found->is_string()) return numberFromText(found->get<std::string>()).value_or(0);
    return 0;
}

int64_t UserDefaults::integer(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto found = values_->find(key);
    if (found == values_->end()) return 0;
    if (found->is_number_integer()) return found->get<int64_t>();
    std::optional<double> number;
    if (found->is_number_float()) number = found->get<double>();
    if (found->is_boolean()) return found->get<bool>() ? 1 : 0;
    if (found->is_string()) number = numberFromText(found->get<std::string>());
    // Out-of-range or non-finite values would be undefined to convert.
    if (!number || !std::isfinite(*number) || std::fabs(*number) >= 9.2e18) return 0;
    return static_cast<int64_t>(*number);
}

bool UserDefaults::boolean(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto found = values_->find(key);
    if (found == values_->end()) return false;
    if (found->is_boolean()) return found->get<bool>();
    if (found->is_number()) return found->get<double>() != 0;
    if (found->is_string()) {
        // Case is folded first, so "YES" and "True" read as true. Other strings count as true only
        // when they parse to a nonzero number: "2" is true, while "0.0" and "no" are false.
        std::string text = asciiLowercased(found->get<std::string>());
        if (text == "true" || text == "yes") return true;
        return numberFromText(text).value_or(0) != 0;
    }
    return false;
}

std::optional<std::string> UserDefaults::string(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto found = values_->find(key);
    // Numbers and booleans are not turned into text; they give nothing.
    if (found == values_->end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

std::string UserDefaults::directory() const {
    std::lock_guard lock(mutex_);
    return directory_;
}

}  // namespace zidedova::foundation
