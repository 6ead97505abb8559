#include "ui/ui_mgr.h"

#include <string>

#include "battle/scene_manager.h"
#include "core/startup/launch.h"
#include "progression/guide_mgr.h"
#include "services/native_bridge.h"

namespace vx {

void NewUITip::SetParam(std::shared_ptr<Params> param) {
    mParam = param;
    if (onParamChange.size() > 0) onParamChange(param);
}

void UIMgr::awake() {
    Published<UIMgr>::awake();
    // Only one finger is ever reported to the interface.
    input().setMultiTouchEnabled(false);
}

void UIMgr::Register() {
    if (registered_) return;
    registered_ = true;
    // The first element with an identifier wins; later ones are never opened.
    for (NewUIWindow* w : uiWindows)
        if (w && w->window != UIWindowID::None) _dicWindow.emplace(w->window, w);
    for (NewUITip* t : uiTips)
        if (t && t->tip != UITipId::None) _dicTip.emplace(t->tip, t);
    for (NewUIDlg* d : uiDlgs)
        if (d && d->dlg != UIDlgId::None) _dicDlg.emplace(d->dlg, d);
}

void UIMgr::start() {
    Register();
    StartupDecision();
}

void UIMgr::StartupDecision() {
    GuideMgr& guide = GuideMgr::Instance();
    const GuideStep step = guide.GetGuideSate();
    if (step == GuideStep::Finish) {
        if (!Launch::isFirstEnterGame()) {
            const std::string left = prefs().getString(Key_OffLineEarning, "");
            if (auto t = eng::parseDateTime(left)) {
                const double minutes = (clock().now() - *t) / 60.0;
                if (minutes >= 3.0) ShowDlg(UIDlgId::OffLineDlg);
            } else if (!left.empty()) {
                Debugger::LogError(std::string(Key_OffLineEarning) + " holds \"" + left + "\", not a time; no offline earnings");
            }
        }
    } else {
        if (step == GuideStep::Two_PlayGame) {
            guide.SetGuideState(GuideStep::One_FirstPlayGame);
            SceneManager::Instance().LoadingData(1, true);
        }
        ShowTip(UITipId::GuidanceTip, nullptr);
        guide.UpdateGuideEvent();
    }
    ChangeWindow(UIWindowID::Main);
}

void UIMgr::ChangeWindow(UIWindowID id) {
    Register();
    _curWondow = id;
    for (auto& [key, w] : _dicWindow) {
        if (key == id)
            w->Show();
        else
            w->Hide();
    }
}

NewUIDlg* UIMgr::dlg(UIDlgId id) const {
    auto it = _dicDlg.find(id);
    return it == _dicDlg.end() ? nullptr : it->second;
}
NewUITip* UIMgr::tip(UITipId id) const {
    auto it = _dicTip.find(id);
    return it == _dicTip.end() ? nullptr : it->second;
}
NewUIWindow* UIMgr::window(UIWindowID id) const {
    auto it = _dicWindow.find(id);
    return it == _dicWindow.end() ? nullptr : it->second;
}

void UIMgr::ShowDlg(UIDlgId id) {
    Register();
    if (NewUIDlg* d = dlg(id))
        d->Show();
    else
        Debugger::LogError("no dialog registered as " + std::to_string(static_cast<int>(id)));
}

void UIMgr::HideDlg(UIDlgId id) {
    if (NewUIDlg* d = dlg(id)) d->Hide();
}

void UIMgr::ShowTip(UITipId id, std::shared_ptr<Params> p) {
    Register();
    NewUITip* t = tip(id);
    if (!t) {
        Debugger::LogError("no tip registered as " + std::to_string(static_cast<int>(id)));
        return;
    }
    // Shown first, so that its handler is subscribed when the parameter arrives.
    t->Show();
    t->SetParam(std::move(p));
}

void UIMgr::HideTip(UITipId id) {
    if (NewUITip* t = tip(id)) t->Hide();
}

bool UIMgr::JudgeWindowActive(UIWindowID id) const {
    NewUIWindow* w = window(id);
    return w && w->owner().activeSelf();
}

bool UIMgr::JudgeTipActive() const {
    for (auto& [id, t] : _dicTip)
        if (t->owner().activeSelf()) return true;
    return false;
}

bool UIMgr::JudgeDlgActive() const {
    for (auto& [id, d] : _dicDlg)
        if (d->owner().activeSelf()) return true;
    return false;
}

void UIMgr::update() {
    if (!input().backKeyDown()) return;
    if (AndroidUtil::Instance().OnExit() == 1) {
        Debugger::Log("Android quit........");
        return;
    }
    ShowTip(UITipId::ExitTip, nullptr);
}

void UIMgr::RecordLeaveTime() { prefs().setString(Key_OffLineEarning, eng::formatDateTime(clock().now())); }

void UIMgr::onDisable() { RecordLeaveTime(); }
void UIMgr::onApplicationQuit() { RecordLeaveTime(); }
void UIMgr::onApplicationPause(bool paused) {
    if (paused) RecordLeaveTime();
}

}  // namespace vx
