// Writes the fuzz targets' seed inputs with the program's own writers:
//   hd_fuzz_seeds CORPUS_FOLDER
// Each target gets a few small, valid inputs to start its search from; fuzz/corpus holds the
// result as checked in.
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "forms/banker_drag_cache.h"
#include "forms/catalogue.h"
#include "net/draw_import.h"
#include "stats/summary_file.h"
#include "store/ini.h"
#include "store/sample_history.h"
#include "store/settings.h"
#include "store/text_codec.h"
#include "store/view_state.h"
#include "tickets/slip_files.h"

namespace {

using namespace hd;
namespace fs = std::filesystem;

// Set by Put when a write fails and turned into the exit code by main, so one failed seed does not
// stop the later ones.
bool failed = false;

// Stores one seed as corpus/target/name, replacing what an earlier run left there. A failed write
// is reported and remembered in `failed`; a folder that cannot be created throws instead and ends
// the run.
void Put(const fs::path& corpus, std::string_view target, std::string_view name,
         std::string_view bytes) {
    const fs::path folder = corpus / std::string(target);
    fs::create_directories(folder);
    if (!WriteFileAtomic(folder / std::string(name), bytes)) {
        std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), std::string(name).c_str());
        failed = true;
    }
}

// Text that has no GBK form is passed through as the UTF-8 it came in.
std::string Gbk(std::string_view utf8) {
    return Utf8ToGbk(utf8).value_or(std::string(utf8));
}

// One gzip stream, as the upgrade packages are made.
std::string Gzip(std::string_view bytes) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest size the packed data can take, so a single deflate call with
    // Z_FINISH completes the stream; the string is then cut to the bytes really written.
    std::string packed(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

// A yearly results page as such sites print it: a table of periods and numbers in markup.
std::string ResultsPage(const History& history) {
    std::string page = "<html><body><div id=\"cpdata\"><table>\n";
    for (const Draw& draw : history.draws) {
        page += "<tr><td>" + draw.PeriodText() + "</td><td>";
        // Each ball is padded to two digits and the five run together without separators: 3, 7, 1,
        // 15, 9 becomes 0307011509.
        for (auto ball : draw.balls) page += (ball < 10 ? "0" : "") + std::to_string(ball);
        page += "</td></tr>\n";
    }
    return page + "</table></div></body></html>\n";
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hd_fuzz_seeds CORPUS_FOLDER\n");
        return 2;
    }
    const fs::path corpus = argv[1];
    const History small = GenerateHistory(12, 7, 2025);
    const History years = GenerateHistory(40, 8, 2024);

    Put(corpus, "history_store_fuzz", "twelve", Gbk(HistoryStoreText(small)));
    Put(corpus, "history_store_fuzz", "forty", Gbk(HistoryStoreText(years)));
    Put(corpus, "history_store_fuzz", "empty", "");
    // Hand-edited stores: a blank line inside the section, a second section after it.
    Put(corpus, "history_store_fuzz", "blank-line",
        "[h]\r\n2025=0102030405\r\n\r\n2026=0102030405\r\n");
    // The section [h] comes twice with another between them, and both hold the key 2026 with
    // different numbers.
    Put(corpus, "history_store_fuzz", "two-sections",
        "[h]\r\n2026=0102030405\r\n[x]\r\na=1\r\n[h]\r\n2026=0607080910\r\n");

    // Each call returns the text with one more key set, so the result must be passed on to the
    // next call. The text stays UTF-8 until Put is given the GBK form.
    std::string settings = IniTextWithKey("", "s", "w", "0|1200|900|15000|9000");
    settings = IniTextWithKey(settings, "s", "zst", "300|450");
    settings = IniTextWithKey(settings, "s", "hq", "221111000000000");
    settings = IniTextWithKey(settings, "s", "hqz", "010203040506070809101112131415");
    settings =
        IniTextWithKey(settings, "s", "随1", "03 11 07 01 15 02 09 13 04 05 06 08 10 12 14 ");
    Put(corpus, "settings_fuzz", "settings", Gbk(settings));
    Put(corpus, "settings_fuzz", "frame", "300|450");
    Put(corpus, "settings_fuzz", "window", "2|1200|900|15000|9000");
    // The length is given because the text holds zero bytes, and a plain C string would end at the
    // first one. The 12 bytes are the 11 spelled out plus the literal's own closing zero.
    Put(corpus, "ini_fuzz", "settings", std::string("s\0w\0x\0s\0hq\0", 12) + settings);

    RunContext context{years};
    std::vector<StatisticsRow> rows = RunStatistics(context).rows;
    // The minimum keeps resize from adding blank rows: a run of 5 rows stays at 5, a longer one is
    // cut to 12. The same rows feed the summary and the view seeds.
    rows.resize(std::min<std::size_t>(rows.size(), 12));
    Put(corpus, "summary_file_fuzz", "rows", SummaryFileText(rows));

    ViewState view = EmptyViewState();
    view.slipNames = {"2026001期空区形态→04-06", "2026001期自选单-1"};
    view.rows.clear();
    for (const StatisticsRow& row : rows) view.rows.push_back(row.Fields());
    Put(corpus, "view_state_fuzz", "view", ViewStateText(view));
    Put(corpus, "view_state_fuzz", "empty", ViewStateText(EmptyViewState()));

    // The fuzz target parses this row, writes it out and requires the second reading to give the
    // same text.
    Put(corpus, "banker_drag_cache_fuzz", "row",
        CachedRowText({120, "01 02 03", "3★1★17★5★2", "4", "286"}));

    const SlipHeader header{"2026001", "测试员", "12/16/26 01:00:00"};
    Put(corpus, "slip_file_fuzz", "complete",
        CompleteSlipText(header, "空区形态", "04-06", {0, 1, 2, 3, 4, 5, 6}));
    Put(corpus, "slip_file_fuzz", "name", "2026001期除三分布→2#1");
    Put(corpus, "results_page_fuzz", "page", ResultsPage(small));
    Put(corpus, "draw_import_fuzz", "csv", DrawFileText(GenerateHistory(8, 9, 2025)));
    // Written by hand to mix separators: a heading line, one draw split by spaces, and one using a
    // tab, commas, a semicolon and spaces.
    Put(corpus, "draw_import_fuzz", "blanks",
        "期号 号码\r\n2026001 01 02 03 04 05\r\n2026002\t06,07;08 09 10\r\n");

    std::string versions = IniTextWithKey("", "更新", "hd15x5", "1.0.0.1");
    // A SHA-256 in hex has 64 digits; one entry uses a lower-case letter and the other an
    // upper-case one, so both spellings are in the seed.
    versions = IniTextWithKey(versions, "更新", "hd15x5.sha256", std::string(64, 'a'));
    versions = IniTextWithKey(versions, "更新", "Update", "1.0.0.0");
    versions = IniTextWithKey(versions, "更新", "Update.sha256", std::string(64, 'B'));
    Put(corpus, "version_list_fuzz", "list", Gbk(versions));
    Put(corpus, "gzip_unpack_fuzz", "list", Gzip(Gbk(versions)));
    // The repeated letter packs very small but unpacks to 4,099 bytes, well within the 1 MiB cap
    // the fuzz target sets.
    Put(corpus, "gzip_unpack_fuzz", "program", Gzip(std::string(4096, 'x') + "ELF"));
    return failed ? 1 : 0;
}
