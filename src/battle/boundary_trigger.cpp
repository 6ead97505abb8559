#include "battle/boundary_trigger.h"

#include <cmath>

#include "battle/battle_types.h"
#include "battle/enemy.h"

namespace vx {

namespace {
eng::Vec3 unitTimes(eng::Vec3 v, float s) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y);
    return l > 0 ? eng::Vec3{v.x / l * s, v.y / l * s, 0} : eng::Vec3{};
}
}  // namespace

void BoundaryTrigger::onTriggerEnter(eng::Collider& other) {
    if (other.layer() != Layer::Enemy) return;  // luck boxes come with the pickups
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
