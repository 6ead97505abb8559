#pragma once
// Small builders for the game's interface: panels, labels, icons and buttons in the game's look.
#include <functional>
#include <string>

#include "core/currency_mgr.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace vx::ui {

// Shows or hides an element, touching the tree only when that changes (a null element is left alone).
inline void setShown(eng::SceneObject* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

// The icon sprite of a currency.
inline const char* currencyIcon(CurrencyType type) {
    switch (type) {
        case CurrencyType::Gold:
            return "coin";
        case CurrencyType::Jewel:
            return "gem";
        case CurrencyType::BoxKey:
            return "key";
    }
    return "gem";
}

// Where an element sits in its parent (the fields of its rect transform).
struct Placement {
    eng::Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, anchoredPosition,
        sizeDelta{100, 100};
};

eng::Image& image(eng::SceneObject& o, const std::string& sprite, eng::Color c = {});
eng::Image& rect(eng::SceneObject& o, eng::Color c, float radius = 0);
eng::Text& label(eng::SceneObject& o, const std::string& text, float size, eng::Color c = {},
                 bool bold = false);
// A child element with a label filling it.
eng::Text& labelChild(eng::SceneObject& parent, const std::string& name, const std::string& text, float size,
                      Placement placement, eng::Color c = {}, bool bold = false);
// A child element showing a sprite; it lets the pointer through.
eng::Image& imageChild(eng::SceneObject& parent, const std::string& name, const std::string& sprite,
                       Placement placement);
// A button element: a sprite background, a caption, the action. It grows a little under the pointer and
// when pressed (UIButtonScale).
eng::Button& button(eng::SceneObject& parent, const std::string& name, const std::string& sprite,
                    const std::string& caption, Placement placement, std::function<void()> onClick);
// A round hub button: a disc with the icon and a caption under it.
eng::Button& iconButton(eng::SceneObject& parent, const std::string& name, const std::string& icon,
                        const std::string& caption, Placement placement, std::function<void()> onClick);
// A rounded pill with a soft shadow (counters, timers).
eng::SceneObject& pill(eng::SceneObject& parent, const std::string& name, Placement placement,
                       eng::Color fill = {18, 34, 74, 210});
// A small red marker with "!" in the top-right corner of `parent` ("something is waiting here").
eng::SceneObject& marker(eng::SceneObject& parent, const std::string& name, float size = 30);
// A hidden ring of light around `target`, `pad` units wide on every side, that lets the pointer through:
// the glow or marker a hint or a guided jump shows on a button.
eng::SceneObject& halo(eng::SceneObject& target, const std::string& name, eng::Color c, float pad,
                       float radius);
// A full-screen cover that swallows the pointer, hidden at first.
eng::SceneObject& inputMask(eng::SceneObject& parent, const std::string& name);
// A turn about the vertical axis, seen face on: the element narrows to its edge at 90 degrees.
eng::TweenPtr tweenTurn(eng::SceneObject& o, float toDegrees, float duration);
// Copies a placement into an element's rect transform.
eng::SceneObject& place(eng::SceneObject& o, const Placement& placement);
Placement at(eng::Vec2 anchor, float x, float y, float w, float h);
Placement centered(float x, float y, float w, float h);

}  // namespace vx::ui
