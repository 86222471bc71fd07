#include "zidedova/core/FailureText.h"

#include "zidedova/core/ErrorCode.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/foundation/LocalizedText.h"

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
};

}  // namespace

std::string failureText(const RazuzError* error) {
    if (!error) return {};
    // The transport's own words never reach a person: the kind of a server
    // that could not be talked to does (a reply that came but could not be
    // read says so below).
    if (error->networkError && isConnectionFailure(*error->networkError)) return description(*error->networkError);
    if (!error->message) return {};
    for (const auto& [standard, key] : kStandardMessageKeys) {
        if (*error->message == rawValue(standard))
            return foundation::localizedText(key, RazuzSDKConfigurationManager::shared().textLanguage());
    }
    return *error->message;
}

}  // namespace zidedova
