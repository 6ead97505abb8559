// A refusal says why and where to get more: every gem price points at the free gems, the shop's coin price
// at the gold sources once the player has learnt of them, a full airfield at the ways to make room.
#include <gtest/gtest.h>

#include <string>

#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "game/game_scene.h"
#include "game/launch.h"
#include "merge/plane_merge_mgr.h"
#include "support/main_screen.h"
#include "ui/kit/tips.h"
#include "ui/kit/ui_effect_mgr.h"
#include "ui/kit/ui_mgr.h"

namespace vx {
namespace {

constexpr double kFrame = 1.0 / 60;

// A returning player with no gems and few coins, highest plane level 6 (the shop sells level 3 for coins
// and level 5 for gems), with the game's own dialogs.
class RefusalTest : public test::MainScreen {
protected:
    void start(const char* stageGuide, const char* board = "0;0;0;0;", const char* gold = "10") {
        returningPlayer();
        eng::PrefsStore& p = s->prefs();
        p.setString("Key_Corvane_StageGuide", stageGuide);
        p.setString("Key_Vantorix_MergeInfo", board);
        p.setInt(PlaneMergeMgr::Key_Vantorix_MaxUnlockPlaneLevel, 6);
        p.setInt(PlaneMergeMgr::Key_Vantorix_CurPlaneLevel, 6);
        p.setString("Key_Vantorix_GoldNumber", gold);
        p.setString("Key_Vantorix_JewelNumber", "0");
        p.setString(UIMgr::Key_OffLineEarning, eng::formatDateTime(s->clock().now() - 60));
        startGame();
        if (HasFatalFailure()) return;
        mgr = UIMgr::Instance();
        ASSERT_NE(mgr, nullptr);
    }
    // Every button these refusals are reached by is on the screen when it is tapped.
    void tapShown(const std::string& path) {
        ASSERT_TRUE(at(path).activeInHierarchy()) << path;
        tap(path);
    }
    // The floating notice showing now: its line and the line under it ("" for none).
    std::pair<std::string, std::string> notice() const {
        eng::SceneObject* o = s->world().find("UIRoot/Effects/TipText");
        ShowTipText* t = o && !o->destroyed() ? o->getInChildren<ShowTipText>() : nullptr;
        if (!t || !t->tipText) return {};
        return {t->tipText->text, t->wayText ? t->wayText->text : ""};
    }
    bool open(UIDlgId id) { return mgr->built(id) && mgr->dlg(id)->owner().activeSelf(); }

    UIMgr* mgr = nullptr;
};

TEST_F(RefusalTest, EveryGemPriceNotCoveredPointsAtTheFreeGems) {
    start("1,1,1,1,1,1,1,");
    struct Case {
        UIDlgId dlg;
        const char* button;
    };
    for (Case c : {Case{UIDlgId::AddSpeedDlg, "UIRoot/AddSpeedDlg/Panel/JewelButton"},
                   Case{UIDlgId::TimePropDlg, "UIRoot/TimePropDlg/Panel/ItemGroup/Item1/BuyButton"},
                   Case{UIDlgId::TurnTableDlg, "UIRoot/TurnTableDlg/Panel/JewelButton"},
                   Case{UIDlgId::AirDropBoxDlg, "UIRoot/AirDropBoxDlg/Panel/JewelButton"},
                   Case{UIDlgId::ShopDlg, "UIRoot/ShopDlg/Panel/Scroll/Content/Item5/BuyButton"}}) {
        mgr->ShowDlg(c.dlg);
        s->advance(0.6);
        tapShown(c.button);
        EXPECT_EQ(notice(), std::make_pair(std::string("Not enough gems!"), std::string(kFreeGemsWay)))
            << c.button;
        EXPECT_EQ(CurrencyMgr::Instance().GetJewel(), 0) << c.button;
        EXPECT_TRUE(open(c.dlg)) << c.button << ": the dialog stays for another choice";
        mgr->HideDlg(c.dlg);
        s->advance(3.5);  // the notice goes
        EXPECT_EQ(notice().first, "") << c.button;
    }
    // The way names buttons the main screen has.
    for (const char* button : {"Hub/SignInButton", "Hub/TaskButton", "Hub/WheelButton"}) {
        eng::SceneObject* caption = s->world().find(std::string("UIRoot/MainWindow/") + button + "/Caption");
        ASSERT_NE(caption, nullptr) << button;
        const std::string name = caption->get<eng::Text>()->text;
        EXPECT_NE(std::string(kFreeGemsWay).find(name), std::string::npos) << name;
    }
}

TEST_F(RefusalTest, TheShopsCoinPriceShowsTheSpeedUpHintThenOffersTheGoldSources) {
    struct Case {
        const char* stageGuide;
        bool offered;
    };
    for (Case c : {Case{"0,0,0,0,0,0,0,", false}, Case{"0,0,0,0,0,1,0,", true}}) {
        freshGame();  // one fresh game per case
        start(c.stageGuide);
        mgr->ShowDlg(UIDlgId::ShopDlg);
        s->advance(0.6);
        tapShown("UIRoot/ShopDlg/Panel/Scroll/Content/Item3/BuyButton");
        s->advance(0.5);
        EXPECT_EQ(notice().first, "Not enough coins!") << c.stageGuide;
        EXPECT_EQ(open(UIDlgId::AdditionalDlg), c.offered) << c.stageGuide;
        // Before, the speed-up hint tells of the gold sources.
        EXPECT_EQ(mgr->built(UITipId::GuideHintTip) && mgr->tip(UITipId::GuideHintTip)->owner().activeSelf(),
                  !c.offered)
            << c.stageGuide;
        EXPECT_TRUE(open(UIDlgId::ShopDlg));
        if (!c.offered) continue;
        // Its shop entry leads back to the shop, which is still open under it.
        tapShown("UIRoot/AdditionalDlg/Panel/ShopEntry");
        s->advance(1.6);
        EXPECT_FALSE(open(UIDlgId::AdditionalDlg));
        EXPECT_TRUE(open(UIDlgId::ShopDlg));
    }
}

TEST_F(RefusalTest, AFullAirfieldSaysHowToMakeRoom) {
    start("1,1,1,1,1,1,1,", "1;1;1;1;", "100000");
    for (const char* button :
         {"UIRoot/MainWindow/BuyPanel/BuyButton", "UIRoot/ShopDlg/Panel/Scroll/Content/Item3/BuyButton"}) {
        if (std::string(button).find("ShopDlg") != std::string::npos) {
            mgr->ShowDlg(UIDlgId::ShopDlg);
            s->advance(0.6);
        }
        tapShown(button);
        EXPECT_EQ(notice(), std::make_pair(std::string("Airport is full!"), std::string(kMakeRoomWay)))
            << button;
        EXPECT_EQ(CurrencyMgr::Instance().GetGold(), 100000) << button;
    }
    const std::string sell =
        s->world().find("UIRoot/MainWindow/BuyPanel/Trash/Caption")->get<eng::Text>()->text;
    EXPECT_NE(std::string(kMakeRoomWay).find(sell), std::string::npos) << sell;
}

}  // namespace
}  // namespace vx
