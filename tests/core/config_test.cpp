/*
 * Turns CSV text into tables and compares the resulting errors word for word. Text goes through
 * ParseTableText into a TableData, resetData converts its cells into typed records, and Validate
 * then checks rules that span rows or tables. A ConfigError without a value means success, which
 * is why a good load is written as ASSERT_FALSE. The closing fixture loads the real data directory
 * instead and checks the balance of its numbers.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/config/game_tables.h"
#include "core/config/table_data.h"
#include "engine/time/random.h"

namespace vx {
namespace {

// Uses EXPECT because the fatal ASSERT macros of gtest need a function returning void. A failed
// parse is recorded as a failure, but the caller still receives the table and carries on.
TableData parse(const std::string& text, const std::string& path = "data/test.csv") {
    TableData t;
    const ConfigError e = ParseTableText(text, path, t);
    EXPECT_FALSE(e) << *e;
    return t;
}

const char* kEnemyHeader = "index,dec,hpType,divisionseconds,speed,divisionNum,skillId\n";

TEST(TableText, QuotesCrlfAndBlankLines) {
    const TableData t = parse(
        "a,b,c\r\n"
        "\r\n"
        "1,\"x,y\",\"say \"\"hi\"\"\"\r\n"
        "   \n"
        "2,,\"multi\nline\"\n"
        "3,last,\"\"");
    ASSERT_EQ(t.header, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[0].line, 3);
    EXPECT_EQ(t.rows[0].cells, (std::vector<std::string>{"1", "x,y", "say \"hi\""}));
    EXPECT_EQ(t.rows[1].line, 5);
    EXPECT_EQ(t.rows[1].cells, (std::vector<std::string>{"2", "", "multi\nline"}));
    EXPECT_EQ(t.rows[2].line, 7);  // the quoted line end counted
    EXPECT_EQ(t.rows[2].cells, (std::vector<std::string>{"3", "last", ""}));
}

TEST(TableText, MalformedTextIsReportedWithItsLine) {
    TableData t;
    EXPECT_EQ(ParseTableText("a,b\n1,\"open\n2,3\n", "data/x.csv", t),
              "data/x.csv:2: a quoted cell is not closed");
    EXPECT_EQ(ParseTableText("a,b\n\n1,\"q\"z\n", "data/x.csv", t),
              "data/x.csv:3: text after the closing quote of a cell");
    // Lines holding only blanks are passed over in the search for a header, so this text counts as
    // having none.
    EXPECT_EQ(ParseTableText("\n \r\n", "data/x.csv", t), "data/x.csv: no header line");
}

TEST(TableFile, MissingFileIsNamed) {
    TableData t;
    EXPECT_EQ(ReadTableFile("no/such/dir/planes.csv", t), "no/such/dir/planes.csv: cannot open file");
    PlaneMergeConfig planes;
    EXPECT_EQ(LoadTable("no/such/dir/planes.csv", planes), "no/such/dir/planes.csv: cannot open file");
    GameTables all;
    EXPECT_EQ(loadGameTables("no-such-data", all), "no-such-data/planes.csv: cannot open file");
    // The directory may end in a slash or not; the path in the message must come out the same,
    // without a doubled slash.
    EXPECT_EQ(loadGameTables("no-such-data/", all), "no-such-data/planes.csv: cannot open file");
}

TEST(StageTable, BadCellNamesFileLineColumnAndName) {
    std::string text = "index,des,wave,enemyGroups,enterNextWaveNums,luckBoxNums,bossWave\n";
    for (int i = 1; i <= 14; ++i) text += std::to_string(i) + ",Stage,2,\"1,1;2\",\"1,0\",\"1,0\",0\n";
    text += "\n";  // line 16 is blank: it still counts
    text += "15,Stage,2,\"1,1;2\",\"1,x\",\"1,0\",0\n";
    StageConfig stages;
    // Columns are counted from 0 while lines are counted from 1, so the fifth cell is column 4.
    // The message quotes the whole cell, not just the "x".
    EXPECT_EQ(stages.resetData(parse(text, "data/stages.csv")),
              "data/stages.csv:17: column 4 (enterNextWaveNums): \"1,x\" is not an integer");
    EXPECT_EQ(stages.GetStageCount(), 0);  // a failed table is left empty, never half-built
    EXPECT_FALSE(stages.isCreate);
}

TEST(StageTable, CellKindsReportTheirOwnWords) {
    struct Case {
        const char* row;
        const char* message;
    };
    // Each row breaks one rule. 99999999999 is all digits but too large for 32 bits, and gets the
    // same words as a text that is no number. A wrong number of cells is reported for the line as
    // a whole, without a column.
    const Case cases[] = {
        {"x1,S,1,1,0,0,0", "data/stages.csv:2: column 0 (index): \"x1\" is not an integer"},
        {"1,S,99999999999,1,0,0,0", "data/stages.csv:2: column 2 (wave): \"99999999999\" is not an integer"},
        {"1,S,1,\"1;a\",0,0,0",
         "data/stages.csv:2: column 3 (enemyGroups): \"1;a\" is not a list of waves of integers"},
        {"1,S,1,1,0,0", "data/stages.csv:2: expected 7 cells, found 6"},
        {"1,S,1,1,0,0,0,9", "data/stages.csv:2: expected 7 cells, found 8"},
    };
    for (const auto& c : cases) {
        StageConfig stages;
        const std::string text =
            std::string("index,des,wave,enemyGroups,enterNextWaveNums,luckBoxNums,bossWave\n") + c.row + "\n";
        EXPECT_EQ(stages.resetData(parse(text, "data/stages.csv")), c.message) << c.row;
    }
}

TEST(StageTable, WavesSplitAtSemicolonsAndCommas) {
    StageConfig stages;
    // The empty part in "3;;4,4" makes no wave, so the cell yields three waves, not four. In "0 0,
    // 0" a space separates numbers just as a comma does.
    ASSERT_FALSE(
        stages.resetData(parse("index,des,wave,enemyGroups,enterNextWaveNums,luckBoxNums,bossWave\n"
                               "1,Three waves,3,\"1,1,2;3;;4,4\",\"0 0, 0\",\"1,0,0\",2\n")));
    const StageInfo* s = stages.GetInfo(1);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->enemyGroups.size(), 3u);
    EXPECT_EQ(s->enemyGroups[0].list, (std::vector<int32_t>{1, 1, 2}));
    EXPECT_EQ(s->enemyGroups[1].list, (std::vector<int32_t>{3}));
    EXPECT_EQ(s->enemyGroups[2].list, (std::vector<int32_t>{4, 4}));
    EXPECT_EQ(s->enterNextWaveNums, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(s->bossWave, 2);
    EXPECT_EQ(stages.GetInfo(2), nullptr);
}

TEST(StageTable, ChecksWhatTheSpawnerReliesOn) {
    EnemyConfig enemies;
    // Only enemies 1 and 2 exist here, so the case that uses enemy 9 refers to an unknown one.
    ASSERT_FALSE(enemies.resetData(parse(std::string(kEnemyHeader) + "1,a,1,5,1,0,0\n2,b,6,5,1,0,0\n")));
    const std::string header = "index,des,wave,enemyGroups,enterNextWaveNums,luckBoxNums,bossWave\n";
    // Stages 1..count, all good but the third, given whole.
    auto stagesWith = [&](const std::string& row3, int count = 101) {
        std::string text = header + "1,S,1,1,0,0,0\n2,S,2,\"1;2\",\"1,0\",\"0,0\",1\n" + row3;
        // The default of 101 rows meets the minimum number of stages, so a case can fail only
        // through its third row.
        for (int i = 4; i <= count; ++i) text += std::to_string(i) + ",S,1,1,0,0,0\n";
        return text;
    };
    struct Case {
        const char* row3;
        const char* message;
    };
    // In the first case the cell "1" splits into one wave although the wave column says 2. Boss
    // waves count from 0: stage 2 has two waves and may name wave 1, whereas a stage with a single
    // wave may not.
    const Case cases[] = {
        {"3,S,2,1,0,0,0\n", "s.csv:4: column 2 (wave): wave is 2 but enemyGroups holds 1 waves"},
        {"3,S,2,\"1;1\",0,\"0,0\",0\n",
         "s.csv:4: column 4 (enterNextWaveNums): enterNextWaveNums needs one number per wave"},
        {"3,S,1,9,0,0,0\n", "s.csv:4: column 3 (enemyGroups): enemy 9 is not in the enemy table"},
        {"3,S,1,1,0,0,1\n", "s.csv:4: column 6 (bossWave): bossWave 1 is not a wave of the stage"},
        {"4,S,1,1,0,0,0\n",
         "s.csv:4: column 0 (index): stage 3 expected here, found 4 (stages run 1, 2, 3 ... in order)"},
    };
    for (const auto& c : cases) {
        StageConfig stages;
        // These rows must load without error, since every cell is well formed by itself. The
        // faults show only when Validate compares cells, neighbouring rows and the enemy table.
        ASSERT_FALSE(stages.resetData(parse(stagesWith(c.row3), "s.csv"))) << c.row3;
        EXPECT_EQ(stages.Validate(enemies), c.message) << c.row3;
    }
    StageConfig good;
    ASSERT_FALSE(good.resetData(parse(stagesWith("3,S,1,2,0,0,0\n"), "s.csv")));
    EXPECT_EQ(good.Validate(enemies), std::nullopt);
    // Loading again into the same object replaces the 101 stages with 100, one below the minimum.
    // The message has no line number because no single row is at fault.
    ASSERT_FALSE(good.resetData(parse(stagesWith("3,S,1,2,0,0,0\n", 100), "s.csv")));
    EXPECT_EQ(good.Validate(enemies), "s.csv: 100 stages, the game needs at least 101");
}

TEST(RecordTable, LaterDuplicateWinsTheLookupAndTheListKeepsBoth) {
    EnemyConfig enemies;
    // The flag is true in a fresh table and false once resetData has run, even when that load
    // failed, as the bad cell test above shows.
    EXPECT_TRUE(enemies.isCreate);
    ASSERT_FALSE(enemies.resetData(parse(std::string(kEnemyHeader) + "5,first,1,5,1,0,0\n"
                                                                     "6,other,2,5,1,0,0\n"
                                                                     "5,second,3,5,1,0,\"2,3\"\n")));
    EXPECT_FALSE(enemies.isCreate);
    ASSERT_EQ(enemies.lists().size(), 3u);
    EXPECT_EQ(enemies.lists()[0].dec, "first");
    EXPECT_EQ(enemies.lists()[2].dec, "second");
    ASSERT_NE(enemies.GetInfo(5), nullptr);
    EXPECT_EQ(enemies.GetInfo(5)->dec, "second");
    EXPECT_EQ(enemies.GetInfo(5)->skillId, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(enemies.GetInfo(7), nullptr);

    // A rebuild after a lookup must not answer from the old lookup.
    ASSERT_FALSE(enemies.resetData(parse(std::string(kEnemyHeader) + "7,new,4,5,1,0,0\n")));
    EXPECT_EQ(enemies.GetInfo(5), nullptr);
    ASSERT_NE(enemies.GetInfo(7), nullptr);
    EXPECT_EQ(enemies.GetInfo(7)->hpType, 4);
    // Duplicate ids are fine for the lookup but the shipped table must not have them.
    ASSERT_FALSE(
        enemies.resetData(parse(std::string(kEnemyHeader) + "5,a,1,5,1,0,0\n5,b,1,5,1,0,0\n", "e.csv")));
    EXPECT_EQ(enemies.Validate(), "e.csv:3: enemy id 5 appears twice");
}

TEST(RecordTable, HeaderMustNameTheColumnsInOrder) {
    EnemyConfig enemies;
    EXPECT_EQ(enemies.resetData(parse("index,dec,tier,divisionseconds,speed,divisionNum,skillId\n", "e.csv")),
              "e.csv:1: column 2 is named \"tier\", expected \"hpType\"");
    EXPECT_EQ(enemies.resetData(parse("\nindex,dec,hpType\n", "e.csv")),
              "e.csv:2: the header names 3 columns, expected 7");
}

TEST(BattleTables, UnplayableWeaponsAndUnknownPropertiesNameTheirCell) {
    const std::string weaponHeader =
        "type,weaponName,desc,buffCD,skillCD,bulletSpeed,powerConst,childBulletSpeed,childBulletConst\n";
    struct Case {
        std::string text, path, message;
    };
    const Case cases[] = {
        {weaponHeader + "1,P,d,10,0,25,3,0,0\n", "data/weapons.csv",
         "data/weapons.csv:2: column 4 (skillCD): \"0\" is not a positive interval"},
        {weaponHeader + "1,P,d,10,0.5,25,3,0,0\n2,L,d,8,-1.5,40,2,0,0\n", "data/weapons.csv",
         "data/weapons.csv:3: column 4 (skillCD): \"-1.5\" is not a positive interval"},
        {weaponHeader + "1,P,d,10,0.5,0,3,0,0\n", "data/weapons.csv",
         "data/weapons.csv:2: column 5 (bulletSpeed): \"0\" is not a positive speed"},
        {weaponHeader + "1,P,d,10,0.5,-25,3,0,0\n", "data/weapons.csv",
         "data/weapons.csv:2: column 5 (bulletSpeed): \"-25\" is not a positive speed"},
        {std::string(kEnemyHeader) + "1,a,1,5,1,0,\"2,5\"\n", "data/enemies.csv",
         "data/enemies.csv:2: column 6 (skillId): \"2,5\" names an unknown special property (0 none, 1 big "
         "mouth, 2 knight shield, 3 health gained, 4 death revenge)"},
        {std::string(kEnemyHeader) + "1,a,1,5,1,0,0\n2,b,1,5,1,0,-1\n", "data/enemies.csv",
         "data/enemies.csv:3: column 6 (skillId): \"-1\" names an unknown special property (0 none, 1 big "
         "mouth, 2 knight shield, 3 health gained, 4 death revenge)"},
    };
    for (const Case& c : cases) {
        ConfigError e;
        // The path serves two purposes: it appears in the expected message and it picks the table
        // type that reads the text.
        if (c.path == "data/weapons.csv") {
            WeaponConfig w;
            e = w.resetData(parse(c.text, c.path));
        } else {
            EnemyConfig en;
            e = en.resetData(parse(c.text, c.path));
        }
        EXPECT_EQ(e, c.message) << c.text;
    }
    // Rows that are fine pass (the properties 1..4 and a list of them).
    EnemyConfig ok;
    EXPECT_FALSE(ok.resetData(parse(std::string(kEnemyHeader) + "1,a,1,5,1,0,\"1,2,3,4\"\n", "e.csv")));
}

TEST(PlaneTable, LookupsAndLevelChecks) {
    const std::string header =
        "index,level,shootSpeed,shootFire,moveSpeed,initialPrice,pricePercent,productGoldNumber,name,desc,"
        "percentNumber,jewelAwardNum,buyJewelNum,bulletName\n";
    // The argument fills both index and level, so leaving out a call makes a gap in the levels.
    auto row = [](int level) {
        return std::to_string(level) + "," + std::to_string(level) +
               ",1,10,5,120,0.1,5,P,D,\"20,30,40\",2,10,B\n";
    };
    PlaneMergeConfig planes;
    ASSERT_FALSE(planes.resetData(parse(header + row(1) + row(2) + row(3), "p.csv")));
    EXPECT_EQ(planes.GetPlaneNumber(), 3);
    ASSERT_NE(planes.MaxPlaneInfo(), nullptr);
    EXPECT_EQ(planes.MaxPlaneInfo()->index, 3);
    EXPECT_EQ(planes.GetPlaneMergeInfo(2)->PercentValues(), (std::vector<int32_t>{20, 30, 40}));
    // Loading accepts any number of levels; the required 40 is checked by Validate alone. That
    // lets the small tables in this test load and answer lookups.
    EXPECT_EQ(planes.Validate(), "p.csv: 3 plane levels, the game needs 40");

    ASSERT_FALSE(planes.resetData(parse(header + row(1) + row(3), "p.csv")));
    // This table is also far short of 40 levels, yet the gap is what gets reported, so the order
    // of the levels is checked before their number.
    EXPECT_EQ(planes.Validate(),
              "p.csv:3: plane level 2 expected here, found 3 (levels run 1, 2, 3 ... in order)");

    // Digits followed by other characters do not count as a number: "12x" is refused and not read
    // as 12.
    EXPECT_EQ(planes.resetData(parse(header + "1,1,1,10,5,12x,0.1,5,P,D,\"1,2,3\",2,10,B\n", "p.csv")),
              "p.csv:2: column 5 (initialPrice): \"12x\" is not an integer");
    EXPECT_EQ(planes.resetData(parse(header + "1,1,fast,10,5,120,0.1,5,P,D,\"1,2,3\",2,10,B\n", "p.csv")),
              "p.csv:2: column 2 (shootSpeed): \"fast\" is not a number");
}

TEST(TipsTable, DrawsEverySentenceAndNothingElse) {
    MessageTipsConfig tips;
    eng::Random rng(7);
    // A table without sentences answers with an empty string, so a caller may ask before anything
    // is loaded.
    EXPECT_EQ(tips.GetMsg(rng), "");
    // Outside quotes the comma splits the sentence into two cells, while the header names one
    // column. A sentence with a comma has to be quoted, as in the load below.
    EXPECT_EQ(tips.resetData(parse("msg\nUnquoted, with a comma\n", "t.csv")),
              "t.csv:2: expected 1 cells, found 2");
    ASSERT_FALSE(tips.resetData(parse("msg\n\"First, quoted\"\nSecond\nThird\n")));
    ASSERT_EQ(tips.list(), (std::vector<std::string>{"First, quoted", "Second", "Third"}));
    std::set<std::string> seen;
    // With three sentences and even draws, 200 tries make a missing one practically impossible,
    // and the fixed seed keeps the outcome the same on each run.
    for (int i = 0; i < 200; ++i) seen.insert(tips.GetMsg(rng));
    EXPECT_EQ(seen, (std::set<std::string>{"First, quoted", "Second", "Third"}));
}

// The shipped data must load and give the game what it relies on.
class ShippedData : public ::testing::Test {
protected:
    void SetUp() override {
        const ConfigError e = loadGameTables(VX_TEST_DATA_DIR, tables);
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to read
        // tables that failed to load.
        ASSERT_FALSE(e) << *e;
    }
    GameTables tables;
};

TEST_F(ShippedData, PlanesMakeAnIdleEconomy) {
    const PlaneMergeConfig& p = tables.planes;
    // This has to be fatal: the loop below dereferences the lookup for every level up to 40
    // without a null check.
    ASSERT_EQ(p.GetPlaneNumber(), 40);
    EXPECT_EQ(p.MaxPlaneInfo()->index, 40);
    // A lone level-1 plane earns at least a coin a second (income is the board's sum / 5).
    EXPECT_GE(p.GetPlaneMergeInfo(1)->productGoldNumber / 5, 1);
    for (int l = 2; l <= 40; ++l) {
        const PlaneMergeInfo& lo = *p.GetPlaneMergeInfo(l - 1);
        const PlaneMergeInfo& hi = *p.GetPlaneMergeInfo(l);
        const double priceGrowth =
            static_cast<double>(hi.initialPrice) / static_cast<double>(lo.initialPrice);
        const double incomeGrowth =
            static_cast<double>(hi.productGoldNumber) / static_cast<double>(lo.productGoldNumber);
        EXPECT_GT(priceGrowth, 2.0) << "merging two must be cheaper than buying level " << l;
        EXPECT_LT(priceGrowth, 2.5) << l;
        EXPECT_GT(incomeGrowth, 1.9) << l;
        // Payback is price divided by income, so it rises from one level to the next exactly when
        // price grows faster than income. This line is what makes it grow; the bounds below only
        // limit its size.
        EXPECT_LT(incomeGrowth, priceGrowth) << l;
        // Payback (seconds to earn the base price) grows, but stays within a quarter of an hour.
        const double payback =
            5.0 * static_cast<double>(hi.initialPrice) / static_cast<double>(hi.productGoldNumber);
        EXPECT_GT(payback, 60.0) << l;
        EXPECT_LT(payback, 900.0) << l;
        EXPECT_GE(hi.shootFire, lo.shootFire) << l;
        EXPECT_GE(hi.shootSpeed, lo.shootSpeed) << l;
        EXPECT_EQ(hi.level, l);
    }
}

TEST_F(ShippedData, StagesRampUpAndUseEveryTier) {
    const StageConfig& s = tables.stages;
    // Fatal because the lambda below dereferences GetInfo unchecked, and it is called for stages
    // up to 120.
    ASSERT_GE(s.GetStageCount(), 120);
    // Adds up the enemies of all waves in a stage, so the comparisons below measure its total size
    // and not its number of waves.
    auto enemiesOf = [&](int id) {
        size_t n = 0;
        for (const auto& w : s.GetInfo(id)->enemyGroups) n += w.list.size();
        return n;
    };
    EXPECT_LT(enemiesOf(1), enemiesOf(60));
    EXPECT_LT(enemiesOf(60), enemiesOf(120));
    std::set<int> tiers;
    for (const EnemyInfo& e : tables.enemies.lists()) tiers.insert(e.hpType);
    // Each tier from 1 to 6 needs at least one enemy. Tiers outside that range would not fail
    // here.
    for (int t = 1; t <= 6; ++t) EXPECT_TRUE(tiers.count(t)) << t;
    EXPECT_EQ(tables.weapons.weaponInfos().size(), 5u);
    EXPECT_GE(tables.tasks.GetTaskNumber(), 11);
    EXPECT_FALSE(tables.tips.list().empty());
}

}  // namespace
}  // namespace vx
