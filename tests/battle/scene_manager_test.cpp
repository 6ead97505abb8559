#include "battle/scene_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/game_session.h"
#include "support/log_lines.h"
#include "support/reopen.h"

namespace vx {
namespace {

// The same device started again: a fresh session over the saved entries.
std::unique_ptr<GameSession> restart(std::unique_ptr<GameSession> old) {
    test::reopen(old);
    return old;
}

using test::errorLines;

TEST(SceneManagerTest, FreshDeviceStartsAtStageOneWithoutWriting) {
    auto s = GameSession::forTests();
    SceneManager::Instance().LoadingData(1, false);
    EXPECT_EQ(SceneManager::Instance().CurLevel(), 1);
    EXPECT_FALSE(s->prefs().hasKey(SceneManager::Key_curLevel));
}

TEST(SceneManagerTest, PassedLevelsSurviveARestart) {
    auto s = GameSession::forTests();
    SceneManager::Instance().LoadingData(1, false);
    SceneManager::Instance().AddCurLevel();
    SceneManager::Instance().AddCurLevel();
    EXPECT_EQ(s->prefs().getInt(SceneManager::Key_curLevel, -1), 3);

    s = restart(std::move(s));
    SceneManager::Instance().LoadingData(1, false);
    EXPECT_EQ(SceneManager::Instance().CurLevel(), 3);
}

TEST(SceneManagerTest, LevelTestPlaysTheGivenStageWithoutSavingIt) {
    auto s = GameSession::forTests();
    s->prefs().setInt(SceneManager::Key_curLevel, 40);
    SceneManager::Instance().LoadingData(7, true);
    EXPECT_EQ(SceneManager::Instance().CurLevel(), 7);
    EXPECT_EQ(s->prefs().getInt(SceneManager::Key_curLevel), 40);
    SceneManager::Instance().AddCurLevel();
    // Starting the test level left the saved 40 alone, but passing it saves 7 + 1 = 8 in its
    // place.
    EXPECT_EQ(s->prefs().getInt(SceneManager::Key_curLevel), 8);
}

TEST(SceneManagerTest, LevelZeroReadsAsOneAndStoresIt) {
    auto s = GameSession::forTests();
    s->prefs().setInt(SceneManager::Key_curLevel, 0);
    // A stored 0 is corrected in the save as well, unlike a negative or wrongly typed level, which
    // also reads as 1 but is left as it was and logged.
    SceneManager::Instance().LoadingData(1, false);
    EXPECT_EQ(SceneManager::Instance().CurLevel(), 1);
    EXPECT_EQ(s->prefs().getInt(SceneManager::Key_curLevel, -1), 1);
}

TEST(SceneManagerTest, DamagedLevelReadsAsOneOnceLoggedAndKeepsTheSave) {
    {
        auto s = GameSession::forTests();
        s->prefs().setString(SceneManager::Key_curLevel, "twelve");  // written under the wrong kind
        SceneManager::Instance().LoadingData(1, false);
        EXPECT_EQ(SceneManager::Instance().CurLevel(), 1);
        EXPECT_EQ(errorLines(*s), 1u);
        EXPECT_EQ(s->prefs().getString(SceneManager::Key_curLevel), "twelve");
    }
    {
        auto s = GameSession::forTests();
        s->prefs().setInt(SceneManager::Key_curLevel, -4);
        // Comparing the number of writes would also catch a rewrite of the same value, which
        // reading the level back would not show.
        const auto writes = s->prefs().writeCount();
        SceneManager::Instance().LoadingData(1, false);
        EXPECT_EQ(SceneManager::Instance().CurLevel(), 1);
        EXPECT_EQ(errorLines(*s), 1u);
        EXPECT_EQ(s->prefs().writeCount(), writes);
    }
}

TEST(SceneManagerTest, ReadingBeforeStartUpTakesTheSavedLevel) {
    auto s = GameSession::forTests();
    s->prefs().setInt(SceneManager::Key_curLevel, 12);
    // LoadingData is not called here: the first read fetches the saved 12 by itself, so the next
    // level stored is 13 and not 2.
    EXPECT_EQ(SceneManager::Instance().CurLevel(), 12);
    SceneManager::Instance().AddCurLevel();
    EXPECT_EQ(s->prefs().getInt(SceneManager::Key_curLevel), 13);
}

}  // namespace
}  // namespace vx
