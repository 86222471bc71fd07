#pragma once
// The kind of a transport failure, derived from the URL-loading error codes.

#include <string>
#include <string_view>

namespace zidedova::net {
struct Error;
}

namespace zidedova {

// The last four let a host tell apart the ways a server cannot be talked to:
// it took too long, it refused the connection, or its certificate or the
// secure connection failed (a server that cannot be found or reached is
// `NotReachedServer`).
enum class NetworkError {
    Unknown,
    NotConnectedToInternet,
    InternationalRoamingOff,
    NotReachedServer,
    ConnectionLost,
    IncorrectDataReturned,
    TimedOut,
    ConnectionRefused,
    ServerCertificateUntrusted,
    SecureConnectionFailed,
};

// The kind of a failure: `Unknown` for any domain other than URL loading.
NetworkError makeNetworkError(const net::Error& error);

// Whether the kind says the server could not be talked to (as opposed to a
// reply that came but could not be read, or a failure of no known kind).
bool isConnectionFailure(NetworkError kind);

// "Unknown", "NotConnectedToInternet", …
std::string_view caseName(NetworkError kind);

// The localised text under "NetworkError_<case>" of the framework's "Target"
// table; the key itself when there is no translation.
std::string description(NetworkError kind);

// Carries nothing; kept for hosts that name it.
class NetworkState {};

}  // namespace zidedova
