#include "game/service_connection.h"

#include "battle/scene_manager.h"
#include "core/battle_notices.h"
#include "core/game_notices.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "merge/crate_board_answers.h"
#include "merge/plane_merge_mgr.h"
#include "presentation/sound_manager.h"
#include "presentation/sound_sys.h"
#include "progression/air_box_mgr.h"
#include "progression/guide_mgr.h"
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
    Subscription planeUnlocked, planesMerged, boardChanged, crateOrdered, planeBought, freeCrate;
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

// Two planes merged into `level`: the daily merge task and the achievements of that level count it, and
// the first merge of the tutorial ends the tutorial.
void countMerge(int level) {
    TaskMgr& tasks = TaskMgr::Instance();
    tasks.UpdateTaskDegreeData_Achievement(level);
    tasks.UpdateTaskDegreeData_Day(2);
    GuideMgr& guide = GuideMgr::Instance();
    if (guide.GetGuideSate() == GuideStep::Four_FirstMerge) {
        guide.SetGuideState(GuideStep::Finish);
        guide.UpdateGuideEvent();
        if (auto* ui = UIMgr::Instance()) ui->HideTip(UITipId::GuidanceTip);
    }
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
    // The board's changes: merges count for the tasks and the tutorial, and queued crates land in the
    // room a drop or a sale made, in the same commit as the change.
    c.planesMerged = GameNotices::Instance().planesMerged.subscribe(countMerge);
    c.boardChanged =
        GameNotices::Instance().boardChanged.subscribe([] { AirBoxMgr::Instance().UpdateCreateAirBox(); });
    // What the airfield sells: crates go through the queue, planes count for the achievements.
    c.crateOrdered = GameNotices::Instance().crateOrdered.subscribe([](int level, AirBoxType type) {
        AirBoxMgr::Instance().BuyAirBox({level, type});
    });
    c.planeBought = GameNotices::Instance().planeBought.subscribe(
        [](int level) { TaskMgr::Instance().UpdateTaskDegreeData_Achievement(level); });
    c.freeCrate = GameNotices::Instance().freeCrateEarned.subscribe(
        [] { AirBoxMgr::Instance().AddAirBoxSelf(AirBoxType::FreeBox); });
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
