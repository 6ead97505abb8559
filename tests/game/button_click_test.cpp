// Every tap on a button of the real game is answered by a soft click under the effects volume; a tap
// beside the buttons, or with the sound switched off, is not.
#include <gtest/gtest.h>

#include <string>

#include "core/game_session.h"
#include "engine/audio/audio.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"
#include "game/game_scene.h"
#include "game/launch.h"
#include "presentation/sound_manager.h"
#include "presentation/sound_sys.h"
#include "support/main_screen.h"
#include "ui/kit/ui_mgr.h"

namespace vx {
namespace {

constexpr double kFrame = 1.0 / 60;

class ButtonClickTest : public test::MainScreen {
protected:
    void SetUp() override {
        returningPlayer();
        s->prefs().setString("Key_Corvane_StageGuide", "1,1,1,1,1,1,1,");
        s->prefs().setString("Key_Vantorix_MergeInfo", "0;0;0;0;");
        startGame({}, 0.5);
    }
    const eng::SilentAudio& heard() { return SoundOutput::Instance().silent(); }
};

TEST_F(ButtonClickTest, AButtonTapClicksUnderTheEffectsVolume) {
    SoundManager::Instance().SetEffectVolume(0.5f);
    const uint64_t before = heard().effectsPlayed();
    tap("TopBar/SettingsButton");
    EXPECT_EQ(heard().effectsPlayed(), before + 1);
    EXPECT_EQ(heard().last, "Click");
    EXPECT_FLOAT_EQ(heard().lastVolume, 0.5f);
    s->advance(0.6);
    EXPECT_TRUE(UIMgr::Instance()->JudgeDlgActive());  // the button still did its work

    // A tap on the dialog's dimmed surround, where no button is, says nothing.
    const uint64_t now = heard().effectsPlayed();
    tapAt({360, 30});
    EXPECT_EQ(heard().effectsPlayed(), now);
}

TEST_F(ButtonClickTest, NoClickWithTheSoundSwitchedOff) {
    SoundManager::Instance().SetSoundEffectStatus();  // off
    SoundSys::Instance().refresh();
    const uint64_t before = heard().effectsPlayed();
    tap("TopBar/SettingsButton");
    EXPECT_EQ(heard().effectsPlayed(), before);
}

}  // namespace
}  // namespace vx
