#pragma once
// The bands of the interface, bottom to top. Bands compare before any sorting order (see
// engine/ui/ui.h), so a window's own effects (a board slot's "+N", the trash-hint finger, a dragged plane)
// keep their orders among themselves and can never rise above a dialog, and nothing of the game rises
// above a full-screen ad. Within a band, sorting orders and then the order of the objects in the scene
// decide, as before.
namespace vx::layers {

constexpr int kWindow = 0;  // the main screen and the battle screen, with their own effects
// The first-run tutorial's cover and the control it lifts, over the window. Any dialog or tip that opens
// comes over it, and its backdrop covers the lifted control too (the exit confirmation of the back key).
constexpr int kGuide = 50;
constexpr int kDialog = 100;   // dialogs, with the dim backdrop that blocks the window below
constexpr int kTip = 200;      // tips: over dialogs, since dialogs open them (a waiting spinner, a reward)
constexpr int kEffects = 300;  // flying rewards and floating notices, seen over the dialog that sent them
constexpr int kFullScreenAd = 1000;  // the ad layer: above everything of the game

// How far up the medium-rectangle ad reaches from the bottom of the 1280-unit canvas (its 500-unit face,
// frame and margin): dialogs open while it shows keep above this line.
constexpr float kBottomAdHeight = 524;

}  // namespace vx::layers
