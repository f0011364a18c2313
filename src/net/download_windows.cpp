// Downloads in the Windows build: it has no download backend yet, so every download says so
// instead of failing in some less clear way.
#include "net/download.h"

namespace hd {

Download 下载网络文件(std::string_view url, const DownloadOptions&) {
    Download result;
    result.statusCode = 0x800C0008;  // Download Failure.
    result.message = "下载 " + std::string(url) + " 失败：这一版本不能联网下载";
    return result;
}

}  // namespace hd
