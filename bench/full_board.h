#pragma once
// The main screen of a returning player with every slot holding a plane (no pair to merge, no crate to
// open) and the tutorial done, built headless and run past its first frames: the scene the main-screen
// and interface benchmarks measure.
#include <memory>

#include "core/game_session.h"
#include "engine/render/draw_list.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"
#include "game/game_scene.h"
#include "game/launch.h"

namespace bench {

constexpr double kFrame = 1.0 / 60;

inline void fullBoard(eng::PrefsStore& p) {
    p.setInt("Key_Corvane_FirstEnterGame", 1);
    p.setString("Key_Corvane_GuideStatue", "5");
    p.setInt("Key_Corvane_CurVacancyNum", 12);
    p.setInt("Key_Vantorix_MaxUnlockPlaneLevel", 14);
    p.setInt("Key_Vantorix_CurPlaneLevel", 14);
    p.setString("Key_Vantorix_GoldNumber", "987654321");
    p.setString("Key_Vantorix_MergeInfo", "14;13;12;11;10;9;8;7;6;5;4;3;");
}

struct MainScreen {
    std::unique_ptr<vx::GameSession> session = vx::GameSession::forTests();
    eng::Canvas* canvas = nullptr;
    eng::DrawList list;

    MainScreen() {
        fullBoard(session->prefs());
        vx::Launch& l = vx::buildGameScene(session->world(), {});
        for (int i = 0; i < 60 && !l.finished(); ++i) session->advance(kFrame);
        canvas = l.uiMgr->get<eng::Canvas>();
        session->advance(2.0);  // past the first frames: pop-ins done, the counters settled
        session->isDebug = false;
    }
    eng::World& world() { return session->world(); }
    void update() { session->frame(kFrame); }
    void draw() {
        list.clear();
        canvas->draw(list);
    }
};

}  // namespace bench
