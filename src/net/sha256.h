// SHA-256 digests of downloaded files, through the system's crypto library.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace hd {

// A digest made piece by piece, for files that pass through without being held whole.
class Sha256 {
  public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Add(std::string_view bytes);
    // The 64 lower-case hex digits of everything added; the digest ends here.
    std::string HexDigest();

  private:
    struct Context;
    std::unique_ptr<Context> context_;
};

std::string Sha256Hex(std::string_view bytes);

// The 64 lower-case hex digits of a finished 32-byte digest; each crypto backend ends with it.
std::string DigestHex(const unsigned char* digest, std::size_t size);

}  // namespace hd
