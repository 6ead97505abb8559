#include "ui/kit/widgets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/world.h"
#include "engine/tween/object_tweens.h"
#include "presentation/art/palette.h"
#include "ui/kit/tween_components.h"

namespace vx::ui {

eng::Image& image(eng::SceneObject& o, const std::string& sprite, eng::Color c) {
    auto& img = o.add<eng::Image>();
    img.sprite = sprite;
    img.color = c;
    return img;
}

eng::Image& rect(eng::SceneObject& o, eng::Color c, float radius) {
    auto& img = o.add<eng::Image>();
    img.color = c;
    img.radius = radius;
    return img;
}

eng::Text& label(eng::SceneObject& o, const std::string& text, float size, eng::Color c, bool bold) {
    auto& t = o.add<eng::Text>();
    t.text = text;
    t.fontSize = size;
    t.color = c;
    t.bold = bold;
    t.outline = eng::Color{20, 30, 60, 160};
    return t;
}

eng::SceneObject& place(eng::SceneObject& o, const Placement& p) {
    auto& rt = eng::rectOf(o);
    rt.anchorMin = p.anchorMin;
    rt.anchorMax = p.anchorMax;
    rt.pivot = p.pivot;
    rt.anchoredPosition = p.anchoredPosition;
    rt.sizeDelta = p.sizeDelta;
    return o;
}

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

eng::Image& imageChild(eng::SceneObject& parent, const std::string& name, const std::string& sprite,
                       Placement placement) {
    eng::SceneObject& o = eng::uiElement(parent, name);
    place(o, placement);
    eng::Image& img = image(o, sprite);
    img.raycastTarget = false;
    return img;
}

eng::Button& button(eng::SceneObject& parent, const std::string& name, const std::string& sprite,
                    const std::string& caption, Placement placement, std::function<void()> onClick) {
    eng::SceneObject& o = eng::uiElement(parent, name);
    place(o, placement);
    image(o, sprite);
    if (!caption.empty()) {
        auto& t = labelChild(o, "Label", caption, placement.sizeDelta.y * 0.42f,
                             centered(0, -2, placement.sizeDelta.x, placement.sizeDelta.y), {}, true);
        t.raycastTarget = false;
    }
    // Before the button: the feedback hears the pointer first and passes it on.
    o.add<UIButtonScale>();
    auto& b = o.add<eng::Button>();
    if (onClick) b.addListener(std::move(onClick));
    return b;
}

eng::Button& iconButton(eng::SceneObject& parent, const std::string& name, const std::string& icon,
                        const std::string& caption, Placement placement, std::function<void()> onClick) {
    const float d = std::min(placement.sizeDelta.x, placement.sizeDelta.y);
    eng::SceneObject& o = eng::uiElement(parent, name);
    place(o, placement);
    // The disc takes the taps; the shadow, the icon and the caption let them through to it.
    eng::SceneObject& shadow = eng::uiElement(o, "Shadow");
    place(shadow, centered(0, 5, d, d));
    rect(shadow, palette::Shadow.withAlpha(0.35f), d / 2).raycastTarget = false;
    rect(o, palette::PanelNavy.withAlpha(0.92f), d / 2);
    eng::SceneObject& ring = eng::uiElement(o, "Ring");
    eng::rectOf(ring).stretch(4);
    rect(ring, eng::Color{255, 255, 255, 38}, d / 2 - 4).raycastTarget = false;
    imageChild(o, "Icon", icon, centered(0, -2, d * 0.78f, d * 0.78f));
    if (!caption.empty()) {
        auto& t =
            labelChild(o, "Caption", caption, 20, at({0.5f, 1}, 0, 2, d + 40, 26), palette::White, true);
        eng::rectOf(t.owner()).pivot = {0.5f, 0};  // hangs below the disc
        t.outline = palette::Ink.withAlpha(0.85f);
    }
    o.add<UIButtonScale>();
    auto& b = o.add<eng::Button>();
    if (onClick) b.addListener(std::move(onClick));
    return b;
}

eng::SceneObject& pill(eng::SceneObject& parent, const std::string& name, Placement placement,
                       eng::Color fill) {
    eng::SceneObject& o = eng::uiElement(parent, name);
    place(o, placement);
    const float r = placement.sizeDelta.y / 2;
    eng::SceneObject& shadow = eng::uiElement(o, "Shadow");
    place(shadow, centered(0, 4, placement.sizeDelta.x, placement.sizeDelta.y));
    rect(shadow, palette::Shadow.withAlpha(0.3f), r).raycastTarget = false;
    rect(o, fill, r);
    return o;
}

eng::SceneObject& marker(eng::SceneObject& parent, const std::string& name, float size) {
    eng::SceneObject& o = eng::uiElement(parent, name);
    place(o, at({1, 0}, 0, 0, size, size));
    eng::rectOf(o).pivot = {0.7f, 0.3f};
    rect(o, palette::Red, size / 2).raycastTarget = false;
    auto& t = labelChild(o, "Mark", "!", size * 0.72f, centered(0, 0, size, size), palette::White, true);
    t.outline = palette::RedDark;
    return o;
}

eng::SceneObject& inputMask(eng::SceneObject& parent, const std::string& name) {
    eng::SceneObject& o = eng::uiElement(parent, name);
    eng::rectOf(o).stretch();
    // Invisible, yet it takes every tap.
    rect(o, eng::Color{0, 0, 0, 1});
    o.add<eng::SortingOrder>(90);
    o.setActive(false);
    return o;
}

eng::TweenPtr tweenTurn(eng::SceneObject& o, float toDegrees, float duration) {
    eng::SceneObject* p = &o;
    return eng::tweenFloat([p] { return p->transform().rotation.y; },
                           [p](float deg) {
                               p->transform().rotation.y = deg;
                               p->transform().scale.x =
                                   std::fabs(std::cos(deg * std::numbers::pi_v<float> / 180));
                           },
                           toDegrees, duration, o.lifeToken());
}

eng::SceneObject& halo(eng::SceneObject& target, const std::string& name, eng::Color c, float pad,
                       float radius) {
    eng::SceneObject& o = eng::uiElement(target, name);
    const eng::Vec2 size = eng::rectOf(target).sizeDelta;
    place(o, centered(0, 0, size.x + 2 * pad, size.y + 2 * pad));
    // A ring around the face, never over it: a child is drawn over its button, and a light laid across
    // the face made the very button it points at look disabled.
    const float w = size.x + 2 * pad, h = size.y + 2 * pad, r = std::min(radius, pad);
    const struct {
        const char* name;
        Placement at;
    } sides[] = {
        {"Top", centered(0, -(size.y + pad) / 2, w, pad)},
        {"Bottom", centered(0, (size.y + pad) / 2, w, pad)},
        {"Left", centered(-(size.x + pad) / 2, 0, pad, h - 2 * pad)},
        {"Right", centered((size.x + pad) / 2, 0, pad, h - 2 * pad)},
    };
    for (const auto& side : sides) {
        eng::SceneObject& edge = eng::uiElement(o, side.name);
        place(edge, side.at);
        rect(edge, c, r).raycastTarget = false;
    }
    o.setActive(false);
    return o;
}

}  // namespace vx::ui
