#include "presentation/art/game_sprites.h"

#include <string>

#include "presentation/art/palette.h"
#include "presentation/art/sprites.h"

namespace vx::art {

void registerGameSprites(eng::SpriteRegistry& registry) {
    for (int level = 1; level <= kMaxPlaneLevel; ++level) {
        registry.add("plane_" + std::to_string(level), [level] { return paintPlane(level, kPlaneSpritePx); });
        registry.add("crate_" + std::to_string(level), [level] { return paintCrate(kCrateSpritePx, level); });
    }
    registry.add("crate", [] { return paintCrate(kCrateSpritePx, 1); });
    registry.add("coin", [] { return paintCoin(kCurrencySpritePx); });
    registry.add("gem", [] { return paintGem(kCurrencySpritePx); });
    registry.add("key", [] { return paintKey(kCurrencySpritePx); });
    registry.add("slot", [] { return paintSlot(kSlotSpritePx, false); });
    registry.add("slot_hi", [] { return paintSlot(kSlotSpritePx, true); });
    registry.add("background", [] { return paintBackground(kBackgroundW, kBackgroundH); });
    for (std::string_view name : iconNames()) {
        registry.add("icon_" + std::string(name), [name] { return paintIcon(name, kIconSpritePx); });
    }
    registry.add("luck_box", [] { return paintLuckBox(kDrawSpritePx); });
    registry.add("prize_tile", [] { return paintPrizeTile(kDrawSpritePx, false); });
    registry.add("prize_tile_top", [] { return paintPrizeTile(kDrawSpritePx, true); });
    registry.add("burst", [] { return paintBurst(kDrawSpritePx); });
    registry.add("panel", [] { return paintPanel(kPanelW, kPanelH, 36, palette::PanelCream); });
    registry.add("button_green", [] { return paintButton(kButtonW, kButtonH, palette::Green); });
    registry.add("button_orange", [] { return paintButton(kButtonW, kButtonH, palette::Orange); });
    registry.add("button_blue", [] { return paintButton(kButtonW, kButtonH, palette::Blue); });
    registry.add("bar_bg", [] { return paintBarBack(kBarW, kBarH); });
    registry.add("bar_fill", [] { return paintBarFill(kBarW, kBarH, palette::Green); });
    registry.add("white", [] {
        eng::Bitmap b;
        b.width = b.height = 4;
        b.pixels.assign(16, 0xFFFFFFFFu);
        return b;
    });
}

}  // namespace vx::art
