#pragma once
// The hub of reward notices between the ad road and the reward flows, with its two saved counters: the
// battles lost since the last win (two in a row offer the top plane for a try-out) and a try-out that is
// pending.
#include <functional>
#include <string_view>

#include "core/game_notices.h"
#include "core/manager.h"
#include "core/signal.h"

namespace vx {

enum class AirDropType { None = 0, FourPlane = 1, FiveMultipleEarning = 2 };

// Why a rewarded video asked for paid nothing, for the player's notice.
enum class VideoFailure {
    Unavailable,  // none loaded (no fill, failed loads) or it could not be displayed
    ClosedEarly,  // the player closed it before its end
};

class AdvertiseMgr : public Manager {
public:
    static AdvertiseMgr& Instance();

    static constexpr std::string_view Key_Vantorix_DefeateCount = "Key_Vantorix_DefeateCount";
    static constexpr std::string_view Key_Vantorix_TryPlaneStatue = "Key_Vantorix_TryPlaneStatue";

    // Reads both counters from the save.
    AdvertiseMgr();

    AirDropType GetAirDropType() const { return _dropType; }
    int GetDefeateCount() const { return _defeateCount; }
    bool GetUseTryPlaneState() const { return _isUseTryPlane; }

    // The prize of the air-drop dialog now open.
    void SetAirDropDlg(AirDropType type) { _dropType = type; }
    // The air-drop video paid out: hands out the prize of the open dialog.
    void AirDropAwardCB();
    void AddDefeateCount(int number);
    void ResetDefeateCount();
    // Two or more battles lost in a row: the top plane is offered for a try-out.
    bool IsShowMaxLevelPlane() const { return _defeateCount > 1; }
    void SetFreeUsePlaneState(bool isUse);
    // The try-out begun for a watched video: `flyPlane` puts the try-out plane up, the lost battles are
    // counted afresh and the try-out is pending, all in one save.
    void StartTryOut(const std::function<void()>& flyPlane);

    Signal<> OnAirDropWithPlaneEvent;
    // The earnings boosts are the game's notices (the airfield listens to them there).
    Signal<>& OnAirDropWithEarningEvent = GameNotices::Instance().airDropFiveEarning;
    Signal<int> OnFastBuyLevelUpEvent;  // plane level
    Signal<>& OnTurnTableAddSpeedEvent = GameNotices::Instance().turnTableAddSpeed;
    Signal<> OnTurnTableFourHourEvent;
    Signal<> OnTurnTableFourPlaneEvent;
    Signal<> OnTurnTableTwentyJewelEvent;
    Signal<>& OnTurnTableFiveEarningEvent = GameNotices::Instance().turnTableFiveEarning;
    Signal<> OnTurnTableOneDayEvent;
    // Closes the waiting tip once a video has reported back (the tip subscribes while it is open).
    Signal<> OnWaitingTipHideEvent;
    // A video asked for will pay nothing; told once the waiting tip has gone (the interface says why).
    Signal<VideoFailure> OnVideoFailedEvent;

private:
    AirDropType _dropType = AirDropType::None;
    int _defeateCount = 0;
    bool _isUseTryPlane = false;
};

}  // namespace vx
