#pragma once
// The defeat dialog: a consolation prize by how far the stage got, then back to the airfield.
#include <cstdint>

#include "core/currency_mgr.h"
#include "engine/ui/ui.h"
#include "ui/rewards/earning_dialogs.h"

namespace vx {

class DefeateDlg final : public EarningDlgBase {
public:
    eng::Text* levelText = nullptr;
    eng::Text* awardText = nullptr;
    eng::Text* hintText = nullptr;
    eng::SceneObject* goldGo = nullptr;
    eng::SceneObject* jewelGo = nullptr;
    eng::SceneObject* keyGo = nullptr;
    CurrencyType awardType = CurrencyType::Gold;
    int64_t awardNumber = 0;

    void onEnable() override;
    void onDisable() override;
    void Refresh();
    void Btn_OnReturnMainWindowClick();
    // The corner button takes the prize home as the return button does.
    void Btn_OnCloseClick() { Btn_OnReturnMainWindowClick(); }
};

DefeateDlg& buildDefeateDlg(eng::SceneObject& parent);

}  // namespace vx
