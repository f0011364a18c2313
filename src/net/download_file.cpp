// The parts of downloading that do not depend on the download backend: saving a body to a file
// and the texts of the status codes.
#include <array>
#include <utility>

#include "net/download.h"
#include "net/download_failure.h"
#include "store/text_codec.h"

namespace hd {

// The whole body is in memory before the file is touched, so a download that stops halfway never
// reaches WriteFileAtomic. On success the body stays in the result as well.
Download DownloadToFile(std::string_view url, const std::filesystem::path& file,
                        const DownloadOptions& options) {
    Download result = 下载网络文件(url, options);
    if (!result.ok()) return result;
    const WriteResult written = WriteFileAtomic(file, result.body);
    if (!written) {
        // The result was Done until here. Its message becomes the write's own, without the address
        // SetFailure would put in front, and httpStatus still shows the server's successful
        // answer.
        result.outcome = DownloadOutcome::Failed;
        result.statusCode = kDownloadFailure;
        result.message = written.error;
        result.body.clear();
    }
    return result;
}

std::string BindStatusText(std::uint32_t code) {
    // The size must match the rows: one too many does not compile, while one too few leaves a
    // zeroed entry that would match code 0.
    static constexpr std::array<std::pair<std::uint32_t, std::string_view>, 23> kTexts{{
        {0x800C0002, "Invalid URL."},
        {0x800C0003, "No Session."},
        {0x800C0004, "Cannot Connect"},
        {0x800C0005, "Resource Not Found."},
        {0x800C0006, "File Not Found."},
        {0x800C0007, "Data Not Available."},
        {0x800C0008, "Download Failure."},
        {0x800C0009, "Authentication Failure."},
        {0x800C000A, "No Valid Media."},
        {0x800C000B, "Connection Timeout."},
        {0x800C000C, "Invalid Request."},
        {0x800C000D, "Unknown Protocol."},
        {0x800C000E, "Security Problem."},
        {0x800C000F, "Cannot Load Data."},
        {0x800C0010, "Cannot Instantiate Object."},
        {0x800C0011, "Default Action."},
        {0x800C0013, "QueryOption Unknown."},
        {0x800C0014, "Redirect Failed."},
        {0x800C0015, "Redirect To Dir."},
        {0x800C0016, "Cannot Lock Request."},
        {0x800C0100, "Code Download Declined."},
        {0x800C0200, "Result Dispatched."},
        {0x800C0300, "Cannot Replace SFP File."},
    }};
    for (const auto& [known, text] : kTexts) {
        if (known == code) return std::string(text);
    }
    // Also the answer for 0, the code of a finished download, and for gaps such as 0x800C0012.
    return "Unknown.";
}

}  // namespace hd
