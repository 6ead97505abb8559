// The settings dialog in the real game scene: it opens from the main window's settings button showing the
// saved switches, volumes and the version; the sound switch flips music and effects together and silences
// the sound system, the vibration switch gates what reaches the native side, and the volume sliders set
// and store what the finger chooses. The battle's sounds, vibrations and music go where they belong.
#include "ui/airfield/setting_dlg.h"

#include <gtest/gtest.h>

#include <string>

#include "core/battle_notices.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "game/game_scene.h"
#include "presentation/sound_manager.h"
#include "presentation/sound_sys.h"
#include "services/native_bridge.h"
#include "services/service_platform.h"
#include "support/main_screen.h"
#include "support/scene_helpers.h"
#include "ui/kit/ui_mgr.h"

namespace vx {
namespace {

class SettingDlgTest : public test::MainScreen {
protected:
    void SetUp() override {
        returningPlayer();
        s->prefs().setString(UIMgr::Key_OffLineEarning, eng::formatDateTime(s->clock().now() - 60));
        startGame();
    }
    SettingDlg& open() {
        quickTap("MainWindow/TopBar/SettingsButton");
        s->advance(0.5);  // the opening animation
        EXPECT_TRUE(at("SettingDlg").activeInHierarchy());
        return *at("SettingDlg").get<SettingDlg>();
    }
    float knobX(SwitchUI& sw) { return eng::rectOf(sw.btnImage->owner()).anchoredPosition.x; }
    SoundManager& sound() { return SoundManager::Instance(); }
    const DesktopNativeBridge& bridge() { return *AndroidUtil::Instance().desktopBridge(); }
};

TEST_F(SettingDlgTest, OpensWithTheSavedStateAndTheVersion) {
    sound().SetVibrateStatus();
    sound().SetEffectVolume(0.4f);
    SettingDlg& d = open();
    EXPECT_EQ(d.versionText->text, "v" + ServicePlatform::Instance().versionText);
    EXPECT_GT(d.versionText->text.size(), 1u);
    EXPECT_TRUE(d.voiceSwitch->isOpen);
    EXPECT_EQ(knobX(*d.voiceSwitch), SwitchUI::kKnobX);
    EXPECT_FALSE(d.vibrateSwitch->isOpen);
    EXPECT_EQ(knobX(*d.vibrateSwitch), -SwitchUI::kKnobX);
    EXPECT_FLOAT_EQ(d.effectSlider->value(), 0.4f);
    EXPECT_EQ(d.effectSlider->valueText->text, "40%");
    EXPECT_EQ(d.musicSlider->valueText->text, "100%");
}

TEST_F(SettingDlgTest, TheSoundSwitchSilencesMusicAndEffectsTogetherAndIsKept) {
    SettingDlg& d = open();
    quickTap("SettingDlg/Panel/SoundRow/Switch");
    EXPECT_FALSE(d.voiceSwitch->isOpen);
    EXPECT_EQ(knobX(*d.voiceSwitch), -SwitchUI::kKnobX);
    EXPECT_FALSE(sound().GetCurBgMusicState());
    EXPECT_FALSE(sound().GetCurVoiceState());
    EXPECT_FALSE(SoundSys::Instance().isOppenState);
    EXPECT_FALSE(SoundSys::Instance()._BG->activeSelf());
    EXPECT_TRUE(sound().GetCurVibrateState());  // vibration is its own switch

    reopen();
    EXPECT_FALSE(sound().GetCurVoiceState());
    SettingDlg& again = open();
    EXPECT_FALSE(again.voiceSwitch->isOpen);
    quickTap("SettingDlg/Panel/SoundRow/Switch");
    EXPECT_TRUE(sound().GetCurBgMusicState() && sound().GetCurVoiceState());
}

TEST_F(SettingDlgTest, TheVibrationSwitchDecidesWhetherTheDeviceIsAsked) {
    BattleNotices::Instance().vibrate(30);
    EXPECT_EQ(bridge().vibrations(), std::vector<int>{30});
    open();
    quickTap("SettingDlg/Panel/VibrateRow/Switch");
    EXPECT_FALSE(sound().GetCurVibrateState());
    BattleNotices::Instance().vibrate(30);
    AndroidUtil::Instance().OnVibrate(50);
    EXPECT_EQ(bridge().vibrations(), std::vector<int>{30});
    EXPECT_EQ(s->prefs().getInt("Key_VibrateStatus", -1), 0);
}

TEST_F(SettingDlgTest, TheBatterySaverIsOnAtFirstAndItsSwitchIsKept) {
    SettingDlg& d = open();
    ASSERT_NE(d.batterySwitch, nullptr);
    EXPECT_TRUE(d.batterySwitch->isOpen);
    EXPECT_TRUE(sound().GetBatterySaverStatus());
    quickTap("SettingDlg/Panel/BatteryRow/Switch");
    EXPECT_FALSE(sound().GetBatterySaverStatus());
    EXPECT_EQ(knobX(*d.batterySwitch), -SwitchUI::kKnobX);
    EXPECT_EQ(s->prefs().getInt(SoundManager::Key_BatterySaverStatus, -1), 0);
    reopen();
    EXPECT_FALSE(sound().GetBatterySaverStatus());
    EXPECT_FALSE(open().batterySwitch->isOpen);
}

TEST_F(SettingDlgTest, SlidersFollowTheFingerAndAreKept) {
    SettingDlg& d = open();
    const eng::RectF track = at("SettingDlg/Panel/MusicRow/Slider").get<eng::RectTransform>()->worldRect();
    const float y = track.y + track.h / 2;
    // Down at a quarter, dragged past the left end: silent.
    s->frame(1.0 / 60, {test::pointer(eng::InputEvent::Type::PointerDown, {track.x + track.w * 0.25f, y})});
    EXPECT_FLOAT_EQ(sound().GetMusicVolume(), 0.25f);
    for (float x : {track.x + track.w * 0.1f, track.x - 40})
        s->frame(1.0 / 60, {test::pointer(eng::InputEvent::Type::PointerMove, {x, y})});
    s->frame(1.0 / 60, {test::pointer(eng::InputEvent::Type::PointerUp, {track.x - 40, y})});
    EXPECT_EQ(sound().GetMusicVolume(), 0.f);
    EXPECT_EQ(d.musicSlider->valueText->text, "0%");

    quickTap("SettingDlg/Panel/EffectsRow/Slider");  // the middle
    EXPECT_FLOAT_EQ(sound().GetEffectVolume(), 0.5f);
    EXPECT_EQ(SoundOutput::Instance().silent().last, "GetGold");  // a sample at the new level

    reopen();
    EXPECT_EQ(sound().GetMusicVolume(), 0.f);
    EXPECT_FLOAT_EQ(sound().GetEffectVolume(), 0.5f);
}

TEST_F(SettingDlgTest, TheKnobAtEitherEndIsDraggedByItsCentre) {
    SettingDlg& d = open();
    const eng::RectF track = at("SettingDlg/Panel/MusicRow/Slider").get<eng::RectTransform>()->worldRect();
    const float y = track.y + track.h / 2;
    for (float end : {1.f, 0.f}) {
        SCOPED_TRACE(end);
        d.musicSlider->setValue(end);
        const eng::RectF knob =
            at("SettingDlg/Panel/MusicRow/Slider/Knob").get<eng::RectTransform>()->worldRect();
        const eng::Vec2 centre{knob.x + knob.w / 2, knob.y + knob.h / 2};
        s->frame(1.0 / 60, {test::pointer(eng::InputEvent::Type::PointerDown, centre)});
        s->frame(1.0 / 60, {test::pointer(eng::InputEvent::Type::PointerMove, {track.x + track.w / 2, y})});
        s->frame(1.0 / 60, {test::pointer(eng::InputEvent::Type::PointerUp, {track.x + track.w / 2, y})});
        EXPECT_FLOAT_EQ(sound().GetMusicVolume(), 0.5f);
        EXPECT_EQ(d.musicSlider->valueText->text, "50%");
    }
}

TEST_F(SettingDlgTest, BattleSoundsMusicAndTheMainScreensStop) {
    BattleNotices& n = BattleNotices::Instance();
    const eng::SilentAudio& heard = SoundOutput::Instance().silent();
    struct Case {
        const char* name;
        SoundType type;
    };
    for (Case c : {Case{"die", SoundType::die}, Case{"broken_1", SoundType::broken_1},
                   Case{"broken_4", SoundType::broken_4}, Case{"Warning", SoundType::Warning}}) {
        n.sound(c.name);
        EXPECT_EQ(SoundSys::Instance().last(), c.type) << c.name;
        EXPECT_EQ(heard.last, c.name);
    }
    n.sound("hit");
    EXPECT_TRUE(SoundSys::Instance().isContinuously);
    EXPECT_EQ(heard.loops.count(std::string(sound::kHitLoop)), 1u);

    n.battleStarted();
    EXPECT_EQ(heard.music, std::string(sound::kBattleMusic));
    EXPECT_GT(heard.musicVolume, 0.f);
    // Back on the main screen the music goes quiet.
    at("MainWindow").setActive(false);
    at("MainWindow").setActive(true);
    EXPECT_EQ(heard.musicVolume, 0.f);
}

}  // namespace
}  // namespace vx
