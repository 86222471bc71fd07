#pragma once
// Certificates made at test time with OpenSSL, for the loopback HTTPS server.

#include <filesystem>
#include <string>

#include "tests/support/FakePlatformServer.h"

namespace zidedova::test {

// A self-signed certificate (its own CA) with one subject alternative name
// ("IP:127.0.0.1", "DNS:other.example"), valid from `validFromSeconds` to
// `validUntilSeconds` relative to now (negative: in the past).
TLSIdentity makeSelfSignedIdentity(const std::string& subjectAltName, long validFromSeconds = -3600,
                                   long validUntilSeconds = 24 * 3600);

// A file holding `text`, removed with the object.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& text);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

}  // namespace zidedova::test
