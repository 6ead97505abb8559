#pragma once
// A render backend draws a frame's draw lists. The real one (sdl_renderer) draws through SDL_Renderer
// into a window, or into an offscreen surface when headless; the canvas is letterboxed into the output.
#include <memory>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/sprite_registry.h"

namespace eng {

// How the 720 x 1280 canvas sits in an output of some pixel size: uniform scale, centred, bars around.
struct Letterbox {
    float scale = 1, offsetX = 0, offsetY = 0;
    static Letterbox fit(int outW, int outH, float canvasW = 720, float canvasH = 1280);
    void toCanvas(float px, float py, float& cx, float& cy) const {
        cx = (px - offsetX) / scale;
        cy = (py - offsetY) / scale;
    }
    void toPixels(float cx, float cy, float& px, float& py) const {
        px = cx * scale + offsetX;
        py = cy * scale + offsetY;
    }
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws `world` (battle sprites, already in canvas units) then `ui` on top, and presents the frame.
    virtual void drawFrame(const DrawList& world, const DrawList& ui, Color clear) = 0;
    // The next frame is kept for a screenshot (otherwise frames may go straight to the display).
    virtual void captureNextFrame() {}
    // Writes the last drawn frame as a PNG. False (with `error` set) when it cannot.
    virtual bool screenshot(const std::string& path, std::string* error) = 0;
    // The current letterbox of the canvas in the output (used to map pointer pixels to the canvas).
    virtual Letterbox letterbox() const = 0;
};

}  // namespace eng
