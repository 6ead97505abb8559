#include "ui/gallery/feature_dlg.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/config/plane_merge_config.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "game/game_scene.h"
#include "game/launch.h"
#include "merge/plane_merge_mgr.h"
#include "presentation/showcase/show_stand.h"
#include "support/main_screen.h"
#include "ui/airfield/main_window.h"
#include "ui/kit/ui_mgr.h"

namespace vx {
namespace {

constexpr double kFrame = 1.0 / 60;
using T = eng::InputEvent::Type;

eng::InputEvent pointer(T type, int id, eng::Vec2 at) {
    eng::InputEvent e;
    e.type = type;
    e.pointer = id;
    e.x = at.x;
    e.y = at.y;
    return e;
}

// The game scene of a returning player (tutorial and one-time hints done) who flies a plane of level 12,
// with the game's own dialogs.
class FeatureDlgTest : public test::MainScreen {
protected:
    void SetUp() override {
        returningPlayer();
        eng::PrefsStore& p = s->prefs();
        p.setString("Key_Corvane_StageGuide", "1,1,1,1,1,1,1,");
        p.setString("Key_Vantorix_MergeInfo", "0;0;0;0;");
        p.setInt(PlaneMergeMgr::Key_Vantorix_MaxUnlockPlaneLevel, 12);
        p.setInt(PlaneMergeMgr::Key_Vantorix_CurPlaneLevel, 12);
        p.setString(UIMgr::Key_OffLineEarning, eng::formatDateTime(s->clock().now() - 60));
        startGame();
        if (HasFatalFailure()) return;
        mgr = UIMgr::Instance();
        mw = MainWindow::Instance();
        ASSERT_TRUE(mgr && mw && mw->showStand_);
        stand = mw->showStand_;
    }

    bool open() const {
        NewUIDlg* d = mgr->built(UIDlgId::FeatureDlg) ? mgr->dlg(UIDlgId::FeatureDlg) : nullptr;
        return d && d->owner().activeSelf();
    }
    FeatureDlg& dlg() const { return *mgr->dlg(UIDlgId::FeatureDlg)->owner().get<FeatureDlg>(); }
    // A tap on the plane on its stand, the slide and the dialog's pop.
    void openByTap() {
        tap("UIRoot/MainWindow/Stand/Showcase");
        s->advance(MainWindow::kLeaveSeconds + 0.5);
        ASSERT_TRUE(open());
    }
    // Where the main screen's controls stand now.
    std::map<std::string, eng::Vec2> controls() const {
        std::map<std::string, eng::Vec2> out;
        for (const char* name :
             {"TopBar", "InfoBar", "Hub", "Stand", "Board", "BuyPanel", "TaskOptions/MenuButton"})
            out[name] = eng::rectOf(at(std::string("UIRoot/MainWindow/") + name)).anchoredPosition;
        return out;
    }

    UIMgr* mgr = nullptr;
    MainWindow* mw = nullptr;
    ShowStand* stand = nullptr;
};

TEST_F(FeatureDlgTest, NamesThePlaneFlownWithItsLevelAndTellsItsStory) {
    openByTap();
    const PlaneMergeInfo* twelve = PlaneMergeMgr::Instance().GetPlaneMergeInfo(12);
    ASSERT_TRUE(twelve && !twelve->name.empty() && !twelve->desc.empty());
    EXPECT_EQ(dlg().nameText->text, "Lv.12   " + twelve->name);
    EXPECT_EQ(dlg().mesText->text, "\u3000\u3000" + twelve->desc);

    // Another plane flown: the next close-up names that one.
    dlg().Btn_OnReturnMainWindowClick();
    s->advance(0.6);
    PlaneMergeMgr::Instance().SwitchPlane(3);
    openByTap();
    EXPECT_EQ(dlg().nameText->text,
              FeatureDlg::NameText(3, PlaneMergeMgr::Instance().GetPlaneMergeInfo(3)->name));
    EXPECT_EQ(FeatureDlg::NameText(3, "X"), "Lv.3   X");
}

TEST_F(FeatureDlgTest, TheShowcaseIsTurnedByHandExactlyWhileFingersAreDown) {
    EXPECT_FALSE(s->world().input().multiTouchEnabled()) << "the game runs on one touch";
    openByTap();
    EXPECT_TRUE(s->world().input().multiTouchEnabled());
    const eng::Vec2 plane = centre("UIRoot/MainWindow/Stand/Showcase/Plane");
    struct Case {
        std::vector<int> down;  // fingers put down (kept from the case before)
        std::vector<int> up;    // fingers lifted
        bool byHand;
    };
    const Case cases[] = {
        {{}, {}, false},  {{1}, {}, true}, {{2}, {}, true},  {{}, {1}, true},
        {{}, {2}, false}, {{3}, {}, true}, {{}, {3}, false},
    };
    int i = 0;
    for (const Case& c : cases) {
        std::vector<eng::InputEvent> events;
        for (int id : c.down) events.push_back(pointer(T::PointerDown, id, {plane.x + 30.f * id, plane.y}));
        for (int id : c.up) events.push_back(pointer(T::PointerUp, id, {plane.x + 30.f * id, plane.y}));
        s->frame(kFrame, events);
        s->frame(kFrame);
        EXPECT_EQ(stand->isTouch, c.byHand) << "case " << i;
        ++i;
    }
    EXPECT_TRUE(open()) << "fingers on the plane do not close the close-up";
}

TEST_F(FeatureDlgTest, ADragOnThePlaneTurnsItAndALiftedFingerLetsItTurnOnItsOwn) {
    openByTap();
    const eng::Vec2 plane = centre("UIRoot/MainWindow/Stand/Showcase/Plane");
    const float before = stand->planePos;
    s->frame(kFrame, {pointer(T::PointerDown, 0, plane)});
    for (int k = 1; k <= 10; ++k)
        s->frame(kFrame, {pointer(T::PointerMove, 0, {plane.x + 20.f * k, plane.y})});
    const float dragged = stand->planePos;
    EXPECT_LT(dragged, before - 5) << "dragging right turns the plane the other way from its own turning";
    s->frame(kFrame, {pointer(T::PointerUp, 0, {plane.x + 200, plane.y})});
    s->advance(1);
    EXPECT_GT(stand->planePos, dragged + 10) << "the stand turns the plane again";
    EXPECT_TRUE(open());
    // The bookkeeping of the fingers: where the lone finger came down.
    EXPECT_EQ(dlg().lastSingleTouchPosition, plane);
}

TEST_F(FeatureDlgTest, HidingSwitchesOffTheSecondFingerAndTheHandTurningAndBringsTheControlsBack) {
    const auto rest = controls();
    openByTap();
    const eng::Vec2 plane = centre("UIRoot/MainWindow/Stand/Showcase/Plane");
    s->frame(kFrame,
             {pointer(T::PointerDown, 1, plane), pointer(T::PointerDown, 2, {plane.x + 80, plane.y})});
    s->frame(kFrame);
    ASSERT_TRUE(stand->isTouch);
    mgr->HideDlg(UIDlgId::FeatureDlg);  // put away otherwise than by its button
    EXPECT_FALSE(s->world().input().multiTouchEnabled());
    EXPECT_FALSE(stand->isTouch);
    s->frame(kFrame);
    EXPECT_FALSE(stand->isTouch) << "fingers left down no longer turn the plane by hand";
    s->advance(MainWindow::kLeaveSeconds + 0.2);
    EXPECT_EQ(controls(), rest) << "no screen is left without its controls";
}

TEST_F(FeatureDlgTest, ClosingBringsTheControlsBackWhereTheyWereEveryTime) {
    const auto rest = controls();
    const eng::Vec2 restPlane = centre("UIRoot/MainWindow/Stand/Showcase/Plane");
    struct Way {
        const char* name;
        bool byBackKey;
    };
    // Twice by the button, then by the back key, one after the other.
    for (Way way : {Way{"button", false}, Way{"button again", false}, Way{"back key", true}}) {
        openByTap();
        EXPECT_NE(controls().at("TopBar"), rest.at("TopBar")) << way.name << ": the controls are away";
        // The plane is flown to the clear middle, between the title and the story.
        const eng::RectF plane = eng::rectOf(at("UIRoot/MainWindow/Stand/Showcase/Plane/Model")).worldRect();
        EXPECT_GT(plane.y, eng::rectOf(at("UIRoot/FeatureDlg/Panel/Title")).worldRect().y + 96) << way.name;
        EXPECT_LT(plane.y + plane.h, eng::rectOf(at("UIRoot/FeatureDlg/Panel/Info")).worldRect().y)
            << way.name;
        EXPECT_GT(plane.w, ShowStand::kPictureW) << way.name << ": and drawn nearer";
        if (way.byBackKey) {
            eng::InputEvent e;
            e.type = T::KeyDown;
            e.key = eng::Key::Escape;
            s->frame(kFrame, {e});
            e.type = T::KeyUp;
            s->frame(kFrame, {e});
        } else {
            tap("UIRoot/FeatureDlg/Panel/CloseButton");
        }
        s->advance(MainWindow::kLeaveSeconds + 0.3);
        EXPECT_FALSE(open()) << way.name;
        EXPECT_EQ(controls(), rest) << way.name;
        EXPECT_EQ(centre("UIRoot/MainWindow/Stand/Showcase/Plane"), restPlane) << way.name;
        EXPECT_FALSE(s->world().input().multiTouchEnabled()) << way.name;
    }
}

}  // namespace
}  // namespace vx
