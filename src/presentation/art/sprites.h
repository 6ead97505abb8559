#pragma once
// The painters of the game's sprites. Each returns a fresh bitmap with a transparent background;
// sizes are in pixels and are clamped to a sane range (1..4096), so bad input gives a small picture,
// never a crash.
#include <string_view>
#include <vector>

#include "engine/render/draw_list.h"
#include "presentation/art/path.h"

namespace vx::art {

inline constexpr int kMaxPlaneLevel = 40;

// A top-down plane, nose up, for levels 1..40 (clamped). Every five levels bring a new airframe
// (trainer, twin-boom, straight-wing jet, swept-wing jet, delta, heavy, stealth, flying wing); within a
// band each level adds detail and the livery hue moves on. Higher levels add gold trim and a glow.
eng::Bitmap paintPlane(int level, int size);

eng::Bitmap paintCoin(int size);
eng::Bitmap paintGem(int size);
eng::Bitmap paintKey(int size);
eng::Bitmap paintGradeStar(int size, bool earned);
// A supply crate with a parachute harness; `level` picks the band's tint (wood, then steel, then gold).
eng::Bitmap paintCrate(int size, int level);
// The nine-box draw: a closed mystery box; the tile an opened box shows its prize on (the top prize's is
// gold, with a sunburst); the burst of light when a box opens.
eng::Bitmap paintDrawBox(int size);
eng::Bitmap paintPrizeTile(int size, bool top);
eng::Bitmap paintBurst(int size);
// The lucky wheel: its face of six prize sectors in a lamp-lit gold rim, the hub, the pointer (tip down)
// and the soft shadow under it. The sign-in calendar: the seventh day's heap of gems, the tick of a day
// taken.
eng::Bitmap paintWheelFace(int size);
eng::Bitmap paintWheelHub(int size);
eng::Bitmap paintWheelPointer(int w, int h);
eng::Bitmap paintWheelShadow(int size);
eng::Bitmap paintGemPile(int size);
eng::Bitmap paintTick(int size);
// A parking pad of the airfield.
eng::Bitmap paintSlot(int size, bool highlighted);

eng::Bitmap paintPanel(int w, int h, int radius, eng::Color color);
eng::Bitmap paintButton(int w, int h, eng::Color color);
// Progress bar pieces: a sunken track and a glossy fill of the same size.
eng::Bitmap paintBarBack(int w, int h);
eng::Bitmap paintBarFill(int w, int h, eng::Color color);
// The airfield behind the main screen.
eng::Bitmap paintBackground(int w, int h);
// Where the background's apron (the parking area) and the yellow frame line painted on it lie, on the
// 720 x 1280 layout: the main screen keeps what stands on the apron inside that line.
struct ApronRect {
    float x, y, w, h;
};
inline constexpr ApronRect kApron{28, 380, 664, 680};
inline constexpr ApronRect kApronLine{44, 396, 632, 648};

// The tutorial's pointing hand, leaning left; its fingertip lies at `kHandTip` (fractions of the sprite,
// from the top left), the point the interface places on what is to be pressed.
inline constexpr Vec2 kHandTip{0.30f, 0.07f};
eng::Bitmap paintHand(int size);

// The names paintIcon knows, in a fixed order.
const std::vector<std::string_view>& iconNames();
// An icon by name; an unknown name paints a question-mark disc so the mistake shows on screen.
eng::Bitmap paintIcon(std::string_view name, int size);

}  // namespace vx::art
