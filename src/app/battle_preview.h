#pragma once
// A developer's view of the battle (--battle-preview): the field built straight away, without the loading
// scene or the menus, the first stage started and the finger held down on the craft, so that a window or a
// screenshot shows the battle in play.
#include "battle/template_lists.h"
#include "core/game_session.h"

namespace vx {

class GameSession;

class BattlePreview {
public:
    // Builds the field in the session's world, starts stage `level` and presses on the craft; with
    // `weapons` the craft carries a wing weapon on each side from the start.
    void start(GameSession& session, int level = 1, bool weapons = false);

private:
    // The scene keeps pointers to these: the preview must outlive the session's world.
    EnemyListConfig enemies_;
    EnemyPropertyListConfig properties_;
    BulletListConfig bullets_;
};

}  // namespace vx
