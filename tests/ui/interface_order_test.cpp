// The one order of the real interface: the board's own effects under an open dialog, the dialog's backdrop
// taking what lies over the board, and floating notices clear of what they speak of.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/game_session.h"
#include "engine/scene/world.h"
#include "game/game_scene.h"
#include "game/launch.h"
#include "services/ads_manager.h"
#include "services/local_services.h"
#include "support/scene_helpers.h"
#include "ui/airfield/board_slot.h"
#include "ui/airfield/main_window.h"
#include "ui/kit/ui_effect_mgr.h"
#include "ui/kit/ui_mgr.h"

namespace vx {
namespace {

class InterfaceOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Launch& l = buildGameScene(s->world(), {});
        for (int i = 0; i < 20 && !l.finished(); ++i) s->advance(1.0 / 60);
        ASSERT_TRUE(l.finished());
        s->advance(1.0 / 60);
    }
    eng::SceneObject& find(const std::string& path) {
        eng::SceneObject* o = s->world().find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? *o : s->world().root();
    }
    eng::RectF rectOf(const std::string& path) { return eng::rectOf(find(path)).worldRect(); }
    static bool overlap(const eng::RectF& a, const eng::RectF& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
    std::unique_ptr<GameSession> s = GameSession::forTests();
};

TEST_F(InterfaceOrderTest, TheBoardsEarningTextStaysUnderAnOpenDialogWhoseBackdropTakesTheBoard) {
    UIMgr::Instance()->ShowDlg(UIDlgId::AddSpeedDlg);
    s->advance(0.5);
    MergeItem* slot = find("Board/Slot0").get<MergeItem>();
    ASSERT_NE(slot, nullptr);
    slot->OnLineEarning();
    s->advance(1.0 / 60);

    eng::DrawList dl;
    eng::Canvas::drawAll(s->world(), dl);
    eng::SceneObject& dlg = find("AddSpeedDlg");
    const eng::Color dim = dlg.get<eng::Image>()->color;
    int earning = -1, backdrop = -1;
    for (size_t i = 0; i < dl.cmds.size(); ++i) {
        const eng::DrawCmd& c = dl.cmds[i];
        if (earning < 0 && c.kind == eng::DrawKind::Text && c.text.starts_with("+"))
            earning = static_cast<int>(i);
        if (backdrop < 0 && c.kind == eng::DrawKind::Rect && c.color == dim && c.rect.w == eng::kCanvasWidth)
            backdrop = static_cast<int>(i);
    }
    ASSERT_GE(earning, 0);
    ASSERT_GE(backdrop, 0);
    EXPECT_LT(earning, backdrop);

    // What lies over the board under the dialog is the dialog's: a tap there starts no battle.
    const eng::Vec2 battle = eng::rectOf(find("Stand/BattleButton")).worldCenter();
    eng::SceneObject* hit = eng::Canvas::raycastAll(s->world(), battle);
    while (hit && hit != &dlg) hit = hit->parent();
    EXPECT_EQ(hit, &dlg);
    s->frame(1.0 / 60, {test::pointer(eng::InputEvent::Type::PointerDown, battle)});
    s->frame(1.0 / 60, {test::pointer(eng::InputEvent::Type::PointerUp, battle)});
    EXPECT_TRUE(UIMgr::Instance()->JudgeWindowActive(UIWindowID::Main));
    EXPECT_FALSE(UIMgr::Instance()->JudgeWindowActive(UIWindowID::Playing));
}

TEST_F(InterfaceOrderTest, NoticesStayClearOfTheControlsAndDialogsTheySpeakOf) {
    struct Case {
        UIDlgId open;
        const char* notice;
    };
    for (Case c : {Case{UIDlgId::None, "Not enough coins!"}, Case{UIDlgId::AddSpeedDlg, "Not enough gems!"},
                   Case{UIDlgId::TimePropDlg, "Max Time!"}}) {
        if (c.open != UIDlgId::None) UIMgr::Instance()->ShowDlg(c.open);
        s->advance(0.5);
        UIEffectMgr::Instance()->CreateShowTipText(c.notice);
        s->advance(0.4);
        const eng::RectF note = rectOf("Effects/TipText");
        for (const char* control :
             {"Stand/BattleButton", "BuyPanel/BuyButton", "TopBar/GoldPill", "TopBar/JewelPill"})
            EXPECT_FALSE(overlap(note, rectOf(control))) << c.notice << " over " << control;
        if (c.open == UIDlgId::AddSpeedDlg) {
            EXPECT_FALSE(overlap(note, rectOf("AddSpeedDlg/Panel"))) << c.notice;
        }
        if (c.open == UIDlgId::TimePropDlg) {
            EXPECT_FALSE(overlap(note, rectOf("TimePropDlg/Panel"))) << c.notice;
        }
        if (c.open != UIDlgId::None) UIMgr::Instance()->HideDlg(c.open);
        s->advance(2);
    }
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// A player past stage four sees the medium-rectangle ad under reward dialogs: the dialog moves (and, when
// too tall, shrinks) into the space above it, and a notice shown then is not hidden by the ad.
class InterfaceOverBottomAdTest : public InterfaceOrderTest {
protected:
    void SetUp() override {
        s->prefs().setInt("Key_curLevel", 9);
        // The local ad network, answering at once, as the game installs it.
        dir = std::filesystem::temp_directory_path() /
              ("vx_bottom_ad_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(dir);
        LocalServiceOptions options;
        options.ads.instant = true;
        ASSERT_FALSE(installLocalServices(dir.string(), options));
        InterfaceOrderTest::SetUp();
        s->advance(1);  // the ads load
    }
    void TearDown() override {
        s.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

TEST_F(InterfaceOverBottomAdTest, DialogsAndNoticesStandAboveTheMediumRectangle) {
    // The speed-up dialog fits above the ad as it is; the time props, the tallest, only when smaller.
    for (const char* name : {"AddSpeedDlg", "TimePropDlg"}) {
        SCOPED_TRACE(name);
        const UIDlgId id = std::string(name) == "AddSpeedDlg" ? UIDlgId::AddSpeedDlg : UIDlgId::TimePropDlg;
        UIMgr::Instance()->ShowDlg(id);
        s->advance(1);
        ASSERT_TRUE(AdsManager::Instance().isMRecShowing());
        const eng::RectF ad = rectOf("AdOverlay/MRec");
        const eng::RectF panel = rectOf(std::string(name) + "/Panel");
        EXPECT_LE(panel.y + panel.h, ad.y);
        EXPECT_GE(panel.y, 0.f);
        UIEffectMgr::Instance()->CreateShowTipText("Not enough gems!");
        s->advance(0.4);
        EXPECT_FALSE(overlap(rectOf("Effects/TipText"), ad));
        UIMgr::Instance()->HideDlg(id);
        s->advance(2);
    }
    // Without the ad the dialog stands where it was made to stand.
    AdsManager::Instance().HideMRecAds();
    UIMgr::Instance()->ShowDlg(UIDlgId::AddSpeedDlg);
    s->advance(0.02);
    AdsManager::Instance().HideMRecAds();
    s->advance(1);
    const eng::RectF panel = rectOf("AddSpeedDlg/Panel");
    EXPECT_NEAR(panel.y + panel.h / 2, eng::kCanvasHeight / 2, 1.f);
}

// The wheel is the tallest of them and is fitted smaller: its labels shrink with it (a "5 Spin" that kept
// its size wrapped out of its button), and the rules tip gives every line a row of its own.
TEST_F(InterfaceOverBottomAdTest, TheWheelFittedAboveTheAdKeepsEachLabelInItsBox) {
    UIMgr::Instance()->ShowDlg(UIDlgId::TurnTableDlg);
    s->advance(1);
    ASSERT_TRUE(AdsManager::Instance().isMRecShowing());
    ASSERT_LT(find("TurnTableDlg/Panel").transform().scale.x, 0.95f) << "the wheel should be fitted smaller";
    eng::DrawList dl;
    eng::Canvas::drawAll(s->world(), dl);
    int labels = 0;
    for (const eng::DrawCmd& c : dl.cmds)
        if (c.kind == eng::DrawKind::Text && (c.text == "5 Spin" || c.text == "Spin")) {
            ++labels;
            EXPECT_NEAR(c.fontSize, 0.4f * c.rect.h, 0.01f) << c.text << ": the label kept its size";
        }
    EXPECT_EQ(labels, 2);
    UIMgr::Instance()->ShowTip(UITipId::TurnTableInfoTip, nullptr);
    s->advance(1);
    eng::SceneObject& panel = find("TurnTableInfoTip/Panel");
    int lines = 0;
    for (const auto& c : panel.children()) {
        const eng::Text* t = c->get<eng::Text>();
        if (!t || !c->name().starts_with("Line")) continue;
        ++lines;
        // Bold-free DejaVu prints at most about 0.55 of its size a character: each line fits its row.
        EXPECT_LE(0.55f * t->fontSize * static_cast<float>(t->text.size()), eng::rectOf(*c).sizeDelta.x)
            << t->text;
    }
    EXPECT_GE(lines, 6);
}

// A full airfield with the side menu open: every slot's coin text rises under the menu, over the slots,
// and never touches a level badge, its own or a neighbour's.
class InterfaceOverFullBoardTest : public InterfaceOrderTest {
protected:
    void SetUp() override {
        s->prefs().setString("Key_Vantorix_MergeInfo", "4;5;6;7;8;9;10;11;12;13;14;15;");
        s->prefs().setInt("Key_Corvane_CurVacancyNum", 12);
        s->prefs().setInt("Key_Vantorix_MaxUnlockPlaneLevel", 16);
        InterfaceOrderTest::SetUp();
    }
    std::vector<eng::SceneObject*> coinTexts() {
        std::vector<eng::SceneObject*> v;
        collect(find("Board"), v);
        return v;
    }
    static void collect(eng::SceneObject& o, std::vector<eng::SceneObject*>& v) {
        if (o.destroyed()) return;
        if (o.name() == "CoinText") v.push_back(&o);
        for (const auto& c : o.children()) collect(*c, v);
    }
};

TEST_F(InterfaceOverFullBoardTest, CoinTextsStayUnderTheSideMenuAndClearOfTheBadges) {
    MainWindow::Instance()->OpenTaskOptions();
    s->advance(0.5);
    std::vector<eng::RectF> badges;
    for (int i = 0; i < 12; ++i) {
        const std::string slot = "Board/Slot" + std::to_string(i);
        find(slot).get<MergeItem>()->OnLineEarning();
        badges.push_back(rectOf(slot + "/Badge"));
    }
    const eng::RectF menu = rectOf("TaskOptions/SideRect/Body");
    bool overMenu = false;
    for (int frame = 0; frame < 40; ++frame) {  // the texts' whole life
        s->advance(1.0 / 60);
        const auto texts = coinTexts();
        if (frame == 0) {
            ASSERT_EQ(texts.size(), 12u);
        }
        for (eng::SceneObject* t : texts) {
            const eng::RectF r = eng::rectOf(*t).worldRect();
            overMenu = overMenu || overlap(r, menu);
            for (size_t b = 0; b < badges.size(); ++b) {
                ASSERT_FALSE(overlap(r, badges[b])) << t->get<eng::Text>()->text << " on badge " << b;
            }
        }
    }
    EXPECT_TRUE(overMenu);  // the menu does cover some of them: the order below is what hides them

    for (eng::SceneObject* t : coinTexts()) t->destroy();
    for (int i = 0; i < 12; ++i) find("Board/Slot" + std::to_string(i)).get<MergeItem>()->OnLineEarning();
    s->advance(1.0 / 60);
    eng::DrawList dl;
    eng::Canvas::drawAll(s->world(), dl);
    int firstText = -1, lastText = -1, menuBody = -1, lastBadge = -1;
    for (size_t i = 0; i < dl.cmds.size(); ++i) {
        const eng::DrawCmd& c = dl.cmds[i];
        const int at = static_cast<int>(i);
        if (c.kind == eng::DrawKind::Text && c.text.size() > 1 && c.text.starts_with("+")) {
            if (firstText < 0) firstText = at;
            lastText = at;
        }
        if (c.kind != eng::DrawKind::Text && std::abs(c.rect.x - menu.x) < 1 &&
            std::abs(c.rect.w - menu.w) < 1)
            menuBody = at;
        for (const eng::RectF& b : badges) {
            if (c.kind != eng::DrawKind::Text && std::abs(c.rect.x - b.x) < 1 && std::abs(c.rect.y - b.y) < 1)
                lastBadge = at;
        }
    }
    ASSERT_GE(firstText, 0);
    ASSERT_GE(menuBody, 0);
    EXPECT_LT(lastText, menuBody);    // under the open menu
    EXPECT_GT(firstText, lastBadge);  // over every slot, none hidden by the next one
}

}  // namespace
}  // namespace vx
