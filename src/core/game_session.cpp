#include "core/game_session.h"

#include <cstdio>

#include "core/config/game_tables.h"
#include "engine/scene/world.h"

namespace vx {

namespace {
GameSession* g_current = nullptr;  // the one session of the process (tests make one after another)
constexpr size_t kRecentLogLines = 200;
}  // namespace

GameSession::GameSession(std::unique_ptr<eng::PrefsStore> prefs, std::unique_ptr<eng::WallClock> clock,
                         uint64_t seed)
    : prefs_(std::move(prefs)), clock_(std::move(clock)) {
    previous_ = g_current;
    g_current = this;
    logOutput = [](std::string_view line) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    };
    noticeOutput = logOutput;
    world_ =
        std::make_unique<eng::World>(*prefs_, *clock_, seed, [](eng::LogLevel level, std::string_view m) {
            if (level == eng::LogLevel::Error)
                Debugger::LogError(m);
            else if (level == eng::LogLevel::Notice)
                Debugger::Notice(m);
            else
                Debugger::Log(m);
        });
}

size_t session_slots::next() {
    static size_t next = 0;
    return next++;
}

void* session_slots::published(size_t slot) {
    return GameSession::hasCurrent() ? GameSession::current().publishedAt(slot) : nullptr;
}

void session_slots::publish(size_t slot, void* instance) { GameSession::current().publishAt(slot, instance); }

void session_slots::unpublish(size_t slot, void* instance) {
    if (GameSession::hasCurrent()) GameSession::current().unpublishAt(slot, instance);
}

void GameSession::publishAt(size_t slot, void* instance) {
    if (slot >= published_.size()) published_.resize(slot + 1, nullptr);
    published_[slot] = instance;
}

void GameSession::unpublishAt(size_t slot, void* instance) {
    if (slot < published_.size() && published_[slot] == instance) published_[slot] = nullptr;
}

GameSession::~GameSession() {
    // Scene components go first (they unsubscribe from managers), then managers, newest first.
    world_.reset();
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) managers_[*it].reset();
    g_current = previous_;
}

std::unique_ptr<GameSession> GameSession::forTests(uint64_t seed) {
    auto clock =
        std::make_unique<eng::ManualClock>(static_cast<double>(eng::civilFromFields(2026, 12, 22, 12, 0, 0)));
    auto s = std::make_unique<GameSession>(
        std::make_unique<eng::MemoryPrefs>([](eng::LogLevel, std::string_view m) { Debugger::LogError(m); }),
        std::move(clock), seed);
    s->logOutput = nullptr;  // tests read recentLog
    s->noticeOutput = nullptr;
    auto tables = std::make_unique<GameTables>();
#ifdef VX_SOURCE_DATA_DIR
    if (auto err = loadGameTables(VX_SOURCE_DATA_DIR, *tables)) {
        std::fprintf(stderr, "%s\n", err->c_str());
    }
#endif
    s->setTables(std::move(tables));
    return s;
}

GameSession& GameSession::current() { return *g_current; }
eng::Random& GameSession::random() { return world_->random(); }
bool GameSession::hasCurrent() { return g_current != nullptr; }

// Makes an empty set if none was given. setTables destroys the old set, so don't keep this
// reference across it.
GameTables& GameSession::tables() {
    if (!tables_) tables_ = std::make_unique<GameTables>();
    return *tables_;
}

void GameSession::setTables(std::unique_ptr<GameTables> t) { tables_ = std::move(t); }

void GameSession::frame(double dt, const std::vector<eng::InputEvent>& events) {
    // The clock moves first, so the frame's components already read the new wall time.
    if (auto* m = manualClock()) m->advance(dt);
    world_->frame(dt, events);
}

void GameSession::advance(double seconds, double step) {
    if (step <= 0) return;
    // Rounds to the nearest whole frame: 0.11 s at 1/60 gives 6.6 + 0.5, cut to 7 frames.
    const auto frames = static_cast<long long>(seconds / step + 0.5);
    for (long long i = 0; i < frames; ++i) frame(step);
}

bool Debugger::isDebug() { return GameSession::hasCurrent() ? GameSession::current().isDebug : true; }

void Debugger::setDebug(bool on) {
    if (GameSession::hasCurrent()) GameSession::current().isDebug = on;
}

static void emit(std::string_view prefix, std::string_view message, bool notice = false) {
    if (!GameSession::hasCurrent()) {
        std::fprintf(stderr, "%.*s%.*s\n", static_cast<int>(prefix.size()), prefix.data(),
                     static_cast<int>(message.size()), message.data());
        return;
    }
    GameSession& s = GameSession::current();
    std::string line = std::string(prefix) + std::string(message);
    s.recentLog.push_back(line);
    // The 201st line pushes out the oldest.
    if (s.recentLog.size() > kRecentLogLines) s.recentLog.pop_front();
    if (s.logRecord) s.logRecord(line);
    if (notice) {
        if (s.noticeOutput) s.noticeOutput(line);
    } else if (s.isDebug && s.logOutput) {
        s.logOutput(line);
    }
}

void Debugger::Log(std::string_view message) { emit("", message); }
// Errors differ only by prefix: with isDebug off they still reach recentLog and logRecord, but not
// logOutput.
void Debugger::LogError(std::string_view message) { emit("error: ", message); }
void Debugger::Notice(std::string_view message) { emit("", message, true); }

}  // namespace vx
