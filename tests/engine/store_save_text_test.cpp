// The save's text form: the exact layout, the round trip on awkward texts, and a clear line-numbered reason
// for every malformed line.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/store/prefs_store.h"

namespace eng {
namespace {

// Names must match exactly: a capital letter, a longer word or a trailing space gives no kind at
// all, not a default one.
TEST(SaveText, KindNamesReadBack) {
    for (PrefKind k : {PrefKind::Int, PrefKind::Float, PrefKind::String})
        EXPECT_EQ(prefKindFromName(prefKindName(k)), k);
    for (std::string_view bad : {"", "Int", "integer", "bool", "string "})
        EXPECT_FALSE(prefKindFromName(bad));
}

// Entries keep the order they are given in, with no sorting by key. Tabs part the three fields and
// a newline ends each entry, so those characters inside a key or value are written as a backslash
// and a letter: the tab in the third key becomes a backslash and a t.
TEST(SaveText, OneEscapedLinePerEntry) {
    const std::vector<PrefEntry> entries = {{"Key_Vantorix_GoldNumber", PrefKind::String, "1500"},
                                            {"Key_FirstEnterGame", PrefKind::Int, "1"},
                                            {"odd\tkey", PrefKind::String, "a\\b\nc\rd"},
                                            {"Key_Volume", PrefKind::Float, "0.5"}};
    EXPECT_EQ(formatSaveText(entries),
              "Key_Vantorix_GoldNumber\tstring\t1500\n"
              "Key_FirstEnterGame\tint\t1\n"
              "odd\\tkey\tstring\ta\\\\b\\nc\\rd\n"
              "Key_Volume\tfloat\t0.5\n");
    EXPECT_EQ(formatSaveText({}), "");
}

// Random saves built from the characters the format escapes or splits on, plus non-ASCII text.
TEST(SaveText, FormatThenParseGivesTheSameEntries) {
    // A real tab and the two characters backslash and t are both here, because they must stay
    // apart. The second is saved with its backslash doubled, and a reader that handled the t
    // before the doubled backslash would turn it into a tab.
    const std::vector<std::string> pieces = {"\t",   "\n", "\r",   "\\", "\\t", "\\n",  "t", "n",
                                             "负数", " ",  "Key_", ";",  ",",   "\r\n", "0", "é"};
    // The fixed seed gives the same saves on each run, so a failing round can be repeated.
    std::mt19937 rng(20261222);
    // Joins minLen to minLen + 5 pieces. Keys ask for at least one, since the parser refuses an
    // empty key; values may be empty.
    auto text = [&](size_t minLen) {
        std::string s;
        const size_t n = minLen + rng() % 6;
        for (size_t i = 0; i < n; ++i) s += pieces[rng() % pieces.size()];
        return s;
    };
    for (int round = 0; round < 300; ++round) {
        std::map<std::string, PrefEntry> byKey;
        // Zero to seven entries, so the empty save is tried as well.
        for (int i = 0, n = static_cast<int>(rng() % 8); i < n; ++i) {
            PrefEntry e{text(1), PrefKind::String, text(0)};
            switch (rng() % 3) {
                case 0:
                    // The cast spreads the values over the whole 32-bit range, negative ones
                    // included.
                    e = {e.key, PrefKind::Int, std::to_string(static_cast<int32_t>(rng()))};
                    break;
                case 1:
                    // Gives plain decimals from 0 to about 14285.57, all finite. The value stays
                    // text in the entry, so the round trip compares its characters, not a rounded
                    // number.
                    e = {e.key, PrefKind::Float, std::to_string(static_cast<float>(rng() % 100000) / 7.f)};
                    break;
                default:
                    break;
            }
            // A key drawn twice keeps only its later entry. The parser also keeps one entry per
            // key, so a duplicate left in would make the comparison below fail.
            byKey[e.key] = e;
        }
        std::vector<PrefEntry> entries;
        for (auto& [k, e] : byKey) entries.push_back(e);
        const std::string saved = formatSaveText(entries);
        std::string error;
        const auto back = parseSaveText(saved, &error);
        ASSERT_TRUE(back) << error << "\n" << saved;
        EXPECT_EQ(*back, entries) << saved;
    }
}

TEST(SaveText, ParsingIsForgivingOfLayoutOnly) {
    // Starts non-empty to show that a successful parse clears the text left by an earlier failure.
    std::string error = "stale";
    auto got = parseSaveText("", &error);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->empty());
    EXPECT_EQ(error, "");

    // Blank lines, CRLF endings, no final newline, a repeated key (the later wins), an empty string value.
    got = parseSaveText("\nb\tint\t1\r\n\r\na\tstring\t\nb\tint\t-2147483648", &error);
    ASSERT_TRUE(got) << error;
    // Key b comes first with 1 and again with the lowest 32-bit integer, so one b remains, with
    // the later value. That number just fits; one lower is refused in the next test.
    const std::vector<PrefEntry> want = {{"a", PrefKind::String, ""}, {"b", PrefKind::Int, "-2147483648"}};
    EXPECT_EQ(*got, want);
}

TEST(SaveText, EachMalformedLineIsRefusedWithItsNumberAndReason) {
    struct Case {
        std::string text;
        std::string error;  // the start of the message
    };
    const std::vector<Case> cases = {
        {"a\tint\n", "line 1: expected 3 fields separated by tabs (key, kind, value), found 2"},
        {"a\tint\t1\t2\n", "line 1: expected 3 fields separated by tabs (key, kind, value), found 4"},
        {"just a line", "line 1: expected 3 fields"},
        {"ok\tint\t1\n\nb\tbool\t1\n", "line 3: unknown kind \"bool\""},
        {"a\tInt\t1", "line 1: unknown kind \"Int\""},
        {"a\tint\t2147483648", "line 1: \"2147483648\" is not a 32-bit decimal integer"},
        {"a\tint\t-2147483649", "line 1: \"-2147483649\" is not a 32-bit decimal integer"},
        {"a\tint\t1.5", "line 1: \"1.5\" is not a 32-bit"},
        {"a\tint\t+1", "line 1: \"+1\" is not a 32-bit"},
        {"a\tint\t 1", "line 1: \" 1\" is not a 32-bit"},
        {"a\tint\t0x10", "line 1: \"0x10\" is not a 32-bit"},
        {"a\tint\t", "line 1: \"\" is not a 32-bit"},
        {"a\tfloat\tnan", "line 1: \"nan\" is not a finite 32-bit float"},
        {"a\tfloat\t-inf", "line 1: \"-inf\" is not a finite"},
        {"a\tfloat\t1e39", "line 1: \"1e39\" is not a finite"},
        {"a\tfloat\t1,5", "line 1: \"1,5\" is not a finite"},
        {"a\tfloat\t", "line 1: \"\" is not a finite"},
        {"a\tstring\tx\\q", "line 1: value: unknown escape \"\\\\q\""},
        {"a\tstring\tx\\", "line 1: value: a backslash ends the field"},
        {"k\\\tstring\tx", "line 1: key: a backslash ends the field"},  // a raw tab always splits
        {"k\\x\tstring\tx", "line 1: key: unknown escape"},
        {"\tint\t1", "line 1: the key is empty"},
        {"a\tint\t1\n\tint\t1", "line 2: the key is empty"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseSaveText(c.text, &error)) << c.text;
        // Compares only as much of the message as the row spells out, so a row may leave off the
        // ending. A message shorter than expected is taken whole and fails the comparison.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << "got: " << error;
    }
    EXPECT_FALSE(parseSaveText("a\tint\tx", nullptr));  // no place for the reason is fine too
}

}  // namespace
}  // namespace eng
