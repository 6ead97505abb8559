// The game's save: one SQLite file holding one table of entries, loaded whole at start and written through
// one entry at a time.
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#include "engine/store/prefs_store.h"
#include "engine/store/sqlite_open.h"

namespace eng {

namespace {

using sqlite_save::DbPtr;
using sqlite_save::Fault;
using sqlite_save::SaveOpener;
using sqlite_save::StmtPtr;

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

// How the save was opened: for writing; for reading only, since the file or its folder cannot be written;
// or not yet for writing, since something passing stood in the way (a full disk, another copy of the
// game holding the file), which is tried again with every change.
enum class Access { Write, ReadOnly, WriteLater };

class SqlitePrefs final : public PrefsStore {
public:
    SqlitePrefs(SaveOpener&& opened, LogSink log, Access access, std::string reason, std::string path)
        : PrefsStore(log),
          sink_(std::move(log)),
          access_(access),
          reason_(std::move(reason)),
          path_(std::move(path)),
          dieAfter_(dieAfterCommitFromEnvironment(sink_)) {
        if (access_ != Access::WriteLater) take(opened);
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
        if (db_) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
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

    // A save not yet open for writing is opened now if it can be. A full disk may be only the log's
    // growth: once the log is folded back into the file, the next write reuses its room from the start.
    bool recover() override {
        if (access_ == Access::WriteLater) {
            SaveOpener again(path_);
            if (!again.run()) {
                reason_ = again.why;
                return false;
            }
            take(again);
            access_ = Access::Write;
            reason_.clear();
            if (sink_) sink_(LogLevel::Info, fmt::format("prefs: the save {} takes writes again", path_));
            return true;
        }
        if (access_ != Access::Write || inTransaction_ || !lastForRoom_) return false;
        lastForRoom_ = false;
        return sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr) ==
               SQLITE_OK;
    }

private:
    void take(SaveOpener& opened) {
        remove_.reset();
        upsert_.reset();
        db_ = std::move(opened.db);
        upsert_ = std::move(opened.upsert);
        remove_ = std::move(opened.remove);
    }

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
        if (!db_) return failed();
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
        if (access_ != Access::Write || !db_) {
            lastError_ = reason_;
            return false;
        }
        lastError_ = sqlite_save::failureText(db_.get());
        lastForRoom_ = sqlite_save::failedForRoom(db_.get());
        return false;
    }

    void report(std::string_view what) const {
        if (!sink_) return;
        sink_(LogLevel::Error,
              fmt::format("prefs: {}: {}", what,
                          db_ && access_ == Access::Write ? sqlite3_errmsg(db_.get()) : reason_));
    }

    LogSink sink_;
    DbPtr db_;  // declared before the statements, so it is closed after they are finalised
    StmtPtr upsert_;
    StmtPtr remove_;
    Access access_;
    std::string lastError_;
    bool lastForRoom_ = false;
    std::string reason_;  // why no write can succeed, unless the save is open for writing
    std::string path_;
    std::optional<uint64_t> dieAfter_;
    uint64_t commits_ = 0;
    bool inTransaction_ = false;
};

bool writableHere(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (access(folder.c_str(), W_OK | X_OK) != 0) return false;
    return !std::filesystem::exists(file, ec) || access(file.c_str(), W_OK) == 0;
}

// Why a save that could not be opened for writing cannot be written: the true reason, for the player.
std::string readOnlyReason(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return fmt::format("{} can only be read, not written: its folder cannot be written", file.string());
    return fmt::format("{} can only be read, not written", file.string());
}

uintmax_t sizeOr0(const std::string& file) {
    std::error_code ec;
    const auto n = std::filesystem::file_size(file, ec);
    return ec ? 0 : n;
}

struct OpenResult {
    std::unique_ptr<SaveOpener> opened;
    std::vector<std::string> told;  // for the player, one line each
};

// A save that does not read, first without a log that may not be its own, then set aside whole.
bool setAsideWhatCannotBeRead(const std::string& path, OpenResult& r,
                              const std::function<void(std::string_view)>& logError) {
    namespace fs = std::filesystem;
    if (r.opened->fault != Fault::Unreadable) return true;
    const std::string reason = r.opened->why;
    std::error_code ec;
    if (sizeOr0(path + "-wal") > 0) {
        r.opened.reset();  // close the file before moving its log
        std::string why;
        const auto kept = sqlite_save::moveSideFileAside(path + "-wal", &why);
        if (kept) {
            r.opened = std::make_unique<SaveOpener>(path);
            if (r.opened->run() || r.opened->fault != Fault::Unreadable) {
                logError(
                    fmt::format("prefs: the save {} did not read with its log ({}); the log was kept as {} "
                                "and the save read without it",
                                path, reason, *kept));
                r.told.push_back(
                    fmt::format("The save's record of its latest changes could not be read; it was "
                                "kept as {} and the save was opened without it.",
                                fs::path(*kept).filename().string()));
                return true;
            }
            // Not the log's fault: the save goes aside whole, with its log.
            r.opened.reset();
            fs::rename(*kept, path + "-wal", ec);
        }
    }
    r.opened.reset();
    std::string why;
    const auto kept = sqlite_save::moveAside(path, &why);
    if (!kept) {
        logError(fmt::format(
            "prefs: the save {} could not be read ({}) nor moved aside ({}); it was left as it is", path,
            reason, why));
        return false;
    }
    logError(
        fmt::format("prefs: the save {} could not be read ({}); it was kept as {} and a new save was started",
                    path, reason, *kept));
    r.told.push_back(fmt::format("Your save could not be read; it was kept as {} and a new game was started.",
                                 fs::path(*kept).filename().string()));
    r.opened = std::make_unique<SaveOpener>(path);
    r.opened->run();
    return true;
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
    const bool existed = fs::exists(fs::symlink_status(path, ec));
    // A file of no bytes held a save once (or was cut to nothing): there is nothing to keep, but the player
    // who finds a new game should know it was not a mistake of theirs.
    const bool emptied =
        existed && fs::is_regular_file(path, ec) && sizeOr0(path) == 0 && sizeOr0(path + "-wal") == 0;
    OpenResult r{std::make_unique<SaveOpener>(path), {}};
    r.opened->run();
    if (!setAsideWhatCannotBeRead(path, r, logError)) return nullptr;
    for (const std::string& line : r.opened->skipped)
        logError(fmt::format("prefs: the save {}: {}", path, line));
    Access access = Access::Write;
    std::string reason;
    if (r.opened->fault == Fault::Failed) {
        reason = r.opened->why;
        // A new save that could not be begun leaves no empty file to be taken for a lost one next time.
        if (!existed && sizeOr0(path) == 0) fs::remove(path, ec);
        const bool haveFile = fs::is_regular_file(path, ec);
        auto reader = haveFile ? sqlite_save::openForReading(path) : nullptr;
        if (reader || (!haveFile && !fs::exists(fs::symlink_status(path, ec)))) {
            const bool writable = writableHere(path);
            // A folder that cannot be written (a read-only card, a locked folder) still lets the game play
            // from the save; a passing failure (a full disk) is retried with every change.
            access = writable ? Access::WriteLater : Access::ReadOnly;
            if (!writable) reason = readOnlyReason(path);
            if (writable)
                logError(
                    fmt::format("prefs: the save {} cannot be written for now ({}); play goes on and it "
                                "is tried again with every change",
                                path, r.opened->why));
            else
                logError(fmt::format("prefs: the save {} can only be read ({}); play goes on without saving",
                                     path, r.opened->why));
            r.opened = reader ? std::move(reader) : std::make_unique<SaveOpener>(path);
            r.opened->fault = Fault::None;
        }
    }
    if (r.opened->fault != Fault::None) {
        logError(fmt::format("prefs: the save {} could not be opened: {}", path, r.opened->why));
        return nullptr;
    }
    if (emptied && r.told.empty()) {
        logError(fmt::format("prefs: the save {} was an empty file; a new save was started", path));
        r.told.push_back("Your save was empty, so a new game was started.");
    }
    if (notice)
        for (const std::string& line : r.told) *notice += (notice->empty() ? "" : "\n") + line;
    return std::make_unique<SqlitePrefs>(std::move(*r.opened), std::move(log), access, std::move(reason),
                                         path);
}

}  // namespace eng
