#include "merge/crate_board_answers.h"

#include "core/crate_board.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"

namespace vx {

void connectCrateBoard() {
    CrateBoard& b = CrateBoard::Instance();
    b.hasFreeSlot = [] { return MergeMgr::Instance().HasFreeSlot(); };
    b.landCrate = [](int level, bool isFreeBox) {
        int slot = 0;
        MergeMgr::Instance().AddPlane(-level, slot, isFreeBox);
    };
    b.airBoxLevel = [] { return PlaneMergeMgr::Instance().GetCurAirBoxLevel(); };
    b.planeCount = [] { return PlaneMergeMgr::Instance().GetPlaneNumber(); };
}

}  // namespace vx
