/*
 * Holds one flag in a session-owned manager made on first access, so a fresh session answers false
 * until told otherwise.
 */
#include "core/first_run.h"

#include "core/game_session.h"

namespace vx {

namespace {
struct FirstRun : Manager {
    bool first = false;
};
}  // namespace

bool firstRunOfDevice() { return GameSession::current().manager<FirstRun>().first; }
void setFirstRunOfDevice(bool first) { GameSession::current().manager<FirstRun>().first = first; }

}  // namespace vx
