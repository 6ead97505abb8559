#include "core/save_keys.h"

#include <algorithm>
#include <utility>

namespace vx {

namespace {

using eng::PrefKind;

constexpr std::pair<std::string_view, PrefKind> kKeys[] = {
    {"Key_Corvane_FirstEnterGame", PrefKind::Int},
    {"Key_Vantorix_GoldNumber", PrefKind::String},
    {"Key_Vantorix_JewelNumber", PrefKind::String},
    {"Key_Vantorix_BoxKeyNumber", PrefKind::String},
    {"Key_TimersData", PrefKind::String},
    {"Key_Vantorix_CurPlaneLevel", PrefKind::Int},
    {"Key_Vantorix_MaxUnlockPlaneLevel", PrefKind::Int},
    {"Key_Vantorix_PayNumber", PrefKind::String},
    {"Key_Corvane_CurVacancyNum", PrefKind::Int},
    {"Key_Vantorix_MergeInfo", PrefKind::String},
    {"Key_OffLineEarning", PrefKind::String},
    {"Key_OnLineAddSpeedTime", PrefKind::Float},
    {"Key_FiveMultipleEarningTime", PrefKind::Float},
    {"Key_Corvane_FastBuyTimes", PrefKind::Int},
    {"Key_Corvane_ShopVedioBuy", PrefKind::Int},
    {"Key_curLevel", PrefKind::Int},
    {"Key_Corvane_TimerRecord", PrefKind::String},
    {"Key_Corvane_DayTaskDegree", PrefKind::String},
    {"Key_Corvane_DayTaskGetStatue", PrefKind::String},
    {"Key_Vantorix_DayTaskDays", PrefKind::String},
    {"Key_Vantorix_DayTaskSeen", PrefKind::String},
    {"Key_Vantorix_SignInRecord", PrefKind::String},
    {"Key_Vantorix_SignInTime", PrefKind::String},
    {"Key_TurnTableNumber", PrefKind::String},
    {"Key_Vantorix_AirBoxList", PrefKind::String},
    {"Key_SkinStatus", PrefKind::String},
    {"Key_CurSkinIndex", PrefKind::Int},
    {"Key_Corvane_GuideStatue", PrefKind::String},
    {"Key_Corvane_StageGuide", PrefKind::String},
    {"Key_Vantorix_DefeateCount", PrefKind::Int},
    {"Key_Vantorix_TryPlaneStatue", PrefKind::Int},
    {"Key_BGMusicStatus", PrefKind::Int},
    {"Key_SoundEffectStatus", PrefKind::Int},
    {"Key_VibrateStatus", PrefKind::Int},
    {"Key_BatterySaverStatus", PrefKind::Int},
    {"Key_MusicVolume", PrefKind::Float},
    {"Key_EffectVolume", PrefKind::Float},
    {"firstlaunch", PrefKind::Int},
    {"error_code", PrefKind::Int},
};

// The once-only install-tracking milestones are kept under their own names: "Stage<n>", "PlaneLevel<n>".
bool isMilestone(std::string_view key) {
    for (std::string_view prefix : {std::string_view("Stage"), std::string_view("PlaneLevel")}) {
        if (key.substr(0, prefix.size()) != prefix) continue;
        const std::string_view n = key.substr(prefix.size());
        if (!n.empty() && n.size() <= 4 && n.front() != '0' &&
            std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return true;
    }
    return false;
}

}  // namespace

std::optional<eng::PrefKind> savedKeyKind(std::string_view key) {
    for (const auto& [name, kind] : kKeys)
        if (name == key) return kind;
    if (isMilestone(key)) return PrefKind::Int;
    return std::nullopt;
}

}  // namespace vx
