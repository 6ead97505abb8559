#include "ui/airfield/setting_dlg.h"

#include <algorithm>
#include <cmath>

#include "presentation/art/palette.h"
#include "presentation/sound_manager.h"
#include "presentation/sound_sys.h"
#include "services/ads_manager.h"
#include "services/service_platform.h"
#include "ui/kit/dialog_look.h"
#include "ui/kit/tips.h"
#include "ui/kit/widgets.h"

namespace vx {

// ---- SwitchUI ----

void SwitchUI::show(bool on) {
    if (trackImage) {
        trackImage->sprite = on ? openSprite : closeSprite;
        trackImage->color = on ? openColor : closeColor;
    }
    if (btnImage) eng::rectOf(btnImage->owner()).anchoredPosition = {on ? kKnobX : -kKnobX, 0};
}

void SwitchUI::InitData(bool isFlag) {
    isOpen = isFlag;
    show(isOpen);
}

void SwitchUI::OnHandleClick(std::function<void()> cb) {
    isOpen = !isOpen;
    ChangeStatue(isOpen, cb);
}

void SwitchUI::ChangeStatue(bool isFlag, const std::function<void()>& cb) {
    show(isFlag);
    if (cb) cb();
}

// ---- VolumeSlider ----

void VolumeSlider::setValue(float v) {
    value_ = std::isnan(v) ? value_ : std::clamp(v, 0.f, 1.f);
    if (fillImage) fillImage->fillAmount = value_;
    if (knob) {
        const float w = eng::rectOf(owner()).size().x;
        eng::rectOf(*knob).anchoredPosition = {(value_ - 0.5f) * w, 0};
    }
    if (valueText) valueText->text = std::to_string(static_cast<int>(std::lround(value_ * 100))) + "%";
}

void VolumeSlider::follow(const eng::PointerEventData& e) {
    const eng::RectTransform& rt = eng::rectOf(owner());
    eng::Vec2 local;  // from the pivot
    if (!rt.screenToLocal(e.position, local)) return;
    const float w = rt.size().x;
    if (w <= 0) return;
    // Steps of 5 %, so a finger can find "off" and "full" and the saved numbers stay round.
    const float v = std::round(std::clamp(local.x / w + rt.pivot.x, 0.f, 1.f) * 20.f) / 20.f;
    if (v == value_) return;
    setValue(v);
    if (onChange) onChange(value_);
}

// ---- SettingDlg ----

void SettingDlg::onEnable() {
    Refresh();
    if (dlgAction) dlgAction->Show();
    AdsManager::Instance().ShowMRecAds();
}

void SettingDlg::onDisable() { AdsManager::Instance().HideMRecAds(); }

void SettingDlg::Refresh() {
    SoundManager& m = SoundManager::Instance();
    if (vibrateSwitch) vibrateSwitch->InitData(m.GetCurVibrateState());
    if (batterySwitch) batterySwitch->InitData(m.GetBatterySaverStatus());
    if (voiceSwitch) voiceSwitch->InitData(m.GetCurVoiceState());
    if (musicSlider) musicSlider->setValue(m.GetMusicVolume());
    if (effectSlider) effectSlider->setValue(m.GetEffectVolume());
    if (versionText) versionText->text = "v" + ServicePlatform::Instance().versionText;
}

void SettingDlg::Btn_OnVoiceClick() {
    if (!voiceSwitch) return;
    voiceSwitch->OnHandleClick([] {
        SoundManager& m = SoundManager::Instance();
        m.SetBgMusicStatus();
        m.SetSoundEffectStatus();
        SoundSys::Instance().refresh();
    });
}

void SettingDlg::Btn_OnVibrateClick() {
    if (vibrateSwitch) vibrateSwitch->OnHandleClick([] { SoundManager::Instance().SetVibrateStatus(); });
}

void SettingDlg::Btn_OnBatterySaverClick() {
    if (batterySwitch) batterySwitch->OnHandleClick([] { SoundManager::Instance().SetBatterySaverStatus(); });
}

void SettingDlg::Btn_OnCloseClick() {
    if (dlgAction)
        dlgAction->Hide(false);
    else if (auto* d = owner().get<NewUIDlg>())
        d->Hide();
}

// ---- Building ----

namespace {

using namespace look;

constexpr float kPanelW = 600, kPanelH = 820;
constexpr float kRowW = 520;

// A row of the panel: a well with an icon and a caption on the left (at its top when a slider sits
// under them).
eng::SceneObject& row(eng::SceneObject& panel, const std::string& name, const std::string& icon,
                      const std::string& caption, float y, float h, bool top = false) {
    eng::Image& well = roundRect(panel, name, kWell, 30, ui::centered(0, y, kRowW, h));
    const eng::Vec2 anchor{0, top ? 0.f : 0.5f};
    const float dy = top ? 14 : 0;
    picture(well.owner(), "Icon", icon, ui::at(anchor, 22, dy, 56, 56));
    panelText(well.owner(), "Caption", caption, 30, ui::at(anchor, 90, dy, 230, 56), Ink, true).hAlign =
        eng::HAlign::Left;
    return well.owner();
}

SwitchUI& switchIn(eng::SceneObject& parent, std::function<void()> onClick) {
    eng::Button& b =
        ui::button(parent, "Switch", "", "", ui::at({1, 0.5f}, -22, 0, 180, 72), std::move(onClick));
    eng::Image& track = *b.owner().get<eng::Image>();
    track.radius = 36;
    SwitchUI& s = b.owner().add<SwitchUI>();
    s.trackImage = &track;
    s.openColor = palette::Green;
    s.closeColor = palette::Steel;
    eng::SceneObject& knobO = eng::uiElement(b.owner(), "Knob");
    ui::place(knobO, ui::centered(SwitchUI::kKnobX, 0, 62, 62));
    eng::Image& knob = ui::rect(knobO, palette::White, 31);
    knob.raycastTarget = false;
    s.btnImage = &knob;
    return s;
}

VolumeSlider& sliderIn(eng::SceneObject& parent, std::function<void(float)> onChange) {
    eng::SceneObject& o = eng::uiElement(parent, "Slider");
    ui::place(o, ui::at({0, 1}, 44, -28, 330, 30));
    ui::rect(o, palette::Steel, 15);  // the track takes the pointer
    VolumeSlider& s = o.add<VolumeSlider>();
    eng::Image& fill = roundRect(o, "Fill", palette::Blue, 15, ui::centered(0, 0, 330, 30));
    fill.fillMethod = eng::FillMethod::Horizontal;
    s.fillImage = &fill;
    eng::SceneObject& knob = eng::uiElement(o, "Knob");
    ui::place(knob, ui::centered(0, 0, 52, 52));
    // The knob takes the finger too: at either end it sits half past the track.
    roundRect(knob, "Rim", palette::BlueDark, 26, ui::centered(0, 0, 52, 52)).raycastTarget = true;
    roundRect(knob, "Face", palette::White, 21, ui::centered(0, 0, 42, 42));
    s.knob = &knob;
    s.valueText = &panelText(parent, "Value", "100%", 28, ui::at({1, 1}, -20, -21, 96, 44), Ink, true);
    s.onChange = std::move(onChange);
    return s;
}

}  // namespace

SettingDlg& buildSettingDlg(eng::SceneObject& parent) {
    eng::SceneObject* p = nullptr;
    SettingDlg& dlg = dialogShell<SettingDlg>(parent, "SettingDlg", UIDlgId::SettingDlg, kPanelW, kPanelH,
                                              "Settings", palette::Blue, palette::BlueDark, p);
    SettingDlg* self = &dlg;
    eng::SceneObject& sound = row(*p, "SoundRow", "icon_sound", "Sound", -270, 110);
    dlg.voiceSwitch = &switchIn(sound, [self] { self->Btn_OnVoiceClick(); });
    eng::SceneObject& vibrate = row(*p, "VibrateRow", "icon_vibrate", "Vibration", -148, 110);
    dlg.vibrateSwitch = &switchIn(vibrate, [self] { self->Btn_OnVibrateClick(); });
    eng::SceneObject& battery = row(*p, "BatteryRow", "icon_battery", "Battery saver", -26, 110);
    battery.getInChildren<eng::Text>()->fontSize = 26;  // the longest caption, clear of its switch
    dlg.batterySwitch = &switchIn(battery, [self] { self->Btn_OnBatterySaverClick(); });

    eng::SceneObject& music = row(*p, "MusicRow", "icon_music", "Music", 110, 140, true);
    dlg.musicSlider = &sliderIn(music, [](float v) {
        SoundManager::Instance().SetMusicVolume(v);
        SoundSys::Instance().applyVolumes();
    });
    eng::SceneObject& effects = row(*p, "EffectsRow", "icon_sound", "Effects", 264, 140, true);
    dlg.effectSlider = &sliderIn(effects, [](float v) {
        SoundManager::Instance().SetEffectVolume(v);
        SoundSys::Instance().applyVolumes();
        // A sample at the new level, so the player hears what was chosen.
        SoundSys::Instance().PlaySoundByType(SoundType::GetGold);
    });
    dlg.versionText = &panelText(*p, "VersionText", "v", 24, ui::at({0.5f, 1}, 0, -24, 300, 36), InkSoft);
    return dlg;
}

}  // namespace vx
