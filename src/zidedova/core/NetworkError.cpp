#include "zidedova/core/NetworkError.h"

#include "zidedova/platform/foundation/Bundle.h"
#include "zidedova/platform/foundation/Locale.h"
#include "zidedova/platform/net/Error.h"

namespace zidedova {

NetworkError makeNetworkError(const net::Error& error) {
    if (error.domain != net::URLErrorDomain) return NetworkError::Unknown;
    namespace code = net::URLError;
    switch (error.code) {
    case code::notConnectedToInternet:
        return NetworkError::NotConnectedToInternet;
    case code::internationalRoamingOff:
        return NetworkError::InternationalRoamingOff;
    case code::timedOut:
    case code::cannotFindHost:
    case code::cannotConnectToHost:
    case code::dnsLookupFailed:
        return NetworkError::NotReachedServer;
    case code::networkConnectionLost:
        return NetworkError::ConnectionLost;
    case code::badURL:
    case code::unsupportedURL:
    case code::resourceUnavailable:
    case code::redirectToNonExistentLocation:
    case code::badServerResponse:
    case code::zeroByteResource:
    case code::cannotDecodeRawData:
    case code::cannotDecodeContentData:
    case code::cannotParseResponse:
    case code::fileDoesNotExist:
    case code::fileIsDirectory:
    case code::dataLengthExceedsMaximum:
        return NetworkError::IncorrectDataReturned;
    default:
        return NetworkError::Unknown;
    }
}

std::string_view caseName(NetworkError kind) {
    switch (kind) {
    case NetworkError::Unknown:
        return "Unknown";
    case NetworkError::NotConnectedToInternet:
        return "NotConnectedToInternet";
    case NetworkError::InternationalRoamingOff:
        return "InternationalRoamingOff";
    case NetworkError::NotReachedServer:
        return "NotReachedServer";
    case NetworkError::ConnectionLost:
        return "ConnectionLost";
    case NetworkError::IncorrectDataReturned:
        return "IncorrectDataReturned";
    }
    return "Unknown";
}

std::string description(NetworkError kind) {
    std::string key = "NetworkError_" + std::string(caseName(kind));
    // The device's language, as a bundle names its folders ("en_US" -> "en-US").
    std::string language = foundation::Locale::current();
    for (char& ch : language)
        if (ch == '_') ch = '-';
    return foundation::Bundle::framework().localizedString(key, key, "Target", language);
}

}  // namespace zidedova
