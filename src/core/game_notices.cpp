#include "core/game_notices.h"

#include "core/game_session.h"

namespace vx {

GameNotices& GameNotices::Instance() { return GameSession::current().manager<GameNotices>(); }

}  // namespace vx
