#include "battle/enemy_property.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_types.h"
#include "battle/enemy.h"
#include "battle/scene_manager.h"
#include "battle/spawner.h"
#include "core/game_session.h"
#include "core/motion.h"
#include "engine/scene/world.h"

namespace vx {

namespace {
constexpr float kPi = 3.14159265358979f;
// Registration picks these names by position, so changing the order would put a name on another
// ability's builder.
constexpr const char* kPropertyTemplates[] = {"EnemyBigMouth", "EnemyKnightShield", "EnemyHealthGained",
                                              "EnemyDeathRevenge"};
// The small viruses the mouth spits and the revenge throws out (rows of the enemy table).
const std::vector<int32_t> kSpurtIds = {26, 28, 26};
// Five entries at 72 degrees apart fill the circle in Revenge; a different count would leave a gap
// or overlap.
const std::vector<int32_t> kRevengeIds = {26, 27, 26, 27, 28};
}  // namespace

void EnemyProperty::InitData(Enemy* enemy, EnemyListConfig* list, const EnemyConfig* table) {
    _enemy = enemy;
    _enemyListConfig = list;
    _enemyConfig = table;
}

void EnemyProperty::DestroySelf() {
    if (owner().activeInHierarchy()) owner().setActive(false);
    owner().destroy();
}

// The cooldowns stop rather than slow down: at velocityPercent 0.9, or without a spawner, no time
// is added, and from 1 upwards the whole dt counts.
float EnemyProperty::firingTime(float dt) {
    const Spawner* s = Spawner::Instance();
    return s && s->velocityPercent >= 1 ? dt : 0.f;
}

// ---- Big mouth ----

void EnemyBigMouth::onEnable() { curTime = cdTime - firstTime; }

void EnemyBigMouth::update() {
    // Enabling starts curTime at cdTime - firstTime, so the first spurt comes after firstTime and
    // later ones after cdTime. If the time runs out while the battle is not playing, curTime is
    // kept and the spurt follows on the first playing frame.
    curTime += firingTime(time().deltaTime());
    if (curTime < cdTime || !SceneManager::Instance().isPlaying || !_enemy) return;
    curTime = 0;
    _enemy->SpurtEnemy(enemyNumList);
}

// ---- Knight shield ----

void EnemyKnightShield::onEnable() {
    isUsed = false;
    if (shieldGo) shieldGo->setActive(false);
    if (!_enemy) return;
    // The hit points at this moment are the base for both the shield's strength and its trigger,
    // so the carrier's curHP must be set before the object is enabled. The strength is stored now,
    // but propertyType stays None until update raises the shield.
    totalHp = _enemy->curHP;
    _enemy->shieldHp = static_cast<int64_t>(shieldPercent * static_cast<float>(totalHp));
    _enemy->propertyType = Enemy::PropertyType::None;
    hideSub_ = _enemy->OnHideShieldEvent.subscribe([this] { HideShield(); });
}

void EnemyKnightShield::onDisable() { hideSub_.reset(); }

void EnemyKnightShield::update() {
    if (!_enemy || isUsed) return;
    // With conditionPercent 0.5 and totalHp 200 the shield rises once curHP is 100 or less. isUsed
    // then latches, so healing above the threshold does not lower it and it rises once per
    // enabling. Doubles keep large hit points more exact than floats would.
    if (static_cast<double>(conditionPercent) * static_cast<double>(totalHp) >=
        static_cast<double>(_enemy->curHP)) {
        if (shieldGo) shieldGo->setActive(true);
        isUsed = true;
        _enemy->propertyType = Enemy::PropertyType::KnightShield;
    }
}

// Runs from the carrier's event and hides only the picture; isUsed stays set, so update does not
// raise the shield again.
void EnemyKnightShield::HideShield() {
    if (shieldGo) shieldGo->setActive(false);
}

// ---- Health gained ----

void EnemyHealthGained::onEnable() {
    curTime = 0;
    // The hit points on enabling become the ceiling for healing, so a carrier is never healed
    // above what it had then.
    totalHp = _enemy ? _enemy->curHP : 0;
    if (glowGo) glowGo->setActive(false);
}

void EnemyHealthGained::update() {
    curTime += firingTime(time().deltaTime());
    if (curTime < cdTime || !_enemy) return;
    curTime = 0;
    const int64_t before = _enemy->curHP;
    // With totalHp 200, healthPercent 0.1 and curHP 190, the sum of 210 is capped at 200. The
    // share is taken from totalHp, not from what is left, and its fraction is cut off, so a share
    // below one point heals nothing and the glow stays hidden.
    _enemy->curHP =
        std::min(totalHp, before + static_cast<int64_t>(healthPercent * static_cast<float>(totalHp)));
    _enemy->UpdateMeshText();
    if (glowGo && _enemy->curHP > before) glowGo->setActive(true);  // its DieTimer hides it again
}

// ---- Death revenge ----

void EnemyDeathRevenge::onEnable() {
    if (_enemy) brokenSub_ = _enemy->OnBrokenBehaviorEvent.subscribe([this] { Revenge(); });
}

void EnemyDeathRevenge::onDisable() { brokenSub_.reset(); }

// Throws the children out in a ring from the carrier's position. A random start angle of 10 gives
// 10, 82, 154, 226 and 298 degrees for five ids. The hit points are passed as 0, so each child
// gets those of its own tier.
void EnemyDeathRevenge::Revenge() {
    Spawner* sp = Spawner::Instance();
    if (!sp || !_enemyConfig) return;
    x = random().range(0, 90);
    const eng::Vec3 at = owner().worldPosition();
    for (size_t i = 0; i < enemyNumList.size(); ++i) {
        const EnemyInfo* row = _enemyConfig->GetInfo(enemyNumList[i]);
        if (!row) {
            Debugger::LogError("revenge: enemy " + std::to_string(enemyNumList[i]) +
                               " is not in the enemy table");
            continue;
        }
        // Counted live at once, before the dying carrier asks whether the stage is over.
        if (Enemy* e = sp->makeEnemy(sp->randomTemplate(), at)) {
            const float a = static_cast<float>(x) * kPi / 180.f;
            e->PropertyInitData(
                *row, 0, std::make_shared<Enemy::EnemyIndex>(Enemy::EnemyIndex{0, static_cast<int>(i)}),
                {std::cos(a), std::sin(a), 0}, 0);
        }
        x += 72;
    }
    // The burst: a flash of the carrier's colour where it died.
    if (eng::SceneObject* root = sp->virusRootPos) {
        // Hung on the virus root instead of the carrier, so the flash does not vanish when the
        // carrier is switched off.
        eng::SceneObject& fx = root->createChild("RevengeBurst");
        fx.setWorldPosition(at);
        auto& look = fx.add<BattleLook>();
        look.sprite = battleSprite(BattleArt::RevengeBurst);
        // The flash follows the carrier's scale but not below 0.6: a scale of 1.5 gives 3.9, while
        // 0.5 gives 1.56.
        look.size = 2.6f * std::max(0.6f, _enemy ? _enemy->owner().transform().scale.x : 1.f);
        fx.add<DieTimer>().dieTime = 0.35f;
    }
}

// ---- Templates ----

namespace {

eng::SceneObject& lookChild(eng::SceneObject& o, const char* name, BattleArt art, float size,
                            eng::Vec3 at = {}) {
    eng::SceneObject& c = o.createChild(name);
    c.transform().position = at;
    auto& look = c.add<BattleLook>();
    look.sprite = battleSprite(art);
    look.size = size;
    return c;
}

}  // namespace

void registerPropertyTemplates(eng::World& world) {
    world.addTemplate(kPropertyTemplates[0],
                      [](eng::World& w, eng::SceneObject* parent) -> eng::SceneObject& {
                          eng::SceneObject& o = w.create(kPropertyTemplates[0], parent);
                          o.setActive(false);  // stored inactive: the carrier wires it, then switches it on
                          auto& p = o.add<EnemyBigMouth>();
                          p.propertyType = EnemyPropertyType::BigMouth;
                          p.enemyNumList = kSpurtIds;
                          lookChild(o, "Mouth", BattleArt::BigMouth, 1.1f, {0, -0.4f, 0});
                          return o;
                      });
    world.addTemplate(kPropertyTemplates[1],
                      [](eng::World& w, eng::SceneObject* parent) -> eng::SceneObject& {
                          eng::SceneObject& o = w.create(kPropertyTemplates[1], parent);
                          o.setActive(false);
                          auto& p = o.add<EnemyKnightShield>();
                          p.propertyType = EnemyPropertyType::KnightShield;
                          p.shieldGo = &lookChild(o, "Shield", BattleArt::ShieldRing, 2.4f);
                          // Hidden from the start, since the shield shows only after the carrier's
                          // hit points fall to the threshold.
                          p.shieldGo->setActive(false);
                          return o;
                      });
    world.addTemplate(kPropertyTemplates[2],
                      [](eng::World& w, eng::SceneObject* parent) -> eng::SceneObject& {
                          eng::SceneObject& o = w.create(kPropertyTemplates[2], parent);
                          o.setActive(false);
                          auto& p = o.add<EnemyHealthGained>();
                          p.propertyType = EnemyPropertyType::HealthGained;
                          p.glowGo = &lookChild(o, "Glow", BattleArt::HealGlow, 2.0f);
                          auto& t = p.glowGo->add<DieTimer>();
                          // The glow is hidden when its time is up, not destroyed, because glowGo
                          // is switched on again at the next heal.
                          t.isHide = true;
                          t.dieTime = 0.6f;
                          p.glowGo->setActive(false);
                          return o;
                      });
    world.addTemplate(kPropertyTemplates[3],
                      [](eng::World& w, eng::SceneObject* parent) -> eng::SceneObject& {
                          eng::SceneObject& o = w.create(kPropertyTemplates[3], parent);
                          o.setActive(false);
                          auto& p = o.add<EnemyDeathRevenge>();
                          p.propertyType = EnemyPropertyType::DeathRevenge;
                          p.enemyNumList = kRevengeIds;
                          return o;
                      });
}

std::vector<std::string> propertyTemplateNames() {
    return {std::begin(kPropertyTemplates), std::end(kPropertyTemplates)};
}

}  // namespace vx
