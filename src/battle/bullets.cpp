#include "battle/bullets.h"

#include <algorithm>

#include "battle/player.h"
#include "battle/spawner.h"
#include "core/battle_notices.h"
#include "core/config/game_tables.h"
#include "core/game_session.h"
#include "core/object_pool.h"
#include "engine/physics/collider.h"

namespace vx {

namespace {

// Bullets live and settle in battle time: slowed with everything else while the finger is lifted.
float battleStep(const Spawner* s) {
    // At a velocityPercent of 0.5 a lifetime of 2 lasts 4 seconds of game time. Without a spawner
    // the shot runs at full pace.
    return static_cast<float>(eng::Time::fixedDeltaTime) * (s ? s->velocityPercent : 1.f);
}

void giveBack(eng::SceneObject& o, ObjectPool* pool) {
    if (auto* p = o.get<PoolObject>())
        (pool ? *pool : ObjectPool::Instance()).ReturnObject(p);
    else
        o.destroy();
}

// The session's pool if it has one (finding it must not make it).
ObjectPool* sessionPool() {
    if (!GameSession::hasCurrent()) return nullptr;
    GameSession& s = GameSession::current();
    return s.hasManager<ObjectPool>() ? &s.manager<ObjectPool>() : nullptr;
}

}  // namespace

// A pooled shot is enabled again on each firing, so what the last flight left behind is reset
// here.
void Bullet::onEnable() {
    moveTimer = 0;
    life_ = 0;
    spawner_ = Spawner::Instance();
    pool_ = sessionPool();
}

void Bullet::fixedUpdate() {
    const float dt = battleStep(spawner_);
    life_ += dt;
    if (life_ >= lifetime) {
        giveBack(owner(), pool_);
        return;
    }
    if (moveTimer >= movePeriod) return;  // settled: x stays on its row
    moveTimer += dt;
    eng::Vec3& p = owner().transform().position;
    // Each step covers a growing part of the remaining gap. With steps of 0.02 and a period of 0.1
    // the parts are 0.2, 0.4, 0.6, 0.8 and 1, so the last one lands on the row.
    p.x += (targetPos.x - p.x) * std::min(1.f, moveTimer / movePeriod);
}

int64_t AbstractBullet::CalculPowerByType(const AbstractBullet& bullet) {
    const Player* pl = Player::Instance();
    const int64_t f = pl ? pl->GetFirePower() : 1;
    const WeaponConfig& weapons = GameSession::current().tables().weapons;
    const WeaponType row = bullet.weaponRow();
    // None marks the split shell's child, which has no row of its own and uses childBulletConst
    // from its parent's.
    if (row == WeaponType::None) {
        const WeaponInfo* split = weapons.GetInfo(WeaponType::SplitShell);
        if (!split) Debugger::LogError("the weapon table has no SplitShell row; the child shell deals 0");
        return split ? f * split->childBulletConst : 0;
    }
    const WeaponInfo* info = weapons.GetInfo(row);
    if (!info) {
        Debugger::LogError("the weapon table has no row " + std::to_string(static_cast<int>(row)) +
                           "; its shell deals 0");
        return 0;
    }
    return f * info->powerConst;
}

void AbstractBullet::onEnable() {
    life_ = 0;
    spawner_ = Spawner::Instance();
    pool_ = sessionPool();
    if (Player* p = Player::Instance())
        clearSub_ = p->ClearScreenEvent.subscribe([this] { DestroyImmediate(); });
    InitBullet();
}

// A bullet parked in the pool must not answer a screen clear.
void AbstractBullet::onDisable() { clearSub_.reset(); }

void AbstractBullet::fixedUpdate() {
    life_ += battleStep(spawner_);
    if (life_ >= lifetime) lifeEnded();
}

void AbstractBullet::DestroyImmediate() {
    // Several events can end a bullet, such as a hit and its lifetime. The check keeps it from
    // being given back twice.
    if (owner().activeInHierarchy()) giveBack(owner(), pool_);
}

void SplitShellBullet::SplitBullet() {
    const WeaponInfo* row = GameSession::current().tables().weapons.GetInfo(WeaponType::SplitShell);
    const float sp = row ? static_cast<float>(row->childBulletSpeed) : 0.f;
    const eng::Vec3 at = owner().worldPosition();
    for (int i = 0; i < 2; ++i) {
        eng::SceneObject* c = ObjectPool::Instance().FetchObject(childBullet, at, {});
        if (!c) break;
        // The children fan out to the right and left of straight up. The direction is not
        // normalised, so a speed of 10 gives 3 sideways and 10 upward.
        if (auto* rb = c->get<eng::Rigidbody>()) rb->setVelocity(eng::Vec3{i == 0 ? 0.3f : -0.3f, 1, 0} * sp);
    }
    DestroyImmediate();
}

void LaserBullet::onEnable() {
    BattleNotices::Instance().sound("LaserBroken");
    AbstractBullet::onEnable();
}

void RotateShellBullet::onEnable() {
    AbstractBullet::onEnable();
    // Undoes the growth of the previous flight.
    if (effectObj) effectObj->transform().scale = {1, 1, 1};
}

void RotateShellBullet::update() {
    if (!effectObj) return;
    const float dt = time().deltaTime() * (spawner_ ? spawner_->velocityPercent : 1.f);
    eng::Transform& t = effectObj->transform();
    t.rotation.z += 540 * dt;
    // Linear growth to the target scale: (target - x) / speed seconds from wherever it is.
    if (t.scale.x < target) {
        // From scale 1 to 2 at 1.5 a second takes about 0.67 seconds of battle time.
        const float x = std::min(target, t.scale.x + speed * dt);
        t.scale = {x, x, x};
    }
}

void RotateShellBullet::WeakenBulletPower(int64_t num) {
    bulletPower -= num;
    if (bulletPower <= 0) DestroyImmediate();
}

}  // namespace vx
