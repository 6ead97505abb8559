#pragma once
// The developer's ad check panel (--ads-check): a small panel on the game's interface that drives every
// format of the ad road by hand and shows its state. Its video button works like a reward dialog's: the
// panel keeps a handler under the revive result while it is shown, asks for the video and opens the
// waiting tip; the handler counts what it was paid. The window manager lives above the services, so the
// scene hands the panel its waiting-tip calls.
#include <functional>

#include "core/event_dictionary.h"
#include "engine/ui/ui.h"

namespace vx {

class AdCheckPanel final : public eng::Behaviour {
public:
    static constexpr const char* kObjectName = "AdCheck";

    // Builds the panel as a child of `parent` (an interface canvas), near the top of the screen.
    static AdCheckPanel& build(eng::SceneObject& parent);

    std::function<void()> openWaitingTip;
    std::function<bool()> waitingTipOpen;

    int rewardsPaid = 0;     // handler calls with true
    int rewardsRefused = 0;  // handler calls with false

    void requestVideo(bool withResult);
    void requestInterstitial();
    void toggleBanner();
    void toggleMRec();

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    eng::Text* ready_ = nullptr;
    eng::Text* loads_ = nullptr;
    eng::Text* rewards_ = nullptr;
    eng::Text* waiting_ = nullptr;
    eng::Text* views_ = nullptr;
    bool banner_ = false;
    bool mrec_ = false;
    ScopedEvent<EventCode, bool> revive_;
};

}  // namespace vx
