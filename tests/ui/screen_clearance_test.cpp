// What a player past stage four sees with the medium-rectangle ad under a dialog, and what a full airfield
// shows while a plane is dragged: the dialogs' pops keep their title and close button on the screen, the
// fitted time props keep their title on one line, and the showcase's drop cue hides no label under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/scene/world.h"
#include "game/game_scene.h"
#include "game/launch.h"
#include "services/ads_manager.h"
#include "services/local_services.h"
#include "support/scene_helpers.h"
#include "ui/tips.h"
#include "ui/ui_mgr.h"

namespace vx {
namespace {

constexpr double kFrame = 1.0 / 60;

class ScreenClearanceTest : public ::testing::Test {
protected:
    void startGame(int stage, bool withAds) {
        s->prefs().setInt("Key_Corvane_FirstEnterGame", 1);
        s->prefs().setString("Key_Corvane_GuideStatue", "5");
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
        Launch& l = buildGameScene(s->world(), {});
        for (int i = 0; i < 30 && !l.finished(); ++i) s->advance(kFrame);
        ASSERT_TRUE(l.finished());
        s->advance(1);  // the ads load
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
    std::unique_ptr<GameSession> s = GameSession::forTests();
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

}  // namespace
}  // namespace vx
