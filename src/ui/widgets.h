#pragma once
// Small builders for the game's interface: panels, labels, icons and buttons in the game's look.
#include <functional>
#include <string>

#include "engine/ui/ui.h"

namespace vx::ui {

// Where an element sits in its parent (the fields of its rect transform).
struct Placement {
    eng::Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, anchoredPosition, sizeDelta{100, 100};
};

eng::Image& image(eng::SceneObject& o, const std::string& sprite, eng::Color c = {});
eng::Image& rect(eng::SceneObject& o, eng::Color c, float radius = 0);
eng::Text& label(eng::SceneObject& o, const std::string& text, float size, eng::Color c = {}, bool bold = false);
// A child element with a label filling it.
eng::Text& labelChild(eng::SceneObject& parent, const std::string& name, const std::string& text, float size,
                      Placement placement, eng::Color c = {}, bool bold = false);
// A button element: a sprite background, a caption, the action.
eng::Button& button(eng::SceneObject& parent, const std::string& name, const std::string& sprite,
                    const std::string& caption, Placement placement, std::function<void()> onClick);
// Copies a placement into an element's rect transform.
eng::SceneObject& place(eng::SceneObject& o, const Placement& placement);
Placement at(eng::Vec2 anchor, float x, float y, float w, float h);
Placement centered(float x, float y, float w, float h);

}  // namespace vx::ui
