#include "stats/summary_file.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "store/file_names.h"

namespace hd {

namespace {

constexpr std::size_t kMinSummaryLines = 3;

// GBK for the summary file, megabytes of digits and stars: ASCII passes as it is (GBK keeps
// it) and each distinct run of other characters is converted once.
class SummaryEncoder {
  public:
    // Appends `text` in GBK; false when it holds a character GBK lacks.
    bool Append(std::string_view text, std::string& bytes) {
        auto isAscii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
        std::size_t i = 0;
        while (i < text.size()) {
            std::size_t end = i;
            while (end < text.size() && isAscii(text[end])) ++end;
            bytes.append(text.substr(i, end - i));
            for (i = end; end < text.size() && !isAscii(text[end]);) ++end;
            if (end == i) continue;
            const auto run = text.substr(i, end - i);
            // Mostly one "★" after another: the run before is tried first.
            if (run != last_->first) {
                last_ = converted_.find(std::string(run));
                if (last_ == converted_.end()) {
                    auto gbk = Utf8ToGbk(run);
                    if (!gbk) return false;
                    last_ = converted_.emplace(run, std::move(*gbk)).first;
                }
            }
            bytes += last_->second;
            i = end;
        }
        return true;
    }

  private:
    std::unordered_map<std::string, std::string> converted_{{"", ""}};
    std::unordered_map<std::string, std::string>::iterator last_ = converted_.begin();
};

// The summary file's bytes straight from the rows; nullopt when GBK cannot hold them.
std::optional<std::string> SummaryFileBytes(const std::vector<StatisticsRow>& rows) {
    std::size_t size = 0;
    for (const auto& row : rows) size += JoinedRowSize(row) + 2;
    std::string bytes;
    bytes.reserve(size);
    SummaryEncoder encoder;
    for (const auto& row : rows) {
        const auto fields = FieldsOf(row);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) bytes += '|';
            if (!encoder.Append(*fields[i], bytes)) return std::nullopt;
        }
        bytes += "\r\n";
    }
    return bytes;
}

std::vector<std::string> LinesOf(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        auto line = text.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::string SummaryFileText(const std::vector<StatisticsRow>& rows) {
    std::size_t size = 0;
    for (const auto& row : rows) size += JoinedRowSize(row) + 2;
    std::string text;
    text.reserve(size);
    for (const auto& row : rows) {
        AppendJoinedRow(text, row);
        text += "\r\n";
    }
    return text;
}

WriteResult WriteSummaryFile(const std::filesystem::path& appDir,
                             const std::vector<StatisticsRow>& rows) {
    const auto path = files::In(appDir, files::kSummaryFile);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    const auto bytes = SummaryFileBytes(rows);
    // Text it cannot store: the general writer refuses it with its own message.
    if (!bytes) return WriteTextFile(path, SummaryFileText(rows));
    return WriteFileAtomic(path, *bytes);
}

std::vector<StatisticsRow> SummaryViewRows(std::string_view summaryText) {
    const auto lines = LinesOf(summaryText);
    if (lines.size() < kMinSummaryLines) return {StatisticsRow{}};
    std::vector<StatisticsRow> rows;
    rows.reserve(lines.size());
    for (const auto& line : lines) rows.push_back(SplitRow(line));
    return rows;
}

std::vector<std::string> SummaryFormNames(std::string_view summaryText) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < summaryText.size()) {
        const std::size_t end = summaryText.find("\r\n", start);
        if (end == std::string_view::npos) break;
        const auto line = summaryText.substr(start, end - start);
        const std::size_t bar = line.find('|', 1);
        names.emplace_back(line.substr(std::min<std::size_t>(1, line.size()),
                                       bar == std::string_view::npos ? bar : bar - 1));
        start = end + 2;
    }
    return names;
}

}  // namespace hd
