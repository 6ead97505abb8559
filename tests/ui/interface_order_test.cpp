// The one order of the real interface: the board's own effects under an open dialog, the dialog's backdrop
// taking what lies over the board, and floating notices clear of what they speak of.
#include <gtest/gtest.h>

#include <string>

#include "game/game_scene.h"
#include "game/launch.h"
#include "engine/scene/world.h"
#include "merge/board_slot.h"
#include "support/scene_helpers.h"
#include "ui/ui_effect_mgr.h"
#include "ui/ui_mgr.h"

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
