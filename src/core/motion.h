#pragma once
// Small movers shared by the battle and the interface: the curved flight of the flying rewards and the
// timer that hides or removes a passing effect.
//
// Interface positions are canvas units with y pointing down; an angle turns counter-clockwise on screen.
#include <vector>

#include "engine/scene/scene_object.h"

namespace vx {

// The local position of an element as the movers see it (anchored position for interface elements).
eng::Vec3 localPositionOf(const eng::SceneObject& o);
void setLocalPositionOf(eng::SceneObject& o, eng::Vec3 v);

// Moves its element along a quadratic curve from `from` to `to`, bent by `skewRedius` at `skewAngle`
// degrees, one sampled point per step of `time` / `pointCount`, at most one point a frame; at the end the
// object hides. Set the fields before the object first comes alive.
class BezierMove final : public eng::Behaviour {
public:
    eng::Vec3 from, to;
    float skewRedius = 0;
    float skewAngle = 0;
    float time = 1;
    int pointCount = 1000;
    eng::Vec3 skewing;
    std::vector<eng::Vec3> linePointList;
    float _curTimer = 0;
    int lineItem = 1;

    void awake() override;
    void update() override;
    // The point of the curve at t in [0, 1].
    eng::Vec3 At(float t) const;
};

// Hides (`isHide`) or destroys its object `dieTime` seconds after it came up.
class DieTimer final : public eng::Behaviour {
public:
    bool isHide = false;
    float dieTime = 1;
    float _curTime = 0;
    void update() override;
};

}  // namespace vx
