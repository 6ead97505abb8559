#include "battle/scene_control.h"

#include <algorithm>

#include "battle/player.h"
#include "battle/scene_manager.h"
#include "battle/spawner.h"
#include "core/battle_notices.h"
#include "engine/scene/world.h"

namespace vx {

void SceneControl::onEnable() {
    startSub_ = SceneManager::Instance().onStartGame.subscribe([this] { InitData(); });
    progressSub_ = BattleNotices::Instance().progress.subscribe([this](int n) { curEnemyNumber_ += n; });
}

void SceneControl::onDisable() {
    startSub_.reset();
    progressSub_.reset();
}

void SceneControl::InitData() {
    reviveNumber = 0;
    curEnemyNumber_ = 0;
    SceneManager::Instance().isPlaying = true;
    phase_ = Phase::Playing;
    if (player) player->InitData(BattleNotices::Instance().planeLevel());
    if (spawner) spawner->InitData();
    BattleNotices::Instance().battleStarted();
}

void SceneControl::GameOver() {
    if (phase_ != Phase::Playing) return;
    SceneManager::Instance().isPlaying = false;
    // The first defeat finds reviveNumber at 0, opens the offer and raises it to 1; the next one
    // ends in Defeated. InitData resets it but EnterNextLevel does not, so a used offer stays used
    // in the following stage.
    if (reviveNumber > 0) {
        phase_ = Phase::Defeated;
    } else {
        phase_ = Phase::ReviveOffered;
        reviveNumber += 1;
    }
    if (spawner) spawner->setBattleSpeed(false);
    BattleNotices::Instance().gameOver();
}

void SceneControl::Revive() {
    if (phase_ != Phase::ReviveOffered) return;
    // Protection starts before play resumes, so the craft is already invincible when the battle
    // runs again.
    if (player) player->StartInvincibleState();
    SceneManager::Instance().isPlaying = true;
    phase_ = Phase::Playing;
    BattleNotices::Instance().revived();
}

void SceneControl::PassLevel() {
    if (phase_ != Phase::Playing) return;
    {
        // The passed level and whatever else the pass writes land in one commit.
        auto tx = prefs().batch();
        SceneManager::Instance().AddCurLevel();
    }
    SceneManager::Instance().isPlaying = false;
    phase_ = Phase::FlyingOut;
    if (spawner) spawner->StopRelease();
    BattleNotices::Instance().levelPassed();
    // Passed is reached only after the fly-out, or at once when there is no craft to fly.
    auto done = [this] {
        phase_ = Phase::Passed;
        BattleNotices::Instance().flyOutDone();
    };
    if (player)
        player->PassLevelAction(done);
    else
        done();
}

void SceneControl::EnterNextLevel() {
    SceneManager::Instance().isPlaying = true;
    phase_ = Phase::Playing;
    curEnemyNumber_ = 0;
    // The old stage is cleared and its counts zeroed before the spawner prepares the new one, so
    // the clearing cannot touch what it sets up.
    if (player) player->ClearScreen();
    SceneManager::Instance().ClearDynamicData();
    if (spawner) spawner->InitData();
    BattleNotices::Instance().battleStarted();
}

void SceneControl::GoBackHomeWindow() {
    SceneManager::Instance().isPlaying = false;
    SceneManager::Instance().ClearDynamicData();
    if (spawner) spawner->StopRelease();
    if (player) player->ClearScreen();
    phase_ = Phase::Idle;
}

void SceneControl::ClearAllSceneData() { GoBackHomeWindow(); }

float SceneControl::progress() const {
    if (phase_ == Phase::FlyingOut || phase_ == Phase::Passed) return 1.f;
    const int total = spawner ? spawner->EnemyTotalNum() : 0;
    if (total <= 0) return 0.f;
    // Capped so the bar is not full before the pass: 50 of 50 destroyed still reads 0.99 until
    // PassLevel changes the phase.
    return std::min(0.99f, static_cast<float>(curEnemyNumber_) / static_cast<float>(total));
}

}  // namespace vx
