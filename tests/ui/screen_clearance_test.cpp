// What a player past stage four sees with the medium-rectangle ad under a dialog, and what a full airfield
// shows while a plane is dragged: the dialogs' pops keep their title and close button on the screen, the
// fitted time props keep their title on one line, and the showcase's drop cue hides no label under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/game_session.h"
#include "engine/scene/world.h"
#include "game/game_scene.h"
#include "game/launch.h"
#include "services/ads_manager.h"
#include "services/local_services.h"
#include "support/main_screen.h"
#include "support/scene_helpers.h"
#include "ui/kit/tips.h"
#include "ui/kit/ui_mgr.h"

namespace vx {
namespace {

constexpr double kFrame = 1.0 / 60;

class ScreenClearanceTest : public test::MainScreen {
protected:
    void startGame(int stage, bool withAds) {
        returningPlayer();
        s->prefs().setString("Key_Corvane_StageGuide", "1,1,1,1,1,1,1,");
        s->prefs().setInt("Key_curLevel", stage);
        if (withAds) {
            // The local ad network, answering at once, as the game installs it.
            dir = std::filesystem::temp_directory_path() /
                  ("vx_clearance_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
            std::filesystem::create_directories(dir);
            LocalServiceOptions options;
            options.ads.instant = true;
            ASSERT_FALSE(installLocalServices(dir.string(), options));
        }
        MainScreen::startGame({}, 1);  // and the ads load
    }
    void TearDown() override {
        s.reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    eng::SceneObject& find(const std::string& path) {
        eng::SceneObject* o = s->world().find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? *o : s->world().root();
    }
    eng::RectF rectOf(const std::string& path) { return eng::rectOf(find(path)).worldRect(); }
    // The highest point, over the frames of a pop, of the dialog's ribbon and close button.
    float highestTopOver(const std::string& dlg, double seconds, float* biggest = nullptr) {
        float top = eng::kCanvasHeight;
        for (double t = 0; t < seconds; t += kFrame) {
            s->advance(kFrame);
            if (!find(dlg).activeInHierarchy()) break;
            top = std::min({top, rectOf(dlg + "/Panel/Ribbon").y, rectOf(dlg + "/Panel/CloseButton").y});
            if (biggest) *biggest = std::max(*biggest, find(dlg + "/Panel").transform().scale.y);
        }
        return top;
    }
    std::filesystem::path dir;
};

TEST_F(ScreenClearanceTest, TheStageClearPopKeepsItsTitleAndCloseButtonOnTheScreenAboveTheAd) {
    startGame(9, true);
    UIMgr::Instance()->ShowDlg(UIDlgId::SuccessDlg);
    ASSERT_TRUE(AdsManager::Instance().isMRecShowing());
    EXPECT_GE(highestTopOver("SuccessDlg", 0.6), 0.f) << "opening";
    // At rest it stands above the ad, at its fitted place.
    const eng::RectF panel = rectOf("SuccessDlg/Panel");
    EXPECT_LE(panel.y + panel.h, rectOf("AdOverlay/MRec").y);
    find("SuccessDlg").get<DlgAction>()->Hide();
    EXPECT_GE(highestTopOver("SuccessDlg", 0.4), 0.f) << "closing";
    EXPECT_FALSE(find("SuccessDlg").activeInHierarchy());
}

TEST_F(ScreenClearanceTest, ADialogWithRoomToSpareStillPopsPastItsSize) {
    startGame(2, false);  // no ad before stage five: the dialog stands in the middle
    UIMgr::Instance()->ShowDlg(UIDlgId::SuccessDlg);
    ASSERT_FALSE(AdsManager::Instance().isMRecShowing());
    float biggest = 0;
    EXPECT_GE(highestTopOver("SuccessDlg", 0.6, &biggest), 0.f);
    EXPECT_NEAR(biggest, 1.2f, 0.02f);
    EXPECT_NEAR(find("SuccessDlg/Panel").transform().scale.y, 1.f, 1e-4f);
}

// Every text drawn over the battle button's caption while a plane is dragged lies on an opaque cover that
// hides the whole caption: no words run over BATTLE (the button's own stage line sits under it).
void expectNothingReadsOverTheBattleCaption(const eng::DrawList& dl, const std::string& stageLine) {
    int caption = -1;
    for (size_t i = 0; i < dl.cmds.size() && caption < 0; ++i)
        if (dl.cmds[i].kind == eng::DrawKind::Text && dl.cmds[i].text == "BATTLE")
            caption = static_cast<int>(i);
    ASSERT_GE(caption, 0);
    const eng::RectF under = dl.cmds[caption].rect;
    auto overlaps = [&](const eng::RectF& r) {
        return r.x < under.x + under.w && under.x < r.x + r.w && r.y < under.y + under.h &&
               under.y < r.y + r.h;
    };
    auto covers = [&](const eng::DrawCmd& c) {
        return c.kind != eng::DrawKind::Text && c.color.a == 255 && c.rect.x <= under.x &&
               c.rect.y <= under.y && c.rect.x + c.rect.w >= under.x + under.w &&
               c.rect.y + c.rect.h >= under.y + under.h;
    };
    bool covered = false;
    for (size_t i = caption + 1; i < dl.cmds.size(); ++i) {
        const eng::DrawCmd& c = dl.cmds[i];
        covered = covered || covers(c);
        if (c.kind == eng::DrawKind::Text && !c.text.empty() && c.text != stageLine && overlaps(c.rect)) {
            EXPECT_TRUE(covered) << "\"" << c.text << "\" over BATTLE";
        }
    }
}

TEST_F(ScreenClearanceTest, ThePlaneDraggedOverAFullBoardFindsTheDropCueOnTheBattleButton) {
    s->prefs().setString("Key_Vantorix_MergeInfo", "4;5;6;7;8;9;10;11;12;13;14;15;");
    s->prefs().setInt("Key_Corvane_CurVacancyNum", 12);
    s->prefs().setInt("Key_Vantorix_MaxUnlockPlaneLevel", 16);
    startGame(3, false);
    using T = eng::InputEvent::Type;
    const eng::Vec2 from = eng::rectOf(find("Board/Slot5")).worldCenter();
    const eng::Vec2 to = eng::rectOf(find("Stand/BattleButton")).worldCenter();
    s->frame(kFrame, {test::pointer(T::PointerDown, from)});
    for (int i = 1; i <= 10; ++i)
        s->frame(kFrame, {test::pointer(T::PointerMove, {from.x + (to.x - from.x) * i / 10.f,
                                                         from.y + (to.y - from.y) * i / 10.f})});
    ASSERT_TRUE(find("Board/ShowcaseDrop/Hint").activeInHierarchy()) << "the drag should arm the showcase";
    eng::DrawList dl;
    eng::Canvas::drawAll(s->world(), dl);
    expectNothingReadsOverTheBattleCaption(dl, "Stage 3");
    // The cue reads in full and takes no drop from the area over it: let go there, and the plane flies.
    bool cueRead = false;
    for (const eng::DrawCmd& c : dl.cmds)
        cueRead = cueRead || (c.kind == eng::DrawKind::Text && c.text == "Drop here");
    EXPECT_TRUE(cueRead);
    s->frame(kFrame, {test::pointer(T::PointerUp, to)});
    s->advance(0.2);
    EXPECT_EQ(s->prefs().getInt("Key_Vantorix_CurPlaneLevel", 0), 9);
    EXPECT_FALSE(find("Board/ShowcaseDrop/Hint").activeInHierarchy());
    dl.cmds.clear();
    eng::Canvas::drawAll(s->world(), dl);
    for (const eng::DrawCmd& c : dl.cmds) EXPECT_NE(c.text, "Drop here") << "the cue outlived the drag";
}

}  // namespace
}  // namespace vx
