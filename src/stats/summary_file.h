// The summary file (files::kSummaryFile): the rows of the last run, one "|"-joined line each,
// ended by CR LF, in GBK. Written after every run; read back for the detail view's "★全部形态"
// and for the form list. Its format lives here and nowhere else.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "stats/statistics_row.h"
#include "store/text_codec.h"

namespace hd {

// The file's text (UTF-8) for the rows.
std::string SummaryFileText(const std::vector<StatisticsRow>& rows);
// Writes it (GBK, atomically) to files::kSummaryFile under appDir, making its folder.
WriteResult WriteSummaryFile(const std::filesystem::path& appDir,
                             const std::vector<StatisticsRow>& rows);

// The rows of the file's text (lines of nine "|" fields; a lone LF ends a line too). A file of
// fewer than three lines, a missing one included, shows one empty row.
std::vector<StatisticsRow> SummaryViewRows(std::string_view summaryText);

// The form names of the file's text, one per line, for the form list: the text between the
// line's first character (the tick field's place) and the next "|". Only CR LF ends a line;
// text after the last CR LF is no line.
std::vector<std::string> SummaryFormNames(std::string_view summaryText);

}  // namespace hd
