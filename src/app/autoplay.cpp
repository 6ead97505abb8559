#include "app/autoplay.h"

#include <algorithm>
#include <functional>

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
#include "ui/ui_mgr.h"

namespace vx {

namespace {

using T = eng::InputEvent::Type;

std::string slotPath(size_t i) { return "Board/Slot" + std::to_string(i); }

bool contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

// How keen a player is on a button of a dialog: lower first. Revives and the offers first, the prizes
// next, closing last; a button the bot does not know comes after closing.
int keenness(const std::string& name, bool wantsVideo) {
    if (name == "ReviveButton") return 0;
    if (contains(name, "Vedio") || contains(name, "Video")) return wantsVideo ? 1 : 4;
    if (name.rfind("Card", 0) == 0) return 2;
    if (name == "ReturnButton" || name == "GetButton" || name == "SureButton" || contains(name, "Collect") ||
        contains(name, "Get"))
        return 3;
    if (name == "CloseButton" || name == "NextButton" || name == "CancelButton") return 5;
    return 6;
}

void shownButtons(eng::SceneObject& o, std::vector<eng::Button*>& out) {
    if (!o.activeInHierarchy()) return;
    if (auto* b = o.get<eng::Button>(); b && b->interactable && o.get<eng::RectTransform>()) out.push_back(b);
    for (const auto& c : o.children()) shownButtons(*c, out);
}

}  // namespace

Autoplay::Autoplay(GameSession& session, uint64_t seed)
    : session_(session), random_(seed * 2654435761u + 17), pilot_(seed + 1) {
    // A new player looks around the airfield for a little before the first battle.
    nextBattleAt_ = random_.range(20.f, 40.f);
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
    if (!openDialog()) answering_ = nullptr;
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
    const eng::Vec3 craft = player->owner().worldPosition();
    if (!fingerDown_) {
        // The finger goes down on the craft itself, so that the craft then sits right under it.
        finger_ = BattlePilot::toScreen(craft);
        out.push_back(pointer(T::PointerDown, finger_));
        fingerDown_ = true;
        return;
    }
    const eng::Vec3 next = pilot_.steer(BattlePilot::look(*spawner, *player), static_cast<float>(dt));
    finger_ = BattlePilot::toScreen(next);
    out.push_back(pointer(T::PointerMove, finger_));
}

void Autoplay::mainFrame() {
    if (inBattle_) {
        // Home again: a look at the board before the next battle.
        inBattle_ = false;
        nextBattleAt_ = clock_ + random_.range(25.f, 55.f);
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
    // The rewards side menu (a hint may open it): a look at it, then a tap on the dim beside it closes it.
    if (eng::SceneObject* dim = session_.world().find("TaskOptions/Background"); dim && dim->activeInHierarchy()) {
        tap({BattleField::screenW - 80, BattleField::screenH / 2});
        pause(0.6, 1.2);
        return;
    }
    if (clock_ >= nextBattleAt_) {
        tapPath("Stand/BattleButton");
        // Refused (the plane gate) or not, the next try waits.
        nextBattleAt_ = clock_ + random_.range(40.f, 70.f);
        pause(0.5, 1.0);
        return;
    }
    if (tryCrate() || tryMerge() || tryBuy() || trySell() || tryTidy()) {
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

AbstractUIWindow* Autoplay::openDialog() const {
    UIMgr* ui = UIMgr::Instance();
    AbstractUIWindow* top = ui ? ui->topmost() : nullptr;
    // The tutorial's tip covers the screen while it points at one control: it is followed, not closed.
    if (const auto* tip = dynamic_cast<const NewUITip*>(top);
        tip && tip->tip == UITipId::GuidanceTip && GuideMgr::Instance().GetGuideSate() != GuideStep::Finish)
        return nullptr;
    return top;
}

bool Autoplay::answerDialog() {
    AbstractUIWindow* top = openDialog();
    if (!top) {
        answering_ = nullptr;
        return false;
    }
    if (top != answering_) {
        answering_ = top;
        tapped_.clear();
        wantsVideo_ = random_.range(0, 100) < 60;
        // A person reads a dialog once it has popped open; a tap during its open animation misses.
        pause(0.7, 1.2);
        return true;
    }
    std::vector<eng::Button*> buttons;
    shownButtons(top->owner(), buttons);
    const auto* tip = dynamic_cast<const NewUITip*>(top);
    const bool exitTip = tip && tip->tip == UITipId::ExitTip;
    eng::Button* best = nullptr;
    int bestRank = 1 << 20;
    for (eng::Button* b : buttons) {
        const std::string& name = b->owner().name();
        // The exit confirmation is only ever cancelled: the bot does not leave the game.
        if (exitTip && name != "CancelButton") continue;
        if (std::find(tapped_.begin(), tapped_.end(), b) != tapped_.end()) continue;
        const int rank = keenness(name, wantsVideo_);
        if (rank < bestRank) best = b, bestRank = rank;
    }
    if (best) {
        tapped_.push_back(best);
        tap(best->owner().get<eng::RectTransform>()->worldCenter());
        tally_.answered += 1;
        pause(0.6, 1.4);
        return true;
    }
    // Every button tried (or none shown, as while a tip waits for a video): the back key, now and then.
    if (!buttons.empty() || waitedOn_++ > 40) {
        waitedOn_ = 0;
        tapped_.clear();
        if (!exitTip) key(eng::Key::Escape);
    }
    pause(0.4, 0.8);
    return true;
}

bool Autoplay::tryMerge() {
    const std::vector<int>& list = MergeMgr::Instance().GetPlaneList();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] <= 0 || list[i] >= 40) continue;
        for (size_t j = i + 1; j < list.size(); ++j)
            if (list[j] == list[i]) {
                eng::Vec2 a, b;
                if (!centreOf(slotPath(i), a) || !centreOf(slotPath(j), b)) continue;
                // The lower level is dragged up to the higher slot as often as the other way.
                if (random_.range(0, 2) == 0) std::swap(a, b);
                drag(a, b);
                tally_.merges += 1;
                return true;
            }
    }
    return false;
}

bool Autoplay::tryCrate() {
    const std::vector<int>& list = MergeMgr::Instance().GetPlaneList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] < 0) {
            eng::Vec2 at;
            if (!centreOf(slotPath(i), at)) continue;
            tap(at);
            tally_.crates += 1;
            return true;
        }
    return false;
}

bool Autoplay::tryBuy() {
    if (MergeMgr::Instance().IsFullVacancy() || !PlaneMergeMgr::Instance().IsEnoughGold()) return false;
    eng::Vec2 at;
    if (!centreOf("BuyPanel/BuyButton", at)) return false;
    tap(at);
    tally_.buys += 1;
    return true;
}

bool Autoplay::trySell() {
    // A full board without a pair is stuck: the weakest plane goes to the trash to make room for a buy.
    MergeMgr& board = MergeMgr::Instance();
    if (!board.IsFullVacancy() || !PlaneMergeMgr::Instance().IsEnoughGold()) return false;
    const std::vector<int>& list = board.GetPlaneList();
    size_t weakest = list.size();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] > 0 && (weakest == list.size() || list[i] < list[weakest])) weakest = i;
    if (weakest == list.size() || list[weakest] >= PlaneMergeMgr::Instance().GetMaxUnlockLevel())
        return false;
    eng::Vec2 a, b;
    if (!centreOf(slotPath(weakest), a) || !centreOf("BuyPanel/Trash", b)) return false;
    drag(a, b);
    tally_.sold += 1;
    return true;
}

bool Autoplay::tryTidy() {
    // Now and then the best plane goes to the first free slot, as a tidy player parks them.
    if (random_.range(0, 100) >= 10) return false;
    const std::vector<int>& list = MergeMgr::Instance().GetPlaneList();
    const auto freeSlot = std::find(list.begin(), list.end(), 0);
    if (freeSlot == list.end()) return false;
    const size_t to = static_cast<size_t>(freeSlot - list.begin());
    size_t from = list.size();
    for (size_t i = to + 1; i < list.size(); ++i)
        if (list[i] > 0 && (from == list.size() || list[i] > list[from])) from = i;
    if (from == list.size()) return false;
    eng::Vec2 a, b;
    if (!centreOf(slotPath(from), a) || !centreOf(slotPath(to), b)) return false;
    drag(a, b);
    return true;
}

std::string Autoplay::summary() const {
    const Tally& t = tally_;
    return "autoplay: stage " + std::to_string(SceneManager::Instance().CurLevel()) + " next, tutorial " +
           (GuideMgr::Instance().GetGuideSate() == GuideStep::Finish ? "finished" : "not finished") +
           ", plane level " + std::to_string(PlaneMergeMgr::Instance().GetMaxUnlockLevel()) + "; " +
           std::to_string(t.battles) + " battles (" + std::to_string(t.won) + " won, " +
           std::to_string(t.lost) + " game overs, " + std::to_string(t.revives) + " revives, " +
           std::to_string(t.boxes) + " luck boxes), " + std::to_string(t.buys) + " buys, " +
           std::to_string(t.merges) + " merges, " + std::to_string(t.sold) + " sold, " +
           std::to_string(t.crates) + " crates, " + std::to_string(t.ads) + " ads watched, " +
           std::to_string(t.answered) + " dialog answers, " + std::to_string(t.taps) + " taps, " +
           std::to_string(t.drags) + " drags";
}

}  // namespace vx
