#include "ui/rewards/luck_draw_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/scene_manager.h"
#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "game/interface_builders.h"
#include "services/ad_control.h"
#include "services/native_bridge.h"
#include "support/window_manager_root.h"
#include "ui/airfield/key_container_tip.h"
#include "ui/kit/ui_effect_mgr.h"
#include "ui/kit/ui_mgr.h"

namespace vx {
namespace {

class LuckDrawDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        s->prefs().setInt(SceneManager::Key_curLevel, 23);
        SceneManager::Instance().LoadingData(1, false);
        test::WindowManagerRoot ui = test::windowManagerRoot(s->world());
        eng::SceneObject& root = *ui.root;
        mgr = ui.mgr;
        registerInterface(*mgr);
        dlg = mgr->dlg(UIDlgId::LuckDrawDlg)->owner().get<LuckDrawDlg>();
        fx = &eng::uiElement(root, "Effects").add<UIEffectMgr>();
        root.setActive(true);
        s->frame(1.0 / 60);
    }
    void open(int keys) {
        CurrencyMgr::Instance().AddCurrency(CurrencyType::BoxKey, keys - CurrencyMgr::Instance().GetBoxKey());
        mgr->ShowDlg(UIDlgId::LuckDrawDlg);
        s->frame(1.0 / 60);
    }
    DrawItem& box(int i) { return *dlg->itemList.at(static_cast<size_t>(i)); }
    void press(int i) { box(i).owner().get<eng::Button>()->click(); }
    void press(const char* name) {
        s->world().find(std::string("LuckDrawDlg/Panel/") + name)->get<eng::Button>()->click();
    }
    bool shown(const eng::SceneObject* o) const { return o && o->activeSelf(); }
    int64_t gems() const { return CurrencyMgr::Instance().GetJewel(); }
    int64_t keys() const { return CurrencyMgr::Instance().GetBoxKey(); }
    bool floatingText(const std::string& t) const {
        for (auto& c : fx->owner().children())
            if (auto* txt = c->getInChildren<eng::Text>(); txt && txt->text == t && !c->destroyed())
                return true;
        return false;
    }
    int64_t prizeSum(int from, int to) const {
        int64_t n = 0;
        for (int i = from; i < to; ++i) n += dlg->infoList.at(static_cast<size_t>(i)).number;
        return n;
    }
    bool statistic(const std::string& line) const {
        const auto all = AndroidUtil::Instance().desktopBridge()->statistics();
        return std::find(all.begin(), all.end(), line) != all.end();
    }

    std::unique_ptr<GameSession> s = GameSession::forTests(4);
    UIMgr* mgr = nullptr;
    LuckDrawDlg* dlg = nullptr;
    UIEffectMgr* fx = nullptr;
};

// The prize follows the order of openings, whichever box is pressed; each opening costs one key.
TEST_F(LuckDrawDlgTest, EachKeyOpensTheNextPrizeInOpeningOrder) {
    open(3);
    ASSERT_EQ(dlg->itemList.size(), 9u);
    ASSERT_EQ(dlg->infoList.size(), 9u);
    EXPECT_EQ(dlg->higestJewelNumText->text, "x20");  // stage 23: prize level 20
    EXPECT_EQ(dlg->infoList.at(static_cast<size_t>(dlg->highID)).number, 20);
    const int64_t before = gems();
    const int order[] = {7, 2, 4};
    for (int k = 0; k < 3; ++k) {
        press(order[k]);
        DrawItem& b = box(order[k]);
        const CardInfo& prize = dlg->infoList.at(static_cast<size_t>(k));
        EXPECT_TRUE(b.isOpen);
        EXPECT_EQ(b.jewelNumText->text, "x" + std::to_string(prize.number));
        EXPECT_EQ(b.isHighestAward, k == dlg->highID);
        EXPECT_EQ(b.awardImage->sprite, b.bgSprites[k == dlg->highID ? 1 : 0]);
        EXPECT_EQ(keys(), 2 - k);
        EXPECT_EQ(gems(), before + prizeSum(0, k + 1));
    }
    EXPECT_EQ(dlg->inputTimes, 3);
    // The box turns in: shut box gone, the prize upright again at the end.
    s->advance(1.2);
    EXPECT_FALSE(shown(box(7).boxGo));
    EXPECT_TRUE(shown(box(7).awardGo));
    EXPECT_NEAR(box(7).awardGo->transform().rotation.y, 0, 0.01);
    EXPECT_NEAR(box(7).awardGo->transform().scale.x, 1, 0.01);
    EXPECT_TRUE(statistic("SendStatisticsData 18"));  // entered the draw
}

// The way out is there from the first moment, keys or not; the key video only once the keys are used.
TEST_F(LuckDrawDlgTest, TheWayOutIsAlwaysThereAndTheKeyVideoShowsASecondAfterTheLastKey) {
    open(3);
    EXPECT_TRUE(shown(dlg->closeBtnGo));
    EXPECT_FALSE(shown(dlg->vedioBtn));
    press(0);
    press(1);
    s->advance(1.1);
    EXPECT_TRUE(shown(dlg->closeBtnGo));
    EXPECT_FALSE(shown(dlg->vedioBtn));  // a key is left
    press(2);
    s->advance(0.9);
    EXPECT_FALSE(shown(dlg->vedioBtn));
    s->advance(0.2);
    EXPECT_TRUE(shown(dlg->closeBtnGo));
    EXPECT_TRUE(shown(dlg->vedioBtn));
}

TEST_F(LuckDrawDlgTest, WithoutAKeyABoxStaysShutAndAVisitCanBeLeftWithTheKeysKept) {
    open(1);
    press(4);
    const int64_t g = gems();
    press(4);  // already open: nothing
    EXPECT_EQ(gems(), g);
    EXPECT_FALSE(floatingText("Not enough keys!"));
    press(5);
    EXPECT_TRUE(floatingText("Not enough keys!"));
    EXPECT_FALSE(box(5).isOpen);
    EXPECT_EQ(gems(), g);
    EXPECT_EQ(dlg->inputTimes, 1);

    // A second visit with keys, left at once by back and then by the close button: no key is spent.
    s->advance(1.2);
    press("CloseButton");
    s->advance(0.5);
    ASSERT_FALSE(dlg->owner().activeSelf());
    open(2);
    mgr->OnBackKey();
    s->advance(0.5);
    EXPECT_FALSE(dlg->owner().activeSelf());
    EXPECT_EQ(keys(), 2);
    open(2);
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(box(i).isOpen) << i;  // every box shut again
    press(0);
    press("CloseButton");
    s->advance(0.5);
    EXPECT_FALSE(dlg->owner().activeSelf());
    EXPECT_EQ(keys(), 1);
}

TEST_F(LuckDrawDlgTest, TheKeyVideoPaysThreeKeysOncePerWatchedVideo) {
    open(3);
    for (int i = 0; i < 3; ++i) press(i);
    s->advance(1.1);
    auto& bus = *AdControl::Instance().eventDic();
    bus.Execute(EventCode::DrawCard, true);  // no video asked for: nothing
    EXPECT_EQ(keys(), 0);
    press("VedioButton");
    bus.Execute(EventCode::DrawCard, false);
    EXPECT_EQ(keys(), 0);
    EXPECT_TRUE(shown(dlg->vedioBtn));
    press("VedioButton");
    bus.Execute(EventCode::DrawCard, true);
    bus.Execute(EventCode::DrawCard, true);  // a second report of the same video
    EXPECT_EQ(keys(), 3);
    EXPECT_EQ(dlg->keyNumber, 3);
    EXPECT_TRUE(shown(dlg->closeBtnGo));
    EXPECT_FALSE(shown(dlg->vedioBtn));
}

TEST_F(LuckDrawDlgTest, AfterTheNinthBoxTheDialogClosesAndNoVideoIsOffered) {
    open(3);
    const int64_t g = gems();
    auto& bus = *AdControl::Instance().eventDic();
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 3; ++i) press(round * 3 + i);
        s->advance(1.1);
        if (round < 2) {
            ASSERT_TRUE(shown(dlg->vedioBtn)) << round;
            press("VedioButton");
            bus.Execute(EventCode::DrawCard, true);
        }
    }
    EXPECT_EQ(dlg->inputTimes, 9);
    EXPECT_EQ(gems(), g + prizeSum(0, 9));
    EXPECT_TRUE(shown(dlg->closeBtnGo));
    EXPECT_FALSE(shown(dlg->vedioBtn));
    EXPECT_TRUE(statistic("SendStatisticsData_params_luck 19," + std::to_string(dlg->highID + 1)));
    // Closing sends the gems home.
    press("CloseButton");
    s->advance(0.5);
    EXPECT_FALSE(dlg->owner().activeSelf());
    EXPECT_EQ(fx->effectCount(EffectNode::MainWindow), static_cast<size_t>(UIEffectMgr::kFlightCopies));
}

// Opened from the hub with fewer keys than boxes can ever take, the visit still ends.
TEST_F(LuckDrawDlgTest, AVisitWithoutKeysOrWithKeysLeftOverCanAlwaysBeLeft) {
    open(0);
    EXPECT_TRUE(shown(dlg->closeBtnGo));
    EXPECT_TRUE(shown(dlg->vedioBtn));
    press("CloseButton");
    s->advance(0.5);
    EXPECT_FALSE(dlg->owner().activeSelf());
    EXPECT_EQ(fx->effectCount(EffectNode::MainWindow), 0u);  // nothing won, nothing flies

    // 2 + 3 + 3 keys open eight boxes; the last video's three keys meet one box.
    open(2);
    auto& bus = *AdControl::Instance().eventDic();
    int next = 0;
    while (dlg->inputTimes < 9) {
        while (dlg->keyNumber > 0 && next < 9) press(next++);
        s->advance(1.1);
        if (dlg->inputTimes < 9) {
            ASSERT_TRUE(shown(dlg->vedioBtn));
            press("VedioButton");
            bus.Execute(EventCode::DrawCard, true);
        }
    }
    EXPECT_EQ(keys(), 2);
    EXPECT_TRUE(shown(dlg->closeBtnGo));
    EXPECT_FALSE(shown(dlg->vedioBtn));
}

TEST_F(LuckDrawDlgTest, KeysTakenElsewhereOpenNothingAndPayNothing) {
    open(2);
    CurrencyMgr::Instance().SpendCurrency(CurrencyType::BoxKey, 2);
    const int64_t g = gems();
    press(3);
    EXPECT_FALSE(box(3).isOpen);
    EXPECT_EQ(gems(), g);
    EXPECT_EQ(dlg->inputTimes, 0);
    EXPECT_TRUE(floatingText("Not enough keys!"));
    EXPECT_EQ(dlg->keyNumber, 0);
    EXPECT_TRUE(shown(dlg->closeBtnGo));
}

TEST(LuckDrawPrizeLevel, FollowsTheStageReached) {
    struct Case {
        int stage;
        const char* top;
    };
    for (Case c : {Case{1, "x5"}, Case{10, "x5"}, Case{11, "x10"}, Case{23, "x20"}, Case{60, "x55"}}) {
        auto s = GameSession::forTests();
        s->prefs().setInt(SceneManager::Key_curLevel, c.stage);
        SceneManager::Instance().LoadingData(1, false);
        test::WindowManagerRoot ui = test::windowManagerRoot(s->world());
        registerInterface(*ui.mgr);
        ui.root->setActive(true);
        s->frame(1.0 / 60);
        ui.mgr->ShowDlg(UIDlgId::LuckDrawDlg);
        LuckDrawDlg* dlg = ui.mgr->dlg(UIDlgId::LuckDrawDlg)->owner().get<LuckDrawDlg>();
        EXPECT_EQ(dlg->higestJewelNumText->text, c.top) << "stage " << c.stage;
    }
}

// ---- The key container tip ----

TEST_F(LuckDrawDlgTest, TheKeyTipShowsTheKeysHeld) {
    for (int held : {0, 1, 2}) {
        CurrencyMgr::Instance().AddCurrency(CurrencyType::BoxKey, held - keys());
        mgr->ShowTip(UITipId::KeyContainerTip, Params::Factory::Create(std::string("Key is collecting...")));
        KeyContainerTip* tip = mgr->tip(UITipId::KeyContainerTip)->owner().get<KeyContainerTip>();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(shown(&tip->keyImages[static_cast<size_t>(i)]->owner()), i < held);
        EXPECT_EQ(tip->countText->text, std::to_string(held) + "/3");
        s->advance(1.2);
        for (int i = 0; i < held; ++i) EXPECT_EQ(tip->keyImages[static_cast<size_t>(i)]->color.a, 255) << i;
        s->world().find("KeyContainerTip/Panel/BoxCreateHintButton")->get<eng::Button>()->click();
        EXPECT_TRUE(floatingText("Not enough keys!"));
        mgr->OnBackKey();
        s->advance(0.5);
        EXPECT_FALSE(tip->owner().activeSelf());
    }
}

}  // namespace
}  // namespace vx
