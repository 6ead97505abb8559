#pragma once
// The interface's flying rewards and floating notices: coins, gems and keys fly to their counters on the
// main screen; short messages float up and fade ("Not enough coins!").
#include <map>
#include <string>
#include <vector>

#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "engine/ui/ui.h"

namespace vx {

enum class EffectNode { MainWindow = 0 };
enum class AirDropType { None = 0, Plane = 1, FiveMultiple = 2 };

class UIEffectMgr final : public Published<UIEffectMgr> {
public:
    // The counters the flights aim at (set by the main window when it is built).
    eng::SceneObject* goldTrans = nullptr;
    eng::SceneObject* jewelTrans = nullptr;
    eng::SceneObject* keyTrans = nullptr;

    void MainWindowGoldAnimation(EffectNode node, CurrencyType type);
    void MainWindowGoldAnimation_Delete(EffectNode node, CurrencyType type);
    void MainWindowKeyAnimation(EffectNode node, CurrencyType type);
    void DestroyEffect(EffectNode node);
    void CreateShowTipText(const std::string& textStr);
    void CreateAirDropAwardHint(AirDropType type);
    // Canvas position of an element, origin at the canvas centre.
    eng::Vec3 WorldToScreen(const eng::SceneObject& trans) const;

    void awake() override;

private:
    std::map<EffectNode, std::vector<eng::SceneObject*>> effectDic;
};

}  // namespace vx
