// The server's error body read leniently, and the kinds of transport failures.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "zidedova/core/ErrorObject.h"
#include "zidedova/core/NetworkError.h"
#include "zidedova/core/RazuzError.h"
#include "zidedova/platform/foundation/Bundle.h"
#include "zidedova/platform/foundation/Locale.h"
#include "zidedova/platform/foundation/LocalizedText.h"
#include "zidedova/platform/net/Error.h"

namespace zidedova {
namespace {

// Each case decodes one body and checks the code and message taken from it. A numeric statusCode
// wins over code (401 over "123"), but -1 is passed over, so statusCode -1 with code "55" gives
// 55. A code string counts only as a whole signed number that fits in int64, so "+17" gives 17.
// "E-42", "-1", "" and a 20-digit number fall back to 102, as does every body with no usable code.
TEST(ErrorObject, CodeAndMessageOfErrorBodies) {
    struct Case {
        const char* body;
        int64_t code;
        const char* message;
    };
    // This is the message when there is neither a non-empty statusDescription string nor a
    // description string. A non-empty statusDescription is taken before description, and an empty
    // or non-string one is passed over ("Declined" over "other", and "Fallback" when
    // statusDescription is 7).
    const char* unparsable = "Response could not be parsed";
    std::vector<Case> cases = {
        {R"({"statusCode":401,"code":"123","statusDescription":"","description":"Token expired"})", 401,
         "Token expired"},
        {R"({"code":"4321"})", 4321, unparsable},
        {R"({"code":4321})", 4321, unparsable},
        {R"({"code":"+17"})", 17, unparsable},
        {R"({"statusCode":-1,"code":"-1"})", 102, unparsable},
        {R"({"statusCode":-1,"code":"55"})", 55, unparsable},
        {R"({"code":"E-42","statusDescription":"Declined"})", 102, "Declined"},
        {R"({"code":"","statusDescription":"Declined","description":"other"})", 102, "Declined"},
        {R"({"code":"99999999999999999999"})", 102, unparsable},
        {R"({"code":true})", 102, unparsable},
        {R"({"statusCode":"401","statusDescription":7,"description":"Fallback"})", 102, "Fallback"},
        {R"({"statusCode":403.0})", 403, unparsable},
        {R"({"statusCode":null,"type":null})", 102, unparsable},
        {R"({})", 102, unparsable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto object = ErrorObject::decode(c.body);
        ASSERT_TRUE(object);
        EXPECT_EQ(object->errorCode(), c.code);
        EXPECT_EQ(object->errorMessage(), c.message);
    }
}

// A field whose JSON kind doesn't match its member is dropped on its own without failing the
// decode. Code true leaves the string alternative empty and the reason array leaves reason unset,
// while type and description still come through.
TEST(ErrorObject, KeepsFieldsOfTheRightKindOnly) {
    auto object = ErrorObject::decode(
        R"({"statusCode":500,"type":"SERVER","statusDescription":"down","code":true,"description":"d","reason":["x"]})");
    ASSERT_TRUE(object);
    EXPECT_EQ(object->type, "SERVER");
    EXPECT_EQ(object->errorDescription, "d");
    EXPECT_EQ(object->reason, std::nullopt);
    EXPECT_EQ(object->code, (std::variant<std::string, int64_t>(std::string())));
    EXPECT_EQ(ErrorObject::decode(R"({"code":12})")->code, (std::variant<std::string, int64_t>(int64_t{12})));
}

// Anything but a complete JSON object fails and fills the passed error with a non-empty
// description: an array, a bare string, HTML, an empty body and a truncated object.
TEST(ErrorObject, OnlyJSONObjectsDecode) {
    for (const char* body : {"[1,2]", "\"text\"", "<html></html>", "", "{\"a\":"}) {
        json::DecodeError error;
        EXPECT_FALSE(ErrorObject::decode(body, &error)) << body;
        EXPECT_FALSE(error.description().empty());
    }
}

TEST(NetworkErrorKind, FollowsTheURLLoadingCodes) {
    // Builds a URL-loading-domain error with the given code and an optional errno-style system
    // error, and returns the kind it maps to.
    auto kind = [](int64_t code, int systemError = 0) {
        return makeNetworkError(net::Error{std::string(net::URLErrorDomain), code, "", systemError});
    };
    EXPECT_EQ(kind(-1009), NetworkError::NotConnectedToInternet);
    EXPECT_EQ(kind(-1018), NetworkError::InternationalRoamingOff);
    // A server that cannot be found or reached, one that refuses, one that takes too long.
    for (int64_t code : {-1003, -1006}) EXPECT_EQ(kind(code), NetworkError::NotReachedServer) << code;
    // For -1004 the system error decides: ECONNREFUSED gives ConnectionRefused, while host or
    // network unreachable, or no system error at all, give NotReachedServer.
    EXPECT_EQ(kind(-1004, EHOSTUNREACH), NetworkError::NotReachedServer);
    EXPECT_EQ(kind(-1004, ENETUNREACH), NetworkError::NotReachedServer);
    EXPECT_EQ(kind(-1004), NetworkError::NotReachedServer);
    EXPECT_EQ(kind(-1004, ECONNREFUSED), NetworkError::ConnectionRefused);
    EXPECT_EQ(kind(-1001), NetworkError::TimedOut);
    EXPECT_EQ(kind(-1005), NetworkError::ConnectionLost);
    for (int64_t code : {-1201, -1202, -1203, -1204})
        EXPECT_EQ(kind(code), NetworkError::ServerCertificateUntrusted) << code;
    EXPECT_EQ(kind(-1200), NetworkError::SecureConnectionFailed);
    for (int64_t code : {-1000, -1002, -1008, -1010, -1011, -1014, -1015, -1016, -1017, -1100, -1101, -1103})
        EXPECT_EQ(kind(code), NetworkError::IncorrectDataReturned) << code;
    for (int64_t code : {-1012, -1102, -1, 0}) EXPECT_EQ(kind(code), NetworkError::Unknown) << code;
    // The same code in another domain says nothing about the network.
    EXPECT_EQ(makeNetworkError(net::Error{std::string(net::SessionErrorDomain), -1001, ""}), NetworkError::Unknown);
}

// What a person reads when the server cannot be talked to: never the key.
TEST(NetworkErrorKind, EveryKindHasItsTextInBothLanguages) {
    for (const char* language : {"en", "ar"}) {
        foundation::Locale::setCurrent(language);
        // Walks the kinds by number from 0 through SecureConnectionFailed, so a kind numbered
        // after it is never checked. A text that still starts with the key prefix means the lookup
        // found no entry.
        for (int k = 0; k <= static_cast<int>(NetworkError::SecureConnectionFailed); ++k) {
            auto kind = static_cast<NetworkError>(k);
            auto text = description(kind);
            EXPECT_FALSE(text.starts_with("NetworkError_")) << language << " " << text;
        }
    }
    // Moves the locale away from the last language the loop set before the English sentence is
    // checked.
    foundation::Locale::setCurrent("");
    EXPECT_EQ(description(NetworkError::ConnectionRefused), "The server refused the connection.");
}

TEST(NetworkErrorKind, DescriptionIsLookedUpByCaseName) {
    // The process id in the name keeps concurrent test processes from sharing one directory.
    auto directory = std::filesystem::temp_directory_path() / ("network-error-texts-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory / "Base.lproj");
    std::ofstream(directory / "Base.lproj" / "Target.strings")
        << "\"NetworkError_ConnectionLost\" = \"Connection lost\";\n";
    // Saved so the real texts are put back once the test's own table has been used.
    std::string previous = foundation::Bundle::framework().bundlePath();
    foundation::Bundle::setFrameworkPath(directory.string());

    EXPECT_EQ(description(NetworkError::ConnectionLost), "Connection lost");
    // A key missing from the table comes back as the key itself.
    EXPECT_EQ(description(NetworkError::NotReachedServer), "NetworkError_NotReachedServer");
    auto missing = foundation::MissingTexts::take();  // a key the table lacks is recorded
    // Only the missing key is recorded; the key found in the table adds nothing.
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].key, "NetworkError_NotReachedServer");

    foundation::Bundle::setFrameworkPath(previous);
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace zidedova
