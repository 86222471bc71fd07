/*
 * Holds process-wide locale and time zone overrides behind one mutex. current() returns the
 * override when one is set and otherwise asks ICU for the host's value, so setCurrent with an
 * empty identifier reverts.
 */
#include "zidedova/platform/foundation/Locale.h"

#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>
#include <mutex>

namespace zidedova::foundation {

namespace {
std::mutex& settingsMutex() {
    static std::mutex mutex;
    return mutex;
}
std::string& localeSetting() {
    static std::string identifier;
    return identifier;
}
std::string& timeZoneSetting() {
    static std::string identifier;
    return identifier;
}
}  // namespace

std::string Locale::current() {
    {
        std::lock_guard lock(settingsMutex());
        // The lock is released before ICU is asked for the system value.
        if (!localeSetting().empty()) return localeSetting();
    }
    return icu::Locale::getDefault().getName();
}

void Locale::setCurrent(std::string identifier) {
    std::lock_guard lock(settingsMutex());
    localeSetting() = std::move(identifier);
}

std::string TimeZone::current() {
    {
        std::lock_guard lock(settingsMutex());
        if (!timeZoneSetting().empty()) return timeZoneSetting();
    }
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    // The host zone may not be found; id then stays empty and the result is "UTC".
    if (zone) zone->getID(id);
    std::string out;
    id.toUTF8String(out);
    return out.empty() ? "UTC" : out;
}

void TimeZone::setCurrent(std::string identifier) {
    std::lock_guard lock(settingsMutex());
    timeZoneSetting() = std::move(identifier);
}

}  // namespace zidedova::foundation
