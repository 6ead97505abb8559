#include "ui/battle/revive_dlg.h"

#include <cmath>
#include <string>

#include "battle/scene_control.h"
#include "core/common.h"
#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "services/ad_control.h"
#include "ui/kit/dialog_look.h"

namespace vx {

void ReviveDlg::onEnable() {
    beginShow();
    curTime = 0;
    CurrencyMgr& c = CurrencyMgr::Instance();
    if (goldText) goldText->text = Common::ConvertIntToString(c.GetGold());
    if (jewelText) jewelText->text = Common::ConvertIntToString(c.GetJewel());
    subscribeVideo(EventCode::Revive);
    showCount();
}

void ReviveDlg::onDisable() { endShow(); }

void ReviveDlg::showCount() {
    const float left = std::max(0.f, reviveTime - curTime);
    if (countText) countText->text = std::to_string(static_cast<int>(std::floor(left)) + 1);
    if (reviveImage) reviveImage->fillAmount = reviveTime > 0 ? left / reviveTime : 0.f;
}

void ReviveDlg::update() {
    // While a video plays the offer waits for its answer.
    if (_closing || _videoPending) return;
    if (curTime <= reviveTime) {
        curTime += time().deltaTime();
        showCount();
        return;
    }
    Btn_OnNextClick();
}

void ReviveDlg::Btn_OnReviveClick() {
    if (_closing || _videoPending) return;
    Debugger::Log("复活按钮.........");
    requestVideo(AdLocation::Revive);
}

void ReviveDlg::VedioCallBack(bool isSuccess) {
    // Only a video watched to the end revives, and only the one asked for.
    if (!isSuccess || !_videoPending) {
        _videoPending = false;
        return;
    }
    _videoPending = false;
    if (SceneControl* c = SceneControl::Instance()) c->Revive();
    EarningDlgBase::Btn_OnCloseClick();
}

void ReviveDlg::Btn_OnNextClick() {
    if (_closing) return;
    EarningDlgBase::Btn_OnCloseClick();
    if (UIMgr* ui = UIMgr::Instance()) ui->ShowDlg(UIDlgId::DefeateDlg);
}

using namespace look;  // NOLINT: the shared dialog look

ReviveDlg& buildReviveDlg(eng::SceneObject& parent) {
    eng::SceneObject* p = nullptr;
    ReviveDlg& dlg = dialogShell<ReviveDlg>(parent, "ReviveDlg", UIDlgId::ReviveDlg, 600, 700, "Continue?",
                                            palette::Green, palette::GreenDark, p);
    eng::SceneObject& wallet = eng::uiElement(*p, "Wallet");
    ui::place(wallet, ui::centered(0, -220, 520, 56));
    roundRect(wallet, "Well", kWell, 28, ui::centered(0, 0, 520, 56));
    picture(wallet, "GoldIcon", "coin", ui::centered(-220, 0, 44, 44));
    dlg.goldText =
        &panelText(wallet, "GoldText", "0", 30, ui::centered(-100, -2, 180, 50), palette::GoldDeep, true);
    picture(wallet, "JewelIcon", "gem", ui::centered(40, 0, 44, 44));
    dlg.jewelText =
        &panelText(wallet, "JewelText", "0", 30, ui::centered(160, -2, 180, 50), palette::GemDeep, true);
    // The count in a disc, and the time left as a draining bar under it.
    roundRect(*p, "CountDisc", kWell, 100, ui::centered(0, -60, 200, 200));
    roundRect(*p, "TimeWell", kWell, 16, ui::centered(0, 70, 400, 32));
    eng::Image& bar = roundRect(*p, "TimeBar", palette::Green, 12, ui::centered(0, 70, 388, 22));
    dlg.reviveImage = &bar;
    dlg.countText = &panelText(*p, "CountText", "7", 84, ui::centered(0, -64, 160, 140), Ink, true);
    panelText(*p, "Message", "Watch a video to fight on!", 28, ui::centered(0, 110, 520, 44), InkSoft);
    ReviveDlg* self = &dlg;
    iconButton(*p, "ReviveButton", "button_green", "icon_video", "Revive", ui::centered(0, 200, 320, 100),
               [self] { self->Btn_OnReviveClick(); });
    ui::button(*p, "NextButton", "button_blue", "No thanks", ui::centered(0, 290, 240, 64),
               [self] { self->Btn_OnNextClick(); });
    return dlg;
}

}  // namespace vx
