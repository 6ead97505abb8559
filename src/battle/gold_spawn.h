#pragma once
// The gold effects kept for the main screen: a spawner that drops one coin at a time from a coin
// template, and a switch that says whether coins are wanted while its object is shown. No screen starts
// the shower yet; the switch and the drop are there for one that does.
#include <string>

#include "core/published.h"

namespace vx {

class GoldSpawn final : public Published<GoldSpawn> {
public:
    // Coins fall from anywhere this far either side of the spawn object.
    static constexpr float kSpread = 3.5f;
    static constexpr float kCoinSeconds = 3;

    std::string coin = "GoldCoin";  // the coin's template
    float intervalTime = 0.1f;
    float _curTimer = 0;
    bool isPlayGold = false;
    int numberTimes = 1;

    void SetPlayGoldEffectState(bool isPlay) { isPlayGold = isPlay; }
    // One coin under the spawn object, somewhere along its width, gone after three seconds. None when
    // the template is missing (told once).
    eng::SceneObject* PlayGoldEffect();

private:
    bool toldMissing_ = false;
};

// Wants the coins while its object is shown.
class GoldPlayCtr final : public eng::Behaviour {
protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace vx
