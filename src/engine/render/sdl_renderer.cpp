#include "engine/render/sdl_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string_view>

#include "engine/render/sdl_gl_probe.h"

namespace eng {

namespace {

// drawFrame and letterbox() both use this size, which keeps pointer positions in step with what is
// drawn.
constexpr float kCanvasW = 720, kCanvasH = 1280;
// Larger corners stretch the 256 disc, which is 512 x 512 pixels.
constexpr int kMaxCornerRadius = 256;
// Radii are in output pixels, so resizing the window asks for new discs; at this count the whole
// cache is emptied.
constexpr size_t kMaxCornerTextures = 96;

SDL_Color sdlColor(Color c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

// Points of a rect given in its own 0..1 coordinates, rotated `degrees` clockwise about its centre.
struct Frame {
    float x, y, w, h, cos, sin;
    Frame(float px, float py, float pw, float ph, float degrees) : x(px), y(py), w(pw), h(ph) {
        const float rad = degrees * std::numbers::pi_v<float> / 180.f;
        cos = std::cos(rad);
        sin = std::sin(rad);
    }
    SDL_FPoint at(float u, float v) const {
        // With y pointing down, a positive angle turns clockwise: at 90 degrees the middle of the
        // right edge, (1, 0.5), moves to straight below the centre.
        const float dx = (u - 0.5f) * w, dy = (v - 0.5f) * h;
        return SDL_FPoint{x + w * 0.5f + dx * cos - dy * sin, y + h * 0.5f + dx * sin + dy * cos};
    }
};

// The point where a ray from the rect's centre, `turn` of a full turn clockwise from 12 o'clock, leaves it.
SDL_FPoint radialEdge(float turn) {
    const float a = turn * 2.f * std::numbers::pi_v<float>;
    const float dx = std::sin(a), dy = -std::cos(a);
    // Dividing by the larger component puts the point on the border of the unit square. For turn
    // 0.125 both are about 0.707, so s is 0.707 and the result is (1, 0), the top right corner.
    // The larger one is at least about 0.7, so this never divides by zero.
    const float s = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return SDL_FPoint{0.5f + dx * s, 0.5f + dy * s};
}

}  // namespace

bool isProcessorGl(std::string_view glRenderer) {
    for (std::string_view mark : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"})
        if (glRenderer.find(mark) != std::string_view::npos) return true;
    return false;
}

std::unique_ptr<SdlRenderer> SdlRenderer::create(SDL_Window* window, SpriteRegistry& sprites,
                                                 const SdlRendererOptions& opts, LogSink log,
                                                 std::string* error) {
    SDL_Renderer* r = nullptr;
    bool accelerated = !opts.software;
    // What a probe already found needs no GL loaded here to find it again.
    if (accelerated && opts.knownGl && drawsInSoftware(*opts.knownGl)) {
        accelerated = false;
        if (log)
            log(LogLevel::Info,
                opts.knownGl->driver.empty()
                    ? std::string("No accelerated renderer; drawing in software.")
                    : "The GL draws on the processor (" + opts.knownGl->gl + "); drawing in software.");
    }
    if (accelerated) {
        Uint32 flags = SDL_RENDERER_ACCELERATED | (opts.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        r = SDL_CreateRenderer(window, -1, flags);
        if (!r && log)
            log(LogLevel::Info,
                std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software.");
    }
    // A GL that draws on the processor (no graphics chip: a virtual machine, a remote display) spends about
    // twice the processor's time of SDL's own software renderer on the same pixels; then that one draws,
    // unless a renderer was asked for by name.
    if (r && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        const std::string gl = glRendererName(r);
        if (isProcessorGl(gl)) {
            if (log) log(LogLevel::Info, "The GL draws on the processor (" + gl + "); drawing in software.");
            SDL_DestroyRenderer(r);
            r = nullptr;
        }
    }
    if (!r) {
        // The window's pixels go to the display as they are. SDL would otherwise present them through a
        // texture of the first accelerated renderer it can make: the very GL just passed over, loaded
        // into the game (LLVM and all) to copy a picture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        if (error) *error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(Token{}, r, sprites, opts, std::move(log));
}

SdlRenderer::SdlRenderer(Token, SDL_Renderer* renderer, SpriteRegistry& sprites,
                         const SdlRendererOptions& opts, LogSink log)
    : sdl_(renderer),
      sprites_(sprites),
      log_(log),
      text_(renderer, resolveFontDir(opts.fontDir), log),
      textureBudget_(opts.textureBudget) {
    IMG_Init(IMG_INIT_PNG);
}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::logOnce(const std::string& what, const std::string& message) {
    // insert reports true only for a key not seen before, so a fault that recurs each frame is
    // logged once.
    if (logged_.insert(what).second && log_) log_(LogLevel::Error, message);
}

// Reports 0 x 0 on failure, which drawFrame takes as nothing to draw and Letterbox::fit as scale
// 1.
void SdlRenderer::outputSize(int& w, int& h) const {
    w = h = 0;
    if (SDL_GetRendererOutputSize(sdl_.get(), &w, &h) != 0) w = h = 0;
}

// Worked out afresh on each call, so pointer mapping follows a resize without waiting for the next
// frame.
Letterbox SdlRenderer::letterbox() const {
    int w, h;
    outputSize(w, h);
    return Letterbox::fit(w, h, kCanvasW, kCanvasH);
}

std::string SdlRenderer::driverName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl_.get(), &info) != 0) return "";
    return info.name;
}

RenderStats SdlRenderer::stats() const {
    RenderStats s = stats_;
    s.textRenders = text_.renders();
    s.textures = textures_.size();
    s.textureBytes = textureBytes_;
    return s;
}

// True when frame_ exists at exactly this size; a resize makes a new one. After one failure
// targetFailed_ stops further attempts.
bool SdlRenderer::ensureFrameTexture(int w, int h) {
    if (targetFailed_) return false;
    if (frame_ && frameW_ == w && frameH_ == h) return true;
    frame_.reset(SDL_CreateTexture(sdl_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!frame_) {
        // Then frames go straight to the window, and a screenshot reads the window before it is reused.
        targetFailed_ = true;
        logOnce("target", std::string("No frame texture (") + SDL_GetError() + "); drawing to the window.");
        return false;
    }
    frameW_ = w;
    frameH_ = h;
    return true;
}

void SdlRenderer::drawFrame(const DrawList& world, const DrawList& ui, Color clear) {
    SDL_Renderer* r = sdl_.get();
    int w, h;
    outputSize(w, h);
    if (w <= 0 || h <= 0) return;
    bool toTexture = captureNext_ && ensureFrameTexture(w, h);
    captureNext_ = false;
    if (toTexture && SDL_SetRenderTarget(r, frame_.get()) != 0) {
        logOnce("target",
                std::string("Frame texture unusable (") + SDL_GetError() + "); drawing to the window.");
        frame_.reset();
        targetFailed_ = true;
        toTexture = false;
    }
    if (!toTexture) {
        frameW_ = w;
        frameH_ = h;
    }
    captured_ = toTexture;
    const Letterbox lb = Letterbox::fit(w, h, kCanvasW, kCanvasH);

    // Bars: the clear colour, much darker, so the canvas edge reads as a frame and not as a glitch.
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, clear.r / 4, clear.g / 4, clear.b / 4, 255);
    SDL_RenderClear(r);
    float x0, y0, x1, y1;
    lb.toPixels(0, 0, x0, y0);
    lb.toPixels(kCanvasW, kCanvasH, x1, y1);
    canvas_ = SDL_Rect{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
    canvas_.w = static_cast<int>(std::lround(x1)) - canvas_.x;
    canvas_.h = static_cast<int>(std::lround(y1)) - canvas_.y;
    SDL_SetRenderDrawColor(r, clear.r, clear.g, clear.b, 255);
    SDL_RenderFillRect(r, &canvas_);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    // Nothing is drawn over the bars.
    clip_ = SDL_Rect{};
    setClip(canvas_);

    ++frameNo_;
    sprites_.beginFrame();
    for (uint32_t id : sprites_.takeDroppedSets()) dropTexture(id);
    for (const DrawCmd& c : world.cmds) draw(c, lb);
    for (const DrawCmd& c : ui.cmds) draw(c, lb);

    if (toTexture) {
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_RenderCopy(r, frame_.get(), nullptr, nullptr);
    }
    SDL_RenderPresent(r);
    drawn_ = true;
    ++stats_.frames;
}

void SdlRenderer::setClip(const SDL_Rect& want) {
    // Many commands in a row share a clip, so SDL is told only of changes. This holds only while
    // clip_ mirrors SDL's own state.
    if (SDL_RectEquals(&want, &clip_)) return;
    clip_ = want;
    SDL_RenderSetClipRect(sdl_.get(), &clip_);
}

// False means nothing of the command can show, and draw skips it.
bool SdlRenderer::applyClip(const DrawCmd& c, const Letterbox& lb) {
    if (!c.clipped) {
        // Widens the clip again after a clipped command.
        setClip(canvas_);
        return true;
    }
    float x0, y0, x1, y1;
    lb.toPixels(c.clip.x, c.clip.y, x0, y0);
    lb.toPixels(c.clip.x + c.clip.w, c.clip.y + c.clip.h, x1, y1);
    SDL_Rect want{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
    want.w = static_cast<int>(std::lround(x1)) - want.x;
    want.h = static_cast<int>(std::lround(y1)) - want.y;
    SDL_Rect both;
    // A clip that reaches past the canvas is cut back to it, so scroll views cannot paint the
    // bars. At scale 1 with no offset, x 700 to 800 becomes 700 to 720.
    if (want.w <= 0 || want.h <= 0 || !SDL_IntersectRect(&want, &canvas_, &both)) return false;
    setClip(both);
    return true;
}

void SdlRenderer::draw(const DrawCmd& c, const Letterbox& lb) {
    if (c.color.a == 0) return;
    // NaN or infinite values would otherwise reach the rounding and the vertex positions.
    if (!std::isfinite(c.rect.x) || !std::isfinite(c.rect.y) || !std::isfinite(c.rect.w) ||
        !std::isfinite(c.rect.h) || !std::isfinite(c.rotation))
        return;
    if (!applyClip(c, lb)) return;
    switch (c.kind) {
        case DrawKind::Rect:
            drawRect(c, lb);
            break;
        case DrawKind::Sprite:
            drawSprite(c, lb);
            break;
        case DrawKind::Text:
            text_.draw(c, lb);
            break;
    }
}

// Gives the unrotated rect in output pixels, and false when there is nothing to draw. Rotated
// shapes keep their fractions.
bool SdlRenderer::pixelRect(const DrawCmd& c, const Letterbox& lb, float& x, float& y, float& w, float& h) {
    lb.toPixels(c.rect.x, c.rect.y, x, y);
    w = c.rect.w * lb.scale;
    h = c.rect.h * lb.scale;
    if (c.rotation == 0) {
        // Upright shapes sit on whole pixels, so neighbours meet with neither a gap nor a doubled row
        // (the software renderer cuts fractional edges off).
        const float x1 = std::round(x + w), y1 = std::round(y + h);
        // The far edges are taken before x and y change. With x 10.4 and w 5.2 the right edge 15.6
        // rounds to 16, so the width is 6, and a neighbour starting at 15.6 also starts at 16.
        x = std::round(x);
        y = std::round(y);
        w = x1 - x;
        h = y1 - y;
    }
    // An upright sliver can round away: x 10.1 and w 0.3 give 10 for both edges, so it is not
    // drawn.
    return w > 0 && h > 0;
}

SDL_Texture* SdlRenderer::cornerTexture(int radius) {
    if (auto it = corners_.find(radius); it != corners_.end()) return it->second.get();
    // A white disc whose edge pixels hold their coverage: the nine-slice source of every rounded rect.
    const int size = radius * 2;
    std::vector<uint32_t> px(static_cast<size_t>(size) * static_cast<size_t>(size));
    const float rr = static_cast<float>(radius);
    for (int j = 0; j < size; ++j) {
        for (int i = 0; i < size; ++i) {
            const float dx = static_cast<float>(i) + 0.5f - rr, dy = static_cast<float>(j) + 0.5f - rr;
            // Full coverage from half a pixel inside the circle, none from half a pixel outside.
            // With radius 4, pixel (0, 3) lies 3.54 from the centre, so it covers 0.96 and gets
            // alpha 246, while pixel (0, 0) gets 0.
            const float cover = std::clamp(rr - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.f, 1.f);
            const auto a = static_cast<uint32_t>(cover * 255.f + 0.5f);
            px[static_cast<size_t>(j) * static_cast<size_t>(size) + static_cast<size_t>(i)] =
                (a << 24) | 0xFFFFFFu;
        }
    }
    SdlTexturePtr t(
        SDL_CreateTexture(sdl_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size));
    // The failure is not cached, so the next rect with this radius tries again.
    if (!t) return nullptr;
    SDL_UpdateTexture(t.get(), nullptr, px.data(), size * 4);
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    // Cleared before the insert so that the new disc survives. Pointers from earlier calls die
    // here, so a caller must use its texture before asking for another.
    if (corners_.size() >= kMaxCornerTextures) corners_.clear();
    return corners_.emplace(radius, std::move(t)).first->second.get();
}

void SdlRenderer::drawRect(const DrawCmd& c, const Letterbox& lb) {
    SDL_Renderer* r = sdl_.get();
    float x, y, w, h;
    if (!pixelRect(c, lb, x, y, w, h)) return;
    // At most half the shorter side: a 100 x 40 rect with a huge radius becomes a pill with radius
    // 20.
    float radius = std::min({c.radius > 0 ? c.radius * lb.scale : 0.f, w * 0.5f, h * 0.5f});
    // Whole radii let the disc's pixels land one to one on upright shapes. A height of 41 allows
    // 20.5, which would round to 21, so the floor holds it at 20.
    if (c.rotation == 0) radius = std::min(std::round(radius), std::floor(std::min(w, h) * 0.5f));
    const SDL_Color col = sdlColor(c.color);
    // No visible corners and no rotation: a plain fill will do, blended as drawFrame set up.
    if (radius < 0.5f && c.rotation == 0) {
        SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
        const SDL_FRect f{x, y, w, h};
        SDL_RenderFillRectF(r, &f);
        return;
    }
    const Frame fr(x, y, w, h, c.rotation);
    geo_.verts.clear();
    geo_.indices.clear();
    SDL_Texture* tex = nullptr;
    if (radius < 0.5f) {
        for (auto [u, v] : {std::pair{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}})
            geo_.verts.push_back(SDL_Vertex{fr.at(u, v), col, SDL_FPoint{0, 0}});
        geo_.indices = {0, 1, 2, 0, 2, 3};
    } else {
        // A rotated rect can have a fractional radius: 10.6 borrows the disc of 11, slightly
        // scaled.
        tex = cornerTexture(std::clamp(static_cast<int>(std::lround(radius)), 1, kMaxCornerRadius));
        if (!tex) return;
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        // A 4 x 4 grid: the corner cells show the disc's quarters, the rest its fully covered middle.
        const float us[4] = {0, radius / w, 1 - radius / w, 1};
        const float vs[4] = {0, radius / h, 1 - radius / h, 1};
        const float ts[4] = {0, 0.5f, 0.5f, 1};
        for (int j = 0; j < 4; ++j) {
            for (int i = 0; i < 4; ++i)
                geo_.verts.push_back(SDL_Vertex{fr.at(us[i], vs[j]), col, SDL_FPoint{ts[i], ts[j]}});
        }
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                // a and b are a cell's top corners, d and e the ones below them; nine cells of two
                // triangles make 54 indices.
                const int a = j * 4 + i, b = a + 1, d = a + 4, e = a + 5;
                geo_.indices.insert(geo_.indices.end(), {a, b, e, a, e, d});
            }
        }
    }
    SDL_RenderGeometry(r, tex, geo_.verts.data(), static_cast<int>(geo_.verts.size()), geo_.indices.data(),
                       static_cast<int>(geo_.indices.size()));
}

SDL_Texture* SdlRenderer::spriteTexture(const std::string& name) {
    const SpriteRef ref = sprites_.use(name);
    if (!ref) {
        logOnce("sprite:" + name, "Unknown sprite: " + name);
        return nullptr;
    }
    if (auto it = textures_.find(ref.id); it != textures_.end()) {
        SpriteTexture& t = it->second;
        if (t.version == ref.version) {
            t.lastFrame = frameNo_;
            recentTextures_.splice(recentTextures_.begin(), recentTextures_, t.recent);
            return t.tex.get();
        }
        dropTexture(ref.id);  // the picture was replaced
    }
    SpriteTexture t;
    t.tex = upload(name, sprites_.get(name));
    if (t.tex) {
        int w = 0, h = 0;
        SDL_QueryTexture(t.tex.get(), nullptr, nullptr, &w, &h);
        t.bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
        // The texture is the copy kept; the picture is painted again should the texture ever go.
        sprites_.release(name);
    }
    t.version = ref.version;
    t.lastFrame = frameNo_;
    t.recent = recentTextures_.insert(recentTextures_.begin(), ref.id);
    textureBytes_ += t.bytes;
    SDL_Texture* tex = t.tex.get();
    textures_.emplace(ref.id, std::move(t));
    trimTextures();
    return tex;
}

SdlTexturePtr SdlRenderer::upload(const std::string& name, const Bitmap* bm) {
    SdlTexturePtr t;
    const size_t need =
        bm ? static_cast<size_t>(std::max(bm->width, 0)) * static_cast<size_t>(std::max(bm->height, 0)) : 0;
    if (!bm || bm->width <= 0 || bm->height <= 0 || bm->pixels.size() < need) {
        logOnce("sprite:" + name, "Sprite " + name + " has no pixels to draw.");
        return t;
    }
    t.reset(SDL_CreateTexture(sdl_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, bm->width,
                              bm->height));
    if (!t) {
        logOnce("sprite:" + name, "Sprite " + name + " cannot be uploaded: " + SDL_GetError());
        return t;
    }
    SDL_UpdateTexture(t.get(), nullptr, bm->pixels.data(), bm->width * 4);
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    ++stats_.spriteUploads;
    return t;
}

void SdlRenderer::dropTexture(uint32_t id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    textureBytes_ -= it->second.bytes;
    recentTextures_.erase(it->second.recent);
    textures_.erase(it);
    ++stats_.textureDrops;
}

void SdlRenderer::trimTextures() {
    while (textureBudget_ > 0 && textureBytes_ > textureBudget_ && !recentTextures_.empty()) {
        const uint32_t oldest = recentTextures_.back();
        if (textures_.at(oldest).lastFrame >= frameNo_) break;  // the current frame draws it
        dropTexture(oldest);
    }
}

void SdlRenderer::drawSprite(const DrawCmd& c, const Letterbox& lb) {
    if (!(c.fillAmount > 0)) return;
    SDL_Texture* tex = spriteTexture(c.sprite);
    if (!tex) return;
    float x, y, w, h;
    if (!pixelRect(c, lb, x, y, w, h)) return;
    const SDL_Color col = sdlColor(c.color);
    if (c.fillAmount >= 1) {
        SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(tex, col.a);
        const SDL_FRect dst{x, y, w, h};
        if (c.rotation == 0) {
            SDL_RenderCopyF(sdl_.get(), tex, nullptr, &dst);
        } else {
            SDL_RenderCopyExF(sdl_.get(), tex, nullptr, &dst, c.rotation, nullptr, SDL_FLIP_NONE);
        }
        return;
    }
    // A partial fill is the part of the picture the crop leaves, as textured triangles: the rect's own
    // 0..1 coordinates double as the texture's.
    const float f = c.fillAmount;
    std::array<SDL_FPoint, 8> poly;
    int n = 0;
    auto add = [&](SDL_FPoint p) { poly[static_cast<size_t>(n++)] = p; };
    switch (c.fillMethod) {
        case FillMethod::Horizontal:
            for (SDL_FPoint p : {SDL_FPoint{0, 0}, {f, 0}, {f, 1}, {0, 1}}) add(p);
            break;
        case FillMethod::Vertical:
            for (SDL_FPoint p : {SDL_FPoint{0, 1 - f}, {1, 1 - f}, {1, 1}, {0, 1}}) add(p);
            break;
        case FillMethod::Radial:
            // A clockwise pie from 12 o'clock, fanned from the centre through the corners it passes.
            add({0.5f, 0.5f});
            add(radialEdge(0));
            for (float corner : {0.125f, 0.375f, 0.625f, 0.875f}) {
                if (corner < f) add(radialEdge(corner));
            }
            add(radialEdge(f));
            break;
    }
    const Frame fr(x, y, w, h, c.rotation);
    geo_.verts.clear();
    geo_.indices.clear();
    for (int i = 0; i < n; ++i) {
        const SDL_FPoint p = poly[static_cast<size_t>(i)];
        geo_.verts.push_back(SDL_Vertex{fr.at(p.x, p.y), col, p});
    }
    for (int i = 1; i + 1 < n; ++i) geo_.indices.insert(geo_.indices.end(), {0, i, i + 1});
    // The tint rides on the vertices here; the texture's own modulation must not apply it twice.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_RenderGeometry(sdl_.get(), tex, geo_.verts.data(), static_cast<int>(geo_.verts.size()),
                       geo_.indices.data(), static_cast<int>(geo_.indices.size()));
}

bool SdlRenderer::screenshot(const std::string& path, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (!drawn_) return fail("no frame has been drawn yet");
    if (path.empty()) return fail("no file name for the screenshot");
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (ec) return fail("cannot create " + parent.string() + ": " + ec.message());

    SdlSurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, frameW_, frameH_, 24, SDL_PIXELFORMAT_RGB24));
    if (!shot) return fail(std::string("no memory for the screenshot: ") + SDL_GetError());
    SDL_Renderer* r = sdl_.get();
    const bool fromTexture = captured_ && frame_ && SDL_SetRenderTarget(r, frame_.get()) == 0;
    const int read = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch);
    if (fromTexture) SDL_SetRenderTarget(r, nullptr);
    if (read != 0) return fail(std::string("cannot read the frame back: ") + SDL_GetError());
    if (IMG_SavePNG(shot.get(), path.c_str()) != 0)
        return fail("cannot write " + path + ": " + IMG_GetError());
    return true;
}

}  // namespace eng
