#include "ui/airfield/plane_box.h"

#include <memory>

#include "engine/scene/world.h"
#include "engine/tween/object_tweens.h"
#include "ui/airfield/board_slot.h"

namespace vx {

namespace {

// The crate hangs from its bottom centre: these are that point's places relative to the slot's centre.
constexpr eng::Vec2 kDropFrom{0, -200}, kRest{0, 50};

}  // namespace

void PlaneBox::onEnable() {
    // Each showing starts afresh: an opening cut short by a hidden board would otherwise never finish.
    opening_ = false;
    curTime = 0;
    isPlayIdle = false;
    const int t = static_cast<int>(boxType);
    if (typeMark) {
        const bool marked = t >= 1 && t <= static_cast<int>(airBoxSprites.size());
        typeMark->owner().setActive(marked);
        if (marked) typeMark->sprite = airBoxSprites[static_cast<size_t>(t - 1)];
    }
    if (vedioEffectPre) vedioEffectPre->setActive(false);
    land();
}

void PlaneBox::land() {
    auto* rt = owner().get<eng::RectTransform>();
    if (!rt) return;
    if (running_) running_->kill();
    rt->anchoredPosition = kDropFrom;
    owner().transform().scale = {1, 1, 1};
    owner().transform().rotation = {};
    if (lucencyImage) lucencyImage->owner().setActive(true);
    eng::Image* lucency = lucencyImage;
    eng::SceneObject* glow = vedioEffectPre;
    const bool video = boxType == AirBoxType::VedioBuyBox;
    auto seq = std::make_shared<eng::Sequence>();
    seq->append(eng::tweenAnchored(*rt, kRest, 0.15f))
        .append(eng::tweenScale(owner(), {1.25f, 0.25f, 1}, 0.1f))
        .appendCallback([lucency] {
            if (lucency) lucency->owner().setActive(false);
        })
        .append(eng::tweenScale(owner(), {1, 1, 1}, 0.1f))
        .appendInterval(0.1f)
        .appendCallback([glow, video] {
            if (glow && video) glow->setActive(true);
        });
    seq->bindTo(owner().lifeToken());
    running_ = world().tweens().add(seq);
}

void PlaneBox::wobble() {
    if (running_) running_->kill();
    auto seq = std::make_shared<eng::Sequence>();
    for (int i = 0; i < 2; ++i)
        seq->append(eng::tweenScale(owner(), {1.25f, 0.6f, 1}, 0.1f))
            .append(eng::tweenScale(owner(), {1, 1, 1}, 0.1f));
    seq->bindTo(owner().lifeToken());
    running_ = world().tweens().add(seq);
}

void PlaneBox::update() {
    if (opening_) return;
    curTime += time().deltaTime();
    if (curTime > 1.5f && !isPlayIdle) {
        isPlayIdle = true;
        wobble();
    }
    if (curTime >= totalTime) OpenPlaneBoxActive();
}

void PlaneBox::OpenPlaneBoxActive() {
    if (opening_ || !isActiveAndEnabled()) return;
    opening_ = true;
    startRoutine(openRoutine());
}

eng::Routine PlaneBox::openRoutine() {
    co_await eng::nextFrame();
    if (running_) running_->kill();
    // Wherever the landing was, the crate shakes from its resting place.
    if (auto* rt = owner().get<eng::RectTransform>()) rt->anchoredPosition = kRest;
    if (lucencyImage) lucencyImage->owner().setActive(false);
    owner().transform().scale = {1, 1, 1};
    auto seq = std::make_shared<eng::Sequence>();
    for (int i = 0; i < 3; ++i)
        seq->append(eng::tweenRotate(owner(), {0, 0, -30}, 0.05f))
            .append(eng::tweenRotate(owner(), {0, 0, 10}, 0.05f));
    seq->append(eng::tweenRotate(owner(), {0, 0, 0}, 0.05f))
        .append(eng::tweenScale(owner(), {0.7f, 0, 0}, 0.05f));
    seq->bindTo(owner().lifeToken());
    running_ = world().tweens().add(seq);
    co_await eng::seconds(0.6);
    if (_mergeItem) _mergeItem->OpenPlaneBox();
}

}  // namespace vx
