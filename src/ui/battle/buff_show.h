#pragma once
// The buff icons of the battle screen: one per running buff, its time left shown as a ring that drains
// clockwise. The ring reads the craft's own buff timers, which run in battle time, so in slow motion the
// ring slows as the buff does. An icon hides itself when its buff has run out.
#include <array>
#include <string>

#include "battle/battle_types.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui.h"

namespace vx {

// Which icon this is: a wing weapon's side (its buff type set on each pickup), or a power buff's own icon.
struct BuffShowInfo {
    BuffShowType showType = BuffShowType::Normal;
    BuffType buffType = BuffType::None;
};

class BuffeShow final : public eng::Behaviour {
public:
    // Under this share the ring warns that the buff is about to end.
    static constexpr float kLowShare = 0.25f;

    BuffShowInfo _info;
    eng::Image* fill = nullptr;  // the ring: fill amount 0..1 is the share of the buff left
    eng::Image* icon = nullptr;
    std::array<const char*, 7> buffSprites{"buff_1", "buff_2", "buff_3", "buff_4",
                                           "buff_5", "buff_6", "buff_7"};

protected:
    void onEnable() override;
    void update() override;

private:
    void refresh(bool mayHide);
};

// Builds one icon under `parent` at `x`, `y` (canvas units from the top-left), hidden.
BuffeShow& buildBuffIcon(eng::SceneObject& parent, const std::string& name, BuffShowInfo info, float x,
                         float y);

}  // namespace vx
