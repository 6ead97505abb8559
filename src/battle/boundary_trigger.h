#pragma once
// An invisible wall at an edge of the battle field: viruses bounce off the sides and the top (when
// moving up), and those leaving at the bottom come back at the top, so none is lost and the stage can end.
// Luck boxes bounce off the sides and the top too, and fall out at the bottom.
#include "engine/physics/collider.h"

namespace vx {

class LuckBox;

enum class BoundaryType : int { Left = 0, Right = 1, Top = 2, Down = 3 };

class BoundaryTrigger final : public eng::Behaviour {
public:
    BoundaryType type = BoundaryType::Left;

protected:
    void onTriggerEnter(eng::Collider& other) override;

private:
    void bounceBox(LuckBox& box);
};

}  // namespace vx
