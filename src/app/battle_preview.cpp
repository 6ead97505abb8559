/*
 * Builds the battle field, starts the given stage, presses on the craft and optionally gives it
 * two buffs, all in one call whose order counts: the template lists are filled before the scene
 * builder is handed their addresses.
 */
#include "app/battle_preview.h"

#include "battle/battle_scene.h"
#include "battle/battle_types.h"
#include "battle/luck_box.h"
#include "battle/scene_manager.h"
#include "core/game_session.h"
#include "engine/input/input_event.h"
#include "game/battle_drawing.h"

namespace vx {

void BattlePreview::start(GameSession& session, int level, bool weapons) {
    fillBattleTemplateLists(enemies_, properties_, bullets_);
    BattleScene b = buildBattleScene(session.world(), session.tables(), {&enemies_, &bullets_, &properties_});
    if (b.root) attachBattleView(*b.root);
    SceneManager::Instance().LoadingData(level, true);
    SceneManager::Instance().StartPlayerGame();
    // The finger goes down on the craft and stays there: the battle runs at full speed and fires.
    eng::InputEvent down;
    down.type = eng::InputEvent::Type::PointerDown;
    down.pointer = 1;
    down.x = BattleField::screenW / 2;
    // A higher world y means a smaller screen y, so the craft's distance from the centre is turned
    // into pixels and subtracted.
    down.y = BattleField::screenH / 2 -
             (BattleField::craftStart.y - BattleField::centreY) / BattleField::unitsPerPixel;
    session.frame(1.0 / 50, {down});
    if (weapons && b.player) {
        LuckBox::GiveBuff(b.player, BuffType::Laser);
        LuckBox::GiveBuff(b.player, BuffType::PowerShell);
    }
}

}  // namespace vx
