/*
 * Turns CSV text into a header and rows of cells, walking the text once, character by character.
 * ReadTableFile loads the whole file and hands it to ParseTableText, where the first record that
 * is not blank becomes the header and later ones become rows. A line counter runs along with the
 * position so that rows and messages can name their line. After an error the output may hold the
 * records read so far, so callers must go by the returned value.
 */
#include "core/config/table_data.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vx {

namespace {

bool isBlankLine(std::string_view line) {
    for (char c : line)
        if (c != ' ' && c != '\t' && c != '\r') return false;
    return true;
}

std::string trimmed(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return s.substr(a, b - a);
}

std::string at(const std::string& path, int line) { return path + ":" + std::to_string(line) + ": "; }

}  // namespace

ConfigError ParseTableText(std::string_view text, const std::string& path, TableData& out) {
    out = TableData{};
    out.path = path;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark from an editor

    int line = 1;
    size_t i = 0;
    bool haveHeader = false;
    while (i < text.size()) {
        // One record: normally one line; a quoted cell may run over a line end.
        const int startLine = line;
        const size_t eol = text.find('\n', i);
        const std::string_view rest =
            text.substr(i, eol == std::string_view::npos ? text.size() - i : eol - i);
        // Tested just at the start of a record, so an empty line inside a quoted cell stays part
        // of that cell. Skipped lines still count: a header after two blank lines gets headerLine
        // 3.
        if (isBlankLine(rest)) {
            i = eol == std::string_view::npos ? text.size() : eol + 1;
            ++line;
            continue;
        }

        std::vector<std::string> cells;
        std::string cell;
        bool quoted = false;      // this cell began with a quote
        bool inQuotes = false;    // inside the quotes now
        bool afterQuote = false;  // the closing quote has been seen
        bool endOfRecord = false;
        while (!endOfRecord) {
            // The last record may end without a line feed; an open quote at this point is an
            // error, reported at the line where the record began.
            if (i >= text.size()) {
                if (inQuotes) return at(path, startLine) + "a quoted cell is not closed";
                endOfRecord = true;
                break;
            }
            const char c = text[i++];
            if (inQuotes) {
                if (c == '"') {
                    // A doubled quote stands for one quote character: "a""b" in the file becomes
                    // a"b. The second one is consumed here, or it would be taken for the closing
                    // quote.
                    if (i < text.size() && text[i] == '"') {
                        cell.push_back('"');
                        ++i;
                    } else {
                        inQuotes = false;
                        afterQuote = true;
                    }
                } else {
                    if (c == '\n') ++line;
                    cell.push_back(c);
                }
                continue;
            }
            if (c == ',') {
                cells.push_back(cell);
                cell.clear();
                quoted = afterQuote = false;
            } else if (c == '\n') {
                endOfRecord = true;
            } else if (c == '\r' && (i >= text.size() || text[i] == '\n')) {
                // CR of a CRLF line end: dropped
            } else if (c == '"' && cell.empty() && !quoted) {
                // A quote opens a quoted cell just at its very start; in ab"c it is ordinary text.
                // The quoted flag stops an empty quoted cell from being opened a second time.
                quoted = inQuotes = true;
            } else if (afterQuote) {
                if (c != ' ' && c != '\t') return at(path, line) + "text after the closing quote of a cell";
            } else {
                cell.push_back(c);
            }
        }
        cells.push_back(cell);
        if (!haveHeader) {
            // Column names lose their outer blanks, while data cells keep theirs.
            for (auto& name : cells) name = trimmed(name);
            out.header = std::move(cells);
            out.headerLine = startLine;
            haveHeader = true;
        } else {
            out.rows.push_back(TableRow{startLine, std::move(cells)});
        }
        ++line;
    }
    if (!haveHeader) return path + ": no header line";
    return std::nullopt;
}

ConfigError ReadTableFile(const std::string& path, TableData& out) {
    out = TableData{};
    out.path = path;
    std::error_code ec;
    // The overload with ec reports trouble as false instead of throwing. It also turns away
    // directories, which some platforms let a stream open.
    if (!std::filesystem::is_regular_file(path, ec)) return path + ": cannot open file";
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": cannot open file";
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) return path + ": cannot read file";
    return ParseTableText(buf.str(), path, out);
}

}  // namespace vx
