/*
 * Converts property lists, read from bytes by libplist, into ordered JSON. Dictionaries become
 * objects, dates become UTC text, and data becomes base64 text. A node that can't be converted, or
 * nesting deeper than 512 levels, empties the whole result. readPropertyList loads a file and
 * passes its bytes to the same parser.
 */
#include "platform/foundation/PropertyList.h"

#include <plist/plist.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>

#include "platform/foundation/Files.h"
#include "platform/foundation/Text.h"

namespace zidedova::foundation {

namespace {

using Json = nlohmann::ordered_json;

// Property-list dates count seconds from 2001-01-01 00:00 UTC.
constexpr int64_t kSecondsFrom1970To2001 = 978307200;

std::string dateText(plist_t node) {
    int32_t seconds = 0;
    int32_t microseconds = 0;
    plist_get_date_val(node, &seconds, &microseconds);
    // Seconds from 2001 are shifted to the Unix epoch, so 0 becomes 978307200, printed as
    // 2001-01-01T00:00:00Z; microseconds are dropped.
    std::time_t time = std::time_t(kSecondsFrom1970To2001 + seconds);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buffer;
}

std::optional<Json> convert(plist_t node, int depth) {
    // A hostile file can nest deeply; the stack must not be its to spend.
    if (!node || depth > 512) return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
        Json object = Json::object();
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        // With no iterator, the dictionary is returned as an empty object.
        if (!iter) return object;
        std::optional<Json> result = object;
        while (true) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iter, &key, &value);
            // Taking ownership at once frees the key on every path out of the loop, including both
            // breaks.
            std::unique_ptr<char, decltype(&std::free)> keyOwner(key, std::free);
            // A null value marks the end of the dictionary.
            if (!value) break;
            auto converted = convert(value, depth + 1);
            // A null key or an unconvertible value discards the whole dictionary, not just that
            // entry; the iterator is still freed below.
            if (!converted || !key) {
                result.reset();
                break;
            }
            (*result)[key] = std::move(*converted);
        }
        std::free(iter);
        return result;
    }
    case PLIST_ARRAY: {
        Json array = Json::array();
        uint32_t size = plist_array_get_size(node);
        for (uint32_t i = 0; i < size; ++i) {
            auto converted = convert(plist_array_get_item(node, i), depth + 1);
            // One unconvertible item fails the whole array.
            if (!converted) return std::nullopt;
            array.push_back(std::move(*converted));
        }
        return array;
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        char* text = nullptr;
        if (plist_get_node_type(node) == PLIST_STRING) {
            plist_get_string_val(node, &text);
        } else {
            plist_get_key_val(node, &text);
        }
        std::unique_ptr<char, decltype(&std::free)> owner(text, std::free);
        // A null string value becomes an empty JSON string.
        return Json(text ? std::string(text) : std::string());
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // Negative integers are kept in two's complement.
        return Json(static_cast<int64_t>(value));
    }
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return Json(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return Json(value);
    }
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return Json(value != 0);
    }
    case PLIST_DATE:
        return Json(dateText(node));
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        // A null data pointer encodes as the base64 of nothing, an empty string.
        return Json(base64Encode(std::string_view(bytes ? bytes : "", bytes ? size_t(length) : 0)));
    }
    default:
        // Any other node type fails the conversion, and with it every enclosing container.
        return std::nullopt;
    }
}

}  // namespace

std::optional<Json> parsePropertyList(std::string_view bytes) {
    // plist_from_memory takes a 32-bit length, so longer inputs are refused here rather than
    // truncated.
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), uint32_t(bytes.size()), &root);
    if (!root) return std::nullopt;
    auto converted = convert(root, 0);
    // The JSON holds its own copies of every string, so the libplist tree can be freed before
    // returning.
    plist_free(root);
    return converted;
}

std::optional<Json> readPropertyList(const std::string& path) {
    auto bytes = readFileBytes(path);
    if (!bytes) return std::nullopt;
    return parsePropertyList(*bytes);
}

}  // namespace zidedova::foundation
