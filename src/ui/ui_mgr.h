#pragma once
// Windows, dialogs and tips, each found by its identifier. All of them are in the interface from the start,
// inactive: opening one activates it, closing it deactivates it. Any number of dialogs and tips may be open
// over the one window shown.
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "core/game_session.h"
#include "core/params.h"
#include "core/signal.h"
#include "ui/ui_ids.h"

namespace vx {

class AbstractUIWindow : public eng::Behaviour {
public:
    eng::SceneObject& gameObject() const { return owner(); }
    virtual void Show() { owner().setActive(true); }
    virtual void Hide() { owner().setActive(false); }
};

class NewUIWindow final : public AbstractUIWindow {
public:
    explicit NewUIWindow(UIWindowID id = UIWindowID::None) : window(id) {}
    UIWindowID window;
};

class NewUIDlg final : public AbstractUIWindow {
public:
    explicit NewUIDlg(UIDlgId id = UIDlgId::None) : dlg(id) {}
    UIDlgId dlg;
};

class NewUITip final : public AbstractUIWindow {
public:
    explicit NewUITip(UITipId id = UITipId::None) : tip(id) {}
    UITipId tip;
    std::shared_ptr<Params> mParam;
    Signal<const std::shared_ptr<Params>&> onParamChange;
    // Keeps the parameter and hands it to every subscriber (an empty one too).
    void SetParam(std::shared_ptr<Params> param);
};

class UIMgr final : public Published<UIMgr> {
public:
    static constexpr std::string_view Key_OffLineEarning = "Key_OffLineEarning";

    // Filled by the scene, in drawing order.
    std::vector<NewUIWindow*> uiWindows;
    std::vector<NewUITip*> uiTips;
    std::vector<NewUIDlg*> uiDlgs;

    void ChangeWindow(UIWindowID id);
    void ShowDlg(UIDlgId id);
    void HideDlg(UIDlgId id);
    void ShowTip(UITipId id, std::shared_ptr<Params> p = nullptr);
    void HideTip(UITipId id);
    bool JudgeWindowActive(UIWindowID id) const;
    bool JudgeTipActive() const;
    bool JudgeDlgActive() const;
    UIWindowID currentWindow() const { return _curWondow; }

    NewUIDlg* dlg(UIDlgId id) const;
    NewUITip* tip(UITipId id) const;
    NewUIWindow* window(UIWindowID id) const;

    void awake() override;
    void start() override;
    void update() override;
    void onDisable() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

private:
    void Register();
    void StartupDecision();
    void RecordLeaveTime();
    std::map<UIWindowID, NewUIWindow*> _dicWindow;
    std::map<UITipId, NewUITip*> _dicTip;
    std::map<UIDlgId, NewUIDlg*> _dicDlg;
    UIWindowID _curWondow = UIWindowID::None;
    bool registered_ = false;
};

}  // namespace vx
