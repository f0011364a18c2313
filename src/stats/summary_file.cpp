#include "stats/summary_file.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "stats/star_text.h"
#include "store/file_names.h"

namespace hd {

namespace {

constexpr std::size_t kMinSummaryLines = 3;

// The rows in GBK, written through one buffer of this size: the file (megabytes of legends) is
// never held in memory a second time.
constexpr std::size_t kWriteBuffer = 256 << 10;

// The summary file's bytes, megabytes of digits and stars: text of ASCII and stars alone (the
// legends, the figures) goes through StarTextToGbk, and in other text each distinct run of
// non-ASCII characters is converted once. GBK never takes more bytes than UTF-8 for a
// character, so a field fits in its own length.
class SummaryWriter {
  public:
    explicit SummaryWriter(const ByteSink& sink) : sink_(sink), buffer_(kWriteBuffer) {}

    // False when the row holds a character GBK lacks (unstorable() then says so) or the sink
    // refused the bytes.
    bool Write(const StatisticsRow& row) {
        const auto fields = FieldsOf(row);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0 && !Put("|")) return false;
            if (!Put(*fields[i])) return false;
        }
        return Put("\r\n");
    }
    bool Finish() { return Flush(); }
    bool unstorable() const { return unstorable_; }

  private:
    bool Flush() {
        const bool sent = sink_(std::string_view(buffer_.data(), used_));
        used_ = 0;
        return sent;
    }

    bool Put(std::string_view text) {
        const std::size_t room = text.size() + kStarTextSlack;
        if (buffer_.size() - used_ < room) {
            if (!Flush()) return false;
            if (buffer_.size() < room) buffer_.resize(room);
        }
        char* out = buffer_.data() + used_;
        // Legends, figures and most names: no conversion call.
        if (const auto length = StarTextToGbk(text, out)) {
            used_ += *length;
            return true;
        }
        const char* in = text.data();
        const char* const end = in + text.size();
        while (in != end) {
            if (static_cast<unsigned char>(*in) < 0x80) {
                *out++ = *in++;
            } else {
                const char* runEnd = in;
                while (runEnd != end && static_cast<unsigned char>(*runEnd) >= 0x80) ++runEnd;
                const auto gbk =
                    Converted(std::string_view(in, static_cast<std::size_t>(runEnd - in)));
                if (!gbk) {
                    unstorable_ = true;
                    return false;
                }
                out = std::copy(gbk->begin(), gbk->end(), out);
                in = runEnd;
            }
        }
        used_ = static_cast<std::size_t>(out - buffer_.data());
        return true;
    }

    const std::string* Converted(std::string_view run) {
        auto found = converted_.find(std::string(run));
        if (found == converted_.end()) {
            auto gbk = Utf8ToGbk(run);
            if (!gbk) return nullptr;
            found = converted_.emplace(run, std::move(*gbk)).first;
        }
        return &found->second;
    }

    const ByteSink& sink_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    std::unordered_map<std::string, std::string> converted_;
    bool unstorable_ = false;
};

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
    bool unstorable = false;
    WriteResult written = WriteFileAtomicStreamed(path, [&](const ByteSink& sink) {
        // The sink keeps its own reason for a refusal; a character GBK lacks is told below.
        SummaryWriter writer(sink);
        for (const auto& row : rows) {
            if (!writer.Write(row)) break;
        }
        if (!writer.unstorable()) writer.Finish();
        unstorable = writer.unstorable();
        return unstorable ? std::string("unstorable") : std::string();
    });
    // Text it cannot store: the general writer refuses it with its own message.
    if (unstorable) return WriteTextFile(path, SummaryFileText(rows));
    return written;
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
