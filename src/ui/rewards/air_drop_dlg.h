#pragma once
// The air-drop dialog, opened by the supply box of the main screen: one of two prizes drawn when it
// opens (four planes, or five-fold earnings for 60 s), bought with 3 gems or a video.
#include "core/event_dictionary.h"
#include "services/advertise_mgr.h"
#include "ui/kit/tips.h"

namespace vx {

class AirDropBoxDlg final : public eng::Behaviour {
public:
    static constexpr int64_t kJewelPrice = 3;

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
    void grant();
    void close();
    ScopedEvent<EventCode, bool> videoSub_;
    bool closing_ = false;  // granted or given up: the buttons do nothing more this showing
};

// Builds the dialog, inactive, under the interface root; the window manager builds it when it first opens.
eng::SceneObject& buildAirDropDialog(eng::SceneObject& uiRoot);

}  // namespace vx
