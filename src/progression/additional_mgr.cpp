#include "progression/additional_mgr.h"

#include "core/game_session.h"

namespace vx {

AdditionalMgr& AdditionalMgr::Instance() { return GameSession::current().manager<AdditionalMgr>(); }

}  // namespace vx
