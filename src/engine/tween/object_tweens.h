#pragma once
// Ready-made tweens of scene objects and UI elements. Each captures its start value when it starts and
// dies with its object. Add them to the world's runner (`world.tweens().add(...)`) or to a Sequence.
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace eng {

TweenPtr tweenScale(SceneObject& o, Vec3 to, float duration);
TweenPtr tweenMove(SceneObject& o, Vec3 to, float duration);         // local position
TweenPtr tweenRotate(SceneObject& o, Vec3 to, float duration);       // local Euler angles
TweenPtr tweenAnchored(RectTransform& rt, Vec2 to, float duration);  // UI position
TweenPtr tweenFade(Graphic& g, float toAlpha, float duration);       // colour alpha 0..1
TweenPtr tweenFade(CanvasGroup& g, float toAlpha, float duration);
TweenPtr tweenFill(Image& img, float to, float duration);
// Any float, through a getter and a setter, bound to `life`.
TweenPtr tweenFloat(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                    std::weak_ptr<void> life);

}  // namespace eng
