#include "battle/enemy_boss.h"

#include <cmath>

#include "battle/battle_types.h"
#include "battle/bullets.h"
#include "battle/enemy.h"
#include "battle/player.h"
#include "battle/scene_control.h"
#include "battle/scene_manager.h"
#include "battle/spawner.h"
#include "core/battle_notices.h"
#include "core/common.h"
#include "core/game_session.h"
#include "core/object_pool.h"
#include "engine/scene/world.h"

namespace vx {

void EnemyBoss::onEnable() {
    isBroken = false;
    spawning = true;
    releaseTimer_ = 0;
    if (Player* p = Player::Instance()) clearSub_ = p->ClearScreenEvent.subscribe([this] { DestorySelf(); });
}

void EnemyBoss::onDisable() {
    clearSub_.reset();
    // The slot is emptied only if it still points here, so a boss that has since taken it is kept.
    if (Spawner* s = Spawner::Instance(); s && s->curBoss == this) s->curBoss = nullptr;
}

void EnemyBoss::start() {
    if (const Spawner* s = Spawner::Instance(); s && !_configEnemy) _configEnemy = s->_configEnemy;
}

const std::string& EnemyBoss::hpText() {
    if (hpTextOf_ != curHP) {
        hpText_ = Common::ConvertIntToString(curHP);
        hpTextOf_ = curHP;
    }
    return hpText_;
}

void EnemyBoss::update() {
    if (isBroken || !SceneManager::Instance().isPlaying) return;
    const Spawner* sp = Spawner::Instance();
    // Battle time shrinks with the spawner's velocityPercent: at 0.5 a delay of 3 takes 6 real
    // seconds, and the sway slows equally.
    const float battleDt = time().deltaTime() * (sp ? sp->velocityPercent : 1.f);
    // A slow sway across the top of the field, so that the craft has to follow it.
    sway_ += battleDt;
    owner().transform().position.x = 3.5f * std::sin(sway_ * 0.6f);
    if (!spawning) return;
    releaseTimer_ += battleDt;
    if (releaseTimer_ >= delay) {
        // Restarts from zero even when the release fails, so a failed attempt waits a full delay
        // and a long frame yields one virus at most.
        releaseTimer_ = 0;
        release();
    }
}

void EnemyBoss::release() {
    Spawner* sp = Spawner::Instance();
    const EnemyInfo* row = _configEnemy ? _configEnemy->GetInfo(1) : nullptr;
    if (!sp || !row) return;
    const eng::Vec3 at = spawnPos.empty() || !spawnPos[0] ? owner().worldPosition() + eng::Vec3{0, -2, 0}
                                                          : spawnPos[0]->worldPosition();
    if (Enemy* e = sp->makeEnemy(enemy, at)) {
        e->InitData(*row, 0, std::make_shared<Enemy::EnemyIndex>(), 0, 0, 10);
        ++released;
    }
}

void EnemyBoss::onTriggerEnter(eng::Collider& other) {
    if (other.layer() == Layer::bullet) HitByBullet(other.owner());
}

void EnemyBoss::HitByBullet(eng::SceneObject& b) {
    BattleNotices::Instance().sound("hit");
    const Player* pl = Player::Instance();
    const int64_t fire = pl ? pl->GetFirePower() : 1;
    // The wing weapons keep their multipliers here as on a virus; the laser and the rotating shell fly
    // on, the others end on the boss.
    AbstractBullet* wb = b.get<Bullet>() ? nullptr : b.getInParent<AbstractBullet>();
    if (!wb) {
        if (auto* p = b.get<PoolObject>())
            p->Return();
        else
            b.destroy();
        Damage(fire);
        return;
    }
    const int64_t power = wb->weaponRow() == WeaponType::DoubleFire ? fire : wb->bulletPower;
    switch (wb->weaponRow()) {
        case WeaponType::Laser:
            Damage(power);
            break;
        case WeaponType::RotateShell:
            Damage(power);
            static_cast<RotateShellBullet*>(wb)->WeakenBulletPower(curHP);
            break;
        default:
            wb->DestroyImmediate();
            Damage(power);
            break;
    }
}

// Zero is refused along with negatives. With 10 hit points, damage of 4 leaves 6, then 7 gives -1
// and breaks the boss. isBroken is set before anything else happens, so further hits return early
// and PassLevel is called once.
void EnemyBoss::Damage(int64_t damage) {
    if (damage <= 0) {
        Debugger::LogError("伤害不能为负数，请检查!");
        return;
    }
    if (isBroken) return;
    curHP -= damage;
    if (curHP > 0) return;
    isBroken = true;
    spawning = false;
    BattleNotices& n = BattleNotices::Instance();
    n.sound("broken_6");
    n.cameraShake(4.f, 0.4f);
    n.vibrate(60);
    if (SceneControl* c = SceneControl::Instance()) c->PassLevel();
    owner().setActive(false);
    owner().destroy();
}

void EnemyBoss::DestorySelf() {
    if (!owner().activeInHierarchy()) return;
    owner().setActive(false);
    owner().destroy();
}

void registerBossTemplate(eng::World& world) {
    world.addTemplate("EnemyBoss", [](eng::World& w, eng::SceneObject* parent) -> eng::SceneObject& {
        eng::SceneObject& o = w.create("EnemyBoss", parent);
        auto& look = o.add<BattleLook>();
        look.sprite = battleSprite(BattleArt::Boss);
        look.size = 3.6f;
        o.add<eng::Rigidbody>();
        auto& box = o.add<eng::BoxCollider>();
        box.size = {3.4f, 3.0f};
        box.setLayer(Layer::Enemy);
        auto& b = o.add<EnemyBoss>();
        b.spawnPos.push_back(&o.createChild("SpawnPos"));
        b.spawnPos[0]->transform().position = {0, -2.2f, 0};
        return o;
    });
}

}  // namespace vx
