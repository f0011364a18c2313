/*
 * Computes SHA-256 by calling OpenSSL's EVP functions directly: the constructor starts the digest,
 * Add feeds it and HexDigest finishes it.
 */
#include "net/sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace hd {

struct Sha256::Context {
    EVP_MD_CTX* md = nullptr;
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {
    context_->md = EVP_MD_CTX_new();
    if (!context_->md || EVP_DigestInit_ex(context_->md, EVP_sha256(), nullptr) != 1) {
        // The destructor does not run when the constructor throws, so the context is freed here;
        // EVP_MD_CTX_free accepts null.
        EVP_MD_CTX_free(context_->md);
        throw std::runtime_error("SHA-256 不可用");
    }
}

Sha256::~Sha256() {
    EVP_MD_CTX_free(context_->md);
}

void Sha256::Add(std::string_view bytes) {
    if (EVP_DigestUpdate(context_->md, bytes.data(), bytes.size()) != 1) {
        throw std::runtime_error("SHA-256 计算失败");
    }
}

std::string Sha256::HexDigest() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(context_->md, digest, &size) != 1) {
        throw std::runtime_error("SHA-256 计算失败");
    }
    return DigestHex(digest, size);
}

}  // namespace hd
