#pragma once
// The battle's flow on the battle side: prepares a stage, ends it in defeat with one revive offer per
// battle or in success with the fly-out and the stored level, and goes on or home. The screens answer the
// notices of core/battle_notices.h.
#include "core/published.h"
#include "core/signal.h"

namespace vx {

class Spawner;
class Player;

class SceneControl final : public Published<SceneControl> {
public:
    enum class Phase { Idle, Playing, ReviveOffered, Defeated, FlyingOut, Passed };

    Spawner* spawner = nullptr;
    Player* player = nullptr;
    int reviveNumber = 0;

    void InitData();
    void GameOver();
    void Revive();
    void PassLevel();
    void EnterNextLevel();
    // The battle side of going home: counts to zero and the screen cleared.
    void GoBackHomeWindow();
    void ClearAllSceneData();

    Phase phase() const { return phase_; }
    // After a game over: whether the revive offer is open (else the defeat dialog is due).
    bool reviveOffered() const { return phase_ == Phase::ReviveOffered; }
    // The share of the stage's enemies destroyed: 0 .. 0.99 while playing, 1 once passed.
    float progress() const;
    int destroyedShare() const { return curEnemyNumber_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    Subscription startSub_, progressSub_;
    Phase phase_ = Phase::Idle;
    int curEnemyNumber_ = 0;
};

}  // namespace vx
