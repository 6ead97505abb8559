#include "progression/guide_mgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_session.h"
#include "support/reopen.h"

namespace vx {
namespace {

class GuideMgrTest : public ::testing::Test {
protected:
    void restart() {
        test::reopen(s);
        GuideMgr::Instance().LoadingData();
    }
    std::string stored(std::string_view key) { return s->prefs().getString(key); }
    size_t errorLines() const {
        size_t n = 0;
        for (const auto& line : s->recentLog)
            if (line.rfind("error: ", 0) == 0) ++n;
        return n;
    }

    std::unique_ptr<GameSession> s = GameSession::forTests();
};

TEST_F(GuideMgrTest, FirstStartIsStepOneWithSevenUnseenHintsStored) {
    GuideMgr& g = GuideMgr::Instance();
    g.LoadingData();
    EXPECT_EQ(g.GetGuideSate(), GuideStep::One_FirstPlayGame);
    ASSERT_TRUE(g.stageGuideList());
    EXPECT_EQ(*g.stageGuideList(), std::vector<int>(7, 0));
    // A first start stores the flags but not the step, whose key stays absent until a step is set.
    EXPECT_EQ(stored(GuideMgr::Key_Corvane_StageGuide), "0,0,0,0,0,0,0");
    EXPECT_FALSE(s->prefs().hasKey(GuideMgr::Key_Corvane_GuideStatue));
    EXPECT_EQ(g.ReturnGuideListCount(), 7);
}

TEST_F(GuideMgrTest, StepAndSeenHintsSurviveARestart) {
    GuideMgr::Instance().LoadingData();
    GuideMgr::Instance().SetGuideState(GuideStep::Four_FirstMerge);
    // TimeProp is the third flag. Rewriting the list leaves a comma at the end, which the first
    // stored form lacks; both forms must load as seven flags.
    GuideMgr::Instance().ChangeStageGuide(GuideStageType::TimeProp);
    EXPECT_EQ(stored(GuideMgr::Key_Corvane_GuideStatue), "4");
    EXPECT_EQ(stored(GuideMgr::Key_Corvane_StageGuide), "0,0,1,0,0,0,0,");

    restart();
    GuideMgr& g = GuideMgr::Instance();
    EXPECT_EQ(g.GetGuideSate(), GuideStep::Four_FirstMerge);
    EXPECT_TRUE(g.IsFinishGuideStage(GuideStageType::TimeProp));
    EXPECT_FALSE(g.IsFinishGuideStage(GuideStageType::FirstFinishTask));
    EXPECT_EQ(errorLines(), 0u);
}

TEST_F(GuideMgrTest, TestPretreatmentBeforeLoadingIsWhatLoads) {
    // The step is set before anything is loaded, and loading must keep it instead of going back to
    // step one.
    GuideMgr::Instance().SetGuideState(GuideStep::Finish);
    GuideMgr::Instance().LoadingData();
    EXPECT_EQ(GuideMgr::Instance().GetGuideSate(), GuideStep::Finish);
}

TEST_F(GuideMgrTest, LevelLimitHintsHaveNoFlag) {
    GuideMgr& g = GuideMgr::Instance();
    g.LoadingData();
    // The count is taken after loading, because the first load itself writes the seven zeros.
    const auto writes = s->prefs().writeCount();
    g.ChangeStageGuide(GuideStageType::LevelLimit27);
    g.ChangeStageGuide(GuideStageType::None);
    EXPECT_FALSE(g.IsFinishGuideStage(GuideStageType::LevelLimit27));
    EXPECT_EQ(s->prefs().writeCount(), writes);
}

TEST_F(GuideMgrTest, MarkingBeforeTheFlagsAreLoadedWritesNothing) {
    // LoadingData has not run, so there is no list to mark: the call logs an error and stores
    // nothing, and asking for the flag answers false.
    GuideMgr::Instance().ChangeStageGuide(GuideStageType::Trash);
    EXPECT_FALSE(s->prefs().hasKey(GuideMgr::Key_Corvane_StageGuide));
    ASSERT_FALSE(s->recentLog.empty());
    EXPECT_EQ(s->recentLog.back(), "error: The list data is null or not instance!");
    EXPECT_FALSE(GuideMgr::Instance().IsFinishGuideStage(GuideStageType::Trash));
}

TEST_F(GuideMgrTest, EveryListenerLearnsTheCurrentStep) {
    GuideMgr& g = GuideMgr::Instance();
    g.LoadingData();
    std::vector<GuideStep> heard;
    Subscription sub = g.OnGuideEvent.subscribe([&](GuideStep st) { heard.push_back(st); });
    g.UpdateGuideEvent();
    // Setting a step does not tell the listeners by itself. Had it done so, three steps would have
    // been heard and not two.
    g.SetGuideState(GuideStep::Two_PlayGame);
    g.UpdateGuideEvent();
    EXPECT_EQ(heard, (std::vector<GuideStep>{GuideStep::One_FirstPlayGame, GuideStep::Two_PlayGame}));
}

TEST_F(GuideMgrTest, DamagedStepStartsTheTutorialWithoutTouchingTheSave) {
    // "9" and "0" are numbers but no valid step, "x" is no number, and "5.0" is not a whole number
    // as written.
    for (const char* text : {"9", "0", "x", "5.0"}) {
        s.reset();
        s = GameSession::forTests();
        s->prefs().setString(GuideMgr::Key_Corvane_GuideStatue, text);
        // Good flags are stored as well, so the single error line and the unchanged write count
        // concern the step alone.
        s->prefs().setString(GuideMgr::Key_Corvane_StageGuide, "0,0,0,0,0,0,0,");
        const auto writes = s->prefs().writeCount();
        GuideMgr::Instance().LoadingData();
        EXPECT_EQ(GuideMgr::Instance().GetGuideSate(), GuideStep::One_FirstPlayGame) << text;
        EXPECT_EQ(errorLines(), 1u) << text;
        EXPECT_EQ(s->prefs().writeCount(), writes) << text;
    }
}

TEST_F(GuideMgrTest, DamagedFlagsKeepTheirPlaces) {
    struct Case {
        const char* text;
        std::vector<int> flags;
        bool logged;
    };
    // Blanks and commas both separate, and empty pieces vanish, so "1 1,,0 0 0 0 1," still gives
    // seven flags. An unreadable "x" counts as 0 in its own place, so the flags after it do not
    // shift. A short list such as "1,1" is filled up with zeros and logged.
    const Case cases[] = {
        {"0,1,0,0,0,1,0", {0, 1, 0, 0, 0, 1, 0}, false},
        {"1 1,,0 0 0 0 1,", {1, 1, 0, 0, 0, 0, 1}, false},
        {"0,x,1,0,0,0,1,", {0, 0, 1, 0, 0, 0, 1}, true},
        {"1,1", {1, 1, 0, 0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        s.reset();
        s = GameSession::forTests();
        s->prefs().setString(GuideMgr::Key_Corvane_StageGuide, c.text);
        const auto writes = s->prefs().writeCount();
        GuideMgr::Instance().LoadingData();
        ASSERT_TRUE(GuideMgr::Instance().stageGuideList()) << c.text;
        EXPECT_EQ(*GuideMgr::Instance().stageGuideList(), c.flags) << c.text;
        EXPECT_EQ(errorLines(), c.logged ? 1u : 0u) << c.text;
        EXPECT_EQ(s->prefs().writeCount(), writes) << c.text;
    }
}

TEST_F(GuideMgrTest, FlagsStoredUnderAnotherKindAreLeftAlone) {
    // The key holds a number where text is expected. The manager works with seven zeros in memory,
    // but the stored 3 must survive.
    s->prefs().setInt(GuideMgr::Key_Corvane_StageGuide, 3);
    const auto writes = s->prefs().writeCount();
    GuideMgr::Instance().LoadingData();
    EXPECT_EQ(*GuideMgr::Instance().stageGuideList(), std::vector<int>(7, 0));
    EXPECT_EQ(errorLines(), 1u);
    EXPECT_EQ(s->prefs().writeCount(), writes);
    EXPECT_EQ(s->prefs().getInt(GuideMgr::Key_Corvane_StageGuide), 3);
}

TEST_F(GuideMgrTest, EmptyFlagsAreStoredAsSevenZeros) {
    // Only separators are stored here, which counts as empty and not as damaged, so the seven
    // zeros are written back as on a first start.
    s->prefs().setString(GuideMgr::Key_Corvane_StageGuide, " , ");
    GuideMgr::Instance().LoadingData();
    EXPECT_EQ(*GuideMgr::Instance().stageGuideList(), std::vector<int>(7, 0));
    EXPECT_EQ(stored(GuideMgr::Key_Corvane_StageGuide), "0,0,0,0,0,0,0");
}

}  // namespace
}  // namespace vx
