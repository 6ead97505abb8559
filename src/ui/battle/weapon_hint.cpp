#include "ui/battle/weapon_hint.h"

#include "engine/scene/world.h"
#include "engine/tween/object_tweens.h"
#include "presentation/art/palette.h"
#include "ui/kit/widgets.h"

namespace vx {

namespace {

constexpr int kFirstBuff = static_cast<int>(BuffType::PowerShell);
constexpr int kLastBuff = static_cast<int>(BuffType::AddFireSpeed);

// The head-up display's plate, a shade more solid: the banner crosses a busy field.
constexpr eng::Color kPlate{18, 34, 74, 230};
constexpr eng::Color kCaptionPlate{255, 255, 255, 28};

}  // namespace

std::string buffCaption(BuffType type) {
    switch (type) {
        case BuffType::PowerShell:
            return "Power Shell";
        case BuffType::Laser:
            return "Laser Beam";
        case BuffType::SplitShell:
            return "Split Shell";
        case BuffType::RotateShell:
            return "Rotate Shell";
        case BuffType::DoubleFire:
            return "Double Fire";
        case BuffType::AddFirePower:
            return "Double Power";
        case BuffType::AddFireSpeed:
            return "More Bullets";
        default:
            return "";
    }
}

std::string buffSprite(BuffType type) { return "buff_" + std::to_string(static_cast<int>(type)); }

void WeaponItem::ImageAnimation() {
    eng::TweenRunner& runner = tweens();
    if (icon) {
        icon->color = palette::White.withAlpha(0);
        icon->owner().transform().scale = {kPopFrom, kPopFrom, 1};
        auto pop = std::make_shared<eng::Sequence>();
        pop->append(eng::tweenFade(*icon, 1, kFadeSeconds));
        pop->append(eng::tweenScale(icon->owner(), {1, 1, 1}, kPopSeconds));
        runner.add(pop);
    }
    if (infoImage) {
        infoImage->color.a = 0;
        runner.add(eng::tweenFade(*infoImage, infoAlpha, kFadeSeconds));
    }
    if (infoText) {
        infoText->color.a = 0;
        runner.add(eng::tweenFade(*infoText, 1, kFadeSeconds));
    }
}

void WeaponHint::onEnable() {
    for (WeaponItem* item : weaponList) ui::setShown(&item->owner(), false);
}

void WeaponHint::HintAnimationByType(BuffType type) {
    for (WeaponItem* item : weaponList) {
        const bool mine = item->myType == type;
        ui::setShown(&item->owner(), mine);
        if (mine) item->ImageAnimation();
    }
}

eng::SceneObject& buildWeaponHint(eng::SceneObject& parent) {
    // A little above the middle: clear of the viruses' entry at the top and of the craft at the bottom.
    eng::SceneObject& root = eng::uiElement(parent, "WeaponHint");
    ui::place(root, ui::at({0.5f, 0.42f}, 0, 0, 500, 108));
    root.add<eng::CanvasGroup>().blocksRaycasts = false;
    root.setActive(false);
    WeaponHint& hint = root.add<WeaponHint>();

    eng::SceneObject& edge = eng::uiElement(root, "Edge");
    eng::rectOf(edge).stretch();
    ui::rect(edge, palette::Gold, 54).raycastTarget = false;
    eng::SceneObject& plate = eng::uiElement(root, "Plate");
    eng::rectOf(plate).stretch(5);
    ui::rect(plate, kPlate, 49).raycastTarget = false;

    for (int t = kFirstBuff; t <= kLastBuff; ++t) {
        const BuffType type = static_cast<BuffType>(t);
        eng::SceneObject& o = eng::uiElement(root, "Item" + std::to_string(t));
        eng::rectOf(o).stretch();
        WeaponItem& item = o.add<WeaponItem>();
        item.myType = type;
        // Centred on its pivot, so that it pops from its middle; a little taller than the banner, as a medal.
        ui::Placement iconAt = ui::at({0, 0.5f}, 68, 0, 116, 116);
        iconAt.pivot = {0.5f, 0.5f};
        item.icon = &ui::imageChild(o, "Icon", buffSprite(type), iconAt);
        eng::SceneObject& caption = eng::uiElement(o, "Caption");
        ui::place(caption, ui::at({1, 0.5f}, -22, 0, 340, 66));
        item.infoImage = &ui::rect(caption, kCaptionPlate, 33);
        item.infoImage->raycastTarget = false;
        item.infoAlpha = kCaptionPlate.a / 255.f;
        item.infoText = &ui::labelChild(caption, "Text", buffCaption(type), 40, ui::centered(0, -3, 340, 66),
                                        palette::GoldLight, true);
        hint.weaponList.push_back(&item);
        o.setActive(false);
    }
    return root;
}

}  // namespace vx
