#include "ui/airfield/buy_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "core/common.h"
#include "core/config/plane_merge_config.h"
#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "core/timer_mgr.h"
#include "engine/scene/world.h"
#include "game/game_scene.h"
#include "game/launch.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "presentation/sound_sys.h"
#include "progression/air_box_mgr.h"
#include "progression/guide_mgr.h"
#include "services/advertise_mgr.h"
#include "support/main_screen.h"
#include "support/scene_helpers.h"
#include "ui/airfield/board_targets.h"
#include "ui/airfield/main_window.h"
#include "ui/kit/tips.h"
#include "ui/kit/ui_mgr.h"

namespace vx {
namespace {

constexpr double kFrame = 1.0 / 60;

// The game scene of a returning player whose board and catalogue the test sets.
class BuyPanelTest : public test::MainScreen {
protected:
    void start(const std::string& board, int maxLevel, int64_t gold, const std::string& guide = "5") {
        returningPlayer();
        eng::PrefsStore& p = s->prefs();
        p.setString("Key_Corvane_GuideStatue", guide);
        p.setString(MergeMgr::Key_Vantorix_MergeInfo, board);
        p.setInt(MergeMgr::Key_Corvane_CurVacancyNum,
                 static_cast<int>(Common::SplitNonEmpty(board, ';').size()));
        p.setInt(PlaneMergeMgr::Key_Vantorix_MaxUnlockPlaneLevel, maxLevel);
        p.setInt(PlaneMergeMgr::Key_Vantorix_CurPlaneLevel, maxLevel);
        p.setString(CurrencyMgr::Key_Vantorix_GoldNumber, std::to_string(gold));
        startGame();
        if (HasFatalFailure()) return;
        panel = MergePanel::Instance();
        ASSERT_NE(panel, nullptr);
    }
    void beforeFirstFrame(Launch& l) override {
        mgr = l.uiMgr->get<UIMgr>();
        // A stand-in for the free level-up tip, should the game not have its own.
        bool haveTip = false;
        for (NewUITip* t : mgr->uiTips) haveTip = haveTip || t->tip == UITipId::FreeLevelUpTip;
        if (!haveTip) {
            eng::SceneObject& o = eng::uiElement(*l.uiMgr, "StandInFreeLevelUpTip");
            o.setActive(false);
            mgr->uiTips.push_back(&o.add<NewUITip>(UITipId::FreeLevelUpTip));
        }
    }
    const std::vector<int>& board() { return MergeMgr::Instance().GetPlaneList(); }
    int64_t gold() const { return CurrencyMgr::Instance().GetGold(); }
    int fastBuys() const { return s->prefs().getInt(MergePanel::Key_Corvane_FastBuyTimes, 0); }
    int planes() {
        int n = 0;
        for (int v : board()) n += v > 0;
        return n;
    }
    // The floating notices on screen now.
    std::vector<std::string> notices() const {
        std::vector<std::string> out;
        if (eng::SceneObject* fx = s->world().find("UIRoot/Effects"))
            for (auto& c : fx->children())
                if (auto* t = c->get<ShowTipText>(); t && t->tipText && !c->destroyed())
                    out.push_back(t->tipText->text);
        return out;
    }
    NewUITip& levelUpTip() const { return *mgr->tip(UITipId::FreeLevelUpTip); }
    UIMgr* mgr = nullptr;
    MergePanel* panel = nullptr;
};

TEST_F(BuyPanelTest, TheButtonShowsTheBestValuePlaneAndItsPrice) {
    start("0;0;0;0;0;", 9, 1000000);
    int level = 0;
    const int64_t price = PlaneMergeMgr::Instance().BuyPlaneOptimalSolution(level);
    EXPECT_EQ(panel->curPlaneIndex, level);
    EXPECT_EQ(panel->goldNum, price);
    EXPECT_EQ(panel->buyText->text, Common::ConvertIntToString(price));
    EXPECT_EQ(panel->planeImage->sprite, "plane_" + std::to_string(level));
    EXPECT_FALSE(panel->grayImageGo->activeSelf());
    ASSERT_TRUE(CurrencyMgr::Instance().SpendCurrency(CurrencyType::Gold, gold() - price + 1));
    EXPECT_TRUE(panel->grayImageGo->activeSelf());  // every coin change refreshes the offer
}

TEST_F(BuyPanelTest, AQuickBuyPaysOncePlacesThePlaneOnTheFirstFreeSlotAndRaisesThePrice) {
    start("2;0;0;0;", 2, 100000);
    const int64_t before = gold(), price = panel->goldNum;
    const int level = panel->curPlaneIndex;
    const uint64_t sounds = SoundSys::Instance().played();
    panel->Btn_OnFastBuyClick();
    EXPECT_EQ(gold(), before - price);
    EXPECT_EQ(board()[1], level);
    EXPECT_EQ(planes(), 2);
    EXPECT_EQ(fastBuys(), 1);
    EXPECT_EQ(SoundSys::Instance().played(), sounds + 1);
    EXPECT_EQ(SoundSys::Instance().last(), SoundType::BuyPlane);
    EXPECT_GT(PlaneMergeMgr::Instance().PriceForGold(level), price);
    int offer = 0;
    EXPECT_EQ(panel->goldNum, PlaneMergeMgr::Instance().BuyPlaneOptimalSolution(offer));
    EXPECT_EQ(s->prefs().getString(MergeMgr::Key_Vantorix_MergeInfo), "2;" + std::to_string(level) + ";0;0;");
}

TEST_F(BuyPanelTest, TappingTheButtonBuysAndTheSlotShowsThePlane) {
    start("2;0;0;0;", 2, 100000);
    const int level = panel->curPlaneIndex;
    tap("BuyPanel/BuyButton");
    EXPECT_EQ(fastBuys(), 1);
    EXPECT_EQ(board()[1], level);
    s->advance(0.5);
    EXPECT_EQ(s->world().find("Board/Slot1/Badge/Level")->get<eng::Text>()->text, std::to_string(level));
}

struct RefusalCase {
    const char* board;
    int64_t gold;
    const char* notice;
};

class BuyRefusal : public BuyPanelTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(BuyRefusal, ARefusedBuyPaysNothingPlacesNothingAndSaysWhy) {
    const RefusalCase c = GetParam();
    start(c.board, 3, c.gold);
    const std::vector<int> was = board();
    const int64_t before = gold();
    panel->Btn_OnFastBuyClick();
    EXPECT_EQ(gold(), before);
    EXPECT_EQ(board(), was);
    EXPECT_EQ(fastBuys(), 0);
    const auto shown = notices();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], c.notice);
}

INSTANTIATE_TEST_SUITE_P(Cases, BuyRefusal,
                         ::testing::Values(RefusalCase{"1;2;3;1;", 100000, "Airport is full!"},
                                           RefusalCase{"1;0;0;0;", 10, "Not enough coins!"},
                                           RefusalCase{"1;2;3;1;", 10, "Not enough coins!"}));

TEST_F(BuyPanelTest, AboveLevelSevenTheSixthQuickBuyBecomesTheFreeLevelUpOffer) {
    start("0;0;0;0;0;0;0;0;0;0;0;0;", 8, 10000000);
    s->advance(MergePanel::kFreeLevelUpSeconds + 0.5);
    ASSERT_TRUE(panel->isFreeLevelUp);
    const int before = planes();
    for (int i = 1; i <= 5; ++i) {
        panel->Btn_OnFastBuyClick();
        EXPECT_EQ(planes(), before + i);
        EXPECT_EQ(fastBuys(), i);
    }
    const int64_t coins = gold(), price = panel->goldNum;
    const int offered = panel->curPlaneIndex;
    panel->Btn_OnFastBuyClick();
    EXPECT_EQ(gold(), coins - price);  // the offer is paid for
    EXPECT_EQ(planes(), before + 5);   // the tip places the plane, not the panel
    EXPECT_EQ(fastBuys(), 0);
    EXPECT_FALSE(panel->isFreeLevelUp);
    EXPECT_TRUE(levelUpTip().owner().activeSelf());
    ASSERT_NE(levelUpTip().mParam, nullptr);
    EXPECT_EQ(levelUpTip().mParam->GetInt(), offered);
    EXPECT_NEAR(TimerMgr::Instance().GetCurTimerSeconds(std::string(MergePanel::freeLevelUp)),
                MergePanel::kFreeLevelUpSeconds, 0.01);
    // The tip hands back the plane to place.
    AdvertiseMgr::Instance().OnFastBuyLevelUpEvent(offered + 1);
    EXPECT_EQ(planes(), before + 6);
    // Until the countdown has run again, quick buys are plain purchases.
    levelUpTip().Hide();
    for (int i = 1; i <= 3; ++i) panel->Btn_OnFastBuyClick();
    EXPECT_EQ(fastBuys(), 3);
    EXPECT_FALSE(levelUpTip().owner().activeSelf());
}

TEST_F(BuyPanelTest, APlaneHandedBackOntoAFullBoardWaitsAsACrate) {
    start("1;2;3;1;", 8, 1000);
    AdvertiseMgr::Instance().OnFastBuyLevelUpEvent(5);
    EXPECT_EQ(board(), (std::vector<int>{1, 2, 3, 1}));
    ASSERT_EQ(AirBoxMgr::Instance().GetAirBoxNumber(), 1);
    EXPECT_EQ(AirBoxMgr::Instance().airBoxList().front().boxID, 5);
}

TEST_F(BuyPanelTest, UpToLevelSevenQuickBuysNeverBecomeOffersAndTheCountGrows) {
    start("0;0;0;0;0;0;0;0;0;0;0;0;", 7, 10000000);
    s->advance(MergePanel::kFreeLevelUpSeconds + 0.5);
    for (int i = 0; i < 8; ++i) panel->Btn_OnFastBuyClick();
    EXPECT_EQ(fastBuys(), 8);
    EXPECT_FALSE(levelUpTip().owner().activeSelf());
}

TEST_F(BuyPanelTest, TheFirstFreeShopPurchaseComesAfterThreeSecondsAndLaterOnesAfterTwoMinutes) {
    start("1;0;0;0;", 3, 1000);
    MergePanel::setShopFree(false);
    s->advance(2.5);
    EXPECT_FALSE(MergePanel::isShopFree());
    s->advance(1);
    EXPECT_TRUE(MergePanel::isShopFree());
    EXPECT_EQ(s->prefs().getInt(MergePanel::Key_Corvane_ShopVedioBuy, 0), 1);
    // The marker waits for a plane above level 3.
    EXPECT_FALSE(panel->freeIconGo->activeSelf());

    // The shop takes its purchase and starts the wait again, now the long one.
    MergePanel::setShopFree(false);
    TimerMgr::Instance().RemoveTimerItem(std::string(MergePanel::shopFreeBuy));
    panel->owner().setActive(false);
    panel->owner().setActive(true);
    s->advance(100);
    EXPECT_FALSE(MergePanel::isShopFree());
    s->advance(21);
    EXPECT_TRUE(MergePanel::isShopFree());
}

TEST_F(BuyPanelTest, TheFreeShopMarkerShowsFromLevelFour) {
    start("1;0;0;0;0;", 4, 1000);
    s->advance(3.5);
    EXPECT_TRUE(panel->freeIconGo->activeSelf());
}

TEST_F(BuyPanelTest, TheTrashWakesUpWhileAPlaneIsDraggedAndRestsAfter) {
    start("1;0;0;0;", 1, 1000);
    panel->DeleteButtonSet(true);
    s->advance(0.4);
    EXPECT_TRUE(panel->deleteImageGo->activeSelf());
    EXPECT_FALSE(panel->greyDeleteImageGo->activeSelf());
    EXPECT_NEAR(panel->deleteImageGo->transform().scale.x, 1.3f, 1e-3);
    panel->DeleteButtonSet(false);
    s->advance(0.2);
    EXPECT_TRUE(panel->deleteImageGo->activeSelf());  // shrinking back first
    s->advance(0.3);
    EXPECT_FALSE(panel->deleteImageGo->activeSelf());
    EXPECT_TRUE(panel->greyDeleteImageGo->activeSelf());
}

// Before letting go over the trash the player sees what the sale pays; anywhere else, nothing.
TEST_F(BuyPanelTest, APlaneHeldOverTheTrashShowsWhatSellingItPays) {
    start("7;0;0;0;", 7, 1000);
    using T = eng::InputEvent::Type;
    eng::SceneObject& trash = panel->dropDelete->owner();
    eng::SceneObject* price = trash.find("SellPrice");
    ASSERT_NE(price, nullptr);
    const eng::Vec2 over = eng::rectOf(trash).worldCenter();
    const eng::Vec2 plane = eng::rectOf(*s->world().find("Board/Slot0")).worldCenter();
    const eng::Vec2 empty = eng::rectOf(*s->world().find("Board/Slot1")).worldCenter();
    const eng::Vec2 elsewhere = eng::rectOf(*s->world().find("Board/Slot3")).worldCenter();
    auto to = [&](T type, eng::Vec2 p) { s->frame(kFrame, {test::pointer(type, p)}); };
    const int64_t base = PlaneMergeMgr::Instance().GetPlaneMergeInfo(7)->initialPrice;

    to(T::PointerDown, plane);
    to(T::PointerMove, {plane.x, plane.y + 40});
    to(T::PointerMove, elsewhere);
    EXPECT_FALSE(price->activeSelf());
    to(T::PointerMove, over);
    EXPECT_TRUE(price->activeSelf());
    EXPECT_EQ(price->getInChildren<eng::Text>()->text, "+" + Common::ConvertIntToString(base));
    to(T::PointerMove, elsewhere);  // taken back off the trash
    EXPECT_FALSE(price->activeSelf());
    to(T::PointerMove, over);
    EXPECT_TRUE(price->activeSelf());
    const int64_t before = gold();
    to(T::PointerUp, over);
    EXPECT_FALSE(price->activeSelf());
    EXPECT_EQ(gold() - before, base);
    EXPECT_EQ(board()[0], 0);

    // A finger that carries no plane over the trash shows no price.
    to(T::PointerDown, empty);
    to(T::PointerMove, {empty.x, empty.y + 40});
    to(T::PointerMove, over);
    EXPECT_FALSE(price->activeSelf());
    to(T::PointerUp, over);
}

TEST_F(BuyPanelTest, TheQuickBuyStepOfTheTutorialMovesOnToTheFirstMerge) {
    start("1;0;0;0;", 1, 100000, "3");
    panel->Btn_OnFastBuyClick();
    EXPECT_EQ(GuideMgr::Instance().GetGuideSate(), GuideStep::Four_FirstMerge);
    EXPECT_EQ(s->prefs().getString("Key_Corvane_GuideStatue"), "4");
}

TEST_F(BuyPanelTest, ComingBackFromTheFirstBattleStartsTheQuickBuyStep) {
    start("1;0;0;0;", 1, 100000, "5");
    GuideMgr::Instance().SetGuideState(GuideStep::Two_PlayGame);
    panel->owner().setActive(false);
    panel->owner().setActive(true);
    EXPECT_EQ(GuideMgr::Instance().GetGuideSate(), GuideStep::Three_FastBuy);
}

}  // namespace
}  // namespace vx
