#pragma once
// The game's persistent key-value store: integers, floats and texts, each read with a default and written
// at once. A batch makes the writes of one player action one commit, so a game killed halfway through a
// purchase never reopens with the coins gone and no plane. Backends: a SQLite file in WAL mode for the
// game, and memory for tests (which can also fail or "die" on demand).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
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

class PrefsStore;

// While one is alive, every write of its store is held and committed together, when the outermost batch
// ends: all of them or none. Nested batches join the outer one.
class [[nodiscard]] PrefsBatch {
public:
    explicit PrefsBatch(PrefsStore& store);
    ~PrefsBatch();
    PrefsBatch(const PrefsBatch&) = delete;
    PrefsBatch& operator=(const PrefsBatch&) = delete;

private:
    PrefsStore& store_;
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

    // A value that changes every moment of play and may lag a little after a kill (the coins the planes
    // earn by themselves): held in memory and committed with the next commit, of any key, or with flush().
    // Whatever else is committed meanwhile carries it, so every commit is still a state the game was in.
    void setStringLater(std::string_view key, std::string_view value);
    void setFloatLater(std::string_view key, float value);
    // Whether a change is held and not yet committed (held by the call above, or by an open batch).
    bool hasUnsaved() const { return !unsaved_.empty(); }

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);

    // Every stored entry, ordered by key.
    std::vector<PrefEntry> entries() const;
    // Replaces the whole store by `all` in one transaction: afterwards it holds exactly these entries (a
    // later entry for the same key wins). If the backend cannot write them, nothing changes, in memory or
    // on disk; an empty key refuses the whole list. Answers whether the save was replaced.
    bool replaceAll(const std::vector<PrefEntry>& all);

    // Number of writes asked of the store (each set, delete or replace counts one).
    uint64_t writeCount() const { return writes_; }
    // Number of commits that reached the backend (a held change counts when it is committed).
    uint64_t commitCount() const { return commitsMade_; }

    // Holds every write until the returned guard (the outermost one) goes: one player action, one commit.
    PrefsBatch batch() { return PrefsBatch(*this); }
    bool inBatch() const { return batchDepth_ > 0; }

    // A write the backend refuses (read-only file, full disk) keeps the game's values in memory; the
    // changes not yet saved are written again with the next change, in one commit with it. The first failed
    // write after a good one logs one line and calls the hook with the reason, so the player can be told;
    // later failures of the same run of failures stay quiet.
    using WriteFailureHook = std::function<void(const std::string& reason)>;
    void setWriteFailureHook(WriteFailureHook hook) { onWriteFailed_ = std::move(hook); }
    // Why the last attempt to save failed; nothing while every change made is saved.
    std::optional<std::string> unsavedReason() const;
    // Tries once more to save what is not saved yet; true when nothing is left unsaved. Inside a batch it
    // waits for the batch's end.
    bool flush();
    // The storage under the save file (the browser's) refused to keep a commit: the player is told as for a
    // refused write, once for a run of failures; the file itself is whole and its next commit is kept
    // again. Its next success ends the run of failures (a refused write of the file itself is its own run).
    void storageFailed(const std::string& reason);
    void storageRecovered();

protected:
    // Backends keep the durable copy; the store keeps every entry in memory and writes through. Each call
    // answers whether it wrote; failureReason() then says why not. Several changes saved at once are
    // framed by beginBatch and commitBatch (rollbackBatch after any failure), a single one is written on its
    // own. persistAll returns false when it changed nothing, and the store then keeps its old entries too.
    virtual bool persist(const PrefEntry& e) = 0;
    virtual bool erase(const std::string& key) = 0;
    virtual bool persistAll(const std::vector<PrefEntry>& all) = 0;
    virtual bool beginBatch() { return true; }
    virtual bool commitBatch() { return true; }
    virtual void rollbackBatch() {}
    virtual std::string failureReason() const { return "the save refused the write"; }
    // After a failed write: answers whether something was done that may let the same write succeed now.
    virtual bool recover() { return false; }
    void load(std::vector<PrefEntry> all);

private:
    friend class PrefsBatch;
    // Stores the value in memory and marks it unsaved; false for an empty key (refused, logged).
    bool hold(std::string_view key, PrefKind kind, std::string value);
    void put(std::string_view key, PrefKind kind, std::string value);
    void changed(std::string key);
    void saveFailed();
    bool writeUnsaved();
    const PrefEntry* find(std::string_view key) const;
    void warn(const PrefEntry& e, PrefKind wanted, std::string_view defText) const;
    void error(std::string_view message) const;

    std::map<std::string, PrefEntry, std::less<>> cache_;
    LogSink log_;
    uint64_t writes_ = 0;
    uint64_t commitsMade_ = 0;
    int batchDepth_ = 0;
    std::set<std::string, std::less<>> unsaved_;  // keys changed in memory and not yet saved
    std::optional<std::string> failure_;
    std::optional<std::string> storageFailure_;  // the storage under the file refuses to keep it
    WriteFailureHook onWriteFailed_;
};

// A save in memory with the same commit rules as the file: what a batch writes becomes durable only when
// it commits. Tests can make it refuse writes, or stop saving after a number of commits as a killed game
// would, and reopen what it holds durably.
class MemoryPrefs final : public PrefsStore {
public:
    explicit MemoryPrefs(LogSink log = {}) : PrefsStore(std::move(log)) {}
    // A store reopened from what an earlier one left durably.
    MemoryPrefs(std::vector<PrefEntry> saved, LogSink log);

    // Every write fails with `reason` until called again with nothing.
    void failWrites(std::optional<std::string> reason) { refusal_ = std::move(reason); }
    // The game "dies" after this many commits: later ones report success and change nothing durable.
    void dieAfterCommits(uint64_t n) { lastCommit_ = n; }
    uint64_t commits() const { return commits_; }
    // What a restart would read.
    std::vector<PrefEntry> durableEntries() const;

protected:
    bool persist(const PrefEntry& e) override;
    bool erase(const std::string& key) override;
    bool persistAll(const std::vector<PrefEntry>& all) override;
    bool beginBatch() override;
    bool commitBatch() override;
    void rollbackBatch() override { staged_.reset(); }
    std::string failureReason() const override { return refusal_.value_or(""); }

private:
    bool commitPoint();  // counts one commit; false once the game is "dead"

    using Entries = std::map<std::string, PrefEntry, std::less<>>;
    Entries durable_;
    std::optional<Entries> staged_;  // the durable copy as an open batch would leave it
    std::optional<std::string> refusal_;
    std::optional<uint64_t> lastCommit_;
    uint64_t commits_ = 0;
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
