// The crowded battle of the step benchmark in the browser, drawn every frame as the game draws one: the
// page's frame figures (vx_frame_times) then give the script time of a frame of 300 viruses and 2,000
// bullets, its drawing included (and the top-up that keeps the crowd whole, which the step benchmark
// leaves out). Built by the browser build only; the browser test opens it from bench/battle.html.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "battle_crowd.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui.h"
#include "game/battle_drawing.h"
#include "presentation/art/game_sprites.h"

int main() {
    using namespace vx;
    auto crowd = std::make_shared<bench::Crowd>();
    attachBattleView(*crowd->b.root);  // the crowd is drawn as the game draws its battle
    eng::PlatformOptions po;
    po.sound = false;
    std::string error;
    std::shared_ptr<eng::Platform> platform(eng::createSdlPlatform(po, {}, &error).release());
    if (!platform) {
        std::fprintf(stderr, "No canvas could be opened (%s)\n", error.c_str());
        return 1;
    }
    art::registerGameSprites(platform->sprites());
    platform->attachSession(crowd->s->world(), crowd->s->prefs());
    eng::runMainLoop(
        [crowd, platform] {
            std::vector<eng::InputEvent> ignored;  // the finger stays down on the craft
            platform->pollEvents(ignored);
            crowd->s->frame(bench::kStep);
            crowd->topUp();
            eng::DrawList world, ui;
            drawBattle(crowd->s->world(), world);
            eng::Canvas::drawAll(crowd->s->world(), ui);
            platform->renderer().drawFrame(world, ui, eng::Color{14, 40, 70});
            return true;
        },
        nullptr);
    return 0;
}
