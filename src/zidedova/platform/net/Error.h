#pragma once
// A transfer's failure, as the HTTP layer reports it: a domain, a numeric code
// and a description. Descriptions never hold a URL's query, a header or a body.

#include <cstdint>
#include <string>
#include <string_view>

namespace zidedova::net {

// Failures of the transfer itself, with the URL-loading codes below.
inline constexpr std::string_view URLErrorDomain = "URLErrorDomain";
// Failures of the HTTP layer's own checks: invalid URL text, validation, serialisation.
inline constexpr std::string_view SessionErrorDomain = "SessionErrorDomain";

namespace URLError {
inline constexpr int64_t unknown = -1;
inline constexpr int64_t badURL = -1000;
inline constexpr int64_t timedOut = -1001;
inline constexpr int64_t unsupportedURL = -1002;
inline constexpr int64_t cannotFindHost = -1003;
inline constexpr int64_t cannotConnectToHost = -1004;
inline constexpr int64_t networkConnectionLost = -1005;
inline constexpr int64_t dnsLookupFailed = -1006;
inline constexpr int64_t resourceUnavailable = -1008;
inline constexpr int64_t notConnectedToInternet = -1009;
inline constexpr int64_t redirectToNonExistentLocation = -1010;
inline constexpr int64_t badServerResponse = -1011;
inline constexpr int64_t userCancelledAuthentication = -1012;
inline constexpr int64_t zeroByteResource = -1014;
inline constexpr int64_t cannotDecodeRawData = -1015;
inline constexpr int64_t cannotDecodeContentData = -1016;
inline constexpr int64_t cannotParseResponse = -1017;
inline constexpr int64_t internationalRoamingOff = -1018;
inline constexpr int64_t fileDoesNotExist = -1100;
inline constexpr int64_t fileIsDirectory = -1101;
inline constexpr int64_t noPermissionsToReadFile = -1102;
inline constexpr int64_t dataLengthExceedsMaximum = -1103;
inline constexpr int64_t secureConnectionFailed = -1200;
inline constexpr int64_t serverCertificateHasBadDate = -1201;
inline constexpr int64_t serverCertificateUntrusted = -1202;
inline constexpr int64_t serverCertificateHasUnknownRoot = -1203;
inline constexpr int64_t serverCertificateNotYetValid = -1204;
}  // namespace URLError

namespace SessionError {
inline constexpr int64_t invalidURL = 1;
inline constexpr int64_t responseValidationFailed = 2;
inline constexpr int64_t responseSerializationFailed = 3;
inline constexpr int64_t invalidHeader = 5;
}  // namespace SessionError

struct Error {
    std::string domain;
    int64_t code = 0;
    std::string description;
    // The system's error number behind a connection that could not be made
    // (ECONNREFUSED, EHOSTUNREACH, …); 0 when there is none.
    int systemError = 0;
};

}  // namespace zidedova::net
