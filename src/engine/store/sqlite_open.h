#pragma once
// Opening the save file: the steps that prove a file is our save and read it, and what is done with a
// file that is not. Internal to the SQLite store.
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/prefs_store.h"

namespace eng::sqlite_save {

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

// The log is folded back into the file every this many pages (of 4 kB), and cut back to this size after,
// so the save needs a few hundred kB of room, not the ~4 MB SQLite's defaults let the log grow to.
constexpr int kAutoCheckpointPages = 32;
constexpr int kJournalSizeLimit = 256 * 1024;

// Opening a save: each step either passes or records why the save did not open.
class SaveOpener {
public:
    explicit SaveOpener(std::string path) : path_(std::move(path)) {}

    // Only reads an existing save: `uri` is a "file:" name with its read-only parameters.
    bool runReadOnly(const std::string& uri);
    // Opens for writing (creating the file when there is none) and reads it.
    bool run();

    DbPtr db;
    StmtPtr upsert;
    StmtPtr remove;
    std::vector<PrefEntry> entries;
    // What was found and left unread (rows of an unknown kind, extra columns): one line each, for the log.
    std::vector<std::string> skipped;
    Fault fault = Fault::None;
    int rc = SQLITE_OK;  // SQLite's code for the failure, when it was SQLite's
    std::string why;

private:
    bool fail(Fault f, std::string reason);
    bool failRc(int code);
    bool prepare(const char* sql, StmtPtr* out);
    bool exec(const char* sql);
    bool quickCheck();
    bool checkSchema(bool* hasTable);
    bool readEntries();

    std::string path_;
};

// SQLite's reason for the last failure on `db`, naming a full disk as such even where SQLite only saw an
// I/O error (its shared-memory index could not grow).
std::string failureText(sqlite3* db);
// Whether the last failure on `db` was for want of room on the disk.
bool failedForRoom(sqlite3* db);

// Renames the save and its side files to "<path>.unreadable-<n>", the first n not taken. A hot rollback
// journal or a WAL left beside the fresh file would be replayed into it, so they go along.
std::optional<std::string> moveAside(const std::string& path, std::string* why);
// Renames one side file (a log that is not the save's) to "<file>.unreadable-<n>", its -shm removed.
std::optional<std::string> moveSideFileAside(const std::string& file, std::string* why);
// Opens an existing save for reading only, or nothing when it cannot be read at all.
std::unique_ptr<SaveOpener> openForReading(const std::string& path);

}  // namespace eng::sqlite_save
