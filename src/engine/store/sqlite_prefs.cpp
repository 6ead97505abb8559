// The game's save: one SQLite file holding one table of entries, loaded whole at start and written through
// one entry at a time.
#include <fmt/format.h>
#include <sqlite3.h>

#include <charconv>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>

#include "engine/store/prefs_store.h"

namespace eng {

namespace {

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStmt {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DbPtr = std::unique_ptr<sqlite3, CloseDb>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

// Why a save did not open. Unreadable content is moved aside and a fresh save started; a file that cannot
// be opened or written at all (a folder in its place, no permission, disk full) is left alone, because its
// content may be perfectly good.
enum class Fault { None, Unreadable, Failed };

Fault faultOf(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Fault::Unreadable : Fault::Failed;
}

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind = 'int' OR kind = 'float' OR kind = 'string'),"
    " value TEXT NOT NULL"
    ") WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";

std::string columnText(sqlite3_stmt* s, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

// Opening a save: each step either passes or records why the save did not open.
class SaveOpener {
public:
    explicit SaveOpener(const std::string& path) : path_(path) {}

    // Only reads an existing save: `uri` is a "file:" name with its read-only parameters.
    bool runReadOnly(const std::string& uri) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        db = DbPtr(raw);
        if (rc != SQLITE_OK) return failRc(rc);
        sqlite3_extended_result_codes(db.get(), 1);
        bool hasTable = false;
        if (!quickCheck() || !checkSchema(&hasTable) || (hasTable && !readEntries())) return false;
        // The statements serve only to fail with SQLite's own reason; a save without our table has none.
        if (hasTable && (!prepare(kUpsert, &upsert) || !prepare(kDelete, &remove))) return false;
        return true;
    }

    bool run() {
        sqlite3* raw = nullptr;
        const int rc =
            sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db = DbPtr(raw);
        if (rc != SQLITE_OK) return failRc(rc);
        sqlite3_extended_result_codes(db.get(), 1);
        // Another copy of the game may hold the file for a moment; a frame can spare that long, not more.
        sqlite3_busy_timeout(db.get(), 250);
        // Until the file proves to be our save, closing must not fold a -wal file into it: a save that
        // cannot be read is kept exactly as it was found.
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        bool hasTable = false;
        if (!quickCheck() || !checkSchema(&hasTable) || (hasTable && !readEntries())) return false;
        // WAL: a write appends to the log and commits whole or not at all, so the game killed mid-write
        // (the phone's usual way to end an app) still reopens a whole save. With WAL, synchronous=NORMAL
        // cannot corrupt the file either; a power cut may only lose the last moments of play, which a game
        // can afford in exchange for writes that do not wait on the disk.
        // A fresh save gets small pages: each commit appends whole pages to the log, and the game's
        // commits change one short row (the page size of a save made earlier stays as it is).
        if (!hasTable && !exec("PRAGMA page_size = 1024")) return false;
        if (!exec("PRAGMA journal_mode = WAL") || !exec("PRAGMA synchronous = NORMAL")) return false;
        if (!hasTable && !exec(kCreateTable)) return false;
        if (!prepare(kUpsert, &upsert) || !prepare(kDelete, &remove)) return false;
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return true;
    }

    DbPtr db;
    StmtPtr upsert;
    StmtPtr remove;
    std::vector<PrefEntry> entries;
    Fault fault = Fault::None;
    std::string why;

private:
    bool fail(Fault f, std::string reason) {
        fault = f;
        why = std::move(reason);
        return false;
    }
    bool failRc(int rc) { return fail(faultOf(rc), db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc)); }
    bool prepare(const char* sql, StmtPtr* out) {
        sqlite3_stmt* s = nullptr;
        const int rc = sqlite3_prepare_v2(db.get(), sql, -1, &s, nullptr);
        *out = StmtPtr(s);
        return rc == SQLITE_OK || failRc(rc);
    }
    bool exec(const char* sql) {
        const int rc = sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK || failRc(rc);
    }

    // Reads every page of the file, so damage anywhere shows now and not later in the middle of play.
    bool quickCheck() {
        StmtPtr s;
        if (!prepare("PRAGMA quick_check", &s)) return false;
        int rc = sqlite3_step(s.get());
        if (rc != SQLITE_ROW) return failRc(rc);
        const std::string first = columnText(s.get(), 0);
        if (first != "ok") return fail(Fault::Unreadable, "damaged: " + first);
        rc = sqlite3_step(s.get());
        return rc == SQLITE_DONE || failRc(rc);
    }

    // Our table, or a database with no tables at all (a new or empty file); anything else belongs to
    // someone else and is not ours to write into.
    bool checkSchema(bool* hasTable) {
        StmtPtr s;
        if (!prepare("SELECT name, pk FROM pragma_table_info('prefs')", &s)) return false;
        std::set<std::pair<std::string, int>> columns;
        int rc;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW)
            columns.emplace(columnText(s.get(), 0), sqlite3_column_int(s.get(), 1));
        if (rc != SQLITE_DONE) return failRc(rc);
        *hasTable = !columns.empty();
        if (*hasTable) {
            const std::set<std::pair<std::string, int>> ours = {{"key", 1}, {"kind", 0}, {"value", 0}};
            return columns == ours || fail(Fault::Unreadable, "its prefs table has other columns");
        }
        if (!prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                     "ESCAPE '\\'",
                     &s))
            return false;
        rc = sqlite3_step(s.get());
        if (rc != SQLITE_ROW) return failRc(rc);
        return sqlite3_column_int(s.get(), 0) == 0 ||
               fail(Fault::Unreadable, "it holds another program's tables");
    }

    bool readEntries() {
        StmtPtr s;
        if (!prepare("SELECT key, kind, value FROM prefs ORDER BY key", &s)) return false;
        int rc;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            const auto kind = prefKindFromName(columnText(s.get(), 1));
            if (sqlite3_column_type(s.get(), 0) == SQLITE_NULL ||
                sqlite3_column_type(s.get(), 2) == SQLITE_NULL || !kind)
                return fail(Fault::Unreadable, "it holds an entry that is not an int, a float or a string");
            entries.push_back(PrefEntry{columnText(s.get(), 0), *kind, columnText(s.get(), 2)});
            if (entries.back().key.empty())
                return fail(Fault::Unreadable, "it holds an entry with an empty key");
        }
        return rc == SQLITE_DONE || failRc(rc);
    }

    const std::string& path_;
};

// Renames the save and its side files to "<path>.unreadable-<n>", the first n not taken. A hot rollback
// journal or a WAL left beside the fresh file would be replayed into it, so they go along.
std::optional<std::string> moveAside(const std::string& path, std::string* why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (int n = 1; n <= 10000; ++n) {
        const std::string to = fmt::format("{}.unreadable-{}", path, n);
        if (fs::exists(fs::symlink_status(to, ec)) || fs::exists(fs::symlink_status(to + "-wal", ec)))
            continue;
        fs::rename(path, to, ec);
        if (ec) {
            *why = ec.message();
            return std::nullopt;
        }
        for (const char* side : {"-wal", "-shm", "-journal"}) {
            if (!fs::exists(fs::symlink_status(path + side, ec))) continue;
            fs::rename(path + side, to + side, ec);
            if (ec) {
                *why = fmt::format("{}{}: {}", path, side, ec.message());
                return std::nullopt;
            }
        }
        return to;
    }
    *why = "no free name to keep it under";
    return std::nullopt;
}

// The crash trials' seam: with VX_DIE_AFTER_COMMIT=N in the environment the game kills itself (SIGKILL,
// the way a phone ends an app) right after its Nth commit to the save, having first written what it then
// holds to "<save>.at-death", the text form of --dump-prefs, so the trial can tell whether the reopened
// save lost anything. Read once, when the save opens; never set in play.
std::optional<uint64_t> dieAfterCommitFromEnvironment(const LogSink& log) {
    const char* text = std::getenv("VX_DIE_AFTER_COMMIT");
    if (!text) return std::nullopt;
    uint64_t n = 0;
    const std::string_view t(text);
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (t.empty() || ec != std::errc{} || end != t.data() + t.size() || n == 0) {
        if (log)
            log(LogLevel::Error,
                fmt::format("prefs: VX_DIE_AFTER_COMMIT needs a commit number from 1, not \"{}\"; ignored",
                            t));
        return std::nullopt;
    }
    return n;
}

class SqlitePrefs final : public PrefsStore {
public:
    SqlitePrefs(SaveOpener&& opened, LogSink log, std::string readOnlyReason, std::string path)
        : PrefsStore(log),
          sink_(std::move(log)),
          db_(std::move(opened.db)),
          upsert_(std::move(opened.upsert)),
          remove_(std::move(opened.remove)),
          readOnlyReason_(std::move(readOnlyReason)),
          path_(std::move(path)),
          dieAfter_(dieAfterCommitFromEnvironment(sink_)) {
        load(std::move(opened.entries));
    }

protected:
    bool persist(const PrefEntry& e) override { return (write(e) && committed()) || failed(); }

    bool erase(const std::string& key) override {
        sqlite3_stmt* s = remove_.get();
        if (!s) return failed();
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return (rc == SQLITE_DONE && committed()) || failed();
    }

    // IMMEDIATE takes the write lock up front, so a batch cannot fail halfway for want of it.
    bool beginBatch() override {
        inTransaction_ = exec("BEGIN IMMEDIATE");
        return inTransaction_;
    }
    bool commitBatch() override {
        const bool ok = exec("COMMIT");
        if (ok) {
            inTransaction_ = false;
            committed();
        }
        return ok;
    }
    // SQLite may have rolled back already (disk full); then this only says so, harmlessly.
    void rollbackBatch() override {
        inTransaction_ = false;
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    std::string failureReason() const override { return lastError_; }

    bool persistAll(const std::vector<PrefEntry>& all) override {
        if (!beginBatch()) {
            report("could not replace the save");
            return false;
        }
        bool ok = sqlite3_exec(db_.get(), "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (size_t i = 0; ok && i < all.size(); ++i) ok = write(all[i]);
        ok = ok && commitBatch();
        if (!ok) {
            report("could not replace the save; it was left as it was");
            rollbackBatch();
        }
        return ok;
    }

private:
    bool write(const PrefEntry& e) {
        sqlite3_stmt* s = upsert_.get();
        if (!s) return false;
        const std::string_view kind = prefKindName(e.kind);
        sqlite3_bind_text(s, 1, e.key.data(), static_cast<int>(e.key.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 3, e.value.data(), static_cast<int>(e.value.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE;
    }

    bool exec(const char* sql) {
        return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK || failed();
    }

    // A write outside a transaction, or a transaction's end, has reached the file: one commit. Answers true.
    bool committed() {
        if (inTransaction_ || !dieAfter_ || ++commits_ < *dieAfter_) return true;
        {
            std::ofstream out(path_ + ".at-death", std::ios::binary | std::ios::trunc);
            out << formatSaveText(entries());
        }
        std::raise(SIGKILL);
        return true;
    }

    // Notes why the last write failed (before a rollback replaces SQLite's message) and answers false.
    bool failed() {
        lastError_ = readOnlyReason_.empty() ? sqlite3_errmsg(db_.get()) : readOnlyReason_;
        return false;
    }

    void report(std::string_view what) const {
        if (sink_) sink_(LogLevel::Error, fmt::format("prefs: {}: {}", what, sqlite3_errmsg(db_.get())));
    }

    LogSink sink_;
    DbPtr db_;  // declared before the statements, so it is closed after they are finalised
    StmtPtr upsert_;
    StmtPtr remove_;
    std::string lastError_;
    std::string readOnlyReason_;  // why no write can succeed, when the save could only be opened for reading
    std::string path_;
    std::optional<uint64_t> dieAfter_;
    uint64_t commits_ = 0;
    bool inTransaction_ = false;
};

// A "file:" name for SQLite, with the characters that a URI gives a meaning escaped.
std::string fileUri(const std::string& path, std::string_view params) {
    std::string out = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#')
            out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            out += c;
    }
    out += '?';
    out += params;
    return out;
}

// Opens an existing save for reading only. A save in WAL mode needs its shared-memory file beside it;
// where that cannot be made either, the file is read as it stands (changes still in its -wal, which a
// read-only folder cannot have had written lately, are then not seen).
std::unique_ptr<SaveOpener> openForReading(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return nullptr;
    for (const char* params : {"mode=ro", "immutable=1"}) {
        auto reader = std::make_unique<SaveOpener>(path);
        if (reader->runReadOnly(fileUri(path, params))) return reader;
        if (reader->fault == Fault::Unreadable) return nullptr;
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<PrefsStore> openSqlitePrefs(const std::string& path, LogSink log, std::string* notice) {
    namespace fs = std::filesystem;
    if (notice) notice->clear();
    auto logError = [&](std::string_view message) {
        if (log) log(LogLevel::Error, message);
    };
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) {
        logError(fmt::format("prefs: cannot create the save folder {}: {}", folder.string(), ec.message()));
        return nullptr;
    }
    auto opened = std::make_unique<SaveOpener>(path);
    if (!opened->run() && opened->fault == Fault::Unreadable) {
        const std::string reason = opened->why;
        opened.reset();  // close the file before moving it
        std::string why;
        const auto kept = moveAside(path, &why);
        if (!kept) {
            logError(fmt::format(
                "prefs: the save {} could not be read ({}) nor moved aside ({}); it was left as it is", path,
                reason, why));
            return nullptr;
        }
        const std::string name = fs::path(*kept).filename().string();
        logError(fmt::format(
            "prefs: the save {} could not be read ({}); it was kept as {} and a new save was started", path,
            reason, *kept));
        if (notice)
            *notice = fmt::format(
                "Your save could not be read; it was kept as {} and a new game was started.", name);
        opened = std::make_unique<SaveOpener>(path);
        opened->run();
    }
    std::string readOnly;
    if (opened->fault == Fault::Failed) {
        // A save that can be read in a folder that cannot be written (a read-only card, a locked folder):
        // the game plays from it and tells the player that nothing new can be saved, rather than refusing
        // to start with the progress right there.
        if (auto reader = openForReading(path)) {
            logError(fmt::format("prefs: the save {} can only be read ({}); play goes on without saving",
                                 path, opened->why));
            opened = std::move(reader);
            readOnly = fmt::format("{} can only be read, not written", path);
        }
    }
    if (opened->fault != Fault::None) {
        logError(fmt::format("prefs: the save {} could not be opened: {}", path, opened->why));
        return nullptr;
    }
    return std::make_unique<SqlitePrefs>(std::move(*opened), std::move(log), std::move(readOnly), path);
}

}  // namespace eng
