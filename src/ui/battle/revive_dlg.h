#pragma once
// The offer to fight on after a game over: six seconds to watch a video, else the defeat dialog.
#include "engine/ui/ui.h"
#include "ui/rewards/earning_dialogs.h"

namespace vx {

class ReviveDlg final : public EarningDlgBase {
public:
    eng::Text* goldText = nullptr;
    eng::Text* jewelText = nullptr;
    eng::Text* countText = nullptr;
    eng::Image* reviveImage = nullptr;
    float reviveTime = 6.2f;
    float curTime = 0;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void Btn_OnReviveClick();
    void Btn_OnNextClick();
    // The corner button declines as "No thanks" does.
    void Btn_OnCloseClick() { Btn_OnNextClick(); }
    void VedioCallBack(bool isSuccess) override;

private:
    void showCount();
};

ReviveDlg& buildReviveDlg(eng::SceneObject& parent);

}  // namespace vx
