#pragma once
// Small builders shared by the scene tests: pointer events as the platform hands them over, and an
// interface root with its canvas.
#include <string>

#include "engine/input/input_event.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"

namespace vx::test {

// A pointer event at a canvas point (finger 1 unless told).
inline eng::InputEvent pointer(eng::InputEvent::Type t, eng::Vec2 p, int id = 1) {
    eng::InputEvent e;
    e.type = t;
    e.pointer = id;
    e.x = p.x;
    e.y = p.y;
    return e;
}

// A scene object that fills the canvas and routes pointer events to what is below it.
inline eng::SceneObject& canvasRoot(eng::World& world, const std::string& name = "UIRoot") {
    eng::SceneObject& root = world.create(name);
    root.add<eng::RectTransform>().stretch();
    root.add<eng::Canvas>();
    return root;
}

}  // namespace vx::test
