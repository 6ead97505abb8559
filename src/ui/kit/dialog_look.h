#pragma once
// The cream dialog look shared by the airfield's and the battle's dialogs: dark words without outline,
// pictures and rounded plates that let the pointer through, icon buttons, and the dialog shell (dim
// backdrop, panel with shadow, ribbon title and corner close button).
#include <functional>
#include <string>

#include "core/ui_layers.h"
#include "presentation/art/palette.h"
#include "ui/kit/tips.h"
#include "ui/kit/ui_mgr.h"
#include "ui/kit/widgets.h"

namespace vx::look {

using palette::Ink;
using palette::InkSoft;
inline constexpr eng::Color kDim{6, 12, 30, 170};
inline constexpr eng::Color kCard = palette::rgb(0xF6E6C8);
inline constexpr eng::Color kWell = palette::rgb(0xEFDDBA);
inline constexpr eng::Color kNoOutline{0, 0, 0, 0};

// Words on the cream panels: dark, without the outline that labels over the airfield need.
inline eng::Text& panelText(eng::SceneObject& parent, const std::string& name, const std::string& text,
                            float size, const ui::Placement& where, eng::Color c = Ink, bool bold = false) {
    eng::Text& t = ui::labelChild(parent, name, text, size, where, c, bold);
    t.outline = kNoOutline;
    return t;
}

inline eng::Image& picture(eng::SceneObject& parent, const std::string& name, const std::string& sprite,
                           const ui::Placement& where) {
    eng::SceneObject& o = eng::uiElement(parent, name);
    ui::place(o, where);
    eng::Image& img = ui::image(o, sprite);
    img.raycastTarget = false;
    return img;
}

inline eng::Image& roundRect(eng::SceneObject& parent, const std::string& name, eng::Color c, float radius,
                             const ui::Placement& where) {
    eng::SceneObject& o = eng::uiElement(parent, name);
    ui::place(o, where);
    eng::Image& img = ui::rect(o, c, radius);
    img.raycastTarget = false;
    return img;
}

// A glossy button with an icon on its left and the caption beside it; answers the caption.
inline eng::Text& iconButton(eng::SceneObject& parent, const std::string& name, const std::string& sprite,
                             const std::string& icon, const std::string& caption, const ui::Placement& where,
                             std::function<void()> onClick) {
    eng::Button& b = ui::button(parent, name, sprite, "", where, std::move(onClick));
    const float w = where.sizeDelta.x, h = where.sizeDelta.y, s = h * 0.58f;
    picture(b.owner(), "Icon", icon, ui::at({0, 0.5f}, 24, -4, s, s));
    eng::Text& t = ui::labelChild(b.owner(), "Label", caption, h * 0.4f,
                                  ui::at({0, 0.5f}, 24 + s, -4, w - s - 48, h), {}, true);
    return t;
}

// A dialog: a dim backdrop that blocks the board, and a panel that pops (shadow, cream body, a ribbon
// with the title, a close button on its corner).
template <class T>
T& dialogShell(eng::SceneObject& parent, const char* name, UIDlgId id, float w, float h,
               const std::string& title, eng::Color ribbon, eng::Color ribbonDark, eng::SceneObject*& panel) {
    eng::SceneObject& o = eng::uiElement(parent, name);
    eng::rectOf(o).stretch();
    o.setActive(false);
    o.add<eng::SortingBand>(layers::kDialog);
    ui::rect(o, kDim);
    eng::SceneObject& p = eng::uiElement(o, "Panel");
    ui::place(p, ui::centered(0, 0, w, h));
    roundRect(p, "Shadow", palette::Shadow.withAlpha(0.45f), 40, ui::centered(0, 14, w + 6, h + 6));
    eng::SceneObject& body = eng::uiElement(p, "Body");
    eng::rectOf(body).stretch();
    ui::rect(body, palette::PanelCream, 36);
    // The ribbon stops short of the corner, where the close button sits.
    roundRect(p, "RibbonLip", ribbonDark, 46, ui::at({0.5f, 0}, 0, -18, w - 170, 92));
    eng::Image& band = roundRect(p, "Ribbon", ribbon, 46, ui::at({0.5f, 0}, 0, -26, w - 170, 90));
    eng::Text& t = ui::labelChild(band.owner(), "Title", title, 42, ui::centered(0, -2, w - 190, 80),
                                  palette::White, true);
    t.outline = ribbonDark;
    panel = &p;
    o.add<NewUIDlg>(id);
    o.add<DlgAction>().target = &p;
    T& dlg = o.add<T>();
    dlg.dlgAction = o.get<DlgAction>();
    T* self = &dlg;
    ui::button(p, "CloseButton", "icon_close", "", ui::at({1, 0}, 20, -20, 78, 78),
               [self] { self->Btn_OnCloseClick(); });
    return dlg;
}

}  // namespace vx::look
