#pragma once
// The one error record handed between the component's parts and to the host.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "zidedova/core/NetworkError.h"

namespace zidedova {

class RazuzError {
public:
    RazuzError(std::optional<int64_t> errorCode, std::optional<std::string> message,
               std::optional<NetworkError> networkError)
        : errorCode(errorCode), message(std::move(message)), networkError(networkError) {}

    std::optional<int64_t> errorCode;
    std::optional<std::string> message;
    // Present only when the failure came from the transport.
    std::optional<NetworkError> networkError;
    // Whether `message` is the platform's own description, which it writes
    // in English (a person whose screens read in another language is shown
    // the component's text instead).
    bool describedByPlatform = false;
    // For the component's own words: the strings-table key whose English
    // entry `message` is. The host gets the English; a person reads the
    // entry in their language.
    std::optional<std::string> textKey;
    // The HTTP status of the reply that carried the failure, when one came.
    std::optional<int> httpStatus;
    // The platform's own code for its refusal, as its error body names it
    // (such as "PAYMENT_NOT_FOUND").
    std::optional<std::string> platformCode;
};

}  // namespace zidedova
