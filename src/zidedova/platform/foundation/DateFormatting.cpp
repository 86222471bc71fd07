/*
 * Converts between Dates and text through ICU's SimpleDateFormat on a Gregorian calendar.
 * formatDate and parseDate both get their formatter from formatter(), which turns an empty locale
 * or zone into Locale::current() or TimeZone::current() and hands back a per-thread cached
 * instance keyed by pattern, locale and zone. Dates then cross to and from ICU as UDate
 * milliseconds. A parsed value goes through dateFromMilliseconds, so it is held in range like any
 * number from a reply.
 */
#include "zidedova/platform/foundation/DateFormatting.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "zidedova/platform/foundation/Locale.h"

namespace zidedova::foundation {

namespace {

icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
}

using FormatterKey = std::tuple<std::string, std::string, std::string>;

// Building an ICU formatter costs far more than using one, and screens format
// with a handful of patterns, so formatters are kept per thread.
icu::SimpleDateFormat* formatter(std::string_view pattern, std::string_view localeId, std::string_view timeZoneId) {
    // One map per thread, so no lock is needed. A returned pointer stays valid until this thread
    // builds a new formatter while the map is full.
    thread_local std::map<FormatterKey, std::unique_ptr<icu::SimpleDateFormat>> cache;
    // Empty identifiers are resolved before the key is built, so after Locale::setCurrent the next
    // call gets a new key and never reuses a formatter built for the old locale.
    std::string locale = localeId.empty() ? Locale::current() : std::string(localeId);
    std::string zone = timeZoneId.empty() ? TimeZone::current() : std::string(timeZoneId);
    FormatterKey key{std::string(pattern), locale, zone};
    if (auto found = cache.find(key); found != cache.end()) return found->second.get();

    // One status serves both constructors; by ICU convention a call made with a failed status does
    // nothing, so the single check below covers both. On failure the unique_ptrs free whatever was
    // built.
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale icuLocale(locale.c_str());
    auto calendar =
        std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createTimeZone(unicode(zone)), icuLocale, status);
    auto format = std::make_unique<icu::SimpleDateFormat>(unicode(pattern), icuLocale, status);
    if (U_FAILURE(status)) return nullptr;
    // adoptCalendar takes ownership, hence release rather than get.
    format->adoptCalendar(calendar.release());
    // Strict parsing: a field out of range, such as month 13, fails instead of rolling into the
    // next year.
    format->setLenient(false);
    // At 32 entries the whole map is dropped, not a single entry.
    if (cache.size() >= 32) cache.clear();
    return cache.emplace(std::move(key), std::move(format)).first->second.get();
}

// A UDate is a double count of milliseconds since 1970, so fractions survive: 1.5 s becomes
// 1500.0.
UDate toUDate(Date date) {
    auto sinceEpoch = std::chrono::duration_cast<std::chrono::duration<double, std::milli>>(date.time_since_epoch());
    return sinceEpoch.count();
}

}  // namespace

Date dateFromMilliseconds(double milliseconds) {
    // Times come from reply bodies: one beyond what a Date holds (about 292
    // years either side of 1970) is held at the nearest end instead of
    // overflowing the conversion, and NaN counts as 0.
    using Milliseconds = std::chrono::duration<double, std::milli>;
    // 0.1% short of the largest duration, so rounding in the double-to-integer conversion below
    // cannot go past it.
    const double limit = std::chrono::duration_cast<Milliseconds>(Date::duration::max()).count() * 0.999;
    // NaN is replaced first because std::clamp would pass it through unchanged.
    if (std::isnan(milliseconds)) milliseconds = 0;
    milliseconds = std::clamp(milliseconds, -limit, limit);
    return Date(std::chrono::duration_cast<Date::duration>(Milliseconds(milliseconds)));
}

std::string formatDate(Date date, std::string_view pattern, std::string_view localeId, std::string_view timeZoneId) {
    if (pattern.empty()) return {};
    icu::SimpleDateFormat* format = formatter(pattern, localeId, timeZoneId);
    // Null when ICU rejected the pattern, locale or zone; the result is then empty text.
    if (!format) return {};
    icu::UnicodeString text;
    format->format(toUDate(date), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::optional<Date> parseDate(std::string_view text, std::string_view pattern, std::string_view localeId,
                              std::string_view timeZoneId) {
    if (pattern.empty()) return std::nullopt;
    icu::SimpleDateFormat* format = formatter(pattern, localeId, timeZoneId);
    if (!format) return std::nullopt;
    icu::UnicodeString source = unicode(text);
    icu::ParsePosition position(0);
    UDate parsed = format->parse(source, position);
    // Parsing stops at the first character that does not match. A valid prefix followed by extra
    // characters leaves the index short of the length and is rejected, just like an error index.
    if (position.getErrorIndex() >= 0 || position.getIndex() != source.length()) return std::nullopt;
    return dateFromMilliseconds(parsed);
}

}  // namespace zidedova::foundation
