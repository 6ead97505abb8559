#include "ui/airfield/key_container_tip.h"

#include <algorithm>
#include <string>

#include "core/currency_mgr.h"
#include "presentation/art/palette.h"
#include "services/ads_manager.h"
#include "ui/kit/tips.h"
#include "ui/kit/ui_effect_mgr.h"
#include "ui/kit/widgets.h"
#include "ui/rewards/luck_draw_dlg.h"

namespace vx {

void KeyContainerTip::awake() {
    _tip = owner().get<NewUITip>();
    _action = owner().get<DlgAction>();
}

void KeyContainerTip::onEnable() {
    if (_action) _action->Show();
    // The main screen sends its "Key is collecting..." line; the tip shows the keys themselves instead.
    if (_tip) _paramSub = _tip->onParamChange.subscribe([](const std::shared_ptr<Params>&) {});
    AdsManager::Instance().ShowBanner();
    const int keys = static_cast<int>(
        std::clamp<int64_t>(CurrencyMgr::Instance().GetBoxKey(), 0, CurrencyMgr::kMaxBoxKeys));
    for (int i = 0; i < 3; ++i)
        if (eng::Image* key = keyImages[static_cast<size_t>(i)]) key->owner().setActive(i < keys);
    if (countText) countText->text = std::to_string(keys) + "/" + std::to_string(CurrencyMgr::kMaxBoxKeys);
    playKeysArriving(world(), keyImages, keys, _keyTweens);
}

void KeyContainerTip::onDisable() {
    _paramSub.reset();
    for (auto& t : _keyTweens)
        if (t) t->kill();
    _keyTweens.clear();
    AdsManager::Instance().HideBanner();
}

void KeyContainerTip::Btn_OnSureClick() {
    if (_action)
        _action->Hide(false);
    else if (_tip)
        _tip->Hide();
}

void KeyContainerTip::Btn_OnBoxCreateHintClick() { showNotice("Not enough keys!"); }

eng::SceneObject& buildKeyContainerTip(eng::SceneObject& uiRoot) {
    using palette::Ink;
    eng::SceneObject* panel = nullptr;
    KeyContainerTip& tip =
        tipShell<KeyContainerTip>(uiRoot, "KeyContainerTip", UITipId::KeyContainerTip, 580, 560, panel);
    auto text = [](eng::SceneObject& parent, const std::string& name, const std::string& s, float size,
                   const ui::Placement& where, eng::Color c, bool bold) -> eng::Text& {
        eng::Text& t = ui::labelChild(parent, name, s, size, where, c, bold);
        t.outline = {0, 0, 0, 0};
        return t;
    };
    text(*panel, "Title", "Box Keys", 44, ui::centered(0, -205, 500, 60), Ink, true);
    eng::SceneObject& keys = eng::uiElement(*panel, "Keys");
    ui::place(keys, ui::centered(0, -95, 400, 110));
    for (int i = 0; i < 3; ++i) {
        eng::SceneObject& frame = eng::uiElement(keys, "Frame" + std::to_string(i));
        ui::place(frame, ui::centered(static_cast<float>(i - 1) * 124, 0, 100, 100));
        ui::rect(frame, palette::rgb(0xEFDDBA), 24).raycastTarget = false;
        ui::imageChild(frame, "Place", "key", ui::centered(0, 0, 84, 84)).color = eng::Color{70, 86, 120, 90};
        tip.keyImages[static_cast<size_t>(i)] =
            &ui::imageChild(frame, "Key", "key", ui::centered(0, 0, 84, 84));
    }
    tip.countText =
        &text(*panel, "CountText", "0/3", 34, ui::centered(0, -12, 200, 50), palette::KeyDark, true);
    text(*panel, "Message", "Win keys in battle. With 3 keys the lucky boxes open!", 27,
         ui::centered(0, 56, 500, 80), palette::InkSoft, false);
    KeyContainerTip* self = &tip;
    eng::Button& boxes =
        ui::button(*panel, "BoxCreateHintButton", "button_orange", "", ui::centered(-130, 180, 230, 92),
                   [self] { self->Btn_OnBoxCreateHintClick(); });
    ui::imageChild(boxes.owner(), "Box", "draw_box", ui::at({0, 0.5f}, 16, -4, 64, 64));
    ui::labelChild(boxes.owner(), "Label", "Open", 36, ui::at({0, 0.5f}, 84, -4, 130, 70), palette::White,
                   true)
        .raycastTarget = false;
    ui::button(*panel, "SureButton", "button_green", "OK", ui::centered(130, 180, 230, 92),
               [self] { self->Btn_OnSureClick(); });
    return tip.owner();
}

}  // namespace vx
