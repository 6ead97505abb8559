#include "battle/weapons.h"

#include <algorithm>
#include <cmath>

#include "battle/player.h"
#include "battle/spawner.h"
#include "core/game_session.h"
#include "core/object_pool.h"
#include "engine/physics/collider.h"
#include "engine/scene/world.h"

namespace vx {

namespace {

// Indexed by the numeric value of WeaponType, as are the bullet names below, so the order has to
// follow the enum; entry 0 only fills the place of None.
constexpr const char* kWeaponNames[] = {
    "", "WeaponPowerShell", "WeaponLaser", "WeaponSplitShell", "WeaponRotateShell", "WeaponDoubleFire"};
constexpr const char* kWeaponBullets[] = {
    "", "PowerShellBullet", "LaserBullet", "SplitShellBullet", "RotateShellBullet", "DoubleFireBullet"};

const char* typeName(WeaponType t) {
    static constexpr const char* names[] = {"None",       "PowerShell",  "Laser",
                                            "SplitShell", "RotateShell", "DoubleFire"};
    const int i = static_cast<int>(t);
    return i >= 0 && i <= 5 ? names[i] : "unknown";
}

float battleSpeed() {
    const Spawner* s = Spawner::Instance();
    return s ? s->velocityPercent : 1.f;
}

// The weapon on a mount: the live weapon among its mount point's children (a weapon that ran out removed
// itself, so the mount keeps no pointer of its own to trust).
AbstractWeapon* weaponOn(const WeaponPosTypeStruct& m) {
    if (!m.leftPos) return nullptr;
    for (const auto& c : m.leftPos->children())
        if (!c->destroyed())
            if (auto* w = c->get<AbstractWeapon>()) return w;
    return nullptr;
}

void removeWeapon(WeaponPosTypeStruct& m) {
    if (AbstractWeapon* w = weaponOn(m)) {
        w->owner().setActive(false);
        w->owner().destroy();
    }
    m.curWeaponModel = nullptr;
}

}  // namespace

// ---- WeaponSys ----

void WeaponSys::onEnable() {
    if (Player* p = Player::Instance())
        clearSub_ = p->ClearScreenEvent.subscribe([this] { DestoryWeaponModel(); });
}

void WeaponSys::onDisable() { clearSub_.reset(); }

AbstractWeapon* WeaponSys::GenerateWeaponByType(WeaponType type, BuffShowType& showType) {
    showType = BuffShowType::Normal;
    auto it = std::find_if(listWeapons.begin(), listWeapons.end(),
                           [type](const WeaponTypeModel& m) { return m.type == type; });
    if (it == listWeapons.end()) {
        Debugger::LogError(std::string("Cannot find weapon ") + typeName(type));
        return nullptr;
    }
    // Left first, then alternating; after a clear screen the left again.
    WeaponPosTypeStruct* mount = nullptr;
    // The first weapon goes left, the second right, and the third replaces the left one, because
    // curPosTypeSt then points at the right mount.
    if (curPosTypeSt && curPosTypeSt != &rightPosSt) {
        mount = &rightPosSt;
        showType = BuffShowType::Right;
    } else {
        mount = &leftPosSt;
        showType = BuffShowType::Left;
    }
    curPosTypeSt = mount;
    // The old weapon goes before the new one is made, since weaponOn returns the first live weapon
    // it finds under the mount.
    removeWeapon(*mount);
    eng::SceneObject* o = world().instantiate(it->model, mount->leftPos ? mount->leftPos : &owner());
    AbstractWeapon* w = o ? o->get<AbstractWeapon>() : nullptr;
    if (!w) {
        Debugger::LogError("\"" + it->model + "\" is no weapon template");
        if (o) o->destroy();
        showType = BuffShowType::Normal;
        return nullptr;
    }
    w->Init(_weaponConfig ? _weaponConfig->GetInfo(type) : nullptr, mount->posType);
    // Has to precede WeaponFadeIn, which measures its starting point from where the weapon stands
    // now.
    o->transform().position = {};
    mount->curWeaponModel = w;
    if (auto* fade = o->get<WeaponFadeMove>()) {
        fade->_posType = mount->posType;
        fade->WeaponFadeIn();
    } else {
        // Without a fade component nothing else here would set the flag, and the weapon would
        // never fire.
        w->isStartFire = true;
    }
    return w;
}

void WeaponSys::DestoryWeaponModel() {
    removeWeapon(leftPosSt);
    removeWeapon(rightPosSt);
    curPosTypeSt = nullptr;
}

// ---- WeaponFadeMove ----

void WeaponFadeMove::WeaponFadeIn() {
    isTimeOver = false;
    curTime = 0;
    // From below and outside its side of the craft, into the mount.
    const float side = _posType == WeaponPosType::Left ? -1.f : 1.f;
    // For a left weapon mounted at (-1, 0) the slide starts at (-3.5, -3.5); a right one at (1, 0)
    // starts at (3.5, -3.5).
    startPos = owner().worldPosition() + eng::Vec3{side * 2.5f, -3.5f, 0};
    owner().setWorldPosition(startPos);
    // Read back after the world position is set, because the slide runs in local space and so
    // follows the craft while it moves.
    slideFrom_ = owner().transform().position;
    slideTime_ = 0;
    sliding_ = true;
    if (auto* w = owner().get<AbstractWeapon>()) w->isStartFire = false;
}

void WeaponFadeMove::update() {
    // Not multiplied by battleSpeed, unlike the lifetime in AbstractWeapon::update, so this class
    // applies no slow motion to the slide or the blinking.
    const float dt = time().deltaTime();
    if (sliding_) {
        slideTime_ = std::min(kSlideSeconds, slideTime_ + dt);
        // Fast at first, then slowing: at half the time k is 0.5 and e is already 0.75. At k = 1 e
        // is exactly 1, so the weapon ends on targetPos.
        const float k = slideTime_ / kSlideSeconds, e = 1 - (1 - k) * (1 - k);  // eases out
        owner().transform().position = slideFrom_ + (targetPos - slideFrom_) * e;
        if (slideTime_ >= kSlideSeconds) {
            sliding_ = false;
            isTimeOver = true;
            if (auto* w = owner().get<AbstractWeapon>()) w->isStartFire = true;
        }
    }
    const Player* p = Player::Instance();
    bool shown = true;
    if (p && p->GetWeaponBuffTime(_posType)) {
        curTime += dt;
        shown = std::fmod(curTime, 0.2f) < 0.1f;  // five blinks a second
    }
    if (meshRenderer && meshRenderer->activeSelf() != shown) meshRenderer->setActive(shown);
}

// ---- AbstractWeapon ----

void AbstractWeapon::Init(const WeaponInfo* info, WeaponPosType pos) {
    posType = pos;
    // Without a table row the weapon keeps the speed, interval and lifetime it already had; only
    // its side has been set.
    if (!info) {
        Debugger::LogError(std::string("the weapon table has no row for ") + typeName(weaponType));
        return;
    }
    bulletSpeed = static_cast<float>(info->bulletSpeed);
    fireInterval = info->skillCD;
    lifetime = static_cast<float>(info->buffCD);
}

void AbstractWeapon::onEnable() {
    if (Player* p = Player::Instance())
        velocitySub_ = p->OnUpdateVelocityEvent.subscribe([this](bool down) { ChangeVelocity(down); });
}

void AbstractWeapon::onDisable() { velocitySub_.reset(); }

void AbstractWeapon::start() {
    const Player* p = Player::Instance();
    shellRoot_ = p ? p->bulletRoot : nullptr;
    // Prepares the bullets in the pool before the first volley. poolSize is asked per weapon, and
    // the bullets go under the same root that shoot uses.
    if (!bullet.empty()) ObjectPool::Instance().InitTemplates(bullet, poolSize(), shellRoot_);
}

void AbstractWeapon::update() {
    // Either flag being false stops the ageing as well as the firing, so a weapon loses no
    // lifetime while it slides in.
    if (!isStartFire || !isChangeVelocity) return;
    Fire();
    // Lifetime runs at battle speed: at a factor of 0.05, one second on the clock costs only 0.05
    // s of it.
    lifetime -= time().deltaTime() * battleSpeed();
    if (lifetime <= 0) {
        owner().setActive(false);
        owner().destroy();
    }
}

// Not a plain query: a true result starts the next cooldown and counts a volley, so a Fire method
// calls it once and must then shoot. With an interval of 0.5, a volley at 10.0 allows the next
// from 10.5.
bool AbstractWeapon::ready() {
    if (time().time() < fireCd) return false;
    fireCd = time().time() + fireInterval;
    ++volleys;
    return true;
}

void AbstractWeapon::shoot(eng::Vec3 at, eng::Vec3 dir, float turn) {
    eng::SceneObject* o = ObjectPool::Instance().FetchObject(bullet, at, {0, 0, turn});
    if (!o) return;
    // A bullet that arrives under another parent is moved to the shell root, and its world
    // position is set again so that it starts at the muzzle whatever the change of parent did.
    if (shellRoot_ && o->parent() != shellRoot_) {
        o->setParent(shellRoot_);
        o->setWorldPosition(at);
    }
    // dir is not normalised: (0.3, 1) climbs at the full bulletSpeed and drifts sideways at 0.3 of
    // it, so slanted shells stay level with straight ones.
    if (auto* rb = o->get<eng::Rigidbody>()) rb->setVelocity(dir * bulletSpeed);
}

void WeaponShell::Fire() {
    if (!ready()) return;
    const eng::Vec3 at = firePos ? firePos->worldPosition() : owner().worldPosition();
    const eng::Vec3 right{0.3f, 1, 0}, left{-0.3f, 1, 0};
    switch (weaponType) {
        case WeaponType::PowerShell:
            // The outer shell first, each leaning along its flight.
            if (posType == WeaponPosType::Right) {
                shoot(at, right, -10);
                shoot(at, left, 10);
            } else {
                shoot(at, left, 10);
                shoot(at, right, -10);
            }
            break;
        // Same two directions and outer-first order as the power shell, but without a turn, so the
        // shells stay upright.
        case WeaponType::SplitShell:
            shoot(at, posType == WeaponPosType::Right ? right : left);
            shoot(at, posType == WeaponPosType::Right ? left : right);
            break;
        default:
            shoot(at, {0, 1, 0});
            break;
    }
}

void WeaponLaser::Fire() {
    if (!ready()) return;
    // The empty direction gives the bullet zero velocity, so bulletSpeed has no effect on it here.
    shoot(firePos ? firePos->worldPosition() : owner().worldPosition(), {});
}

void WeaponDoubleFire::Fire() {
    // One cooldown covers both barrels, so the pair counts as a single volley.
    if (!ready()) return;
    shoot(leftPos ? leftPos->worldPosition() : owner().worldPosition(), {0, 1, 0});
    shoot(rightPos ? rightPos->worldPosition() : owner().worldPosition(), {0, 1, 0});
}

// ---- Templates ----

namespace {

template <class Kind>
Kind& weaponObject(eng::World& w, eng::SceneObject* parent, WeaponType type, eng::SceneObject*& mesh) {
    const int t = static_cast<int>(type);
    eng::SceneObject& o = w.create(kWeaponNames[t], parent);
    // The picture sits on a child so that WeaponFadeMove can blink it by switching that child off
    // while the weapon object stays active and keeps updating.
    mesh = &o.createChild("Mesh");
    auto& look = mesh->add<BattleLook>();
    // Relies on the weapon pictures following one another in BattleArt in WeaponType order: type 1
    // lands on WeaponPowerShell itself, type 5 four places later.
    look.sprite = battleSprite(static_cast<BattleArt>(static_cast<int>(BattleArt::WeaponPowerShell) + t - 1));
    look.size = 1.15f;
    auto& k = o.add<Kind>();
    k.weaponType = type;
    k.bullet = kWeaponBullets[t];
    auto& fade = o.add<WeaponFadeMove>();
    fade.meshRenderer = mesh;
    return k;
}

}  // namespace

void registerWeaponTemplates(eng::World& world) {
    for (WeaponType t : {WeaponType::PowerShell, WeaponType::SplitShell, WeaponType::RotateShell})
        world.addTemplate(kWeaponNames[static_cast<int>(t)],
                          [t](eng::World& w, eng::SceneObject* parent) -> eng::SceneObject& {
                              eng::SceneObject* mesh = nullptr;
                              auto& k = weaponObject<WeaponShell>(w, parent, t, mesh);
                              k.firePos = &k.owner().createChild("FirePos");
                              k.firePos->transform().position = {0, 0.5f, 0};
                              return k.owner();
                          });
    world.addTemplate(kWeaponNames[2], [](eng::World& w, eng::SceneObject* parent) -> eng::SceneObject& {
        eng::SceneObject* mesh = nullptr;
        auto& k = weaponObject<WeaponLaser>(w, parent, WeaponType::Laser, mesh);
        k.firePos = &k.owner().createChild("FirePos");
        k.firePos->transform().position = {0, 0.5f, 0};
        return k.owner();
    });
    world.addTemplate(kWeaponNames[5], [](eng::World& w, eng::SceneObject* parent) -> eng::SceneObject& {
        eng::SceneObject* mesh = nullptr;
        auto& k = weaponObject<WeaponDoubleFire>(w, parent, WeaponType::DoubleFire, mesh);
        k.leftPos = &k.owner().createChild("LeftPos");
        // Local offsets, so both muzzles move with the weapon, 0.22 to either side of its centre.
        k.leftPos->transform().position = {-0.22f, 0.5f, 0};
        k.rightPos = &k.owner().createChild("RightPos");
        k.rightPos->transform().position = {0.22f, 0.5f, 0};
        return k.owner();
    });
}

std::vector<WeaponTypeModel> weaponModels() {
    std::vector<WeaponTypeModel> out;
    // Starts at 1 to leave out None. The names come from the same table that
    // registerWeaponTemplates uses, which keeps each model resolvable.
    for (int t = 1; t <= 5; ++t) out.push_back({static_cast<WeaponType>(t), kWeaponNames[t]});
    return out;
}

}  // namespace vx
