// The save on a disk that fills up, and saves the game finds in a shape it did not write: nothing the
// player earned is lost to either.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/prefs_store.h"
#include "support/small_disk.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using vx::testing::SmallDisk;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Straight to the file, past the store. Answers the first column of the first row, or "error: ...".
std::string rawQuery(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        auto onRow = [](void* o, int, char** cols, char**) {
            auto* s = static_cast<std::string*>(o);
            if (s->empty() && cols[0]) *s = cols[0];
            return 0;
        };
        char* err = nullptr;
        if (sqlite3_exec(db, sql.c_str(), onRow, &out, &err) != SQLITE_OK) out = std::string("error: ") + err;
        sqlite3_free(err);
    }
    sqlite3_close(db);
    return out;
}

class StoreTroubleTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vx-store-trouble-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/save.db";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::unique_ptr<PrefsStore> open() {
        log.clear();
        return openSqlitePrefs(
            path, [this](LogLevel, std::string_view t) { log.emplace_back(t); }, &notice);
    }
    bool logged(std::string_view part) const {
        for (const std::string& line : log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::string dir, path, notice;
    std::vector<std::string> log;
};

// Saves in a shape the game did not write, each of which reads fine with sqlite3: the game reads every
// entry it knows, names the rest in the log, and leaves the file as it is until it next changes something.
TEST_F(StoreTroubleTest, AReadableSaveIsReadForEveryEntryItKnows) {
    struct Case {
        const char* name;
        const char* sql;
        const char* logPart;
    };
    const Case cases[] = {
        {"a column more",
         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value TEXT NOT NULL, note "
         "TEXT);"
         "INSERT INTO prefs VALUES ('Key_Gold', 'string', '1500', 'x')",
         "column \"note\""},
        {"a row of an unknown kind",
         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value TEXT NOT NULL);"
         "INSERT INTO prefs VALUES ('Key_Gold', 'string', '1500'), ('Key_Odd', 'bool', '1')",
         "unknown kind \"bool\""},
        {"a row with an empty key",
         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value TEXT NOT NULL);"
         "INSERT INTO prefs VALUES ('Key_Gold', 'string', '1500'), ('', 'int', '3')",
         "has no key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_EQ(rawQuery(path, std::string("PRAGMA journal_mode = WAL;") + c.sql), "wal");
        const std::string before = readFile(path);
        {
            auto store = open();
            ASSERT_TRUE(store);
            EXPECT_EQ(notice, "");
            EXPECT_EQ(store->getString("Key_Gold"), "1500");
            EXPECT_EQ(store->entries().size(), 1u);
            EXPECT_TRUE(logged(c.logPart)) << (log.empty() ? "nothing logged" : log[0]);
        }
        EXPECT_EQ(readFile(path), before);  // opened and closed, nothing changed
        EXPECT_FALSE(fs::exists(path + ".unreadable-1"));
        {
            auto store = open();
            store->setString("Key_Gold", "1400");
            EXPECT_FALSE(store->unsavedReason());
        }
        auto store = open();
        EXPECT_EQ(store->getString("Key_Gold"), "1400");
    }
}

// A log beside the save that belongs to another database is what cannot be read, not the save.
TEST_F(StoreTroubleTest, ALogOfAnotherDatabaseIsSetAsideAndTheSaveKept) {
    {
        auto store = open();
        store->setString("Key_Gold", "1500");
    }
    ASSERT_FALSE(fs::exists(path + "-wal"));
    const std::string other = dir + "/other.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode = WAL; CREATE TABLE scores (name TEXT, points INTEGER);"
                           "INSERT INTO scores VALUES ('a', 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    fs::copy_file(other + "-wal", path + "-wal");
    sqlite3_close(db);
    const std::string foreignLog = readFile(path + "-wal");

    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getString("Key_Gold"), "1500");
    EXPECT_FALSE(fs::exists(path + ".unreadable-1"));
    EXPECT_EQ(readFile(path + "-wal.unreadable-1"), foreignLog);
    EXPECT_EQ(
        notice,
        "The save's record of its latest changes could not be read; it was kept as save.db-wal.unreadable-1 "
        "and the save was opened without it.");
}

// A nearly full disk: the save's log stays small, so a game goes on saving with a few hundred kB free.
TEST_F(StoreTroubleTest, ASaveOnANearlyFullDiskKeepsSaving) {
    SmallDisk disk(8 << 20);
    if (!disk.available()) GTEST_SKIP() << "mounting a small tmpfs needs root";
    path = disk.dir() + "/save.db";
    auto store = open();
    ASSERT_TRUE(store);
    disk.fillLeaving(300 << 10);
    // A long session: a few thousand actions, each one commit of a few entries the size of a board.
    for (int i = 0; i < 3000; ++i) {
        auto tx = store->batch();
        store->setString("Key_Gold", std::to_string(1000 + i));
        store->setString("Key_Board_" + std::to_string(i % 40),
                         std::string(120, static_cast<char>('a' + i % 26)));
    }
    EXPECT_FALSE(store->unsavedReason()) << *store->unsavedReason();
    EXPECT_LE(fs::file_size(path + "-wal"), 300u << 10);
    const auto inMemory = store->entries();
    store.reset();
    store = open();
    EXPECT_EQ(store->entries(), inMemory);
}

// A disk full when the game starts is a write that fails for now: the true reason is given, and once room
// is made the next change saves everything.
TEST_F(StoreTroubleTest, ADiskFullAtStartIsRetriedWithEveryChange) {
    SmallDisk disk(4 << 20);
    if (!disk.available()) GTEST_SKIP() << "mounting a small tmpfs needs root";
    path = disk.dir() + "/save.db";
    {
        auto store = open();
        store->setString("Key_Gold", "1500");
    }
    disk.fillLeaving(0);
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getString("Key_Gold"), "1500");
    std::vector<std::string> told;
    store->setWriteFailureHook([&](const std::string& why) { told.push_back(why); });
    for (int i = 0; i < 200 && told.empty(); ++i)
        store->setString("Key_Board_" + std::to_string(i), std::string(500, 'z'));
    store->setString("Key_Gold", "1600");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("full"), std::string::npos) << told[0] << " / " << (log.empty() ? "" : log[0]);
    EXPECT_EQ(told[0].find("can only be read"), std::string::npos) << told[0];

    disk.freeUp();
    store->setString("Key_Level", "21");
    EXPECT_FALSE(store->unsavedReason());
    const auto inMemory = store->entries();
    store.reset();
    store = open();
    EXPECT_EQ(store->entries(), inMemory);
    EXPECT_EQ(store->getString("Key_Gold"), "1600");
}

}  // namespace
}  // namespace eng
