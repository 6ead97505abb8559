#pragma once
// The tutorial step of a new player and the one-time stage hints already seen. Both are saved at every
// change; the step moves only through the tutorial's own actions, a hint's flag only from 0 to 1.
#include <optional>
#include <string_view>
#include <vector>

#include "core/manager.h"
#include "core/signal.h"

namespace vx {

enum class GuideStep : int {
    One_FirstPlayGame = 1,
    Two_PlayGame = 2,
    Three_FastBuy = 3,
    Four_FirstMerge = 4,
    Finish = 5,
};

enum class GuideStageType : int {
    None = -1,
    FirstFinishTask = 0,
    LuckyTurnTable = 1,
    TimeProp = 2,
    HightPlaneTest = 3,
    FirstShopBuy = 4,
    GoldAddSpeed = 5,
    Trash = 6,
    LevelLimit20 = 7,
    LevelLimit27 = 8,
    LevelLimit30 = 9,
    LevelLimit33 = 10,
    LevelLimit37 = 11,
};

class GuideDriver;  // the control a tutorial step points at

class GuideMgr : public Manager {
public:
    static GuideMgr& Instance();

    static constexpr std::string_view Key_Corvane_GuideStatue = "Key_Corvane_GuideStatue";
    static constexpr std::string_view Key_Corvane_StageGuide = "Key_Corvane_StageGuide";

    // Start-up: reads the step, then the seen flags (absent or empty: seven zeros, stored at once).
    void LoadingData();

    GuideStep GetGuideSate() const { return _guideState; }
    // Sets the step and saves it.
    void SetGuideState(GuideStep step);
    void SaveGuideStatue();
    // Tells every listener the current step.
    void UpdateGuideEvent();

    GuideDriver* TargetGuideDriver() const { return _targetDriver; }
    void TargetGuideDriver(GuideDriver* driver) { _targetDriver = driver; }

    // Marks the hint seen and saves the flags. Hints beyond the flag list (the level limits) have no flag.
    void ChangeStageGuide(GuideStageType type);
    bool IsFinishGuideStage(GuideStageType type) const;
    int ReturnGuideListCount() const { return kStageGuideCount; }

    // The seen flags (1 seen, 0 not), or nothing before LoadingData.
    const std::optional<std::vector<int>>& stageGuideList() const { return _stageGuideList; }

    Signal<GuideStep> OnGuideEvent;
    Signal<GuideStageType> OnStageGuideEvent;

    static constexpr int kStageGuideCount = 7;

private:
    void readStageGuide();
    void saveStageGuide();

    GuideStep _guideState = GuideStep::One_FirstPlayGame;
    GuideDriver* _targetDriver = nullptr;
    std::optional<std::vector<int>> _stageGuideList;
};

}  // namespace vx
