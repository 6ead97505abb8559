/*
 * Runs a drifting pick-up from enable to removal: onEnable draws a velocity and subscribes to the
 * craft's clear and speed events, update watches the distance, and Pick gives the buff and retires
 * the box. A pooled box can be enabled again, so its per-life state is reset in onEnable and its
 * subscriptions are dropped in onDisable.
 */
#include "battle/luck_box.h"

#include "battle/player.h"
#include "battle/scene_manager.h"
#include "battle/spawner.h"
#include "core/battle_notices.h"
#include "core/object_pool.h"
#include "engine/physics/collider.h"

namespace vx {

BuffType LuckBox::DrawBuff(eng::Random& random) {
    // MaxLenth is the excluded upper end, so it is not drawn.
    return static_cast<BuffType>(
        random.range(static_cast<int>(BuffType::PowerShell), static_cast<int>(BuffType::MaxLenth)));
}

void LuckBox::awake() { body_ = owner().get<eng::Rigidbody>(); }

void LuckBox::onEnable() {
    isTrigger = false;
    boxVelocity = eng::Vec3{random().range(-0.5f, 0.5f), -1, 0} * 3.f;
    // Bodies hold full-speed velocities; the field's physics runs at the battle speed.
    setBodyVelocity(boxVelocity);
    player_ = Player::Instance();
    if (player_) {
        clearSub_ = player_->ClearScreenEvent.subscribe([this] { DestorySelf(); });
        velocitySub_ = player_->OnUpdateVelocityEvent.subscribe([this](bool down) { ChangeVelocity(down); });
    }
}

void LuckBox::onDisable() {
    clearSub_.reset();
    velocitySub_.reset();
}

eng::Vec3 LuckBox::bodyVelocity() const { return body_ ? body_->velocity() : eng::Vec3{}; }
void LuckBox::setBodyVelocity(eng::Vec3 v) {
    if (body_) body_->setVelocity(v);
}

void LuckBox::ChangeVelocity(bool) { setBodyVelocity(boxVelocity); }

void LuckBox::DestorySelf() {
    // An inactive box has already gone; without this check a second call could return it to the
    // pool twice.
    if (!owner().activeInHierarchy()) return;
    if (auto* p = owner().get<PoolObject>())
        p->Return();
    else
        owner().destroy();
}

void LuckBox::update() {
    const float dt = time().deltaTime();
    owner().transform().rotation.z +=
        40 * dt * (Spawner::Instance() ? Spawner::Instance()->velocityPercent : 1.f);
    if (isTrigger || !player_ || !SceneManager::Instance().isPlaying) return;
    const eng::Vec3 a = owner().worldPosition(), b = player_->owner().worldPosition();
    const float dx = a.x - b.x, dy = a.y - b.y;
    // Squares are compared to spare a root, and z is ignored: 0.3 apart on both axes gives 0.18,
    // under 0.25, so the box is picked.
    if (dx * dx + dy * dy < kPickDistance * kPickDistance) Pick();
}

void LuckBox::Pick() {
    if (isTrigger) return;
    isTrigger = true;
    BattleNotices::Instance().sound("eatBuff");
    GiveBuff(player_ ? player_ : Player::Instance(), DrawBuff(random()));
    DestorySelf();
}

// Weapon buffs are cast straight to WeaponType, so both enums must number the weapons alike. The
// craft fills in the side, which stays Normal for the power buffs.
void LuckBox::GiveBuff(Player* p, BuffType type) {
    BuffShowType side = BuffShowType::Normal;
    if (p) {
        if (type == BuffType::AddFirePower)
            p->StartAddFirePower();
        else if (type == BuffType::AddFireSpeed)
            p->StartAddShootSpeed();
        else if (type >= BuffType::PowerShell && type <= BuffType::DoubleFire)
            p->GetWeaponBuff(static_cast<WeaponType>(type), side);
    }
    BattleNotices::Instance().weaponHint(static_cast<int>(type), static_cast<int>(side));
}

}  // namespace vx
