#pragma once
// The dialogs of the idle income: the speed-up (150 s of double income for gems or a video), the offline
// earnings (a sixth of the income for the time away, doubled by a video) and the time props (hours of
// income at once, for gems).
#include <cstdint>
#include <string>
#include <vector>

#include "core/event_dictionary.h"
#include "core/signal.h"
#include "engine/ui/ui.h"
#include "services/ad_control.h"
#include "services/statistics.h"
#include "ui/kit/ui_mgr.h"

namespace vx {

class DlgAction;

// What every earnings dialog shares: its NewUIDlg and DlgAction (looked up on its own object when it comes
// alive), the closing that ignores the buttons while the panel shrinks, and the video road.
class EarningDlgBase : public eng::Behaviour {
public:
    DlgAction* dlgAction = nullptr;

    void awake() override;
    // The animated close; the buttons do nothing from here until the dialog is shown again.
    void Btn_OnCloseClick();
    bool closing() const { return _closing; }

protected:
    // Subscribes VedioCallBack under `code` on the ad front until the dialog is disabled.
    void subscribeVideo(EventCode code);
    // Asks the ad front for the rewarded video of `location` and shows the waiting tip.
    void requestVideo(AdLocation location);
    // The result of the video: true when it was watched to the end.
    virtual void VedioCallBack(bool) {}
    void beginShow();
    void endShow();

    NewUIDlg* _dlg = nullptr;
    bool _closing = false;
    bool _videoPending = false;  // a video was asked for and has not paid out yet

private:
    ScopedEvent<EventCode, bool> _videoSub;
    Subscription _videoFailedSub;  // a video asked for that will pay nothing frees the offer again
};

// The speed-up dialog.
class AddSpeedDlg final : public EarningDlgBase {
public:
    static constexpr int64_t kJewelPrice = 20;

    eng::Text* timerText = nullptr;
    std::string addSpeedIcon = "icon_speed";

    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Pays 20 gems for 150 s of speed-up.
    void Btn_OnJewelClick();
    // Asks for the video that grants 150 s of speed-up.
    void Btn_OnVedioClick();
    void VedioCallBack(bool isSuccess) override;

    // "MM:SS" of a remaining time: whole minutes and the seconds left over; "00:00" when none is left.
    static std::string FormatTime(float seconds);

private:
    void Grant();
    // The speed-up was added: the timer and the reward tip show it.
    void showGranted();
    // At the cap: says "Max Time!" and answers true; the button then does nothing else.
    bool refusedAtCap();
};

// The offline-earnings dialog.
class OffLineDlg final : public EarningDlgBase {
public:
    eng::Text* numberText = nullptr;
    eng::Text* awayText = nullptr;
    std::string goldIcon = "coin";
    int secondsNum = 0;
    int64_t totalEarning = 0;

    void onEnable() override;
    void onDisable() override;

    // Adds the offered coins and closes.
    void Btn_OnCollectClick();
    // The close button collects the offer as the collect button does (closes only once it is paid).
    void Btn_OnCloseClick();
    // Asks for the video that doubles the offer.
    void Btn_OnDoubleClick();
    void VedioCallBack(bool isSuccess) override;
    bool paid() const { return _paid; }

    // The main screen on its return from the background: opens the dialog when the game was left at least
    // three minutes ago. Answers whether it asked for the dialog.
    static bool ShowIfAway();

private:
    void Pay(int64_t coins);
    bool _paid = false;
};

enum class TimePropType { None = 0, FourHourEarning = 1, OnDayEarning = 2, TwoDayEarning = 3 };

// One time prop as the shop sells it.
struct TimePropInfo {
    TimePropType type;
    int jewelNum;  // price in gems
    int seconds;   // seconds of income paid
    const char* messageText_1;
    const char* messageText_2;
    StatisticsID statistic;
};
// The row of a prop; nothing for None or a number that is no prop.
const TimePropInfo* GetTimePropInfo(TimePropType type);

class TimePropDlg;

// One offer of the time-prop dialog.
class TimePropItem final : public eng::Behaviour {
public:
    TimePropType propType = TimePropType::None;
    int jewelNum = 0;
    int64_t goldNum = 0;
    eng::Image* icon = nullptr;
    eng::Text* messageText_1 = nullptr;
    eng::Text* messageText_2 = nullptr;
    eng::Text* jewelText = nullptr;
    eng::Text* goldText = nullptr;
    TimePropDlg* dlg = nullptr;

    // Price, texts and coins for `perSecond` coins of income a second.
    void SetInfo(TimePropType type, int64_t perSecond);
    void Btn_OnBuyClick();
};

// The time-prop shop.
class TimePropDlg final : public EarningDlgBase {
public:
    // The world template its items are made from (registered by buildTimePropDlg).
    static constexpr const char* kItemTemplate = "TimePropItem";

    eng::SceneObject* itemGroup = nullptr;
    std::string itemTemplate = kItemTemplate;
    std::vector<std::string> iconList;  // one icon per prop, in type order
    std::vector<TimePropItem*> itemList;
    int64_t perSecondEarning = 0;  // the board's income when the dialog was opened

    void onEnable() override;
    void onDisable() override;
    // Pays the item's gems; on success adds its coins.
    void Buy(TimePropItem& item);

private:
    void CreateItems();
};

// Shows, as floating texts while the interface is on, what the managers under it tell the player: the
// earnings manager's "Max Time!" and why a rewarded video paid nothing.
class FloatingNotices final : public eng::Behaviour {
public:
    static constexpr const char* kVideoUnavailable = "No video available right now. Try again later.";
    static constexpr const char* kVideoClosedEarly = "Watch the whole video to get the reward.";

    void onEnable() override;
    void onDisable() override;

private:
    Subscription _sub, _videoSub;
};

// Each builds its dialog, inactive, under `parent` (the interface root); the time-prop dialog also gives
// the world its item template. The window manager builds them when they first open.
AddSpeedDlg& buildAddSpeedDlg(eng::SceneObject& parent);
OffLineDlg& buildOffLineDlg(eng::SceneObject& parent);
TimePropDlg& buildTimePropDlg(eng::SceneObject& parent);
// The floating notices of earnings and videos are on with the interface, whether a dialog was opened or not.
eng::SceneObject& buildFloatingNotices(eng::SceneObject& uiRoot);

}  // namespace vx
