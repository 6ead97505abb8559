#pragma once
// The pop and swap animations of a plane card on the airfield. The component sits on the card (the
// slot's plane object); `image` is the card's picture.
#include <functional>

#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace vx {

class UIPlaneItemAnimation final : public eng::Behaviour {
public:
    eng::Image* image = nullptr;

    // A new plane or an opened crate: fades in from clear while the card pops 0.2 → 1.4 → 0.8 → 1.
    void Show(std::function<void()> cb = {});
    // The picture's alpha from `from` to `to` (pointer over a card, drag start and end).
    void Fade(float from, float to, float duration);
    // A plane dropped on this card: a quick bump.
    void ExChange_StartToAccept();
    // Two planes swap: the picture flies from `startPos` to `targetPos` (canvas points) while it clears up.
    void ExChange_AcceptToStart(eng::Vec2 startPos, eng::Vec2 targetPos);
    void ImageScaleTween(eng::Vec3 from, eng::Vec3 to, float duration);
    // Stops every animation and leaves the card at rest: full size, opaque, in its place.
    void Rest();

    void awake() override;
    void update() override;  // developer key M replays Show on every card

private:
    void setAlpha(float a);
    void runScale(eng::TweenPtr t);
    void runFade(eng::TweenPtr t);
    eng::TweenPtr scale_, fade_, move_;
    eng::Vec2 restPos_;
};

}  // namespace vx
