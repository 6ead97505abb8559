#include "battle/player.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "battle/bullets.h"
#include "battle/scene_manager.h"
#include "battle/spawner.h"
#include "battle/template_lists.h"
#include "battle/weapons.h"
#include "core/battle_notices.h"
#include "core/game_session.h"
#include "core/object_pool.h"
#include "core/plane_particles.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"

namespace vx {

namespace {

// The airfield's picture of a plane level, the model the craft flies (names kept for the looks' views).
std::string_view planeSprite(int level) {
    // Entry 0 stays empty so that a level is its own index. The array is static because the
    // returned view points into it; level 0 gives plane_1 and level 57 gives plane_40.
    static const auto names = [] {
        std::array<std::string, 41> n;
        for (int i = 1; i <= 40; ++i) n[static_cast<size_t>(i)] = "plane_" + std::to_string(i);
        return n;
    }();
    return names[static_cast<size_t>(std::clamp(level, 1, 40))];
}

}  // namespace

void SkinSys::SetPlaneMode(int level) {
    if (planeModel) planeModel->destroy();
    planeModel = nullptr;
    eng::SceneObject* parent = planePos ? planePos : &owner();
    eng::SceneObject& m = parent->createChild("PlaneModel" + std::to_string(level));
    m.transform().scale = {scleSize, scleSize, scleSize};
    auto& look = m.add<BattleLook>();
    look.sprite = planeSprite(level);
    look.size = 1.6f;
    // The model's own effects: air streaming off the wingtips in battle, the glints of the stand elsewhere.
    auto& effects = m.add<PlaneModeParticleControl>();
    for (float side : {-1.f, 1.f}) {
        eng::SceneObject& trail = m.createChild(side < 0 ? "TrailLeft" : "TrailRight");
        trail.transform().position = {side * 0.85f, -1.2f, 0};
        auto& look = trail.add<BattleLook>();
        look.sprite = battleSprite(BattleArt::WingTrail);
        look.size = 0.8f;
        effects.gamePlayList.push_back(&trail);
    }
    effects.ParticleControl(ShowParticleType::PlayGame);
    planeModel = &m;
    // The model is the craft's look now: the craft's own stand-in picture goes.
    if (auto* own = owner().get<BattleLook>()) own->sprite = {};
}

// An empty result is also what a missing row or bullet list gives, and FireGroup then fires
// nothing.
std::string SkinSys::BulletOfLevel(int level) {
    const PlaneMergeInfo* row = _planeMergeConfig ? _planeMergeConfig->GetPlaneMergeInfo(level) : nullptr;
    if (!row || !_bulletListConfig) {
        Debugger::LogError("Cannot find bullet with name (no plane row for level " + std::to_string(level) +
                           ")");
        return {};
    }
    const std::string* t = _bulletListConfig->GetbulletMode(row->bulletName);
    return t ? *t : std::string{};
}

const PlaneMergeInfo* Player::planeRow() const {
    return planes ? planes->GetPlaneMergeInfo(planeLevel) : nullptr;
}

void Player::InitData(int level) {
    planeLevel = level;
    if (SkinSys* skin = owner().get<SkinSys>()) {
        skin->SetPlaneMode(level);
        bullet = skin->BulletOfLevel(level);
    }
    if (!bullet.empty()) ObjectPool::Instance().InitTemplates(bullet, 10, bulletRoot);
    const PlaneMergeInfo* row = planeRow();
    groupbulletLevel = row ? static_cast<int>(row->shootSpeed) : 1;
    firePower = row ? static_cast<int64_t>(row->shootFire) : 1;
    owner().transform().position = startTrans;
    // A zero fireCd lets the first volley go at once. Clearing fire_prev makes a finger that is
    // already down count as a new press, so drag takes a fresh offset from the start point.
    fireCd = 0;
    started = false;
    fire = fire_prev = false;
}

void Player::update() {
    if (!SceneManager::Instance().isPlaying) return;
    const eng::Input& in = input();
    fire = in.pointerHeld();
    fire_down = fire && !fire_prev;
    fire_up = !fire && fire_prev;
    fire_prev = fire;
    if (fire_down || fire) drag(fire_down);
    if (fire_down) {
        if (Spawner* s = Spawner::Instance()) s->setBattleSpeed(true);
        OnUpdateVelocityEvent(true);
        BattleNotices::Instance().fingerDown(true);
    } else if (fire_up) {
        if (Spawner* s = Spawner::Instance()) s->setBattleSpeed(false);
        OnUpdateVelocityEvent(false);
        BattleNotices::Instance().fingerDown(false);
    }
    const float dt = time().deltaTime();
    const Spawner* s = Spawner::Instance();
    countBuffs(dt * (s ? s->velocityPercent : 1.f));
    // The invincibility after a revive runs in battle time: a lifted finger slows it with everything else,
    // so a craft revived among the viruses is not lost before the player has taken hold of it.
    if (isInvincible) {
        invincibleTimer -= dt * (s ? s->velocityPercent : 1.f);
        invincibleShown += dt;
        if (invincibleTimer <= 0) {
            isInvincible = false;
            invincibleTimer = 0;
        }
    }
}

void Player::drag(bool pressedNow) {
    const eng::Input& in = input();
    const float px = std::clamp(in.pointerX(), 0.f, BattleField::screenW);
    const float py = std::clamp(in.pointerY(), 0.f, BattleField::screenH);
    const eng::Vec3 finger{px, py, 0};
    const eng::Vec3 world = BattleField::screenToWorld(px, py);
    eng::Vec3& pos = owner().transform().position;
    if (pressedNow) {
        started = true;
        start = end = finger;
        // Keeping the distance between craft and finger stops the craft from jumping to the touch.
        // With the craft at x 1 and the finger at 3 the offset is -2, so moving the finger to 4
        // brings the craft to 2.
        _vec3Offset = pos - world;
        return;
    }
    if (!started) return;
    start = finger;
    const eng::Vec3 to = world + _vec3Offset;
    pos.x = std::clamp(to.x, -7.f, 7.f);
    pos.y = std::clamp(to.y, -19.4f, 5.f);
    // end still holds the finger of the previous update, in screen units: a move left by more than
    // 0.5 aims for 210 degrees, a move right for 150, and anything less for level flight at 180.
    const float target = end.x - start.x > 0.5f ? 210.f : (start.x - end.x > 0.5f ? 150.f : 180.f);
    if (flyMode) {
        float& ry = flyMode->transform().rotation.y;
        // Closes a share of the gap each frame, capped at 1 so it cannot overshoot. At speed 10
        // and a frame of 0.02 s the share is 0.2, taking 180 to 186 on the way to 210.
        ry += (target - ry) * std::min(1.f, speed * time().deltaTime());
    }
    end = finger;
}

void Player::countBuffs(float dt) {
    // The flag is tested first, so a timer is only reduced while its buff is on.
    if (isAddFirePower && (addFirePowertimer -= dt) <= 0) endFirePower();
    if (isAddShootSpeed && (addShootSpeedTimer -= dt) <= 0) endShootSpeed();
    if (isLeftWeaponBuff && (leftWeaponBuffTimer -= dt) <= 0) {
        isLeftWeaponBuff = false;
        leftWeaponBuffTimer = 0;
    }
    if (isRightWeaponBuff && (rightWeaponBuffTimer -= dt) <= 0) {
        isRightWeaponBuff = false;
        rightWeaponBuffTimer = 0;
    }
}

// Reads the value back from the plane row instead of halving it, which undoes repeated doublings
// together: 5, 10, 20, then 5 again. ClearScreen can therefore call it with no buff running.
// curType is cleared only if it still names this buff, so a later one keeps its mark.
void Player::endFirePower() {
    const PlaneMergeInfo* row = planeRow();
    firePower = row ? static_cast<int64_t>(row->shootFire) : 1;
    isAddFirePower = false;
    addFirePowertimer = 0;
    if (curType == BuffType::AddFirePower) curType = BuffType::None;
}

void Player::endShootSpeed() {
    const PlaneMergeInfo* row = planeRow();
    groupbulletLevel = row ? static_cast<int>(row->shootSpeed) : 1;
    isAddShootSpeed = false;
    addShootSpeedTimer = 0;
    if (curType == BuffType::AddFireSpeed) curType = BuffType::None;
}

void Player::StartAddFirePower() {
    isAddFirePower = true;
    addFirePowertimer = 6;
    curType = BuffType::AddFirePower;
    firePower *= 2;
}

void Player::StartAddShootSpeed() {
    isAddShootSpeed = true;
    addShootSpeedTimer = 6;
    curType = BuffType::AddFireSpeed;
    groupbulletLevel += 10;
}

void Player::StartLeftWeaponBuff(float seconds) {
    isLeftWeaponBuff = true;
    leftWeaponBuffTimer = seconds;
}

void Player::StartRightWeaponBuffTimer(float seconds) {
    isRightWeaponBuff = true;
    rightWeaponBuffTimer = seconds;
}

// True when less than a second is left, which includes a side with no weapon buff, whose timer is
// 0.
bool Player::GetWeaponBuffTime(WeaponPosType type) const {
    return (type == WeaponPosType::Left ? leftWeaponBuffTimer : rightWeaponBuffTimer) < 1;
}

void Player::GetWeaponBuff(WeaponType type, BuffShowType& showType) {
    showType = BuffShowType::Normal;
    if (!weaponSys) {
        Debugger::LogError("the craft has no wing mounts");
        return;
    }
    // This call decides the side and writes it to showType, so it has to come before a timer is
    // chosen. If it stays Normal, neither timer starts.
    weaponSys->GenerateWeaponByType(type, showType);
    const WeaponInfo* row = weaponSys->_weaponConfig ? weaponSys->_weaponConfig->GetInfo(type) : nullptr;
    const float cd = row ? static_cast<float>(row->buffCD) : 0.f;
    if (showType == BuffShowType::Right)
        StartRightWeaponBuffTimer(cd);
    else if (showType == BuffShowType::Left)
        StartLeftWeaponBuff(cd);
}

float Player::GetBuffTimer(int type, bool isWeapon_Left) const {
    if (type >= 1 && type <= 5) {
        const WeaponConfig* table = weaponSys ? weaponSys->_weaponConfig : nullptr;
        const WeaponInfo* row = table ? table->GetInfo(static_cast<WeaponType>(type)) : nullptr;
        const float cd = row ? static_cast<float>(row->buffCD) : 0.f;
        // A missing row or a zero buffCD gives 0 instead of a division by zero; with a buffCD of
        // 10 and 4 s left the share is 0.4.
        return cd > 0 ? (isWeapon_Left ? leftWeaponBuffTimer : rightWeaponBuffTimer) / cd : 0;
    }
    if (type == static_cast<int>(BuffType::AddFirePower)) return addFirePowertimer / 5;
    if (type == static_cast<int>(BuffType::AddFireSpeed)) return addShootSpeedTimer / 5;
    return 0;
}

void Player::StartInvincibleState() {
    isInvincible = true;
    invincibleTimer = 2;
    invincibleShown = 0;
}

void Player::PassLevelAction(std::function<void()> cb) { startRoutine(flyOut(std::move(cb))); }

// Waits half a second, then climbs at moveSpeed: from y -8 to 12 at 30 units a second takes about
// 0.67 s. The callback is taken by value so it lives across the waits. A craft already at the
// target has a duration of 0, skips the loop and its division, and still calls back.
eng::Routine Player::flyOut(std::function<void()> cb) {
    co_await eng::seconds(0.5);
    eng::Vec3& pos = owner().transform().position;
    const eng::Vec3 from = pos, to{pos.x, targetPosY, pos.z};
    const float duration = std::abs(to.y - from.y) / moveSpeed;
    for (float e = 0; e < duration;) {
        co_await eng::nextFrame();
        e = std::min(duration, e + time().deltaTime());
        pos = from + (to - from) * (e / duration);
    }
    pos = to;
    if (cb) cb();
}

void Player::ClearScreen() {
    ClearScreenEvent();
    endFirePower();
    endShootSpeed();
    isLeftWeaponBuff = isRightWeaponBuff = false;
    leftWeaponBuffTimer = rightWeaponBuffTimer = 0;
}

// Every 20 levels add a bullet, and the levels in between buy a chance of one more. Level 30 gives
// 2 bullets and a 45 percent chance of a third; level 20 gives exactly 2, since its chance works
// out at -5.
int Player::VolleySize(int n, int maxLevel, eng::Random& random) {
    n = std::clamp(n, 0, maxLevel);
    int c = 1 + n / 20;
    if (random.range(0, 100) < 5 * (n % 20) - 5) ++c;
    return c;
}

float Player::StartOffset(int i, int c, float s) {
    if (c % 2 == 1) return s * static_cast<float>(i - (c - 1) / 2);
    return s * static_cast<float>(i + 1 - c) / 2;
}

// With the default spacings (s 0, e 0.35) three bullets settle at -0.35, 0 and 0.35, and two at
// -0.175 and 0.175, so the volley stays centred on the muzzle.
float Player::SettleOffset(int i, int c, float s, float e) {
    if (c % 2 == 1) return e * static_cast<float>(i - (c - 1) / 2);
    return e * (static_cast<float>(i) - static_cast<float>(c - 1) / 2) - s * static_cast<float>(i + 1);
}

void Player::FireGroup(int level) {
    if (time().time() < fireCd || bullet.empty()) return;
    const int c = VolleySize(level, MaxBulletLevel, random());
    const eng::Vec3 muzzle = fireOrgPos ? fireOrgPos->worldPosition() : owner().worldPosition();
    for (int i = 0; i < c; ++i) {
        eng::Vec3 at = muzzle;
        at.x += StartOffset(i, c, startSpacing);
        eng::SceneObject* o = ObjectPool::Instance().FetchObject(bullet, at, {});
        // A failed fetch ends the volley early, but the cooldown below still starts.
        if (!o) break;
        if (bulletRoot && o->parent() != bulletRoot) {
            o->setParent(bulletRoot);
            // The world position is set again because the new parent's transform could otherwise
            // shift the bullet.
            o->setWorldPosition(at);
        }
        if (auto* rb = o->get<eng::Rigidbody>()) rb->setVelocity({0, bulletSpeed, 0});
        if (auto* b = o->get<Bullet>())
            b->targetPos = {muzzle.x + SettleOffset(i, c, startSpacing, endSpacing), 0, 0};
    }
    fireCd = time().time() + fireInterval;
}

void Player::fixedUpdate() {
    if (!SceneManager::Instance().isPlaying || !input().pointerHeld()) return;
    // Called on every physics step while the finger is down; fireCd inside holds the volleys to
    // one per fireInterval.
    FireGroup(groupbulletLevel);
}

}  // namespace vx
