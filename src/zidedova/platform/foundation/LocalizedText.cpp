#include "zidedova/platform/foundation/LocalizedText.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "zidedova/platform/foundation/Bundle.h"
#include "zidedova/platform/foundation/Console.h"

namespace zidedova::foundation {

namespace {

struct MissingRecord {
    std::mutex mutex;
    std::vector<MissingText> pending;
    std::vector<MissingText> printed;  // a debug build says it once per key and language
};

MissingRecord& missingRecord() {
    static MissingRecord record;
    return record;
}

void recordMissing(const std::string& key, const std::string& language) {
    auto& record = missingRecord();
    MissingText missing{key, language};
    bool firstTime = false;
    {
        std::lock_guard lock(record.mutex);
        if (std::find(record.pending.begin(), record.pending.end(), missing) == record.pending.end())
            record.pending.push_back(missing);
        if (std::find(record.printed.begin(), record.printed.end(), missing) == record.printed.end()) {
            record.printed.push_back(missing);
            firstTime = true;
        }
    }
#ifndef NDEBUG
    if (firstTime) console::print("Missing text for key \"" + key + "\" (" + language + ")");
#else
    (void)firstTime;
#endif
}

}  // namespace

std::string localizedText(const std::string& key, const std::string& language) {
    if (auto found = Bundle::framework().tableEntry(key, "Target", language)) return std::move(*found);
    recordMissing(key, language);
    return key;
}

bool isRightToLeftLanguage(std::string_view language) {
    auto primary = language.substr(0, language.find_first_of("-_"));
    return primary == "ar" || primary == "he" || primary == "fa" || primary == "ur";
}

std::vector<MissingText> MissingTexts::recorded() {
    auto& record = missingRecord();
    std::lock_guard lock(record.mutex);
    return record.pending;
}

std::vector<MissingText> MissingTexts::take() {
    auto& record = missingRecord();
    std::lock_guard lock(record.mutex);
    return std::exchange(record.pending, {});
}

std::string MissingTexts::describe(const std::vector<MissingText>& missing) {
    std::string out;
    for (const auto& m : missing) out += m.key + " (" + m.language + ")\n";
    return out;
}

}  // namespace zidedova::foundation
