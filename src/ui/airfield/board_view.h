#pragma once
// The airfield on the main screen: builds the board element ("Board", its slots "Slot0".., the trash
// "Board/Trash", the hint finger and the showcase's drop area "Board/ShowcaseDrop"), and hands the trash
// and the hint finger to the buy panel and the drop area to the showcase where the window has them.
#include "engine/scene/scene_object.h"

namespace vx {

class MergeGroup;
class MergePanel;

class BoardView {
public:
    // Makes "Board" under `parent` (720 wide, centred 852 units from the top, one 150-unit row per row
    // of slots). The slots are built from the board model when the board is first shown.
    static eng::SceneObject& build(eng::SceneObject& parent);
    // The buy panel's trash and hint finger take over from the board's own, which go.
    static void attachBuyPanel(MergeGroup& group, MergePanel& panel);
    // Planes are dropped on `showcase` (the element that shows the plane flown) instead of the board's
    // own drop area, which goes.
    static void attachShowcase(MergeGroup& group, eng::SceneObject& showcase);
};

}  // namespace vx
