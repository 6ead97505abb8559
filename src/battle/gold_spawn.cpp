#include "battle/gold_spawn.h"

#include "core/game_session.h"
#include "core/motion.h"
#include "engine/scene/world.h"
#include "engine/time/random.h"

namespace vx {

eng::SceneObject* GoldSpawn::PlayGoldEffect() {
    if (!world().hasTemplate(coin)) {
        if (!toldMissing_) Debugger::LogError("No coin template named " + coin);
        toldMissing_ = true;
        return nullptr;
    }
    eng::SceneObject* o = world().instantiate(coin, &owner());
    if (!o) return nullptr;
    eng::Transform& t = o->transform();
    t.position = {random().range(-kSpread, kSpread), 0, 0};
    t.rotation = {};
    t.scale = {1, 1, 1};
    DieTimer* die = o->get<DieTimer>();
    // The timer is reused when the coin already carries one; its settings are in place before
    // setActive shows the coin.
    if (!die) die = &o->add<DieTimer>();
    die->isHide = false;
    die->dieTime = kCoinSeconds;
    o->setActive(true);
    return o;
}

void GoldPlayCtr::onEnable() {
    if (GoldSpawn* g = GoldSpawn::Instance()) g->isPlayGold = true;
}

void GoldPlayCtr::onDisable() {
    if (GoldSpawn* g = GoldSpawn::Instance()) g->isPlayGold = false;
}

}  // namespace vx
