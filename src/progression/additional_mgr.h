#pragma once
// The gold sources the gold-sources dialog jumps to, and the notice that points a marker at the source
// while the main screen runs the jump.
#include "core/manager.h"
#include "core/signal.h"

namespace vx {

class AdditionalMgr : public Manager {
public:
    enum class GoToType : int { None = 0, TimeProp = 1, TurnTable = 2, EarningAddSpeed = 3, Shop = 4 };

    static AdditionalMgr& Instance();

    // (source, true) when the jump starts, (source, false) when it is over.
    Signal<GoToType, bool> OnShowGuideEvent;
};

}  // namespace vx
