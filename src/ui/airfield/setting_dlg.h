#pragma once
// The settings dialog: one sound switch (music and effects together), the vibration switch, the battery
// saver, the music and effects volumes, and the game's version.
#include <functional>
#include <string>

#include "engine/ui/ui.h"

namespace vx {

class DlgAction;

// An on/off switch: a track that shows its state and a knob that sits right when on, left when off.
class SwitchUI final : public eng::Behaviour {
public:
    static constexpr float kKnobX = 53;

    eng::Image* btnImage = nullptr;    // the knob
    eng::Image* trackImage = nullptr;  // shows openSprite / closeSprite (a plain coloured track when empty)
    std::string openSprite, closeSprite;
    eng::Color openColor{}, closeColor{};
    bool isOpen = true;

    void InitData(bool isFlag);
    void OnHandleClick(std::function<void()> cb);
    void ChangeStatue(bool isFlag, const std::function<void()>& cb);

private:
    void show(bool on);
};

// A volume from 0 to 1: press or drag along the track to set it.
class VolumeSlider final : public eng::Behaviour, public eng::IPointerDownHandler, public eng::IDragHandler {
public:
    eng::Image* fillImage = nullptr;
    eng::SceneObject* knob = nullptr;
    eng::Text* valueText = nullptr;  // "80%"
    std::function<void(float)> onChange;

    float value() const { return value_; }
    // Shows `v` without telling anyone (the dialog opening with the saved volume).
    void setValue(float v);

    void onPointerDown(eng::PointerEventData& e) override { follow(e); }
    void onDrag(eng::PointerEventData& e) override { follow(e); }

private:
    void follow(const eng::PointerEventData& e);
    float value_ = 1;
};

class SettingDlg final : public eng::Behaviour {
public:
    DlgAction* dlgAction = nullptr;
    SwitchUI* voiceSwitch = nullptr;
    SwitchUI* vibrateSwitch = nullptr;
    SwitchUI* batterySwitch = nullptr;
    VolumeSlider* musicSlider = nullptr;
    VolumeSlider* effectSlider = nullptr;
    eng::Text* versionText = nullptr;

    void onEnable() override;
    void onDisable() override;
    void Refresh();
    void Btn_OnVoiceClick();
    void Btn_OnVibrateClick();
    void Btn_OnBatterySaverClick();
    void Btn_OnCloseClick();
};

SettingDlg& buildSettingDlg(eng::SceneObject& parent);

}  // namespace vx
