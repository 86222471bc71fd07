#pragma once
// The kind of a transport failure, derived from the URL-loading error codes.

#include <string>
#include <string_view>

namespace zidedova::net {
struct Error;
}

namespace zidedova {

enum class NetworkError {
    Unknown,
    NotConnectedToInternet,
    InternationalRoamingOff,
    NotReachedServer,
    ConnectionLost,
    IncorrectDataReturned,
};

// The kind of a failure: `Unknown` for any domain other than URL loading.
NetworkError makeNetworkError(const net::Error& error);

// "Unknown", "NotConnectedToInternet", …
std::string_view caseName(NetworkError kind);

// The localised text under "NetworkError_<case>" of the framework's "Target"
// table; the key itself when there is no translation.
std::string description(NetworkError kind);

// Carries nothing; kept for hosts that name it.
class NetworkState {};

}  // namespace zidedova
