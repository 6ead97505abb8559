#include "game/service_connection.h"

#include "battle/scene_manager.h"
#include "core/battle_notices.h"
#include "core/game_notices.h"
#include "core/game_session.h"
#include "merge/crate_board_answers.h"
#include "merge/plane_merge_mgr.h"
#include "presentation/sound_manager.h"
#include "presentation/sound_sys.h"
#include "progression/air_box_mgr.h"
#include "progression/task_mgr.h"
#include "services/ad_check_panel.h"
#include "services/ads_manager.h"
#include "services/local_services.h"
#include "services/native_bridge.h"
#include "services/service_platform.h"
#include "services/statistics.h"
#include "ui/kit/ui_mgr.h"

namespace vx {

namespace {

// The notices heard for the session; a new game scene replaces them rather than adding a second set.
struct Connections : Manager {
    Subscription planeUnlocked;
    Subscription battleSound, battleVibrate, battleMusic;
};

// The battle names its sounds; the hits keep the one looping hit sound going.
void playBattleSound(const std::string& name) {
    SoundSys& sys = SoundSys::Instance();
    SoundType type;
    if (name == "hit")
        sys.PlaySoundHit();
    else if (soundTypeOf(name, type))
        sys.PlaySoundByType(type, 1, 1, 0);
    else
        Debugger::LogError("The battle asked for an unknown sound: " + name);
}

}  // namespace

void connectSubsystems() {
    connectCrateBoard();
    BattleNotices& battle = BattleNotices::Instance();
    battle.curPlaneLevel = [] { return PlaneMergeMgr::Instance().GetCurPlaneLevel(); };
    Connections& c = GameSession::current().manager<Connections>();
    c.battleSound = battle.sound.subscribe(playBattleSound);
    c.battleMusic =
        battle.battleStarted.subscribe([] { SoundSys::Instance().PlayBGMusic(BgMusicType::play, 1, 1); });
    // Every tap on a button is answered by a soft click, under the effects switch and volume.
    GameSession::current().world().buttonTapped = [] {
        SoundSys::Instance().PlaySoundByType(SoundType::Click);
    };
    // The device vibrates only while the player's switch allows it.
    ServicePlatform::Instance().vibrationAllowed = [] {
        return SoundManager::Instance().GetCurVibrateState();
    };
    c.battleVibrate = battle.vibrate.subscribe([](int ms) { AndroidUtil::Instance().OnVibrate(ms); });
    c.planeUnlocked = GameNotices::Instance().planeUnlocked.subscribe([](int level) {
        StatisticsData::SendData(StatisticsID::CurMaxPlaneLevel, level);
        AdsManager::Instance().OnPlaneUnlock(level);
    });
    // The four-plane prize of the air drop lands as crates through the air-box queue.
    ServicePlatform::Instance().addAirDropBoxes = [] {
        AirBoxMgr::Instance().VedioAddAirBox(AirBoxType::AirDropBox);
    };
}

void connectServices(eng::SceneObject& uiRoot, eng::SceneObject& mainWindow, UIMgr& mgr,
                     const std::string& version) {
    // The services see none of the game's layers: the game values they read and the waiting tip of the ad
    // check panel are handed to them here.
    ServicePlatform& p = ServicePlatform::Instance();
    p.currentLevel = [] { return SceneManager::Instance().CurLevel(); };
    p.curPlaneLevel = [] { return PlaneMergeMgr::Instance().GetCurPlaneLevel(); };
    // Interstitials wait for the player to leave the dialog at hand.
    p.dialogOpen = [] { return UIMgr::Instance() && UIMgr::Instance()->JudgeDlgActive(); };
    p.onVideoWatched = [] { TaskMgr::Instance().UpdateTaskDegreeData_Day(1); };
    p.versionText = version;
    createServiceObjects();
    if (!p.adCheckPanel) return;
    AdCheckPanel& panel = AdCheckPanel::build(uiRoot);
    panel.owner().setSiblingIndex(mainWindow.siblingIndex() + 1);  // below the tips, above the main window
    UIMgr* m = &mgr;
    panel.openWaitingTip = [m] { m->ShowTip(UITipId::WaitingTip); };
    panel.waitingTipOpen = [m] {
        NewUITip* t = m->built(UITipId::WaitingTip) ? m->tip(UITipId::WaitingTip) : nullptr;
        return t && t->gameObject().activeInHierarchy();
    };
}

}  // namespace vx
