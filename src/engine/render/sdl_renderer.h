#pragma once
// The game's renderer over SDL_Renderer. Frames go straight to the window; a frame asked for as a picture
// (captureNextFrame) is drawn into a texture the size of the output and copied to the window, so the
// screenshot reads back exactly what was presented. The software renderer's window keeps its pixels, so
// there any last frame can be read back.
#include <SDL.h>

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/log.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_gl_probe.h"
#include "engine/render/sdl_text.h"
#include "engine/render/sprite_registry.h"

namespace eng {

struct SdlRendererOptions {
    bool software = false;  // headless: the software renderer gives the same pixels everywhere
    bool vsync = true;
    std::string fontDir;  // empty: beside the executable (see resolveFontDir)
    // At most this many bytes of sprite textures (0: no bound); beyond it the least recently drawn go,
    // never one the current frame draws, and come back from the sprite registry when drawn again.
    size_t textureBudget = 0;
    // What an accelerated renderer of this machine turned out to be, when that was learnt beforehand
    // (see probeGlApart): one that would draw on the processor is then never made.
    std::optional<GlAnswer> knownGl;
};

// What the renderer had to build, for checking that caches hold.
struct RenderStats {
    uint64_t frames = 0;
    uint64_t spriteUploads = 0;
    uint64_t textRenders = 0;
    uint64_t textureDrops = 0;  // sprite textures let go by the budget or with their set
    size_t textures = 0;        // sprite textures held now, and their bytes
    size_t textureBytes = 0;
};

// Whether a GL renderer's name (GL_RENDERER) is one that rasterises on the processor.
bool isProcessorGl(std::string_view glRenderer);

class SdlRenderer final : public Renderer {
    struct Token {
        explicit Token() = default;
    };

public:
    // An accelerated renderer with vsync, or the software one when asked or when no other can be had.
    static std::unique_ptr<SdlRenderer> create(SDL_Window* window, SpriteRegistry& sprites,
                                               const SdlRendererOptions& opts, LogSink log,
                                               std::string* error);
    SdlRenderer(Token, SDL_Renderer* renderer, SpriteRegistry& sprites, const SdlRendererOptions& opts,
                LogSink log);  // through create() only
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void drawFrame(const DrawList& world, const DrawList& ui, Color clear) override;
    void captureNextFrame() override { captureNext_ = true; }
    bool screenshot(const std::string& path, std::string* error) override;
    Letterbox letterbox() const override;

    // The output in pixels (larger than the window's size on a high-density display).
    void outputSize(int& w, int& h) const;
    std::string driverName() const;
    RenderStats stats() const;

private:
    struct SdlRendererDeleter {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };
    struct Geometry {
        std::vector<SDL_Vertex> verts;
        std::vector<int> indices;
    };

    void draw(const DrawCmd& c, const Letterbox& lb);
    void drawRect(const DrawCmd& c, const Letterbox& lb);
    void drawSprite(const DrawCmd& c, const Letterbox& lb);
    static bool pixelRect(const DrawCmd& c, const Letterbox& lb, float& x, float& y, float& w, float& h);
    bool applyClip(const DrawCmd& c, const Letterbox& lb);
    void setClip(const SDL_Rect& r);
    struct SpriteTexture {
        SdlTexturePtr tex;  // none for a sprite that cannot be drawn, remembered as such
        uint32_t version = 0;
        size_t bytes = 0;
        uint64_t lastFrame = 0;
        std::list<uint32_t>::iterator recent;
    };
    SDL_Texture* spriteTexture(const std::string& name);
    SdlTexturePtr upload(const std::string& name, const Bitmap* bm);
    void dropTexture(uint32_t id);
    void trimTextures();
    SDL_Texture* cornerTexture(int radius);
    bool ensureFrameTexture(int w, int h);
    void logOnce(const std::string& what, const std::string& message);

    std::unique_ptr<SDL_Renderer, SdlRendererDeleter> sdl_;
    SpriteRegistry& sprites_;
    LogSink log_;
    SdlText text_;
    SdlTexturePtr frame_;
    int frameW_ = 0, frameH_ = 0;
    bool drawn_ = false, targetFailed_ = false;
    bool captureNext_ = false, captured_ = false;  // the next frame goes through frame_; the last one did
    SDL_Rect canvas_{}, clip_{};
    // One texture per picture, however many names and draws share it; most recently drawn first.
    std::unordered_map<uint32_t, SpriteTexture> textures_;
    std::list<uint32_t> recentTextures_;
    size_t textureBudget_ = 0, textureBytes_ = 0;
    uint64_t frameNo_ = 0;
    std::map<int, SdlTexturePtr> corners_;
    std::set<std::string> logged_;
    Geometry geo_;
    RenderStats stats_;
};

}  // namespace eng
