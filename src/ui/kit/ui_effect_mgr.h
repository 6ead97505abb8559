#pragma once
// The interface's flying rewards and floating notices: coins, gems and keys fly to their counters on the
// main screen; short messages float up and fade ("Not enough coins!"); the air-drop prize is announced.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/currency_mgr.h"
#include "core/published.h"
#include "engine/ui/ui.h"
#include "services/advertise_mgr.h"

namespace vx {

// Screens whose flying effects are removed together when they hide.
enum class EffectNode { MainWindow = 0 };

// The air-drop prize notice: the four-planes picture or the five-fold picture, by prize.
class AirDropAwardHint final : public eng::Behaviour {
public:
    AirDropType type = AirDropType::None;
    eng::SceneObject* planeGo = nullptr;
    eng::SceneObject* earningGo = nullptr;
    void SetHintMessage(AirDropType t);
};

class UIEffectMgr final : public Published<UIEffectMgr> {
public:
    // A template makes a fresh, inactive copy under `parent`.
    using Template = std::function<eng::SceneObject&(eng::SceneObject& parent)>;

    static constexpr int kFlightCopies = 6;

    // Filled with the game's own look when the component comes alive, unless set before.
    Template goldTemplate, jewelTemplate, keyGo, tipTextTemplate, airDropHintGo;
    // The counters the flights aim at (the main window's coin, gem and key icons).
    eng::SceneObject* goldTrans = nullptr;
    eng::SceneObject* jewelTrans = nullptr;
    eng::SceneObject* keyTrans = nullptr;

    // Six coins (Gold) or gems (Jewel) leave the screen centre on bent paths and land on their counter one
    // after another. Any other currency has no flight and does nothing.
    void MainWindowGoldAnimation(EffectNode node, CurrencyType type);
    // The same from the trash at the lower left: gems when `type` is not Gold, else coins.
    void MainWindowGoldAnimation_Delete(EffectNode node, CurrencyType type);
    // One key pops up, hovers and shrinks into the key counter, which then redraws (`type` is not used).
    void MainWindowKeyAnimation(EffectNode node, CurrencyType type);
    // Removes every effect object still listed for `node`.
    void DestroyEffect(EffectNode node);
    // A floating notice in the free band above the buy panel; it replaces one still showing.
    void CreateShowTipText(const std::string& textStr);
    // A refusal with a second line under it that says where to get more.
    void CreateShowTipText(const std::string& textStr, const std::string& wayText);
    size_t noticesShown() const { return noticesShown_; }  // since the interface came up
    // "Your progress can't be saved: <reason>", floated like the other notices but in smaller type, since a
    // reason can be long. Shown for the first failed save of a run of them, and at start after what
    // opening the save had to do (`opened`: a save set aside), either of them possibly empty.
    void ShowSaveFailure(const std::string& reason, const std::string& opened = {});
    void CreateAirDropAwardHint(AirDropType type);
    // Canvas position of an element, origin at the canvas centre (y down).
    eng::Vec3 WorldToScreen(const eng::SceneObject& trans) const;

    // How many effect objects are listed for `node` (hidden ones included).
    size_t effectCount(EffectNode node) const;

    void awake() override;
    void onDestroy() override;

private:
    struct Listed {
        eng::SceneObject* object;
        std::weak_ptr<void> life;  // the scene may take the object first
    };
    void showTip(const std::string& textStr, const std::string& wayText);
    void flight(EffectNode node, const Template& tmpl, eng::Vec3 from, eng::Vec3 to, float radius,
                float size);
    std::map<EffectNode, std::vector<Listed>> effectDic;
    Listed notice_{nullptr, {}};  // the floating notice showing, if any
    size_t noticesShown_ = 0;
};

// A floating notice over the screen; quiet where the effects layer is not built (scene tests).
inline void showNotice(const std::string& text) {
    if (UIEffectMgr* fx = UIEffectMgr::Instance()) fx->CreateShowTipText(text);
}

// Where a player short of gems gets them free, in the names the main screen's buttons carry.
inline constexpr char kFreeGemsWay[] = "Get free gems: Sign in, Tasks, Wheel!";

// The gem refusal of every gem price, with the way to free gems under it.
inline void showNotEnoughGems() {
    if (UIEffectMgr* fx = UIEffectMgr::Instance()) fx->CreateShowTipText("Not enough gems!", kFreeGemsWay);
}

// A plane bought with every slot taken: how a slot is freed, in the name the trash's button carries.
inline constexpr char kMakeRoomWay[] = "Merge planes or Sell one to make room!";

inline void showAirportFull() {
    if (UIEffectMgr* fx = UIEffectMgr::Instance()) fx->CreateShowTipText("Airport is full!", kMakeRoomWay);
}

}  // namespace vx
