#pragma once
// Windows, dialogs and tips, each found by its identifier. A dialog or tip is made by the builder registered
// under its identifier the first time it is asked for, inactive: opening one activates it, closing it
// deactivates it. Any number of dialogs and tips may be open over the one window shown; the back key
// closes the topmost as its close button would.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/params.h"
#include "core/published.h"
#include "core/signal.h"
#include "engine/ui/ui.h"
#include "ui/kit/ui_ids.h"

namespace vx {

class AbstractUIWindow : public eng::Behaviour {
public:
    eng::SceneObject& gameObject() const { return owner(); }
    virtual void Show() { owner().setActive(true); }
    virtual void Hide() { owner().setActive(false); }
    // The button that closes the element as the player would; the back key presses it. None: back leaves
    // the element open.
    eng::Button* backButton = nullptr;
    // The back key looks past it to what lies below (the tutorial's cover: back still asks to leave).
    bool backPassesThrough = false;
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

    // Elements placed in the scene from the start, in drawing order. They come before any builder of the
    // same identifier.
    std::vector<NewUIWindow*> uiWindows;
    std::vector<NewUITip*> uiTips;
    std::vector<NewUIDlg*> uiDlgs;

    // Makes a dialog or tip, inactive, under the interface root and answers its root object (the one
    // that carries its NewUIDlg or NewUITip).
    using ElementBuilder = std::function<eng::SceneObject&(eng::SceneObject& uiRoot)>;
    // Builders are registered in drawing order: a later one draws over an earlier one, whichever was built
    // first. `backButton` is the path, below the element's root, of the button the back key presses
    // (empty: the element has no close button and back leaves it open).
    void registerDlg(UIDlgId id, ElementBuilder build, std::string backButton = {});
    void registerTip(UITipId id, ElementBuilder build, std::string backButton = {});
    // Drops a dialog's builder before it was built: the game then runs as one without that dialog.
    void unregisterDlg(UIDlgId id);
    // Built elements go below this object (the flying effects over the dialogs), when it is set.
    eng::SceneObject* overDialogs = nullptr;

    void ChangeWindow(UIWindowID id);
    void ShowDlg(UIDlgId id);
    void HideDlg(UIDlgId id);
    void ShowTip(UITipId id, std::shared_ptr<Params> p = nullptr);
    void HideTip(UITipId id);
    bool JudgeWindowActive(UIWindowID id) const;
    bool JudgeTipActive() const;
    bool JudgeDlgActive() const;
    UIWindowID currentWindow() const { return _curWondow; }

    // The element registered as `id`, built now if it has a builder and was not built yet.
    NewUIDlg* dlg(UIDlgId id);
    NewUITip* tip(UITipId id);
    NewUIWindow* window(UIWindowID id) const;
    // Whether the element was made (a dialog never opened has not been).
    bool built(UIDlgId id) const { return _dicDlg.count(id) > 0; }
    bool built(UITipId id) const { return _dicTip.count(id) > 0; }

    // The back key: the topmost open dialog or tip is closed as its close button would close it (one
    // without is left alone); with nothing open, the native exit, else the exit confirmation.
    void OnBackKey();
    // A panel open over the window that the back key closes before anything else is asked (the side
    // menu): `handler` answers true when it took the key. Removed with the subscription.
    [[nodiscard]] Subscription interceptBack(std::function<bool()> handler);
    // The open dialog or tip drawn on top (the one the back key acts on), or none.
    AbstractUIWindow* topmost() const { return topmostOpen(); }

    void awake() override;
    void start() override;
    void update() override;
    void onDisable() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

private:
    // Dialogs and tips asked for without being registered: each is logged once a run.
    std::set<UIDlgId> missingDlgs_;
    std::set<UITipId> missingTips_;
    void Register();
    void StartupDecision();
    void RecordLeaveTime();
    struct Builder {
        bool isTip = false;
        int id = 0;
        ElementBuilder build;
        std::string backButton;
        eng::SceneObject* made = nullptr;
    };
    eng::SceneObject* buildElement(bool isTip, int id);
    void placeBuilt(const Builder& b);
    AbstractUIWindow* topmostOpen() const;
    std::vector<Builder> builders_;
    std::map<UIWindowID, NewUIWindow*> _dicWindow;
    std::map<UITipId, NewUITip*> _dicTip;
    std::map<UIDlgId, NewUIDlg*> _dicDlg;
    UIWindowID _curWondow = UIWindowID::None;
    bool registered_ = false;
    Signal<bool&> backInterceptors_;  // each is told whether the key was taken already
};

}  // namespace vx
