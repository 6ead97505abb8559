#include "core/config/cell_reader.h"

#include <charconv>
#include <cmath>

#include "core/common.h"
#include "engine/text/number_text.h"

namespace vx {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// from_chars takes no leading "+"; a sign followed by another sign is not a number.
std::string_view dropPlus(std::string_view s) {
    // "+5" becomes "5", but "+-5" keeps its plus so that from_chars rejects it; stripped, it would
    // read as -5.
    if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

}  // namespace

std::string TableMessage(const std::string& path, int line, std::string_view what) {
    return path + ":" + std::to_string(line) + ": " + std::string(what);
}

const std::string* CellReader::cell(size_t col) {
    if (col < row_.cells.size()) return &row_.cells[col];
    if (!error_)
        error_ = TableMessage(table_.path, row_.line,
                              "column " + std::to_string(col) + " is missing (the row has " +
                                  std::to_string(row_.cells.size()) + " cells)");
    return nullptr;
}

void CellReader::Fail(size_t col, std::string_view what) {
    if (error_) return;
    std::string msg = "column " + std::to_string(col);
    // The column name is added only when the header reaches this far.
    if (col < table_.header.size()) msg += " (" + table_.header[col] + ")";
    msg += ": \"";
    if (col < row_.cells.size()) msg += row_.cells[col];
    msg += "\" ";
    msg += what;
    error_ = TableMessage(table_.path, row_.line, msg);
}

void CellReader::FailRow(std::string_view what) {
    if (!error_) error_ = TableMessage(table_.path, row_.line, what);
}

int32_t CellReader::Int(size_t col) {
    const std::string* c = cell(col);
    if (!c) return 0;
    // ParseInt32 takes a leading sign itself, so dropPlus is not needed here.
    if (auto v = Common::ParseInt32(trim(*c))) return *v;
    Fail(col, "is not an integer");
    return 0;
}

int64_t CellReader::Int64(size_t col) {
    const std::string* c = cell(col);
    if (!c) return 0;
    const std::string_view s = dropPlus(trim(*c));
    int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it cannot use, so without the end test "12x" would
    // read as 12. Overflow arrives through ec.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
        Fail(col, "is not an integer");
        return 0;
    }
    return v;
}

float CellReader::Float(size_t col) {
    const std::string* c = cell(col);
    if (!c) return 0.f;
    const std::string_view s = dropPlus(trim(*c));
    const std::optional<float> v = eng::parseFloat(s);
    if (!v) {
        Fail(col, "is not a number");
        return 0.f;
    }
    return *v;
}

std::string CellReader::Text(size_t col) {
    const std::string* c = cell(col);
    return c ? *c : std::string();
}

std::vector<int32_t> CellReader::IntList(size_t col) {
    const std::string* c = cell(col);
    if (!c) return {};
    // The parser skips blanks itself, so the cell is not trimmed. An empty cell gives an empty
    // list and no error, while "1,x" fails as a whole and does not give {1}.
    if (auto v = Common::ParseCommaStringStrict(*c)) return std::move(*v);
    Fail(col, "is not an integer");
    return {};
}

}  // namespace vx
