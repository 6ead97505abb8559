#pragma once
// Small types shared by the airfield's view and its crates (the crate types are core's, shared with the
// air-box queue).
#include "engine/ui/ui.h"
#include "merge/board_rules.h"

namespace vx {

// What a slot holds, derived from its value (0 empty, n a plane, -n a crate).
enum class PlaneMergeType { None = 0, Plane = 1, PlaneBox = 2 };

// The last drop: where the target slot and the dragged plane's slot are on the canvas, and what happened.
struct ExchangeMethodsInfo {
    eng::Vec2 _startPos;   // the drop target slot
    eng::Vec2 _targetPos;  // the dragged plane's slot
    MergeMethods _methods = MergeMethods::None;
};

}  // namespace vx
