#pragma once
// The seven-day sign-in cycle: the current cycle day and whether its reward has been taken. On a later
// calendar day a taken day moves on to the next (after day 7, day 1); a day not taken waits.
#include <array>
#include <string_view>

#include "core/manager.h"
#include "progression/reward.h"

namespace vx {

class SignInMgr : public Manager {
public:
    static SignInMgr& Instance();

    static constexpr std::string_view Key_Vantorix_SignInRecord = "Key_Vantorix_SignInRecord";
    static constexpr std::string_view Key_Vantorix_SignInTime = "Key_Vantorix_SignInTime";
    static constexpr int kCycleDays = 7;
    // The gems of each day of the cycle; the seventh is the big one.
    static constexpr std::array<int, kCycleDays> kDayJewels{10, 15, 20, 25, 30, 40, 60};

    // The gems of cycle day `day` (1..7); none for any other.
    static int DayJewels(int day);

    // Start-up: reads the record and moves a taken day on when a new calendar day has begun.
    void InitData();

    // Today's reward has been taken.
    bool GetState() const { return isGet; }
    // The current cycle day, 1..7.
    int days() const { return _days; }
    // Takes today's gems, `multiple` times over (two after a watched video): pays them, marks the day
    // taken and saves, in one commit. Refused when today's are already taken.
    Reward Claim(int multiple);
    // The reward of the current day was paid: marks it taken and saves the record.
    void markClaimed();

    // Writes "Key_Vantorix_SignInRecord" as "<day>,True" or "<day>,False".
    void SaveData();

private:
    // True when today's calendar date is later than that of `last`, the last observed day change; then
    // stores now as the new one.
    bool CompareToLastTime(double last);
    void readRecord();

    int _days = 1;
    bool isGet = false;
};

}  // namespace vx
