#include "battle/enemy.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_types.h"
#include "battle/bullets.h"
#include "battle/enemy_property.h"
#include "battle/player.h"
#include "battle/scene_control.h"
#include "battle/scene_manager.h"
#include "battle/spawner.h"
#include "battle/virus_burst.h"
#include "core/battle_notices.h"
#include "core/common.h"
#include "core/game_session.h"
#include "core/object_pool.h"

namespace vx {

namespace {

float length(eng::Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
// The result is null in either case, so a caller can clear its pointer with it.
eng::SceneObject* returnOrDestroy(eng::SceneObject& o, ObjectPool* pool = nullptr) {
    if (auto* p = o.get<PoolObject>())
        (pool ? *pool : ObjectPool::Instance()).ReturnObject(p);
    else
        o.destroy();
    return nullptr;
}

}  // namespace

// Level times 500 is cut into six bands, one for each hpType from 1 to 6. At level 6 that is 3000
// in bands of 500: type 1 draws from 1 to 500, type 3 from 1001 to 1500 and type 6 from 2501 to
// 3000. Any other type gets 20.
int64_t Enemy::RollHp(int hpType, int level, eng::Random& random) {
    const int64_t p = static_cast<int64_t>(level) * 500;
    const int64_t q = p / 6;
    int64_t low = 20, high = 20;
    switch (hpType) {
        case 1:
            low = 1, high = q;
            break;
        case 2:
            low = q + 1, high = p / 3;
            break;
        case 3:
            low = 2 * q + 1, high = p / 2;
            break;
        case 4:
            low = 3 * q + 1, high = 4 * q;
            break;
        case 5:
            low = 4 * q + 1, high = 5 * q;
            break;
        case 6:
            low = 5 * q + 1, high = p;
            break;
        default:
            break;
    }
    // At level 0 the bands are empty, with type 1 running from 1 to 0. Raising the upper end
    // yields 1, so a virus doesn't start without health.
    if (high < low) high = low;
    // Drawn over both ends, then truncated; in double so that large levels keep their precision.
    const double u = static_cast<double>(random.value());
    return static_cast<int64_t>(static_cast<double>(low) + static_cast<double>(high - low) * u);
}

float Enemy::RollSize(int hpType, eng::Random& random) {
    // Each band is 0.1 wide with a gap of 0.05 to the next, so a stronger type is larger whatever
    // the draw: type 1 gets 0.7 to 0.8, type 2 gets 0.85 to 0.95. Entry 0 just fills the index.
    static constexpr float kLow[] = {1.f, 0.7f, 0.85f, 1.0f, 1.15f, 1.3f, 1.45f};
    if (hpType <= 0 || hpType > 6) return 1.f;
    return random.range(kLow[hpType], kLow[hpType] + 0.1f);
}

void Enemy::awake() {
    _rigidbody = owner().get<eng::Rigidbody>();
    _box = owner().get<eng::BoxCollider>();
}

void Enemy::onEnable() {
    const int r = random().range(0, 100);
    _moveWay = r < 60 ? MoveWay::None : (r < 80 ? MoveWay::CrossWise : MoveWay::Reverse);
    _state = State::Normal;
    isDoneInit = false;
    isBroken = false;
    isBingHit = false;
    bingHitTimer = 0;
    propertyType = PropertyType::None;
    shieldHp = 0;
    decaySpeed_ = 0;
    entering_ = false;
    angle = 225;
    spawner_ = Spawner::Instance();
    player_ = Player::Instance();
    // A virus that arrives while the finger is already down divides as those before it do.
    isStopDivision = spawner_ && spawner_->velocityPercent >= 1.f;
    // Only those already there: finding them must not make them.
    notices_ = nullptr;
    pool_ = nullptr;
    if (GameSession::hasCurrent()) {
        GameSession& session = GameSession::current();
        if (session.hasManager<BattleNotices>()) notices_ = &session.manager<BattleNotices>();
        if (session.hasManager<ObjectPool>()) pool_ = &session.manager<ObjectPool>();
    }
    // A carrier back from the pool within the frame it went keeps its old properties until the frame
    // ends: they stay off.
    for (const auto& c : owner().children())
        if (c->destroyed() && c->get<EnemyProperty>()) c->setActive(false);
    if (Player* p = player_) {
        velocitySub_ = p->OnUpdateVelocityEvent.subscribe([this](bool down) { UpdateEnemyVelocity(down); });
        clearSub_ = p->ClearScreenEvent.subscribe([this] { DestorySelf(); });
    }
}

// The pooled virus must stop hearing the craft's events and must not carry its skills into its
// next life.
void Enemy::onDisable() {
    removeProperties();
    velocitySub_.reset();
    clearSub_.reset();
    isDoneInit = false;
}

void Enemy::applyVelocity(eng::Vec3 v) {
    if (_rigidbody) _rigidbody->setVelocity(v);
}

eng::Vec3 Enemy::bodyVelocity() const { return _rigidbody ? _rigidbody->velocity() : eng::Vec3{}; }

void Enemy::start(const EnemyInfo& info, int curWaveFlag, std::shared_ptr<EnemyIndex> idx, int64_t hpNum) {
    // BrokenBehavior dereferences the index without a check, so a missing one is replaced here.
    index = idx ? std::move(idx) : std::make_shared<EnemyIndex>();
    hpType = static_cast<HpType>(info.hpType);
    waveFlag = curWaveFlag;
    // An hpNum of 0 asks for a roll by type and level; a division passes the health to carry over
    // instead.
    curHP = hpNum != 0 ? hpNum : RollHp(info.hpType, SceneManager::Instance().CurLevel(), random());
    divisiontimeer = info.divisionseconds;
    moveSpeed = info.speed;
    divisionNum = info.divisionNum;
    skillId = info.skillId;
    rotateSpeed = static_cast<float>(random().range(20, 80));
}

void Enemy::InitData(const EnemyInfo& info, int curWaveFlag, std::shared_ptr<EnemyIndex> idx, float offset,
                     int64_t hpNum, float divisionScale) {
    const float s = RollSize(info.hpType, random());
    start(info, curWaveFlag, std::move(idx), hpNum);
    const float u = random().range(0.1f, 0.3f);
    const float sigma = random().range(0, 2) == 0 ? 1.f : -1.f;
    // The offset sets how far the path leans, to a random side. With offset 1, a draw of 0.2 and
    // speed 3 the velocity is 0.6 sideways and 3 down; with offset 0 it is straight down.
    enemyCommonVelocity = eng::Vec3{u * offset * sigma, -1, 0} * info.speed;
    applyVelocity(enemyCommonVelocity);
    // A divisionScale of 10 is a marker for "use the rolled size", not a factor.
    const float k = divisionScale != 10 ? divisionScale : s;
    owner().transform().scale = owner().transform().scale * k;
    isDivisionTimer = true;
    divisionCD = divisiontimeer;
    isDoneInit = true;
    startDrift();
    // Measured after scaling, because it is half the box's height in world units: a box of 1.4 at
    // scale 0.8 gives 0.56.
    hitSize = _box ? _box->size.y * owner().worldScale().y / 2 : 0.5f;
    createProperties();
}

// The start for viruses thrown out by another one. The caller gives the direction, and a burst of
// speed is laid over the normal course until it has decayed.
void Enemy::PropertyInitData(const EnemyInfo& info, int curWaveFlag, std::shared_ptr<EnemyIndex> idx,
                             eng::Vec3 speedVec, int64_t hpNum) {
    const float s = RollSize(info.hpType, random());
    start(info, curWaveFlag, std::move(idx), hpNum);
    enemyCommonVelocity = speedVec * info.speed;
    applyVelocity(enemyCommonVelocity);
    owner().transform().scale = owner().transform().scale * s;
    isDivisionTimer = true;
    divisionCD = divisiontimeer;
    isDoneInit = true;
    decayDelay_ = 1;
    // The burst begins at three times the row's speed and loses 10 a second of battle time. At
    // speed 2 it falls from 6 to 2 in 0.4 seconds.
    decaySpeed_ = moveSpeed * 3;
    startDrift();
    hitSize = _box ? _box->size.y * owner().worldScale().y / 2 : 0.5f;
    createProperties();
}

void Enemy::createProperties() {
    removeProperties();  // a division restarts its half with the same skills
    Spawner* sp = spawner_ ? spawner_ : Spawner::Instance();
    const EnemyPropertyListConfig* list = sp ? sp->_enemyPropertyListConfig : nullptr;
    for (int32_t k : skillId) {
        // Skill 0 stands for none and is skipped without an error.
        if (k == 0) continue;
        if (!list || k < 1 || static_cast<size_t>(k) > list->modeList.size()) {
            Debugger::LogError("enemy skill " + std::to_string(k) + " has no property template");
            continue;
        }
        eng::SceneObject* o = world().instantiate(list->modeList[static_cast<size_t>(k - 1)], &owner());
        EnemyProperty* p = o ? o->get<EnemyProperty>() : nullptr;
        if (!p) {
            if (o) o->destroy();
            continue;
        }
        o->transform().position = {};
        o->transform().scale = {1, 1, 1};
        // The property gets its virus and tables before it is switched on, so it doesn't become
        // active without them.
        p->InitData(this, sp->_enemyListConfig, sp->_configEnemy);
        o->setActive(true);
        propertyList.push_back(p);
    }
}

void Enemy::removeProperties() {
    // The last made goes first.
    for (auto it = propertyList.rbegin(); it != propertyList.rend(); ++it) (*it)->DestroySelf();
    // The properties have just been told to destroy themselves, so the pointers must not be kept.
    propertyList.clear();
}

const std::string& Enemy::hpText() {
    // The text is converted again just when the health has changed, so asking for it every frame
    // costs little.
    if (hpTextOf_ != curHP) {
        hpText_ = Common::ConvertIntToString(curHP);
        hpTextOf_ = curHP;
    }
    return hpText_;
}

void Enemy::EnterFromAbove() {
    owner().transform().position.y += BattleField::virusDrawnReach * hitSize;
    entering_ = true;
}

void Enemy::UpdateEnemyVelocity(bool isStartFire) {
    if (Spawner* s = Spawner::Instance()) s->setBattleSpeed(isStartFire);
    // update counts down to a division while this is true, so viruses divide while the craft is
    // firing and hold off while the finger is lifted.
    isStopDivision = isStartFire;
}

void Enemy::startDrift() {
    driftPhase_ = 0;
    driftTimer_ = random().range(1.5f, 2.f);
}

// Picks a new slanting course that leads downward, to a random side. Below the cap the downward
// part equals the old speed and the sideways part is one to three times that: speed 2 with a draw
// of 3 gives 6 across and 2 down, about 6.3 in all.
void Enemy::turnReverse() {
    const float len = length(enemyCommonVelocity);
    const float u = random().range(1.f, 3.f);
    const float sigma = random().range(0, 2) == 0 ? 1.f : -1.f;
    // The turn's speed-up is held at a cap of the row's speed.
    const float grown = len * std::sqrt(u * u + 1);
    const float capped = std::min(grown, moveSpeed * kMaxReverseSpeedFactor);
    const eng::Vec3 dir{sigma * u, -1, 0};
    // Dividing by the direction's own length makes the new speed exactly the capped one.
    enemyCommonVelocity = dir * (capped / length(dir));
}

void Enemy::driftStep(float dt) {
    if (_moveWay != MoveWay::CrossWise && _moveWay != MoveWay::Reverse) return;
    driftTimer_ -= dt;
    if (driftTimer_ > 0) return;
    if (_moveWay == MoveWay::CrossWise)
        enemyCommonVelocity = {-enemyCommonVelocity.x, enemyCommonVelocity.y, 0};
    else
        turnReverse();
    // During a hit pause or a burst of speed just the stored course changes. The body takes it up
    // when that state ends.
    if (_state == State::Normal && decaySpeed_ <= 0) applyVelocity(enemyCommonVelocity);
    driftPhase_ ^= 1;
    // Two phases alternate, one of 1 to 2 seconds and one of 1.5 to 2, both in battle time.
    driftTimer_ = driftPhase_ == 1 ? random().range(1.f, 2.f) : random().range(1.5f, 2.f);
}

void Enemy::update() {
    if (!isDoneInit) return;
    const float dt = time().deltaTime();
    const float battleDt = dt * (spawner_ ? spawner_->velocityPercent : 1.f);
    if (outerRingMode) outerRingMode->transform().rotation.z += rotateSpeed * dt;
    if (isBingHit) {
        bingHitTimer -= dt;
        if (bingHitTimer <= 0) {
            isBingHit = false;
            bingHitTimer = 0;
            _state = State::Normal;
            applyVelocity(enemyCommonVelocity);
        }
    }
    eng::Vec3& lp = owner().transform().position;
    if (entering_) {
        entering_ = owner().worldPosition().y > BattleField::hudBottomY - hitSize;
        if (entering_) lp.y -= kEntrySpeed * battleDt;
    }
    // The backstop behind the walls: a virus that got out anyhow comes back near the top.
    // Above: past the line where viruses enter the field.
    constexpr float kTop = BattleField::largestEntryY + 1.5f - BattleField::virusRoot.y;
    if (lp.y > kTop || lp.y < -22 || lp.x < -11 || lp.x > 11) lp = {random().range(-7.f, 7.f), 5, 0};
    SceneManager& sm = SceneManager::Instance();
    if (isDivisionTimer && sm.isPlaying && isStopDivision) {
        divisionCD -= dt;
        if (divisionCD <= 0) {
            StartDivision();
            divisionCD = divisiontimeer;
        }
    }
    if (!owner().activeInHierarchy() || isBroken) return;
    if (Player* p = player_; p && sm.isPlaying && !p->InvincibleState()) {
        const eng::Vec3 a = owner().worldPosition(), b = p->owner().worldPosition();
        const float dx = a.x - b.x, dy = a.y - b.y;
        const float r = hitSize + 0.7f;
        if (dx * dx + dy * dy < r * r) {
            BattleNotices::Instance().sound("die");
            if (SceneControl* c = SceneControl::Instance()) c->GameOver();
            return;
        }
    }
    if (decaySpeed_ > 0) {
        if (decayDelay_ > 0) {
            --decayDelay_;
        } else {
            decaySpeed_ -= 10 * battleDt;
            if (decaySpeed_ > moveSpeed) {
                const eng::Vec3 v = bodyVelocity();
                const float l = length(v);
                const eng::Vec3 dir = l > 0 ? v * (1 / l) : eng::Vec3{0, -1, 0};
                applyVelocity(dir * decaySpeed_);
            } else {
                decaySpeed_ = 0;
                applyVelocity(enemyCommonVelocity);
            }
        }
    }
    driftStep(battleDt);
}

// Shows the hit first and deals the damage afterwards, since the damage may break the virus and
// send it back to the pool. The kind of bullet decides the sound, the effect, the amount and
// whether the bullet ends here.
void Enemy::HitByBullet(eng::SceneObject& b) {
    if (isBroken) return;
    _effectPos = b.worldPosition() + eng::Vec3{0, -1, -3};
    Spawner* sp = spawner_ ? spawner_ : Spawner::Instance();
    Player* pl = player_ ? player_ : Player::Instance();
    const int64_t fire = pl ? pl->GetFirePower() : 1;
    BattleNotices& n = notices_ ? *notices_ : BattleNotices::Instance();
    // Read once before any damage, so one hit goes wholly to the shield or wholly to the health.
    const bool shield = propertyType == PropertyType::KnightShield;
    auto deal = [&](int64_t d) { shield ? ShieldHpUpdate(d) : UpdateHp(d); };
    static const std::string none;
    // The plain shot has no kind of its own; the weapon bullets are told apart by their weapon row.
    AbstractBullet* wb = b.get<Bullet>() ? nullptr : b.getInParent<AbstractBullet>();
    if (!wb) {
        n.sound("hit");
        StartBingHitBehavior(sp ? sp->hitEffect : none);
        returnOrDestroy(b, pool_);
        deal(fire);
        return;
    }
    switch (wb->weaponRow()) {
        case WeaponType::PowerShell: {
            n.sound("PowerShellBroken");
            StartBingHitBehavior(sp ? sp->powerHitEffect : none);
            // Copied before the bullet goes back to the pool, where it may be taken and given a
            // new power.
            const int64_t d = wb->bulletPower;
            wb->DestroyImmediate();
            deal(d);
            break;
        }
        case WeaponType::Laser:
            _effectPos = wb->owner().worldPosition();
            StartBingHitBehavior(sp ? sp->laserShellHitEffect : none);
            // The beam is not given back, so it can go on to cut other viruses until its own
            // lifetime ends.
            deal(wb->bulletPower);
            break;
        case WeaponType::SplitShell:
        case WeaponType::None: {  // the split shell and its children
            n.sound("SplitShellBroken");
            StartBingHitBehavior(sp ? sp->splitShellHitEffect : none);
            const int64_t d = wb->bulletPower;
            wb->DestroyImmediate();
            deal(d);
            break;
        }
        case WeaponType::RotateShell:
            n.sound("RotateShellBroken");
            StartBingHitBehavior(sp ? sp->rotateShellHitEffect : none);
            deal(wb->bulletPower);
            static_cast<RotateShellBullet*>(wb)->WeakenBulletPower(curHP);
            break;
        case WeaponType::DoubleFire:
            n.sound("hit");
            StartBingHitBehavior(sp ? sp->doubleFireHitEffect : none);
            wb->DestroyImmediate();
            // Uses the craft's fire power as read at this hit, not the power stored in the bullet.
            deal(fire);
            break;
    }
}

void Enemy::StartBingHitBehavior(const std::string& effect) {
    if (_state != State::Normal) return;
    isBingHit = true;
    bingHitTimer = 0.1f;
    if (!effect.empty())
        (pool_ ? *pool_ : ObjectPool::Instance()).FetchParticleSystem(effect, _effectPos, {});
    // A virus still coming in under the HUD is not held there by the fire: it comes into view first.
    if (!entering_) applyVelocity({});
    _state = State::BingHit;
}

void Enemy::UpdateHp(int64_t damage) {
    if (damage <= 0) {
        Debugger::LogError("伤害不能为负数，请检查!");
        return;
    }
    // Several bullets can touch in one step, and one that arrives after the fatal hit must not
    // count again.
    if (isBroken) return;
    curHP -= damage;
    if (curHP <= 0) BrokenBehavior();
}

// The shield takes the whole hit, and what exceeds it is lost: a shield of 10 struck by 25 breaks
// and curHP stays as it was.
void Enemy::ShieldHpUpdate(int64_t damage) {
    if (damage <= 0) {
        Debugger::LogError("伤害不能为负数，请检查!");
        return;
    }
    if (propertyType == PropertyType::None) return;
    shieldHp -= damage;
    if (shieldHp <= 0) {
        propertyType = PropertyType::None;
        OnHideShieldEvent();
    }
}

// Needs a spawner and a pooled owner, because the other half is made from the same template name.
// Both halves go on with the full present health, not a share of it.
void Enemy::StartDivision() {
    if (divisionNum <= 0) return;
    Spawner* sp = Spawner::Instance();
    PoolObject* po = owner().get<PoolObject>();
    if (!sp || !po) return;
    _state = State::Division;
    applyVelocity({});
    owner().transform().scale = {1, 1, 1};
    Enemy* half = sp->makeEnemy(po->templateName, owner().worldPosition());
    // Lowered before it is handed on, so both halves have the same number left. Starting from 2,
    // one virus can become two and then four.
    divisionNum -= 1;
    if (half) {
        half->InitData(
            EnemyInfo::Make(static_cast<int>(hpType), divisiontimeer, moveSpeed, divisionNum, skillId),
            waveFlag, index, 0, curHP, owner().transform().scale.x);
        // Must follow InitData, which sets a downward course of its own. The new half flies up and
        // to the right, this one takes the exact opposite.
        const eng::Vec3 v = eng::Vec3{random().range(0.3f, 0.5f), 1, 0} * moveSpeed;
        half->enemyCommonVelocity = v;
        half->applyVelocity(v);
        enemyCommonVelocity = v * -1;
    }
    hitSize = _box ? _box->size.y * owner().worldScale().y / 2 : 0.5f;  // its size is now the half's
    _state = State::Normal;
    applyVelocity(enemyCommonVelocity);
}

void Enemy::BrokenBehavior() {
    if (isBroken) return;
    isBroken = true;
    BattleNotices& n = BattleNotices::Instance();
    n.vibrate(30);
    const int t = static_cast<int>(hpType);
    if (t >= 0 && t <= 6) n.sound("broken_" + std::to_string(t == 0 ? 1 : t));
    SceneManager::Instance().AddEnemyNum(-1);
    n.cameraShake(2.6f, 0.2f);
    Spawner* sp = Spawner::Instance();
    const eng::Vec3 at = owner().worldPosition();
    if (sp && !sp->brokenEffects.empty()) {
        const auto& e = sp->brokenEffects[static_cast<size_t>(
            random().range(0, static_cast<int>(sp->brokenEffects.size())))];
        if (eng::SceneObject* fx =
                ObjectPool::Instance().FetchParticleSystem(e, at + eng::Vec3{0, 0, -3}, {})) {
            fx->transform().scale = owner().transform().scale * 4;
            if (auto* b = fx->get<VirusBurst>()) b->burst(t);
        }
    }
    OnBrokenBehaviorEvent();
    const int64_t share = CalculRemainingNum();
    if (sp) {
        sp->GenerateLuckBox(at, *index);
        sp->UpdateFireNextWaveEnemy();
    }
    n.progress(static_cast<int>(share));
    if (sp && sp->CheckIsDone())
        if (SceneControl* c = SceneControl::Instance()) c->PassLevel();
    returnOrDestroy(owner());
}

void Enemy::DestorySelf() { returnOrDestroy(owner()); }

void Enemy::SpurtEnemy(std::vector<int32_t> ids) { startRoutine(spurt(std::move(ids))); }

// The ids are taken by value because the routine outlives the call that started it. The whole act
// takes about 1.8 seconds: swell to 1.4 times the width, release the children, shrink to 0.7, rise
// by 2, return to the old width and wait.
eng::Routine Enemy::spurt(std::vector<int32_t> ids) {
    co_await eng::nextFrame();
    applyVelocity({});
    eng::Transform& t = owner().transform();
    const float c = t.scale.x;
    // A linear change of one value over `secs`, frame by frame, ending exactly.
    auto to = [this](float* value, float from, float goal, float secs, bool easeOut) -> eng::Routine {
        for (float e = 0; e < secs;) {
            e = std::min(secs, e + time().deltaTime());
            float k = e / secs;
            // Fast at first and slower towards the end: half of the time covers three quarters of
            // the way.
            if (easeOut) k = 1 - (1 - k) * (1 - k);
            *value = from + (goal - from) * k;
            if (e < secs) co_await eng::nextFrame();
        }
    };
    co_await to(&t.scale.x, c, 1.4f * c, 0.2f, false);
    // The children come out when the swelling is at its widest.
    DivideEnemy(ids);
    co_await eng::seconds(0.2);
    co_await to(&t.scale.x, t.scale.x, 0.7f * c, 0.2f, false);
    co_await to(&t.position.y, t.position.y, t.position.y + 2, 0.3f, true);
    co_await to(&t.scale.x, t.scale.x, c, 0.1f, false);
    co_await eng::seconds(0.8);
    applyVelocity(enemyCommonVelocity);
}

void Enemy::DivideEnemy(const std::vector<int32_t>& ids) {
    Spawner* sp = Spawner::Instance();
    if (!sp || !sp->_configEnemy) return;
    const int count = static_cast<int>(ids.size());
    std::vector<int> order;
    std::vector<bool> taken(ids.size(), false);
    // Draws until each index has come up once, which gives a random order without repeats. An
    // empty list ends at once.
    while (static_cast<int>(order.size()) < count) {
        const int k = random().range(0, count);
        if (!taken[static_cast<size_t>(k)]) {
            taken[static_cast<size_t>(k)] = true;
            order.push_back(k);
        }
    }
    const eng::Vec3 at = owner().worldPosition();
    for (int k = 0; k < count; ++k) {
        const int id = ids[static_cast<size_t>(order[static_cast<size_t>(k)])];
        const EnemyInfo* row = sp->_configEnemy->GetInfo(id);
        if (!row) {
            Debugger::LogError("spurt: enemy " + std::to_string(id) + " is not in the enemy table");
            // A missing row leaves the angle where it was, so the fan has no gap.
            continue;
        }
        Enemy* child = sp->makeEnemy(sp->randomTemplate(), at);
        if (!child) continue;
        const float a = angle * 3.14159265f / 180.f;
        // The zero for hpNum makes the child roll its own health, and its index records its place
        // k in this throw.
        child->PropertyInitData(*row, 0, std::make_shared<EnemyIndex>(EnemyIndex{0, k}),
                                {std::cos(a), std::sin(a), 0}, 0);
        angle += 22.5f;
        // The children leave at 225, 247.5, 270, 292.5 and 315 degrees, all of them downward, and
        // a sixth starts again at 225. The angle is kept between calls, so a later throw continues
        // the fan.
        if (angle >= 330) angle = 225;
    }
}

void Enemy::onTriggerEnter(eng::Collider& other) {
    // Contact with the walls is left to BoundaryTrigger, which handles it from the wall's side.
    if (other.layer() != Layer::bullet || !isDoneInit) return;
    HitByBullet(other.owner());
}

}  // namespace vx
