/*
 * Builds throwaway TLS identities with OpenSSL. Each holds a fresh P-256 key and a v3 certificate
 * that names itself as issuer and carries CA, key-usage and subject-alt-name extensions, both
 * returned as PEM text. TemporaryFile writes text to a uniquely named file in the temp directory
 * and removes it with the object.
 */
#include "tests/support/TestCertificates.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace zidedova::test {

namespace {

void addExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is both issuer and subject, as self-signing needs. The "hash" subject key
    // identifier is taken from the public key already set.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) throw std::runtime_error("bad certificate extension");
    // X509_add_ext stores its own copy, so the extension is freed right after.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

std::string pem(BIO* bio) {
    char* data = nullptr;
    long length = BIO_get_mem_data(bio, &data);
    // The memory BIO's buffer is not NUL-terminated and belongs to the BIO, so it is copied by
    // length before the BIO is freed.
    return std::string(data, static_cast<size_t>(length));
}

}  // namespace

TLSIdentity makeSelfSignedIdentity(const std::string& subjectAltName, long validFromSeconds, long validUntilSeconds) {
    // Each identity made by this program gets its own serial (1, 2, …), even across threads.
    static std::atomic<long> serial{1};
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    // The value 2 means X.509 v3, which extensions need.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial++);
    // Offsets are seconds from now: the defaults -3600 and 24*3600 make it valid from an hour ago
    // until a day ahead.
    X509_gmtime_adj(X509_getm_notBefore(certificate), validFromSeconds);
    X509_gmtime_adj(X509_getm_notAfter(certificate), validUntilSeconds);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Loopback test server"),
                               -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    addExtension(certificate, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(certificate, NID_key_usage, "critical,digitalSignature,keyCertSign");
    addExtension(certificate, NID_ext_key_usage, "serverAuth");
    addExtension(certificate, NID_subject_alt_name, subjectAltName.c_str());
    addExtension(certificate, NID_subject_key_identifier, "hash");
    // Signing comes last because the signature covers every field and extension set above.
    X509_sign(certificate, key, EVP_sha256());

    BIO* certificateText = BIO_new(BIO_s_mem());
    BIO* keyText = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(certificateText, certificate);
    // The key is written without a cipher, so the PEM is unencrypted.
    PEM_write_bio_PrivateKey(keyText, key, nullptr, nullptr, 0, nullptr, nullptr);
    TLSIdentity identity{pem(certificateText), pem(keyText)};
    BIO_free(certificateText);
    BIO_free(keyText);
    X509_free(certificate);
    EVP_PKEY_free(key);
    return identity;
}

TemporaryFile::TemporaryFile(const std::string& text) {
    static std::atomic<int> counter{0};
    // The process id and a counter keep names apart between test processes and within one.
    path_ = std::filesystem::temp_directory_path() /
            ("zidedova-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".pem");
    std::ofstream(path_, std::ios::binary) << text;
}

TemporaryFile::~TemporaryFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

}  // namespace zidedova::test
