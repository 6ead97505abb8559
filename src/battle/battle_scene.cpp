#include "battle/battle_scene.h"

#include "battle/battle_hold.h"
#include "battle/battle_types.h"
#include "battle/boundary_trigger.h"
#include "battle/bullets.h"
#include "battle/enemy.h"
#include "battle/enemy_boss.h"
#include "battle/enemy_property.h"
#include "battle/luck_box.h"
#include "battle/player.h"
#include "battle/scene_control.h"
#include "battle/spawner.h"
#include "battle/virus_burst.h"
#include "battle/weapons.h"
#include "core/config/game_tables.h"
#include "core/object_pool.h"
#include "engine/physics/physics_driver.h"
#include "engine/scene/world.h"

namespace vx {

namespace {

constexpr const char* kEnemyTemplates[] = {"EnemyA", "EnemyB", "EnemyC"};
constexpr const char* kPlainBullets[] = {"Bullet1", "Bullet2", "Bullet3", "Bullet4",
                                         "Bullet5", "Bullet6", "Bullet7", "Bullet8"};
constexpr const char* kPlainBulletLooks[] = {"bullet_1", "bullet_2", "bullet_3", "bullet_4",
                                             "bullet_5", "bullet_6", "bullet_7", "bullet_8"};
static_assert(std::size(kPlainBulletLooks) == std::size(kPlainBullets));
constexpr const char* kHitEffects[] = {"HitEffect",           "PowerHitEffect",       "LaserShellHitEffect",
                                       "SplitShellHitEffect", "RotateShellHitEffect", "DoubleFireHitEffect"};
constexpr const char* kBrokenEffects[] = {"BrokenEffect1", "BrokenEffect2"};

eng::SceneObject& lookObject(eng::World& w, eng::SceneObject* parent, const char* name, BattleArt art,
                             float size) {
    eng::SceneObject& o = w.create(name, parent);
    auto& look = o.add<BattleLook>();
    look.sprite = battleSprite(art);
    look.size = size;
    return o;
}

// A wing weapon's shell: its look, a round trigger and its kind, living `life` seconds of battle time.
template <class Kind>
void addShell(eng::World& w, const char* name, BattleArt art, float radius, float life) {
    // The recipe runs after addShell has returned, so it captures by value. The name is copied as
    // a pointer and has to outlive the world's templates, as a string literal does.
    w.addTemplate(name, [=](eng::World& world, eng::SceneObject* parent) -> eng::SceneObject& {
        // Drawn larger than its trigger: a wing weapon's shell should read as heavier than a plain shot.
        eng::SceneObject& o = lookObject(world, parent, name, art, radius * 3);
        o.add<eng::Rigidbody>();
        auto& c = o.add<eng::CircleCollider>();
        c.radius = radius;
        c.setLayer(Layer::bullet);
        // Replaces the default of 8 seconds that AbstractBullet starts with.
        o.add<Kind>().lifetime = life;
        return o;
    });
}

constexpr float kLaserLength = 20;

// These objects don't fit addShell: the luck box is no bullet, and the beam and the rotating shell
// keep their look on a child apart from the trigger.
void registerPropTemplates(eng::World& world) {
    world.addTemplate("LuckBox", [](eng::World& w, eng::SceneObject* parent) -> eng::SceneObject& {
        eng::SceneObject& o = lookObject(w, parent, "LuckBox", BattleArt::LuckBox, 1.1f);
        o.setActive(false);  // its drift is drawn when it drops, not when the pool is filled
        o.add<eng::Rigidbody>();
        auto& c = o.add<eng::CircleCollider>();
        c.radius = 0.5f;
        c.setLayer(Layer::LuckBox);
        o.add<LuckBox>();
        return o;
    });
    // The beam stands on the muzzle and reaches up the field.
    world.addTemplate("LaserBullet", [](eng::World& w, eng::SceneObject* parent) -> eng::SceneObject& {
        eng::SceneObject& o = w.create("LaserBullet", parent);
        o.add<eng::Rigidbody>();
        auto& c = o.add<eng::BoxCollider>();
        c.size = {0.7f, kLaserLength};
        // The box is centred half its length up, so it covers y 0 to 20 above the object's origin
        // and nothing behind the muzzle.
        c.center = {0, kLaserLength / 2};
        c.setLayer(Layer::bullet);
        eng::SceneObject& beam = lookObject(w, &o, "Beam", BattleArt::LaserBeam, 0.7f);
        // The look is raised by the same half length as the trigger, so the drawn beam and the
        // cutting area coincide.
        beam.transform().position = {0, kLaserLength / 2, 0};
        o.add<LaserBullet>().lifetime = 0.45f;
        return o;
    });
    world.addTemplate("RotateShellBullet", [](eng::World& w, eng::SceneObject* parent) -> eng::SceneObject& {
        eng::SceneObject& o = w.create("RotateShellBullet", parent);
        o.add<eng::Rigidbody>();
        auto& c = o.add<eng::CircleCollider>();
        c.radius = 0.4f;
        c.setLayer(Layer::bullet);
        auto& k = o.add<RotateShellBullet>();
        k.lifetime = 4;
        // RotateShellBullet::update scales this child and not the shell itself. The look starts
        // 0.8 across, equal to the trigger, and grows to 1.6 at scale 2, while the trigger on the
        // parent keeps its radius of 0.4.
        k.effectObj = &lookObject(w, &o, "Effect", BattleArt::ShellRotate, 0.8f);
        return o;
    });
}

}  // namespace

void registerBattleTemplates(eng::World& world) {
    if (world.hasTemplate(kEnemyTemplates[0])) return;
    for (const char* name : kEnemyTemplates)
        world.addTemplate(name, [name](eng::World& w, eng::SceneObject* parent) -> eng::SceneObject& {
            eng::SceneObject& o = lookObject(w, parent, name, BattleArt::VirusTier1, 1.4f);
            o.add<eng::Rigidbody>();
            auto& box = o.add<eng::BoxCollider>();
            box.size = {1.4f, 1.4f};
            box.setLayer(Layer::Enemy);
            auto& e = o.add<Enemy>();
            e.outerRingMode = &o.createChild("OuterRing");
            return o;
        });
    for (size_t band = 0; band < std::size(kPlainBullets); ++band) {
        // BulletN, the shot of plane levels 5N-4 .. 5N, wears the Nth band's look.
        const char* name = kPlainBullets[band];
        const char* look = kPlainBulletLooks[band];
        world.addTemplate(name, [name, look](eng::World& w, eng::SceneObject* parent) -> eng::SceneObject& {
            eng::SceneObject& o = lookObject(w, parent, name, BattleArt::Bullet, 0.3f);
            o.get<BattleLook>()->sprite = look;
            o.add<eng::Rigidbody>();
            auto& c = o.add<eng::CircleCollider>();
            c.radius = 0.15f;
            c.setLayer(Layer::bullet);
            o.add<Bullet>();
            return o;
        });
    }
    addShell<PowerShellBullet>(world, "PowerShellBullet", BattleArt::WeaponShell, 0.3f, 3);
    // The split shell bursts part-way up the field, its children fly on.
    addShell<SplitShellBullet>(world, "SplitShellBullet", BattleArt::ShellSplit, 0.3f, 0.7f);
    addShell<SplitShellChildBullet>(world, "SplitShellChildBullet", BattleArt::ShellSplitChild, 0.2f, 3);
    addShell<DoubleFireBullet>(world, "DoubleFireBullet", BattleArt::BulletDouble, 0.15f, 2);
    registerPropTemplates(world);
    registerWeaponTemplates(world);
    registerPropertyTemplates(world);
    registerBossTemplate(world);
    for (const char* name : kHitEffects)
        world.addTemplate(name, [name](eng::World& w, eng::SceneObject* parent) -> eng::SceneObject& {
            eng::SceneObject& o = lookObject(w, parent, name, BattleArt::HitEffect, 0.6f);
            o.add<RecyclingByTimer>().dieTime = 0.3f;
            return o;
        });
    for (const char* name : kBrokenEffects)
        world.addTemplate(name, [name](eng::World& w, eng::SceneObject* parent) -> eng::SceneObject& {
            eng::SceneObject& o = w.create(name, parent);
            o.add<VirusBurst>().build();
            o.add<RecyclingByTimer>().dieTime = VirusBurst::kSeconds;
            return o;
        });
}

// Assigning replaces what the lists held, so a repeated call leaves no duplicates. The bullet list
// holds the eight plain shots at 0 to 7 and the six weapon bullets from 8 on.
void fillBattleTemplateLists(EnemyListConfig& enemies, EnemyPropertyListConfig& properties,
                             BulletListConfig& bullets) {
    enemies.modeList.assign(std::begin(kEnemyTemplates), std::end(kEnemyTemplates));
    bullets.lists.assign(std::begin(kPlainBullets), std::end(kPlainBullets));
    // buildBattleScene repeats these six names when it fills the pools, so a new weapon bullet
    // belongs in both places.
    for (const char* s : {"PowerShellBullet", "LaserBullet", "SplitShellBullet", "SplitShellChildBullet",
                          "RotateShellBullet", "DoubleFireBullet"})
        bullets.lists.emplace_back(s);
    // Skill id k names entry k - 1: 1 big mouth, 2 knight shield, 3 health gained, 4 death revenge.
    properties.modeList = propertyTemplateNames();
}

BattleScene buildBattleScene(eng::World& world, const GameTables& tables, BattleLists lists,
                             eng::SceneObject* parent) {
    registerBattleTemplates(world);
    BattleScene b;
    eng::SceneObject& root = world.create("Battle", parent);
    b.root = &root;
    b.physics = &root.add<eng::PhysicsDriver>();
    eng::LayerMatrix& m = b.physics->physics().layers();
    m.setAll(false);
    m.set(Layer::bullet, Layer::Enemy, true);
    m.set(Layer::Enemy, Layer::Boundary, true);
    m.set(Layer::LuckBox, Layer::Boundary, true);
    m.set(Layer::LuckBox, Layer::player, true);

    // The walls: thick, so that no virus steps through one.
    struct Wall {
        const char* name;
        BoundaryType type;
        eng::Vec3 at;
        eng::Vec2f size;
    };
    const Wall walls[] = {
        {"LeftWall", BoundaryType::Left, {-BattleField::wallX - 2, -2, 0}, {4, 44}},
        {"RightWall", BoundaryType::Right, {BattleField::wallX + 2, -2, 0}, {4, 44}},
        {"TopWall", BoundaryType::Top, {0, BattleField::topWallY + 2, 0}, {30, 4}},
        {"DownWall", BoundaryType::Down, {0, BattleField::downWallY - 2, 0}, {30, 4}},
    };
    for (const Wall& wl : walls) {
        eng::SceneObject& o = root.createChild(wl.name);
        o.transform().position = wl.at;
        auto& c = o.add<eng::BoxCollider>();
        c.size = wl.size;
        c.setLayer(Layer::Boundary);
        o.add<BoundaryTrigger>().type = wl.type;
    }

    b.virusRoot = &root.createChild("VirusRoot");
    b.virusRoot->transform().position = BattleField::virusRoot;
    eng::SceneObject& spawnPoint = root.createChild("VirusSpawner");
    spawnPoint.transform().position = BattleField::spawnPoint;
    b.bulletRoot = &root.createChild("BulletRoot");
    eng::SceneObject& boxRoot = root.createChild("LuckBoxRoot");
    b.effectRoot = &root.createChild("EffectRoot");

    eng::SceneObject& craft = lookObject(world, &root, "Player", BattleArt::Craft, 1.6f);
    eng::SceneObject& fly = craft.createChild("FlyMode");
    fly.transform().rotation.y = 180;
    eng::SceneObject& muzzle = craft.createChild("FirePos");
    muzzle.transform().position = {0, 1.2f, 0};
    b.skin = &craft.add<SkinSys>();
    b.skin->planePos = &fly;
    b.skin->_planeMergeConfig = &tables.planes;
    b.skin->_bulletListConfig = lists.bullets;
    b.player = &craft.add<Player>();
    b.player->flyMode = &fly;
    b.player->fireOrgPos = &muzzle;
    b.player->bulletRoot = b.bulletRoot;
    b.player->planes = &tables.planes;
    // The fly-out ends past the top of what the camera shows (y 14), so the craft has left when the
    // success dialog opens.
    b.player->targetPosY = BattleField::flyOutY;
    // The wing mounts, a little behind the wings.
    b.weapons = &craft.add<WeaponSys>();
    b.weapons->_weaponConfig = &tables.weapons;
    b.weapons->listWeapons = weaponModels();
    for (WeaponPosTypeStruct* m : {&b.weapons->leftPosSt, &b.weapons->rightPosSt}) {
        const bool left = m->posType == WeaponPosType::Left;
        m->leftPos = &craft.createChild(left ? "LeftWeaponPos" : "RightWeaponPos");
        m->leftPos->transform().position = {left ? -1.25f : 1.25f, -0.35f, 0};
    }
    b.player->weaponSys = b.weapons;
    craft.transform().position = BattleField::craftStart;

    b.spawner = &root.add<Spawner>();
    b.spawner->virusRootPos = b.virusRoot;
    b.spawner->virusSpawnerPos = &spawnPoint;
    b.spawner->physics = b.physics;
    b.spawner->_configStage = &tables.stages;
    b.spawner->_configEnemy = &tables.enemies;
    b.spawner->_enemyListConfig = lists.enemies;
    b.spawner->_enemyPropertyListConfig = lists.properties;
    b.spawner->luckBoxRoot = &boxRoot;
    b.spawner->hitEffect = kHitEffects[0];
    b.spawner->powerHitEffect = kHitEffects[1];
    b.spawner->laserShellHitEffect = kHitEffects[2];
    b.spawner->splitShellHitEffect = kHitEffects[3];
    b.spawner->rotateShellHitEffect = kHitEffects[4];
    b.spawner->doubleFireHitEffect = kHitEffects[5];
    b.spawner->brokenEffects.assign(std::begin(kBrokenEffects), std::end(kBrokenEffects));
    b.spawner->setBattleSpeed(false);

    b.control = &root.add<SceneControl>();
    root.add<BattleHold>();
    b.control->spawner = b.spawner;
    b.control->player = b.player;

    // Pre-made pooled copies, parked under the field (the craft adds its bullets at each start).
    ObjectPool& pool = ObjectPool::Instance();
    if (lists.enemies)
        for (const std::string& t : lists.enemies->modeList) pool.InitTemplates(t, 10, b.virusRoot);
    for (const char* e : kHitEffects) pool.InitTemplates(e, 10, b.effectRoot);
    for (const char* e : kBrokenEffects) pool.InitTemplates(e, 2, b.effectRoot);
    for (const char* s : {"PowerShellBullet", "LaserBullet", "SplitShellBullet", "SplitShellChildBullet",
                          "RotateShellBullet", "DoubleFireBullet"})
        pool.InitTemplates(s, 2, b.bulletRoot);
    pool.InitTemplates("LuckBox", 3, &boxRoot);
    return b;
}

}  // namespace vx
