#pragma once
// The main screen: the player's coins, gems and keys, the income, and the airfield's slots with their
// planes, refreshed from the models whenever they change.
#include <vector>

#include "core/game_session.h"
#include "core/signal.h"
#include "engine/ui/ui.h"

namespace vx {

class MainWindow final : public Published<MainWindow> {
public:
    eng::Text* goldText = nullptr;
    eng::Text* jewelText = nullptr;
    eng::Text* keyText = nullptr;
    eng::Text* incomeText = nullptr;
    eng::Text* stageText = nullptr;
    eng::SceneObject* board = nullptr;

    void onEnable() override;
    void onDisable() override;
    void RefreshCurrency();
    void RefreshBoard();

    // Builds the window (inactive until the window manager shows it) under `parent`.
    static eng::SceneObject& build(eng::SceneObject& parent);

private:
    void buildSlots(size_t count);
    struct SlotView {
        eng::SceneObject* root = nullptr;
        eng::Image* plane = nullptr;
        eng::Image* crate = nullptr;
        eng::SceneObject* badge = nullptr;
        eng::Text* level = nullptr;
    };
    std::vector<SlotView> slots_;
    Subscription currencySub_, boardSub_;
};

}  // namespace vx
