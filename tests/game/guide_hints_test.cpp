// The one-time hints after the tutorial and the gold-sources dialog on the whole start-up: when a hint
// shows, what its confirm lights and marks, that a seen hint stays seen across a restart, and the jumps
// of the gold-sources dialog with their markers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/config/game_tables.h"
#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "engine/render/draw_list.h"
#include "engine/store/prefs_store.h"
#include "engine/ui/ui.h"
#include "game/game_scene.h"
#include "game/launch.h"
#include "presentation/art/palette.h"
#include "progression/additional_mgr.h"
#include "progression/guide_mgr.h"
#include "services/ads_manager.h"
#include "services/local_services.h"
#include "support/main_screen.h"
#include "ui/airfield/main_window.h"
#include "ui/kit/ui_mgr.h"
#include "ui/rewards/additional_dlg.h"
#include "ui/rewards/task_options.h"
#include "ui/tutorial/guide_hint_tip.h"
#include "ui/tutorial/guide_stage_driver.h"

namespace vx {
namespace {

class GuideHintsTest : public test::MainScreen {
protected:
    void SetUp() override {
        s->prefs().setString(GuideMgr::Key_Corvane_GuideStatue, "5");  // the tutorial is behind us
        boot();
    }

    void boot() { startGame({}, 0.5); }
    // The game is closed and opened again on what it saved.
    void restart() { reopen(); }

    bool shown(const std::string& path) const {
        eng::SceneObject* o = s->world().find(path);
        return o && o->activeInHierarchy();
    }
    MainWindow& mw() const { return *MainWindow::Instance(); }
    GuideHintTip* tip() const {
        eng::SceneObject* o = s->world().find("GuideHintTip");
        return o ? o->get<GuideHintTip>() : nullptr;
    }
    std::string text(const std::string& path) const {
        eng::SceneObject* o = s->world().find(path);
        return o && o->get<eng::Text>() ? o->get<eng::Text>()->text : "<none>";
    }
    void closeHint() {
        if (tip() && shown("GuideHintTip")) UIMgr::Instance()->HideTip(UITipId::GuideHintTip);
        s->advance(0.5);
    }
};

// Every flagged hint: shown with its texts once the tutorial is over and while not seen, never otherwise.
TEST_F(GuideHintsTest, FlaggedHintsShowOnlyAfterTheTutorialAndUntilSeen) {
    struct Case {
        GuideStageType type;
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        {GuideStageType::FirstFinishTask, "Quest Completed!", "Go to claim rewards!"},
        {GuideStageType::LuckyTurnTable, "Not enough resources!", "Free gifts in Lucky Roll!"},
        {GuideStageType::TimeProp, "Use Diamonds exchange coins!", "Time props in the side menu!"},
        {GuideStageType::HightPlaneTest, "Don't give up!", "Free Items could help you pass levels!"},
        {GuideStageType::FirstShopBuy, "Free planes in Shop!", "Don't miss items!"},
        {GuideStageType::GoldAddSpeed, "Not enough coins?", "Speed up your earnings!"},
    };
    CurrencyMgr::Instance().SpendCurrency(CurrencyType::Gold, CurrencyMgr::Instance().GetGold());  // short
    closeHint();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        GuideMgr::Instance().SetGuideState(GuideStep::Four_FirstMerge);
        mw().JudgeGuideStageCondition(c.type);
        s->advance(0.5);
        EXPECT_FALSE(shown("GuideHintTip")) << "before the tutorial's end";

        GuideMgr::Instance().SetGuideState(GuideStep::Finish);
        mw().JudgeGuideStageCondition(c.type);
        s->advance(0.5);
        ASSERT_TRUE(shown("GuideHintTip"));
        EXPECT_EQ(text("GuideHintTip/Panel/Title"), c.title);
        EXPECT_EQ(text("GuideHintTip/Panel/Message"), c.message);
        closeHint();

        GuideMgr::Instance().ChangeStageGuide(c.type);
        mw().JudgeGuideStageCondition(c.type);
        s->advance(0.5);
        EXPECT_FALSE(shown("GuideHintTip")) << "once seen";
    }
}

// The wheel's hint says the player is short: with the coins for the next plane it does not come, and
// stays unseen until it is true.
TEST_F(GuideHintsTest, TheShortOfResourcesHintComesOnlyWhenTheCoinsDoNotBuyTheNextPlane) {
    closeHint();
    CurrencyMgr& c = CurrencyMgr::Instance();
    c.AddCurrency(CurrencyType::Gold, 1'000'000);
    mw().JudgeGuideStageCondition(GuideStageType::LuckyTurnTable);
    s->advance(0.5);
    EXPECT_FALSE(shown("GuideHintTip"));
    EXPECT_FALSE(GuideMgr::Instance().IsFinishGuideStage(GuideStageType::LuckyTurnTable));
    c.SpendCurrency(CurrencyType::Gold, c.GetGold());
    mw().JudgeGuideStageCondition(GuideStageType::LuckyTurnTable);
    s->advance(0.5);
    ASSERT_TRUE(shown("GuideHintTip"));
    EXPECT_EQ(text("GuideHintTip/Panel/Title"), "Not enough resources!");
}

// Confirming the time-prop hint opens the side menu and lights its entry for four seconds; the hint is
// seen for good, across a restart too.
TEST_F(GuideHintsTest, TimePropHintOpensTheMenuGlowsAndNeverReturns) {
    closeHint();
    mw().JudgeGuideStageCondition(GuideStageType::TimeProp);
    s->advance(0.5);
    ASSERT_TRUE(shown("GuideHintTip"));
    tip()->Btn_OnSureClick();
    s->advance(0.5);
    EXPECT_FALSE(shown("GuideHintTip"));
    EXPECT_EQ(mw()._taskOptions->moveState, TaskOptions::MoveState::End);
    EXPECT_TRUE(shown("SideRect/TimePropEntry/Glow"));
    EXPECT_FALSE(shown("SideRect/TaskEntry/Glow"));
    {
        // The glow rings its button: nothing of it lies over the face, which stays as bright as ever.
        const eng::RectF face = eng::rectOf(*s->world().find("SideRect/TimePropEntry")).worldRect();
        eng::DrawList dl;
        eng::Canvas::drawAll(s->world(), dl);
        const eng::Color gold = palette::Gold.withAlpha(0.6f);
        int lit = 0;
        for (const eng::DrawCmd& c : dl.cmds) {
            if (c.kind != eng::DrawKind::Rect || c.color != gold) continue;
            ++lit;
            const float ox = std::min(c.rect.x + c.rect.w, face.x + face.w) - std::max(c.rect.x, face.x);
            const float oy = std::min(c.rect.y + c.rect.h, face.y + face.h) - std::max(c.rect.y, face.y);
            EXPECT_FALSE(ox > 1 && oy > 1) << "the glow covers the face";
        }
        EXPECT_GT(lit, 0);
    }
    EXPECT_TRUE(GuideMgr::Instance().IsFinishGuideStage(GuideStageType::TimeProp));
    s->advance(3.0);
    EXPECT_TRUE(shown("SideRect/TimePropEntry/Glow")) << "still within the four seconds";
    s->advance(1.0);
    EXPECT_FALSE(shown("SideRect/TimePropEntry/Glow"));

    restart();
    closeHint();
    EXPECT_TRUE(GuideMgr::Instance().IsFinishGuideStage(GuideStageType::TimeProp));
    mw().JudgeGuideStageCondition(GuideStageType::TimeProp);
    s->advance(0.5);
    EXPECT_FALSE(shown("GuideHintTip"));
}

// The level-limit tips explain a blocked start each time: their confirm marks nothing.
TEST_F(GuideHintsTest, LevelLimitTipsAreNeverMarked) {
    closeHint();
    const std::vector<int> before = *GuideMgr::Instance().stageGuideList();
    for (int type = static_cast<int>(GuideStageType::LevelLimit20);
         type <= static_cast<int>(GuideStageType::LevelLimit37); ++type) {
        SCOPED_TRACE(type);
        for (int round = 0; round < 2; ++round) {
            UIMgr::Instance()->ShowTip(UITipId::GuideHintTip, Params::Factory::Create(type));
            s->advance(0.5);
            ASSERT_TRUE(shown("GuideHintTip"));
            EXPECT_EQ(text("GuideHintTip/Panel/Title"), "Plane level too low");
            EXPECT_NE(text("GuideHintTip/Panel/Message").find("Merge plane to level"), std::string::npos);
            tip()->Btn_OnSureClick();
            s->advance(0.5);
        }
    }
    EXPECT_EQ(*GuideMgr::Instance().stageGuideList(), before);
}

// A hint target lights for its own hint only and marks it seen, except the trash's, which may come back;
// another hint or a press of the button itself puts the glow out.
TEST_F(GuideHintsTest, HintTargetsGlowForTheirOwnHintAndMarkAllButTheTrash) {
    closeHint();
    eng::SceneObject& pad = eng::uiElement(*s->world().find("BuyPanel"), "TrashPad");
    eng::rectOf(pad).sizeDelta = {100, 100};
    pad.add<eng::Button>();
    addGuideStageDriver(pad, GuideStageType::Trash);
    s->advance(0.1);
    struct Case {
        GuideStageType type;
        const char* glow;
        bool marked;
    };
    const Case cases[] = {
        {GuideStageType::FirstShopBuy, "ShopButton/Glow", true},
        {GuideStageType::GoldAddSpeed, "SpeedButton/Glow", true},
        {GuideStageType::LuckyTurnTable, "Hub/WheelButton/Glow", true},
        {GuideStageType::Trash, "BuyPanel/TrashPad/Glow", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glow);
        GuideMgr::Instance().OnStageGuideEvent(c.type);
        s->advance(0.1);
        EXPECT_TRUE(shown(c.glow));
        EXPECT_EQ(GuideMgr::Instance().IsFinishGuideStage(c.type), c.marked);
        for (const Case& other : cases) {
            if (other.type != c.type) {
                EXPECT_FALSE(shown(other.glow)) << other.glow;
            }
        }
        GuideMgr::Instance().OnStageGuideEvent(GuideStageType::FirstFinishTask);
        s->advance(0.1);
        EXPECT_FALSE(shown(c.glow)) << "another hint";
    }
    GuideMgr::Instance().OnStageGuideEvent(GuideStageType::Trash);
    s->advance(0.1);
    ASSERT_TRUE(shown("BuyPanel/TrashPad/Glow"));
    pad.get<eng::Button>()->click();
    EXPECT_FALSE(shown("BuyPanel/TrashPad/Glow")) << "its own press";
}

// Each gold source the dialog offers: the jump shows its marker while it runs and opens the source.
TEST_F(GuideHintsTest, GoldSourcesJumpToTheirPlaceWithAMarker) {
    using T = AdditionalMgr::GoToType;
    struct Case {
        T type;
        const char* marker;
        const char* opens;
    };
    const Case cases[] = {
        {T::TurnTable, "Hub/WheelButton/GuideMarker", "TurnTableDlg"},
        {T::EarningAddSpeed, "SpeedButton/GuideMarker", "AddSpeedDlg"},
        {T::TimeProp, "SideRect/TimePropEntry/GuideMarker", "TimePropDlg"},
    };
    closeHint();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        UIMgr::Instance()->ShowDlg(UIDlgId::AdditionalDlg);
        s->advance(0.5);
        eng::SceneObject* dlgObj = s->world().find("AdditionalDlg");
        ASSERT_NE(dlgObj, nullptr);
        ASSERT_TRUE(dlgObj->activeInHierarchy());
        dlgObj->get<AdditionalDlg>()->Btn_OnGoToTypeClick(static_cast<int>(c.type));
        s->advance(0.3);
        EXPECT_FALSE(shown("AdditionalDlg"));
        EXPECT_TRUE(shown(c.marker)) << "while the jump runs";
        s->advance(1.0);
        EXPECT_FALSE(shown(c.marker)) << "after it";
        EXPECT_TRUE(shown(c.opens));
        if (eng::SceneObject* o = s->world().find(c.opens)) o->setActive(false);
        if (mw()._taskOptions->moveState == TaskOptions::MoveState::End) mw().OpenTaskOptions();
        s->advance(1.0);
    }
}

// The defeat dialog's hint is one of the shipped hint sentences, and over several defeats not always the
// same one.
TEST_F(GuideHintsTest, DefeatDialogShowsAHintSentenceFromTheTable) {
    closeHint();
    const std::vector<std::string>& list = s->tables().tips.list();
    ASSERT_GT(list.size(), 1u);
    std::set<std::string> seen;
    for (int i = 0; i < 12; ++i) {
        UIMgr::Instance()->ShowDlg(UIDlgId::DefeateDlg);
        s->advance(0.1);
        const std::string hint = text("DefeateDlg/Panel/HintText");
        EXPECT_NE(std::find(list.begin(), list.end(), hint), list.end()) << hint;
        seen.insert(hint);
        UIMgr::Instance()->HideDlg(UIDlgId::DefeateDlg);
        s->advance(0.5);
    }
    EXPECT_GT(seen.size(), 1u);
}

// A player past stage four sees the medium-rectangle ad under the hint tip and the gold-sources dialog,
// and only while they are open.
class GuideHintsAdTest : public GuideHintsTest {
protected:
    void SetUp() override {
        s->prefs().setInt("Key_curLevel", 9);
        dir = std::filesystem::temp_directory_path() /
              ("vx_hint_ad_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(dir);
        LocalServiceOptions options;
        options.ads.instant = true;
        ASSERT_FALSE(installLocalServices(dir.string(), options));
        GuideHintsTest::SetUp();
        s->advance(1);  // the ads load
        closeHint();
    }
    void TearDown() override {
        s.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

TEST_F(GuideHintsAdTest, MediumRectangleWhileTheTipOrTheDialogIsOpen) {
    ASSERT_FALSE(AdsManager::Instance().isMRecShowing());
    UIMgr::Instance()->ShowTip(UITipId::GuideHintTip,
                               Params::Factory::Create(static_cast<int>(GuideStageType::GoldAddSpeed)));
    s->advance(0.5);
    EXPECT_TRUE(AdsManager::Instance().isMRecShowing());
    tip()->Btn_OnSureClick();
    s->advance(0.5);
    EXPECT_FALSE(AdsManager::Instance().isMRecShowing());

    UIMgr::Instance()->ShowDlg(UIDlgId::AdditionalDlg);
    s->advance(0.5);
    EXPECT_TRUE(AdsManager::Instance().isMRecShowing());
    s->world().find("AdditionalDlg")->get<AdditionalDlg>()->Btn_OnExitClick();
    s->advance(0.5);
    EXPECT_FALSE(shown("AdditionalDlg"));
    EXPECT_FALSE(AdsManager::Instance().isMRecShowing());
}

}  // namespace
}  // namespace vx
