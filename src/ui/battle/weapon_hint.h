#pragma once
// The banner that tells the player what a luck box gave: the buff's icon and its name, sliding in over the
// battle and shrinking away (the play window runs the slide and keeps the queue). One item per buff type;
// only the item of the buff just picked is shown.
#include <array>
#include <string>
#include <vector>

#include "battle/battle_types.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui.h"

namespace vx {

// One buff type's look in the banner: its icon (the item's own image) and its caption.
class WeaponItem final : public eng::Behaviour {
public:
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr float kPopSeconds = 0.1f;
    // The icon comes in a little larger and settles to its size.
    static constexpr float kPopFrom = 1.35f;

    BuffType myType = BuffType::None;
    eng::Image* icon = nullptr;
    eng::Image* infoImage = nullptr;  // the caption's plate
    eng::Text* infoText = nullptr;    // the caption's words, faded with their plate
    float infoAlpha = 1;              // the plate's own alpha, which its fade comes up to

    void ImageAnimation();
};

class WeaponHint final : public eng::Behaviour {
public:
    std::vector<WeaponItem*> weaponList;

    // Shows and animates the item of `type`, hides every other one.
    void HintAnimationByType(BuffType type);

protected:
    void onEnable() override;
};

// The words of a buff's banner ("Laser Beam", "More Bullets" ...); empty for a type that is no buff.
std::string buffCaption(BuffType type);
// The icon sprite of a buff type.
std::string buffSprite(BuffType type);

// Builds one banner under `parent`, hidden, at the middle of the screen.
eng::SceneObject& buildWeaponHint(eng::SceneObject& parent);

}  // namespace vx
