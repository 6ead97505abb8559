#pragma once
// One 720 x 1280 picture of every battle sprite laid out on the battle field, for looking at them all at
// once (the art sheet of the command line).
#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/sprite_registry.h"

namespace vx::art {

inline constexpr int kSheetW = 720, kSheetH = 1280;

// Paints through `registry` (so the sheet shows exactly what the game registers); a sprite missing from
// it leaves its place empty.
eng::Bitmap paintBattleSheet(eng::SpriteRegistry& registry);

// Draws `src` over `dst` with its top-left at (x, y), scaled by `scale` (smoothly), at opacity `alpha`.
void blitOver(eng::Bitmap& dst, const eng::Bitmap& src, float x, float y, float scale, float alpha = 1);

// Writes `b` as an RGBA PNG (uncompressed, so it needs no codec); false with the reason when it cannot.
bool writePng(const eng::Bitmap& b, const std::string& path, std::string* err);

}  // namespace vx::art
