#include "ui/battle/defeate_dlg.h"

#include <string>

#include "battle/scene_control.h"
#include "battle/scene_manager.h"
#include "core/common.h"
#include "core/config/game_tables.h"
#include "core/game_session.h"
#include "merge/plane_merge_mgr.h"
#include "progression/stage_rewards.h"
#include "services/ads_manager.h"
#include "services/advertise_mgr.h"
#include "services/statistics.h"
#include "ui/battle/play_window.h"
#include "ui/kit/dialog_look.h"
#include "ui/kit/ui_effect_mgr.h"

namespace vx {

void DefeateDlg::onEnable() {
    beginShow();
    Refresh();
    AdvertiseMgr::Instance().AddDefeateCount(1);
}

void DefeateDlg::onDisable() { endShow(); }

void DefeateDlg::Refresh() {
    GameSession& s = GameSession::current();
    if (levelText) levelText->text = std::to_string(SceneManager::Instance().CurLevel());
    if (hintText) hintText->text = s.tables().tips.GetMsg(s.random());
    float fill = 0;
    if (const PlayWindow* w = PlayWindow::Instance())
        fill = w->fillAmount();
    else if (const SceneControl* c = SceneControl::Instance())
        fill = c->progress();
    const PlaneMergeMgr& planes = PlaneMergeMgr::Instance();
    const PlaneMergeInfo* row = planes.GetPlaneMergeInfo(planes.GetCurAirBoxLevel());
    const Prize prize = StageRewards::DrawDefeatPrize(fill, row ? row->initialPrice : 0);
    awardType = prize.type;
    awardNumber = prize.amount;
    if (goldGo) goldGo->setActive(awardType == CurrencyType::Gold);
    if (jewelGo) jewelGo->setActive(awardType == CurrencyType::Jewel);
    if (keyGo) keyGo->setActive(awardType == CurrencyType::BoxKey);
    if (awardText) awardText->text = "x" + Common::ConvertIntToString(awardNumber);
}

void DefeateDlg::Btn_OnReturnMainWindowClick() {
    if (_closing) return;
    StageRewards::CollectDefeat({awardType, awardNumber}, PlayWindow::GoBackHomeWindow);
    EarningDlgBase::Btn_OnCloseClick();
    if (UIEffectMgr* fx = UIEffectMgr::Instance()) {
        if (awardType == CurrencyType::BoxKey)
            fx->MainWindowKeyAnimation(EffectNode::MainWindow, awardType);
        else
            fx->MainWindowGoldAnimation(EffectNode::MainWindow, awardType);
    }
    StatisticsData::SendData(StatisticsID::EndFighting);
    AdsManager::Instance().ShowInterstitialAfterStage(SceneManager::Instance().CurLevel());
}

using namespace look;  // NOLINT: the shared dialog look

DefeateDlg& buildDefeateDlg(eng::SceneObject& parent) {
    eng::SceneObject* p = nullptr;
    DefeateDlg& dlg = dialogShell<DefeateDlg>(parent, "DefeateDlg", UIDlgId::DefeateDlg, 600, 660,
                                              "Shot Down", palette::Red, palette::RedDark, p);
    panelText(*p, "StageCaption", "Stage", 28, ui::centered(-40, -200, 140, 44), InkSoft);
    dlg.levelText = &panelText(*p, "LevelText", "1", 40, ui::centered(60, -202, 120, 54), Ink, true);
    panelText(*p, "Message", "A gift for your effort", 28, ui::centered(0, -142, 520, 44), Ink, true);
    roundRect(*p, "Glow", palette::GoldLight.withAlpha(0.8f), 80, ui::centered(0, -30, 160, 160));
    dlg.goldGo = &picture(*p, "GoldIcon", "coin", ui::centered(0, -30, 120, 120)).owner();
    dlg.jewelGo = &picture(*p, "JewelIcon", "gem", ui::centered(0, -30, 120, 120)).owner();
    dlg.keyGo = &picture(*p, "KeyIcon", "key", ui::centered(0, -30, 120, 120)).owner();
    dlg.awardText =
        &panelText(*p, "AwardText", "x0", 44, ui::centered(0, 80, 300, 60), palette::GoldDeep, true);
    dlg.hintText = &panelText(*p, "HintText", "", 24, ui::centered(0, 150, 520, 60), InkSoft);
    DefeateDlg* self = &dlg;
    ui::button(*p, "ReturnButton", "button_orange", "Collect", ui::centered(0, 250, 300, 100),
               [self] { self->Btn_OnReturnMainWindowClick(); });
    return dlg;
}

}  // namespace vx
