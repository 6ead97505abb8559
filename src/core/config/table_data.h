#pragma once
// A game table as text: the header line naming the columns and one row of cells per line, read from a
// CSV file shipped in data/. Cells are separated by ","; a cell in double quotes may hold commas (and ""
// for a quote), which is how list cells such as "1,2,3" are written. CRLF line ends are accepted, blank
// lines are skipped, and every row remembers its line in the file so that errors can point at it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// A problem with a table, already worded for the player or the developer; nothing when all is well.
using ConfigError = std::optional<std::string>;

struct TableRow {
    int line = 0;  // 1-based line in the file where the row starts
    std::vector<std::string> cells;
};

struct TableData {
    std::string path;  // as given to the reader; starts every message
    int headerLine = 0;
    std::vector<std::string> header;
    std::vector<TableRow> rows;
};

// Splits `text` into header and rows; `path` only names the table in messages. Never throws.
ConfigError ParseTableText(std::string_view text, const std::string& path, TableData& out);
// Reads and splits a file; a file that cannot be read gives "<path>: cannot open file".
ConfigError ReadTableFile(const std::string& path, TableData& out);

}  // namespace vx
