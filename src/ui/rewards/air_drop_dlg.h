#pragma once
// The air-drop dialog, opened by the supply box of the main screen: one of two prizes drawn when it
// opens (four planes, or five-fold earnings for 60 s), bought with 3 gems or a video.
#include <functional>

#include "core/event_dictionary.h"
#include "progression/air_box_mgr.h"
#include "services/advertise_mgr.h"
#include "ui/kit/tips.h"

namespace vx {

class AirDropBoxDlg final : public eng::Behaviour {
public:
    static constexpr int64_t kJewelPrice = AirBoxMgr::kAirDropJewels;

    AirDropType _airDropType = AirDropType::None;
    eng::Text* describeText = nullptr;
    eng::Image* prizeImage = nullptr;
    DlgAction* dlgAction = nullptr;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void Btn_OnGetAwardClick();  // pay 3 gems
    void Btn_OnVedioClick();
    void Btn_OnCloseClick();
    void VedioCallBack(bool isSuccess);
    // The prize's text: "4 Air Planes" or "Bonus x 5 for 60 seconds".
    static const char* describe(AirDropType type);
    bool closing() const { return closing_; }

private:
    // The prize paid (with gems or by a video): the dialog goes and the prize's hint flies.
    void granted();
    // What hands out this showing's prize.
    std::function<void()> handOut() const;
    void close();
    ScopedEvent<EventCode, bool> videoSub_;
    bool closing_ = false;  // granted or given up: the buttons do nothing more this showing
};

// Builds the dialog, inactive, under the interface root; the window manager builds it when it first opens.
eng::SceneObject& buildAirDropDialog(eng::SceneObject& uiRoot);

}  // namespace vx
