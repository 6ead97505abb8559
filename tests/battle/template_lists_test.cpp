/*
 * Checks name lookup in the enemy, property and bullet lists against a session whose world holds
 * four templates. The fixture registers the templates and empties the log; a test then fills a
 * list, usually indexes it with Deserialize, and looks names up. Results are judged by the address
 * of the returned element and by the lines in the session log.
 */
#include "battle/template_lists.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/game_session.h"
#include "engine/scene/world.h"

namespace vx {
namespace {

class TemplateListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory captures just the pointer, which stays valid after the loop because it
        // refers to a string literal.
        for (const char* name : {"VirusA", "VirusB", "Shield", "Bullet_1"})
            s->world().addTemplate(name, [name](eng::World& w, eng::SceneObject* p) -> eng::SceneObject& {
                return w.create(name, p);
            });
        // Tests count log lines, so lines written during setup must not be left in.
        s->recentLog.clear();
    }
    bool logged(const std::string& line) const {
        for (const auto& l : s->recentLog)
            if (l == line) return true;
        return false;
    }
    std::unique_ptr<GameSession> s = GameSession::forTests();
};

TEST_F(TemplateListsTest, LaterEntryWinsAndEmptyEntriesAreSkippedQuietly) {
    EnemyListConfig list;
    list.modeList = {"VirusA", "", "VirusB", "VirusA"};
    list.Deserialize();
    EXPECT_TRUE(s->recentLog.empty());
    // "VirusA" stands at positions 0 and 3; only the address shows which of the two equal strings
    // was found.
    EXPECT_EQ(list.GetMode("VirusA"), &list.modeList[3]);
    EXPECT_EQ(list.GetMode("VirusB"), &list.modeList[2]);
    EXPECT_TRUE(s->recentLog.empty());
}

TEST_F(TemplateListsTest, MissingNameLogsTheErrorTextAndGivesNothing) {
    EnemyPropertyListConfig props;
    props.modeList = {"Shield"};
    props.Deserialize();
    EXPECT_EQ(props.GetMode("BigMouth"), nullptr);
    EXPECT_TRUE(logged("error: Cannot find image with name BigMouth"));

    BulletListConfig bullets;
    bullets.lists = {"Bullet_1"};
    bullets.Deserialize();
    EXPECT_EQ(bullets.GetbulletMode("Bullet_9"), nullptr);
    EXPECT_TRUE(logged("error: Cannot find bullet with name Bullet_9"));
}

TEST_F(TemplateListsTest, NameWithoutTemplateIsReportedAtIndexingAndNotFound) {
    EnemyListConfig list;
    list.modeList = {"VirusA", "VirusTypo"};
    list.Deserialize();
    ASSERT_EQ(s->recentLog.size(), 1u);
    EXPECT_NE(s->recentLog.front().find("VirusTypo"), std::string::npos);
    EXPECT_EQ(list.GetMode("VirusTypo"), nullptr);
    EXPECT_EQ(list.GetMode("VirusA"), &list.modeList[0]);
}

TEST_F(TemplateListsTest, BulletLookupBeforeIndexingIndexesTheList) {
    BulletListConfig bullets;
    bullets.lists = {"Bullet_1"};
    // Deserialize is not called here, so the lookup itself has to build the index.
    const std::string* found = bullets.GetbulletMode("Bullet_1");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, "Bullet_1");
    EXPECT_NE(s->world().instantiate(*found), nullptr);
}

TEST_F(TemplateListsTest, EmptyListFindsNothing) {
    EnemyListConfig list;
    list.Deserialize();
    EXPECT_EQ(list.GetMode("VirusA"), nullptr);
    EXPECT_TRUE(logged("error: Cannot find image with name VirusA"));
}

}  // namespace
}  // namespace vx
