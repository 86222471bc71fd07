#pragma once
// The words the host's scripted person looks for on the screens, in the
// language the host launched the component in. The person reads the screens
// as a customer would: in Arabic, the buttons and fields read in Arabic.

#include <string>

namespace zidedova::host {

// Whether the host knows the screens' words in `language`: any English or
// Arabic tag, in any case ("en-gb", "ar", "AR-EG", "ar_EG").
bool knowsLanguage(const std::string& language);
// `english` as the screens word it in `language` (any Arabic tag: Arabic);
// the English words themselves in English, or when the phrasebook has no
// entry for them.
std::string inLanguage(const std::string& english, const std::string& language);

}  // namespace zidedova::host
