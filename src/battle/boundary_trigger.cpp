#include "battle/boundary_trigger.h"

#include <cmath>

#include "battle/battle_types.h"
#include "battle/enemy.h"
#include "battle/luck_box.h"
#include "battle/spawner.h"
#include "engine/scene/world.h"

namespace vx {

namespace {
eng::Vec3 unitTimes(eng::Vec3 v, float s) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y);
    return l > 0 ? eng::Vec3{v.x / l * s, v.y / l * s, 0} : eng::Vec3{};
}
}  // namespace

void BoundaryTrigger::bounceBox(LuckBox& box) {
    const eng::Vec3 v = box.bodyVelocity();
    const float m = std::sqrt(v.x * v.x + v.y * v.y);
    const Spawner* s = Spawner::Instance();
    const float p = s ? s->velocityPercent : 1.f;
    eng::Vec3 dir;
    switch (type) {
        case BoundaryType::Left:
            dir = {1, random().range(-1.f, -0.3f), 0};
            break;
        case BoundaryType::Right:
            dir = {-1, random().range(-1.f, -0.3f), 0};
            break;
        case BoundaryType::Top:
            if (v.y <= 0) return;
            dir = {-1, -1, 0};
            break;
        case BoundaryType::Down:
            return;  // a box that falls out stays until the screen is cleared
    }
    // The battle speed is applied once more, as the game has always done: a box bounced in slow motion
    // crawls until the next press or lift gives it back its own velocity.
    box.setBodyVelocity(unitTimes(dir, m * p));
}

void BoundaryTrigger::onTriggerEnter(eng::Collider& other) {
    if (other.layer() == Layer::LuckBox) {
        if (LuckBox* box = other.owner().get<LuckBox>()) bounceBox(*box);
        return;
    }
    if (other.layer() != Layer::Enemy) return;
    Enemy* e = other.owner().get<Enemy>();
    if (!e || !e->isDoneInit) return;
    const eng::Vec3 v = e->enemyCommonVelocity;
    switch (type) {
        case BoundaryType::Left:
        case BoundaryType::Right: {
            // Bounced back into the field at the row's speed (undoing any drift's speed-up). Always
            // inward: a virus already turned back by its drift is not sent out through the wall.
            const float inward = type == BoundaryType::Left ? std::abs(v.x) : -std::abs(v.x);
            e->enemyCommonVelocity = unitTimes({inward, v.y, 0}, e->moveSpeed);
            break;
        }
        case BoundaryType::Top:
            if (e->bodyVelocity().y <= 0) return;
            e->enemyCommonVelocity = unitTimes({v.x, -v.y, 0}, e->moveSpeed);
            break;
        case BoundaryType::Down: {
            eng::Vec3 p = e->owner().worldPosition();
            p.y = BattleField::wrapToY;
            e->owner().setWorldPosition(p);
            return;
        }
    }
    if (e->_state == Enemy::State::Normal) e->applyVelocity(e->enemyCommonVelocity);
}

}  // namespace vx
