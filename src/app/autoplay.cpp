#include "app/autoplay.h"

#include <algorithm>
#include <cmath>

#include "app/autoplay_parts.h"
#include "battle/player.h"
#include "battle/scene_control.h"
#include "battle/scene_manager.h"
#include "battle/spawner.h"
#include "core/battle_notices.h"
#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "progression/guide_mgr.h"
#include "services/ad_overlay.h"
#include "ui/kit/ui_mgr.h"

namespace vx {

using namespace autoplay;  // NOLINT: the bot's shared helpers

namespace {
using T = eng::InputEvent::Type;
// The craft's outermost place across the field (its own limit, a little past the pilot's box).
constexpr float kCraftEdge = 7.f;
// Game seconds after which a battle that has not ended is given up (a stage takes one to two minutes).
constexpr double kLongBattle = 300;
}  // namespace

Autoplay::Autoplay(GameSession& session, uint64_t seed)
    : session_(session),
      random_(seed * 2654435761u + 17),
      errandRandom_(seed * 40503u + 29),
      pilot_(seed + 1) {
    // A new player looks around the airfield for a little before the first battle.
    nextBattleAt_ = random_.range(20.f, 40.f);
    nextErrandAt_ = errandRandom_.range(5.f, 15.f);
    boxSub_ = BattleNotices::Instance().weaponHint.subscribe([this](int, int) { tally_.boxes += 1; });
}

int Autoplay::frames(double seconds) const { return std::max(0, static_cast<int>(seconds / dt_ + 0.5)); }

eng::InputEvent Autoplay::pointer(T t, eng::Vec2 at) const {
    eng::InputEvent e;
    e.type = t;
    e.pointer = 0;
    e.x = at.x;
    e.y = at.y;
    return e;
}

bool Autoplay::centreOf(const std::string& path, eng::Vec2& at) const {
    eng::SceneObject* o = session_.world().find(path);
    if (!o || !o->activeInHierarchy()) return false;
    auto* rt = o->get<eng::RectTransform>();
    if (!rt) return false;
    at = rt->worldCenter();
    return true;
}

void Autoplay::tap(eng::Vec2 at) {
    steps_.push_back({true, pointer(T::PointerDown, at), frames(random_.range(0.05f, 0.12f))});
    steps_.push_back({true, pointer(T::PointerUp, at), 0});
    tally_.taps += 1;
}

void Autoplay::tapPath(const std::string& path) {
    eng::Vec2 at;
    if (centreOf(path, at)) tap(at);
}

void Autoplay::drag(eng::Vec2 from, eng::Vec2 to) {
    steps_.push_back({true, pointer(T::PointerDown, from), frames(0.1)});
    const int n = std::max(8, frames(random_.range(0.25f, 0.45f)));
    for (int i = 1; i <= n; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(n);
        steps_.push_back(
            {true, pointer(T::PointerMove, {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k}), 0});
    }
    steps_.push_back({true, pointer(T::PointerUp, to), 0});
    tally_.drags += 1;
}

void Autoplay::key(eng::Key k) {
    eng::InputEvent down;
    down.type = T::KeyDown;
    down.key = k;
    eng::InputEvent up = down;
    up.type = T::KeyUp;
    steps_.push_back({true, down, 0});
    steps_.push_back({true, up, 0});
}

void Autoplay::pause(double lo, double hi) {
    steps_.push_back({false, {}, frames(random_.range(static_cast<float>(lo), static_cast<float>(hi)))});
}

void Autoplay::lift(std::vector<eng::InputEvent>& out) {
    if (!fingerDown_) return;
    out.push_back(pointer(T::PointerUp, finger_));
    fingerDown_ = false;
}

void Autoplay::act(double dt, std::vector<eng::InputEvent>& out) {
    dt_ = dt > 0 ? dt : 1.0 / 60;
    clock_ += dt_;
    if (trace_ && clock_ >= nextTraceAt_) writeTrace();
    // A gesture under way goes on, one event a frame.
    if (!steps_.empty()) {
        Step& s = steps_.front();
        if (s.hasEvent) {
            out.push_back(s.event);
            s.hasEvent = false;
        }
        if (s.waitFrames-- <= 0) steps_.pop_front();
        return;
    }
    // A full-screen ad takes every tap: watch it to the end, then close it.
    if (auto* adRoot = session_.world().find(AdOverlay::kObjectName))
        if (auto* ad = adRoot->get<AdOverlay>(); ad && ad->fullScreenOpen()) {
            lift(out);
            if (!watching_) tally_.ads += 1;
            watching_ = true;
            if (ad->remaining() <= 0) {
                tapPath(std::string(AdOverlay::kObjectName) + "/FullScreen/CloseButton");
                pause(0.3, 0.8);
            }
            return;
        }
    watching_ = false;
    UIMgr* ui = UIMgr::Instance();
    if (!ui) return;
    // A dialog that closed is a new one when it opens again.
    if (!openDialog()) answering_ = nullptr, under_.clear();
    if (ui->JudgeWindowActive(UIWindowID::Playing))
        battleFrame(dt_, out);
    else if (ui->JudgeWindowActive(UIWindowID::Main))
        mainFrame();
}

void Autoplay::battleFrame(double dt, std::vector<eng::InputEvent>& out) {
    SceneControl* control = SceneControl::Instance();
    Spawner* spawner = Spawner::Instance();
    Player* player = Player::Instance();
    if (!inBattle_) {
        inBattle_ = true;
        tally_.battles += 1;
        lastPhase_ = -1;
        battleStart_ = clock_;
        givingUp_ = false;
    }
    const int phase = control ? static_cast<int>(control->phase()) : -1;
    if (phase != lastPhase_ && control) {
        if (control->phase() == SceneControl::Phase::FlyingOut) tally_.won += 1;
        if (control->phase() == SceneControl::Phase::ReviveOffered ||
            control->phase() == SceneControl::Phase::Defeated)
            tally_.lost += 1;
        if (control->phase() == SceneControl::Phase::Playing &&
            lastPhase_ == static_cast<int>(SceneControl::Phase::ReviveOffered))
            tally_.revives += 1;
        lastPhase_ = phase;
    }
    if (openDialog()) {
        lift(out);
        answerDialog();
        return;
    }
    const bool playing = control && spawner && player && control->phase() == SceneControl::Phase::Playing &&
                         SceneManager::Instance().isPlaying;
    if (!playing) {
        lift(out);
        return;
    }
    // A fight that goes on and on (a boss whose brood outgrows the plane's fire) is left, as a player
    // would leave it: back, then "Leave"; the board makes the plane stronger before the next try.
    if (clock_ - battleStart_ > kLongBattle && !givingUp_) {
        givingUp_ = true;
        tally_.fled += 1;
        lift(out);
        key(eng::Key::Escape);
        pause(0.4, 0.8);
        return;
    }
    const eng::Vec3 craft = player->owner().worldPosition();
    if (!fingerDown_) {
        // The finger goes down on the craft itself, so that the craft then sits right under it.
        finger_ = BattlePilot::toScreen(craft);
        out.push_back(pointer(T::PointerDown, finger_));
        fingerDown_ = true;
        return;
    }
    const BattlePilot::View view = BattlePilot::look(*spawner, *player);
    eng::Vec3 next = pilot_.steer(view, static_cast<float>(dt));
    // A virus hugging a side wall is out of the pilot's box: when nothing else is left above, the finger
    // goes to the field's edge under it, where the craft's outer shots still reach it.
    const eng::Vec3 edge = wallHugger(view);
    if (edge.x != 0)
        next.x += std::clamp(edge.x - next.x, -BattlePilot::kFingerSpeed * static_cast<float>(dt),
                             BattlePilot::kFingerSpeed * static_cast<float>(dt));
    finger_ = BattlePilot::toScreen(next);
    out.push_back(pointer(T::PointerMove, finger_));
}

eng::Vec3 Autoplay::wallHugger(const BattlePilot::View& view) {
    float side = 0;
    for (const BattlePilot::Virus& v : view.viruses) {
        if (v.pos.y < view.craft.y + 3) continue;  // below or close: the pilot's own business
        if (std::abs(v.pos.x) <= BattlePilot::kMaxX) return {};
        side = v.pos.x;
    }
    return {side > 0 ? kCraftEdge : side < 0 ? -kCraftEdge : 0.f, view.craft.y, view.craft.z};
}

void Autoplay::mainFrame() {
    if (inBattle_) {
        // Home again: a look at the board before the next battle.
        inBattle_ = false;
        nextBattleAt_ = clock_ + (givingUp_ ? random_.range(150.f, 240.f) : random_.range(25.f, 55.f));
        givingUp_ = false;
    }
    fingerDown_ = false;
    if (openDialog()) {
        answerDialog();
        return;
    }
    if (GuideMgr::Instance().GetGuideSate() != GuideStep::Finish) {
        tutorialFrame();
        return;
    }
    // The rewards side menu: the entry the bot opened it for, once it is out; else (a hint may open it) a
    // look at it, then a tap on the dim beside it closes it.
    if (eng::SceneObject* dim = session_.world().find("TaskOptions/Background");
        dim && dim->activeInHierarchy()) {
        eng::Vec2 entry;
        if (!menuEntry_.empty() && centreOf(menuEntry_, entry)) {
            tap(entry);
            menuEntry_.clear();
            pause(0.6, 1.2);
            return;
        }
        menuEntry_.clear();
        errand_ = Errand::None;
        tap({BattleField::screenW - 80, BattleField::screenH / 2});
        pause(0.6, 1.2);
        return;
    }
    // Back from an errand: its dialog has closed.
    errand_ = Errand::None;
    menuEntry_.clear();
    if (clock_ >= nextBattleAt_) {
        tapPath("Stand/BattleButton");
        // Refused (the plane gate) or not, the next try waits.
        nextBattleAt_ = clock_ + random_.range(40.f, 70.f);
        pause(0.5, 1.0);
        return;
    }
    if ((touring_ && tryErrand()) || tryCrate() || tryMerge() || tryErrand() || tryShopping() || tryBuy() ||
        trySell() || tryTidy()) {
        pause(0.3, 0.9);
        return;
    }
    // Nothing to do on the board: the battle comes sooner.
    if (MergeMgr::Instance().IsFullVacancy()) nextBattleAt_ = std::min(nextBattleAt_, clock_ + 5.0);
    pause(0.6, 1.5);
}

// The first-run tutorial lifts one control at a time; the bot keeps to exactly that control.
void Autoplay::tutorialFrame() {
    switch (GuideMgr::Instance().GetGuideSate()) {
        case GuideStep::One_FirstPlayGame:
            tapPath("Stand/BattleButton");
            break;
        case GuideStep::Three_FastBuy:
            tapPath("BuyPanel/BuyButton");
            break;
        case GuideStep::Four_FirstMerge:
            tryMerge();
            break;
        default:
            break;
    }
    pause(0.8, 1.6);
}

void Autoplay::writeTrace() {
    // Whole minutes of game time, the first line at the start. After the five asked-for columns, what
    // tells a stall's cause: income a second, the quick buy's level and price, free slots, battles won,
    // lost and left.
    PlaneMergeMgr& planes = PlaneMergeMgr::Instance();
    int buyLevel = 1;
    const int64_t price = planes.BuyPlaneOptimalSolution(buyLevel);
    const int free = freeSlots();
    *trace_ << static_cast<long long>(nextTraceAt_ + 0.5) << ' ' << planes.GetMaxUnlockLevel() << ' '
            << SceneManager::Instance().CurLevel() << ' ' << CurrencyMgr::Instance().GetGold() << ' '
            << CurrencyMgr::Instance().GetJewel() << ' ' << planes.TotalGoldEarning() << ' ' << buyLevel
            << ' ' << price << ' ' << free << ' ' << tally_.won << ' ' << tally_.lost << ' ' << tally_.fled
            << std::endl;
    nextTraceAt_ += 60;
}

std::string Autoplay::summary() const {
    const Tally& t = tally_;
    return "autoplay: stage " + std::to_string(SceneManager::Instance().CurLevel()) + " next, tutorial " +
           (GuideMgr::Instance().GetGuideSate() == GuideStep::Finish ? "finished" : "not finished") +
           ", plane level " + std::to_string(PlaneMergeMgr::Instance().GetMaxUnlockLevel()) + "; " +
           std::to_string(t.battles) + " battles (" + std::to_string(t.won) + " won, " +
           std::to_string(t.lost) + " game overs, " + std::to_string(t.fled) + " left, " +
           std::to_string(t.revives) + " revives, " + std::to_string(t.boxes) + " luck boxes), " +
           std::to_string(t.buys) + " buys, " + std::to_string(t.merges) + " merges, " +
           std::to_string(t.sold) + " sold, " + std::to_string(t.crates) + " crates, " +
           std::to_string(t.ads) + " ads watched, " + std::to_string(t.answered) + " dialog answers, " +
           std::to_string(t.taps) + " taps, " + std::to_string(t.drags) +
           " drags; errands: " + std::to_string(t.tasks) + " tasks, " + std::to_string(t.signIns) +
           " sign-ins, " + std::to_string(t.spins) + " spins, " + std::to_string(t.draws) + " draws, " +
           std::to_string(t.airDrops) + " air drops, " + std::to_string(t.boosts) + " boosts, " +
           std::to_string(t.timeProps) + " time props, " + std::to_string(t.shopBuys) + " shop buys, " +
           std::to_string(t.skins) + " planes chosen, " + std::to_string(t.tryOuts) + " try-outs, " +
           std::to_string(t.hints) + " hints";
}

}  // namespace vx
