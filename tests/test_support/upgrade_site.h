// A maker's web site for upgrade tests, on the loopback server: the version list and the
// packages as gzip streams under /soft/, as the site publishes them.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "net/sha256.h"
#include "store/text_codec.h"
#include "test_support/loopback_server.h"

namespace hd::testing_support {

// What `gzip` makes of the bytes.
inline std::string Gzip(std::string_view bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    std::string packed(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    const int status = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) throw std::runtime_error("deflate");
    return packed;
}

// Stand-ins for the published programs: small shell scripts, so a test may run them.
inline const std::string kNewProgram = "#!/bin/sh\necho new program\n";
inline const std::string kUpdaterProgram = "#!/bin/sh\necho updater\n";

// The version list as the site's file holds it (GBK, CR LF); "" leaves a key out.
inline std::string VersionListText(std::string_view name, std::string_view version,
                                   std::string_view programDigest, std::string_view updaterDigest) {
    std::string text = "[更新]\r\n";
    if (!version.empty()) text += std::string(name) + "=" + std::string(version) + "\r\n";
    if (!programDigest.empty()) {
        text += std::string(name) + ".sha256=" + std::string(programDigest) + "\r\n";
    }
    if (!updaterDigest.empty()) text += "Update.sha256=" + std::string(updaterDigest) + "\r\n";
    return *Utf8ToGbk(text);
}

class UpgradeSite {
  public:
    explicit UpgradeSite(std::string name = "hd15x5") : name_(std::move(name)) {}

    // A list naming `version` with the digests of the programs served below.
    void PublishVersion(std::string_view version) {
        PublishList(
            VersionListText(name_, version, Sha256Hex(kNewProgram), Sha256Hex(kUpdaterProgram)));
    }
    void PublishList(std::string_view listFile) {
        server.Serve("/soft/gx.rar", CannedResponse::Page(Gzip(listFile)));
    }
    void PublishPackages(std::string_view program = kNewProgram,
                         std::string_view updater = kUpdaterProgram) {
        server.Serve("/soft/" + name_ + ".rar", CannedResponse::Page(Gzip(program)));
        server.Serve("/soft/Update.rar", CannedResponse::Page(Gzip(updater)));
    }

    std::string Address() const { return server.Origin(); }
    // How often a path was asked for.
    long Asked(std::string_view target) const {
        const auto requests = server.Requests();
        return std::count_if(requests.begin(), requests.end(),
                             [target](const LoopbackRequest& r) { return r.target == target; });
    }

    LoopbackServer server;

  private:
    std::string name_;
};

}  // namespace hd::testing_support
