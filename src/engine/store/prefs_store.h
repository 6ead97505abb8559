#pragma once
// The game's persistent key-value store: integers, floats and texts, each read with a default and written
// at once (one write per change, nothing batched). Backends: a SQLite file in WAL mode for the game, and
// memory for tests.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"

namespace eng {

enum class PrefKind { Int, Float, String };

std::string_view prefKindName(PrefKind k);  // "int", "float", "string"
std::optional<PrefKind> prefKindFromName(std::string_view name);

struct PrefEntry {
    std::string key;
    PrefKind kind = PrefKind::String;
    std::string value;  // the value as text: decimal integer, float, or the string itself
    bool operator==(const PrefEntry&) const = default;
};

class PrefsStore {
public:
    explicit PrefsStore(LogSink log = {}) : log_(std::move(log)) {}
    virtual ~PrefsStore() = default;
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // A key that is absent gives `def`. A key stored under another kind, or whose text does not parse in
    // the kind asked for, gives `def` too, and one line is logged; the stored value is left untouched.
    // Kinds are strict both ways: getString of an int or float entry also logs and gives `def`, so a key
    // read under the wrong kind shows up in the log instead of quietly working.
    int32_t getInt(std::string_view key, int32_t def = 0) const;
    float getFloat(std::string_view key, float def = 0.f) const;
    std::string getString(std::string_view key, std::string_view def = {}) const;

    // An empty key, or a float that is not finite, is refused with a log line and writes nothing: neither
    // could be read back from the save's text form.
    void setInt(std::string_view key, int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);

    // Every stored entry, ordered by key.
    std::vector<PrefEntry> entries() const;
    // Replaces the whole store by `all` in one transaction: afterwards it holds exactly these entries (a
    // later entry for the same key wins). If the backend cannot write them, nothing changes, in memory or
    // on disk; an empty key refuses the whole list.
    void replaceAll(const std::vector<PrefEntry>& all);

    // Number of writes that reached the backend (each set, delete or replace counts one).
    uint64_t writeCount() const { return writes_; }

protected:
    // Backends keep the durable copy; the store keeps every entry in memory and writes through. A backend
    // that fails to write a single entry logs it and the game plays on from memory; persistAll returns
    // false when it changed nothing, and the store then keeps its old entries too.
    virtual void persist(const PrefEntry& e) = 0;
    virtual void erase(const std::string& key) = 0;
    virtual bool persistAll(const std::vector<PrefEntry>& all) = 0;
    void load(std::vector<PrefEntry> all);

private:
    void put(std::string_view key, PrefKind kind, std::string value);
    const PrefEntry* find(std::string_view key) const;
    void warn(const PrefEntry& e, PrefKind wanted, std::string_view defText) const;
    void error(std::string_view message) const;

    std::map<std::string, PrefEntry, std::less<>> cache_;
    LogSink log_;
    uint64_t writes_ = 0;
};

class MemoryPrefs final : public PrefsStore {
public:
    explicit MemoryPrefs(LogSink log = {}) : PrefsStore(std::move(log)) {}

protected:
    void persist(const PrefEntry&) override {}
    void erase(const std::string&) override {}
    bool persistAll(const std::vector<PrefEntry>&) override { return true; }
};

// Opens (or creates) the save file at `path`. A file SQLite cannot read as a database is moved aside to
// "<path>.unreadable-<n>" (never deleted), `notice` is set to one line for the player, and a fresh save is
// started. Returns nothing only when even a fresh file cannot be created (for example, a read-only folder).
// A save that cannot be opened for another reason (a folder in its place, no permission) is not taken for
// unreadable: it is left where it is and nothing is returned. `notice` is emptied when all went well.
std::unique_ptr<PrefsStore> openSqlitePrefs(const std::string& path, LogSink log, std::string* notice);

// The text form of a whole save: one line per entry, "key<TAB>kind<TAB>value", kind being "int", "float"
// or "string". Tabs, newlines and backslashes inside keys and values are written as \t, \n and \\.
std::string formatSaveText(const std::vector<PrefEntry>& entries);
// Parses the text form. All or nothing: on the first malformed line, returns nothing and sets `error`
// to "line N: <what is wrong>". Empty lines are skipped. A later line for the same key replaces an earlier.
// Ints and floats must read in their kind, so whatever parses can be loaded with replaceAll as it stands.
// The entries come back ordered by key, as entries() gives them.
std::optional<std::vector<PrefEntry>> parseSaveText(std::string_view text, std::string* error);

}  // namespace eng
