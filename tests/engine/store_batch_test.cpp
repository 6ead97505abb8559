// One player action, one commit: the store's batches, and what it does when the save refuses a write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/prefs_store.h"

namespace eng {
namespace {

struct LogLines {
    std::vector<std::string> lines;
    LogSink sink() {
        return [this](LogLevel, std::string_view text) { lines.emplace_back(text); };
    }
};

// Records how the store frames its writes.
class FramingPrefs final : public PrefsStore {
public:
    FramingPrefs() : PrefsStore({}) {}
    std::vector<std::string> calls;

protected:
    bool persist(const PrefEntry& e) override {
        calls.push_back("put " + e.key);
        return true;
    }
    bool erase(const std::string& key) override {
        calls.push_back("erase " + key);
        return true;
    }
    bool persistAll(const std::vector<PrefEntry>&) override { return true; }
    bool beginBatch() override {
        calls.push_back("begin");
        return true;
    }
    bool commitBatch() override {
        calls.push_back("commit");
        return true;
    }
};

TEST(PrefsBatch, SeveralWritesAreFramedOnceAndASingleOneStandsAlone) {
    FramingPrefs store;
    store.setInt("Key_Alone", 1);
    {
        auto tx = store.batch();
        store.setString("Key_Gold", "100");
        {
            auto inner = store.batch();  // a nested action joins the outer one
            store.setString("Key_Pay", "1;");
            store.deleteKey("Key_Old");
        }
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(store.calls.size(), 1u) << "nothing is written before the outer batch ends";
        store.setString("Key_Gold", "90");  // written once, as it stands at the end
    }
    {
        auto tx = store.batch();
        store.setInt("Key_One", 1);
    }
    { auto tx = store.batch(); }
    const std::vector<std::string> want = {"put Key_Alone", "begin",  "put Key_Gold", "erase Key_Old",
                                           "put Key_Pay",   "commit", "put Key_One"};
    EXPECT_EQ(store.calls, want);
    EXPECT_FALSE(store.inBatch());
}

TEST(PrefsBatch, ABatchBecomesDurableWholeAtItsEnd) {
    MemoryPrefs store;
    store.setString("Key_Gold", "1500");
    const uint64_t before = store.commits();
    {
        auto tx = store.batch();
        store.setString("Key_Gold", "1400");
        store.setString("Key_MergeInfo", "1;1;0;0;");
        EXPECT_EQ(store.getString("Key_Gold"), "1400");  // the game reads its own writes at once
        EXPECT_EQ(store.durableEntries(), (std::vector<PrefEntry>{{"Key_Gold", PrefKind::String, "1500"}}));
    }
    EXPECT_EQ(store.commits(), before + 1);
    EXPECT_EQ(store.durableEntries(), store.entries());
}

// The save refuses writes for a while (a full disk, a read-only file): the game keeps its values, tells
// once, and the next change after the save recovers writes everything that was waiting, in one commit.
TEST(PrefsBatch, AFailedSaveIsToldOnceKeptAndWrittenWithTheNextChange) {
    LogLines log;
    MemoryPrefs store(log.sink());
    std::vector<std::string> told;
    store.setWriteFailureHook([&](const std::string& why) { told.push_back(why); });
    store.setString("Key_Gold", "1500");
    store.setString("Key_Stale", "x");
    const auto good = store.durableEntries();

    store.failWrites("database or disk is full");
    {
        auto tx = store.batch();
        store.setString("Key_Gold", "1400");
        store.setString("Key_MergeInfo", "1;1;0;0;");
        store.deleteKey("Key_Stale");
    }
    EXPECT_EQ(store.durableEntries(), good) << "nothing of a failed batch is saved";
    EXPECT_EQ(store.getString("Key_Gold"), "1400");
    EXPECT_FALSE(store.hasKey("Key_Stale"));
    EXPECT_EQ(store.unsavedReason(), "database or disk is full");
    ASSERT_EQ(told, std::vector<std::string>{"database or disk is full"});
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("database or disk is full"), std::string::npos) << log.lines[0];

    store.setInt("Key_Level", 2);  // still failing: kept, and not told again
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(log.lines.size(), 1u);

    store.failWrites(std::nullopt);
    const uint64_t before = store.commits();
    store.setInt("Key_Level", 3);
    EXPECT_EQ(store.commits(), before + 1);
    EXPECT_EQ(store.durableEntries(), store.entries());
    EXPECT_FALSE(store.unsavedReason());
    EXPECT_TRUE(store.flush());

    // A new run of failures is told again.
    store.failWrites("attempt to write a readonly database");
    store.setInt("Key_Level", 4);
    EXPECT_EQ(told.size(), 2u);
    EXPECT_EQ(told.back(), "attempt to write a readonly database");
}

TEST(PrefsBatch, StorageUnderTheFileThatRefusesIsToldOncePerRunOfFailures) {
    LogLines log;
    MemoryPrefs store(log.sink());
    std::vector<std::string> told;
    store.setWriteFailureHook([&](const std::string& why) { told.push_back(why); });
    store.setInt("Key_Level", 1);
    store.storageFailed("the browser has no room left for it");
    store.setInt("Key_Level", 2);  // the file takes it; the storage under it still refuses
    store.storageFailed("the browser has no room left for it");
    EXPECT_EQ(told, std::vector<std::string>{"the browser has no room left for it"});
    EXPECT_EQ(log.lines.size(), 1u);
    store.storageRecovered();
    store.storageFailed("");
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told.back(), "the storage refused the save");
    // While the file itself refuses, the player has been told already.
    store.storageRecovered();
    store.failWrites("disk full");
    store.setInt("Key_Level", 3);
    store.storageFailed("quota");
    EXPECT_EQ(told, (std::vector<std::string>{"the browser has no room left for it",
                                              "the storage refused the save", "disk full"}));
}

TEST(PrefsBatch, AnImportSupersedesWhatWaitedToBeSaved) {
    MemoryPrefs store;
    store.failWrites("disk full");
    store.setInt("Key_Waiting", 1);
    ASSERT_TRUE(store.unsavedReason());
    store.failWrites(std::nullopt);
    ASSERT_TRUE(store.replaceAll({{"Key_New", PrefKind::Int, "2"}}));
    EXPECT_FALSE(store.unsavedReason());
    store.setInt("Key_Other", 3);
    EXPECT_EQ(store.durableEntries(), store.entries());
    EXPECT_FALSE(store.hasKey("Key_Waiting"));
}

TEST(PrefsBatch, AHeldChangeIsCommittedWithTheNextCommitOfAnyKey) {
    FramingPrefs store;
    store.setStringLater("Key_Gold", "1600");
    EXPECT_EQ(store.getString("Key_Gold"), "1600");  // read back at once
    EXPECT_TRUE(store.calls.empty());
    EXPECT_TRUE(store.hasUnsaved());
    store.setStringLater("Key_Gold", "1660");
    store.setInt("Key_Level", 2);  // a player's action: one commit, the held coins in it
    EXPECT_EQ(store.calls, (std::vector<std::string>{"begin", "put Key_Gold", "put Key_Level", "commit"}));
    EXPECT_EQ(store.commitCount(), 1u);
    store.calls.clear();
    store.setFloatLater("Key_Boost", 12.5f);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.calls, (std::vector<std::string>{"put Key_Boost"}));
    EXPECT_FALSE(store.hasUnsaved());
    EXPECT_EQ(store.commitCount(), 2u);
}

TEST(PrefsBatch, AKillLosesWhatWasHeldSinceTheLastCommitAndNothingBefore) {
    MemoryPrefs store;
    store.setStringLater("Key_Gold", "1600");
    store.setString("Key_MergeInfo", "1;");
    store.setStringLater("Key_Gold", "1660");
    store.dieAfterCommits(store.commits());
    store.setStringLater("Key_Gold", "1720");
    MemoryPrefs reopened(store.durableEntries(), {});
    EXPECT_EQ(reopened.getString("Key_Gold"), "1600");
    EXPECT_EQ(reopened.getString("Key_MergeInfo"), "1;");
}

TEST(PrefsBatch, ADeadGameKeepsNothingAfterItsLastCommitAndReopensFromIt) {
    MemoryPrefs store;
    store.setString("Key_Gold", "1500");
    store.dieAfterCommits(store.commits() + 1);
    {
        auto tx = store.batch();
        store.setString("Key_Gold", "1400");
        store.setString("Key_MergeInfo", "1;");
    }
    store.setString("Key_Gold", "1300");  // after death: reported saved, kept nowhere
    EXPECT_FALSE(store.unsavedReason());
    MemoryPrefs reopened(store.durableEntries(), {});
    EXPECT_EQ(reopened.getString("Key_Gold"), "1400");
    EXPECT_EQ(reopened.getString("Key_MergeInfo"), "1;");
}

}  // namespace
}  // namespace eng
