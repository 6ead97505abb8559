#pragma once
// The interface root as the game builds it, reduced to what the dialog and tip tests need: the canvas,
// the window manager and an empty main window. The root starts inactive, so that the test can add its
// dialogs and tips before the window manager registers them. The subsystems are connected as the game
// connects them (the board answers the air-box queue ...).
#include "game/service_connection.h"
#include "support/scene_helpers.h"
#include "ui/kit/ui_mgr.h"

namespace vx::test {

struct WindowManagerRoot {
    eng::SceneObject* root = nullptr;
    UIMgr* mgr = nullptr;
    eng::SceneObject* mainWindow = nullptr;
};

inline WindowManagerRoot windowManagerRoot(eng::World& world) {
    connectSubsystems();
    WindowManagerRoot r;
    r.root = &canvasRoot(world);
    r.root->setActive(false);
    r.mgr = &r.root->add<UIMgr>();
    r.mainWindow = &eng::uiElement(*r.root, "Main");
    eng::rectOf(*r.mainWindow).stretch();
    r.mainWindow->setActive(false);
    r.mgr->uiWindows.push_back(&r.mainWindow->add<NewUIWindow>(UIWindowID::Main));
    return r;
}

}  // namespace vx::test
