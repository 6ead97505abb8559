#pragma once
// Named countdowns that gate the free offers (air drop, wheel spin, free level-up, shop video). They run on
// frame time and save their end times by the wall clock, so a countdown survives a restart.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/published.h"

namespace vx {

class TimerMgr;

class TimerItem {
public:
    explicit TimerItem(TimerMgr& mgr) : _timerMgr(&mgr) {}
    void StartTimer(int totalSeconds, std::function<void()> cb);
    std::string GetCurData() const;  // "MM:SS" of what is left
    float GetCurRemainingSeconds() const { return static_cast<float>(_totalTimer) - timer; }
    bool IsOver() const { return isOver; }
    void addCallback(std::function<void()> cb) { callBackEvent.push_back(std::move(cb)); }
    // Advances by one frame's scaled time; runs the end callbacks once.
    void tick(float dt);

    TimerMgr* _timerMgr;
    float timer = 0;
    int _totalTimer = 0;
    bool isOver = false;
    double endTime = 0;  // local civil seconds
    std::vector<std::function<void()>> callBackEvent;
    bool running = false;
};

class TimerMgr final : public Published<TimerMgr> {
public:
    // The manager lives on a scene object of its own, "TimerMgr", kept across scene changes.
    static TimerMgr& Instance();

    static constexpr std::string_view Key_TimersData = "Key_TimersData";

    void LoadTimersData();
    void AddTimerItem(const std::string& name, int totalSeconds, std::function<void()> cb);
    void RemoveTimerItem(const std::string& name);
    bool JudgeStateOfTimer(const std::string& name) const;
    bool GetTimerState(const std::string& name);
    float GetCurTimerSeconds(const std::string& name);
    std::string GetCruTimerData(const std::string& name);
    void ReRigisterEvent(const std::string& name, std::function<void()> cb);

    void update() override;

private:
    TimerItem* item(const std::string& name);
    void save();
    // In the order the countdowns were added (the saved order).
    std::vector<std::pair<std::string, std::unique_ptr<TimerItem>>> _dicTimerItems;
    std::vector<std::string> tickNames_;  // update's list of the names present, kept for its room
};

}  // namespace vx
