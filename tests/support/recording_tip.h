#pragma once
// A tip that records the parameters it is opened with while it is open: tests add it beside a tip's
// own component and read what the game handed the tip.
#include <memory>
#include <vector>

#include "core/params.h"
#include "core/signal.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "ui/kit/tips.h"

namespace vx::test {

class RecordingTip final : public eng::Behaviour {
public:
    std::vector<std::shared_ptr<Params>> got;
    void onEnable() override {
        sub = owner().get<NewUITip>()->onParamChange.subscribe(
            [this](const std::shared_ptr<Params>& p) { got.push_back(p); });
    }
    void onDisable() override { sub.reset(); }
    Subscription sub;
};

}  // namespace vx::test
