#include "ui/kit/ui_mgr.h"

#include <string>

#include "battle/scene_manager.h"
#include "core/first_run.h"
#include "core/game_session.h"
#include "core/save_ranges.h"
#include "core/ui_layers.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"
#include "merge/earning_mgr.h"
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
        if (!firstRunOfDevice()) {
            const std::string left = prefs().getString(Key_OffLineEarning, "");
            if (auto t = eng::parseDateTime(left)) {
                const double now = clock().now();
                const double minutes = (now - capStoredTime(Key_OffLineEarning, *t, now)) / 60.0;
                if (minutes >= 3.0) ShowDlg(UIDlgId::OffLineDlg);
            } else if (!left.empty()) {
                Debugger::LogError(std::string(Key_OffLineEarning) + " holds \"" + left +
                                   "\", not a time; no offline earnings");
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

void UIMgr::registerDlg(UIDlgId id, ElementBuilder build, std::string backButton) {
    builders_.push_back({false, static_cast<int>(id), std::move(build), std::move(backButton), nullptr});
}

void UIMgr::unregisterDlg(UIDlgId id) {
    std::erase_if(builders_,
                  [id](const Builder& b) { return !b.isTip && b.id == static_cast<int>(id) && !b.made; });
}

void UIMgr::registerTip(UITipId id, ElementBuilder build, std::string backButton) {
    builders_.push_back({true, static_cast<int>(id), std::move(build), std::move(backButton), nullptr});
}

eng::SceneObject* UIMgr::buildElement(bool isTip, int id) {
    for (Builder& b : builders_) {
        if (b.isTip != isTip || b.id != id) continue;
        if (b.made || !b.build) return b.made;
        eng::SceneObject& o = b.build(owner());
        b.made = &o;
        // Every dialog and tip sits in its band over the windows, whoever built it.
        if (!o.get<eng::SortingBand>()) o.add<eng::SortingBand>(isTip ? layers::kTip : layers::kDialog);
        placeBuilt(b);
        AbstractUIWindow* element =
            isTip ? static_cast<AbstractUIWindow*>(o.get<NewUITip>()) : o.get<NewUIDlg>();
        if (!element) {
            Debugger::LogError(o.path() + " was built without its identifier component");
            return nullptr;
        }
        if (!b.backButton.empty()) {
            eng::SceneObject* button = o.find(b.backButton);
            element->backButton = button ? button->get<eng::Button>() : nullptr;
            if (!element->backButton) Debugger::LogError(o.path() + " has no button " + b.backButton);
        }
        if (isTip)
            _dicTip.emplace(static_cast<UITipId>(id), static_cast<NewUITip*>(element));
        else
            _dicDlg.emplace(static_cast<UIDlgId>(id), static_cast<NewUIDlg*>(element));
        return &o;
    }
    return nullptr;
}

// A built element goes under the first element registered after it that is already built, so that the
// drawing order is the registration order however the player opens them; else under `overDialogs`.
void UIMgr::placeBuilt(const Builder& b) {
    eng::SceneObject& o = *b.made;
    if (o.parent() != &owner()) return;
    bool after = false;
    for (const Builder& other : builders_) {
        if (&other == &b) {
            after = true;
        } else if (after && other.made && other.made->parent() == &owner()) {
            o.setSiblingIndex(other.made->siblingIndex());
            return;
        }
    }
    if (overDialogs && overDialogs->parent() == &owner()) o.setSiblingIndex(overDialogs->siblingIndex());
}

NewUIDlg* UIMgr::dlg(UIDlgId id) {
    Register();
    auto it = _dicDlg.find(id);
    if (it != _dicDlg.end()) return it->second;
    buildElement(false, static_cast<int>(id));
    it = _dicDlg.find(id);
    return it == _dicDlg.end() ? nullptr : it->second;
}
NewUITip* UIMgr::tip(UITipId id) {
    Register();
    auto it = _dicTip.find(id);
    if (it != _dicTip.end()) return it->second;
    buildElement(true, static_cast<int>(id));
    it = _dicTip.find(id);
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
    else if (missingDlgs_.insert(id).second)  // once a run: the gap is the news
        Debugger::LogError("no dialog registered as " + std::to_string(static_cast<int>(id)));
}

void UIMgr::HideDlg(UIDlgId id) {
    // One never built is not open.
    if (auto it = _dicDlg.find(id); it != _dicDlg.end()) it->second->Hide();
}

void UIMgr::ShowTip(UITipId id, std::shared_ptr<Params> p) {
    Register();
    NewUITip* t = tip(id);
    if (!t) {
        if (missingTips_.insert(id).second)
            Debugger::LogError("no tip registered as " + std::to_string(static_cast<int>(id)));
        return;
    }
    // Shown first, so that its handler is subscribed when the parameter arrives.
    t->Show();
    t->SetParam(std::move(p));
}

void UIMgr::HideTip(UITipId id) {
    if (auto it = _dicTip.find(id); it != _dicTip.end()) it->second->Hide();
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
    if (input().backKeyDown()) OnBackKey();
}

namespace {

// The sibling indices from the scene root down to `o`: comparing two of these compares drawing order.
std::vector<int> treeOrder(const eng::SceneObject& o) {
    std::vector<int> path;
    for (const eng::SceneObject* at = &o; at; at = at->parent())
        path.insert(path.begin(), at->siblingIndex());
    return path;
}

}  // namespace

AbstractUIWindow* UIMgr::topmostOpen() const {
    // The one drawn on top: the higher band first (tips over dialogs), then the later in the tree.
    AbstractUIWindow* top = nullptr;
    std::vector<int> topOrder;
    auto consider = [&](AbstractUIWindow* e) {
        if (!e || e->backPassesThrough || !e->owner().activeInHierarchy()) return;
        const eng::SortingBand* band = e->owner().get<eng::SortingBand>();
        std::vector<int> order = treeOrder(e->owner());
        order.insert(order.begin(), band ? band->band : layers::kWindow);
        if (!top || order > topOrder) top = e, topOrder = std::move(order);
    };
    for (auto& [id, d] : _dicDlg) consider(d);
    for (auto& [id, t] : _dicTip) consider(t);
    return top;
}

void UIMgr::OnBackKey() {
    Register();
    if (AbstractUIWindow* top = topmostOpen()) {
        // Exactly what a tap on its close button does; without one, the element stays.
        // A close button hidden for now cannot be pressed, nor by back.
        if (top->backButton && top->backButton->isActiveAndEnabled()) top->backButton->click();
        return;
    }
    bool taken = false;
    backInterceptors_(taken);
    if (taken) return;
    if (AndroidUtil::Instance().OnExit() == 1) {
        Debugger::Log("Android quit........");
        return;
    }
    ShowTip(UITipId::ExitTip, nullptr);
}

Subscription UIMgr::interceptBack(std::function<bool()> handler) {
    return backInterceptors_.subscribe([h = std::move(handler)](bool& taken) {
        if (!taken) taken = h();
    });
}

void UIMgr::RecordLeaveTime() { EarningMgr::RecordLeaveTime(prefs(), clock(), time().unscaledTime()); }

void UIMgr::onDisable() { RecordLeaveTime(); }
void UIMgr::onApplicationQuit() { RecordLeaveTime(); }
void UIMgr::onApplicationPause(bool paused) {
    if (paused) RecordLeaveTime();
}

}  // namespace vx
