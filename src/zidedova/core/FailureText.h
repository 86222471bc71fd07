#pragma once
// What a person reads about a failure. An error keeps the message the host
// gets (the component's own English texts among them, which the retry rule
// and hosts compare); what is shown on a screen is the component's text for
// it in the person's language: the kind of a transport failure, the
// component's own standard messages, the platform's own description where
// the person reads English (the language it writes in), else the
// component's word that the platform refused.

#include <memory>
#include <string>

#include "zidedova/core/ErrorCode.h"
#include "zidedova/core/RazuzError.h"

namespace zidedova {

// Empty when there is nothing to say (no error, or one without a message).
std::string failureText(const RazuzError* error);
inline std::string failureText(const std::shared_ptr<RazuzError>& error) { return failureText(error.get()); }

// A failure the component words itself, from the strings table's `key`: the
// host gets the English entry as its message; failureText gives a person the
// entry in their language.
std::shared_ptr<RazuzError> componentFailure(ErrorCode code, const std::string& key);

}  // namespace zidedova
