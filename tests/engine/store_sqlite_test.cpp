// The save file: what it keeps across a restart, what it does with a file it cannot read, and that a game
// killed in the middle of writing still reopens a whole save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/prefs_store.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Straight to the file, past the store: to set a file up, to inject a fault, or to check what is on disk.
std::string rawQuery(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
        SQLITE_OK) {
        auto onRow = [](void* o, int, char** cols, char**) {
            auto* s = static_cast<std::string*>(o);
            if (s->empty() && cols[0]) *s = cols[0];
            return 0;
        };
        char* err = nullptr;
        if (sqlite3_exec(db, sql.c_str(), onRow, &out, &err) != SQLITE_OK) out = std::string("error: ") + err;
        sqlite3_free(err);
    } else {
        out = "error: cannot open";
    }
    sqlite3_close(db);
    return out;
}

class SqlitePrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vx-store-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/save.db";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::unique_ptr<PrefsStore> open() {
        notice = "stale";
        return openSqlitePrefs(path, sink(), &notice);
    }
    LogSink sink() {
        return [this](LogLevel, std::string_view text) { log.emplace_back(text); };
    }

    std::string dir;
    std::string path;
    std::string notice;
    std::vector<std::string> log;
};

TEST_F(SqlitePrefsTest, EveryKindSurvivesARestart) {
    const std::vector<std::string> texts = {
        "", "1500", "负数", "a\tb\nc\\d\r", "2;0;0;0;", std::string(3000, 'z')};
    {
        auto store = open();
        ASSERT_TRUE(store);
        EXPECT_EQ(notice, "");
        store->setInt("Key_Max", INT32_MAX);
        store->setInt("Key_Min", INT32_MIN);
        store->setFloat("Key_Third", 1.f / 3.f);
        store->setFloat("Key_Tiny", FLT_TRUE_MIN);
        store->setFloat("Key_Zero", -0.f);
        for (size_t i = 0; i < texts.size(); ++i) store->setString("Key_S" + std::to_string(i), texts[i]);
        store->setString("Key_Gone", "x");
        store->deleteKey("Key_Gone");
        store->setInt("Key_Changed", 1);
        store->setString("Key_Changed", "now a text");
        EXPECT_EQ(rawQuery(path, "PRAGMA journal_mode"), "wal");
    }
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(notice, "");
    EXPECT_EQ(store->getInt("Key_Max"), INT32_MAX);
    EXPECT_EQ(store->getInt("Key_Min"), INT32_MIN);
    EXPECT_EQ(store->getFloat("Key_Third"), 1.f / 3.f);
    EXPECT_EQ(store->getFloat("Key_Tiny"), FLT_TRUE_MIN);
    EXPECT_EQ(std::bit_cast<uint32_t>(store->getFloat("Key_Zero", 1.f)), std::bit_cast<uint32_t>(-0.f));
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(store->getString("Key_S" + std::to_string(i)), texts[i]);
    EXPECT_FALSE(store->hasKey("Key_Gone"));
    EXPECT_EQ(store->getString("Key_Changed"), "now a text");
    EXPECT_EQ(store->entries().size(), 5 + texts.size() + 1);
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(SqlitePrefsTest, AReplaceIsWhatTheNextStartSees) {
    const std::vector<PrefEntry> next = {{"a", PrefKind::Int, "7"}, {"b", PrefKind::String, "x\ty"}};
    {
        auto store = open();
        ASSERT_TRUE(store);
        store->setInt("Key_Old", 1);
        store->replaceAll(next);
    }
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->entries(), next);
}

TEST_F(SqlitePrefsTest, MissingSaveFoldersAreMade) {
    path = dir + "/a/b/c/save.db";
    {
        auto store = open();
        ASSERT_TRUE(store);
        store->setInt("Key_A", 5);
    }
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("Key_A"), 5);
}

// A file cut to nothing held a save once: the player is told why the game starts over.
TEST_F(SqlitePrefsTest, AnEmptyFileIsANewSaveAndTheGameSaysSo) {
    writeFile(path, "");
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(notice, "Your save was empty, so a new game was started.");
    EXPECT_FALSE(fs::exists(path + ".unreadable-1"));
    store->setInt("Key_A", 1);
    EXPECT_EQ(rawQuery(path, "SELECT value FROM prefs WHERE key = 'Key_A'"), "1");
}

// Another copy of the game adds a trigger that fails the third row: the replace must leave the old save
// whole, in memory and on disk, and the store must go on writing afterwards.
TEST_F(SqlitePrefsTest, AReplaceThatFailsMidwayChangesNothing) {
    auto store = open();
    ASSERT_TRUE(store);
    store->setInt("Key_A", 1);
    store->setString("Key_B", "keep");
    const auto before = store->entries();
    ASSERT_EQ(rawQuery(path,
                       "CREATE TRIGGER poison BEFORE INSERT ON prefs WHEN NEW.key = 'poison' "
                       "BEGIN SELECT RAISE(ABORT, 'injected'); END"),
              "");
    store->replaceAll({{"Key_C", PrefKind::Int, "3"},
                       {"Key_D", PrefKind::Int, "4"},
                       {"poison", PrefKind::Int, "5"},
                       {"Key_E", PrefKind::Int, "6"}});
    EXPECT_EQ(store->entries(), before);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("injected"), std::string::npos) << log[0];
    EXPECT_EQ(rawQuery(path, "SELECT group_concat(key) FROM prefs"), "Key_A,Key_B");

    store->setInt("Key_After", 9);
    store.reset();
    store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getString("Key_B"), "keep");
    EXPECT_EQ(store->getInt("Key_After"), 9);
    EXPECT_EQ(store->entries().size(), 3u);
}

// A write SQLite refuses in the middle of a batch (a trigger stands in for a full disk) leaves the file
// as it was before the batch; the game keeps its values and saves them all once the file takes writes.
TEST_F(SqlitePrefsTest, ABatchThatFailsMidwayIsSavedWholeLater) {
    auto store = open();
    ASSERT_TRUE(store);
    store->setString("Key_Gold", "1500");
    std::vector<std::string> told;
    store->setWriteFailureHook([&](const std::string& why) { told.push_back(why); });
    ASSERT_EQ(rawQuery(path,
                       "CREATE TRIGGER poison BEFORE INSERT ON prefs WHEN NEW.key = 'Key_PayNumber' "
                       "BEGIN SELECT RAISE(ABORT, 'injected'); END"),
              "");
    {
        auto tx = store->batch();
        store->setString("Key_Gold", "1400");
        store->setString("Key_PayNumber", "1;");
        store->setString("Key_MergeInfo", "1;1;0;0;");
    }
    EXPECT_EQ(rawQuery(path, "SELECT group_concat(key || '=' || value) FROM prefs"), "Key_Gold=1500");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("injected"), std::string::npos) << told[0];
    EXPECT_EQ(store->getString("Key_MergeInfo"), "1;1;0;0;");

    ASSERT_EQ(rawQuery(path, "DROP TRIGGER poison"), "");
    store->setInt("Key_Level", 2);
    EXPECT_FALSE(store->unsavedReason());
    const auto inMemory = store->entries();
    store.reset();
    store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->entries(), inMemory);
}

TEST_F(SqlitePrefsTest, ABatchCommitsWholeToTheFile) {
    auto store = open();
    ASSERT_TRUE(store);
    {
        auto tx = store->batch();
        store->setString("Key_Gold", "1400");
        store->setString("Key_MergeInfo", "1;1;0;0;");
        EXPECT_EQ(rawQuery(path, "SELECT count(*) FROM prefs"), "0");  // not before the batch ends
    }
    EXPECT_EQ(rawQuery(path, "SELECT count(*) FROM prefs"), "2");
}

// A save that can be read in a folder that cannot be written is played from, not refused: every write
// fails with a reason the player is shown. The check runs in a child process without root's rights.
TEST_F(SqlitePrefsTest, ASaveInAFolderThatCannotBeWrittenIsPlayedFrom) {
    {
        auto store = open();
        ASSERT_TRUE(store);
        store->setString("Key_Gold", "1234");
    }
    ASSERT_FALSE(fs::exists(path + "-wal"));
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(77);
        if (access(dir.c_str(), W_OK) == 0) _exit(77);  // rights that ignore the folder's mode
        auto store = openSqlitePrefs(path, {}, nullptr);
        if (!store) _exit(10);
        if (store->getString("Key_Gold") != "1234") _exit(11);
        store->setString("Key_Gold", "1");
        const auto why = store->unsavedReason();
        if (!why || why->find("can only be read") == std::string::npos) _exit(12);
        if (store->getString("Key_Gold") != "1") _exit(13);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    fs::permissions(dir, fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no way to drop the right to write here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: refused, 11: not read, 12: no reason, 13: value lost";
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getString("Key_Gold"), "1234");
}

struct UnreadableCase {
    std::string name;
    std::function<void(const std::string& path)> make;
};

std::vector<UnreadableCase> unreadableCases() {
    auto savedGame = [](const std::string& path) {
        auto store = openSqlitePrefs(path, {}, nullptr);
        for (int i = 0; i < 300; ++i)
            store->setString("Key_" + std::to_string(i), std::string(200, 'a' + i % 26));
    };
    return {
        {"random bytes",
         [](const std::string& p) {
             std::mt19937 rng(7);
             std::string bytes(5000, '\0');
             for (char& c : bytes) c = static_cast<char>(rng());
             writeFile(p, bytes);
         }},
        {"a text file", [](const std::string& p) { writeFile(p, "Key_A\tint\t1\n"); }},
        {"another program's database",
         [](const std::string& p) { rawQuery(p, "CREATE TABLE scores (name TEXT, points INTEGER)"); }},
        {"a prefs table of other columns",
         [](const std::string& p) { rawQuery(p, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT)"); }},
        {"a damaged page",
         [savedGame](const std::string& p) {
             savedGame(p);
             std::string bytes = readFile(p);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             std::fill(bytes.begin() + 4096, bytes.begin() + 2 * 4096, '\x5a');
             writeFile(p, bytes);
         }},
        {"a cut-off file",
         [savedGame](const std::string& p) {
             savedGame(p);
             const std::string bytes = readFile(p);
             writeFile(p, bytes.substr(0, bytes.size() / 2 / 4096 * 4096));
         }},
    };
}

TEST_F(SqlitePrefsTest, AnUnreadableSaveIsKeptAsideAndANewGameStarts) {
    for (const UnreadableCase& c : unreadableCases()) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        log.clear();
        c.make(path);
        const std::string original = readFile(path);
        {
            auto store = open();
            ASSERT_TRUE(store);
            EXPECT_EQ(notice,
                      "Your save could not be read; it was kept as save.db.unreadable-1 and a new game "
                      "was started.");
            ASSERT_EQ(log.size(), 1u);
            EXPECT_NE(log[0].find(path), std::string::npos) << log[0];
            EXPECT_EQ(readFile(path + ".unreadable-1"), original);
            EXPECT_TRUE(store->entries().empty());
            store->setInt("Key_New", 1);
        }
        auto store = open();
        ASSERT_TRUE(store);
        EXPECT_EQ(notice, "");
        EXPECT_EQ(store->getInt("Key_New"), 1);
        EXPECT_FALSE(fs::exists(path + ".unreadable-2"));
    }
}

TEST_F(SqlitePrefsTest, AsideTakesTheFirstFreeNameAndTheSideFilesGoAlong) {
    writeFile(path + ".unreadable-1", "an older unreadable save");
    writeFile(path, "not a database, the second time");
    writeFile(path + "-wal", "its log");
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_NE(notice.find("kept as save.db.unreadable-2 "), std::string::npos) << notice;
    EXPECT_EQ(readFile(path + ".unreadable-1"), "an older unreadable save");
    EXPECT_EQ(readFile(path + ".unreadable-2"), "not a database, the second time");
    EXPECT_EQ(readFile(path + ".unreadable-2-wal"), "its log");
    store->setInt("Key_A", 1);
    EXPECT_EQ(readFile(path + "-wal").find("its log"),
              std::string::npos);  // the new save has a log of its own
    EXPECT_EQ(rawQuery(path, "SELECT value FROM prefs WHERE key = 'Key_A'"), "1");
}

// Only content that is not a save is moved aside: a save that cannot be opened at all is left alone, and
// the game is told there is no store.
TEST_F(SqlitePrefsTest, NothingIsMovedWhenTheSaveCannotBeOpened) {
    writeFile(dir + "/file", "a file where the save folder should be");
    path = dir + "/file/save.db";
    EXPECT_FALSE(open());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(dir + "/file"), std::string::npos) << log[0];
    EXPECT_EQ(readFile(dir + "/file"), "a file where the save folder should be");

    log.clear();
    path = dir + "/save.db";
    fs::create_directories(path);  // a folder where the save should be
    EXPECT_FALSE(open());
    EXPECT_EQ(log.size(), 1u);
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_FALSE(fs::exists(path + ".unreadable-1"));
}

int genOf(const std::string& text) { return text.rfind("g=", 0) == 0 ? std::atoi(text.c_str() + 2) : -1; }

// A child process plays the writer: each generation g replaces the whole save (r0..r11 = g, s0..s11 still
// g-1), then sets s0..s11 to g one by one, then tick = g. It is killed at a random moment, over and over.
// Every reopen must find a sound file, a replace whole or not at all, and the single writes in order.
TEST_F(SqlitePrefsTest, AGameKilledMidWriteReopensWhole) {
    constexpr int kKeys = 12;
    const std::string pad(300, '.');
    std::mt19937 rng(99);
    int lastGen = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            auto store = openSqlitePrefs(path, {}, nullptr);
            if (!store) _exit(3);
            for (int g = store->getInt("gen") + 1;; ++g) {
                std::vector<PrefEntry> all = {{"gen", PrefKind::Int, std::to_string(g)},
                                              {"tick", PrefKind::Int, std::to_string(g - 1)}};
                for (int k = 0; k < kKeys; ++k) {
                    all.push_back(
                        {"r" + std::to_string(k), PrefKind::String, "g=" + std::to_string(g) + pad});
                    all.push_back(
                        {"s" + std::to_string(k), PrefKind::String, "g=" + std::to_string(g - 1) + pad});
                }
                store->replaceAll(all);
                for (int k = 0; k < kKeys; ++k)
                    store->setString("s" + std::to_string(k), "g=" + std::to_string(g));
                store->setInt("tick", g);
                if (ready[1] >= 0) {  // one whole generation is down: the parent may strike at any time now
                    if (write(ready[1], "x", 1) != 1) _exit(4);
                    close(ready[1]);
                    ready[1] = -1;
                }
            }
        }
        close(ready[1]);
        char c;
        ASSERT_EQ(read(ready[0], &c, 1), 1) << "the writer never got going";
        close(ready[0]);
        usleep(1000 + rng() % 30000);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

        EXPECT_EQ(rawQuery(path, "PRAGMA integrity_check"), "ok");
        auto store = open();
        ASSERT_TRUE(store);
        EXPECT_EQ(notice, "");
        const int g = store->getInt("gen");
        EXPECT_GE(g, lastGen);
        lastGen = g;
        for (int k = 0; k < kKeys; ++k)
            EXPECT_EQ(genOf(store->getString("r" + std::to_string(k))), g) << "a replace was torn at r" << k;
        // The single writes land in order: some first s keys are at g, the rest still at g-1.
        int atG = 0;
        while (atG < kKeys && genOf(store->getString("s" + std::to_string(atG))) == g) ++atG;
        for (int k = atG; k < kKeys; ++k)
            EXPECT_EQ(genOf(store->getString("s" + std::to_string(k))), g - 1) << k;
        const int tick = store->getInt("tick", -1);
        EXPECT_TRUE(tick == g || tick == g - 1) << tick;
        if (tick == g) {
            EXPECT_EQ(atG, kKeys);
        }
        EXPECT_EQ(store->entries().size(), 2u + 2 * kKeys);
        EXPECT_TRUE(log.empty());
    }
    EXPECT_GT(lastGen, 1);
}

// The crash trials' seam: told to die after commit 3, the game is killed right after it, a batch counting
// as one commit, and what it held then is written beside the save and is exactly what reopens.
TEST_F(SqlitePrefsTest, TheTrialSeamKillsTheGameRightAfterTheCommitItWasToldOf) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("VX_DIE_AFTER_COMMIT", "3", 1);
        auto store = openSqlitePrefs(path, {}, nullptr);
        if (!store) _exit(3);
        store->setInt("a", 1);  // commit 1
        {
            auto tx = store->batch();  // commit 2, whole
            store->setInt("b", 2);
            store->setString("c", "three");
        }
        store->setFloat("d", 4.5f);  // commit 3: killed here
        store->setInt("e", 5);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    auto store = open();
    ASSERT_TRUE(store);
    const std::vector<PrefEntry> held = {{"a", PrefKind::Int, "1"},
                                         {"b", PrefKind::Int, "2"},
                                         {"c", PrefKind::String, "three"},
                                         {"d", PrefKind::Float, "4.5"}};
    EXPECT_EQ(store->entries(), held);
    EXPECT_EQ(readFile(path + ".at-death"), formatSaveText(held));
}

TEST_F(SqlitePrefsTest, TheTrialSeamIgnoresACountItCannotRead) {
    for (const char* bad : {"0", "-2", "x", "3x", ""}) {
        SCOPED_TRACE(bad);
        setenv("VX_DIE_AFTER_COMMIT", bad, 1);
        log.clear();
        auto store = open();
        ASSERT_TRUE(store);
        store->setInt("k", 1);
        store->setInt("k", 2);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("VX_DIE_AFTER_COMMIT"), std::string::npos) << log[0];
    }
    unsetenv("VX_DIE_AFTER_COMMIT");
}

}  // namespace
}  // namespace eng
