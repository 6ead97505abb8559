// The store's own rules, on backends that live in memory: defaults, kinds, logging of bad reads,
// write-through.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "engine/store/prefs_store.h"

namespace eng {
namespace {

// Exercises PrefsStore through its public calls and checks three things: what it returns, what it
// logs and what it passes to its backend. The fixture tests use MemoryPrefs; the write-through
// tests use a backend that notes each call as text, so a whole sequence can be compared at once.
// In both, the store gets a sink that appends to a LogLines and fails the test on a level other
// than Error. The sink holds a pointer to its LogLines, so that object must stay in place and
// outlive the store.
struct LogLines {
    std::vector<std::string> lines;
    LogSink sink() {
        return [this](LogLevel level, std::string_view text) {
            EXPECT_EQ(level, LogLevel::Error);
            lines.emplace_back(text);
        };
    }
};

// A backend that records what reaches it and can be told to refuse a whole replace.
class RecordingPrefs final : public PrefsStore {
public:
    explicit RecordingPrefs(LogSink log) : PrefsStore(std::move(log)) {}
    std::vector<std::string> calls;
    // Looked at on each replace, so a test can fill the store first and switch refusal on
    // afterwards.
    bool refuseReplace = false;

protected:
    bool persist(const PrefEntry& e) override {
        // The value is noted in its stored text form: setFloat("Key_F", 0.25f) becomes "put Key_F
        // float 0.25".
        calls.push_back("put " + e.key + " " + std::string(prefKindName(e.kind)) + " " + e.value);
        return true;
    }
    bool erase(const std::string& key) override {
        calls.push_back("erase " + key);
        return true;
    }
    bool persistAll(const std::vector<PrefEntry>& all) override {
        // Noted before the answer is given, so a refused replace shows up in calls too. Only the
        // number of entries is kept, not their content.
        calls.push_back("replace " + std::to_string(all.size()));
        return !refuseReplace;
    }
};

class PrefsStoreTest : public ::testing::Test {
protected:
    LogLines log;
    // Must stay below log: members are built in declaration order, and this initializer already
    // takes a pointer to log.
    MemoryPrefs store{log.sink()};
};

TEST_F(PrefsStoreTest, AbsentKeysGiveTheirDefaultsQuietly) {
    EXPECT_EQ(store.getInt("Key_None"), 0);
    EXPECT_EQ(store.getInt("Key_None", -7), -7);
    EXPECT_EQ(store.getFloat("Key_None"), 0.f);
    EXPECT_EQ(store.getFloat("Key_None", 2.5f), 2.5f);
    EXPECT_EQ(store.getString("Key_None"), "");
    EXPECT_EQ(store.getString("Key_None", "1500"), "1500");
    EXPECT_FALSE(store.hasKey("Key_None"));
    // Asking for a key, even with a default, must not create it.
    EXPECT_TRUE(store.entries().empty());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(PrefsStoreTest, EveryKindReadsBackExactly) {
    // The default of 99 is not among the values, so a read that fell back to it cannot pass as a
    // success.
    for (int32_t v : {0, 1, -1, INT32_MAX, INT32_MIN}) {
        store.setInt("i", v);
        EXPECT_EQ(store.getInt("i", 99), v);
    }
    // Compared by bits because -0.f == 0.f holds and would hide a lost sign. FLT_TRUE_MIN is the
    // smallest subnormal, and 16777217 is one past 2^24, so the literal itself already rounds to
    // 16777216.
    for (float v :
         {0.1f, -0.f, 1.f / 3.f, FLT_MAX, -FLT_MAX, FLT_MIN, FLT_TRUE_MIN, 16777217.f, 123456789.f}) {
        store.setFloat("f", v);
        EXPECT_EQ(std::bit_cast<uint32_t>(store.getFloat("f", 99.f)), std::bit_cast<uint32_t>(v)) << v;
    }
    // The explicit length of 10 (3 + 1 + 6) carries the text past its NUL; without it the string
    // would end at "nul".
    for (const std::string& v : std::vector<std::string>{
             "", "1500", "负数", "a\tb\nc\\d\r", std::string("nul\0inside", 10), std::string(5000, 'x')}) {
        store.setString("s", v);
        EXPECT_EQ(store.getString("s", "def"), v);
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(PrefsStoreTest, ValuesAreKeptAsPlainText) {
    store.setInt("i", -42);
    store.setFloat("f", 0.1f);
    store.setString("s", "2;0;0;");
    // Entries come out sorted by key, not in the order they were set (i, f, s). The float is the
    // short "0.1", not the longer decimal expansion of the nearest float.
    const std::vector<PrefEntry> want = {
        {"f", PrefKind::Float, "0.1"}, {"i", PrefKind::Int, "-42"}, {"s", PrefKind::String, "2;0;0;"}};
    EXPECT_EQ(store.entries(), want);
}

// Each read of a key under the wrong kind, or of text that does not read in its kind, gives the default,
// logs one line naming key, stored kind and text and the kind asked for, and leaves the entry alone.
TEST_F(PrefsStoreTest, BadReadsLogOnceAndGiveTheDefault) {
    struct Case {
        PrefEntry stored;
        std::string read;  // kind asked for
        std::vector<std::string> mentions;
    };
    // No kind is converted to another, even where the text would fit: string "1.5" is not a float,
    // and int "12" is neither a string nor a float. Within a kind the whole text must read: "12x"
    // and " 1" fail, 2147483648 is one past INT32_MAX, and 1e39 is beyond FLT_MAX (about 3.4e38).
    // The last case wants the tab written as \t, which keeps the log entry on one line.
    const std::vector<Case> cases = {
        {{"Key_S", PrefKind::String, "abc"},
         "int",
         {"\"Key_S\"", "string \"abc\"", "not an int", "default 5"}},
        {{"Key_S", PrefKind::String, "1.5"}, "float", {"string \"1.5\"", "not a float", "default 2.5"}},
        {{"Key_I", PrefKind::Int, "12"}, "string", {"int \"12\"", "not a string", "default \"d\""}},
        {{"Key_I", PrefKind::Int, "12"}, "float", {"int \"12\"", "not a float"}},
        {{"Key_F", PrefKind::Float, "0.5"}, "int", {"float \"0.5\"", "not an int"}},
        {{"Key_I", PrefKind::Int, "12x"}, "int", {"int \"12x\"", "does not read as an int"}},
        {{"Key_I", PrefKind::Int, "2147483648"}, "int", {"int \"2147483648\""}},
        {{"Key_I", PrefKind::Int, " 1"}, "int", {"int \" 1\""}},
        {{"Key_F", PrefKind::Float, "nan"}, "float", {"float \"nan\"", "does not read as a float"}},
        {{"Key_F", PrefKind::Float, "1e39"}, "float", {"float \"1e39\""}},
        {{"Key_F", PrefKind::Float, ""}, "float", {"float \"\""}},
        {{"Key_S", PrefKind::String, "tab\there"}, "int", {"string \"tab\\there\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value + " read as " + c.read);
        // Plants text that the typed setters could not produce, such as an int holding "12x":
        // replaceAll takes the text as given and leaves the check to the read. It also drops the
        // entry of the case before.
        store.replaceAll({c.stored});
        log.lines.clear();
        if (c.read == "int") {
            EXPECT_EQ(store.getInt(c.stored.key, 5), 5);
        } else if (c.read == "float") {
            EXPECT_EQ(store.getFloat(c.stored.key, 2.5f), 2.5f);
        } else {
            EXPECT_EQ(store.getString(c.stored.key, "d"), "d");
        }
        // Exactly one line: the log was cleared after the replace, so this counts the read alone.
        ASSERT_EQ(log.lines.size(), 1u);
        for (const std::string& m : c.mentions)
            EXPECT_NE(log.lines[0].find(m), std::string::npos) << log.lines[0];
        EXPECT_EQ(store.entries(), std::vector<PrefEntry>{c.stored});
    }
}

TEST_F(PrefsStoreTest, BadReadMessageReadsAsASentence) {
    store.setString("Key_X", "abc");
    store.getInt("Key_X");
    ASSERT_EQ(log.lines.size(), 1u);
    // The 0 at the end is getInt's own default, since the call passes none.
    EXPECT_EQ(log.lines[0], R"(prefs: "Key_X" holds string "abc", not an int; using the default 0)");
}

TEST_F(PrefsStoreTest, ALongStoredTextIsCutShortInTheLog) {
    // The text is 306 bytes, 300 digits and two characters of three bytes each, while the whole
    // log line, key and wording included, must stay under 200.
    store.setString("Key_List", std::string(300, '7') + "负数");
    store.getInt("Key_List");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_LT(log.lines[0].size(), 200u);
    EXPECT_NE(log.lines[0].find("..."), std::string::npos);
}

TEST_F(PrefsStoreTest, DeleteForgetsTheKey) {
    store.setInt("Key_A", 3);
    store.setInt("Key_B", 4);
    store.deleteKey("Key_A");
    EXPECT_FALSE(store.hasKey("Key_A"));
    // A default of 9 tells a forgotten key from one that still holds 3.
    EXPECT_EQ(store.getInt("Key_A", 9), 9);
    EXPECT_EQ(store.getInt("Key_B"), 4);
}

TEST_F(PrefsStoreTest, ReplaceAllHoldsExactlyTheGivenEntriesLaterOneWinning) {
    store.setInt("Key_Old", 1);
    // The second "b" replaces the first in kind as well as value, so the key ends as float 2.5 and
    // not int 1.
    store.replaceAll(
        {{"b", PrefKind::Int, "1"}, {"a", PrefKind::String, "x"}, {"b", PrefKind::Float, "2.5"}});
    const std::vector<PrefEntry> want = {{"a", PrefKind::String, "x"}, {"b", PrefKind::Float, "2.5"}};
    EXPECT_EQ(store.entries(), want);
    EXPECT_FALSE(store.hasKey("Key_Old"));
    EXPECT_EQ(store.getFloat("b"), 2.5f);
}

TEST(PrefsWriteThrough, EachChangeReachesTheBackendOnceAndReadsNever) {
    LogLines log;
    RecordingPrefs store(log.sink());
    store.setInt("Key_I", -5);
    store.setInt("Key_I", -5);  // unchanged values are written too: the owner asked for it
    store.setFloat("Key_F", 0.25f);
    store.setString("Key_S", "a b");
    store.getInt("Key_I");
    store.getString("Key_Absent");
    store.hasKey("Key_I");
    store.entries();
    store.deleteKey("Key_S");
    store.replaceAll({{"x", PrefKind::Int, "1"}, {"y", PrefKind::Int, "2"}});
    // Six writes from eleven calls: the two gets, hasKey and entries add nothing, and the replace
    // of two entries counts as one write.
    const std::vector<std::string> want = {"put Key_I int -5",     "put Key_I int -5", "put Key_F float 0.25",
                                           "put Key_S string a b", "erase Key_S",      "replace 2"};
    EXPECT_EQ(store.calls, want);
    EXPECT_EQ(store.writeCount(), want.size());
    EXPECT_TRUE(log.lines.empty());
}

TEST(PrefsWriteThrough, RefusedWritesReachNothing) {
    LogLines log;
    RecordingPrefs store(log.sink());
    store.setFloat("Key_F", 1.5f);
    store.setFloat("Key_F", std::numeric_limits<float>::quiet_NaN());
    store.setFloat("Key_F", std::numeric_limits<float>::infinity());
    store.setInt("", 1);
    store.setString("", "x");
    // One empty key refuses the whole replace: "ok" is not stored either, and Key_F stays the only
    // entry.
    store.replaceAll({{"ok", PrefKind::Int, "1"}, {"", PrefKind::Int, "2"}});
    EXPECT_EQ(store.writeCount(), 1u);
    EXPECT_EQ(store.getFloat("Key_F"), 1.5f);
    EXPECT_EQ(store.entries().size(), 1u);
    // One line each for NaN, infinity, the two empty keys and the replace.
    EXPECT_EQ(log.lines.size(), 5u);
}

TEST(PrefsWriteThrough, AReplaceTheBackendRefusesLeavesTheStoreAsItWas) {
    LogLines log;
    RecordingPrefs store(log.sink());
    store.setInt("Key_A", 1);
    store.setString("Key_B", "keep");
    // A copy taken before the refusal, so the comparison below cannot follow a change in the
    // store.
    const auto before = store.entries();
    store.refuseReplace = true;
    store.replaceAll({{"Key_C", PrefKind::Int, "3"}});
    EXPECT_EQ(store.entries(), before);
    EXPECT_EQ(store.getString("Key_B"), "keep");
    EXPECT_FALSE(store.hasKey("Key_C"));
}

}  // namespace
}  // namespace eng
