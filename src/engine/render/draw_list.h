#pragma once
// What a frame asks the renderer to draw, in canvas units (the 720 x 1280 reference canvas, y down).
// The UI toolkit and the world fill it; a render backend turns it into pixels. No SDL here, so the game
// can build and test frames without a window.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct Color {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color withAlpha(float alpha) const {
        float v = static_cast<float>(a) * (alpha < 0 ? 0 : alpha > 1 ? 1 : alpha);
        return Color{r, g, b, static_cast<uint8_t>(v + 0.5f)};
    }
    bool operator==(const Color&) const = default;
};

constexpr Color rgb(uint32_t hex, uint8_t a = 255) {
    return Color{static_cast<uint8_t>(hex >> 16), static_cast<uint8_t>(hex >> 8), static_cast<uint8_t>(hex),
                 a};
}

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool operator==(const RectF&) const = default;
};

enum class DrawKind { Rect, Sprite, Text };
enum class FillMethod { Horizontal, Vertical, Radial };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct DrawCmd {
    DrawKind kind = DrawKind::Rect;
    RectF rect;          // where, in canvas units, before rotation
    Color color;         // fill colour (Rect), tint and alpha (Sprite), text colour (Text)
    float rotation = 0;  // degrees clockwise about the rect's centre
    // Rect
    float radius = 0;  // rounded corners
    // Sprite: a name known to the sprite registry; fill crops it as a progress bar or a radial timer.
    std::string sprite;
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Text
    std::string text;
    float fontSize = 32;
    bool bold = false;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    Color outline{0, 0, 0, 0};  // drawn when its alpha is not 0
    // Clip to a rectangle (scroll views).
    bool clipped = false;
    RectF clip;
};

struct DrawList {
    std::vector<DrawCmd> cmds;
    void clear() { cmds.clear(); }
};

// Pixels of a sprite, drawn by the game's own code: RGBA, 8 bits a channel, row by row, premultiplied: no.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB
};

}  // namespace eng
