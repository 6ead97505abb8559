#pragma once
// The common shape of the game's record tables: a list of typed records, one per row in row order, and a
// lookup by key built on the first lookup (a later row with the same key wins the lookup; the list keeps
// both). A record type supplies
//   static constexpr std::array<std::string_view, N> kColumns;  // the header, in cell order
//   static Record Parse(CellReader& row);                       // reads the cells by position
//   Key key() const;                                           // for keyed tables
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/config/cell_reader.h"
#include "core/config/table_data.h"

namespace vx {

// The key of a table that has no lookup (a plain list of records).
struct NoKey {};

template <class Record, class Key = NoKey>
class AbstractConfig {
public:
    static constexpr bool kKeyed = !std::is_same_v<Key, NoKey>;

    // True from creation until the first rebuild ends, and while a rebuild runs.
    bool isCreate = true;

    AbstractConfig() = default;
    virtual ~AbstractConfig() = default;
    AbstractConfig(const AbstractConfig&) = default;
    AbstractConfig& operator=(const AbstractConfig&) = default;
    AbstractConfig(AbstractConfig&&) noexcept = default;
    AbstractConfig& operator=(AbstractConfig&&) noexcept = default;

    // Rebuilds the list from text rows. The header must name the record's columns in order and every row
    // must have exactly that many cells. On the first problem the table is left empty and the problem is
    // returned; errors are never thrown.
    virtual ConfigError reset(const TableData& data) {
        _list.clear();
        _lines.clear();
        _dic.reset();
        _path = data.path;
        if (auto e = checkHeader(data)) return e;
        _list.reserve(data.rows.size());
        for (const TableRow& row : data.rows) {
            if (row.cells.size() != Record::kColumns.size()) {
                clear();
                return TableMessage(data.path, row.line,
                                    "expected " + std::to_string(Record::kColumns.size()) + " cells, found " +
                                        std::to_string(row.cells.size()));
            }
            CellReader reader(data, row);
            Record rec = Record::Parse(reader);
            if (!reader.ok()) {
                ConfigError e = reader.error();
                clear();
                return e;
            }
            _list.push_back(std::move(rec));
            _lines.push_back(row.line);
        }
        return std::nullopt;
    }

    // A hook for building derived lists; nothing in the game calls it.
    virtual void generalList() {}

    // Rebuilds the lookup from the list.
    virtual void initDict() { buildDict(); }

    ConfigError resetData(const TableData& data) {
        isCreate = true;
        ConfigError e = reset(data);
        isCreate = false;
        return e;
    }

    const std::vector<Record>& records() const { return _list; }
    // The file and line a record came from, for messages of the checks that span rows.
    const std::string& path() const { return _path; }
    int lineOf(size_t i) const { return i < _lines.size() ? _lines[i] : 0; }

protected:
    // The record under `key`, or nothing; builds the lookup on first use.
    const Record* find(const Key& key) const requires kKeyed {
        if (!_dic) buildDict();
        auto it = _dic->find(key);
        return it == _dic->end() ? nullptr : &_list[it->second];
    }
    size_t distinctKeys() const requires kKeyed {
        if (!_dic) buildDict();
        return _dic->size();
    }

    void clear() {
        _list.clear();
        _lines.clear();
        _dic.reset();
    }

    std::vector<Record> _list;
    std::vector<int> _lines;
    std::string _path;
    mutable std::optional<std::map<Key, size_t>> _dic;

private:
    ConfigError checkHeader(const TableData& data) const {
        const auto& want = Record::kColumns;
        const auto& have = data.header;
        for (size_t i = 0; i < want.size() && i < have.size(); ++i) {
            if (have[i] != want[i])
                return TableMessage(data.path, data.headerLine,
                                    "column " + std::to_string(i) + " is named \"" + have[i] +
                                        "\", expected \"" + std::string(want[i]) + "\"");
        }
        if (have.size() != want.size())
            return TableMessage(data.path, data.headerLine,
                                "the header names " + std::to_string(have.size()) + " columns, expected " +
                                    std::to_string(want.size()));
        return std::nullopt;
    }

    void buildDict() const {
        if constexpr (kKeyed) {
            _dic.emplace();
            for (size_t i = 0; i < _list.size(); ++i) (*_dic)[_list[i].key()] = i;
        }
    }
};

// Reads a table file into `table`: "<path>: cannot open file", a cell or row problem, or nothing.
template <class Table>
ConfigError LoadTable(const std::string& path, Table& table) {
    TableData data;
    if (auto e = ReadTableFile(path, data)) return e;
    return table.resetData(data);
}

}  // namespace vx
