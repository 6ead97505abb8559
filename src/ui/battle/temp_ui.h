#pragma once
// The developer's battle panel of a test build: start the stored stage at once (no gate, no tutorial) and
// play the next stage in place. Built only with the developer settings, never in a player's game.
#include "core/published.h"
#include "engine/ui/ui.h"

namespace vx {

class TempUI final : public Published<TempUI> {
public:
    eng::Text* stageNum = nullptr;
    eng::SceneObject* startGameUI = nullptr;
    eng::SceneObject* enterNextUI = nullptr;

    void onEnable() override { showStage(); }
    void StartGame();
    void ShowEnterNextBtn();
    void EnterNextBtnClick();

private:
    void showStage();
};

// Builds the panel, shown, over the windows of the interface root.
TempUI& buildTempUI(eng::SceneObject& uiRoot);

}  // namespace vx
