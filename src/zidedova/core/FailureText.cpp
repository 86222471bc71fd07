#include "zidedova/core/FailureText.h"

#include <algorithm>
#include <filesystem>

#include "zidedova/core/ErrorCode.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/foundation/Bundle.h"
#include "zidedova/platform/foundation/LocalizedText.h"
#include "zidedova/platform/foundation/Text.h"

namespace zidedova {

namespace {

// The strings-table key of each of the component's standard messages.
constexpr std::pair<ErrorMessages, const char*> kStandardMessageKeys[] = {
    {ErrorMessages::responseCouldNotBeParsed, "ErrorMessages_responseCouldNotBeParsed"},
    {ErrorMessages::interNetNotAvailable, "ErrorMessages_interNetNotAvailable"},
    {ErrorMessages::internalServerError, "ErrorMessages_internalServerError"},
    {ErrorMessages::unauthorized, "ErrorMessages_unauthorized"},
    {ErrorMessages::parametersMissing, "ErrorMessages_parametersMissing"},
    {ErrorMessages::userCancelled, "ErrorMessages_userCancelled"},
    {ErrorMessages::invalidRequest, "ErrorMessages_invalidRequest"},
    {ErrorMessages::paymentNotMade, "ErrorMessages_paymentNotMade"},
    {ErrorMessages::paymentOutcomeUnknown, "ErrorMessages_paymentOutcomeUnknown"},
    {ErrorMessages::issuerPageFailed, "ErrorMessages_issuerPageFailed"},
};

// The platform describes its refusals in English. A person whose screens
// read in English (also a language without a table of its own, which reads
// the English of Base) reads them as they are.
bool readsThePlatformsWords() {
    const std::string language = RazuzSDKConfigurationManager::shared().textLanguage();
    if (language == "en") return true;
    // Only a plain language code names a folder of the bundle.
    if (language.empty() || !std::all_of(language.begin(), language.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        return true;
    std::error_code ignored;
    return !std::filesystem::is_directory(
        std::filesystem::path(foundation::Bundle::framework().bundlePath()) / (language + ".lproj"), ignored);
}

}  // namespace

std::string failureText(const RazuzError* error) {
    if (!error) return {};
    // The transport's own words never reach a person: the kind of a server
    // that could not be talked to does (a reply that came but could not be
    // read says so below).
    if (error->networkError && isConnectionFailure(*error->networkError)) return description(*error->networkError);
    if (!error->message) return {};
    if (error->textKey)
        return foundation::localizedText(*error->textKey, RazuzSDKConfigurationManager::shared().textLanguage());
    for (const auto& [standard, key] : kStandardMessageKeys) {
        if (*error->message == rawValue(standard))
            return foundation::localizedText(key, RazuzSDKConfigurationManager::shared().textLanguage());
    }
    // However the host is told why, the person reads that the outcome is not known yet.
    if (!error->describedByPlatform && error->errorCode == rawValue(ErrorCode::paymentOutcomeUnknown))
        return foundation::localizedText("ErrorMessages_paymentOutcomeUnknown",
                                         RazuzSDKConfigurationManager::shared().textLanguage());
    if (error->describedByPlatform && !error->message->empty() && !readsThePlatformsWords())
        return foundation::localizedText("ErrorMessages_platformRefused",
                                         RazuzSDKConfigurationManager::shared().textLanguage());
    // A message may hold a page's or a host's words.
    return foundation::displayableText(*error->message);
}

std::shared_ptr<RazuzError> componentFailure(ErrorCode code, const std::string& key) {
    auto error = std::make_shared<RazuzError>(rawValue(code), foundation::localizedText(key, "en"), std::nullopt);
    error->textKey = key;
    return error;
}

}  // namespace zidedova
