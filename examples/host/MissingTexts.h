#pragma once
// A scenario that showed a key where a text should be failed the person: the
// component records every key its strings tables lack for the language in force.

#include <string>

namespace zidedova::host {

// The keys the component asked for and found in no table since the last
// call, as "key (language), …"; empty when every text was there.
std::string takeMissingTexts();

}  // namespace zidedova::host
