#include "engine/render/sdl_text.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace eng {

namespace {

constexpr const char* kRegular = "DejaVuSans.ttf";
constexpr const char* kBold = "DejaVuSans-Bold.ttf";
constexpr int kMaxFontPx = 512;
constexpr int kMaxTexture = 8192;
constexpr size_t kMaxFonts = 48;

bool hasFont(const std::string& dir) {
    std::error_code ec;
    return !dir.empty() && std::filesystem::is_regular_file(std::filesystem::path(dir) / kRegular, ec);
}

// Left offset of a line `w` wide inside `room`: with room 100 and w 40 it is 0 for left, 60 for
// right and 30 for centre.
int alignedX(HAlign a, int room, int w) {
    switch (a) {
        case HAlign::Left:
            return 0;
        case HAlign::Right:
            return room - w;
        case HAlign::Center:
            break;
    }
    return (room - w) / 2;
}

}  // namespace

std::string resolveFontDir(const std::string& wanted) {
    // A given folder is returned unchecked, so a wrong one shows up only when font() fails to open
    // a file in it.
    if (!wanted.empty()) return wanted;
    std::string base;
    if (char* p = SDL_GetBasePath()) {
        base = p;
        SDL_free(p);
    }
    std::vector<std::string> dirs{base};
#ifdef VX_FONT_DIR
    dirs.push_back(VX_FONT_DIR);
#endif
    dirs.push_back("/usr/share/fonts/truetype/dejavu");
    for (const std::string& d : dirs) {
        if (hasFont(d)) return d;
    }
    // No candidate held the regular face. The base folder is still returned, and font() logs the
    // full path if opening it fails.
    return base;
}

SdlText::SdlText(SDL_Renderer* renderer, std::string fontDir, LogSink log)
    : renderer_(renderer), fontDir_(std::move(fontDir)), log_(std::move(log)) {
    ttf_ = TTF_Init() == 0;
    if (!ttf_) logOnce("ttf", std::string("Fonts cannot start (") + TTF_GetError() + "); text is not drawn.");
}

// Fonts must be closed before TTF_Quit(), and the textures in lru_ need the renderer to be still
// alive. TTF_Quit() runs only to balance a TTF_Init() that succeeded.
SdlText::~SdlText() {
    index_.clear();
    lru_.clear();
    fonts_.clear();
    if (ttf_) TTF_Quit();
}

void SdlText::logOnce(const std::string& what, const std::string& message) {
    if (logged_.insert(what).second && log_) log_(LogLevel::Error, message);
}

// Returns a font owned by fonts_, or null. Opening a new one may empty the whole cache first, so a
// pointer from an earlier call must not be used after a later call.
TTF_Font* SdlText::font(int px, bool bold, int outline) {
    if (!ttf_) return nullptr;
    const auto key = std::make_tuple(px, bold, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    const std::string path = (std::filesystem::path(fontDir_) / (bold ? kBold : kRegular)).string();
    // Failures are remembered by path, not by size, so one failed open stops further attempts for
    // that face at every size not already open.
    if (failedFonts_.count(path)) return nullptr;
    FontPtr f(TTF_OpenFont(path.c_str(), px));
    if (!f) {
        failedFonts_.insert(path);
        logOnce(path, "Font " + path + " cannot be opened (" + TTF_GetError() + "); text is not drawn.");
        return nullptr;
    }
    if (outline > 0) TTF_SetFontOutline(f.get(), outline);
    // A window being resized asks for many sizes; opening again later is cheap next to leaking them.
    if (fonts_.size() >= kMaxFonts) fonts_.clear();
    return fonts_.emplace(key, std::move(f)).first->second.get();
}

// Gives at least one line even for empty text, which compose() relies on when it computes
// `lines.size() - 1`. Since the loop runs while start <= size, "a\n" yields "a" and an empty
// second line.
std::vector<std::string> SdlText::layout(TTF_Font* f, const std::string& text, int wrap) const {
    // Lines break at '\n' and, when wider than the rect, between words (never inside a word).
    std::vector<std::string> lines;
    auto width = [f](const std::string& s) {
        int w = 0, h = 0;
        // A string that cannot be measured counts as width 0 and so is treated as fitting.
        if (s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
        return w;
    };
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string para = text.substr(start, end - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (wrap <= 0 || width(para) <= wrap) {
            lines.push_back(std::move(para));
        } else {
            std::string line;
            size_t p = 0;
            while (p <= para.size()) {
                size_t q = para.find(' ', p);
                if (q == std::string::npos) q = para.size();
                const std::string word = para.substr(p, q - p);
                std::string candidate = line.empty() ? word : line + " " + word;
                // A word is moved to a new line only if the current one already holds something,
                // so a single word wider than `wrap` stays whole and overflows. With wrap 100,
                // "aaa" at 60 and "aaa bbb" at 125 give two lines.
                if (!line.empty() && width(candidate) > wrap) {
                    lines.push_back(std::move(line));
                    line = word;
                } else {
                    line = std::move(candidate);
                }
                p = q + 1;
            }
            lines.push_back(std::move(line));
        }
        start = end + 1;
    }
    return lines;
}

// Paints the lines onto one transparent surface as wide as the widest of them. Returns null when
// nothing has width (all lines blank or failed) or when a side exceeds kMaxTexture.
SdlSurfacePtr SdlText::compose(TTF_Font* f, const std::vector<std::string>& lines, Color c, HAlign align,
                               int skip) {
    const SDL_Color fg{c.r, c.g, c.b, c.a};
    std::vector<SdlSurfacePtr> rendered;
    int w = 0, lineH = TTF_FontHeight(f);
    for (const std::string& l : lines) {
        SdlSurfacePtr s(l.empty() ? nullptr : TTF_RenderUTF8_Blended(f, l.c_str(), fg));
        if (s) {
            w = std::max(w, s->w);
            lineH = std::max(lineH, s->h);
        }
        // Blank lines are stored as null so that index i still gives the line's vertical position
        // below.
        rendered.push_back(std::move(s));
    }
    // Three lines with a skip of 28 and a line height of 30 need 2 * 28 + 30 = 86 pixels.
    const int h = static_cast<int>(lines.size() - 1) * skip + lineH;
    if (w <= 0 || h <= 0 || w > kMaxTexture || h > kMaxTexture) return nullptr;
    SdlSurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    SDL_FillRect(out.get(), nullptr, 0);
    for (size_t i = 0; i < rendered.size(); ++i) {
        if (!rendered[i]) continue;
        // Copied, not blended: blending onto transparent black would darken the glyphs' soft edges.
        SDL_SetSurfaceBlendMode(rendered[i].get(), SDL_BLENDMODE_NONE);
        SDL_Rect dst{alignedX(align, w, rendered[i]->w), static_cast<int>(i) * skip, 0, 0};
        SDL_BlitSurface(rendered[i].get(), nullptr, out.get(), &dst);
    }
    return out;
}

SdlSurfacePtr SdlText::rasterise(const std::string& text, const Request& rq) {
    TTF_Font* fill = font(rq.px, rq.bold, 0);
    if (!fill) return nullptr;
    // `fill` is finished with once the lines, the skip and the body exist, because fetching the
    // rim font below may close it. Both layers use the same lines and skip, so they break and
    // stack alike.
    const auto lines = layout(fill, text, rq.wrap);
    const int skip = TTF_FontLineSkip(fill);
    SdlSurfacePtr body = compose(fill, lines, rq.fill, rq.align, skip);
    if (!body || rq.outline <= 0) return body;
    TTF_Font* rim = font(rq.px, rq.bold, rq.outline);
    if (!rim) return body;
    SdlSurfacePtr out = compose(rim, lines, rq.outlineColor, rq.align, skip);
    if (!out) return body;
    SDL_SetSurfaceBlendMode(body.get(), SDL_BLENDMODE_BLEND);
    // The outlined font grows each glyph by the outline on every side, so the body is shifted in
    // by that much to sit centred in its rim. It is blended, so the rim shows through the body's
    // soft edges.
    SDL_Rect dst{rq.outline, rq.outline, 0, 0};
    SDL_BlitSurface(body.get(), nullptr, out.get(), &dst);
    return out;
}

const SdlText::Entry* SdlText::lookup(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    // Splicing moves the node to the front without copying it, and the iterators held in index_
    // stay valid.
    lru_.splice(lru_.begin(), lru_, it->second);
    return &*it->second;
}

void SdlText::draw(const DrawCmd& cmd, const Letterbox& lb) {
    if (cmd.text.empty() || cmd.color.a == 0 || !ttf_) return;
    if (!(cmd.fontSize > 0) || !(lb.scale > 0)) return;
    Request rq;
    rq.px = static_cast<int>(std::lround(std::min(cmd.fontSize * lb.scale, static_cast<float>(kMaxFontPx))));
    rq.px = std::max(rq.px, 1);
    rq.bold = cmd.bold;
    rq.align = cmd.hAlign;
    rq.wrap = cmd.rect.w > 0 ? static_cast<int>(std::lround(std::min(cmd.rect.w * lb.scale, 1e6f))) : 0;
    const bool outlined = cmd.outline.a > 0;
    if (outlined) {
        // The outline is baked with its opacity relative to the text's, so a fading label keeps one texture.
        rq.outline = std::max(1, static_cast<int>(std::lround(rq.px * 0.08f)));
        rq.fill = Color{cmd.color.r, cmd.color.g, cmd.color.b, 255};
        const int rel = std::clamp(static_cast<int>(std::lround(cmd.outline.a * 32.f / cmd.color.a)), 1, 32);
        rq.outlineColor =
            Color{cmd.outline.r, cmd.outline.g, cmd.outline.b, static_cast<uint8_t>(std::min(255, rel * 8))};
    } else {
        rq.fill = Color{255, 255, 255, 255};  // tinted when drawn, so a colour change costs nothing
    }

    keyBuf_.clear();
    keyBuf_ += std::to_string(rq.px) + '|' + (rq.bold ? 'b' : 'r') + '|' + std::to_string(rq.wrap) + '|' +
               std::to_string(static_cast<int>(rq.align));
    if (outlined) {
        const Color& f = rq.fill;
        const Color& o = rq.outlineColor;
        keyBuf_ += '|' + std::to_string((f.r << 16) | (f.g << 8) | f.b) + '|' +
                   std::to_string((o.r << 24) | (o.g << 16) | (o.b << 8) | o.a) + '|' +
                   std::to_string(rq.outline);
    }
    keyBuf_ += '\x1f';
    keyBuf_ += cmd.text;

    const Entry* e = lookup(keyBuf_);
    if (!e) {
        SdlSurfacePtr s = rasterise(cmd.text, rq);
        ++renders_;
        Entry fresh{keyBuf_, nullptr, 0, 0};
        if (s) {
            fresh.texture.reset(SDL_CreateTextureFromSurface(renderer_, s.get()));
            fresh.w = s->w;
            fresh.h = s->h;
        }
        if (!fresh.texture && s) logOnce("texture", std::string("Text texture failed: ") + SDL_GetError());
        if (fresh.texture) {
            SDL_SetTextureBlendMode(fresh.texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(fresh.texture.get(), SDL_ScaleModeLinear);
        }
        // Unrenderable texts are cached as empty too, so they are not retried every frame.
        bytes_ += static_cast<size_t>(fresh.w) * static_cast<size_t>(fresh.h) * 4;
        lru_.push_front(std::move(fresh));
        index_[keyBuf_] = lru_.begin();
        while (lru_.size() > kCacheCap || (bytes_ > kCacheBytes && lru_.size() > 1)) {
            bytes_ -= static_cast<size_t>(lru_.back().w) * static_cast<size_t>(lru_.back().h) * 4;
            index_.erase(lru_.back().key);
            lru_.pop_back();
        }
        e = &lru_.front();
    }
    if (!e->texture) return;

    float x, y;
    lb.toPixels(cmd.rect.x, cmd.rect.y, x, y);
    const float w = cmd.rect.w * lb.scale, h = cmd.rect.h * lb.scale;
    float tx = x;
    switch (cmd.hAlign) {
        case HAlign::Left:
            tx = x;
            break;
        case HAlign::Center:
            tx = x + (w - static_cast<float>(e->w)) * 0.5f;
            break;
        case HAlign::Right:
            tx = x + w - static_cast<float>(e->w);
            break;
    }
    float ty = y;
    switch (cmd.vAlign) {
        case VAlign::Top:
            ty = y;
            break;
        case VAlign::Middle:
            ty = y + (h - static_cast<float>(e->h)) * 0.5f;
            break;
        case VAlign::Bottom:
            ty = y + h - static_cast<float>(e->h);
            break;
    }
    SDL_Texture* t = e->texture.get();
    if (outlined) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
    } else {
        SDL_SetTextureColorMod(t, cmd.color.r, cmd.color.g, cmd.color.b);
    }
    SDL_SetTextureAlphaMod(t, cmd.color.a);
    if (cmd.rotation == 0) {
        // Whole pixels keep unrotated glyphs as crisp as they were rasterised.
        const SDL_FRect dst{std::round(tx), std::round(ty), static_cast<float>(e->w),
                            static_cast<float>(e->h)};
        SDL_RenderCopyF(renderer_, t, nullptr, &dst);
    } else {
        const SDL_FRect dst{tx, ty, static_cast<float>(e->w), static_cast<float>(e->h)};
        const SDL_FPoint centre{x + w * 0.5f - tx, y + h * 0.5f - ty};
        SDL_RenderCopyExF(renderer_, t, nullptr, &dst, cmd.rotation, &centre, SDL_FLIP_NONE);
    }
}

}  // namespace eng
