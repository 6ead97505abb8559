#include "core/crate_board.h"

#include "core/game_session.h"

namespace vx {

CrateBoard& CrateBoard::Instance() { return GameSession::current().manager<CrateBoard>(); }

}  // namespace vx
