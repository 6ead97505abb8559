#pragma once
// Numbered statistics for the game's native class, and the labels of the statistics and of the rewarded
// video results. The senders need no instance; the component, when alive, knows the session analytics
// that reports ad results by label.
#include <map>
#include <string>
#include <string_view>

#include "core/event_dictionary.h"
#include "core/published.h"

namespace vx {

class SessionAnalytics;

enum class StatisticsID : int {
    CurMaxPlaneLevel = 1,
    CurMaxLevel = 2,
    StarFighting = 3,
    EndFighting = 4,
    ShopBuyByDiamond = 5,
    ShopBuyByVedio = 6,
    TimerProp_4h = 7,
    TimerProp_1d = 8,
    TimerProp_2d = 9,
    ShowAirdropBox = 10,
    BuyAirdropBoxByVedio = 11,
    BuyAirdropBoxByDiamond = 12,
    ShowPlaneLevelUpTip = 13,
    ClickPlaneLevelUp = 14,
    ShowTryOutPlane = 15,
    ClickTryOutPlane = 16,
    SignIn = 17,
    EnterLuckTable = 18,
    LuckTableHighestTimes = 19,
};

class StatisticsData final : public Published<StatisticsData> {
public:
    // The component, created on first use under the objects kept across scenes.
    static StatisticsData& Instance();

    // Labels of the statistics, and of the video results 1..11 (12 and 13 have none).
    static const std::map<StatisticsID, std::string_view>& staEventNameDic();
    static const std::map<EventCode, std::string_view>& adEventNameDic();

    // Logs "StatisticsID<n>", then "SendStatisticsData" with the number.
    static void SendData(StatisticsID id);
    // "SendStatisticsData_params" with "<id>,<level>" (for id 2 and level 15: "2,15").
    static void SendData(StatisticsID id, int level);
    // Logs "StatisticsID<id>,<times>", then "SendStatisticsData_params_luck" with "<id>,<times>".
    static void SendDataLuck(StatisticsID id, int times);
    // Hands the result's label to the ad-event hook of the live component; a code without a label is a
    // caller error and sends nothing.
    static void SendData(EventCode id);

    // Set in the scene; without it ad results are not reported.
    SessionAnalytics* sessionAnalytics = nullptr;
};

}  // namespace vx
