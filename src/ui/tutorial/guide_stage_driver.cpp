#include "ui/tutorial/guide_stage_driver.h"

#include "presentation/art/palette.h"
#include "ui/kit/widgets.h"

namespace vx {

void GuideStageDriver::onEnable() {
    setGlow(false);
    _stageSub = GuideMgr::Instance().OnStageGuideEvent.subscribe(
        [this](GuideStageType type) { OnStageGuideEvent(type); });
}

void GuideStageDriver::onDisable() {
    _stageSub.reset();
    _glow = 0;  // routines stop with the object
}

void GuideStageDriver::OnButtonPressed() { setGlow(false); }

void GuideStageDriver::OnStageGuideEvent(GuideStageType type) {
    if (type != _type) {
        setGlow(false);
        return;
    }
    setGlow(true);
    if (_glow) stopRoutine(_glow);
    _glow = startRoutine(glowFor());
    // The trash's hint may come back; the others are seen once.
    if (_type != GuideStageType::Trash) GuideMgr::Instance().ChangeStageGuide(_type);
}

eng::Routine GuideStageDriver::glowFor() {
    co_await eng::seconds(kGlowSeconds);
    setGlow(false);
    _glow = 0;
}

void GuideStageDriver::setGlow(bool on) {
    if (effectGo) effectGo->setActive(on);
}

GuideStageDriver& addGuideStageDriver(eng::SceneObject& button, GuideStageType type) {
    eng::SceneObject& glow = ui::halo(button, "Glow", palette::Gold.withAlpha(0.6f), 8, 24);
    GuideStageDriver& d = button.add<GuideStageDriver>();
    d._type = type;
    d.effectGo = &glow;
    GuideStageDriver* self = &d;
    if (auto* b = button.get<eng::Button>()) b->addListener([self] { self->OnButtonPressed(); });
    return d;
}

}  // namespace vx
