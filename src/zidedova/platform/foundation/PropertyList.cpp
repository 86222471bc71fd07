#include "zidedova/platform/foundation/PropertyList.h"

#include <nlohmann/json.hpp>
#include <plist/plist.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <vector>

#include "zidedova/platform/foundation/Files.h"
#include "zidedova/platform/foundation/Text.h"

namespace zidedova::foundation {

namespace {

using Json = nlohmann::ordered_json;

// Property-list dates count seconds from 2001-01-01 00:00 UTC.
constexpr int64_t kSecondsFrom1970To2001 = 978307200;

std::string dateText(plist_t node) {
    int32_t seconds = 0;
    int32_t microseconds = 0;
    plist_get_date_val(node, &seconds, &microseconds);
    std::time_t time = std::time_t(kSecondsFrom1970To2001 + seconds);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buffer;
}

constexpr int kMaxDepth = 512;

// libplist's binary reader recurses once per level and aborts the process on a
// UTF-16 text holding U+0000, so a binary list is walked here first: every
// object reachable from the top is in bounds, no container contains itself,
// nesting stays within kMaxDepth and no UTF-16 text holds a zero unit.
class BinaryListCheck {
public:
    explicit BinaryListCheck(std::string_view bytes) : bytes_(bytes) {}

    bool passes() {
        constexpr size_t kHeader = 8, kTrailer = 32;
        if (bytes_.size() < kHeader + kTrailer) return false;
        size_t trailer = bytes_.size() - kTrailer;
        offsetSize_ = uint8_t(bytes_[trailer + 6]);
        refSize_ = uint8_t(bytes_[trailer + 7]);
        uint64_t count = 0, top = 0, table = 0;
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8 || !number(trailer + 8, 8, count) ||
            !number(trailer + 16, 8, top) || !number(trailer + 24, 8, table))
            return false;
        if (table < kHeader || table > trailer || count > (trailer - table) / offsetSize_ || top >= count) return false;
        table_ = size_t(table);
        end_ = trailer;
        height_.assign(size_t(count), kUnvisited);
        return walk(size_t(top));
    }

private:
    static constexpr int kUnvisited = -1;
    static constexpr int kOnPath = -2;

    // A big-endian unsigned number of `size` bytes at `at`, inside the data.
    bool number(size_t at, size_t size, uint64_t& out) const {
        if (at > bytes_.size() || size > bytes_.size() - at) return false;
        out = 0;
        for (size_t k = 0; k < size; ++k) out = (out << 8) | uint8_t(bytes_[at + k]);
        return true;
    }

    bool offsetOf(size_t object, size_t& out) const {
        uint64_t offset = 0;
        if (!number(table_ + object * offsetSize_, offsetSize_, offset) || offset < 8 || offset >= end_) return false;
        out = size_t(offset);
        return true;
    }

    // The element count after a marker: its low nibble, or an integer object after it.
    bool countAt(size_t& at, uint8_t marker, uint64_t& count) const {
        count = marker & 0x0F;
        ++at;
        if (count != 0x0F) return true;
        if (at >= end_ || (uint8_t(bytes_[at]) & 0xF0) != 0x10) return false;
        size_t size = size_t(1) << (uint8_t(bytes_[at]) & 0x0F);
        if (size > 8 || !number(at + 1, size, count)) return false;
        at += 1 + size;
        return true;
    }

    struct Frame {
        size_t object;
        size_t refs;     // where its references start
        uint64_t total;  // how many it has
        uint64_t next;   // the next one to follow
        int height;      // the tallest child so far
    };

    // Depth first, without recursion; a finished object keeps its height so a
    // shared subtree is walked once.
    bool walk(size_t top) {
        std::vector<Frame> path;
        if (!enter(top, path)) return false;
        while (!path.empty()) {
            Frame& frame = path.back();
            if (frame.next == frame.total) {
                height_[frame.object] = frame.height + 1;
                int finished = height_[frame.object];
                path.pop_back();
                if (!path.empty()) path.back().height = std::max(path.back().height, finished);
                continue;
            }
            uint64_t ref = 0;
            if (!number(frame.refs + size_t(frame.next) * refSize_, refSize_, ref) || ref >= height_.size())
                return false;
            ++frame.next;
            int& height = height_[size_t(ref)];
            if (height == kOnPath) return false;  // a container inside itself
            if (height == kUnvisited) {
                if (!enter(size_t(ref), path)) return false;
                continue;
            }
            if (path.size() + size_t(height) > size_t(kMaxDepth)) return false;
            frame.height = std::max(frame.height, height);
        }
        return true;
    }

    // Checks one object; a container is pushed to be walked, anything else is done.
    bool enter(size_t object, std::vector<Frame>& path) {
        size_t at = 0;
        if (!offsetOf(object, at)) return false;
        uint8_t marker = uint8_t(bytes_[at]);
        uint8_t kind = marker >> 4;
        if (kind == 0x6) {
            uint64_t units = 0;
            if (!countAt(at, marker, units) || units > (end_ - at) / 2) return false;
            for (uint64_t k = 0; k < units; ++k) {
                if (bytes_[at + 2 * k] == 0 && bytes_[at + 2 * k + 1] == 0) return false;
            }
            height_[object] = 0;
            return true;
        }
        if (kind != 0xA && kind != 0xC && kind != 0xD) {
            height_[object] = 0;
            return true;
        }
        uint64_t count = 0;
        if (!countAt(at, marker, count)) return false;
        uint64_t refs = kind == 0xD ? count * 2 : count;
        if (count > (end_ - at) / refSize_ || refs > (end_ - at) / refSize_) return false;
        if (path.size() + 1 > size_t(kMaxDepth)) return false;
        height_[object] = kOnPath;
        path.push_back(Frame{object, at, refs, 0, 0});
        return true;
    }

    std::string_view bytes_;
    uint8_t offsetSize_ = 0;
    uint8_t refSize_ = 0;
    size_t table_ = 0;
    size_t end_ = 0;
    std::vector<int> height_;
};

std::optional<Json> convert(plist_t node, int depth) {
    // A hostile file can nest deeply; the stack must not be its to spend.
    if (!node || depth > kMaxDepth) return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
        Json object = Json::object();
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        if (!iter) return object;
        std::optional<Json> result = object;
        while (true) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iter, &key, &value);
            std::unique_ptr<char, decltype(&std::free)> keyOwner(key, std::free);
            if (!value) break;
            auto converted = convert(value, depth + 1);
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
            if (!converted) return std::nullopt;
            array.push_back(std::move(*converted));
        }
        return array;
    }
    case PLIST_STRING: {
        // The pointer form: the copying one aborts on a text with a NUL inside.
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        return Json(text ? std::string(text, size_t(length)) : std::string());
    }
    case PLIST_KEY: {
        char* text = nullptr;
        plist_get_key_val(node, &text);
        std::unique_ptr<char, decltype(&std::free)> owner(text, std::free);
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
        return Json(base64Encode(std::string_view(bytes ? bytes : "", bytes ? size_t(length) : 0)));
    }
    default:
        return std::nullopt;
    }
}

}  // namespace

std::optional<Json> parsePropertyList(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    if (bytes.substr(0, 8) == "bplist00" && !BinaryListCheck(bytes).passes()) return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), uint32_t(bytes.size()), &root);
    if (!root) return std::nullopt;
    auto converted = convert(root, 0);
    plist_free(root);
    return converted;
}

std::optional<Json> readPropertyList(const std::string& path) {
    auto bytes = readFileBytes(path);
    if (!bytes) return std::nullopt;
    return parsePropertyList(*bytes);
}

}  // namespace zidedova::foundation
