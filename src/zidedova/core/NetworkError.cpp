/*
 * Turns a URL-loading error into one of the transport-failure kinds, gives each kind a fixed case
 * name, tells which kinds mean the server could not be talked to, and looks up each kind's text
 * for a person. description builds its strings-table key from caseName, so the case names also
 * serve as table keys, and renaming one changes which entry is found. The language comes from the
 * shared configuration each time a text is asked for.
 */
#include "zidedova/core/NetworkError.h"

#include <cerrno>

#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/foundation/LocalizedText.h"
#include "zidedova/platform/net/Error.h"

namespace zidedova {

NetworkError makeNetworkError(const net::Error& error) {
    // The code of an error from any other domain is never compared with the URL-loading codes, so
    // such an error is always Unknown.
    if (error.domain != net::URLErrorDomain) return NetworkError::Unknown;
    namespace code = net::URLError;
    switch (error.code) {
    case code::notConnectedToInternet:
        return NetworkError::NotConnectedToInternet;
    case code::internationalRoamingOff:
        return NetworkError::InternationalRoamingOff;
    case code::timedOut:
        return NetworkError::TimedOut;
    case code::cannotConnectToHost:
        // The underlying system error is what tells a refused connection apart: ECONNREFUSED gives
        // ConnectionRefused, and any other or absent value gives NotReachedServer.
        return error.systemError == ECONNREFUSED ? NetworkError::ConnectionRefused : NetworkError::NotReachedServer;
    case code::cannotFindHost:
    case code::dnsLookupFailed:
        return NetworkError::NotReachedServer;
    // All four certificate problems become one kind, so a host cannot tell a certificate with a
    // bad date from one with an unknown root.
    case code::serverCertificateHasBadDate:
    case code::serverCertificateUntrusted:
    case code::serverCertificateHasUnknownRoot:
    case code::serverCertificateNotYetValid:
        return NetworkError::ServerCertificateUntrusted;
    case code::secureConnectionFailed:
        return NetworkError::SecureConnectionFailed;
    case code::networkConnectionLost:
        return NetworkError::ConnectionLost;
    // These codes mean the address or the reply could not be used, not that the server was out of
    // reach; isConnectionFailure counts this kind as no connection failure.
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
    // Any URL-loading code not listed here is Unknown.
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
    case NetworkError::TimedOut:
        return "TimedOut";
    case NetworkError::ConnectionRefused:
        return "ConnectionRefused";
    case NetworkError::ServerCertificateUntrusted:
        return "ServerCertificateUntrusted";
    case NetworkError::SecureConnectionFailed:
        return "SecureConnectionFailed";
    }
    // Reached only for a value outside the enumerators, such as an integer cast to the enum, which
    // is named "Unknown".
    return "Unknown";
}

// For example, TimedOut and ConnectionRefused give true, while IncorrectDataReturned and Unknown
// give false.
bool isConnectionFailure(NetworkError kind) {
    return kind != NetworkError::Unknown && kind != NetworkError::IncorrectDataReturned;
}

// For example, ConnectionLost with text language "ar" looks up "NetworkError_ConnectionLost" in
// Arabic; the language is read on every call, so a later launch's language takes effect.
std::string description(NetworkError kind) {
    return foundation::localizedText("NetworkError_" + std::string(caseName(kind)),
                                     RazuzSDKConfigurationManager::shared().textLanguage());
}

}  // namespace zidedova
