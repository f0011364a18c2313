/*
 * Computes SHA-256 with OpenSSL functions looked up at run time. The first Sha256 made opens
 * libcrypto and fills one table of function pointers, which later digests share; each object adds
 * its own EVP context, started in the constructor, fed by Add and finished by HexDigest.
 */
#include <openssl/evp.h>

#include <stdexcept>

#include "net/sha256.h"
#include "net/shared_library.h"

namespace hd {

namespace {

// libcrypto's soname for the OpenSSL 3 line the headers come from.
static_assert(OPENSSL_VERSION_MAJOR == 3, "libcrypto.so.3 needs OpenSSL 3");
constexpr const char* kCryptoLibrary = "libcrypto.so.3";

// The libcrypto functions a digest calls, found when the first digest is made.
struct Crypto {
    // decltype takes only the type from the header and does not call the function, so no link to
    // libcrypto is needed.
    decltype(&EVP_MD_CTX_new) contextNew = nullptr;
    decltype(&EVP_MD_CTX_free) contextFree = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
    decltype(&EVP_DigestInit_ex) init = nullptr;
    decltype(&EVP_DigestUpdate) update = nullptr;
    decltype(&EVP_DigestFinal_ex) final = nullptr;
};

// The lookup runs once, and its result is kept even when it failed: after a missing library or
// name, each later call throws again without another try.
const Crypto& LoadedCrypto() {
    static const Crypto* const loaded = []() -> const Crypto* {
        static const SharedLibrary library(kCryptoLibrary);
        static Crypto crypto;
        const bool found = library.Find("EVP_MD_CTX_new", crypto.contextNew) &&
                           library.Find("EVP_MD_CTX_free", crypto.contextFree) &&
                           library.Find("EVP_sha256", crypto.sha256) &&
                           library.Find("EVP_DigestInit_ex", crypto.init) &&
                           library.Find("EVP_DigestUpdate", crypto.update) &&
                           library.Find("EVP_DigestFinal_ex", crypto.final);
        return found ? &crypto : nullptr;
    }();
    if (!loaded) throw std::runtime_error("SHA-256 不可用");
    return *loaded;
}

}  // namespace

struct Sha256::Context {
    // Throws when libcrypto is unusable, before any context exists that would need freeing.
    const Crypto& crypto = LoadedCrypto();
    EVP_MD_CTX* md = nullptr;
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {
    const Crypto& crypto = context_->crypto;
    context_->md = crypto.contextNew();
    if (!context_->md || crypto.init(context_->md, crypto.sha256(), nullptr) != 1) {
        // A constructor that throws gets no destructor call, so the context is freed here.
        crypto.contextFree(context_->md);
        throw std::runtime_error("SHA-256 不可用");
    }
}

Sha256::~Sha256() {
    context_->crypto.contextFree(context_->md);
}

void Sha256::Add(std::string_view bytes) {
    if (context_->crypto.update(context_->md, bytes.data(), bytes.size()) != 1) {
        throw std::runtime_error("SHA-256 计算失败");
    }
}

std::string Sha256::HexDigest() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (context_->crypto.final(context_->md, digest, &size) != 1) {
        throw std::runtime_error("SHA-256 计算失败");
    }
    return DigestHex(digest, size);
}

}  // namespace hd
