#pragma once
// Text for the SDL renderer: DejaVu Sans opened at the pixel size the letterbox asks for, and rendered
// lines kept as textures (least recently used dropped first) so a static label is rasterised once.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/log.h"
#include "engine/render/renderer.h"

namespace eng {

struct SdlTextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using SdlTexturePtr = std::unique_ptr<SDL_Texture, SdlTextureDeleter>;

struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

// Where the fonts are: `wanted` when given, else beside the executable, else the build folder, else the
// system's DejaVu folder.
std::string resolveFontDir(const std::string& wanted);

class SdlText {
public:
    // Texts kept as textures at most (a screen shows far fewer; a scrolling list churns through some).
    static constexpr size_t kCacheCap = 384;
    // And at most this many bytes of them: long labels in a large window are big.
    static constexpr size_t kCacheBytes = 6u << 20;

    SdlText(SDL_Renderer* renderer, std::string fontDir, LogSink log);
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    // Draws a Text command; the clip rectangle is already set by the caller.
    void draw(const DrawCmd& cmd, const Letterbox& lb);

    uint64_t renders() const { return renders_; }  // texts rasterised (cache misses)
    size_t cached() const { return lru_.size(); }

private:
    struct FontDeleter {
        void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    };
    using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;
    struct Entry {
        std::string key;
        SdlTexturePtr texture;
        int w = 0, h = 0;
    };
    struct Request {
        int px = 0, outline = 0, wrap = 0;
        bool bold = false;
        HAlign align = HAlign::Center;
        Color fill, outlineColor;
    };

    TTF_Font* font(int px, bool bold, int outline);
    const Entry* lookup(const std::string& key);
    SdlSurfacePtr rasterise(const std::string& text, const Request& rq);
    std::vector<std::string> layout(TTF_Font* f, const std::string& text, int wrap) const;
    SdlSurfacePtr compose(TTF_Font* f, const std::vector<std::string>& lines, Color c, HAlign align,
                          int skip);
    void logOnce(const std::string& what, const std::string& message);

    SDL_Renderer* renderer_;
    std::string fontDir_;
    LogSink log_;
    bool ttf_ = false;
    std::map<std::tuple<int, bool, int>, FontPtr> fonts_;
    std::set<std::string> failedFonts_, logged_;
    std::list<Entry> lru_;  // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::string keyBuf_;
    uint64_t renders_ = 0;
    size_t bytes_ = 0;
};

}  // namespace eng
