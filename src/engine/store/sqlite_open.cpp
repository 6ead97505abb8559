#include "engine/store/sqlite_open.h"

#include <fmt/format.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <utility>

namespace eng::sqlite_save {

namespace {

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

}  // namespace

bool failedForRoom(sqlite3* db) {
    return db && ((sqlite3_extended_errcode(db) & 0xff) == SQLITE_FULL || sqlite3_system_errno(db) == ENOSPC);
}

std::string failureText(sqlite3* db) {
    if (!db) return "out of memory";
    std::string text = sqlite3_errmsg(db);
    if (failedForRoom(db) && text.find("full") == std::string::npos)
        text = "database or disk is full (" + text + ")";
    return text;
}

bool SaveOpener::runReadOnly(const std::string& uri) {
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    db = DbPtr(raw);
    if (code != SQLITE_OK) return failRc(code);
    sqlite3_extended_result_codes(db.get(), 1);
    bool hasTable = false;
    if (!quickCheck() || !checkSchema(&hasTable) || (hasTable && !readEntries())) return false;
    // The statements serve only to fail with SQLite's own reason; a save without our table has none.
    if (hasTable && (!prepare(kUpsert, &upsert) || !prepare(kDelete, &remove))) return false;
    return true;
}

bool SaveOpener::run() {
    sqlite3* raw = nullptr;
    const int code =
        sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db = DbPtr(raw);
    if (code != SQLITE_OK) return failRc(code);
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
    // can afford in exchange for writes that do not wait on the disk. The log is kept short: a save of a
    // few kB has no use for megabytes of it, and a nearly full disk has no room for them.
    // A fresh save gets small pages: each commit appends whole pages to the log, and the game's commits
    // change one short row (the page size of a save made earlier stays as it is).
    if (!hasTable && !exec("PRAGMA page_size = 1024")) return false;
    if (!exec("PRAGMA journal_mode = WAL") || !exec("PRAGMA synchronous = NORMAL")) return false;
    if (!exec(fmt::format("PRAGMA wal_autocheckpoint = {}", kAutoCheckpointPages).c_str()) ||
        !exec(fmt::format("PRAGMA journal_size_limit = {}", kJournalSizeLimit).c_str()))
        return false;
    if (!hasTable && !exec(kCreateTable)) return false;
    if (!prepare(kUpsert, &upsert) || !prepare(kDelete, &remove)) return false;
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return true;
}

bool SaveOpener::fail(Fault f, std::string reason) {
    fault = f;
    why = std::move(reason);
    return false;
}

bool SaveOpener::failRc(int code) {
    rc = code;
    return fail(faultOf(code), db ? failureText(db.get()) : sqlite3_errstr(code));
}

bool SaveOpener::prepare(const char* sql, StmtPtr* out) {
    sqlite3_stmt* s = nullptr;
    const int code = sqlite3_prepare_v2(db.get(), sql, -1, &s, nullptr);
    *out = StmtPtr(s);
    return code == SQLITE_OK || failRc(code);
}

bool SaveOpener::exec(const char* sql) {
    const int code = sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr);
    return code == SQLITE_OK || failRc(code);
}

// Reads every page of the file, so damage anywhere shows now and not later in the middle of play.
bool SaveOpener::quickCheck() {
    StmtPtr s;
    if (!prepare("PRAGMA quick_check", &s)) return false;
    int code = sqlite3_step(s.get());
    if (code != SQLITE_ROW) return failRc(code);
    const std::string first = columnText(s.get(), 0);
    if (first != "ok") return fail(Fault::Unreadable, "damaged: " + first);
    code = sqlite3_step(s.get());
    return code == SQLITE_DONE || failRc(code);
}

// Our table, or a database with no tables at all (a new or empty file); anything else belongs to someone
// else and is not ours to write into. A table of ours with a column more (a later version's, or a tool's)
// is read for the columns the game knows; the other column is left as it is.
bool SaveOpener::checkSchema(bool* hasTable) {
    StmtPtr s;
    if (!prepare("SELECT name, pk FROM pragma_table_info('prefs')", &s)) return false;
    std::set<std::pair<std::string, int>> columns;
    int code;
    while ((code = sqlite3_step(s.get())) == SQLITE_ROW)
        columns.emplace(columnText(s.get(), 0), sqlite3_column_int(s.get(), 1));
    if (code != SQLITE_DONE) return failRc(code);
    *hasTable = !columns.empty();
    if (*hasTable) {
        const std::set<std::pair<std::string, int>> ours = {{"key", 1}, {"kind", 0}, {"value", 0}};
        std::vector<std::string> more;
        for (const auto& c : columns) {
            if (ours.count(c)) continue;
            if (c.second != 0) return fail(Fault::Unreadable, "its prefs table is keyed by other columns");
            more.push_back(c.first);
        }
        for (const auto& c : ours)
            if (!columns.count(c)) return fail(Fault::Unreadable, "its prefs table has other columns");
        for (const std::string& name : more)
            skipped.push_back(fmt::format("its prefs table has a column \"{}\" the game does not use", name));
        return true;
    }
    if (!prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                 "ESCAPE '\\'",
                 &s))
        return false;
    code = sqlite3_step(s.get());
    if (code != SQLITE_ROW) return failRc(code);
    return sqlite3_column_int(s.get(), 0) == 0 ||
           fail(Fault::Unreadable, "it holds another program's tables");
}

// Every entry the game can read; one the game cannot (an unknown kind, an empty key, a missing value) is
// skipped and named, and stays in the file as it is.
bool SaveOpener::readEntries() {
    StmtPtr s;
    if (!prepare("SELECT key, kind, value FROM prefs ORDER BY key", &s)) return false;
    int code;
    while ((code = sqlite3_step(s.get())) == SQLITE_ROW) {
        const std::string key = columnText(s.get(), 0);
        const std::string kindName = columnText(s.get(), 1);
        const auto kind = prefKindFromName(kindName);
        std::string problem;
        if (sqlite3_column_type(s.get(), 0) == SQLITE_NULL || key.empty())
            problem = "has no key";
        else if (!kind)
            problem = fmt::format("is of an unknown kind {:?}", kindName);
        else if (sqlite3_column_type(s.get(), 2) == SQLITE_NULL)
            problem = "has no value";
        if (!problem.empty()) {
            skipped.push_back(fmt::format("an entry {:?} {}; it was skipped", key, problem));
            continue;
        }
        entries.push_back(PrefEntry{key, *kind, columnText(s.get(), 2)});
    }
    return code == SQLITE_DONE || failRc(code);
}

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

std::optional<std::string> moveSideFileAside(const std::string& file, std::string* why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (int n = 1; n <= 10000; ++n) {
        const std::string to = fmt::format("{}.unreadable-{}", file, n);
        if (fs::exists(fs::symlink_status(to, ec))) continue;
        fs::rename(file, to, ec);
        if (ec) {
            *why = ec.message();
            return std::nullopt;
        }
        // The shared-memory index describes the log just moved; SQLite rebuilds it.
        const std::string shm = file.substr(0, file.size() - 4) + "-shm";
        fs::remove(shm, ec);
        return to;
    }
    *why = "no free name to keep it under";
    return std::nullopt;
}

// A save in WAL mode needs its shared-memory file beside it; where that cannot be made either, the file is
// read as it stands (changes still in its -wal, which a read-only folder cannot have had written lately,
// are then not seen).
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

}  // namespace eng::sqlite_save
