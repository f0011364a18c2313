#include "store/view_state.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>
#include <future>

#include "store/platform.h"

namespace hd {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
// Progress is told about once per this many bytes or rows.
constexpr std::size_t kBytesPerReport = 1 << 20;
// Rows saved in blocks of this many (about two megabytes of the largest view).
constexpr std::size_t kRowsPerBlock = 8192;

// Where the next line ends at or after `from`, and how long its end is: the program writes CR LF,
// and a file that passed through another editor may end its lines in LF or CR alone. A CR that
// ends the text may be the first half of a CR LF still to come: `more` says whether it can be.
struct LineEnd {
    std::size_t at = std::string_view::npos;
    std::size_t length = 0;
};
LineEnd FindLineEnd(std::string_view text, std::size_t from, bool more) {
    const std::size_t at = text.find_first_of("\r\n", from);
    if (at == std::string_view::npos) return {};
    if (text[at] == '\n') return {at, 1};
    if (at + 1 < text.size()) return {at, text[at + 1] == '\n' ? 2u : 1u};
    return more ? LineEnd{} : LineEnd{at, 1};
}

// The lines of a text; the piece after a final line end is none.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (LineEnd end = FindLineEnd(text, 0, false); end.at != std::string_view::npos;
         end = FindLineEnd(text, start, false)) {
        lines.push_back(text.substr(start, end.at - start));
        start = end.at + end.length;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        pieces.emplace_back(text.substr(start, at - start));
        if (at == std::string_view::npos) return pieces;
        start = at + separator.size();
    }
}

// A row's cells from one line: the first nine "|" fields, missing ones empty.
SavedGridRow RowOfLine(std::string_view line) {
    SavedGridRow row;
    std::size_t start = 0;
    for (std::size_t f = 0; f < row.size(); ++f) {
        const std::size_t bar = line.find('|', start);
        row[f].assign(line.substr(start, bar == std::string_view::npos ? bar : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return row;
}

// ---- GBK in one pass ----
// The file codec converts a whole text at once; for a hundred megabytes of rows that is
// seconds. These convert each distinct character once through the codec and then look it up,
// so the result is byte for byte what the codec gives.

// Up to three bytes and their count in one word: count << 24 | bytes.
using Packed = std::uint32_t;
constexpr Packed kUnknown = 0;
constexpr Packed kNoForm = 1;

Packed Pack(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > 3) return kNoForm;
    Packed packed = static_cast<Packed>(bytes.size()) << 24;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        packed |= static_cast<Packed>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    }
    return packed;
}

// Copies the ASCII bytes at `p` to `o`, eight at a time while it can; both move on.
void CopyAscii(const unsigned char*& p, const unsigned char* end, char*& o) {
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ull) break;
        std::memcpy(o, &word, 8);
        p += 8;
        o += 8;
    }
    while (p < end && *p < 0x80) *o++ = static_cast<char>(*p++);
}

// Writes the packed bytes at `o` (always three stores: the caller leaves room) and moves on.
void PutPacked(char*& o, Packed packed) {
    o[0] = static_cast<char>(packed);
    o[1] = static_cast<char>(packed >> 8);
    o[2] = static_cast<char>(packed >> 16);
    o += packed >> 24;
}

class GbkEncoder {
  public:
    // Appends the UTF-8 text as GBK; false when a character has no GBK form.
    bool Append(std::string& out, std::string_view utf8) {
        // GBK is never longer than UTF-8: room for all of it, then cut to what was written.
        const std::size_t at = out.size();
        out.resize(at + utf8.size() + 8);
        char* o = out.data() + at;
        const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
        const auto* end = p + utf8.size();
        const Packed* known = known_.data();
        while (p < end) {
            const unsigned c = *p;
            if (c < 0x80) {
                // Runs of ASCII (item texts, keys) eight bytes at a time; legends are mostly
                // short numbers between stars, a byte at a time.
                std::uint64_t word;
                if (end - p >= 8 && (std::memcpy(&word, p, 8), !(word & 0x8080808080808080ull))) {
                    std::memcpy(o, &word, 8);
                    p += 8;
                    o += 8;
                } else {
                    *o++ = static_cast<char>(c);
                    ++p;
                }
                continue;
            }
            // The usual case, a three-byte character already seen (★, CJK), inline.
            if ((c & 0xF0) == 0xE0 && end - p >= 3 && (p[1] & 0xC0) == 0x80 &&
                (p[2] & 0xC0) == 0x80) {
                const Packed packed =
                    known[(c & 0x0F) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu)];
                if (packed > kNoForm) {
                    PutPacked(o, packed);
                    p += 3;
                    continue;
                }
            }
            const std::size_t length = std::min<std::size_t>(c >= 0xF0   ? 4
                                                             : c >= 0xE0 ? 3
                                                             : c >= 0xC0 ? 2
                                                                         : 1,
                                                             end - p);
            const Packed packed = Lookup(p, length);
            if (packed == kNoForm) return false;
            PutPacked(o, packed);
            p += length;
        }
        out.resize(static_cast<std::size_t>(o - out.data()));
        return true;
    }

  private:
    Packed Lookup(const unsigned char* p, std::size_t length) {
        const std::string_view character(reinterpret_cast<const char*>(p), length);
        // Characters of the basic plane are kept by code point; anything else (four-byte
        // characters, broken sequences) has no GBK form and goes to the codec to say so.
        if (length < 2 || length > 3) return Convert(character);
        std::uint32_t cp = p[0] & (length == 2 ? 0x1F : 0x0F);
        for (std::size_t k = 1; k < length; ++k) {
            if ((p[k] & 0xC0) != 0x80) return Convert(character);
            cp = (cp << 6) | (p[k] & 0x3F);
        }
        Packed& known = known_[cp & 0xFFFF];
        if (known == kUnknown) known = Convert(character);
        return known;
    }

    static Packed Convert(std::string_view character) {
        const auto gbk = Utf8ToGbk(character);
        return gbk ? Pack(*gbk) : kNoForm;
    }

    std::vector<Packed> known_ = std::vector<Packed>(0x10000, kUnknown);
};

class GbkDecoder {
  public:
    // Appends the GBK bytes as UTF-8. A byte that is no GBK is kept as the codec keeps it (its
    // escape character), so that a damaged byte survives the next save.
    void Append(std::string& out, std::string_view gbk) {
        // At most three UTF-8 bytes per GBK byte (an escaped byte).
        const std::size_t at = out.size();
        out.resize(at + 3 * gbk.size() + 3);
        char* o = out.data() + at;
        const auto* p = reinterpret_cast<const unsigned char*>(gbk.data());
        const auto* end = p + gbk.size();
        while (p < end) {
            CopyAscii(p, end, o);
            if (p == end) break;
            if (end - p >= 2) {
                Packed& pair = pairs_[p[0] << 8 | p[1]];
                if (pair == kUnknown) pair = Convert(p, 2);
                if (pair != kNoForm) {
                    PutPacked(o, pair);
                    p += 2;
                    continue;
                }
            }
            Packed& single = singles_[p[0]];
            if (single == kUnknown) single = Convert(p, 1);
            PutPacked(o, single != kNoForm ? single : Escape(p[0]));
            ++p;
        }
        out.resize(static_cast<std::size_t>(o - out.data()));
    }

  private:
    static Packed Convert(const unsigned char* p, std::size_t length) {
        const auto utf8 = GbkToUtf8(std::string_view(reinterpret_cast<const char*>(p), length));
        return utf8 ? Pack(*utf8) : kNoForm;
    }
    // U+F700 + byte in UTF-8, the codec's keeping of an undecodable byte.
    static Packed Escape(unsigned char byte) {
        const unsigned cp = 0xF700 + byte;
        const char bytes[] = {static_cast<char>(0xE0 | (cp >> 12)),
                              static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                              static_cast<char>(0x80 | (cp & 0x3F))};
        return Pack(std::string_view(bytes, 3));
    }

    std::vector<Packed> pairs_ = std::vector<Packed>(0x10000, kUnknown);
    std::array<Packed, 256> singles_{};
};

// ---- the file ----

// A row of nine empty cells, as the grid's one row is saved when it holds nothing.
std::string BlankRowText() {
    return std::string(SavedGridRow{}.size() - 1, '|') + std::string(kLineEnd);
}

// Whether an existing file can be read at all: it is opened and its first bytes read, which
// is where a folder in its place or a missing permission shows. The view is never compared
// with what is there, so the rest need not be read.
std::optional<std::string> UnreadableReason(const std::filesystem::path& path) {
    const OpenedFile file = OpenFileToRead(path, kRowsFileReadLimit);
    if (!file) {
        if (file.state == FileState::Missing) return std::nullopt;
        return file.error;
    }
    char probe[4096];
    long long n;
    do {
        n = platform::ReadSome(file.fd, probe, sizeof probe);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return SystemErrorText(errno);
    return std::nullopt;
}

// The three head lines, as UTF-8.
std::string HeadText(const ViewState& state) {
    std::string text = state.cutoffText;
    text += kLineEnd;
    text += state.formText;
    text += kLineEnd;
    for (std::size_t i = 0; i < state.slipNames.size(); ++i) {
        if (i) text += '|';
        text += state.slipNames[i];
    }
    text += kLineEnd;
    return text;
}

// Cuts bytes into pieces at CR LF as they come in, chunk after chunk, and hands each piece to
// `piece` with its number. The piece after a final CR LF is none. CR and LF never occur inside
// a GBK character, so the bytes can be cut before they are decoded.
class PieceCutter {
  public:
    explicit PieceCutter(std::function<void(std::size_t, std::string_view)> piece)
        : piece_(std::move(piece)) {}
    void Add(std::string_view bytes) {
        pending_.append(bytes);
        Cut(true);
    }
    // Line ends seen so far.
    std::size_t Ends() const { return count_; }
    // The bytes have all come: a CR held back for its LF ends its line after all.
    void EndOfBytes() { Cut(false); }
    // The rest after the last line end is a piece too.
    void Finish() {
        EndOfBytes();
        if (!pending_.empty()) piece_(count_++, pending_);
        pending_.clear();
    }

  private:
    void Cut(bool more) {
        const std::string_view pending(pending_);
        std::size_t start = 0;
        for (LineEnd end = FindLineEnd(pending, 0, more); end.at != std::string_view::npos;
             end = FindLineEnd(pending, start, more)) {
            piece_(count_++, pending.substr(start, end.at - start));
            start = end.at + end.length;
        }
        pending_.erase(0, start);
    }

    std::function<void(std::size_t, std::string_view)> piece_;
    std::string pending_;
    std::size_t count_ = 0;
};

// Reads a view from its bytes as they come: the head into `state`, each row to `take`.
class ViewReader {
  public:
    ViewReader(ViewState& state, const RowSink& rows) : state_(state), rows_(rows) {}
    void Add(std::string_view bytes) { cutter_.Add(bytes); }
    // False when the bytes held no saved view (fewer than three line ends).
    bool Finish() {
        cutter_.EndOfBytes();
        const bool saved = cutter_.Ends() >= 3;
        if (saved) cutter_.Finish();
        // The grid always keeps one row, blank when nothing was saved in it.
        if (saved && rowCount_ == 0 && rows_.take) rows_.take(SavedGridRow{});
        return saved;
    }
    std::size_t RowCount() const { return rowCount_; }
    // The head's size and the first row's, for a guess at the row count.
    std::size_t HeadBytes() const { return headBytes_; }

  private:
    void Piece(std::size_t index, std::string_view raw) {
        switch (index) {
            case 0:
                state_.cutoffText = Decoded(raw);
                break;
            case 1:
                state_.formText = Decoded(raw);
                break;
            case 2:
                if (!raw.empty()) state_.slipNames = Split(Decoded(raw), "|");
                break;
            default:
                if (index == 3) headBytes_ = bytesBeforeRows_;
                if (rows_.take) rows_.take(RowOfLine(Decoded(raw)));
                ++rowCount_;
                return;
        }
        bytesBeforeRows_ += raw.size() + kLineEnd.size();
    }
    const std::string& Decoded(std::string_view raw) {
        line_.clear();
        decoder_.Append(line_, raw);
        return line_;
    }

    ViewState& state_;
    const RowSink& rows_;
    GbkDecoder decoder_;
    std::string line_;
    std::size_t rowCount_ = 0;
    std::size_t bytesBeforeRows_ = 0;
    std::size_t headBytes_ = 0;
    PieceCutter cutter_{[this](std::size_t index, std::string_view raw) { Piece(index, raw); }};
};

// The file in chunks of a megabyte; false when it cannot be opened or read (a missing file,
// anything but a regular file and one over the limit included). `chunk` may stop the reading by
// returning false.
template <typename Chunk>
bool ReadInChunks(const std::filesystem::path& path, Chunk&& chunk, std::size_t* size = nullptr) {
    const OpenedFile file = OpenFileToRead(path, kRowsFileReadLimit);
    if (!file) return false;
    if (size) *size = static_cast<std::size_t>(file.size);
    std::string buffer(kBytesPerReport, '\0');
    long long left = kRowsFileReadLimit;  // a file that grows while it is read stops there
    for (;;) {
        const long long n = platform::ReadSome(file.fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || n > left) return false;
        if (n == 0) return true;
        left -= n;
        if (!chunk(std::string_view(buffer.data(), static_cast<std::size_t>(n)))) return true;
    }
}

}  // namespace

ViewState EmptyViewState() {
    ViewState state;
    state.cutoffText = kNoCutoffText;
    state.formText = kNoFormText;
    state.rows.push_back(SavedGridRow{});
    return state;
}

std::optional<ViewState> ParseViewState(std::string_view text) {
    const std::vector<std::string_view> pieces = Lines(text);
    // Three line ends at least: the two panels and the slip names.
    const bool ended = !text.empty() && (text.back() == '\n' || text.back() == '\r');
    if (pieces.size() + (ended ? 1 : 0) < 4) return std::nullopt;

    ViewState state;
    state.cutoffText = pieces[0];
    state.formText = pieces[1];
    if (!pieces[2].empty()) state.slipNames = Split(pieces[2], "|");
    for (std::size_t i = 3; i < pieces.size(); ++i) state.rows.push_back(RowOfLine(pieces[i]));
    if (state.rows.empty()) state.rows.push_back(SavedGridRow{});
    return state;
}

std::string ViewStateText(const ViewState& state) {
    std::string text = HeadText(state);
    for (const auto& row : state.rows) {
        for (std::size_t f = 0; f < row.size(); ++f) {
            if (f) text += '|';
            text += row[f];
        }
        text += kLineEnd;
    }
    return text;
}

std::optional<ViewState> ReadViewState(const std::filesystem::path& path, const RowSink& rows,
                                       const ViewStateProgress& progress) {
    ViewState state;
    ViewReader reader(state, rows);
    std::size_t size = 0;
    std::size_t done = 0;
    bool guessed = false;
    const bool read = ReadInChunks(
        path,
        [&](std::string_view chunk) {
            reader.Add(chunk);
            done += chunk.size();
            // Once the first rows are in, their length tells about how many there are.
            if (!guessed && reader.RowCount() >= 16 && rows.reserve) {
                guessed = true;
                const std::size_t perRow = (done - reader.HeadBytes()) / reader.RowCount() + 1;
                rows.reserve(size / perRow + size / perRow / 16 + 1);
            }
            if (progress) progress(std::min(done, size), size);
            return true;
        },
        &size);
    // A file that could not be read is no saved view; rows handed over are to be dropped.
    if (!read || !reader.Finish()) return std::nullopt;
    return state;
}

ViewState LoadViewState(const std::filesystem::path& path, const ViewStateProgress& progress) {
    std::vector<SavedGridRow> rows;
    const RowSink sink{[&](std::size_t count) { rows.reserve(count); },
                       [&](SavedGridRow&& row) { rows.push_back(std::move(row)); }};
    auto state = ReadViewState(path, sink, progress);
    if (!state) return EmptyViewState();
    state->rows = std::move(rows);
    return std::move(*state);
}

std::optional<ViewState> LoadViewStateHead(const std::filesystem::path& path) {
    // The three lines of status texts and slip names; the rows are not read.
    ViewState state;
    const RowSink none;
    ViewReader reader(state, none);
    std::string head;
    ReadInChunks(path, [&](std::string_view chunk) {
        head.append(chunk);
        std::size_t from = 0;
        for (int ends = 0; ends < 3; ++ends) {
            const LineEnd end = FindLineEnd(head, from, true);
            if (end.at == std::string::npos) return true;
            from = end.at + end.length;
        }
        head.resize(from);
        return false;
    });
    reader.Add(head);
    if (reader.RowCount() > 0 || !reader.Finish()) return std::nullopt;
    return state;
}

WriteResult SaveViewState(const std::filesystem::path& path, const ViewState& state) {
    return SaveViewState(path, state, state.rows.size(), [&](std::size_t r) {
        SavedRowCells cells;
        for (std::size_t f = 0; f < cells.size(); ++f) cells[f] = state.rows[r][f];
        return cells;
    });
}

WriteResult SaveViewState(const std::filesystem::path& path, const ViewState& head,
                          std::size_t rowCount, const SavedRowSource& row,
                          const ViewStateProgress& progress) {
    // A file that is there but could not be read may hold rows the user kept: not replaced.
    if (const auto reason = UnreadableReason(path)) {
        return WriteResult::Failure(UnreadableFileMessage(path, *reason));
    }
    const std::string unstorable = "文本含有无法保存的字符，文件 " + path.string() + " 未改动";
    // Blocks of rows become GBK on helper threads, two blocks ahead of the one being written,
    // and go to the file in order: the encoding, the writing and the disk work side by side.
    struct Block {
        bool storable = true;
        std::string bytes;
    };
    const auto encode = [&row](std::size_t begin, std::size_t end, std::string bytes) {
        Block block{true, std::move(bytes)};
        block.bytes.clear();
        GbkEncoder encoder;
        for (std::size_t r = begin; block.storable && r < end; ++r) {
            const SavedRowCells cells = row(r);
            for (std::size_t f = 0; block.storable && f < cells.size(); ++f) {
                if (f) block.bytes += '|';
                block.storable = encoder.Append(block.bytes, cells[f]);
            }
            block.bytes += kLineEnd;
        }
        return block;
    };
    return WriteFileAtomicStreamed(path, [&](const ByteSink& sink) -> std::string {
        std::string text;
        if (!GbkEncoder().Append(text, HeadText(head))) return unstorable;
        if (!sink(text)) return {};  // the writer knows why
        // The blocks' buffers go round and round: memory once taken is written to again.
        std::vector<std::string> spare;
        std::deque<std::future<Block>> ahead;
        std::size_t next = 0;
        const auto startNext = [&] {
            if (next == rowCount) return;
            const std::size_t end = std::min(rowCount, next + kRowsPerBlock);
            std::string bytes;
            if (!spare.empty()) {
                bytes = std::move(spare.back());
                spare.pop_back();
            }
            ahead.push_back(std::async(std::launch::async, encode, next, end, std::move(bytes)));
            next = end;
        };
        startNext();
        startNext();
        std::size_t written = 0;
        while (!ahead.empty()) {
            Block block = ahead.front().get();
            ahead.pop_front();
            startNext();
            if (!block.storable) return unstorable;
            if (!sink(block.bytes)) return {};
            spare.push_back(std::move(block.bytes));
            written = std::min(rowCount, written + kRowsPerBlock);
            if (progress) progress(written, rowCount);
        }
        return {};
    });
}

WriteResult ReplaceSlipNames(const std::filesystem::path& path, const SlipNamesChange& change) {
    // A missing or empty file gets the empty view with the new list.
    const auto saveFresh = [&] {
        ViewState empty = EmptyViewState();
        empty.slipNames = change({});
        return SaveViewState(path, empty);
    };
    OpenedFile file = OpenFileToRead(path, kRowsFileReadLimit);
    if (!file && file.state == FileState::Missing) return saveFresh();
    if (!file) return WriteResult::Failure(UnreadableFileMessage(path, file.error));
    std::string buffer(kBytesPerReport, '\0');
    // Chunks until the head's three lines are in (or the file ends): `bytes` holds what has
    // been read, `rows` where the lines after the head start.
    const auto readSome = [&file, &buffer]() -> long long {
        for (;;) {
            const long long n = platform::ReadSome(file.fd, buffer.data(), buffer.size());
            if (n >= 0 || errno != EINTR) return n;
        }
    };
    std::string bytes;
    std::size_t rows = std::string::npos;
    for (bool more = true; rows == std::string::npos && more;) {
        const long long n = readSome();
        if (n < 0) return WriteResult::Failure(UnreadableFileMessage(path, SystemErrorText(errno)));
        more = n > 0;
        bytes.append(buffer.data(), static_cast<std::size_t>(n));
        std::size_t from = 0;
        int ends = 0;
        for (; ends < 3; ++ends) {
            const LineEnd end = FindLineEnd(bytes, from, more);
            if (end.at == std::string::npos) break;
            from = end.at + end.length;
        }
        if (ends == 3) rows = from;
    }
    if (bytes.empty()) {
        file.Close();
        return saveFresh();
    }
    if (rows == std::string::npos) {
        return WriteResult::Failure("文件 " + path.string() +
                                    " 的内容不是可以识别的投单列表，没有改动它。");
    }
    ViewState head;
    const RowSink none;
    ViewReader reader(head, none);
    reader.Add(std::string_view(bytes).substr(0, rows));
    reader.Finish();
    head.slipNames = change(head.slipNames);

    return WriteFileAtomicStreamed(path, [&](const ByteSink& sink) -> std::string {
        std::string text;
        if (!GbkEncoder().Append(text, HeadText(head))) {
            return "文本含有无法保存的字符，文件 " + path.string() + " 未改动";
        }
        if (!sink(text)) return {};  // the writer knows why
        std::string_view next = std::string_view(bytes).substr(rows);
        bool copied = false;
        for (;;) {
            if (next.empty()) {
                const long long n = readSome();
                if (n < 0) return UnreadableFileMessage(path, SystemErrorText(errno));
                if (n == 0) break;
                next = std::string_view(buffer.data(), static_cast<std::size_t>(n));
            }
            if (!sink(next)) return {};
            copied = true;
            next = {};
        }
        // The old file is read through: it is closed before the new one is renamed over it.
        file.Close();
        // The grid always keeps one row: a file of the head alone gets the blank one.
        if (!copied) sink(BlankRowText());
        return {};
    });
}

// ---- status panels ----

namespace {

constexpr std::string_view kCutoffLabel = "统计截止期号：";
constexpr std::string_view kUnknownCutoff = "★统计截止期号：未知";
constexpr std::string_view kClearedCount = "共有";
constexpr std::string_view kMarkedFormPrefix = "▲当前显示项目：";
constexpr std::string_view kFormPrefix = "当前显示项目：";

bool IsDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

ViewStatus ViewStatusFromTexts(std::string_view cutoffText, std::string_view formText) {
    ViewStatus status;
    // Panel 2: the cut-off, and the count 清除未选 appended after a blank.
    const std::size_t count = cutoffText.find(kClearedCount);
    if (count != std::string_view::npos && cutoffText.ends_with("个组合形态")) {
        status.cleared = true;
        std::string_view cutoff = cutoffText.substr(0, count);
        while (cutoff.ends_with(' ')) cutoff.remove_suffix(1);
        // An older version lost the cut-off here; what it was is not known any more.
        status.cutoff =
            cutoff.find(kCutoffLabel) == std::string_view::npos ? kUnknownCutoff : cutoff;
    } else {
        status.cutoff = cutoffText;
    }
    // Panel 3: the label, the form, and " 共N条".
    std::string_view form = formText;
    for (const std::string_view prefix : {kMarkedFormPrefix, kFormPrefix}) {
        if (form.starts_with(prefix)) {
            status.formPrefix = prefix;
            form.remove_prefix(prefix.size());
            break;
        }
    }
    const std::size_t total = form.rfind(" 共");
    if (total != std::string_view::npos && form.ends_with("条")) {
        const std::string_view digits = form.substr(
            total + std::string_view(" 共").size(),
            form.size() - total - std::string_view(" 共").size() - std::string_view("条").size());
        if (IsDigits(digits)) form = form.substr(0, total);
    }
    status.form = form;
    return status;
}

std::string CutoffPanelText(const ViewStatus& status, std::size_t rows) {
    if (!status.cleared) return status.cutoff;
    // The cut-off up to its first blank (the whole of it when there is none), then the count.
    const std::size_t blank = status.cutoff.find(' ');
    std::string text = status.cutoff.substr(0, blank);
    if (!text.empty()) text += ' ';
    text += kClearedCount;
    text += std::to_string(rows);
    text += "个组合形态";
    return text;
}

std::string FormPanelText(const ViewStatus& status, std::size_t rows) {
    return status.formPrefix + status.form + " 共" + std::to_string(rows) + "条";
}

}  // namespace hd
