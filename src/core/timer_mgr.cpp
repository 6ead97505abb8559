#include "core/timer_mgr.h"

#include <cmath>
#include <cstdio>

#include "core/common.h"
#include "core/game_session.h"
#include "engine/scene/world.h"

namespace vx {

// ---- TimerItem ----

void TimerItem::StartTimer(int totalSeconds, std::function<void()> cb) {
    callBackEvent.clear();
    if (cb) callBackEvent.push_back(std::move(cb));
    endTime = GameSession::current().clock().now() + totalSeconds;
    isOver = false;
    _totalTimer = totalSeconds;
    timer = 0;
    running = true;
}

void TimerItem::tick(float dt) {
    if (!running) return;
    if (timer < static_cast<float>(_totalTimer)) {
        timer += dt;
        return;
    }
    running = false;
    auto callbacks = callBackEvent;
    for (auto& cb : callbacks)
        if (cb) cb();
    isOver = true;
}

std::string TimerItem::GetCurData() const {
    int s = static_cast<int>(static_cast<float>(_totalTimer) - timer);
    if (s < 0) s = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", s / 60, s % 60);
    return buf;
}

// ---- TimerMgr ----

TimerMgr& TimerMgr::Instance() {
    GameSession& s = GameSession::current();
    if (TimerMgr* t = s.published<TimerMgr>()) return *t;
    eng::SceneObject& o = s.world().create("TimerMgr", &s.world().persistent());
    return o.add<TimerMgr>();
}

TimerItem* TimerMgr::item(const std::string& name) {
    for (auto& [n, it] : _dicTimerItems)
        if (n == name) return it.get();
    return nullptr;
}

void TimerMgr::save() {
    // name,end,length; — the length lets a restore cap a countdown whose clock was set back.
    std::string text;
    for (auto& [name, it] : _dicTimerItems)
        text += name + "," + eng::formatDateTime(it->endTime) + "," + std::to_string(it->_totalTimer) + ";";
    prefs().setString(Key_TimersData, text);
}

void TimerMgr::LoadTimersData() {
    _dicTimerItems.clear();
    const std::string text = prefs().getString(Key_TimersData, "");
    if (text.empty()) return;
    const double now = clock().now();
    std::vector<std::string> unread;  // pieces that are no countdown, for the log
    bool capped = false, farOff = false;
    constexpr double kMaxRestoredSeconds = 86400;
    for (std::string_view piece : Common::SplitNonEmpty(text, ';')) {
        auto parts = Common::SplitNonEmpty(piece, ',');
        if (parts.size() < 2) {
            unread.push_back(std::string(piece.substr(0, 40)));
            continue;
        }
        const std::string name(parts[0]);
        auto end = eng::parseDateTime(parts[1]);
        if (!end) {
            unread.push_back(std::string(piece.substr(0, 40)));
            continue;
        }
        double remaining = std::trunc(*end - now);
        if (remaining < 0) remaining = 0;
        // A clock set back after the save must not stretch a countdown past its own length.
        if (parts.size() >= 3) {
            auto len = Common::ParseCommaString(parts[2]);
            if (len.size() == 1 && len[0] >= 0 && remaining > len[0]) {
                remaining = len[0];
                capped = true;
            }
        }
        // The game's countdowns run for minutes: an end further off than a day (a damaged save, a clock
        // set far back) is cut to a day, which also keeps the seconds within an int.
        if (remaining > kMaxRestoredSeconds) {
            remaining = kMaxRestoredSeconds;
            farOff = capped = true;
        }
        if (item(name)) continue;
        auto it = std::make_unique<TimerItem>(*this);
        it->StartTimer(static_cast<int>(remaining), nullptr);
        _dicTimerItems.emplace_back(name, std::move(it));
    }
    // The readable countdowns are kept; what is not one is named and left out.
    for (const std::string& piece : unread)
        Debugger::LogError("Key_TimersData: \"" + piece +
                           "\" is not a countdown with a readable end time; it was "
                           "dropped and the others kept");
    if (farOff)
        Debugger::LogError("Key_TimersData: a countdown ending more than a day from now was cut to a day");
    // The capped ends are saved at once: else a countdown that runs out while the clock is behind would
    // start over, whole, at every start until the clock passed the old end.
    if (capped) save();
}

void TimerMgr::AddTimerItem(const std::string& name, int totalSeconds, std::function<void()> cb) {
    if (item(name)) return;
    auto it = std::make_unique<TimerItem>(*this);
    it->StartTimer(totalSeconds, std::move(cb));
    _dicTimerItems.emplace_back(name, std::move(it));
    save();
}

void TimerMgr::RemoveTimerItem(const std::string& name) {
    for (auto i = _dicTimerItems.begin(); i != _dicTimerItems.end(); ++i)
        if (i->first == name) {
            _dicTimerItems.erase(i);
            break;
        }
    save();
}

bool TimerMgr::JudgeStateOfTimer(const std::string& name) const {
    for (auto& [n, it] : _dicTimerItems)
        if (n == name) return true;
    return false;
}

bool TimerMgr::GetTimerState(const std::string& name) {
    if (TimerItem* it = item(name)) return it->IsOver();
    Debugger::LogError("this key is not in the dictionary");
    return false;
}

float TimerMgr::GetCurTimerSeconds(const std::string& name) {
    if (TimerItem* it = item(name)) return it->GetCurRemainingSeconds();
    Debugger::LogError("this key is not in the dictionary");
    return 0;
}

std::string TimerMgr::GetCruTimerData(const std::string& name) {
    if (TimerItem* it = item(name)) return it->GetCurData();
    Debugger::LogError("this key is not in the dictionary");
    return {};
}

void TimerMgr::ReRigisterEvent(const std::string& name, std::function<void()> cb) {
    TimerItem* it = item(name);
    if (!it || !cb) return;
    it->addCallback(cb);
    if (it->IsOver()) cb();
}

void TimerMgr::update() {
    const float dt = time().deltaTime();
    // Callbacks may add or remove countdowns: walk the names present now.
    // The names are short (no allocation each) and the list keeps its room from frame to frame.
    std::vector<std::string>& names = tickNames_;
    names.clear();
    for (auto& [n, it] : _dicTimerItems) names.push_back(n);
    for (auto& n : names)
        if (TimerItem* it = item(n)) it->tick(dt);
}

}  // namespace vx
