#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_session.h"

namespace vx {
namespace {

// Where each kind of line goes, with the log switched on and off: shown lines only while on, the record
// always, the player's notices always and once.
TEST(Debugger, LinesReachTheRecordAlwaysAndTheScreenOnlyWhileSwitchedOn) {
    struct Case {
        bool isDebug;
        std::vector<std::string> shown, notices;
    };
    const std::vector<Case> cases = {
        {true, {"Launch", "error: no object"}, {"No sound device"}},
        {false, {}, {"No sound device"}},
    };
    for (const Case& c : cases) {
        auto s = GameSession::forTests();
        std::vector<std::string> shown, record, notices;
        s->logOutput = [&](std::string_view l) { shown.emplace_back(l); };
        s->logRecord = [&](std::string_view l) { record.emplace_back(l); };
        s->noticeOutput = [&](std::string_view l) { notices.emplace_back(l); };
        Debugger::setDebug(c.isDebug);
        Debugger::Log("Launch");
        Debugger::LogError("no object");
        Debugger::Notice("No sound device");
        EXPECT_EQ(shown, c.shown) << c.isDebug;
        EXPECT_EQ(notices, c.notices) << c.isDebug;
        EXPECT_EQ(record, (std::vector<std::string>{"Launch", "error: no object", "No sound device"}))
            << c.isDebug;
    }
}

}  // namespace
}  // namespace vx
