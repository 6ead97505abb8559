#pragma once
// The browser's side of the platform: the page's animation frames as the real loop, the save folder's
// storage told of every commit, and the few calls the page makes into the running game (its back
// gesture, the save's export and import, handing the save over to another tab, the test hooks).
#ifdef __EMSCRIPTEN__
#include "engine/platform/platform.h"

namespace eng::web {

// The save folder has new commits: the page makes them durable in the browser's storage.
void saveChanged();
// The running game the page's calls reach.
void attach(World& world, PrefsStore& prefs, Platform& platform);

}  // namespace eng::web
#endif
