#pragma once
// The device's locale and time zone. A host (or a test) may set them; until
// then they are what the system reports (LANG / TZ through ICU).

#include <string>

namespace zidedova::foundation {

class Locale {
public:
    // An ICU locale identifier such as "en_US" or "ar_EG".
    static std::string current();
    // An empty identifier goes back to the system's locale.
    static void setCurrent(std::string identifier);
};

class TimeZone {
public:
    // An IANA identifier such as "Africa/Cairo".
    static std::string current();
    // An empty identifier goes back to the system's time zone.
    static void setCurrent(std::string identifier);
};

}  // namespace zidedova::foundation
