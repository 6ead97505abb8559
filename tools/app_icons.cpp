// The browser version's app icons, painted by the game's own art code: a high-level plane of the merge
// ladder on the game's dark blue, in a soft glow. Writes into the folder given:
//   icon-192.png, icon-512.png          rounded squares on a transparent margin (the "any" icons)
//   icon-maskable-512.png               full bleed, the art inside the central 80 % the launcher keeps
//   apple-touch-icon-180.png            full bleed (the phone rounds its corners itself)
//
//   vx_app_icons [--level N] FOLDER
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "presentation/art/battle_sheet.h"
#include "presentation/art/canvas.h"
#include "presentation/art/raster.h"
#include "presentation/art/sprites.h"

namespace {

using vx::art::Canvas;
using vx::art::ColorStop;
using vx::art::Paint;
using vx::art::Path;

constexpr eng::Color kNavy = eng::rgb(0x0E2846);  // the game's clear colour
constexpr eng::Color kNavyLight = eng::rgb(0x1F5286);
constexpr eng::Color kNavyDeep = eng::rgb(0x081A30);
constexpr eng::Color kGlow = eng::rgb(0x6FC8FF);

struct Icon {
    const char* file;
    int size;
    bool fullBleed;   // opaque to the edges: the launcher or the phone cuts the shape
    float artRadius;  // the plane's farthest painted pixel from the centre, as a fraction of the size
};

// The farthest pixel of `b` (alpha above a trace) from its centre, and the centre of what is painted.
struct Extent {
    float cx = 0, cy = 0, radius = 0;
};

Extent paintedExtent(const eng::Bitmap& b) {
    int x0 = b.width, y0 = b.height, x1 = -1, y1 = -1;
    auto alpha = [&](int x, int y) { return b.pixels[static_cast<size_t>(y * b.width + x)] >> 24; };
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (alpha(x, y) > 8)
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    Extent e;
    if (x1 < 0) return e;
    e.cx = 0.5f * static_cast<float>(x0 + x1 + 1);
    e.cy = 0.5f * static_cast<float>(y0 + y1 + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (alpha(x, y) > 8)
                e.radius = std::max(e.radius, std::hypot(static_cast<float>(x) + 0.5f - e.cx,
                                                         static_cast<float>(y) + 0.5f - e.cy));
    return e;
}

eng::Bitmap paintIcon(const Icon& icon, int level) {
    const auto s = static_cast<float>(icon.size);
    Canvas c(icon.size, icon.size);
    // The tile: the game's navy, lighter towards the top as under a lit sky, with a thin light rim.
    const float inset = icon.fullBleed ? 0 : s * 0.035f;
    const float side = s - 2 * inset;
    const Path tile =
        icon.fullBleed ? Path::rect(0, 0, s, s) : Path::roundedRect(inset, inset, side, side, side * 0.22f);
    c.fill(tile, Paint::radial({s * 0.5f, s * 0.34f}, s * 0.78f,
                               {ColorStop{0, kNavyLight}, ColorStop{0.55f, kNavy}, ColorStop{1, kNavyDeep}}));
    if (!icon.fullBleed) {
        c.save();
        c.clip(tile);
        c.stroke(tile, s * 0.012f, eng::Color{255, 255, 255, 40});
        c.restore();
    }
    // The glow behind the plane.
    c.save();
    c.clip(tile);
    c.setBlend(vx::art::Blend::Add);
    c.fill(Path::circle(s * 0.5f, s * 0.5f, s * 0.42f),
           Paint::radial({s * 0.5f, s * 0.5f}, s * 0.42f,
                         {ColorStop{0, kGlow.withAlpha(0.65f)}, ColorStop{0.5f, kGlow.withAlpha(0.25f)},
                          ColorStop{1, kGlow.withAlpha(0)}}));
    c.restore();
    eng::Bitmap out = c.toBitmap();

    // The plane, painted at the size that puts its farthest pixel at the icon's art radius (measured on a
    // first painting, then painted again at that size so no scaling softens it).
    const int probe = 512;
    const Extent e = paintedExtent(vx::art::paintPlane(level, probe));
    if (e.radius <= 0) return out;
    const int planePx = std::max(16, static_cast<int>(std::floor(probe * icon.artRadius * s / e.radius)));
    eng::Bitmap plane = vx::art::paintPlane(level, planePx);
    const Extent pe = paintedExtent(plane);
    const float px = std::round(s * 0.5f - pe.cx), py = std::round(s * 0.5f - pe.cy);
    // A soft shadow a little below it, as if it flew over the tile.
    std::vector<float> mask(plane.pixels.size());
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<float>(plane.pixels[i] >> 24) / 255.0f;
    vx::art::blurMask(mask, plane.width, plane.height, s * 0.022f);
    eng::Bitmap shadow{plane.width, plane.height, std::vector<uint32_t>(mask.size())};
    for (size_t i = 0; i < mask.size(); ++i) {
        const auto a = static_cast<uint32_t>(std::clamp(mask[i] * 0.55f, 0.0f, 1.0f) * 255.0f + 0.5f);
        shadow.pixels[i] = a << 24 | 0x040C18u;
    }
    vx::art::blitOver(out, shadow, px, py + std::round(s * 0.03f), 1.0f);
    vx::art::blitOver(out, plane, px, py, 1.0f);
    return out;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// An RGBA PNG, deflated (the game's own writer stores its pictures uncompressed; icons are downloaded).
bool writeCompressedPng(const eng::Bitmap& b, const std::string& path, std::string& why) {
    const size_t stride = 4 * static_cast<size_t>(b.width);
    std::vector<uint8_t> rgba(stride * static_cast<size_t>(b.height));
    for (size_t i = 0; i < b.pixels.size(); ++i) {
        const uint32_t p = b.pixels[i];
        rgba[4 * i] = static_cast<uint8_t>(p >> 16);
        rgba[4 * i + 1] = static_cast<uint8_t>(p >> 8);
        rgba[4 * i + 2] = static_cast<uint8_t>(p);
        rgba[4 * i + 3] = static_cast<uint8_t>(p >> 24);
    }
    // Each row with the Paeth filter: the icons are smooth gradients, which it turns into near zeros.
    std::vector<uint8_t> raw;
    raw.reserve((stride + 1) * static_cast<size_t>(b.height));
    for (int y = 0; y < b.height; ++y) {
        const uint8_t* row = rgba.data() + stride * static_cast<size_t>(y);
        const uint8_t* up = y > 0 ? row - stride : nullptr;
        raw.push_back(4);
        for (size_t i = 0; i < stride; ++i) {
            const int a = i >= 4 ? row[i - 4] : 0, u = up ? up[i] : 0, ul = (up && i >= 4) ? up[i - 4] : 0;
            const int p = a + u - ul, pa = std::abs(p - a), pb = std::abs(p - u), pc = std::abs(p - ul);
            const int pred = (pa <= pb && pa <= pc) ? a : pb <= pc ? u : ul;
            raw.push_back(static_cast<uint8_t>(row[i] - pred));
        }
    }
    uLongf zlen = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> z(zlen);
    if (compress2(z.data(), &zlen, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) {
        why = "the picture could not be compressed";
        return false;
    }
    z.resize(zlen);
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> head;
    put32(head, static_cast<uint32_t>(b.width));
    put32(head, static_cast<uint32_t>(b.height));
    head.insert(head.end(), {8, 6, 0, 0, 0});
    chunk(png, "IHDR", head);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    if (!out) {
        why = "it could not be written";
        return false;
    }
    return true;
}

int usage(const char* message) {
    if (message) std::fprintf(stderr, "vx_app_icons: %s\n", message);
    std::fprintf(stderr, "usage: vx_app_icons [--level N] FOLDER\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Level 30: the first of the heavy band with every detail of its airframe, in the ladder's gold trim.
    int level = 30;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--level") {
            if (i + 1 >= argc) return usage("--level needs a number");
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (!end || *end || n < 1 || n > vx::art::kMaxPlaneLevel)
                return usage("--level needs a number from 1 to 40");
            level = static_cast<int>(n);
        } else if (a == "--help" || a == "-h") {
            usage(nullptr);
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            return usage(("unknown option " + a).c_str());
        } else if (folder.empty()) {
            folder = a;
        } else {
            return usage("only one folder");
        }
    }
    if (folder.empty()) return usage("no folder given");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "vx_app_icons: cannot make %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    const std::array<Icon, 4> icons{{
        {"icon-192.png", 192, false, 0.36f},
        {"icon-512.png", 512, false, 0.36f},
        {"icon-maskable-512.png", 512, true, 0.33f},  // inside the safe circle of radius 0.40
        {"apple-touch-icon-180.png", 180, true, 0.37f},
    }};
    for (const Icon& icon : icons) {
        const std::string path = (std::filesystem::path(folder) / icon.file).string();
        std::string why;
        if (!writeCompressedPng(paintIcon(icon, level), path, why)) {
            std::fprintf(stderr, "vx_app_icons: %s: %s\n", path.c_str(), why.c_str());
            return 1;
        }
    }
    return 0;
}
