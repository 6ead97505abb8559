#pragma once
// Typed reading of one table row. Columns are numbered from 0, as the table layouts number them. A cell
// that does not parse records the first problem, worded with file, line, column number and column name:
//   data/stages.csv:17: column 4 (enterNextWaveNums): "1,x" is not an integer
// and gives a zero value, so a record's Parse reads straight through and the caller checks error().
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/table_data.h"

namespace vx {

class CellReader {
public:
    CellReader(const TableData& table, const TableRow& row) : table_(table), row_(row) {}

    int line() const { return row_.line; }
    size_t size() const { return row_.cells.size(); }

    int32_t Int(size_t col);
    int64_t Int64(size_t col);
    float Float(size_t col);                   // finite decimal, e.g. 0.5, 12, 1e3
    std::string Text(size_t col);              // the cell unchanged
    std::vector<int32_t> IntList(size_t col);  // integers separated by "," or blanks, empty pieces dropped

    // Records a problem with a cell (only the first problem of the row is kept).
    void Fail(size_t col, std::string_view what);
    // Records a problem with the row as a whole: "<path>:<line>: <what>".
    void FailRow(std::string_view what);

    bool ok() const { return !error_; }
    const ConfigError& error() const { return error_; }

private:
    const std::string* cell(size_t col);

    const TableData& table_;
    const TableRow& row_;
    ConfigError error_;
};

// "<path>:<line>: <what>", the form of every table message that points at a line.
std::string TableMessage(const std::string& path, int line, std::string_view what);

}  // namespace vx
