#pragma once
// The plane gallery (`SkinDlg`): every plane level as a page of a horizontal pager, with its name, level
// and three animated stat bars. The player chooses any level reached as the plane flown in battle, and
// after two lost battles in a row may fly the try-out level once for a rewarded video.
#include <array>
#include <string>
#include <vector>

#include "core/signal.h"
#include "engine/tween/ease.h"
#include "engine/ui/ui.h"
#include "ui/rewards/earning_dialogs.h"

namespace vx {

class PageScroller;
class PlaneMergeConfig;
struct PlaneMergeInfo;
class ScrollPlaneItem;

// The three stat bars and their numbers: each runs from what it shows now to the plane's value.
class SkinDlgAnimation final : public eng::Behaviour {
public:
    static constexpr float kDelay = 0.3f;  // the page settles before the bars move

    eng::Image* shootSpeedImg = nullptr;
    eng::Image* firePowerImg = nullptr;
    eng::Image* moveSpeedImg = nullptr;
    eng::Text* nameText = nullptr;
    eng::Text* shootSpeedText = nullptr;
    eng::Text* firePowerText = nullptr;
    eng::Text* moveSpeedText = nullptr;
    const PlaneMergeConfig* planeMergeConfig = nullptr;
    const PlaneMergeInfo* curinfo = nullptr;
    float speed = 1;  // bar fill per second: a full bar takes a second
    eng::Ease curve = eng::Ease::OutCubic;

    // Shows the stats of page `index` (plane level index + 1) of `config`.
    void CalculPercentAndShow(int index, const PlaneMergeConfig* config);
    // Some bar or number is still on its way.
    bool running() const;
    void update() override;

private:
    struct Run {
        float from = 0, to = 0, elapsed = 0, duration = 0;
        bool live = false;
    };
    eng::Image* bar(size_t i) const;
    eng::Text* number(size_t i) const;
    void showNumber(size_t i, int value);
    std::array<Run, 3> bars_{}, numbers_{};
    std::array<int, 3> shown_{};  // the numbers now on display
};

class SkinDlg final : public EarningDlgBase {
public:
    static constexpr int kItemCount = 42;  // levels 1..40 between two empty spacer pages
    static constexpr float kItemWidth = 480;
    static constexpr const char* kItemTemplate = "SkinPlaneItem";

    const PlaneMergeConfig* planeMergeConfig = nullptr;
    SkinDlgAnimation* dlgAnimation = nullptr;
    std::string levelItem = kItemTemplate;
    eng::SceneObject* content = nullptr;
    PageScroller* scroller = nullptr;
    eng::Text* planeName = nullptr;
    eng::Text* planeLevel = nullptr;
    eng::SceneObject* infoGo = nullptr;      // the stat bars
    eng::SceneObject* btnEnterGo = nullptr;  // select
    eng::SceneObject* lockGo = nullptr;      // what a locked level needs
    eng::Text* lockText = nullptr;
    eng::SceneObject* vedioBtnGo = nullptr;  // the try-out for a video
    eng::SceneObject* tryTagGo = nullptr;    // ... and its tag on the card
    eng::SceneObject* curTextGo = nullptr;   // "this is the plane flown"
    eng::SceneObject* leftArrow = nullptr;
    eng::SceneObject* rightArrow = nullptr;
    ScrollPlaneItem* curItem = nullptr;
    int curIndex = 0;
    std::vector<ScrollPlaneItem*> items;
    bool isCreate = false;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void OnSelecedClick();
    void Btn_OnFreePlaneTryClick();
    void ClosDlg();
    void Btn_OnLeftClick();
    void Btn_OnRightClick();
    // The pager's page change: page p shows plane level p + 1.
    void ItemChange(int index);
    void VedioCallBack(bool isSuccess) override;

private:
    void createItems();
    void placeItems();
    // The showcase and the battle take `level` as the plane flown; the dialog closes.
    void flyPlane(int level);
    eng::Routine openOnPlane();
    Subscription pageSub_;
    int videoLevel_ = 0;  // the level the video asked for would fly
};

// Builds the dialog, inactive, under the interface root; the window manager builds it when it first opens.
eng::SceneObject& buildSkinDlg(eng::SceneObject& uiRoot);

}  // namespace vx
