#include "ui/airfield/gold_rain.h"

#include "core/motion.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "merge/earning_mgr.h"
#include "ui/kit/widgets.h"

namespace vx {

namespace {
constexpr float kCoinSize = 46;
}

void GoldRain::update() {
    const bool on = raining ? raining() : EarningMgr::Instance().IsFiveMultipleEarning();
    if (!on) {
        stepTime = 0;
        return;
    }
    stepTime += time().deltaTime();
    // A long frame drops the coins it owes, but never more than a second's worth at once.
    int owed = 0;
    while (stepTime >= kStep && owed < static_cast<int>(1 / kStep)) {
        dropCoin();
        stepTime -= kStep;
        ++owed;
    }
    if (stepTime >= kStep) stepTime = 0;
}

void GoldRain::dropCoin() {
    eng::Random& r = random_;
    // Each coin starts just above the top edge, in one of 128 columns ten units apart.
    eng::SceneObject& coin = ui::imageChild(owner(), "Coin", "coin",
                                            ui::at({0.5f, 0}, 10.f * static_cast<float>(r.range(-64, 64)),
                                                   -kCoinSize, kCoinSize, kCoinSize))
                                 .owner();
    coin.transform().rotation.z = static_cast<float>(r.range(0, 360));
    auto& fall = coin.add<GoldRainCoin>();
    fall.fallSpeed = r.range(480.f, 720.f);
    fall.spinSpeed = r.range(-240.f, 240.f);
    coin.add<DieTimer>().dieTime = kLife;
}

int GoldRain::coins() const {
    int n = 0;
    for (const auto& c : owner().children())
        if (!c->destroyed()) ++n;
    return n;
}

void GoldRainCoin::update() {
    const float dt = time().deltaTime();
    eng::rectOf(owner()).anchoredPosition.y += fallSpeed * dt;
    owner().transform().rotation.z += spinSpeed * dt;
}

}  // namespace vx
