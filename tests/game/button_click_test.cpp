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
#include "ui/kit/ui_mgr.h"

namespace vx {
namespace {

constexpr double kFrame = 1.0 / 60;

class ButtonClickTest : public ::testing::Test {
protected:
    void SetUp() override {
        s->prefs().setInt("Key_Corvane_FirstEnterGame", 1);
        s->prefs().setString("Key_Corvane_GuideStatue", "5");
        s->prefs().setString("Key_Corvane_StageGuide", "1,1,1,1,1,1,1,");
        s->prefs().setString("Key_Vantorix_MergeInfo", "0;0;0;0;");
        Launch& l = buildGameScene(s->world(), {});
        for (int i = 0; i < 30 && !l.finished(); ++i) s->advance(kFrame);
        ASSERT_TRUE(l.finished());
        s->advance(0.5);
    }
    void tapAt(eng::Vec2 c) {
        eng::InputEvent down;
        down.pointer = 1;
        down.x = c.x;
        down.y = c.y;
        down.type = eng::InputEvent::Type::PointerDown;
        eng::InputEvent up = down;
        up.type = eng::InputEvent::Type::PointerUp;
        s->frame(kFrame, {down});
        s->frame(kFrame, {up});
    }
    void tap(const std::string& path) {
        eng::SceneObject* o = s->world().find(path);
        ASSERT_NE(o, nullptr) << path;
        tapAt(o->get<eng::RectTransform>()->worldCenter());
    }
    const eng::SilentAudio& heard() { return SoundOutput::Instance().silent(); }

    std::unique_ptr<GameSession> s = GameSession::forTests();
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
