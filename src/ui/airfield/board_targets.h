#pragma once
// The two places a plane can be dropped off the grid: the trash (sold back for its base price) and the
// plane showcase (flown from now on); and the finger that points to the trash when no move is left.
#include <cstdint>

#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace vx {

class MergeGroup;

class DropDelete final : public eng::Behaviour,
                         public eng::IDropHandler,
                         public eng::IPointerEnterHandler,
                         public eng::IPointerExitHandler {
public:
    MergeGroup* _mergeGroup = nullptr;
    eng::SceneObject* deleteImageGo = nullptr;      // the trash in its active (coloured) look
    eng::SceneObject* greyDeleteImageGo = nullptr;  // ... and at rest (grey)
    eng::SceneObject* sellPriceGo = nullptr;        // what a sale pays, while a plane is held over the trash
    eng::Text* sellPriceText = nullptr;             // "+3.90k"

    // The coins a plane of `level` sells for: its base price, whatever was paid for it.
    static int64_t SellPrice(int level);

    // The trash wakes up while a plane is dragged and goes back to rest afterwards.
    void DeleteButtonSet(bool isShow);
    void onDrop(eng::PointerEventData& e) override;
    void onPointerEnter(eng::PointerEventData& e) override;
    void onPointerExit(eng::PointerEventData& e) override;
    void onEnable() override;

private:
    eng::Routine animate(bool isShow);
    void smoke();
    // Shows what selling a plane of `level` pays; 0 hides it.
    void showSellPrice(int level);
    eng::TweenPtr running_;
    eng::RoutineId routine_ = 0;
    bool shown_ = false;
};

class FeatureDrop final : public eng::Behaviour, public eng::IDropHandler {
public:
    MergeGroup* _mergeGroup = nullptr;
    int itemID = 0;                      // the level dropped last
    eng::Image* area = nullptr;          // takes the drop; it lets taps through while no plane is dragged
    eng::SceneObject* hintGo = nullptr;  // the glow over the area while a plane is dragged
    eng::SceneObject* cueGo = nullptr;   // "drop here to fly it", shown with the glow
    void SetArmed(bool armed);
    void onDrop(eng::PointerEventData& e) override;
    void onEnable() override { SetArmed(false); }
};

// A finger sliding from the lowest plane to the trash, again and again.
class TrashFinger final : public eng::Behaviour {
public:
    eng::Vec2 from, to;  // in the parent's coordinates
    float period = 1.4f;
    void Show(bool isShow, eng::Vec2 fromPos, eng::Vec2 toPos);
    void update() override;

private:
    float t_ = 0;
};

}  // namespace vx
