#include "ui/tutorial/guide_hint_tip.h"

#include <array>
#include <string>

#include "core/params.h"
#include "services/ads_manager.h"
#include "ui/airfield/main_window.h"
#include "ui/kit/dialog_look.h"
#include "ui/kit/tips.h"

namespace vx {

namespace {

// By hint type; 6 (the trash) has no tip of its own.
constexpr std::array<GuideHintTip::Texts, 12> kTexts{{
    {"Quest Completed!", "Go to claim rewards!", "icon_task"},
    {"Not enough resources!", "Free gifts in Lucky Roll!", "icon_wheel"},
    {"Use Diamonds exchange coins!", "Time props in the side menu!", "icon_clock"},
    {"Don't give up!", "Free Items could help you pass levels!", "icon_play"},
    {"Free planes in Shop!", "Don't miss items!", "icon_shop"},
    {"Not enough coins?", "Speed up your earnings!", "icon_speed"},
    {"", "", ""},
    {"Plane level too low", "Merge plane to level 20!", "icon_play"},
    {"Plane level too low", "Merge plane to level 27!", "icon_play"},
    {"Plane level too low", "Merge plane to level 30!", "icon_play"},
    {"Plane level too low", "Merge plane to level 33!", "icon_play"},
    {"Plane level too low", "Merge plane to level 37!", "icon_play"},
}};

}  // namespace

const GuideHintTip::Texts* GuideHintTip::TextsFor(int type) {
    if (type < 0 || type >= static_cast<int>(kTexts.size()) ||
        type == static_cast<int>(GuideStageType::Trash))
        return nullptr;
    return &kTexts[static_cast<size_t>(type)];
}

void GuideHintTip::awake() {
    _tip = owner().get<NewUITip>();
    _action = owner().get<DlgAction>();
}

void GuideHintTip::onEnable() {
    if (_action) _action->Show();
    if (_tip)
        _paramSub = _tip->onParamChange.subscribe([this](const std::shared_ptr<Params>& p) {
            if (p) SetType(p->GetInt());
        });
    AdsManager::Instance().ShowMRecAds();
}

void GuideHintTip::onDisable() {
    _paramSub.reset();
    AdsManager::Instance().HideMRecAds();
}

void GuideHintTip::SetType(int type) {
    _type = type;
    const Texts* t = TextsFor(type);
    if (!t) return;
    if (hintText_1) hintText_1->text = std::string(t->title);
    if (hintText_2) hintText_2->text = std::string(t->message);
    if (iconImage) iconImage->sprite = std::string(t->icon);
}

void GuideHintTip::Btn_OnSureClick() {
    GuideMgr::Instance().OnStageGuideEvent(static_cast<GuideStageType>(_type));
    // The task and time-prop entries sit in the side menu: open it so their glow is seen.
    if (_type == static_cast<int>(GuideStageType::FirstFinishTask) ||
        _type == static_cast<int>(GuideStageType::TimeProp))
        if (MainWindow* mw = MainWindow::Instance()) mw->OpenTaskOptions();
    if (_action)
        _action->Hide(false);
    else if (_tip)
        _tip->Hide();
}

eng::SceneObject& buildGuideHintTip(eng::SceneObject& uiRoot) {
    eng::SceneObject* panel = nullptr;
    GuideHintTip& tip =
        tipShell<GuideHintTip>(uiRoot, "GuideHintTip", UITipId::GuideHintTip, 600, 420, panel);
    tip.iconImage = &look::picture(*panel, "Icon", "icon_task", ui::centered(0, -135, 96, 96));
    tip.hintText_1 =
        &look::panelText(*panel, "Title", "", 34, ui::centered(0, -45, 540, 90), look::Ink, true);
    tip.hintText_2 = &look::panelText(*panel, "Message", "", 28, ui::centered(0, 40, 540, 60), look::InkSoft);
    GuideHintTip* self = &tip;
    ui::button(*panel, "SureButton", "button_green", "OK", ui::centered(0, 130, 260, 92),
               [self] { self->Btn_OnSureClick(); });
    return tip.owner();
}

}  // namespace vx
