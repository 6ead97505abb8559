#include "ui/widgets.h"

#include "engine/tween/object_tweens.h"
#include "engine/scene/world.h"

namespace vx::ui {

eng::Image& image(eng::SceneObject& o, const std::string& sprite, eng::Color c) {
    auto& img = o.add<eng::Image>();
    img.sprite = sprite;
    img.color = c;
    return img;
}

// No sprite is set: colour and corner radius alone give the shape. A radius of half the side makes
// a square a disc, as in marker().
eng::Image& rect(eng::SceneObject& o, eng::Color c, float radius) {
    auto& img = o.add<eng::Image>();
    img.color = c;
    img.radius = radius;
    return img;
}

// Every label gets this dark outline; a caller that wants another overwrites it afterwards, as
// iconButton() and marker() do.
eng::Text& label(eng::SceneObject& o, const std::string& text, float size, eng::Color c, bool bold) {
    auto& t = o.add<eng::Text>();
    t.text = text;
    t.fontSize = size;
    t.color = c;
    t.bold = bold;
    t.outline = eng::Color{20, 30, 60, 160};
    return t;
}

// Overwrites all five fields, so a special pivot has to be set after this call, not before.
eng::SceneObject& place(eng::SceneObject& o, const Placement& p) {
    auto& rt = eng::rectOf(o);
    rt.anchorMin = p.anchorMin;
    rt.anchorMax = p.anchorMax;
    rt.pivot = p.pivot;
    rt.anchoredPosition = p.anchoredPosition;
    rt.sizeDelta = p.sizeDelta;
    return o;
}

// One point serves as both anchors and as pivot, so the size is exactly w by h and the offset is
// measured between matching points. With anchor {1, 0}, x = -10 and y = 10, the element's
// top-right corner sits 10 inside its parent's.
Placement at(eng::Vec2 anchor, float x, float y, float w, float h) {
    return Placement{anchor, anchor, anchor, {x, y}, {w, h}};
}

Placement centered(float x, float y, float w, float h) { return at({0.5f, 0.5f}, x, y, w, h); }

eng::Text& labelChild(eng::SceneObject& parent, const std::string& name, const std::string& text, float size,
                      Placement placement, eng::Color c, bool bold) {
    eng::SceneObject& o = eng::uiElement(parent, name);
    place(o, placement);
    return label(o, text, size, c, bold);
}

eng::Button& button(eng::SceneObject& parent, const std::string& name, const std::string& sprite,
                    const std::string& caption, Placement placement, std::function<void()> onClick) {
    eng::SceneObject& o = eng::uiElement(parent, name);
    place(o, placement);
    image(o, sprite);
    if (!caption.empty()) {
        auto& t = labelChild(o, "Label", caption, placement.sizeDelta.y * 0.42f, centered(0, -2, placement.sizeDelta.x, placement.sizeDelta.y), {}, true);
        t.raycastTarget = false;
    }
    auto& b = o.add<eng::Button>();
    if (onClick) b.addListener(std::move(onClick));
    // A pressed button dips a little, so every tap is felt.
    eng::SceneObject* self = &o;
    b.onPressChanged = [self](bool down) {
        const float s = down ? 0.92f : 1.f;
        self->world().tweens().add(eng::tweenScale(*self, {s, s, 1}, 0.08f));
    };
    return b;
}

}  // namespace vx::ui
