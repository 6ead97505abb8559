#include "core/battle_notices.h"

#include "core/game_session.h"

namespace vx {

BattleNotices& BattleNotices::Instance() { return GameSession::current().manager<BattleNotices>(); }

}  // namespace vx
