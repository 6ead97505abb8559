#pragma once
// The seven-day sign-in: a tile per day of the cycle, today's highlighted and the days before covered as
// taken. Today's gems are taken once, or twice as many after a video watched to the end.
#include <string>
#include <vector>

#include "core/currency_mgr.h"
#include "core/event_dictionary.h"
#include "engine/ui/ui.h"
#include "ui/kit/tips.h"

namespace vx {

class SignInItem final : public eng::Behaviour {
public:
    int days = 1;     // the cycle day it shows, 1..7
    int goldNum = 0;  // that day's gems
    CurrencyType _type = CurrencyType::Jewel;
    eng::SceneObject* selectGo = nullptr;  // today's highlight
    eng::SceneObject* mask = nullptr;      // the taken cover
    eng::Text* daysText = nullptr;
    eng::Text* goldText = nullptr;

    void start() override;
    void Refresh();
};

class SignInDlg final : public eng::Behaviour {
public:
    static constexpr int kDoubleMultiple = 2;

    eng::SceneObject* signInGo = nullptr;     // take today's gems
    eng::SceneObject* doubleGetGo = nullptr;  // take twice as many after a video
    eng::SceneObject* hintGo = nullptr;       // today's gems are taken
    std::vector<SignInItem*> itemList;
    DlgAction* dlgAction = nullptr;
    std::string jewelIcon = "gem";

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void Btn_OnSignInClick();
    void Btn_OnDooubleAwardClick();
    void Btn_OnExitClick();
    void Btn_OnCloseClick() { Btn_OnExitClick(); }
    void AndroidCB(bool isSuccess);
    void Refresh();

private:
    void GetAward(int multiple);

    ScopedEvent<EventCode, bool> _videoSub;
    bool _videoPending = false;  // a video was asked for and has not paid yet
};

eng::SceneObject& buildSignInDlg(eng::SceneObject& uiRoot);

}  // namespace vx
