// SHA-256 through the system's cryptography provider (bcrypt) in the Windows build.
#include <windows.h>
// windows.h first: bcrypt.h needs its types.
#include <bcrypt.h>

#include <stdexcept>

#include "net/sha256.h"

namespace hd {

// The hash is created from the algorithm provider, so the provider has to stay open as long as the
// hash lives.
struct Sha256::Context {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&context_->algorithm, BCRYPT_SHA256_ALGORITHM,
                                                    nullptr, 0)) ||
        !BCRYPT_SUCCESS(
            BCryptCreateHash(context_->algorithm, &context_->hash, nullptr, 0, nullptr, 0, 0))) {
        // Reached with an open provider when only the hash could not be created; the destructor
        // does not run after a throw, so it is closed here.
        if (context_->algorithm) BCryptCloseAlgorithmProvider(context_->algorithm, 0);
        throw std::runtime_error("SHA-256 不可用");
    }
}

Sha256::~Sha256() {
    BCryptDestroyHash(context_->hash);
    BCryptCloseAlgorithmProvider(context_->algorithm, 0);
}

void Sha256::Add(std::string_view bytes) {
    while (!bytes.empty()) {
        // BCryptHashData takes a 32-bit length, so longer input goes in pieces of at most 1 GiB:
        // 2.5 GiB is added as 1, 1 and 0.5.
        const ULONG piece =
            bytes.size() > (1u << 30) ? (1u << 30) : static_cast<ULONG>(bytes.size());
        auto* data = reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data()));
        if (!BCRYPT_SUCCESS(BCryptHashData(context_->hash, data, piece, 0))) {
            throw std::runtime_error("SHA-256 计算失败");
        }
        bytes.remove_prefix(piece);
    }
}

std::string Sha256::HexDigest() {
    // BCryptFinishHash wants a buffer of exactly the hash's length, 32 bytes for SHA-256.
    unsigned char digest[32];
    if (!BCRYPT_SUCCESS(BCryptFinishHash(context_->hash, digest, sizeof digest, 0))) {
        throw std::runtime_error("SHA-256 计算失败");
    }
    return DigestHex(digest, sizeof digest);
}

}  // namespace hd
