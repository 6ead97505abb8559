#pragma once
// The crate on a box slot: it drops onto the slot, wobbles once while it waits, and opens into its plane
// three seconds after it landed, or at once when the player taps it.
#include <array>
#include <string>

#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "ui/airfield/board_types.h"

namespace vx {

class MergeItem;

class PlaneBox final : public eng::Behaviour {
public:
    MergeItem* _mergeItem = nullptr;
    eng::Image* crateImage = nullptr;
    eng::Image* lucencyImage = nullptr;  // the see-through layer of the landing
    eng::Image* typeMark = nullptr;      // the mark that tells where the crate came from
    // The mark per crate type, in type order (ShopBox first).
    std::array<std::string, 4> airBoxSprites{"gem", "icon_clock", "icon_gift", "icon_video"};
    eng::SceneObject* vedioEffectPre = nullptr;  // the glow of a crate bought with a video
    float totalTime = 3;                         // seconds until the crate opens by itself
    float curTime = 0;                           // seconds since it landed
    bool isPlayIdle = false;
    AirBoxType boxType = AirBoxType::None;  // set before the crate is first enabled

    // Starts the opening (a tap on the slot, or the wait running out); a second call does nothing.
    void OpenPlaneBoxActive();
    bool isOpening() const { return opening_; }

    void onEnable() override;
    void update() override;

private:
    void land();
    void wobble();
    eng::Routine openRoutine();
    eng::TweenPtr running_;
    bool opening_ = false;
};

}  // namespace vx
