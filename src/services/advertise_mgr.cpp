#include "services/advertise_mgr.h"

#include "core/game_session.h"
#include "core/save_ranges.h"
#include "services/service_platform.h"

namespace vx {

AdvertiseMgr& AdvertiseMgr::Instance() { return GameSession::current().manager<AdvertiseMgr>(); }

// A missing key reads as 0: no defeats and no pending try-out.
AdvertiseMgr::AdvertiseMgr() {
    const eng::PrefsStore& prefs = GameSession::current().prefs();
    _defeateCount = readStoredInt(prefs, Key_Vantorix_DefeateCount, 0);
    _isUseTryPlane = readStoredInt(prefs, Key_Vantorix_TryPlaneStatue, 0) == 1;
}

// SetAirDropDlg must have set the type before this runs; None pays nothing.
void AdvertiseMgr::AirDropAwardCB() {
    switch (_dropType) {
        case AirDropType::FourPlane: {
            OnAirDropWithPlaneEvent();
            ServicePlatform& p = ServicePlatform::Instance();
            if (p.addAirDropBoxes)
                p.addAirDropBoxes();
            else
                Debugger::LogError("AirDropAwardCB: nobody hands out air-drop boxes in this game");
            break;
        }
        case AirDropType::FiveMultipleEarning:
            OnAirDropWithEarningEvent();
            break;
        case AirDropType::None:
            break;
    }
}

// Two calls with 1 after a reset bring the count to 2, where IsShowMaxLevelPlane turns true.
void AdvertiseMgr::AddDefeateCount(int number) {
    _defeateCount += number;
    GameSession::current().prefs().setInt(Key_Vantorix_DefeateCount, _defeateCount);
}

void AdvertiseMgr::ResetDefeateCount() {
    _defeateCount = 0;
    GameSession::current().prefs().setInt(Key_Vantorix_DefeateCount, 0);
}

void AdvertiseMgr::SetFreeUsePlaneState(bool isUse) {
    _isUseTryPlane = isUse;
    GameSession::current().prefs().setInt(Key_Vantorix_TryPlaneStatue, isUse ? 1 : 0);
}

void AdvertiseMgr::StartTryOut(const std::function<void()>& flyPlane) {
    auto tx = GameSession::current().prefs().batch();  // the plane, the defeat count and the try-out state
    if (flyPlane) flyPlane();
    ResetDefeateCount();
    SetFreeUsePlaneState(true);
}

}  // namespace vx
