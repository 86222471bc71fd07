#pragma once
// A small persistent key-value store. With a storage directory, every change
// is written at once to "<directory>/UserDefaults.json" (atomically, mode
// 0600); with none, values live in memory for the life of the process.

#include <concepts>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova::foundation {

class UserDefaults {
public:
    static UserDefaults& standard();
    // Moves `standard()` to `directory` (created when missing) and loads what
    // is stored there; an empty directory means memory only.
    static void setStorageDirectory(std::string directory);

    explicit UserDefaults(std::string directory = {});
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    void set(const std::string& key, double value);
    void set(const std::string& key, int64_t value);
    void set(const std::string& key, bool value);
    void set(const std::string& key, std::string value);
    void set(const std::string& key, const char* value) { set(key, std::string(value)); }
    template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, int64_t>) void set(const std::string& key, I value) {
        set(key, static_cast<int64_t>(value));
    }
    void removeObject(const std::string& key);

    bool hasKey(const std::string& key) const;
    // Numbers, booleans and numeric texts convert; anything else gives 0 / false.
    double doubleValue(const std::string& key) const;
    int64_t integer(const std::string& key) const;
    bool boolean(const std::string& key) const;
    // Texts as they are; nothing for another kind or a missing key.
    std::optional<std::string> string(const std::string& key) const;

    std::string directory() const;

private:
    void load();
    void persist() const;  // called with mutex_ held
    void setValue(const std::string& key, json::Json value);

    mutable std::mutex mutex_;
    std::string directory_;
    std::unique_ptr<json::Json> values_;
};

}  // namespace zidedova::foundation
