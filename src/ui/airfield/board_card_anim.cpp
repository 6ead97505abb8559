#include "ui/airfield/board_card_anim.h"

#include <memory>

#include "engine/scene/world.h"
#include "engine/tween/object_tweens.h"

namespace vx {

namespace {

eng::Vec3 uniform(float s) { return {s, s, 1}; }

}  // namespace

void UIPlaneItemAnimation::awake() {
    if (!image) image = owner().get<eng::Image>();
    if (auto* rt = owner().get<eng::RectTransform>()) restPos_ = rt->anchoredPosition;
}

void UIPlaneItemAnimation::update() {
    if (input().keyDown(eng::Key::M)) Show();
}

void UIPlaneItemAnimation::setAlpha(float a) {
    if (!image) return;
    image->color = eng::Color{255, 255, 255, 255}.withAlpha(a);
}

void UIPlaneItemAnimation::runScale(eng::TweenPtr t) {
    if (scale_) scale_->kill();
    scale_ = world().tweens().add(std::move(t));
}

void UIPlaneItemAnimation::runFade(eng::TweenPtr t) {
    if (fade_) fade_->kill();
    fade_ = t ? world().tweens().add(std::move(t)) : nullptr;
}

void UIPlaneItemAnimation::Show(std::function<void()> cb) {
    setAlpha(0);
    if (image) runFade(eng::tweenFade(*image, 1, 0.35f));
    owner().transform().scale = uniform(0.2f);
    auto seq = std::make_shared<eng::Sequence>();
    seq->append(eng::tweenScale(owner(), uniform(1.4f), 0.2f))
        .append(eng::tweenScale(owner(), uniform(0.8f), 0.1f))
        .append(eng::tweenScale(owner(), uniform(1.f), 0.05f));
    if (cb) seq->appendCallback(std::move(cb));
    seq->bindTo(owner().lifeToken());
    runScale(seq);
}

void UIPlaneItemAnimation::Fade(float from, float to, float duration) {
    setAlpha(from);
    if (image) runFade(eng::tweenFade(*image, to, duration));
}

void UIPlaneItemAnimation::ExChange_StartToAccept() {
    owner().transform().scale = uniform(1);
    auto grow = eng::tweenScale(owner(), uniform(1.3f), 0.1f);
    grow->setEase(eng::Ease::InCubic);
    auto seq = std::make_shared<eng::Sequence>();
    seq->append(grow).append(eng::tweenScale(owner(), uniform(1.f), 0.05f));
    seq->bindTo(owner().lifeToken());
    runScale(seq);
}

void UIPlaneItemAnimation::ExChange_AcceptToStart(eng::Vec2 startPos, eng::Vec2 targetPos) {
    auto* rt = owner().get<eng::RectTransform>();
    if (rt) {
        if (move_) move_->kill();
        // The card rests where `targetPos` is: start it off by the difference and bring it home.
        rt->anchoredPosition = restPos_ + (startPos - targetPos);
        auto t = eng::tweenAnchored(*rt, restPos_, 0.15f);
        t->setEase(eng::Ease::InCubic);
        move_ = world().tweens().add(t);
    }
    Fade(0.2f, 1.f, 0.15f);
    owner().transform().scale = uniform(1);
    auto seq = std::make_shared<eng::Sequence>();
    seq->append(eng::tweenScale(owner(), uniform(1.3f), 0.1f))
        .append(eng::tweenScale(owner(), uniform(1.f), 0.05f));
    seq->bindTo(owner().lifeToken());
    runScale(seq);
}

void UIPlaneItemAnimation::ImageScaleTween(eng::Vec3 from, eng::Vec3 to, float duration) {
    owner().transform().scale = from;
    runScale(eng::tweenScale(owner(), to, duration));
}

void UIPlaneItemAnimation::Rest() {
    if (scale_) scale_->kill();
    if (fade_) fade_->kill();
    if (move_) move_->kill();
    scale_ = fade_ = move_ = nullptr;
    owner().transform().scale = uniform(1);
    if (auto* rt = owner().get<eng::RectTransform>()) rt->anchoredPosition = restPos_;
    setAlpha(1);
}

}  // namespace vx
