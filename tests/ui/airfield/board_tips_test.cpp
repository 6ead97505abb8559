#include "ui/airfield/board_tips.h"

#include <gtest/gtest.h>

#include "core/config/plane_merge_config.h"
#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "game/interface_builders.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "services/ad_control.h"
#include "services/advertise_mgr.h"
#include "support/window_manager_root.h"
#include "ui/kit/ui_effect_mgr.h"
#include "ui/kit/ui_mgr.h"

namespace vx {
namespace {

class BoardTipsTest : public ::testing::Test {
protected:
    void start(int maxLevel) {
        s->prefs().setInt(PlaneMergeMgr::Key_Vantorix_MaxUnlockPlaneLevel, maxLevel);
        PlaneMergeMgr::Instance().LoadingData(1, false);
        MergeMgr::Instance().LoadingData(false);
        test::WindowManagerRoot ui = test::windowManagerRoot(s->world());
        eng::SceneObject& root = *ui.root;
        mgr = ui.mgr;
        registerInterface(*mgr);
        eng::uiElement(root, "Effects").add<UIEffectMgr>();
        root.setActive(true);
        s->frame(1.0 / 60);
        unlock = mgr->tip(UITipId::UnLockTip)->owner().get<UnLockTip>();
        levelUp = mgr->tip(UITipId::FreeLevelUpTip)->owner().get<FreeLevelUpTip>();
        placed =
            AdvertiseMgr::Instance().OnFastBuyLevelUpEvent.subscribe([this](int l) { answers.push_back(l); });
    }
    void press(const char* path) { s->world().find(path)->get<eng::Button>()->click(); }
    std::string text(const char* path) const { return s->world().find(path)->get<eng::Text>()->text; }
    void video(EventCode code, bool ok) { AdControl::Instance().eventDic()->Execute(code, ok); }
    int64_t gems() const { return CurrencyMgr::Instance().GetJewel(); }
    int64_t reward(int level) const {
        return PlaneMergeMgr::Instance().GetPlaneMergeInfo(level)->jewelAwardNum;
    }

    std::unique_ptr<GameSession> s = GameSession::forTests();
    UIMgr* mgr = nullptr;
    UnLockTip* unlock = nullptr;
    FreeLevelUpTip* levelUp = nullptr;
    std::vector<int> answers;
    Subscription placed;
};

TEST_F(BoardTipsTest, TheNewPlaneTipShowsTheLevelItsRewardAndTheSlotMarker) {
    start(4);
    mgr->ShowTip(UITipId::UnLockTip, Params::Factory::Create(5));
    EXPECT_EQ(text("UnLockTip/Panel/JewelNum"), "x" + std::to_string(reward(5)));
    EXPECT_EQ(text("UnLockTip/Panel/Level"), "Lv.5");
    EXPECT_EQ(text("UnLockTip/Panel/Name"), PlaneMergeMgr::Instance().GetPlaneMergeInfo(5)->name);
    EXPECT_TRUE(s->world().find("UnLockTip/Panel/SlotAward")->activeSelf());  // level 5 opens a slot
    for (eng::Image* img : unlock->imageArray) EXPECT_EQ(img->sprite, "plane_4");
    mgr->ShowTip(UITipId::UnLockTip, Params::Factory::Create(4));
    EXPECT_FALSE(s->world().find("UnLockTip/Panel/SlotAward")->activeSelf());
}

TEST_F(BoardTipsTest, CollectingPaysTheGemsOnceAndCloses) {
    start(4);
    mgr->ShowTip(UITipId::UnLockTip, Params::Factory::Create(5));
    const int64_t before = gems();
    press("UnLockTip/Panel/CollectButton");
    press("UnLockTip/Panel/CollectButton");  // during the closing animation
    video(EventCode::UnLocakPlaneDouble, true);
    EXPECT_EQ(gems(), before + reward(5));
    s->advance(0.4);
    EXPECT_FALSE(unlock->owner().activeSelf());
    video(EventCode::UnLocakPlaneDouble, true);  // closed: no longer listening
    EXPECT_EQ(gems(), before + reward(5));
}

// The card shows one number beside the gem, and Collect pays exactly that, from the first new plane on.
TEST_F(BoardTipsTest, TheGemsOnTheCardAreTheGemsCollected) {
    start(1);
    for (int level : {2, 3, 9}) {
        SCOPED_TRACE(level);
        mgr->ShowTip(UITipId::UnLockTip, Params::Factory::Create(level));
        const std::string shown = text("UnLockTip/Panel/JewelNum");
        ASSERT_EQ(shown.rfind("x", 0), 0u) << shown;
        const int64_t before = gems();
        press("UnLockTip/Panel/CollectButton");
        EXPECT_EQ(std::to_string(gems() - before), shown.substr(1));
        EXPECT_EQ(gems() - before, reward(level));
        s->advance(0.5);
    }
}

TEST_F(BoardTipsTest, AWatchedVideoDoublesTheGemsAndAFailedOneStillPaysThemOnce) {
    start(4);
    for (const bool watched : {true, false}) {
        mgr->ShowTip(UITipId::UnLockTip, Params::Factory::Create(5));
        const int64_t before = gems();
        press("UnLockTip/Panel/VedioButton");
        video(EventCode::UnLocakPlaneDouble, watched);
        press("UnLockTip/Panel/CollectButton");
        EXPECT_EQ(gems(), before + (watched ? 2 : 1) * reward(5)) << watched;
        s->advance(0.4);
    }
}

TEST_F(BoardTipsTest, TheFreeLevelUpOffersABetterPlaneAndAnswersOnce) {
    start(10);
    mgr->ShowTip(UITipId::FreeLevelUpTip, Params::Factory::Create(5));
    EXPECT_EQ(levelUp->targetPlaneLevel, 7);  // highest level 10: three below it
    EXPECT_EQ(text("FreeLevelUpTip/Panel/CurLevel"), "Lv.5");
    EXPECT_EQ(text("FreeLevelUpTip/Panel/HighLevel"), "Lv.7");
    press("FreeLevelUpTip/Panel/VedioButton");
    EXPECT_TRUE(answers.empty());  // nothing until the video reports
    video(EventCode::FastBuyFreeUp, true);
    press("FreeLevelUpTip/Panel/CloseButton");
    EXPECT_EQ(answers, std::vector<int>{7});
    s->advance(0.4);
    EXPECT_FALSE(levelUp->owner().activeSelf());
}

TEST_F(BoardTipsTest, DecliningTheLevelUpPlacesThePlaneThatWasBought) {
    start(10);
    for (const char* how : {"FreeLevelUpTip/Panel/CloseButton", "video"}) {
        answers.clear();
        mgr->ShowTip(UITipId::FreeLevelUpTip, Params::Factory::Create(5));
        if (std::string(how) == "video")
            video(EventCode::FastBuyFreeUp, false);
        else
            press(how);
        press("FreeLevelUpTip/Panel/NoThanksButton");
        EXPECT_EQ(answers, std::vector<int>{5}) << how;
        s->advance(0.4);
    }
}

TEST_F(BoardTipsTest, ShownAgainWithoutALevelItPaysNothing) {
    start(4);
    mgr->ShowTip(UITipId::UnLockTip, Params::Factory::Create(5));
    press("UnLockTip/Panel/CollectButton");
    s->advance(0.4);
    const int64_t before = gems();
    mgr->ShowTip(UITipId::UnLockTip, nullptr);
    press("UnLockTip/Panel/CollectButton");
    s->advance(0.4);
    EXPECT_EQ(gems(), before);
    EXPECT_FALSE(unlock->owner().activeSelf());
    mgr->ShowTip(UITipId::FreeLevelUpTip, nullptr);
    press("FreeLevelUpTip/Panel/CloseButton");
    s->advance(0.4);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(levelUp->owner().activeSelf());
}

TEST_F(BoardTipsTest, AParameterOfTheWrongKindChangesNothing) {
    start(4);
    mgr->ShowTip(UITipId::UnLockTip, Params::Factory::Create(5));
    s->recentLog.clear();
    mgr->ShowTip(UITipId::UnLockTip, Params::Factory::Create(std::string("five")));
    EXPECT_EQ(unlock->_planeID, 5);
    EXPECT_EQ(s->recentLog.size(), 1u);
    const int64_t before = gems();
    press("UnLockTip/Panel/CollectButton");
    EXPECT_EQ(gems(), before + reward(5));
}

}  // namespace
}  // namespace vx
