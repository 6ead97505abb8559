#pragma once
// The seven-day sign-in cycle: the current cycle day and whether its reward has been taken. On a later
// calendar day a taken day moves on to the next (after day 7, day 1); a day not taken waits.
#include <string_view>

#include "core/manager.h"

namespace vx {

class SignInMgr : public Manager {
public:
    static SignInMgr& Instance();

    static constexpr std::string_view Key_Vantorix_SignInRecord = "Key_Vantorix_SignInRecord";
    static constexpr std::string_view Key_Vantorix_SignInTime = "Key_Vantorix_SignInTime";

    // Start-up: reads the record and moves a taken day on when a new calendar day has begun.
    void InitData();

    // Today's reward has been taken.
    bool GetState() const { return isGet; }
    // The current cycle day, 1..7.
    int days() const { return _days; }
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
