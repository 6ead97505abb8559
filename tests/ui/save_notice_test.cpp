// A save that refuses writes is told to the player on screen, once per run of failures, and play goes on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"
#include "game/game_scene.h"
#include "game/launch.h"
#include "merge/merge_mgr.h"
#include "support/main_screen.h"
#include "ui/airfield/buy_panel.h"
#include "ui/kit/tips.h"
#include "ui/kit/ui_effect_mgr.h"

namespace vx {
namespace {

class SaveNoticeTest : public test::MainScreen {
protected:
    void SetUp() override {
        returningPlayer();
        s->prefs().setString("Key_Vantorix_GoldNumber", "100000");
    }
    void start() { startGame(); }
    eng::MemoryPrefs& store() { return dynamic_cast<eng::MemoryPrefs&>(s->prefs()); }
    std::vector<std::string> notices() {
        std::vector<std::string> out;
        s->world().forEachActive([&](eng::Behaviour& b) {
            if (auto* t = dynamic_cast<ShowTipText*>(&b); t && t->tipText) out.push_back(t->tipText->text);
        });
        return out;
    }
    int planes() {
        int n = 0;
        for (int v : MergeMgr::Instance().GetPlaneList()) n += v > 0;
        return n;
    }
};

const std::string kNotice = "Your progress can't be saved: database or disk is full";

TEST_F(SaveNoticeTest, TheFirstFailedSaveIsShownAndPlayGoesOn) {
    start();
    store().failWrites("database or disk is full");
    const int before = planes();
    MergePanel::Instance()->Btn_OnFastBuyClick();
    s->advance(0.1);
    EXPECT_EQ(planes(), before + 1);  // the purchase stands in the game
    EXPECT_EQ(notices(), std::vector<std::string>{kNotice});

    s->advance(3);  // the notice floats away; a second failure of the same run is not told again
    MergePanel::Instance()->Btn_OnFastBuyClick();
    s->advance(0.1);
    EXPECT_TRUE(notices().empty());

    store().failWrites(std::nullopt);
    MergePanel::Instance()->Btn_OnFastBuyClick();
    EXPECT_EQ(store().durableEntries(), s->prefs().entries());  // everything caught up in one go
}

TEST_F(SaveNoticeTest, AFailureDuringStartUpIsShownWhenTheScreenIsUp) {
    store().failWrites("database or disk is full");
    start();
    EXPECT_EQ(notices(), std::vector<std::string>{kNotice});
}

// A long notice (a save set aside, with its name) takes the lines its words need inside its plate.
TEST_F(SaveNoticeTest, ALongNoticeGrowsToHoldItsLines) {
    start();
    const std::string told =
        "Your save could not be read; it was kept as vantorix.db.unreadable-1 and a new game was started.";
    UIEffectMgr::Instance()->ShowSaveFailure("", told);
    eng::SceneObject* plate = s->world().find("TipText");
    ASSERT_NE(plate, nullptr);
    eng::Text* text = plate->getInChildren<eng::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, told);
    const eng::RectF box = eng::rectOf(text->owner()).worldRect();
    // Bold DejaVu runs to about 0.6 of its size a character, a line to 1.2 of it.
    const float perLine = box.w / (0.6f * text->fontSize);
    const float lines = std::ceil(static_cast<float>(told.size()) / perLine);
    EXPECT_GE(box.h, lines * 1.2f * text->fontSize) << lines << " lines in " << box.h;
    EXPECT_LE(box.h, eng::rectOf(*plate).worldRect().h);
}

}  // namespace
}  // namespace vx
